/*
 * Builds the main window's menus and work area and routes every item's click through trigger. Each
 * item is registered by name in m_items, and each menu also in m_menus; commands are wired by name
 * into m_commands. An item is enabled only when it has a command, and the meet menus also follow
 * whether a meet is open. instance() makes the window once and reruns its loading steps after each
 * unload(). Child windows are shown as work-area subwindows that are kept, not deleted, when
 * closed.
 */
#include "shell/frmMain.h"

#include "platform/ControlPlaces.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "platform/TextRoom.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/Wiring.h"
#include "shell/WorkArea.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace {
// Made on the first instance() call and never freed here; unload only hides it, so menus and wired
// commands survive.
frmMain* g_main = nullptr;
// Whether the window's loading steps ran since it was made or last unloaded.
bool g_loaded = false;
// Menus whose items run only while the menu itself is enabled. mnuProgrammaGare is a bar command,
// so menu() finds nothing for it and trigger relies on its own enabled state.
const char* const kMeetMenus[] = {"mnuAnagrafeMan", "mnuIscrizioni", "mnuProgrammaGare"};
} // namespace

frmMain& frmMain::instance()
{
    if (!g_main)
        g_main = new frmMain();
    // Runs after construction and again after every unload, so menus and status panels follow the
    // meet open at that moment.
    if (!g_loaded) {
        g_loaded = true;
        // Loading the window: menus from the open meet, then the status panels.
        g_main->ImpostaMenuMain();
        g_main->m_sbStato->setPanel(1, dirManifestazioni.toText());
        g_main->m_sbStato->setPanel(2, fileManifestazione.toText());
    }
    return *g_main;
}

bool frmMain::exists()
{
    // False after unload even though the object still exists.
    return g_main != nullptr && g_loaded;
}

void frmMain::unload()
{
    if (!exists())
        return;
    g_main->hide();
    g_main->setWindowTitle(QString());
    g_loaded = false;
}

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);
    WorkArea::attach(m_mdi);
    m_sbStato = new StatusPanels(2, this);
    m_sbStato->setObjectName(QStringLiteral("sbStato"));
    setStatusBar(m_sbStato);
    resize(1200, 820);
    buildMenus();
    wireSubsystemMenus(*this);
    refreshAvailability();
}

QMenu* frmMain::addMenu(QMenu* parent, const QString& name, const QString& caption)
{
    // A null parent puts the menu on the menu bar. Its menu action is registered under the same
    // name, so refreshAvailability can enable or disable the whole menu.
    QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    m_menus.insert(name, m);
    m_items.insert(name, m->menuAction());
    return m;
}

QAction* frmMain::addItem(QMenu* parent, const QString& name, const QString& caption, bool blank)
{
    QAction* a = parent->addAction(caption);
    a->setObjectName(name);
    // The property marks a blank item; refreshAvailability leaves such an item as created unless a
    // command is wired for it.
    if (blank)
        a->setProperty("blank", true);
    m_items.insert(name, a);
    // The name is captured, so trigger looks the command up at click time and a later wire
    // replaces it.
    connect(a, &QAction::triggered, this, [this, name] { trigger(name); });
    return a;
}

QAction* frmMain::addBarCommand(const QString& name, const QString& caption)
{
    QAction* a = menuBar()->addAction(caption);
    a->setObjectName(name);
    m_items.insert(name, a);
    connect(a, &QAction::triggered, this, [this, name] { trigger(name); });
    return a;
}

void frmMain::buildMenus()
{
    QMenu* file = addMenu(nullptr, QStringLiteral("mnuManif"), QStringLiteral("File"));
    addItem(file, QStringLiteral("mnuNuovaMan"), QStringLiteral("Nuovo"));
    addItem(file, QStringLiteral("mnuApriMan"), QStringLiteral("Apri"));

    QMenu* man = addMenu(nullptr, QStringLiteral("mnuAnagrafeMan"), QStringLiteral("Manifestazione"));
    addItem(man, QStringLiteral("MnuSocietaMan"), QStringLiteral("Società"));
    addItem(man, QStringLiteral("MnuAtletiMan"), QStringLiteral("Atleti"));
    addItem(man, QStringLiteral("mnuPunteggi"), QStringLiteral("Punteggi classifica per Società"));
    addItem(man, QStringLiteral("mnuDatiMan"), QStringLiteral("Dati Manifestazione"));
    addItem(man, QStringLiteral("mnuImportAnagrafiche"), QStringLiteral("Import anagrafiche da file"));

    QMenu* isc = addMenu(nullptr, QStringLiteral("mnuIscrizioni"), QStringLiteral("Iscrizioni"));
    addItem(isc, QStringLiteral("mnuIscrizioneAtleti"), QStringLiteral("Inserimento / Modifica"));
    // Disabled here and, having no command, left disabled by refreshAvailability.
    addItem(isc, QStringLiteral("aaa"), QString(), true)->setEnabled(false);
    addItem(isc, QStringLiteral("mnuIscDaFile"), QStringLiteral("Import da File"));
    addItem(isc, QStringLiteral("bbb"), QString(), true)->setEnabled(false);
    addItem(isc, QStringLiteral("mnuGestIsc"), QStringLiteral("Gestione Concentramenti"));
    addItem(isc, QStringLiteral("mnuGetsIscRis"), QStringLiteral("Gestione Iscrizioni/Risultati"));
    addItem(isc, QStringLiteral("mnuControllo"), QStringLiteral("Controllo Iscrizioni"));
    addItem(isc, QStringLiteral("mnuUltimiTempi"), QStringLiteral("Ultimi tempi"));
    addItem(isc, QStringLiteral("ddd"), QString(), true);
    addItem(isc, QStringLiteral("mnuStampeIsc"), QStringLiteral("Stampe"));
    addItem(isc, QStringLiteral("fff"), QString(), true);
    addItem(isc, QStringLiteral("mnuExportIsc"), QStringLiteral("Export Iscrizioni"));

    addBarCommand(QStringLiteral("mnuProgrammaGare"), QStringLiteral("Programma Gare"));

    QMenu* ris = addMenu(nullptr, QStringLiteral("mnuGestGara"), QStringLiteral("Risultati"));
    addItem(ris, QStringLiteral("mnuRismanuale"), QStringLiteral("Inserimento / Modifica per Gara"));
    addItem(ris, QStringLiteral("d1"), QString(), true)->setEnabled(false);
    addItem(ris, QStringLiteral("mnuRisPerBatterie"), QStringLiteral("Inserimento / Modifica per Serie / Batterie"));
    addItem(ris, QStringLiteral("mnuRS232Master"), QStringLiteral("Connessione Digitech MASTER"));
    addItem(ris, QStringLiteral("mnud3"), QString(), true)->setEnabled(false);
    addItem(ris, QStringLiteral("mnuControlloRis"), QStringLiteral("Controllo Risultati"));
    addItem(ris, QStringLiteral("mnuGestioneCat"), QStringLiteral("Gestione Iscrizioni/Risultati"));
    addItem(ris, QStringLiteral("mnuClassifiche"), QStringLiteral("Classifica per società"));
    addItem(ris, QStringLiteral("fdss"), QString(), true);
    addItem(ris, QStringLiteral("mnuImportFile"), QStringLiteral("Import risultati da File"));
    addItem(ris, QStringLiteral("mnuImportORVEX"), QStringLiteral("Import risultati da altra manifestazione"));
    addItem(ris, QStringLiteral("er"), QString(), true);
    QMenu* exp = addMenu(ris, QStringLiteral("mnuExport"), QStringLiteral("Export risultati"));
    addItem(exp, QStringLiteral("mnuExcel"), QStringLiteral("Excel"));
    addItem(exp, QStringLiteral("mnuCSV"), QStringLiteral("CSV"));

    QMenu* conf = addMenu(nullptr, QStringLiteral("mnuConf"), QStringLiteral("Configurazione"));
    addItem(conf, QStringLiteral("mnuSelDir"), QStringLiteral("Directory di lavoro"));
    addItem(conf, QStringLiteral("mnuParametri"), QStringLiteral("Informazioni generali"));

    QMenu* gra = addMenu(nullptr, QStringLiteral("mnuGrafica1"), QStringLiteral("Grafica"));
    addItem(gra, QStringLiteral("mnuControlloGrafica"), QStringLiteral("Controllo Grafica"));
    addItem(gra, QStringLiteral("mnuGrafica"), QStringLiteral("Finestra Grafica"));

    addBarCommand(QStringLiteral("mnuEsci"), QStringLiteral("Esci"));
    // As a bar command with no entry in m_commands, it stays disabled unless a command is wired
    // for it.
    addBarCommand(QStringLiteral("mnuVers"), QString(33, u' ') + QStringLiteral("Orvex2018  Vers.  20.02.00"));

    // The blank items that do nothing have a command of their own: nothing.
    for (const char* n : {"ddd", "fff", "fdss", "er"})
        m_commands.insert(QString::fromUtf8(n), [] {});
    // Esci is wired here; the other named items get their commands through wire.
    m_commands.insert(QStringLiteral("mnuEsci"), [this] { mnuEsci_Click(); });
}

QAction* frmMain::menuItem(const QString& name) const
{
    return m_items.value(name, nullptr);
}

QMenu* frmMain::menu(const QString& name) const
{
    return m_menus.value(name, nullptr);
}

void frmMain::wire(const QString& name, std::function<void()> command)
{
    // Only registered names may be wired. Where assertions are compiled out, an unknown name is
    // stored but never becomes an item.
    Q_ASSERT_X(m_items.contains(name), "frmMain::wire", qPrintable(name));
    m_commands.insert(name, std::move(command));
    refreshAvailability();
}

void frmMain::trigger(const QString& name)
{
    QAction* a = menuItem(name);
    // A disabled or unknown item does nothing, even when triggered from code.
    if (!a || !a->isEnabled())
        return;
    // A meet menu only runs while it is enabled, like a click on it.
    for (const char* m : kMeetMenus) {
        QMenu* meetMenu = menu(QString::fromUtf8(m));
        // For example, Atleti returns here while Manifestazione is disabled, even if the item
        // itself is enabled.
        if (meetMenu && meetMenu->actions().contains(a) && !meetMenu->menuAction()->isEnabled())
            return;
    }
    auto it = m_commands.find(name);
    // An item wired with an empty function counts as available but runs nothing.
    if (it == m_commands.end() || !it.value())
        return;
    // A menu command is an action of its own, whatever ran before it without waiting for input.
    ReadCheck::newAction();
    it.value()();
}

void frmMain::refreshAvailability()
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        QAction* a = it.value();
        const QString& name = it.key();
        // Menus are skipped except the two meet menus, whose enabled state follows
        // m_meetMenusEnabled.
        if (m_menus.contains(name)) {
            if (name == QLatin1String("mnuAnagrafeMan") || name == QLatin1String("mnuIscrizioni"))
                a->setEnabled(m_meetMenusEnabled);
            continue;
        }
        // Blank items keep their creation state: aaa, bbb, d1 and mnud3 stay disabled, while ddd,
        // fff, fdss and er are enabled by their empty commands.
        if (a->property("blank").toBool() && !m_commands.contains(name))
            continue; // the blank items disabled by definition
        bool enabled = m_commands.contains(name);
        // Programma Gare is a bar command, not a menu, so it takes the meet condition here instead
        // of in the menu branch.
        if (name == QLatin1String("mnuProgrammaGare"))
            enabled = enabled && m_meetMenusEnabled;
        a->setEnabled(enabled);
    }
}

void frmMain::ImpostaMenuMain()
{
    // Only a missing meet sets the title; with a meet open the title is left as it is.
    m_meetMenusEnabled = meetIsOpen();
    if (!m_meetMenusEnabled)
        setWindowTitle(QStringLiteral("Selezionare una manifestazione"));
    refreshAvailability();
}

void frmMain::showChild(QWidget* w)
{
    QMdiSubWindow* sub = nullptr;
    // The subwindow is searched by its widget, so showing the same window again reuses it; the
    // last match wins.
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->widget() == w)
            sub = s;
    if (!sub) {
        sub = m_mdi->addSubWindow(w);
        // Closing hides the subwindow instead of deleting it, so the search above finds it again.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // Only a hidden window counts as opening, so text fitting and placing happen once per opening.
    const bool opening = !sub->isVisible();
    ControlPlaces::keep(w);
    // A window opens with room for the text as the desktop makes it.
    const bool grown = opening && TextRoom::fit(w);
    sub->show();
    w->show();
    // The frame is resized only when fitting grew the contents.
    if (grown)
        sub->adjustSize();
    // A window opens inside the work area; one already open stays where the operator put it.
    if (opening)
        WorkArea::place(sub);
    m_mdi->setActiveSubWindow(sub);
    sub->raise();
}

void frmMain::showFixedChild(QWidget* w, std::optional<QPoint> place)
{
    showChild(w);
    fixFrame(w, Qt::WindowCloseButtonHint, place);
}

void frmMain::fixFrame(QWidget* w, Qt::WindowFlags boxes, std::optional<QPoint> place)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    // A frame already customised is left alone, so a second call neither resizes nor moves it
    // back. A widget outside the work area is skipped.
    if (!sub || sub->windowFlags().testFlag(Qt::CustomizeWindowHint))
        return;
    // Changing window flags hides the subwindow, hence the show below.
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | boxes);
    sub->adjustSize();
    WorkArea::place(sub, place);
    sub->show();
}

bool frmMain::closeChild(QWidget* w)
{
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->widget() == w) {
            s->close();
            // Reports whether the close went through: a child that refused its close event stays
            // visible and gives false.
            return !s->isVisible();
        }
    // A widget outside the work area is closed as a window of its own.
    return w->close();
}

bool frmMain::closeWithChildren()
{
    // Any child that refuses to close stays visible and makes the whole close fail, keeping the
    // main window open.
    m_mdi->closeAllSubWindows();
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->isVisible())
            return false;
    hide();
    return true;
}

void frmMain::mnuEsci_Click()
{
    // Settings are written before closing, even if a child then refuses and the window stays open.
    Startup::salvaIni();
    close();
}

void frmMain::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the main window open while any child window stays open.
    if (closeWithChildren())
        e->accept();
    else
        e->ignore();
}
