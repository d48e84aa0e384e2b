#pragma once

#include <QString>
#include <QVariantList>
#include <memory>

class Connection;
class Document;

// The last entry time of every event: the meet name, "Ultimi tempi", then one line per
// programme row (code, sex, category, year, level, the time of the last entrant in running
// order), typed into a new plain document. The rows are those of the programme query given
// (the programme window's list), read on a recordset of their own.
namespace UltimiTempi {

// One event's line.
QString eventLine(const QString& gara, const QString& sesso, const QString& categoria, const QString& anno,
                  const QString& livello, const QString& tempo);

// nullptr, with the reason, when the database fails.
std::unique_ptr<Document> print(Connection& c, const QString& programmeSql, const QVariantList& params,
                                const QString& nomeManifestazione, QString* error = nullptr);

} // namespace UltimiTempi
