#pragma once

#include "support/OpenMeetTest.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <ostream>

class Connection;
class frmRisultatiPerCodice;

namespace ResultRows {

Connection& db();
void addAthlete(const QString& code, const QString& surname, const QString& name, const QString& sex, int year,
                const QString& club, const QString& category);
// An entry: the event key and any other columns by name; returns its ID.
qint64 addEntry(const QString& gara, const QString& sesso, const QString& categoria = QString(),
                const QString& livello = QString(), const QVariantMap& more = {});
// One text per row of the query: the columns joined by "|", NULL as "<null>".
QStringList read(const QString& sql, const QVariantList& params = {});
int count(const QString& sql, const QVariantList& params = {});

} // namespace ResultRows

// The open meet "TEST" of every window test, the results window closed at the end.
class ResultsTest : public OpenMeetTest
{
protected:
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
};
