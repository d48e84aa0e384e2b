/*
 * The "Apri Manifestazione" window, created once and reused: mostra loads it through carica only
 * when it is not already open, then shows it as a fixed-frame child of the main window. carica
 * opens the meets folder in the folder browser and fills the hidden fileManif with that folder's
 * meet files; the ListRead built with caricaElencoManifestazioni as its reader then fills the
 * grid. Choosing a row maps its code back to a listed file, checks that the settings can carry the
 * name, opens the meet through Startup, saves the settings and closes the window. closeEvent
 * clears m_loaded, so the next mostra lists the folder again.
 */
#include "shell/frmSelManif.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/Paths.h"
#include "platform/RecordsetModel.h"
#include "shell/FolderBrowser.h"
#include "shell/Globals.h"
#include "shell/MeetList.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/WorkArea.h"
#include "shell/frmMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// m_stato holds kCaricamento while carica runs, so folder changes the browser reports then refill
// fileManif but neither move the meets folder nor refill the grid; kLeggo afterwards lets the
// operator's folder changes do both.
const QString kCaricamento = QStringLiteral("CARICAMENTO");
const QString kLeggo = QStringLiteral("LEGGO");

// Both the listing and the selection read their rows from this recordset, looked up by name in
// deOrvex.
Recordset& rsSelInfGen()
{
    return deOrvex::rs(QStringLiteral("rsSelInfGen"));
}

} // namespace

frmSelManif& frmSelManif::instance()
{
    // Created on the first call and never deleted here, so every opening reuses the same window,
    // its list and its state.
    static frmSelManif* w = new frmSelManif();
    return *w;
}

frmSelManif::frmSelManif()
{
    setObjectName(QStringLiteral("frmSelManif"));
    setWindowTitle(QStringLiteral("Apri Manifestazione"));
    m_browser = new FolderBrowser(this);
    // The form's public members point at the browser's own widgets, so code reaching them by these
    // names works on the browser.
    cboDrive = m_browser->cboDrive;
    cboDirectory = m_browser->cboDirectory;
    lblPercorso = m_browser->lblPercorso;
    fileManif = new QListWidget(this);
    fileManif->setObjectName(QStringLiteral("fileManif"));
    // Never shown: it holds the file names of the listed folder, read by
    // caricaElencoManifestazioni to rebuild the list and by cmdSeleziona_Click to find the file of
    // a row.
    fileManif->hide();

    grdManif = new QTableView(this);
    grdManif->setObjectName(QStringLiteral("grdManif"));
    m_model = new RecordsetModel(this);
    // Five columns; the one for passaggi has no caption.
    m_model->setColumns({{QStringLiteral("codman"), QStringLiteral("CodMan"), {}},
                         {QStringLiteral("passaggi"), QString(), {}},
                         {QStringLiteral("nomeman"), QStringLiteral("NomeMan"), {}},
                         {QStringLiteral("dataman"), QStringLiteral("DataMan"), {}},
                         {QStringLiteral("luogoman"), QStringLiteral("LuogoMan"), {}}});
    grdManif->setModel(m_model);
    grdManif->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdManif->setSelectionMode(QAbstractItemView::SingleSelection);
    grdManif->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdManif->verticalHeader()->setDefaultSectionSize(22);
    grdManif->horizontalHeader()->setStretchLastSection(true);
    // Fixed widths for the first four columns (484 in all); the fifth takes the remaining width.
    for (auto [col, width] : {std::pair{0, 100}, {1, 24}, {2, 280}, {3, 80}})
        grdManif->setColumnWidth(col, width);

    cmdSeleziona = new QPushButton(QStringLiteral("Seleziona"), this);
    cmdSeleziona->setObjectName(QStringLiteral("cmdSeleziona"));
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));

    auto* lay = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(cboDrive);
    left->addWidget(lblPercorso);
    left->addWidget(cboDirectory, 1);
    lay->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(grdManif, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSeleziona);
    buttons->addWidget(cmdEsci);
    right->addLayout(buttons);
    lay->addLayout(right, 3);
    // The size stays fixed, matching the fixed frame mostra gives the window.
    setFixedSize(960, 440);

    // The browser raises folderOpened for every folder it opens, including those carica opens
    // during loading.
    connect(m_browser, &FolderBrowser::folderOpened, this, &frmSelManif::cboDirectory_Change);
    connect(grdManif, &QTableView::doubleClicked, this, [this] { cmdSeleziona_Click(); });
    // A meet another program holds lists without its heading: the list is shown unread, and read
    // again at the first touch.
    m_elenco = new ListRead(grdManif, [this] { caricaElencoManifestazioni(); });
    connect(cmdSeleziona, &QPushButton::clicked, this, &frmSelManif::cmdSeleziona_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmSelManif::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);
}

void frmSelManif::mostra()
{
    frmSelManif& w = instance();
    frmMain& m = frmMain::instance();
    // Read before carica, which sets m_loaded, so the window is placed only when this call loaded
    // it.
    const bool wasOpen = w.m_loaded;
    if (!wasOpen)
        w.carica();
    m.showChild(&w);
    // The parent is a subwindow only once showChild has made the form a child of the main window;
    // otherwise the frame is left alone.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget())) {
        // Fixed size, close box only.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // An already-open window keeps the place the operator moved it to.
        if (!wasOpen)
            WorkArea::place(sub, QPoint(67, 67)); // 1000 twips from the left and the top of the work area
        // Setting window flags hides the widget, so it must be shown again.
        sub->show();
    }
}

void frmSelManif::carica()
{
    // Set before openFolder, so the folderOpened it raises is handled as part of loading.
    m_stato = kCaricamento;
    m_loaded = true;
    m_browser->fillDrives();
    const QString meets = dirManifestazioni.toText();
    // An empty meets folder means the current one, where meet files are then looked for.
    if (m_browser->openFolder(meets.isEmpty() ? QDir::currentPath() : meets)) {
        // m_listed stays empty when no meets folder is set; otherwise it takes the folder the
        // browser actually opened.
        m_listed = meets.isEmpty() ? QString() : m_browser->folder();
        fileManif->clear();
        fileManif->addItems(MeetList::meetFiles(m_listed));
    } else {
        // The meets folder cannot be read: nothing is listed until the operator opens a folder.
        m_browser->openFolder(QDir::currentPath());
        fileManif->clear();
    }
    // Filled only after fileManif holds the folder's files, which the rebuild reads.
    m_elenco->fill();
    m_stato = kLeggo;
}

void frmSelManif::cboDirectory_Change(const QString& folder)
{
    // Refilled for every folder opened, also during loading.
    fileManif->clear();
    fileManif->addItems(MeetList::meetFiles(folder));
    if (m_stato == kCaricamento)
        return;
    m_listed = folder;
    // Stored with a trailing separator so a file name can be appended directly: with "/" as
    // separator, "/dati/gare" becomes "/dati/gare/", and "/dati/gare/" stays as is.
    dirManifestazioni = TextOrNumber(folder.endsWith(Paths::separator()) ? folder : folder + Paths::separator());
    m_elenco->fill();
}

void frmSelManif::caricaElencoManifestazioni()
{
    frmElaborazioneInCorso& p = frmElaborazioneInCorso::instance();
    // The progress window stays up from begin to end, across the rebuild.
    p.begin();
    p.setValue(5);

    // Closed before the connection it reads through is repointed.
    rsSelInfGen().close();
    Connection& list = deOrvex::conSelManif();
    QStringList files;
    for (int i = 0; i < fileManif->count(); ++i)
        files << fileManif->item(i)->text();
    QString error;
    // The list connection is repointed to a database in the program folder before the rebuild;
    // when that fails, nothing is rebuilt and the connection's error is shown.
    if (!list.repoint(Connection::textForFile(dirProgramma.toText() + QStringLiteral("qxvuoto.mdb")))) {
        error = list.lastError();
    } else {
        const MeetList::Outcome out = MeetList::rebuild(list, m_listed, files, p);
        if (!out.ok)
            error = QStringLiteral("Impossibile aggiornare l'elenco delle manifestazioni: ") + out.error;
        // Taken even when the rebuild reported an error, so the unread meets are known for the
        // rows shown.
        m_nonLetti = out.unread;
        deOrvex::execute(QStringLiteral("SelInfGen"));
        // A meet that could not be read shows so in its row, its details not read.
        Recordset& r = rsSelInfGen();
        // Rows are marked only while the recordset is open; a failed SelInfGen leaves nothing to
        // mark.
        for (int row = 0; r.isOpen() && row < r.recordCount(); ++row)
            if (m_nonLetti.contains(r.valueAt(row, QStringLiteral("codman")).toString()))
                r.showValue(row, QStringLiteral("nomeman"), ListRead::unreadText());
    }
    // The grid gets the recordset whether or not the rebuild succeeded.
    m_model->setRecordset(deOrvex::recordsetForMember(QStringLiteral("selinfgen")));
    // The first row is selected so Seleziona works without a click.
    if (m_model->rowCount() > 0)
        grdManif->selectRow(0);
    p.end();
    // Shown after end, so the progress window is gone before the message box.
    if (!error.isEmpty())
        Dialogs::msgBox(error, Dialogs::Buttons::OK, Dialogs::Icon::Critical);
}

void frmSelManif::cmdSeleziona_Click()
{
    Recordset& r = rsSelInfGen();
    // The row is -1 when none is current, which the range check below rejects.
    const int row = grdManif->currentIndex().row();
    if (!r.isOpen() || row < 0 || row >= r.recordCount()) {
        Dialogs::beep(); // nothing to choose
        return;
    }
    const QString head = r.valueAt(row, QStringLiteral("codman")).toString();
    // The file as the folder names it: its extension may be in capitals, or any letters.
    QString name = head + QStringLiteral(".mdb");
    // A listed file matches when it starts with the code and has exactly four more characters:
    // code "ABC" matches "ABC.MDB" (3 + 4 = 7). With no match the name stays code plus ".mdb".
    for (int i = 0; i < fileManif->count(); ++i) {
        const QString listed = fileManif->item(i)->text();
        if (listed.size() == head.size() + 4 && listed.startsWith(head)) {
            name = listed;
            break;
        }
    }
    // The settings must open this same file at the next start.
    if (!Startup::settingCarries(name)) {
        Dialogs::msgBox(QStringLiteral("Il nome del file ") + name +
                            QStringLiteral(" ha uno spazio all'inizio o alla fine, o prima di \".mdb\": le "
                                           "impostazioni non lo possono conservare. Rinominare il file e riprovare."),
                        Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
        return;
    }
    // The header is read again; when the read still fails, ReadCheck reports it and nothing else
    // happens.
    if (m_nonLetti.contains(head)) {
        // Still held, the read's box says why, and the open meet stays open: nothing is opened
        // in its place.
        ReadCheck reads;
        MeetList::readHeader(dirManifestazioni.toText() + name, head);
        if (!reads.ok())
            return;
        // Removed so the next selection of this meet does not read it again.
        m_nonLetti.removeAll(head);
    }
    const QString folder = dirManifestazioni.toText();
    // Checked before opening, so the message below tells of a file gone since the list was built.
    const bool there = Paths::existsExact(folder, name);
    Startup::apriManifestazione(name);
    // Gone since it was listed: said, not passed over. Other refusals tell their own reason.
    if (!there)
        Dialogs::msgBox(QStringLiteral("Impossibile aprire la manifestazione ") + name +
                            QStringLiteral(": il file non è più nella cartella ") + QDir::toNativeSeparators(folder),
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
    // Written even when the file was gone.
    Startup::salvaIni();
    cmdEsci_Click();
}

void frmSelManif::cmdEsci_Click()
{
    // Through the main window, so the child's frame closes with it.
    if (frmMain::exists())
        frmMain::instance().closeChild(this);
    else
        close();
}

void frmSelManif::closeEvent(QCloseEvent* e)
{
    // Cleared so the next mostra lists the folder again.
    m_loaded = false;
    e->accept();
    if (frmMain::exists())
        frmMain::instance().ImpostaMenuMain();
}
