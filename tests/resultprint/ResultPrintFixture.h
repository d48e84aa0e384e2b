#pragma once

#include "platform/Document.h"
#include "resultprint/ResultLists.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <ostream>

// A fresh meet connected as the open meet (date 03/11/24), with helpers that add its clubs,
// athletes, entries and programme rows, and that read typed paragraphs as "size:text" pieces.
class ResultPrintTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void addClub(const QString& code, const QString& name);
    void addAthlete(const QString& code, const QString& cognome, const QString& nome, const QVariant& anno,
                    const QString& club);
    // An entry of `event` ("Gara|Sesso|Categoria|Anno|Livello") with the columns given.
    qint64 addEntry(const QString& event, const QVariantMap& values);
    // An individual entry of a new athlete of club 000001 with this result time.
    qint64 addResult(const QString& event, const QString& cognome, const QVariant& tempo, const QVariantMap& more = {});
    qint64 addProgramme(int progressivo, const QString& event, const QString& tipo, const QVariantMap& more = {});
    QVariant value(const QString& sql, const QVariantList& params = {});
    QVariant column(qint64 id, const QString& column);

    // Prints the programme's current row (or every row) as the window would.
    bool print(bool perBatterie = false, bool completa = false);

    // The runs of a paragraph as "size:text", with "_" around underlined text, "*" around bold and "/" around italic.
    static QStringList pieces(const DocumentParagraph& p);
    // The pieces of the first typed paragraph whose text starts with `start`, and of the `n`
    // paragraphs after it.
    QStringList piecesOf(const QString& start, int after = 0) const;
    int paragraphIndex(const QString& start) const;

    TempStartup ts;
    ScriptedDialogs dlg;
    QString meetPath;
    std::unique_ptr<Document> doc;
    ResultPrintOptions options;
    QString error;
    int nextAthlete = 1;
};
