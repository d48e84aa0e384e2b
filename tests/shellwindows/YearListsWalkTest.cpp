// Every list of years the program offers, found in the windows themselves: the windows every menu
// command opens (with their modal windows) and those only a window's button opens. Each runs from
// its first year, one by one, to the current year, so an event or an athlete of this season can
// be chosen in any of them.

#include "ShellWindowsSupport.h"

#include "platform/ReadCheck.h"
#include "programme/frmCreazioneFinali.h"
#include "support/OpenMeetTest.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <functional>
#include <map>
#include <set>

namespace {

// A list whose items, the empty ones aside, are all four-digit years, and at least ten of them.
bool isYearList(const QStringList& items)
{
    int years = 0;
    for (const QString& s : items) {
        if (s.isEmpty())
            continue;
        bool ok = false;
        const int y = s.toInt(&ok);
        if (!ok || s.size() != 4 || y < 1900 || y > 2200)
            return false;
        ++years;
    }
    return years >= 10;
}

class YearListsWalk : public OpenMeetTest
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

    void take(QWidget* w)
    {
        const QString cls = QString::fromUtf8(w->metaObject()->className());
        for (QComboBox* c : w->findChildren<QComboBox*>()) {
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items.append(c->itemText(i));
            if (isYearList(items))
                lists.emplace(cls + u'/' + c->objectName(), items);
        }
    }

    // The windows a command shows (a modal one while it is up), with their year lists.
    void collect(const std::function<void()>& open)
    {
        shellwin::collectShown(dlg, open, [this](QWidget* w) { take(w); });
    }

    QString meetName;
    std::map<QString, QStringList> lists;
};

} // namespace

TEST_F(YearListsWalk, EveryYearListRunsOneByOneToTheCurrentYear)
{
    // The finals window is opened by a button of the programme window too.
    shellwin::openEveryWindow(
        ts.meetsFolder(), meetName, [this](const std::function<void()>& open) { collect(open); },
        [this] { take(&frmCreazioneFinali::instance()); });

    // The walk must have reached the windows that take a year at all.
    std::set<QString> windows;
    for (const auto& [name, items] : lists)
        windows.insert(name.section(u'/', 0, 0));
    for (const char* w : {"frmAtletiMan", "frmIscrizioneAtleti", "frmRisultatiPerCodice", "frmProgrammaGare",
                          "frmCreazioneFinali", "frmControlloGrafica"})
        EXPECT_TRUE(windows.count(QString::fromUtf8(w))) << w;

    const int thisYear = QDate::currentDate().year();
    for (const auto& [name, items] : lists) {
        SCOPED_TRACE(name.toStdString());
        QList<int> years;
        for (const QString& s : items)
            if (!s.isEmpty())
                years.append(s.toInt());
        ASSERT_FALSE(years.isEmpty());
        for (int i = 1; i < years.size(); ++i)
            EXPECT_EQ(years[i], years[i - 1] + 1) << "item " << i;
        EXPECT_EQ(years.last(), thisYear);
    }
}
