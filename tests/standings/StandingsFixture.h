#pragma once

#include "support/QStringPrinter.h"
#include "support/TempStartup.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

class Connection;

// One entry row as a test writes it; a field left as QVariant() is stored NULL.
struct EntryRow
{
    QVariant gara, sesso, categoria, anno, livello;
    QString flag = QStringLiteral("A");
    QVariant codAtl;
    QVariant categoriaAtleta;
    QVariant tempoIscrizione;
    QVariant tempoConseguito;
};

// Writing and reading entries, athletes and the event table of the open meet.
namespace Rows {

Connection& db();
// Adds an entry and returns its ID.
qint64 addEntry(const EntryRow& e);
void addAthlete(const QString& code, const QString& sex, const QVariant& year);
// One text per row of the query: the columns joined by "|", NULL as "<null>".
QStringList read(const QString& sql, const QVariantList& params = {});
// The event table in its display order: Gara|SessoGara|CategoriaGara|AnnoGara|LivelloGara|NumeroIscrizioni.
QStringList eventTable();
int count(const QString& sql, const QVariantList& params = {});

} // namespace Rows
