/*
 * Builds entries-file rows for the tests as lists of 60 fields, then joins and writes them.
 * individual() and relay() start from 60 empty fields and set only the listed 1-based field
 * numbers through with(), so every other field stays empty. Callers can override more fields with
 * with(), join each row with line() and hand the lines to write(), which puts the layout's header
 * line first.
 */
#include "EntriesFiles.h"

#include "entryfiles/EntriesFileLayout.h"
#include "platform/AnsiText.h"

namespace EntriesFiles {

QString header()
{
    return EntriesFileLayout::headerLine();
}

QStringList individual()
{
    // One null string per column. List positions are 0-based while the map keys are 1-based field
    // numbers.
    QStringList f(60, QString());
    const QMap<int, QString> v{{1, "A"},       {2, "M"},         {3, "R"},         {4, "01"},        {7, "0012345"},
                               {8, "ROSSI"},   {9, "Mario"},     {10, "20120304"}, {11, "001234"},   {12, "NUOTO CLUB"},
                               {13, "ITA"},    {14, "ITA"},      {15, "013456"},   {16, "N"},        {17, "N"},
                               {20, "778899"}, {21, "N"},        {22, "N"},        {23, "M"},        {24, "R"},
                               {25, "N"},      {26, "1"},        {27, "____"},     {28, "____"},     {29, "NoRapp."},
                               {32, "P1"},     {33, "20260315"}, {34, "0930"},     {60, "SORVANTIA"}};
    return with(f, v);
}

QStringList relay()
{
    QStringList f(60, QString());
    const QMap<int, QString> v{
        {4, "81"},        {11, "001234"}, {12, "NUOTO CLUB"}, {14, "ITA"},      {15, "040000"},  {23, "M"},
        {24, "R"},        {26, "1"},      {27, "____"},       {28, "____"},     {29, "NoRapp."}, {32, "P1"},
        {33, "20260315"}, {34, "1000"},   {35, "55555"},      {36, "GIALLI"},   {37, "mario"},   {38, "M"},
        {39, "20120304"}, {40, "R"},      {41, "22222"},      {42, "BIANCHI"},  {43, "LUCA"},    {44, "M"},
        {45, "20120505"}, {46, "R"},      {47, "33333"},      {48, "VERDI"},    {49, "paolo"},   {50, "M"},
        {51, "20120606"}, {52, "R"},      {53, "44444"},      {54, "NERI"},     {55, "Gianni"},  {56, "M"},
        {57, "20120707"}, {58, "R"},      {59, "1"},          {60, "SORVANTIA"}};
    return with(f, v);
}

QStringList with(QStringList fields, const QMap<int, QString>& values)
{
    // QMap iterates in key order, so the fields are filled from the lowest number up.
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Grows the list when a field number is past its end. For example, key 62 on 60 fields
        // appends two empty fields before setting index 61. Field numbers must be at least 1.
        while (fields.size() < it.key())
            fields.append(QString());
        fields[it.key() - 1] = it.value();
    }
    return fields;
}

QString line(const QStringList& fields)
{
    return fields.join(u';');
}

QString write(const QString& path, const QStringList& lines)
{
    // The header always comes first, so the given lines start at the file's second line.
    QStringList all{header()};
    all += lines;
    AnsiText::writeLines(path, all);
    return path;
}

} // namespace EntriesFiles
