#include "entries/frmIscrizioneAtleti.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "programme/frmCreazioneFinali.h"
#include "programme/frmProgrammaGare.h"
#include "registry/frmAtletiManNew.h"
#include "registry/frmSelezionaAtleta.h"
#include "registry/frmSocietaMan.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/DocumentFiles.h"
#include "support/FakeSerialLine.h"
#include "support/OpenMeetTest.h"
#include "timing/frmRilevazioneTempi.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStackedLayout>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

// A control hidden or shown leaves every other control of its window where it stood: a hidden
// one leaves its place empty.

namespace {

// Whether `c` is one of the window's controls rather than a part of a grid (headers, scroll
// bars) or of another of Qt's own controls, or of another window.
bool control(const QWidget* c, const QWidget* window)
{
    for (const QWidget* w = c; w && w != window; w = w->parentWidget())
        if (w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")) ||
            (w != c && qobject_cast<const QAbstractScrollArea*>(w)))
            return false;
    return true;
}

// Where every shown control of a window stands, in the window's own coordinates, once its
// layouts have settled.
QHash<QWidget*, QRect> places(QWidget* window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    QHash<QWidget*, QRect> out;
    for (QWidget* c : window->findChildren<QWidget*>())
        if (control(c, window) && c->isVisibleTo(window))
            out.insert(c, QRect(c->mapTo(window, QPoint(0, 0)), c->size()));
    return out;
}

QString describe(const QWidget* c)
{
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(c->metaObject()->className()), c->objectName());
}

// The controls shown both times that stand elsewhere or at another size the second time, `except`
// and what it holds aside.
QStringList moved(const QHash<QWidget*, QRect>& before, const QHash<QWidget*, QRect>& after,
                  const QWidget* except = nullptr)
{
    QStringList out;
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QWidget* c = it.key();
        if (except && (c == except || except->isAncestorOf(c)))
            continue;
        const auto now = after.constFind(it.key());
        if (now != after.cend() && *now != *it)
            out << describe(c) + QStringLiteral(": ") + text(*it) + QStringLiteral(" -> ") + text(*now);
    }
    out.sort();
    return out;
}

// Whether the window's code can hide or show `c`: a control of its own, named as the window's
// members are, but a page of a tab (the pages take turns) or the window's menu bar.
bool ownControl(const QWidget* c, const QWidget* window)
{
    if (c->objectName().isEmpty() || qobject_cast<const QMenuBar*>(c))
        return false;
    if (const QWidget* p = c->parentWidget(); p && qobject_cast<const QStackedLayout*>(p->layout()))
        return false;
    return control(c, window);
}

// Hides every shown control of the window, and shows every hidden one whose container shows, one
// at a time and back, on every page of its tabs: what moves each time.
QStringList movesOfEveryControl(QWidget* window);

QStringList movesOnThisPage(QWidget* window)
{
    QStringList out;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!ownControl(c, window) || !c->parentWidget()->isVisibleTo(window))
            continue;
        const bool hidden = c->isHidden();
        const auto before = places(window);
        c->setVisible(hidden);
        const auto after = places(window);
        c->setVisible(!hidden);
        places(window);
        for (const QString& m : moved(before, after, c))
            out << QStringLiteral("%1 %2 moves %3")
                       .arg(hidden ? QStringLiteral("showing") : QStringLiteral("hiding"), describe(c), m);
    }
    return out;
}

QStringList movesOfEveryControl(QWidget* window)
{
    QStringList out = movesOnThisPage(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            for (const QString& m : movesOnThisPage(window))
                out << tabs->tabText(i) + QStringLiteral(": ") + m;
        }
        tabs->setCurrentIndex(shown);
    }
    out.removeDuplicates();
    return out;
}

class ControlsKeepTheirPlaces : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        Desktop::setOpener([](const QString&) { return true; });
        frmMain& m = frmMain::instance();
        m.showNormal();
        m.setGeometry(0, 0, 1280, 770);
    }
    void TearDown() override
    {
        Desktop::setOpener({});
        DocumentFiles::deleteDocumentWindows();
        OpenMeetTest::TearDown();
    }
    static void click(QPushButton* b)
    {
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        b->click();
    }
};

} // namespace

// The three windows where the operator saw it: the programme's job row when the list is read,
// the club window's letters and find boxes in "Nuovo", the entry window's filter boxes in "Nuovo".
TEST_F(ControlsKeepTheirPlaces, ProgrammeClubAndEntryWindowsKeepEveryControlWhereItStood)
{
    // The programme window opens on an empty list: "Aggiorna Progr." is hidden, and stays in its
    // place once the list is read.
    frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare"));
    frmProgrammaGare& programme = frmProgrammaGare::instance();
    ASSERT_FALSE(programme.cmdAggiornaProgressivi->isVisible());
    auto before = places(&programme);
    ASSERT_EQ(deOrvex::Manifestazione().execute(
                  QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                 "LivelloGara, TipoGara) VALUES (10, 'SL50', 'F', '', '', '', 'B ')")),
              1);
    programme.cmdFiltroTutti_Click();
    ASSERT_TRUE(programme.cmdAggiornaProgressivi->isVisible());
    EXPECT_EQ(moved(before, places(&programme)), QStringList());
    before = places(&programme);
    click(programme.cmdNuovo);
    EXPECT_EQ(moved(before, places(&programme)), QStringList());
    click(programme.cmdAnnulla);
    EXPECT_EQ(moved(before, places(&programme)), QStringList());
    frmMain::instance().closeChild(&programme);

    addClub(QStringLiteral("000001"), QStringLiteral("DELFINI NUOTO"));
    frmMain::instance().trigger(QStringLiteral("MnuSocietaMan"));
    frmSocietaMan& clubs = frmSocietaMan::instance();
    before = places(&clubs);
    click(clubs.cmdNuovo);
    EXPECT_EQ(moved(before, places(&clubs)), QStringList());
    click(clubs.cmdAnnulla);
    EXPECT_EQ(moved(before, places(&clubs)), QStringList());
    frmMain::instance().closeChild(&clubs);

    frmMain::instance().trigger(QStringLiteral("mnuIscrizioneAtleti"));
    frmIscrizioneAtleti& entries = frmIscrizioneAtleti::instance();
    before = places(&entries);
    click(entries.cmdNuovo);
    EXPECT_EQ(moved(before, places(&entries)), QStringList());
    frmMain::instance().closeChild(&entries);
}

// Every window the menus open, and every window those open modally, keeps its controls in place
// whichever of its controls is hidden or shown.
TEST_F(ControlsKeepTheirPlaces, EveryWindowTheMenusOpenKeepsItsControlsWhereTheyStood)
{
    frmMain& m = frmMain::instance();
    // Shared with the handlers of modal windows, which the script keeps after the test.
    const auto checkedNames = std::make_shared<QSet<QString>>();
    QSet<QString>& checked = *checkedNames;
    const auto check = [checkedNames](QWidget* w) {
        const QString name = QString::fromUtf8(w->metaObject()->className());
        if (checkedNames->contains(name))
            return;
        checkedNames->insert(name);
        for (const QString& move : movesOfEveryControl(w))
            ADD_FAILURE() << name.toStdString() << ": " << move.toStdString();
    };
    // Each window shown modally is checked before it closes.
    for (int i = 0; i < 100; ++i)
        dlg.onModal(check);
    QStringList items;
    for (QAction* a : m.findChildren<QAction*>())
        if (m.isWired(a->objectName()) && a->objectName() != QLatin1String("mnuEsci"))
            items << a->objectName();
    items.sort();
    items.removeDuplicates();
    ASSERT_GE(items.size(), 20);
    for (const QString& item : items) {
        m.trigger(item);
        QApplication::processEvents();
        for (QMdiSubWindow* sub : m.mdiArea()->subWindowList()) {
            if (!sub->isVisible())
                continue;
            check(sub->widget());
            m.closeChild(sub->widget());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The windows other windows open: the quick new athlete, the athlete picker and the finals
    // (modal), the entry time limits from the programme, PC timing from the heat results on a
    // meet of 8 lanes.
    frmAtletiManNew::aggiungiAtleta(QStringLiteral("1234567"));
    {
        frmSelezionaAtleta picker;
        Dialogs::showModal(&picker);
    }
    // The finals window, whose reserves stay hidden, as the programme shows it.
    frmCreazioneFinali& finals = frmCreazioneFinali::instance();
    finals.Form_Load(EventKey{QStringLiteral("SL50"), QStringLiteral("F"), QString(), QString(), QString()});
    Dialogs::showModal(&finals);
    m.trigger(QStringLiteral("mnuProgrammaGare"));
    frmProgrammaGare::instance().cmdTempiLimite_Click();
    check(m.mdiArea()->activeSubWindow()->widget());
    m.closeChild(m.mdiArea()->activeSubWindow()->widget());
    m.closeChild(&frmProgrammaGare::instance());
    numeroCorsie = 8;
    frmRilevazioneTempi::setLineFactory([] { return std::make_unique<FakeSerialLine>(); });
    m.trigger(QStringLiteral("mnuRisPerBatterie"));
    frmRisultatiPerBatteria::instance().mnuRilTempi->trigger();
    QPointer<frmRilevazioneTempi> pc = frmRilevazioneTempi::aperta();
    ASSERT_TRUE(pc);
    check(pc);
    pc->cmdEsci->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmRilevazioneTempi::setLineFactory(nullptr);
    m.closeChild(&frmRisultatiPerBatteria::instance());

    // The record windows, the programme and the entry and results windows are among them.
    for (const char* w : {"frmSocietaMan", "frmAtletiMan", "frmProgrammaGare", "frmIscrizioneAtleti",
                          "frmRisultatiPerCodice", "frmGestioneIscrizioni", "frmAtletiManNew", "frmSelezionaAtleta",
                          "frmTempiLimite", "frmRilevazioneTempi", "frmCreazioneFinali"})
        EXPECT_TRUE(checked.contains(QString::fromUtf8(w))) << w;
}
