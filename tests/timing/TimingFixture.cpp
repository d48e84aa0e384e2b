#include "TimingFixture.h"

#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"

void TimingTest::SetUp()
{
    meetPath = ts.makeMeet();
    ts.connectMeet(meetPath);
}

void TimingTest::TearDown() {}

void TimingTest::openMeet()
{
    dirManifestazioni = TextOrNumber(ts.meetsFolder());
    Startup::apriManifestazione(QStringLiteral("QX-TEST.mdb"));
    ASSERT_TRUE(meetIsOpen());
}

QStringList TimingTest::crono() const
{
    QStringList out;
    Recordset r(QString(), &deOrvex::Manifestazione());
    r.open(QStringLiteral("SELECT Tipo, TimeStamp, Tempo, Corsia, Vasca, Caricato FROM Crono ORDER BY ID"));
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        QStringList cols;
        for (int i = 0; i < r.fieldCount(); ++i) {
            const QVariant v = r.valueAt(r.position(), i);
            cols.append(v.isNull() ? QStringLiteral("-") : v.toString());
        }
        out.append(cols.join(u'|'));
    }
    return out;
}
