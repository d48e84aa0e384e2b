/*
 * Holds a one-sheet workbook in memory and writes it as an .xlsx file through libxlsxwriter. Cells
 * live in a map keyed by 0-based (row, column), and per-column settings in a map keyed by column
 * index. The setters parse spreadsheet addresses or ranges through forRange. save() turns every
 * stored cell into a library call, with one shared format per distinct look. It fits each column's
 * width, closes the workbook into WholeFile's temporary file and then places it. show() saves into
 * a fresh temporary folder and hands the file to the desktop.
 */
#include "platform/Spreadsheet.h"

#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/ReadCheck.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <locale.h>
#include <xlsxwriter.h>

namespace {

// Base 26 with no zero digit: "A" gives 1-1=0, "H" gives 7, "AA" gives 26*1+1-1=26. The letters
// are not checked here, so any non-letter yields some number.
int columnOfLetters(const QString& letters)
{
    int col = 0;
    for (QChar c : letters)
        col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
    return col - 1;
}

// Bool is not in the list, so setValue stores a boolean as its text, not as a number.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// This text is used only to size columns. With any number format set, the number counts as two
// decimals in C form: 9.25 gives "9.25", 4 characters. Without one, 1.0/3 gives
// "0.333333333333333", 17 characters.
QString shown(const QVariant& v, const QString& numberFormat)
{
    if (v.isNull())
        return QString();
    if (!isNumber(v))
        return v.toString();
    const double d = v.toDouble();
    if (!numberFormat.isEmpty())
        return QLocale::c().toString(d, 'f', 2);
    return QString::number(d, 'g', 15);
}

uint8_t alignOf(Spreadsheet::Align a)
{
    switch (a) {
    case Spreadsheet::Align::Left:
        return LXW_ALIGN_LEFT;
    case Spreadsheet::Align::Centre:
        return LXW_ALIGN_CENTER;
    case Spreadsheet::Align::Right:
        return LXW_ALIGN_RIGHT;
    default:
        return LXW_ALIGN_NONE;
    }
}

// The spreadsheet library writes its numbers (cell values, column widths) through the C library,
// which takes the decimal mark from the numeric locale: under a decimal-comma locale the file would
// hold "9,25", read back as 9. While it lives, this thread writes numbers with a point, whatever
// the process's locale is or a dialog's library sets it to later.
class PointNumbers
{
public:
    // uselocale(nullptr) returns the thread's current locale, and it is duplicated so that
    // newlocale can take it over as its base. When newlocale fails, the copy is still ours and is
    // freed. uselocale returns the locale it replaces, which is kept so the destructor can restore
    // it.
    PointNumbers()
    {
        // The thread's other categories stay as they are: only the numbers' form changes.
        locale_t base = duplocale(uselocale(nullptr));
        m_c = base ? newlocale(LC_NUMERIC_MASK, "C", base) : nullptr;
        if (m_c)
            m_before = uselocale(m_c);
        else if (base)
            freelocale(base);
    }
    // The thread's previous locale is reinstated before m_c is freed, because a locale still in
    // use by the thread must not be freed.
    ~PointNumbers()
    {
        if (m_c) {
            uselocale(m_before);
            freelocale(m_c);
        }
    }
    PointNumbers(const PointNumbers&) = delete;
    PointNumbers& operator=(const PointNumbers&) = delete;
    bool ok() const { return m_c != nullptr; }

private:
    locale_t m_c = nullptr;
    locale_t m_before = nullptr;
};

} // namespace

Spreadsheet::Spreadsheet(const QString& sheetName)
{
    setSheetName(sheetName);
}

void Spreadsheet::setSheetName(const QString& name)
{
    m_sheetName = validSheetName(name);
}

// For example "Gara: 100m/F" becomes "Gara_ 100m_F". An apostrophe is replaced only at either end,
// and the cut to 31 characters comes after the replacements.
QString Spreadsheet::validSheetName(const QString& name)
{
    QString n = name;
    static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    n.replace(bad, QStringLiteral("_"));
    if (n.startsWith(u'\''))
        n[0] = u'_';
    if (n.endsWith(u'\''))
        n[n.size() - 1] = u'_';
    n = n.left(31);
    return n.isEmpty() ? QStringLiteral("Foglio1") : n;
}

// Accepts 1 to 3 letters and 1 to 7 digits, ignoring surrounding spaces, within 1048576 rows and
// 16384 columns. "XFE1" gives column 16384 and fails. *row and *col are written before that last
// check, so they are not left untouched on false.
bool Spreadsheet::parseAddress(const QString& address, int* row, int* col)
{
    static const QRegularExpression re(QStringLiteral("^([A-Za-z]{1,3})([0-9]{1,7})$"));
    const auto m = re.match(address.trimmed());
    if (!m.hasMatch())
        return false;
    const int r = m.captured(2).toInt();
    if (r < 1 || r > 1048576)
        return false;
    *row = r - 1;
    *col = columnOfLetters(m.captured(1));
    return *col < 16384;
}

// "A1:C2" visits rows 0-1 and columns 0-2, whichever end comes first. An unreadable first end does
// nothing, and an unreadable second end reduces the range to the first cell. operator[] creates
// each cell it visits, so a fill alone leaves a cell that save() writes as a blank.
template <typename F> void Spreadsheet::forRange(const QString& range, F f)
{
    const QStringList ends = range.split(u':');
    int r1, c1, r2, c2;
    if (!parseAddress(ends.value(0), &r1, &c1))
        return;
    if (ends.size() < 2 || !parseAddress(ends.value(1), &r2, &c2)) {
        r2 = r1;
        c2 = c1;
    }
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
            f(m_cells[{r, c}]);
}

void Spreadsheet::setText(const QString& address, const QString& text)
{
    forRange(address, [&](Cell& c) { c.value = text; });
}

void Spreadsheet::setNumber(const QString& address, double value)
{
    forRange(address, [&](Cell& c) { c.value = value; });
}

// Every number is stored as a double, which is the one type save() writes as a number. Null and
// invalid values both clear the cell.
void Spreadsheet::setValue(const QString& address, const QVariant& value)
{
    forRange(address, [&](Cell& c) {
        if (value.isNull() || !value.isValid())
            c.value = QVariant();
        else if (isNumber(value))
            c.value = value.toDouble();
        else
            c.value = value.toString();
    });
}

// An unreadable address and a cell never set both give an invalid QVariant.
QVariant Spreadsheet::value(const QString& address) const
{
    int r, c;
    if (!parseAddress(address, &r, &c))
        return {};
    return m_cells.value({r, c}).value;
}

void Spreadsheet::setFill(const QString& range, unsigned rgb)
{
    forRange(range, [&](Cell& c) { c.fill = rgb; });
}

void Spreadsheet::setAlignment(const QString& range, Align a)
{
    forRange(range, [&](Cell& c) { c.align = a; });
}

void Spreadsheet::setColumnAlignment(const QString& column, Align a)
{
    m_columns[columnOfLetters(column)].align = a;
}

void Spreadsheet::setColumnNumberFormat(const QString& column, const QString& format)
{
    m_columns[columnOfLetters(column)].numberFormat = format;
}

// An unreadable address keeps the earlier selection, which is A1 until one is set.
void Spreadsheet::select(const QString& address)
{
    int r, c;
    if (parseAddress(address, &r, &c)) {
        m_selRow = r;
        m_selCol = c;
    }
}

bool Spreadsheet::save(const QString& path, QString* error) const
{
    // The library writes a file by its name: it writes the temporary file beside the target, put in
    // place only once the library's close went through and the bytes are on the disk. A temporary
    // file that could not be made fails at the close, and place() refuses it anyway.
    WholeFile target(path);
    // It lives until the function returns, so every library call below, the close included, runs
    // with a point as decimal mark.
    const PointNumbers point;
    if (!point.ok()) {
        if (error)
            *error = QStringLiteral("Impossibile scrivere il file ") + path;
        return false;
    }
    lxw_workbook* wb = workbook_new(QFile::encodeName(target.temporaryPath()).constData());
    if (!wb) {
        if (error)
            *error = target.error();
        return false;
    }
    const QByteArray sheet = m_sheetName.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.constData());

    // One format per distinct look, shared by the cells that have it.
    QHash<QString, lxw_format*> formats;
    // Key example: fill 0xFFFF00, Right and no number format give "16776960|3|". The -1 for no
    // fill cannot collide, because the fill is widened to qint64 first. A look with nothing set
    // gets no format at all.
    auto format = [&](std::optional<unsigned> fill, Align align, const QString& numFmt) -> lxw_format* {
        if (!fill && align == Align::General && numFmt.isEmpty())
            return nullptr;
        const QString key =
            QString::number(fill ? qint64(*fill) : -1) + u'|' + QString::number(int(align)) + u'|' + numFmt;
        if (lxw_format* f = formats.value(key))
            return f;
        lxw_format* f = workbook_add_format(wb);
        if (fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(*fill));
        }
        if (align != Align::General)
            format_set_align(f, alignOf(align));
        if (!numFmt.isEmpty())
            format_set_num_format(f, numFmt.toUtf8().constData());
        formats.insert(key, f);
        return f;
    };

    QMap<int, int> widths; // column -> longest shown value
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const int row = it.key().first, col = it.key().second;
        const Cell& cell = it.value();
        const Column column = m_columns.value(col);
        // A cell's own alignment overrides its column's. The column's number format applies to
        // every cell of the column, text cells included.
        const Align align = cell.align ? *cell.align : column.align.value_or(Align::General);
        lxw_format* f = format(cell.fill, align, column.numberFormat);
        if (cell.value.isNull())
            worksheet_write_blank(ws, row, lxw_col_t(col), f);
        else if (cell.value.typeId() == QMetaType::Double)
            worksheet_write_number(ws, row, lxw_col_t(col), cell.value.toDouble(), f);
        else
            worksheet_write_string(ws, row, lxw_col_t(col), cell.value.toString().toUtf8().constData(), f);
        widths[col] = std::max(widths.value(col), int(shown(cell.value, column.numberFormat).size()));
    }
    // Columns that carry only settings are counted as well. Every column from 0 to the last gets a
    // width, and an empty one gets the 8.43 floor. A longest text of 17 characters gives 17*1.1+1
    // = 19.7.
    int lastCol = -1;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        lastCol = std::max(lastCol, it.key());
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it)
        lastCol = std::max(lastCol, it.key());
    for (int col = 0; col <= lastCol; ++col) {
        const Column column = m_columns.value(col);
        const double width = std::max(8.43, widths.value(col) * 1.1 + 1.0);
        worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), width,
                             format(std::nullopt, column.align.value_or(Align::General), column.numberFormat));
    }
    worksheet_set_selection(ws, m_selRow, lxw_col_t(m_selCol), m_selRow, lxw_col_t(m_selCol));

    // The file is put in place only when the close succeeded, so a failed write leaves the target
    // as it was.
    if (workbook_close(wb) != LXW_NO_ERROR || !target.place()) {
        if (error)
            *error = target.error();
        return false;
    }
    return true;
}

Spreadsheet::Shown Spreadsheet::show(const QString& fileName, QString* path) const
{
    // A sheet filled in an action whose reads failed holds part of the meet at most.
    if (ReadCheck::actionFailed()) {
        ReadCheck::tellActionFailure();
        return Shown::NotRead;
    }
    // With no folder made, *path still names where the file would have gone, for the caller's
    // message.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Orvex-XXXXXX"));
    *path = dir.isValid() ? dir.filePath(fileName) : QDir::temp().filePath(fileName);
    if (!dir.isValid() || !save(*path))
        return Shown::WriteFailed;
    // The spreadsheet program keeps the file after this routine ends.
    dir.setAutoRemove(false);
    // When the desktop cannot open the file, the box below still tells the operator where it is,
    // and the caller gets NotOpened.
    if (Desktop::openFile(*path))
        return Shown::Opened;
    Dialogs::msgBox(QStringLiteral("Creato il file ") + *path, Dialogs::Buttons::OK, Dialogs::Icon::Information);
    return Shown::NotOpened;
}
