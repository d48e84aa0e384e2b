#pragma once

// Category codes of the federation's files ("EA", "R", "A20") and the names the meet stores
// and prints ("ESORDIENTI A"), and the category a birth year falls in.

#include <QString>
#include <QVariant>
#include <QtGlobal>

// Name of a category code, compared exactly (case and blanks count); "" for "", "???" for an
// unknown code or a missing (null) value. Takes a field value as it comes (rs.value("Categoria")).
QString decodificaCategoria(const QVariant& codice);

// Code of a category name, compared in capitals; "" for "", "???" for an unknown name or a
// missing (null) value.
QString codificaCategoria(const QVariant& nome);

// Category name of a birth year for a sex ("M" exactly: male bounds; anything else: female
// bounds), from the process-wide birth-year bounds. "" when the year falls in no range.
QString categoriaDaAnno(qint16 anno, const QString& sesso);
