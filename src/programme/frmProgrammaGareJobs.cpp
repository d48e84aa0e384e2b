#include "programme/frmProgrammaGare.h"

#include "entries/EntryQueries.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "platform/TextCase.h"
#include "programme/Finals.h"
#include "programme/ProgrammeBuild.h"
#include "programme/ProgrammeQueries.h"
#include "programme/Seeding.h"
#include "programme/frmCreazioneFinali.h"
#include "programme/frmTempiLimite.h"
#include "shell/Globals.h"
#include "shell/MeetHeader.h"
#include "shell/deOrvex.h"
#include "shell/frmFile.h"

#include <QComboBox>

// The window's jobs over the listed rows: start times, renumbering, bulk type, seeding, the
// programme rebuilt, finals.

// ------------------------------------------------------------------------------ jobs

namespace {

// The seeding's lane orders serve pools of 5, 6, 8 and 10 lanes: a lane count another tool left
// would place nobody, or use a lane the pool lacks. Told by its stored value, nothing seeded.
bool lanesToSeed()
{
    if (MeetHeader::isLaneCount(numeroCorsie))
        return true;
    Dialogs::msgBox(MeetHeader::laneCountRefusal(MeetHeader::storedLanes(deOrvex::Manifestazione())),
                    Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    return false;
}

} // namespace

void frmProgrammaGare::cmdAggiornaOrari_Click()
{
    if (statoEditProgramma != LEGGO || !elencoLetto())
        return;
    statoEditProgramma = AGGIORNO;
    sbStato->setPanel(2, QStringLiteral("Aggiornamento in corso..."));
    fineLavoro(ProgrammeQueries::ricalcolaOrari(rsProgrammaGare()),
               QStringLiteral("Aggiornamento orari gara completato"));
}

bool frmProgrammaGare::fineLavoro(const QString& error, const QString& done)
{
    statoEditProgramma = LEGGO;
    aggiornaCampi();
    if (!error.isEmpty()) {
        sbStato->setPanel(2, QString());
        mostraErroreDb(error);
        return false;
    }
    sbStato->setPanel(2, done);
    return true;
}

void frmProgrammaGare::cmdAggiornaProgressivi_Click()
{
    if (statoEditProgramma != LEGGO || !elencoLetto() || rsProgrammaGare().recordCount() == 0)
        return;
    statoEditProgramma = AGGIORNO;
    const QString error = ProgrammeQueries::aggiornaProgressivi(rsProgrammaGare());
    statoEditProgramma = LEGGO;
    if (!error.isEmpty()) {
        aggiornaCampi();
        mostraErroreDb(error);
        return;
    }
    filtroDaProgressivo = TextOrNumber(QString());
    filtroAProgressivo = TextOrNumber(QString());
    Form_Load();
    sbStato->setPanel(2, QStringLiteral("Aggiornamento progressivi completato"));
}

void frmProgrammaGare::cmdCambiaTutte_Click()
{
    if (statoEditProgramma != LEGGO || !elencoLetto())
        return;
    statoEditProgramma = AGGIORNO;
    const QString tipo = cboTipoGara->currentText().left(2);
    QString error;
    if (rsProgrammaGare().recordCount() > 0)
        error = ProgrammeQueries::cambiaTipo(rsProgrammaGare(), tipo);
    statoEditProgramma = LEGGO;
    aggiornaCampi();
    if (!error.isEmpty())
        mostraErroreDb(error);
}

namespace {

SeedingEvent eventoDellaRiga(const Recordset& rs)
{
    return {EventKey::fromRow(rs), rs.text(QStringLiteral("TipoGara")),
            rs.value(QStringLiteral("NumeroBatterie")).toInt(), rs.text(QStringLiteral("DataGara")),
            rs.text(QStringLiteral("OraGara"))};
}

} // namespace

QString frmProgrammaGare::calcolaBatterie()
{
    Recordset& rs = rsProgrammaGare();
    if (!rs.hasCurrent())
        return QString();
    const SeedingEvent event = eventoDellaRiga(rs);
    mySQL1 = queryIscrizioniGara();
    const SeedingOutcome o = ::calcolaBatterie(deOrvex::Manifestazione(), event,
                                               {numeroCorsie, numeroBatterieRotazione, dataManifestazione.toText()});
    if (!o.error.isEmpty())
        return o.error;
    if (!o.unplaced.isEmpty())
        m_senzaBatteria.append(unplacedLine(event.key, o.unplaced));
    if (o.seeded) {
        // The entries seeded as having no time because their time is stored as no text.
        bool ok = true;
        tempiNonTesto << EntryQueries::entriesWithTimeNotText(
            deOrvex::Manifestazione(),
            QStringLiteral("Iscrizioni.ID IN (SELECT ID FROM (") + mySQL1 + QStringLiteral("))"),
            {event.key.gara, event.key.sesso, event.key.categoria, event.key.anno, event.key.livello}, &ok);
        if (!ok)
            return deOrvex::Manifestazione().lastError();
    }
    if (!o.dataDefault.isEmpty()) {
        rs.setValue(QStringLiteral("DataGara"), o.dataDefault);
        if (!rs.update()) {
            const QString err = rs.lastError();
            rs.cancelUpdate();
            return err;
        }
    }
    return QString();
}

bool frmProgrammaGare::risultatiMantenuti(bool tutte, QStringList& lines)
{
    Recordset& rs = rsProgrammaGare();
    Connection& db = deOrvex::Manifestazione();
    const int pos = rs.position();
    ReadCheck reads;
    bool ok = true;
    if (tutte)
        rs.moveFirst();
    for (; ok && rs.hasCurrent(); rs.moveNext()) {
        const SeedingEvent e = eventoDellaRiga(rs);
        if (seedsEvent(e)) {
            const int n = risultatiEvento(db, e.key);
            ok = reads.note(n >= 0, db);
            if (n > 0)
                lines << keptResultsLine(e.key, n);
        }
        if (!tutte)
            break;
    }
    // A count that cannot be read stops the job as a failed seeding does: the list is read again
    // (left unread while the file is held) before the box tells why.
    if (!ok)
        rs.requery();
    rs.setPosition(pos);
    if (!ok)
        aggiornaCampi();
    return ok;
}

void frmProgrammaGare::mostraSenzaBatteria()
{
    const QStringList lines = m_senzaBatteria;
    m_senzaBatteria.clear();
    if (!lines.isEmpty())
        Dialogs::msgBox(lines.join(u'\n'), Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
}

void frmProgrammaGare::mostraTempiNonTesto()
{
    const QString word = EntryQueries::timeNotTextWord(tempiNonTesto);
    tempiNonTesto.clear();
    if (!word.isEmpty())
        Dialogs::msgBox(word, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
}

void frmProgrammaGare::cmdRicalcolaBatterie_Click()
{
    if (statoEditProgramma != LEGGO || !elencoLetto() || !lanesToSeed())
        return;
    // A swum heat stays as it was swum: the question says which events hold results.
    QStringList kept;
    if (!risultatiMantenuti(true, kept))
        return;
    QString question = QStringLiteral("Confermi ricalcolo di tutte le batterie della manifestazione?");
    if (!kept.isEmpty())
        question += QStringLiteral("\n\n") + kept.join(QStringLiteral(".\n")) + u'.';
    if (Dialogs::msgBox(question, Dialogs::Buttons::OKCancel) != Dialogs::Answer::OK)
        return;
    m_senzaBatteria.clear();
    statoEditProgramma = AGGIORNO;
    sbStato->setPanel(2, QStringLiteral("Ricalcolo in corso..."));
    Recordset& rs = rsProgrammaGare();
    Connection& db = deOrvex::Manifestazione();
    QString error;
    tempiNonTesto.clear();
    {
        Transaction t(db);
        for (rs.moveFirst(); !rs.eof() && error.isEmpty(); rs.moveNext())
            error = calcolaBatterie();
        if (error.isEmpty() && !t.commit())
            error = db.lastError();
    }
    if (!error.isEmpty())
        rs.requery();
    rs.moveFirst();
    if (fineLavoro(error, QStringLiteral("Ricalcolo effettuato per tutte le gare in programma"))) {
        Dialogs::beep();
        mostraSenzaBatteria();
        mostraTempiNonTesto();
    }
    m_senzaBatteria.clear();
    tempiNonTesto.clear();
}

void frmProgrammaGare::cmdRicalcolaSingolaGara_Click()
{
    if (statoEditProgramma != LEGGO || !elencoLetto() || !rsProgrammaGare().hasCurrent() || !lanesToSeed())
        return;
    // Over an event with results the seeding no longer runs at once: it asks, saying who stays.
    QStringList kept;
    if (!risultatiMantenuti(false, kept))
        return;
    if (!kept.isEmpty() &&
        Dialogs::msgBox(QStringLiteral("Confermi ricalcolo serie/batterie della gara?\n\n") + kept.first() + u'.',
                        Dialogs::Buttons::OKCancel) != Dialogs::Answer::OK)
        return;
    m_senzaBatteria.clear();
    Connection& db = deOrvex::Manifestazione();
    Recordset& rs = rsProgrammaGare();
    const int pos = rs.position();
    QString error;
    tempiNonTesto.clear();
    {
        Transaction t(db);
        error = calcolaBatterie();
        if (error.isEmpty() && !t.commit())
            error = db.lastError();
    }
    if (!error.isEmpty()) {
        m_senzaBatteria.clear();
        tempiNonTesto.clear();
        rs.requery();
        rs.setPosition(pos);
        aggiornaCampi();
        mostraErroreDb(error);
        return;
    }
    aggiornaCampi();
    sbStato->setPanel(2, QStringLiteral("Ricalcolo serie/batterie EFFETTUATO"));
    Dialogs::beep();
    mostraSenzaBatteria();
    mostraTempiNonTesto();
}

void frmProgrammaGare::ricaricaTutto()
{
    filtroDaProgressivo = TextOrNumber(QString());
    filtroAProgressivo = TextOrNumber(QString());
    Form_Load();
}

namespace {

const QString kPiuGiorni = QStringLiteral("Gare in più giorni: nel programma hanno una sola riga, con il primo giorno, "
                                          "e il calcolo delle batterie porta tutte le iscrizioni a quel giorno.\n");

} // namespace

bool frmProgrammaGare::confermaCaricamento(const QString& question)
{
    // The rebuilt rows are lists: the question says that entries with results keep their places.
    int results = 0;
    {
        ReadCheck reads;
        results = risultatiManifestazione(deOrvex::Manifestazione());
        if (!reads.note(results >= 0, deOrvex::Manifestazione()))
            return false;
    }
    const QString held = risultatiPrimaDelCaricamento(results);
    return Dialogs::msgBox(held.isEmpty() ? question : question + QStringLiteral("\n\n") + held,
                           Dialogs::Buttons::OKCancel, Dialogs::Icon::Question, QString(), 2) == Dialogs::Answer::OK;
}

void frmProgrammaGare::cmdCaricaGare_Click()
{
    if (statoEditProgramma != LEGGO)
        return;
    if (!confermaCaricamento(QStringLiteral("Confermi cancellazione attuale programma gare e caricamento programma "
                                            "gare da iscrizioni?")))
        return;
    statoEditProgramma = CARICAMENTO;
    Connection& db = deOrvex::Manifestazione();
    QString error;
    const QString meetDate = dataManifestazione.toText();
    QStringList piuGiorni;
    const QVector<NewProgrammeRow> rows = programmaDaIscrizioni(
        db, meetDate.isEmpty() ? QString() : dataGaraDaManifestazione(meetDate), &error, &piuGiorni);
    if (error.isEmpty())
        error = sostituisciProgramma(db, rows);
    ricaricaTutto();
    if (!error.isEmpty()) {
        mostraErroreDb(error);
        return;
    }
    // Each event is called once, on its first day: the operator learns which entries the seeding
    // will move to it.
    if (!piuGiorni.isEmpty())
        Dialogs::msgBox(kPiuGiorni + piuGiorni.join(u'\n'), Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
}

void frmProgrammaGare::cmdImportProgramma_Click()
{
    if (statoEditProgramma != LEGGO)
        return;
    QString error;
    QStringList escluse, piuGiorni;
    if (confermaCaricamento(QStringLiteral("Confermi cancellazione attuale programma gare e caricamento programma gare "
                                           "da file CSV estratto dal portale Pescaldrin?"))) {
        // The file is read whole before the programme is touched: a file that cannot be read
        // leaves the programme as it was, as does a picker closed without a file.
        const QString path = scegliFile(QStringLiteral("*.csv"));
        if (!path.isEmpty()) {
            // A first line that reads as a programme row (its twelve fields, an event number where
            // the header names the column) means the header is missing: refused naming line 1
            // rather than read without that event.
            using Refusal = AnsiText::RowsResult::Refusal;
            const AnsiText::RowsResult file =
                AnsiText::readRows(path, 512ll * 1024 * 1024, AnsiText::rowByNumberField(12, 1));
            if (file.refusal == Refusal::Unreadable) {
                Dialogs::msgBox(QStringLiteral("Impossibile aprire il file ") + path, Dialogs::Buttons::OK,
                                Dialogs::Icon::Critical);
            } else if (file.refusal == Refusal::NotText) {
                // NUL or other control bytes (a UTF-16 file, a binary one) would be stored as a
                // programme's sex and category.
                Dialogs::msgBox(file.error, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
            } else if (file.refusal == Refusal::NoHeader) {
                Dialogs::msgBox(QStringLiteral("Caricamento interrotto.\r\n\r\n") + file.error, Dialogs::Buttons::OK,
                                Dialogs::Icon::Exclamation);
            } else {
                // An empty file, or a header alone, holds no programme line: the reader says so.
                QString refusal;
                const QVector<NewProgrammeRow> rows = programmaDaFilePortale(file.lines, &refusal, &piuGiorni);
                if (!refusal.isEmpty())
                    Dialogs::msgBox(refusal, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
                else
                    error = sostituisciProgramma(deOrvex::Manifestazione(), rows);
                if (refusal.isEmpty() && error.isEmpty())
                    escluse = gareSenzaProgramma(deOrvex::Manifestazione(), &error);
            }
        }
    }
    ricaricaTutto();
    if (!error.isEmpty()) {
        mostraErroreDb(error);
        return;
    }
    // Entries of an event the file lacks are in no list, and an event the file gives twice has
    // one row: the operator is told which.
    QStringList words;
    if (!piuGiorni.isEmpty())
        words << kPiuGiorni + piuGiorni.join(u'\n');
    if (!escluse.isEmpty())
        words << QStringLiteral("Gare con iscrizioni che non sono nel programma caricato (non compaiono in nessuna "
                                "lista):\n") +
                     escluse.join(u'\n');
    if (!words.isEmpty())
        Dialogs::msgBox(words.join(QStringLiteral("\n\n")), Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
}

void frmProgrammaGare::cmdFinali_Click()
{
    Recordset& rs = rsProgrammaGare();
    if (statoEditProgramma != LEGGO || !elencoLetto() || !rs.hasCurrent())
        return;
    const EventKey source = EventKey::fromRow(rs);
    if (TextCase::compareAsIndex(source.livello, u"Finali") == 0)
        return;
    if (source.isRelay()) {
        Dialogs::msgBox(QStringLiteral("Finali non previste per le staffette"), Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
        return;
    }
    frmCreazioneFinali& w = frmCreazioneFinali::instance();
    w.Form_Load(source);
    Dialogs::showModal(&w);

    // The event's final, if the programme has one, is seeded with the entries it holds now.
    ReadCheck reads;
    reads.note(rs.open(QStringLiteral("SELECT * FROM Programma WHERE Gara = ? COLLATE NOCASE AND SessoGara = ? "
                                      "COLLATE NOCASE AND CategoriaGara = ? COLLATE NOCASE AND AnnoGara = ? COLLATE "
                                      "NOCASE AND LivelloGara = 'Finali' COLLATE NOCASE ORDER BY ProgressivoGara"),
                       {source.gara, source.sesso, source.categoria, source.anno}),
               rs);
    QString error;
    // After a failed read in this action the seeding would be refused: it is no save the operator
    // asked for, and the final's next run seeds it.
    m_senzaBatteria.clear();
    if (rs.recordCount() > 0 && !ReadCheck::writesRefused() && lanesToSeed()) {
        rs.moveFirst();
        Connection& db = deOrvex::Manifestazione();
        Transaction t(db);
        tempiNonTesto.clear();
        error = calcolaBatterie();
        if (error.isEmpty() && !t.commit())
            error = db.lastError();
    }
    Form_Load();
    if (!error.isEmpty()) {
        m_senzaBatteria.clear();
        mostraErroreDb(error);
    } else {
        mostraSenzaBatteria();
        mostraTempiNonTesto();
    }
    tempiNonTesto.clear();
}

void frmProgrammaGare::cmdTempiLimite_Click()
{
    frmTempiLimite::mostra();
}
