#pragma once

#include <QString>

class Connection;

// A meet as another tool may leave it: the column declared without a type, so that a number
// written into it is kept as a number (a TEXT column would store its text). The values are kept
// and the column moves to the end of the table. False with the database's error on failure.
bool declareWithoutType(Connection& c, const QString& table, const QString& column, QString* error = nullptr);
