#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/Startup.h"
#include "support/ScriptedDialogs.h"
#include "support/SourceScan.h"
#include "support/TempStartup.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A meet as another build wrote it: the header without the template's last columns, and other
// tables without the named columns.
QString meetWithout(TempStartup& s, const QString& code, const QStringList& dropped)
{
    dirManifestazioni = TextOrNumber(s.meetsFolder());
    const QString meet = s.makeMeet(code);
    Connection c(QStringLiteral("x"));
    EXPECT_TRUE(c.openFile(meet));
    for (const QString& d : dropped)
        EXPECT_GE(c.execute(QStringLiteral("ALTER TABLE ") + d.section(u'.', 0, 0) + QStringLiteral(" DROP COLUMN ") +
                            d.section(u'.', 1)),
                  0)
            << d.toStdString();
    return meet;
}

} // namespace

// The header of exactly twenty columns opens without a word; a column a job needs is still told,
// and the further header columns never are.
TEST(MeetOfAnotherBuild, AHeaderOfTwentyColumnsOpensWithoutABox)
{
    TempStartup s;
    ScriptedDialogs dialogs;
    const QString twenty = meetWithout(s, QStringLiteral("VENTI"), {QStringLiteral("InfGenMan.note2")});
    {
        Connection c(QStringLiteral("y"));
        ASSERT_TRUE(c.openFile(twenty));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info('InfGenMan')")).toInt(), 20);
    }
    Startup::apriManifestazione(QStringLiteral("QX-VENTI.mdb"));
    EXPECT_TRUE(meetIsOpen());
    EXPECT_EQ(codiceManifestazione.toText(), QStringLiteral("VENTI"));
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());

    const QString both = meetWithout(s, QStringLiteral("DUE"),
                                     {QStringLiteral("InfGenMan.note2"), QStringLiteral("Atleti.DataNascita")});
    Startup::apriManifestazione(QStringLiteral("QX-DUE.mdb"));
    EXPECT_TRUE(meetIsOpen());
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{QStringLiteral("Il file ") + QDir::toNativeSeparators(both) +
                          QStringLiteral(" è stato fatto da un'altra versione del programma e non ha le colonne:\n"
                                         "tabella Atleti, colonna DataNascita\n"
                                         "La manifestazione è aperta, ma i lavori che usano queste colonne "
                                         "non si possono eseguire.")});
}

// The columns the opening never reports are the template's, and no source of the program names
// one of them: a job that read or wrote one would need it.
TEST(MeetOfAnotherBuild, TheColumnsNeverReportedAreNamedByNoJob)
{
    const auto unnamed = MeetDatabases::unnamedMeetColumns();
    ASSERT_FALSE(unnamed.isEmpty());
    Connection schema(QStringLiteral("schema"));
    TempStartup s;
    const QString meet = s.makeMeet(QStringLiteral("SCHEMA"));
    ASSERT_TRUE(schema.openFile(meet));
    for (const auto& [table, column] : unnamed)
        EXPECT_EQ(schema.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"),
                                {table, column})
                      .toInt(),
                  1)
            << column.toStdString();
    QStringList naming;
    const int files = forEachSource([&](const QString& relative, const QString& text) {
        for (const auto& [table, column] : unnamed)
            if (text.contains(QRegularExpression(QStringLiteral("\\b") + column + QStringLiteral("\\b"),
                                                 QRegularExpression::CaseInsensitiveOption)) &&
                relative != QLatin1String("shell/MeetDatabases.cpp"))
                naming << relative + u' ' + column;
    });
    EXPECT_GT(files, 100);
    EXPECT_TRUE(naming.isEmpty()) << naming.join(u'\n').toStdString();
}
