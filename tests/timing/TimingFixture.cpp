/*
 * Gives each timing test a fresh meet, made and connected through TempStartup, and reads Crono
 * back as one text per row.
 */
#include "TimingFixture.h"

#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "support/TableRows.h"

void TimingTest::SetUp()
{
    meetPath = ts.makeMeet();
    ts.connectMeet(meetPath);
}

void TimingTest::TearDown() {}

void TimingTest::openMeet()
{
    // Set first, so the meet can then be opened by its file name alone.
    dirManifestazioni = TextOrNumber(ts.meetsFolder());
    Startup::apriManifestazione(QStringLiteral("QX-TEST.mdb"));
    ASSERT_TRUE(meetIsOpen());
}

QStringList TimingTest::crono() const
{
    Recordset r(QString(), &deOrvex::Manifestazione());
    r.open(QStringLiteral("SELECT Tipo, TimeStamp, Tempo, Corsia, Vasca, Caricato FROM Crono ORDER BY ID"));
    return rowTexts(r, QStringLiteral("-"));
}
