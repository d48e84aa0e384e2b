/*
 * Builds a fresh meet for result-print tests, with helpers that fill it, print from it and read
 * the printed document back. SetUp must run before any helper: it creates and connects the meet,
 * sets the meet code, date and timing type from its header, adds clubs 000001 and 000002, makes an
 * empty Document and loads the print options from the open meet. Rows go in through
 * deOrvex::Manifestazione(). addResult builds on addAthlete and addEntry, and piecesOf builds on
 * paragraphIndex and pieces. TearDown restores the installed result lists and resets deOrvex, so
 * no test sees another's state.
 */
#include "ResultPrintFixture.h"

#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "support/TableRows.h"

void ResultPrintTest::SetUp()
{
    TempStartup::Header h;
    h.date = QStringLiteral("03/11/24");
    meetPath = ts.makeMeet(h);
    ts.connectMeet(meetPath);
    // Code and date come from the header the meet was made with, so they match the new meet.
    codiceManifestazione = TextOrNumber(h.code);
    dataManifestazione = TextOrNumber(h.date);
    tipoCronometraggio = TextOrNumber(QStringLiteral("A"));
    addClub(QStringLiteral("000001"), QStringLiteral("RARI NANTES TORINO"));
    addClub(QStringLiteral("000002"), QStringLiteral("NUOTO LIVORNO"));
    doc = std::make_unique<Document>();
    // Runs after connectMeet, so the options are read from this meet.
    options.fromOpenMeet();
}

void ResultPrintTest::TearDown()
{
    ResultLists::restoreInstalled();
    deOrvex::reset();
}

void ResultPrintTest::addClub(const QString& code, const QString& name)
{
    // Expects execute to return 1; a failed ASSERT here returns from this helper only, and the
    // test goes on.
    ASSERT_EQ(deOrvex::Manifestazione().execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)"),
                                                {code, name}),
              1);
}

void ResultPrintTest::addAthlete(const QString& code, const QString& cognome, const QString& nome, const QVariant& anno,
                                 const QString& club)
{
    ASSERT_EQ(
        deOrvex::Manifestazione().execute(
            QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) VALUES (?,?,?,?,?,?)"),
            {code, cognome, nome, QStringLiteral("F"), anno, club}),
        1);
}

qint64 ResultPrintTest::addEntry(const QString& event, const QVariantMap& values)
{
    return addRow(deOrvex::Manifestazione(), QStringLiteral("Iscrizioni"), entryColumns(event, values));
}

qint64 ResultPrintTest::addResult(const QString& event, const QString& cognome, const QVariant& tempo,
                                  const QVariantMap& more)
{
    // Codes are "9" plus the counter padded to six digits: the first call gives "9000001", the
    // second "9000002".
    const QString code = QStringLiteral("9%1").arg(nextAthlete++, 6, 10, QLatin1Char('0'));
    addAthlete(code, cognome, QStringLiteral("Anna"), 2010, QStringLiteral("000001"));
    // The fixed columns are inserted after `more` is copied, so they replace any CodAtl, CodSoc or
    // TempoConseguito given there.
    QVariantMap values = more;
    values.insert(QStringLiteral("CodAtl"), code);
    values.insert(QStringLiteral("CodSoc"), QStringLiteral("000001"));
    values.insert(QStringLiteral("TempoConseguito"), tempo);
    return addEntry(event, values);
}

qint64 ResultPrintTest::addProgramme(int progressivo, const QString& event, const QString& tipo,
                                     const QVariantMap& more)
{
    QVariantMap all = withEventKey(event, more);
    // Inserted last, so these two keys win over the same keys in `more`.
    all.insert(QStringLiteral("ProgressivoGara"), progressivo);
    all.insert(QStringLiteral("TipoGara"), tipo);
    return addRow(deOrvex::Manifestazione(), QStringLiteral("Programma"), all);
}

QVariant ResultPrintTest::value(const QString& sql, const QVariantList& params)
{
    return deOrvex::Manifestazione().scalar(sql, params);
}

QVariant ResultPrintTest::column(qint64 id, const QString& column)
{
    // The column name is pasted into the SQL, so it must be a real Iscrizioni column; only the ID
    // is bound.
    return value(QStringLiteral("SELECT %1 FROM Iscrizioni WHERE ID = ?").arg(column), {id});
}

bool ResultPrintTest::print(bool perBatterie, bool completa)
{
    Recordset programme(QString(), &deOrvex::Manifestazione());
    // The KTL query is used only when the options ask for KTL order and the print is complete;
    // otherwise rows follow ProgressivoGara.
    EXPECT_TRUE(programme.open(options.ordinamentoKTL && completa ? ResultRows::programmeKtlOrder()
                                                                  : QStringLiteral("SELECT * FROM Programma "
                                                                                   "ORDER BY ProgressivoGara")));
    // The print starts from the recordset's current row, so it is moved to the first one.
    programme.moveFirst();
    return ResultLists::stampaRisultatiGara(*doc, deOrvex::Manifestazione(), programme, completa, perBatterie, options,
                                            nullptr, &error);
}

QStringList ResultPrintTest::pieces(const DocumentParagraph& p)
{
    QStringList out;
    for (const DocumentRun& r : p.runs) {
        if (r.kind == DocumentRun::Kind::PageBreak) {
            out << QStringLiteral("<page>");
            continue;
        }
        QString t = r.text;
        // Marks nest with underline innermost and italic outermost: a bold, underlined run "A" of
        // size 10 gives "10:*_A_*".
        if (r.underline)
            t = QLatin1Char('_') + t + QLatin1Char('_');
        if (r.bold)
            t = QLatin1Char('*') + t + QLatin1Char('*');
        if (r.italic)
            t = QLatin1Char('/') + t + QLatin1Char('/');
        out << QString::number(r.size) + QLatin1Char(':') + t;
    }
    return out;
}

int ResultPrintTest::paragraphIndex(const QString& start) const
{
    const auto& ps = doc->paragraphs();
    // Starts after the template's paragraphs, so template text never matches; returns -1 when
    // nothing matches.
    for (int i = doc->templateParagraphCount(); i < ps.size(); ++i)
        if (ps[i].text().startsWith(start))
            return i;
    return -1;
}

QStringList ResultPrintTest::piecesOf(const QString& start, int after) const
{
    const int i = paragraphIndex(start);
    // A single marker entry makes a failed comparison show which start was missing.
    if (i < 0)
        return {QStringLiteral("<no paragraph starting ") + start + QLatin1Char('>')};
    QStringList out;
    // Stops at the end of the document even if fewer than `after` paragraphs follow; with after =
    // 1 the result is the pieces of i, "NL", then those of i + 1.
    for (int k = i; k <= i + after && k < doc->paragraphs().size(); ++k) {
        if (k > i)
            out << QStringLiteral("NL");
        out += pieces(doc->paragraphs()[k]);
    }
    return out;
}
