#pragma once

#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <ostream>

class Connection;
class frmRisultatiPerCodice;

// Failure messages show texts as texts, blanks visible between quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ResultRows {

Connection& db();
void addClub(const QString& code, const QString& name);
void addAthlete(const QString& code, const QString& surname, const QString& name, const QString& sex, int year,
                const QString& club, const QString& category);
// An entry: the event key and any other columns by name; returns its ID.
qint64 addEntry(const QString& gara, const QString& sesso, const QString& categoria = QString(),
                const QString& livello = QString(), const QVariantMap& more = {});
// One text per row of the query: the columns joined by "|", NULL as "<null>".
QStringList read(const QString& sql, const QVariantList& params = {});
int count(const QString& sql, const QVariantList& params = {});

} // namespace ResultRows

// A fresh meet "TEST" opened in the main window, the results window closed at the end.
class ResultsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the window from its menu item.
    frmRisultatiPerCodice& open();
    static frmRisultatiPerCodice& w();
    // Chooses the event in the individual boxes, one box after the other as the operator does.
    void chooseEvent(const QString& gara, const QString& sesso, const QString& categoria = QString(),
                     const QString& anno = QString(), const QString& livello = QString());
    // The grid's column as shown, one text per row.
    QStringList column(int c);
    // The names of the buttons shown.
    QStringList shownButtons();
    void selectRow(int row, int column = 1);
    // Types keys into the focused control, as the operator does.
    void type(const QString& keys);
    void press(int key);

    TempStartup ts;
    ScriptedDialogs dlg;
};
