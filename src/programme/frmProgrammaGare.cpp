#include "programme/frmProgrammaGare.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/DocumentWindow.h"
#include "platform/ListRead.h"
#include "platform/Numbers.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/ShownRow.h"
#include "platform/StatusPanels.h"
#include "programme/ProgrammeLists.h"
#include "programme/ProgrammeQueries.h"
#include "programme/StartTimes.h"
#include "shell/Events.h"
#include "shell/Globals.h"
#include "shell/KeyPreview.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>

#include <cmath>

namespace {

// 220 twips from the top and left of the main window's client area.
const QPoint kPlace(15, 15);

std::function<void(const EventKey&)>& presetRisultati()
{
    static std::function<void(const EventKey&)> f;
    return f;
}

frmProgrammaGare*& current()
{
    static frmProgrammaGare* w = nullptr;
    return w;
}

} // namespace

using namespace ProgrammeLists;

const QString frmProgrammaGare::LEGGO = QStringLiteral("LEGGO");
const QString frmProgrammaGare::NUOVO = QStringLiteral("NUOVO");
const QString frmProgrammaGare::EDIT = QStringLiteral("EDIT");
const QString frmProgrammaGare::CANCELLO = QStringLiteral("CANCELLO");
const QString frmProgrammaGare::AGGIORNO = QStringLiteral("AGGIORNO");
const QString frmProgrammaGare::STAMPA = QStringLiteral("STAMPA");
const QString frmProgrammaGare::CARICAMENTO = QStringLiteral("CARICAMENTO");

// ------------------------------------------------------------------------------ instance

frmProgrammaGare& frmProgrammaGare::instance()
{
    if (!current())
        current() = new frmProgrammaGare();
    return *current();
}

bool frmProgrammaGare::isLoaded()
{
    return current() && current()->m_loaded;
}

void frmProgrammaGare::mostra()
{
    frmProgrammaGare& w = instance();
    frmMain::instance().showChild(&w);
}

void frmProgrammaGare::setPresetRisultati(std::function<void(const EventKey&)> preset)
{
    presetRisultati() = std::move(preset);
}

Recordset& frmProgrammaGare::rsProgrammaGare()
{
    return deOrvex::rs(QStringLiteral("rsProgrammaGare"));
}

frmProgrammaGare::frmProgrammaGare() : m_colours(this)
{
    setObjectName(QStringLiteral("frmProgrammaGare"));
    setWindowTitle(QStringLiteral("Programma Gare"));
    // A save refused for an event changed or deleted meanwhile names it.
    ShownRow::setRowNaming(rsProgrammaGare(), [](const Recordset& rs, int row) {
        const auto at = [&](const char* f) { return rs.valueAt(row, QString::fromLatin1(f)).toString().trimmed(); };
        return QStringLiteral("La gara n. ") + at("ProgressivoGara") + u' ' + at("Gara") + u' ' + at("SessoGara");
    });
    costruisci();
    collega();
    m_elenco = new ListRead(QList<QWidget*>{grdProgramma, cboFiltroDa, cboFiltroA}, rsProgrammaGare(),
                            [this] { Form_Load(); });
    m_keys = new KeyPreview(this, [this](QKeyEvent* e) { return gestisciTasto(e); });
    // Every reading of the list shows the counts that a meet which cannot be written did not store.
    connect(&rsProgrammaGare(), &Recordset::rowsReset, this, [this] { mostraContiNonSalvati(); });
    // Another meet opened under the window: its programme is listed once the re-pointing is over.
    connect(&deOrvex::Manifestazione(), &Connection::aboutToClose, this, [this] {
        m_contiMostrati.clear(); // they were the closing meet's
        if (!m_loaded || m_reloadPending)
            return;
        m_reloadPending = true;
        QTimer::singleShot(0, this, [this] {
            m_reloadPending = false;
            if (m_loaded)
                Form_Load();
        });
    });
    Form_Load();
}

// ------------------------------------------------------------------------------ opening

void frmProgrammaGare::riempiModelli()
{
    DocumentWindow::fillTemplateList(listTipoDocumento, dirModelli);
}

QString frmProgrammaGare::modelloScelto() const
{
    const QListWidgetItem* it = listTipoDocumento->currentItem();
    return it ? it->text() : QString();
}

void frmProgrammaGare::Form_Load()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->move(kPlace);
    {
        const QSignalBlocker b(chkSoloBatt);
        chkSoloBatt->setChecked(numeroBatterieRotazione != 3);
    }
    chkSalvamento->setChecked(flagSalvamento);
    tempCboLoading = true;
    statoEditProgramma = LEGGO;
    stampaProgramma = true;
    StampaElenco = false;
    riempiModelli();
    txtAssenti->setText(percentualeAssenti.toText());
    cboFiltroDa->clear();
    cboFiltroA->clear();

    frmElaborazioneInCorso& progress = frmElaborazioneInCorso::instance();
    progress.begin();

    // The list is bound again at the end; meanwhile it does not repaint for every stored count.
    m_model->setRecordset(nullptr);
    Recordset& rs = rsProgrammaGare();
    Connection& db = deOrvex::Manifestazione();
    rs.setConnection(&db);
    ReadCheck reads;
    // A meet that can only be read shows the counts worked out now instead of storing them, and
    // so does an action whose read already failed: the store is no save the operator asked for,
    // so it is left to the next reading rather than refused with a box.
    const bool store = !db.isReadOnly() && !ReadCheck::writesRefused();
    m_contiMostrati.clear();
    reads.note(rs.open(ProgrammeQueries::programmaCompleto()), rs);
    const int n = rs.recordCount();
    QStringList numbers;
    for (int i = 0; i < n; ++i)
        numbers.append(rs.valueAt(i, QStringLiteral("ProgressivoGara")).toString());
    QString error;
    int shown = 0;
    QElapsedTimer sinceShown;
    sinceShown.start();
    {
        // Every count is stored or none: a failure leaves the file as it was.
        Transaction t(db);
        for (rs.moveFirst(); !rs.eof() && error.isEmpty(); rs.moveNext()) {
            if (!reads.note(calcolaDatiGara(), db))
                break;
            if (!store) {
                rs.cancelUpdate();
                m_contiMostrati.insert(rs.value(QStringLiteral("ID")).toLongLong(),
                                       {tempNumeroIscrizioni, double(tempNumeroBatterie), tempDurataGara});
            } else {
                rs.setValue(QStringLiteral("NumeroIscrizioni"), tempNumeroIscrizioni);
                rs.setValue(QStringLiteral("NumeroBatterie"), tempNumeroBatterie);
                rs.setValue(QStringLiteral("DurataGara"), tempDurataGara);
                if (!rs.update()) {
                    error = rs.lastError();
                    rs.cancelUpdate();
                    break;
                }
            }
            // Timers and serial events run between rows; the bar is redrawn a few times a second,
            // as a redraw per row would cost more than the counting itself.
            const int percent = rs.absolutePosition() * 100 / n;
            if (percent != shown && sinceShown.elapsed() >= 40) {
                progress.setValue(percent);
                shown = percent;
                sinceShown.restart();
            } else {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        }
        if (error.isEmpty() && reads.ok() && store && n > 0 && !t.commit())
            error = db.lastError();
    }
    rs.close();
    // A programme that could not be read is no empty one: the bounds stay unset, so the next
    // reading that succeeds takes them from the whole programme.
    if (reads.ok()) {
        cboFiltroDa->addItems(numbers);
        cboFiltroA->addItems(numbers);
        if (cboFiltroDa->count() == 0) {
            cboFiltroDa->addItem(QStringLiteral("0"));
            cboFiltroA->addItem(QStringLiteral("99"));
        }
        cboFiltroDa->setCurrentIndex(0);
        if (filtroDaProgressivo.toText().isEmpty())
            filtroDaProgressivo = TextOrNumber(cboFiltroDa->currentText());
        cboFiltroA->setCurrentIndex(cboFiltroA->count() - 1);
        if (filtroAProgressivo.toText().isEmpty())
            filtroAProgressivo = TextOrNumber(cboFiltroA->currentText());
    }
    cboFiltroA->setEditText(filtroAProgressivo.toText());
    cboFiltroDa->setEditText(filtroDaProgressivo.toText());

    // A file held by another program: the list stays empty (the box says why) rather than
    // waiting once more for the same lock.
    if (reads.ok())
        apriElenco();
    legaGriglia();
    tempCboLoading = false;
    progress.setValue(100);

    pulisciCampi();
    aggiornaCampi();
    impostaBottoni();
    bloccaCampi(true);
    progress.end();
    m_loaded = true;
    reads.tell();
    if (!error.isEmpty())
        mostraErroreDb(error);
}

void frmProgrammaGare::apriElenco()
{
    const auto listed =
        ProgrammeQueries::righeElencate(Numbers::readSettings(ValueKinds::searchText(cboFiltroDa)),
                                        Numbers::readSettings(ValueKinds::searchText(cboFiltroA)), filtroTipoGara);
    mySQL = listed.sql;
    mySQLParametri = listed.params;
    Recordset& rs = rsProgrammaGare();
    ReadCheck reads;
    reads.note(rs.open(mySQL, mySQLParametri), rs);
    rs.moveFirst();
}

bool frmProgrammaGare::elencoLetto()
{
    // A list that could not be read is read (with its counts) again now.
    return m_elenco->readBeforeUse();
}

void frmProgrammaGare::mostraContiNonSalvati()
{
    if (m_contiMostrati.isEmpty())
        return;
    // As the table's whole-number columns would hold them.
    auto asStored = [](double v) { return v == std::floor(v) ? QVariant(qlonglong(v)) : QVariant(v); };
    Recordset& rs = rsProgrammaGare();
    for (int row = 0; row < rs.recordCount(); ++row) {
        const auto it = m_contiMostrati.constFind(rs.valueAt(row, QStringLiteral("ID")).toLongLong());
        if (it == m_contiMostrati.constEnd())
            continue;
        rs.showValue(row, QStringLiteral("NumeroIscrizioni"), asStored(it->at(0)));
        rs.showValue(row, QStringLiteral("NumeroBatterie"), asStored(it->at(1)));
        rs.showValue(row, QStringLiteral("DurataGara"), asStored(it->at(2)));
    }
}

void frmProgrammaGare::legaGriglia()
{
    m_model->setRecordset(&rsProgrammaGare());
}

// ------------------------------------------------------------------------------ counts

bool frmProgrammaGare::calcolaDatiGara()
{
    Recordset& rs = rsProgrammaGare();
    for (const char* f : {"Gara", "SessoGara", "CategoriaGara", "AnnoGara", "LivelloGara"}) {
        const QString field = QString::fromLatin1(f);
        if (rs.isNull(field))
            rs.setValue(field, QStringLiteral(""));
    }
    const EventKey key = EventKey::fromRow(rs);
    const int entries = iscrizioniGara(deOrvex::Manifestazione(), key);
    if (entries < 0)
        return false;
    const EventCounts c =
        contaGara(entries, key.gara, rs.value(QStringLiteral("DurataGara")).toDouble(), CountSettings::fromGlobals());
    tempNumeroIscrizioni = c.expected;
    tempNumeroBatterie = c.heats;
    tempDurataGara = c.duration;
    return true;
}

// ------------------------------------------------------------------------------ public methods

void frmProgrammaGare::pulisciCampi()
{
    Recordset& rs = rsProgrammaGare();
    const int n = rs.recordCount();
    const qint64 last = n > 0 ? rs.valueAt(n - 1, QStringLiteral("ProgressivoGara")).toLongLong() : 0;
    txtProgressivoGara->setText(QString::number(n > 0 ? last + 10 : 10));
    txtOraGara->clear();
    for (QComboBox* c : {cboGara, cboSessoGara, cboAnnoGara, cboLivelloGara, cboTipoGara})
        togliValoriExtra(c);
    cboGara->setCurrentIndex(0);
    cboSessoGara->setCurrentIndex(-1);
    cboCategoriaGara->setCurrentIndex(0);
    cboCategoriaGara->setEditText(QString());
    cboAnnoGara->setCurrentIndex(0);
    txtDurataGara->setText(QStringLiteral("0"));
    cboTipoGara->setCurrentIndex(0);
    cboLivelloGara->setCurrentIndex(0);
    txtCodGaraKTL->clear();
    sbStato->setPanel(1, QString());
    sbStato->setPanel(2, QString());
}

void frmProgrammaGare::bloccaCampi(bool Blocca)
{
    m_colours.lock(Blocca);
}

void frmProgrammaGare::impostaCampi()
{
    Recordset& rs = rsProgrammaGare();
    if (!rs.hasCurrent()) {
        pulisciCampi();
        return;
    }
    const QString progr = rs.text(QStringLiteral("ProgressivoGara"));
    txtProgressivoGara->setText(progr.isEmpty() ? QStringLiteral("0") : progr);
    txtOraGara->setText(rs.text(QStringLiteral("OraGara")));
    mostraValore(cboGara, rs.text(QStringLiteral("Gara")), -1);
    txtCodGaraKTL->setText(rs.text(QStringLiteral("CodGaraKTL")));
    mostraValore(cboSessoGara, rs.text(QStringLiteral("SessoGara")), -1);
    cboCategoriaGara->setEditText(rs.text(QStringLiteral("CategoriaGara")));

    const QString tipo = rs.text(QStringLiteral("TipoGara"));
    static const QStringList codes{QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("S "),
                                   QStringLiteral("B "), QStringLiteral("F ")};
    int item = int(codes.indexOf(tipo));
    if (tipo == QLatin1String("M1"))
        item = 4; // an older code for a final, saved back as "F "
    togliValoriExtra(cboTipoGara);
    if (item >= 0)
        cboTipoGara->setCurrentIndex(item);
    else
        mostraValore(cboTipoGara, tipo, -1);
    aggiornaBottoneRisultati();

    txtDurataGara->setText(rs.text(QStringLiteral("DurataGara")));
    mostraValore(cboAnnoGara, rs.text(QStringLiteral("AnnoGara")), 0);
    mostraValore(cboLivelloGara, rs.text(QStringLiteral("LivelloGara")), 0);
    sbStato->setPanel(1, titoloGara(cboGara->currentText(), cboSessoGara->currentText(),
                                    cboCategoriaGara->currentText(), cboAnnoGara->currentText()));
}

void frmProgrammaGare::aggiornaBottoneRisultati()
{
    Recordset& rs = rsProgrammaGare();
    if (!rs.hasCurrent())
        return;
    const QString tipo = rs.text(QStringLiteral("TipoGara"));
    if (tipo == QLatin1String("E1") || tipo == QLatin1String("E2"))
        cmdRisultatiPerBatterie->setEnabled(false);
    else if (tipo == QLatin1String("S ") || tipo == QLatin1String("B "))
        cmdRisultatiPerBatterie->setEnabled(true);
}

void frmProgrammaGare::aggiornaCampi()
{
    if (statoEditProgramma != NUOVO)
        impostaCampi();
    highlightCurrentRow();
}

void frmProgrammaGare::highlightCurrentRow()
{
    // The list is bound to the programme: the row it highlights is the one the next single-event
    // job or print acts on, also after a whole-programme print or another window moved it.
    Recordset& rs = rsProgrammaGare();
    if (m_model->recordset() != &rs)
        return;
    const QScopedValueRollback<bool> syncing(m_syncingGrid, true);
    if (rs.hasCurrent()) {
        const QModelIndex idx = m_model->index(rs.position(), 0);
        grdProgramma->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
        grdProgramma->scrollTo(idx);
    } else {
        grdProgramma->selectionModel()->clear();
    }
}

bool frmProgrammaGare::inModifica() const
{
    return statoEditProgramma == NUOVO || statoEditProgramma == EDIT;
}

void frmProgrammaGare::impostaBottoni()
{
    const QString& m = statoEditProgramma;
    const bool leggo = m == LEGGO, nuovo = m == NUOVO, edit = m == EDIT, stampa = m == STAMPA;
    if (!leggo && !nuovo && !edit && !stampa)
        return;
    for (QPushButton* b : {cmdNuovo, cmdEsci, cmdModifica, cmdCancella})
        b->setVisible(leggo);
    for (QPushButton* b : {cmdAnnulla, cmdSalva})
        b->setVisible(nuovo || edit);
    grdProgramma->setEnabled(leggo || stampa);
    cmdAggiornaProgressivi->setVisible(leggo);
    if (!edit)
        cmdProgrammaGare->setVisible(leggo);
    for (QPushButton* b : {cmdRicalcolaSingolaGara, cmdAggiornaOrari, cmdRicalcolaBatterie, cmdCambiaTutte})
        b->setEnabled(leggo);
    cmdFineStampa->setVisible(stampa);
    listTipoDocumento->setEnabled(leggo);
    frameStampa->setEnabled(leggo || stampa);
    if (!nuovo) {
        cmdElencoGare->setVisible(!stampa);
        cmdRisultatiGaraCompleto->setVisible(!stampa);
    }
    cmdCaricaGare->setEnabled(leggo);
    // Like the build from the entries, the file load replaces the programme: only while browsing.
    cmdImportProgramma->setEnabled(leggo);
    cmdFinali->setEnabled(leggo);
    // A reload started while a row is typed would drop it: the filters wait for the row.
    for (QWidget* w : std::initializer_list<QWidget*>{cboFiltroDa, cboFiltroA, cboFiltroTipoGara, cmdFiltroTutti})
        w->setEnabled(!nuovo && !edit);
    cmdTempiLimite->setEnabled(true);
    // A list that could not be read is no empty programme: its jobs read it first.
    if (rsProgrammaGare().recordCount() == 0 && (!m_elenco || m_elenco->isRead())) {
        for (QPushButton* b : {cmdModifica, cmdCancella, cmdAggiornaProgressivi, cmdProgrammaGare})
            b->setVisible(false);
        cmdCaricaGare->setEnabled(!nuovo && !edit);
        cmdFinali->setEnabled(false);
    }
}

// ------------------------------------------------------------------------------ grid

void frmProgrammaGare::onGridRowChanged(int row)
{
    if (m_syncingGrid)
        return;
    Recordset& rs = rsProgrammaGare();
    if (row >= 0 && row != rs.position() && row < rs.recordCount())
        rs.setPosition(row);
    if (statoEditProgramma == LEGGO)
        impostaCampi();
    else if (statoEditProgramma == CANCELLO && !rs.hasCurrent() && rs.recordCount() > 0)
        rs.moveFirst();
    aggiornaBottoneRisultati();
}

void frmProgrammaGare::grdProgramma_HeaderClick()
{
    if (inModifica())
        return;
    // Read again in running order whatever column was clicked.
    ReadCheck reads;
    reads.note(rsProgrammaGare().requery(), rsProgrammaGare());
    legaGriglia();
    aggiornaCampi();
}

void frmProgrammaGare::grdProgramma_DblClick()
{
    Recordset& rs = rsProgrammaGare();
    if (grdProgramma->currentIndex().column() < 4 || !rs.hasCurrent() || !presetRisultati())
        return;
    presetRisultati()(EventKey::fromRow(rs));
}

// ------------------------------------------------------------------------------ filters

void frmProgrammaGare::cboFiltroDa_Click()
{
    if (tempCboLoading || inModifica())
        return;
    filtroDaProgressivo = TextOrNumber(cboFiltroDa->currentText());
    Form_Load();
}

void frmProgrammaGare::cboFiltroA_Click()
{
    if (tempCboLoading || inModifica())
        return;
    filtroAProgressivo = TextOrNumber(cboFiltroA->currentText());
    Form_Load();
}

void frmProgrammaGare::cboFiltroTipoGara_Click()
{
    if (inModifica())
        return;
    filtroTipoGara = cboFiltroTipoGara->currentText();
    Form_Load();
}

void frmProgrammaGare::cmdFiltroTutti_Click()
{
    if (inModifica())
        return;
    tempCboLoading = true;
    cboFiltroDa->setCurrentIndex(0);
    filtroDaProgressivo = TextOrNumber(cboFiltroDa->currentText());
    cboFiltroA->setCurrentIndex(cboFiltroA->count() - 1);
    filtroAProgressivo = TextOrNumber(cboFiltroA->currentText());
    cboFiltroTipoGara->setCurrentIndex(-1);
    filtroTipoGara.clear();
    tempCboLoading = false;
    Form_Load();
}

// ------------------------------------------------------------------------------ record operations

void frmProgrammaGare::cmdNuovo_Click()
{
    if (statoEditProgramma != LEGGO)
        return;
    statoEditProgramma = NUOVO;
    pulisciCampi();
    bloccaCampi(false);
    impostaBottoni();
    txtProgressivoGara->setFocus(Qt::OtherFocusReason);
}

void frmProgrammaGare::cmdModifica_Click()
{
    if (statoEditProgramma != LEGGO || !rsProgrammaGare().hasCurrent())
        return;
    statoEditProgramma = EDIT;
    bloccaCampi(false);
    impostaBottoni();
    txtProgressivoGara->setFocus(Qt::OtherFocusReason);
}

void frmProgrammaGare::cmdAnnulla_Click()
{
    if (!inModifica())
        return;
    statoEditProgramma = LEGGO;
    bloccaCampi(true);
    impostaBottoni();
    aggiornaCampi();
}

void frmProgrammaGare::cmdCancella_Click()
{
    Recordset& rs = rsProgrammaGare();
    // A row the press itself has just read is shown now, not yet chosen: it is deleted at the
    // next press, once the operator has seen it.
    if (statoEditProgramma != LEGGO || !rs.hasCurrent() || m_elenco->readByThisPress())
        return;
    statoEditProgramma = CANCELLO;
    const int pos = rs.position();
    if (!rs.deleteCurrent()) {
        mostraErroreDb(rs.lastError());
    } else if (rs.recordCount() > 0) {
        rs.setPosition(pos - 1);
        if (rs.bof())
            rs.moveFirst();
    }
    statoEditProgramma = LEGGO;
    impostaBottoni();
    aggiornaCampi();
}

bool frmProgrammaGare::controllaProgressivo()
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,9}$"));
    if (whole.match(txtProgressivoGara->text()).hasMatch())
        return true;
    txtProgressivoGara->setFocus(Qt::OtherFocusReason);
    m_colours.paintRed(txtProgressivoGara);
    Dialogs::beep();
    sbStato->setPanel(2, QStringLiteral("Inserire il progressivo gara"));
    return false;
}

void frmProgrammaGare::scriviCampi(Recordset& r)
{
    const QString gara = cboGara->currentText();
    r.setValue(QStringLiteral("ProgressivoGara"), txtProgressivoGara->text().toLongLong());
    r.setValue(QStringLiteral("OraGara"), txtOraGara->text());
    r.setValue(QStringLiteral("Gara"), gara);
    r.setValue(QStringLiteral("CodGaraKTL"), numeroDaCodiceGara(gara));
    r.setValue(QStringLiteral("SessoGara"), cboSessoGara->currentText());
    r.setValue(QStringLiteral("CategoriaGara"), cboCategoriaGara->currentText().left(12));
    r.setValue(QStringLiteral("AnnoGara"), cboAnnoGara->currentText());
    r.setValue(QStringLiteral("DurataGara"), txtDurataGara->text().toLongLong());
    r.setValue(QStringLiteral("TipoGara"), cboTipoGara->currentText().left(2));
    r.setValue(QStringLiteral("LivelloGara"), cboLivelloGara->currentText());
}

void frmProgrammaGare::cmdSalva_Click()
{
    if (!inModifica())
        return;
    // What the focused box holds goes through its leaving rule and its kind first: a start time
    // the operator typed or pasted is hh.mm by now, one he did not touch is kept as stored.
    if (!ValueKinds::beforeSave(this))
        return;
    txtDurataGara_Validate();
    if (!controllaProgressivo())
        return;
    Recordset& rs = rsProgrammaGare();
    if (statoEditProgramma != NUOVO && !rs.hasCurrent())
        return;
    // Every list selects a row's entries by its event key: a second row of the same event would
    // call its swimmers twice, so the programme holds one row per event.
    {
        ReadCheck reads;
        Recordset same(QString(), &deOrvex::Manifestazione());
        const bool read = same.open(
            QStringLiteral("SELECT ProgressivoGara FROM Programma WHERE IFNULL(Gara, '') = ? COLLATE NOCASE AND "
                           "IFNULL(SessoGara, '') = ? COLLATE NOCASE AND IFNULL(CategoriaGara, '') = ? COLLATE NOCASE "
                           "AND IFNULL(AnnoGara, '') = ? COLLATE NOCASE AND IFNULL(LivelloGara, '') = ? COLLATE NOCASE "
                           "AND ID IS NOT ? ORDER BY ProgressivoGara LIMIT 1"),
            {cboGara->currentText(), cboSessoGara->currentText(), cboCategoriaGara->currentText().left(12),
             cboAnnoGara->currentText(), cboLivelloGara->currentText(),
             statoEditProgramma == NUOVO ? QVariant() : rs.value(QStringLiteral("ID"))});
        if (!reads.note(read, same))
            return;
        const QVariant other = same.recordCount() > 0 ? same.valueAt(0, 0) : QVariant();
        if (!other.isNull()) {
            Dialogs::msgBox(QStringLiteral("La gara è già nel programma con il progressivo %1: ogni gara ha una sola "
                                           "riga")
                                .arg(other.toString()),
                            Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
            return;
        }
    }
    if (statoEditProgramma == NUOVO)
        rs.addNew();
    scriviCampi(rs);
    if (!calcolaDatiGara()) {
        // Counts of entries that could not be read would be stored as none.
        const QString err = deOrvex::Manifestazione().lastError();
        rs.cancelUpdate();
        ReadCheck::tellFailure(err);
        return;
    }
    rs.setValue(QStringLiteral("NumeroIscrizioni"), tempNumeroIscrizioni);
    rs.setValue(QStringLiteral("NumeroBatterie"), tempNumeroBatterie);
    rs.setValue(QStringLiteral("DurataGara"), tempDurataGara);
    {
        // The write and the list read again after it are one save: a reading that fails once
        // the row is stored says the data were saved, so the event is not typed twice.
        ReadCheck save(ReadCheck::Step::Saving);
        if (!rs.update()) {
            const QString err = rs.lastError();
            const bool rifiutata = ShownRow::updateRefused(rs);
            rs.cancelUpdate();
            mostraErroreDb(err);
            if (!rifiutata)
                return;
        }
        const QVariant id = rs.value(QStringLiteral("ID"));
        save.note(rs.open(mySQL, mySQLParametri), rs);
        legaGriglia();
        if (rs.recordCount() > 0) {
            rs.moveFirst();
            if (id.isNull() || !rs.findId(id.toLongLong()))
                rs.moveFirst();
        }
    }
    statoEditProgramma = LEGGO;
    bloccaCampi(true);
    impostaBottoni();
    aggiornaCampi();
    sbStato->setPanel(2, QString());
}

void frmProgrammaGare::cmdEsci_Click()
{
    chiudiFinestra();
}

void frmProgrammaGare::chiudiFinestra()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmProgrammaGare::mostraErroreDb(const QString& error)
{
    Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + error, Dialogs::Buttons::OK,
                    Dialogs::Icon::Critical);
}

// ------------------------------------------------------------------------------ boxes

void frmProgrammaGare::txtOraGara_Validate()
{
    // The box's kind has completed and checked what was typed (a refused time never gets here).
    m_colours.paint(txtOraGara, int(QString(coloreSfondo).toLongLong()));
    if (sbStato->panel(2) == ValueKinds::message(QStringLiteral("Ora")))
        sbStato->setPanel(2, QString());
}

void frmProgrammaGare::txtDurataGara_Validate()
{
    if (txtDurataGara->text().isEmpty())
        txtDurataGara->setText(QStringLiteral("0"));
}

// ------------------------------------------------------------------------------ keys, closing

bool frmProgrammaGare::gestisciTasto(QKeyEvent* e)
{
    const QString& m = statoEditProgramma;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (m == LEGGO)
            cmdEsci_Click();
        else if (inModifica())
            cmdAnnulla_Click();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (inModifica())
            cmdSalva_Click();
        return m == LEGGO || inModifica();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m == LEGGO)
            return false;
        KeyPreview::sendTab(this);
        return true;
    default:
        return false;
    }
}

void frmProgrammaGare::closeEvent(QCloseEvent* e)
{
    if (statoEditProgramma != LEGGO) {
        Dialogs::msgBox(QStringLiteral("Completare l'operazione prima di uscire"), Dialogs::Buttons::OK);
        e->ignore();
        return;
    }
    m_loaded = false;
    m_contiMostrati.clear();
    e->accept();
}

void frmProgrammaGare::showEvent(QShowEvent* e)
{
    if (!m_loaded) {
        // A new opening: the type filter shows no item even when one is in force.
        cboFiltroTipoGara->setCurrentIndex(-1);
        // Results print by event until a print per heat asks otherwise.
        stampaPerBatterie = false;
        caselleStampaIniziali();
        showPrintFrameState(QStringLiteral("Stampe"), false);
        Form_Load();
    }
    // Fixed border, no minimise or maximise box.
    frmMain::fixFrame(this, Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint, kPlace);
    QWidget::showEvent(e);
}
