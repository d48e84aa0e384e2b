#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

// A workbook of one named sheet built in memory and written as a new .xlsx file. Cells are
// addressed as in the spreadsheet ("A1", "b12", ranges "A1:N1"); a number stays a number, any
// other value is written as text, a null value leaves the cell empty. Column widths are fitted
// to the longest value when the file is written.
class Spreadsheet
{
public:
    enum class Align { General, Left, Centre, Right };

    explicit Spreadsheet(const QString& sheetName = QString());

    void setSheetName(const QString& name);
    QString sheetName() const { return m_sheetName; }

    void setText(const QString& address, const QString& text);
    void setNumber(const QString& address, double value);
    // Numbers (integers and reals) as numbers, null as an empty cell, anything else as text.
    void setValue(const QString& address, const QVariant& value);
    QVariant value(const QString& address) const;

    // Fill colour as 0xRRGGBB of a cell or range.
    void setFill(const QString& range, unsigned rgb);
    void setAlignment(const QString& range, Align a);
    // Column by letter ("H"): every cell of it, written or not.
    void setColumnAlignment(const QString& column, Align a);
    void setColumnNumberFormat(const QString& column, const QString& format);
    void select(const QString& address);

    // Writes a new file; false with *error set when it cannot be written.
    bool save(const QString& path, QString* error = nullptr) const;

    // The unsaved workbook: written as fileName in a fresh folder under the system's temporary
    // folder (*path says where) and handed to the desktop; when the desktop cannot open it, a
    // box says where the file is. A write failure is the caller's to report. Nothing is written
    // in an action whose reads failed (NotRead: the failure has been told).
    enum class Shown { Opened, NotOpened, WriteFailed, NotRead };
    Shown show(const QString& fileName, QString* path) const;

    // "C12" -> row 11, column 2 (0-based); false for a text that is no address.
    static bool parseAddress(const QString& address, int* row, int* col);
    // A sheet name the spreadsheet accepts: forbidden characters become "_", at most 31 long.
    static QString validSheetName(const QString& name);

private:
    struct Cell
    {
        QVariant value;
        std::optional<unsigned> fill;
        std::optional<Align> align;
    };
    struct Column
    {
        std::optional<Align> align;
        QString numberFormat;
    };
    template <typename F> void forRange(const QString& range, F f);

    QString m_sheetName;
    QMap<QPair<int, int>, Cell> m_cells;
    QMap<int, Column> m_columns;
    int m_selRow = 0, m_selCol = 0;
};
