/*
 * Keeps a relay team's club boxes and four leg boxes in step with the meet's tables: the club code
 * and name boxes fill from the club list and find each other, and a found club refills the leg
 * boxes with its athletes of the chosen sex. Each leg's name label follows its code. Typed leg
 * codes are judged against the codes the meet holds, rewritten to the meet's form and compared
 * with the saved team set by mostraSquadraSalvata, whose names stand in for legs with no club
 * athlete behind them.
 */
#include "registry/RelayClubMembers.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "registry/AthleteQueries.h"
#include "registry/ClubBoxes.h"
#include "registry/frmSelezionaAtleta.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

RelayClubMembers::RelayClubMembers(const Boxes& boxes, const Options& options)
    : m_boxes(boxes), m_options(options),
      m_societa(new ListRead(QList<QWidget*>{boxes.codSoc, boxes.societa}, [this] { leggiSocieta(); }))
{
}

void RelayClubMembers::caricaSocieta()
{
    m_societa->fill();
}

void RelayClubMembers::leggiSocieta()
{
    Connection& db = deOrvex::Manifestazione();
    ReadCheck reads;
    bool ok = false;
    // When reads.ok() is false no query runs, the boxes are emptied and ok stays false for
    // reads.note.
    m_clubs = reads.ok() ? ClubQueries::allClubs(db, &ok) : QVector<ClubQueries::Club>();
    reads.note(ok, db);
    QStringList codes, names;
    for (const ClubQueries::Club& c : std::as_const(m_clubs)) {
        codes.append(c.codSoc);
        names.append(c.societa);
    }
    // Codes and names are sorted apart, so the same position in the two boxes need not be the same
    // club: the boxes are tied by lookup, not by index.
    if (m_options.codiciOrdinati)
        codes.sort();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    for (auto [box, items] : {std::pair{m_boxes.codSoc, codes}, std::pair{m_boxes.societa, names}}) {
        // Signals are blocked so that clearing and refilling does not fire the handlers connected
        // to these boxes.
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

void RelayClubMembers::trovaSocietaDaCodice()
{
    // The lists may be older than the table: the lookup reads the clubs afresh.
    const auto club = ClubQueries::clubByCode(deOrvex::Manifestazione(), m_boxes.codSoc->currentText());
    const QSignalBlocker block(m_boxes.societa);
    // An unknown code blanks the name but leaves the leg boxes as they were.
    if (!club) {
        m_boxes.societa->setCurrentIndex(-1);
        m_boxes.societa->setEditText(QString());
        return;
    }
    m_boxes.societa->setEditText(club->societa);
    caricaAtleti();
}

void RelayClubMembers::trovaSocietaDaNome()
{
    const QString text = m_boxes.societa->currentText();
    // An empty name changes nothing, not even the code box.
    if (text.isEmpty())
        return;
    Connection& db = deOrvex::Manifestazione();
    ReadCheck reads;
    bool ok = false;
    const QVector<ClubQueries::Club> clubs = ClubQueries::allClubs(db, &ok);
    reads.note(ok, db);
    // The typed text may match anywhere in a name; the club found then sets both boxes, so the
    // name box takes the club's full name.
    const ClubQueries::Club* found = ClubQueries::findByName(clubs, text, ClubQueries::PartOfName::Anywhere);
    const QSignalBlocker b1(m_boxes.codSoc), b2(m_boxes.societa);
    if (!found) {
        m_boxes.codSoc->setCurrentIndex(-1);
        m_boxes.codSoc->setEditText(QString());
        return;
    }
    m_boxes.codSoc->setEditText(found->codSoc);
    m_boxes.societa->setEditText(found->societa);
    caricaAtleti();
}

void RelayClubMembers::caricaAtleti()
{
    // Typed codes are saved first because clear() empties the edit text; each is put back after
    // its list is refilled, so a code typed before the club was chosen survives.
    std::array<QString, 4> typed;
    for (int i = 0; i < 4; ++i)
        typed[i] = m_boxes.codAtl[i]->currentText();
    Connection& db = deOrvex::Manifestazione();
    ReadCheck reads;
    bool ok = false;
    const auto athletes = reads.ok() ? AthleteQueries::athletesOfClub(db, m_boxes.codSoc->currentText(),
                                                                      m_boxes.sesso->currentText(), &ok)
                                     : QVector<AthleteQueries::Athlete>();
    reads.note(ok, db);
    QStringList codes;
    for (const auto& a : athletes)
        codes.append(a.codAtl);
    for (int i = 0; i < 4; ++i) {
        QComboBox* box = m_boxes.codAtl[i];
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(codes);
        box->setCurrentIndex(-1);
        box->setEditText(typed[i]);
    }
    trovaNomi();
}

namespace {

// found is false for an empty code or one no listed athlete has; the first match gives surname and
// name joined by one blank.
QString nomeTra(const QVector<AthleteQueries::Athlete>& athletes, const QString& code, bool* found)
{
    *found = false;
    if (code.isEmpty())
        return QString();
    for (const auto& a : athletes)
        if (a.codAtl == code) {
            *found = true;
            return a.cognome + u' ' + a.nome;
        }
    return QString();
}

} // namespace

RelayClubMembers::Frazione RelayClubMembers::codiceFrazione(Connection& db, int leg, const QString& typed,
                                                            const QString& stored)
{
    Frazione f;
    // An empty or unchanged code is taken as typed, with no lookup; it counts as changed only when
    // it differs from the stored one, so clearing a saved leg is accepted as a change.
    if (typed.isEmpty() || typed == stored) {
        f.codice = typed;
        f.cambiata = typed != stored;
        return f;
    }
    f.cambiata = true;
    const AthleteQueries::HeldCode held = AthleteQueries::codeAsHeld(db, typed);
    // A code the meet holds in another form is replaced by that form, and counts as unchanged when
    // that form equals the stored code, so the saved code typed with other leading zeros changes
    // nothing.
    if (held.verdict == AthleteQueries::HeldCode::Verdict::Held) {
        f.codice = held.code;
        f.cambiata = held.code != stored;
        return f;
    }
    // Otherwise codice stays empty, which refuses the leg; parola names the leg counting from one
    // (leg 0 is "Frazione 1"), and dubbia marks any verdict other than None.
    f.parola = AthleteQueries::notHeldMessage(held, QStringLiteral("Frazione %1").arg(leg + 1), typed);
    f.dubbia = held.verdict != AthleteQueries::HeldCode::Verdict::None;
    return f;
}

QString RelayClubMembers::nomeFrazione(Connection& db, const QString& codSoc, const QString& sesso, const QString& code)
{
    bool found = false;
    return nomeTra(AthleteQueries::athletesOfClub(db, codSoc, sesso), code, &found);
}

void RelayClubMembers::trovaNomi()
{
    const auto athletes = AthleteQueries::athletesOfClub(deOrvex::Manifestazione(), m_boxes.codSoc->currentText(),
                                                         m_boxes.sesso->currentText());
    for (int i = 0; i < 4; ++i) {
        const QString code = m_boxes.codAtl[i]->currentText();
        bool found = false;
        QString name = nomeTra(athletes, code, &found);
        // A team keeps names without club athletes behind them (moved times, an imported
        // file, a swimmer of another club): an unchanged leg keeps what is stored.
        if (!found && m_salvata && code == m_salvata->codici[size_t(i)])
            name = m_salvata->nomi[size_t(i)];
        m_boxes.nomi[i]->setText(name);
    }
}

bool RelayClubMembers::giudicaFrazioni(bool moveFocus)
{
    Connection& db = deOrvex::Manifestazione();
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        QComboBox* box = m_boxes.codAtl[i];
        const Frazione f =
            codiceFrazione(db, i, box->currentText(), m_salvata ? m_salvata->codici[size_t(i)] : QString());
        // Only the first refused leg is reported, so there is one message and at most one focus
        // move; the later legs are still judged and rewritten.
        if (!f.codice) {
            if (ok && m_options.segnala)
                m_options.segnala(box, f.parola, moveFocus);
            ok = false;
            continue;
        }
        // The box is rewritten only when the lookup changed the code's form.
        if (*f.codice != box->currentText()) {
            const QSignalBlocker block(box);
            box->setEditText(*f.codice);
        }
    }
    return ok;
}

void RelayClubMembers::lasciaFrazione()
{
    // Leaving a leg never moves focus, and names are refreshed whether or not the leg passed.
    giudicaFrazioni(false);
    trovaNomi();
}

bool RelayClubMembers::frazioniValide()
{
    std::array<QString, 4> before;
    for (int i = 0; i < 4; ++i)
        before[size_t(i)] = m_boxes.codAtl[i]->currentText();
    if (!giudicaFrazioni(true))
        return false;
    // Names typed beside legs the lookup left alone stay the operator's.
    for (int i = 0; i < 4; ++i)
        if (m_boxes.codAtl[i]->currentText() != before[size_t(i)]) {
            trovaNomi();
            break;
        }
    return true;
}

void RelayClubMembers::mostraSquadraSalvata(const std::array<QString, 4>& codici, const std::array<QString, 4>& nomi)
{
    // The saved codes are the stored side of every later judgement, and the saved names fill legs
    // whose code is unchanged but not found among the club's athletes.
    m_salvata = Squadra{codici, nomi};
}

void RelayClubMembers::svuotaAtleti()
{
    m_salvata.reset();
    for (int i = 0; i < 4; ++i) {
        QComboBox* box = m_boxes.codAtl[i];
        const QSignalBlocker block(box);
        box->clear();
        box->setEditText(QString());
        m_boxes.nomi[i]->clear();
    }
}

void RelayClubMembers::cercaAtleta(int leg)
{
    // The picker opens once for each leg from leg up to the fourth, in turn; a negative leg starts
    // at the first, and the caller and title are set only before the first leg's picker.
    for (int k = std::max(leg, 0); k < 4; ++k) {
        if (k == 0) {
            selChiamante = TextOrNumber(m_options.chiamante);
            selTitolo = m_options.titolo;
        }
        // The sel globals carry the search into the picker and the choice back out; the surname is
        // cleared so that, unless the picker sets it again, no athlete is added below.
        selCognome = TextOrNumber(QString());
        selNome = TextOrNumber(QString());
        selAnno = 0;
        selCodSoc = TextOrNumber(m_boxes.codSoc->currentText());
        selSocieta = TextOrNumber(m_boxes.societa->currentText());
        selSesso = m_boxes.sesso->currentText();
        selCodAtl = TextOrNumber(m_boxes.codAtl[k]->currentText());
        {
            // The picker lives in its own block, so it is destroyed once closed, before its
            // results are read.
            frmSelezionaAtleta picker;
            Dialogs::showModal(&picker);
        }
        QComboBox* box = m_boxes.codAtl[k];
        {
            // A swimmer the meet holds under the same number with other zeros keeps the meet's code.
            const QString picked = selCodAtl.toText();
            const AthleteQueries::HeldCode held = AthleteQueries::codeAsHeld(deOrvex::Manifestazione(), picked);
            const QSignalBlocker block(box);
            box->setEditText(held.verdict == AthleteQueries::HeldCode::Verdict::Held ? held.code : picked);
        }
        // A pick from the main registry brings a name: the athlete joins the meet unless some
        // row already has his code, with the sex the picker gave (never the relay's "X").
        const QString code = box->currentText();
        if (!selCognome.toText().isEmpty() && !code.isEmpty() &&
            !AthleteQueries::codeExists(deOrvex::Manifestazione(), code)) {
            AthleteQueries::NewAthlete a;
            a.codAtl = code;
            a.cognome = selCognome.toText();
            a.nome = selNome.toText();
            a.sesso = selSessoAtleta;
            a.anno = int(selAnno);
            a.codSoc = selCodSoc.toText();
            // A zero return from addAthlete is shown as a failure with the database's last error;
            // the leg keeps the code either way.
            if (AthleteQueries::addAthlete(deOrvex::Manifestazione(), a) == 0)
                Dialogs::msgBox(QStringLiteral("Impossibile aggiungere l'atleta: ") +
                                    deOrvex::Manifestazione().lastError(),
                                Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        }
        // Names are refreshed after each pick, so a newly added athlete is named only when he is
        // among the athletes of the listed club and sex.
        trovaNomi();
    }
}
