/*
 * Reads a whole import file and refuses it, with a message for the operator, when reading fails or
 * any line is longer than kMaxLineLength. A refused result carries no lines.
 */
#include "entryfiles/ImportFile.h"

#include "platform/AnsiText.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

namespace ImportFile {

Lines read(const QString& path, const AnsiText::RowTest& readsAsRow)
{
    Lines out;
    AnsiText::RowsResult file = AnsiText::readRows(Paths::resolve(path), 100ll * 1024 * 1024, readsAsRow);
    if (!file.ok()) {
        out.refusal = file.error;
        return out;
    }
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        if (file.lines[i].size() > kMaxLineLength) {
            out.refusal = QStringLiteral("Più di %1 caratteri ").arg(kMaxLineLength) +
                          (i == 0 ? QStringLiteral("nella riga di intestazione")
                                  : QStringLiteral("alla riga ") + Numbers::leadingBlankForm(double(i)));
            return out;
        }
    }
    out.lines = file.lines;
    return out;
}

} // namespace ImportFile
