/*
 * Test helpers that write entry and athlete rows into the meet database reached through
 * deOrvex::Manifestazione() and read query results back as text to compare. Each writer checks
 * with EXPECT_EQ that exactly one row changed, so a failed insert is reported with the database
 * error while the test keeps running.
 */
#include "StandingsFixture.h"

#include "platform/Database.h"
#include "shell/deOrvex.h"
#include "support/TableRows.h"

namespace Rows {

Connection& db()
{
    return deOrvex::Manifestazione();
}

qint64 addEntry(const EntryRow& e)
{
    const int changed = db().execute(
        QStringLiteral("INSERT INTO Iscrizioni (Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, FlagStaffetta, "
                       "CodAtl, Categoria, TempoIscrizione, TempoConseguito) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {e.gara, e.sesso, e.categoria, e.anno, e.livello, e.flag, e.codAtl, e.categoriaAtleta, e.tempoIscrizione,
         e.tempoConseguito});
    EXPECT_EQ(changed, 1) << db().lastError().toStdString();
    // The returned ID is MAX(ID) read after the insert, so it is the new row's ID as long as each
    // insert gets a larger ID than the rows before it.
    return db().scalar(QStringLiteral("SELECT MAX(ID) FROM Iscrizioni")).toLongLong();
}

void addAthlete(const QString& code, const QString& sex, const QVariant& year)
{
    EXPECT_EQ(db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno) "
                                          "VALUES (?, 'ROSSI', 'Anna', ?, ?)"),
                           {code, sex, year}),
              1);
}

QStringList read(const QString& sql, const QVariantList& params)
{
    Recordset r(QString(), &db());
    EXPECT_TRUE(r.open(sql, params)) << r.lastError().toStdString();
    return rowTexts(r);
}

QStringList eventTable()
{
    // Every sort column is compared with NOCASE, so the order of the expected list does not depend
    // on the letter case of the stored values.
    return read(QStringLiteral(
        "SELECT Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, NumeroIscrizioni FROM tempGare ORDER BY "
        "Gara COLLATE NOCASE, SessoGara COLLATE NOCASE, CategoriaGara COLLATE NOCASE, AnnoGara COLLATE NOCASE, "
        "LivelloGara COLLATE NOCASE"));
}

int count(const QString& sql, const QVariantList& params)
{
    return db().scalar(sql, params).toInt();
}

} // namespace Rows
