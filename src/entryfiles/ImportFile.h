#pragma once

#include "platform/AnsiText.h"

#include <QString>
#include <QStringList>

// The whole-file checks every federation file import makes before it adds a row: the file must
// be readable, not empty, text, and without absurdly long lines. A file that fails leaves the
// work table empty.
namespace ImportFile {

// Longest line accepted; a line of the federation layouts is a few hundred characters.
constexpr int kMaxLineLength = 10000;

struct Lines
{
    QStringList lines;
    QString refusal; // why the file is refused, for the operator; empty when it is not

    bool ok() const { return refusal.isEmpty(); }
};

// Reads the file (any letter case of its name) whole.
// A first line that `readsAsRow` takes for a row refuses the file naming line 1.
Lines read(const QString& path, const AnsiText::RowTest& readsAsRow = {});

} // namespace ImportFile
