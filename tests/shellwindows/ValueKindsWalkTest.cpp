// Every box the operator types into, found in the program itself: the line boxes and the lists
// that take typed text, in every window a menu command opens and in the windows their buttons
// open. Each must have a kind of value (ValueKinds), or be a swim-time box (the time walk drives
// those). The boxes of the club, athlete, quick new-athlete and meet windows are then typed into
// and pasted into with one table of junk, left or saved by Page Down: what is stored is of its
// column's kind, or the box turned red and the save stored nothing.

#include "ShellWindowsSupport.h"

#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "programme/frmCreazioneFinali.h"
#include "registry/frmAtletiMan.h"
#include "registry/frmAtletiManNew.h"
#include "registry/frmSocietaMan.h"
#include "shell/FieldColours.h"
#include "shell/KeyFilters.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmDatiManifestazione.h"
#include "shell/frmMain.h"
#include "support/OpenMeetTest.h"
#include "support/TextRoutes.h"
#include "support/TypeText.h"
#include "support/UnicodeJunk.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <set>

namespace {

// A box the operator types into: a line box of its own (not the line box of a list, a spin box or
// a grid cell) that is not read-only, or a list that takes typed text.
bool isTypedBox(QWidget* w)
{
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->isEditable();
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e || e->isReadOnly() || e->focusPolicy() == Qt::NoFocus)
        return false;
    for (QWidget* p = e->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return false;
    return true;
}

bool hasKind(QWidget* w)
{
    if (ValueKinds::kindOf(w))
        return true;
    // A swim-time box: its rule is the time rule, which the time walk drives.
    auto* e = qobject_cast<QLineEdit*>(w);
    return e && e->findChild<TimeKeyFilter*>(QString(), Qt::FindDirectChildrenOnly);
}

class ValueKindsWalk : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        meetName = QFileInfo(meetPath).fileName();
    }

    void TearDown() override
    {
        ReadCheck::newAction();
        shellwin::closeWindows();
        OpenMeetTest::TearDown();
    }

    void take(QWidget* window)
    {
        const QString cls = QString::fromUtf8(window->metaObject()->className());
        windows.insert(cls);
        for (QWidget* w : window->findChildren<QWidget*>())
            if (isTypedBox(w))
                boxes.emplace(cls + u'/' + w->objectName(), hasKind(w));
    }

    void collect(const std::function<void()>& open)
    {
        shellwin::collectShown(dlg, open, [this](QWidget* w) { take(w); });
    }

    QString meetName;
    std::set<QString> windows;
    std::map<QString, bool> boxes; // window/objectName: whether it has a kind
};

} // namespace

TEST_F(ValueKindsWalk, EveryBoxTheOperatorTypesIntoHasAKindOfValue)
{
    // The finals and quick new-athlete windows are opened by buttons of other windows too.
    shellwin::openEveryWindow(
        ts.meetsFolder(), meetName, [this](const std::function<void()>& open) { collect(open); },
        [this] {
            take(&frmCreazioneFinali::instance());
            take(&frmAtletiManNew::instance());
        });

    for (const char* w : {"frmSocietaMan", "frmAtletiMan", "frmAtletiManNew", "frmDatiManifestazione",
                          "frmIscrizioneAtleti", "frmRisultatiPerCodice", "frmProgrammaGare"})
        EXPECT_TRUE(windows.count(QString::fromUtf8(w))) << "the walk did not reach " << w;
    QStringList unkinded;
    for (const auto& [name, kinded] : boxes)
        if (!kinded)
            unkinded << name;
    EXPECT_TRUE(unkinded.isEmpty()) << "boxes with no kind of value (" << unkinded.size()
                                    << "): " << unkinded.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(boxes.size(), 20u);
}

namespace {

// One table of junk, typed and pasted into every box.
const QStringList& junk()
{
    static const QStringList l{QStringLiteral("ab"),
                               QStringLiteral(" 12 "),
                               QStringLiteral("A;B"),
                               QStringLiteral("12:30"),
                               QString::fromUtf16(u"\uFF11\uFF12"),
                               QStringLiteral("ROSSI") + QChar(1),
                               QStringLiteral("RO") + QChar(0) + QStringLiteral("SSI"),
                               QStringLiteral("   "),
                               QStringLiteral("-5"),
                               QStringLiteral("1,5"),
                               QString::fromUtf16(u"\u00C9lite "),
                               QStringLiteral("0000002 "),
                               QStringLiteral("nuoto "),
                               QString(40, u'9')};
    return l;
}

// The stored values each column may hold, written here apart from the program's rules.
const std::map<QString, QRegularExpression>& patterns()
{
    // A name: no control character, no blank at either end, not empty, at most `n` characters.
    const auto name = [](int n) {
        return QRegularExpression(QStringLiteral("^(?![\\s])[^\\x00-\\x1F\\x7F-\\x9F]{1,%1}(?<![\\s])$").arg(n));
    };
    static const std::map<QString, QRegularExpression> p{
        {QStringLiteral("Societa.CodSoc"), QRegularExpression(QStringLiteral("^[0-9]{6}$"))},
        {QStringLiteral("Societa.Societa"), name(30)},
        {QStringLiteral("Atleti.CodAtl"), QRegularExpression(QStringLiteral("^[0-9]{7}$"))},
        {QStringLiteral("Atleti.Cognome"), name(30)},
        {QStringLiteral("Atleti.Nome"), name(30)},
        {QStringLiteral("Atleti.Anno"), QRegularExpression(QStringLiteral("^[1-9][0-9]{3}$"))},
        {QStringLiteral("Atleti.CodSoc"), QRegularExpression(QStringLiteral("^(000001|000002)$"))},
        {QStringLiteral("Atleti.DataNascita"), QRegularExpression(QStringLiteral("^([0-9]{8})?$"))},
        {QStringLiteral("Atleti.Categoria"), QRegularExpression(QStringLiteral("^[^\\x00-\\x1F]*$"))},
        {QStringLiteral("InfGenMan.nomeman"), name(50)},
        {QStringLiteral("InfGenMan.luogoman"), name(30)},
        {QStringLiteral("InfGenMan.codman"), QRegularExpression(QStringLiteral("^[A-Z0-9_-]{1,8}$"))},
    };
    return p;
}

class ValueKindsDrive : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        addClub(QStringLiteral("000002"), QStringLiteral("NUOTO"));
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, DataNascita, CodSoc) "
                                     "VALUES ('0000001', 'ROSSI', 'Mario', 'M', 2009, '20090605', '000001')")),
                  1);
    }
    void TearDown() override
    {
        ReadCheck::newAction();
        shellwin::closeWindows();
        OpenMeetTest::TearDown();
    }

    // Every value of the columns the patterns name, by table.
    QStringList snapshot()
    {
        QStringList out;
        for (const char* t : {"Societa", "Atleti", "InfGenMan"}) {
            QStringList cols;
            for (const auto& [col, re] : patterns())
                if (col.section(u'.', 0, 0) == QLatin1String(t))
                    cols << QStringLiteral("coalesce(%1, '')").arg(col.section(u'.', 1));
            for (const QString& r : rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(cols.join(u','), t)))
                out << QString::fromUtf8(t) + u':' + r;
        }
        return out;
    }

    void expectOnlyKinds(const QString& where)
    {
        for (const char* t : {"Societa", "Atleti", "InfGenMan"})
            for (const auto& [col, re] : patterns()) {
                if (col.section(u'.', 0, 0) != QLatin1String(t))
                    continue;
                for (const QString& v : rows(QStringLiteral("SELECT coalesce(%1, '') FROM %2")
                                                 .arg(col.section(u'.', 1), QString::fromUtf8(t))))
                    EXPECT_TRUE(re.match(v).hasMatch())
                        << where.toStdString() << ": " << col.toStdString() << " holds \"" << v.toStdString() << '"';
            }
    }

    // The boxes of a window that store a value, found at run time.
    static QList<QWidget*> kindedBoxes(QWidget* window)
    {
        QList<QWidget*> out;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (isTypedBox(w) && ValueKinds::kindOf(w) && ValueKinds::kindOf(w)->kind != ValueKinds::Kind::Search)
                out << w;
        return out;
    }

    static bool anyRed(QWidget* window)
    {
        for (QWidget* w : window->findChildren<QWidget*>())
            if (FieldColours::colourOf(w) == FieldColours::kRed)
                return true;
        return false;
    }

    // A record window: each box of the one row, changed with every input and saved by Page Down.
    void driveRecordWindow(RecordFrame& w)
    {
        const QString cls = QString::fromUtf8(w.metaObject()->className());
        const QList<QWidget*> boxes = kindedBoxes(&w);
        ASSERT_FALSE(boxes.isEmpty()) << cls.toStdString();
        for (QWidget* box : boxes)
            for (const QString& input : junk())
                for (bool pasted : {false, true}) {
                    const QString where = cls + u'/' + box->objectName() +
                                          (pasted ? QStringLiteral(" pasted \"") : QStringLiteral(" typed \"")) +
                                          input + u'"';
                    SCOPED_TRACE(where.toStdString());
                    w.cmdModifica_Click();
                    ASSERT_EQ(w.statoEdit(), RecordFrame::EDIT);
                    const QStringList before = snapshot();
                    replaceText(box, input, pasted);
                    press(Qt::Key_PageDown);
                    if (w.statoEdit() == RecordFrame::EDIT) {
                        EXPECT_EQ(snapshot(), before) << "a refused save changed the meet";
                        EXPECT_TRUE(anyRed(&w)) << "refused with no box red";
                        EXPECT_FALSE(w.sbStato->panel(2).isEmpty()) << "refused without a word";
                        w.cmdAnnulla_Click();
                    }
                    expectOnlyKinds(where);
                    if (HasFatalFailure())
                        return;
                }
    }
};

} // namespace

TEST_F(ValueKindsDrive, EveryBoxOfTheRecordWindowsStoresOnlyItsKindWhateverIsTypedOrPasted)
{
    frmMain::instance().trigger(QStringLiteral("MnuAtletiMan"));
    driveRecordWindow(frmAtletiMan::instance());
    shellwin::closeWindows();
    frmMain::instance().trigger(QStringLiteral("MnuSocietaMan"));
    driveRecordWindow(frmSocietaMan::instance());
}

TEST_F(ValueKindsDrive, EveryBoxOfTheQuickAthleteAndMeetWindowsStoresOnlyItsKind)
{
    int round = 0;
    const QList<QWidget*> quickBoxes = kindedBoxes(&frmAtletiManNew::instance());
    ASSERT_FALSE(quickBoxes.isEmpty());
    for (QWidget* box : quickBoxes) {
        if (!box->isEnabled())
            continue; // the code is the caller's
        for (const QString& input : junk())
            for (bool pasted : {false, true}) {
                const QString where = QStringLiteral("frmAtletiManNew/") + box->objectName() +
                                      (pasted ? QStringLiteral(" pasted \"") : QStringLiteral(" typed \"")) + input +
                                      u'"';
                SCOPED_TRACE(where.toStdString());
                const QStringList before = snapshot();
                bool refused = false;
                dlg.onModal([&](QWidget* win) {
                    shellwin::activate(win);
                    auto& w = static_cast<frmAtletiManNew&>(*win);
                    nameQuickAthlete(w);
                    replaceText(w.txtAnno, QStringLiteral("2005"), false);
                    replaceText(w.cboCodSoc, QStringLiteral("000001"), false);
                    replaceText(box, input, pasted);
                    press(Qt::Key_PageDown);
                    if (w.isVisible()) {
                        refused = true;
                        EXPECT_TRUE(anyRed(&w)) << "refused with no box red";
                        w.cmdAnnulla_Click();
                    }
                });
                frmAtletiManNew::aggiungiAtleta(QStringLiteral("99%1").arg(++round, 5, 10, QLatin1Char('0')));
                if (refused)
                    EXPECT_EQ(snapshot(), before);
                expectOnlyKinds(where);
            }
    }

    for (const char* name : {"txtNomeMan", "txtLuogoMan"})
        for (const QString& input : junk())
            for (bool pasted : {false, true}) {
                const QString where = QStringLiteral("frmDatiManifestazione/") + QString::fromUtf8(name) +
                                      (pasted ? QStringLiteral(" pasted \"") : QStringLiteral(" typed \"")) + input +
                                      u'"';
                SCOPED_TRACE(where.toStdString());
                const QStringList before = snapshot();
                dlg.onModal([&](QWidget* win) {
                    shellwin::activate(win);
                    auto* box = win->findChild<QLineEdit*>(QString::fromUtf8(name));
                    ASSERT_TRUE(box && ValueKinds::kindOf(box));
                    replaceText(box, input, pasted);
                    press(Qt::Key_PageDown);
                    if (win->isVisible()) {
                        EXPECT_TRUE(anyRed(win)) << "refused with no box red";
                        EXPECT_EQ(snapshot(), before);
                        static_cast<frmDatiManifestazione*>(win)->cmdEsci->click();
                    }
                });
                frmMain::instance().trigger(QStringLiteral("mnuDatiMan"));
                expectOnlyKinds(where);
            }
}

namespace {

bool holdsText(ValueKinds::Kind k)
{
    using ValueKinds::Kind;
    return k == Kind::Name || k == Kind::Category || k == Kind::Note || k == Kind::Gathering;
}

// Every box with a kind, in every window the walk opens, given the table of Unicode text by every
// route and left as leaving runs its kind's check: what it shows is in the one text form, holds no
// half of a character, and is what its kind stores.
class TextFormWalk : public ValueKindsWalk
{
protected:
    void drive(QWidget* window)
    {
        const QString cls = QString::fromUtf8(window->metaObject()->className());
        for (QWidget* box : window->findChildren<QWidget*>()) {
            const ValueKinds::BoxKind* kind = ValueKinds::kindOf(box);
            if (!isTypedBox(box) || !kind || kind->kind == ValueKinds::Kind::Search)
                continue;
            const QString name = cls + u'/' + box->objectName();
            if (!driven.insert(name).second)
                continue;
            // A box the window holds disabled until a mode is chosen is enabled for the walk.
            QList<QPointer<QWidget>> disabled;
            for (QWidget* w = box; w && w != window->parentWidget(); w = w->parentWidget())
                if (!w->isEnabled() && w->testAttribute(Qt::WA_ForceDisabled)) {
                    disabled << w;
                    w->setEnabled(true);
                }
            const QString kept = ValueKinds::shownText(box);
            for (const TextRoute route : kTextRoutes)
                for (const UnicodeJunk& j : unicodeJunk()) {
                    SCOPED_TRACE(name.toStdString() + ' ' + routeName(route) + ": " + j.what);
                    enterText(box, j.text, route);
                    const bool taken = ValueKinds::check(box, false);
                    const QString shown = ValueKinds::shownText(box);
                    EXPECT_TRUE(inPlainForm(shown) || !taken) << "shows \"" << shown.toStdString() << '"';
                    if (taken && holdsText(kind->kind)) {
                        if (!j.form.isNull())
                            EXPECT_EQ(shown, PlainTextCut(j.form, kind->length));
                        EXPECT_EQ(kind->storedForm(shown).value_or(QStringLiteral("<refused>")), shown)
                            << "the box shows what is not stored";
                    }
                    ++steps;
                }
            if (auto* c = qobject_cast<QComboBox*>(box))
                c->setEditText(kept);
            else if (auto* e = qobject_cast<QLineEdit*>(box))
                e->setText(kept);
            ValueKinds::markLeft(box);
            for (const QPointer<QWidget>& w : disabled)
                if (w)
                    w->setEnabled(false);
        }
    }

    // The junk's form as a box of `length` characters keeps it (the junk is shorter than any).
    static QString PlainTextCut(const QString& form, int length) { return length > 0 ? form.left(length) : form; }

    std::set<QString> driven;
    int steps = 0;
};

} // namespace

TEST_F(TextFormWalk, EveryBoxStoresTheTextItShowsByEveryRoute)
{
    shellwin::openEveryWindow(
        ts.meetsFolder(), meetName,
        [this](const std::function<void()>& open) {
            shellwin::collectShown(dlg, open, [this](QWidget* w) { drive(w); });
        },
        [this] {
            drive(&frmCreazioneFinali::instance());
            drive(&frmAtletiManNew::instance());
        });
    for (const char* box : {"frmAtletiMan/txtCognome", "frmSocietaMan/txtSocieta", "frmProgrammaGare/cboCategoriaGara",
                            "frmIscrizioneAtleti/txtConcentramento", "frmRisultatiPerCodice/cboNote",
                            "frmRisultatiPerCodice/cboNoteStaf", "frmCreazioneFinali/cboCategoriaGara"})
        EXPECT_TRUE(driven.count(QString::fromUtf8(box))) << "the walk did not reach " << box;
    EXPECT_GT(steps, 0);
}
