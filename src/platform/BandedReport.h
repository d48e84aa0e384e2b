#pragma once

#include "platform/Database.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class Progress;
class QWidget;

// One thing placed in a band, at a fixed place in millimetres from the band's top left corner.
struct ReportItem
{
    enum class Kind {
        Label,  // fixed text (a caption the program may set by name)
        Field,  // a column of the current row (or the sum of a column over the group)
        Box,    // an empty framed box with its caption in the top left corner
        Rule,   // a horizontal line along the top of the rectangle
        Picture // an image file drawn into the rectangle
    };
    Kind kind = Kind::Label;
    QString name;       // to find a label again (setCaption)
    QString text;       // Label, Box: the caption; "%p" and "%P" become the page number and count
    QStringList fields; // Field: the columns, joined by a blank
    bool sum = false;   // Field in a group footer: the sum of the column over the group's rows
    QRectF rect;        // millimetres within the band
    qreal pointSize = 9;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString picturePath; // Picture: file path
    // Field: turns the value into its text; the value's own text when empty.
    std::function<QString(const QVariant&)> format;

    static ReportItem label(const QString& name, const QString& text, const QRectF& rect, qreal pointSize = 9,
                            bool bold = false);
    static ReportItem field(const QStringList& fields, const QRectF& rect, qreal pointSize = 9, bool bold = false);
    static ReportItem box(const QString& caption, const QRectF& rect, qreal pointSize = 6);
    static ReportItem rule(const QRectF& rect);
    static ReportItem picture(const QString& path, const QRectF& rect);
};

struct ReportBand
{
    qreal height = 0; // millimetres; a band of height 0 (or with no items) is left out
    QVector<ReportItem> items;
    bool isEmpty() const { return items.isEmpty() || height <= 0; }
};

// A band as it lands on a page: its kind, its top in millimetres from the printable area's top,
// and its items with their texts resolved.
struct PlacedBand
{
    enum class Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter };
    Kind kind;
    qreal top = 0;
    int group = -1;    // the data group it shows (-1: none)
    int row = -1;      // the detail row it shows, or its group's first row (-1: none)
    QStringList texts; // one per item, in the band's order (rules and pictures give "")
    // The texts that are not empty, joined by " | ": what a reader of the band sees.
    QString line() const;
};

struct ReportPage
{
    QVector<PlacedBand> bands; // top to bottom
    // Each band's line(), top to bottom.
    QStringList lines() const;
};

struct ReportLayout
{
    QVector<ReportPage> pages;
};

// A banded report: a report header on the first page, a page header and footer on every page,
// a header and a footer for each group of the data and a detail band for each row. No band is
// split across pages, and no text is drawn beyond its place (a longer one is shortened). Data come from a grouped command or as plain rows (no group bands).
class BandedReport
{
public:
    BandedReport();

    // The preview window's caption.
    QString caption;
    QString fontFamily = QStringLiteral("Arial");
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    qreal marginMm = 10;
    // Each group begins a page of its own.
    bool groupStartsPage = false;
    // A group running over a page break repeats its header at the top of the next page.
    bool repeatGroupHeader = false;

    ReportBand reportHeader;
    ReportBand pageHeader;
    ReportBand groupHeader;
    ReportBand detail;
    ReportBand groupFooter;
    ReportBand pageFooter;

    ReportBand& band(PlacedBand::Kind kind);
    const ReportBand& band(PlacedBand::Kind kind) const;

    // Sets the caption of every label of that name in any band; false when there is none.
    bool setCaption(const QString& labelName, const QString& text);
    // The caption of the first label of that name ("" when none).
    QString captionOf(const QString& labelName) const;

    void setData(const GroupedResult& data);
    void setRows(const QStringList& fields, const QVector<QVector<QVariant>>& rows);
    const GroupedResult& data() const { return m_data; }

    // The printable area of an A4 page in this report's orientation and margins, in millimetres.
    QSizeF printableSize() const;
    // Places the bands on pages of the printable size; page numbers are filled in once the page
    // count is known.
    ReportLayout layout() const;
    ReportLayout layout(const QSizeF& printableMm) const;
    // Draws a layout on a printer or a PDF (one device page per report page), telling `progress`
    // how far it has got. Each picture is read once per report and every band paints that one
    // image, so a PDF holds it once and a preview's pages share it.
    void paint(QPagedPaintDevice& device, const ReportLayout& layout, Progress* progress = nullptr) const;

    // Lays the report out, hands it to the hook (when one is set) and shows it in a modeless
    // print preview under the caption, through the dialog service.
    void show(QWidget* parent = nullptr) const;

    // Tests: every report shown passes its layout here first. An empty hook removes it.
    using Hook = std::function<void(const BandedReport& report, const ReportLayout& layout)>;
    static void setHook(Hook hook);

private:
    QString itemText(const ReportItem& item, const PlacedBand& placed, int page, int pageCount) const;
    void paintBand(QPainter& p, const ReportBand& band, const PlacedBand& placed, qreal scale) const;
    // The picture of a file, read and decoded on its first use by this report.
    const QImage& picture(const QString& path) const;

    GroupedResult m_data;
    bool m_grouped = false;
    mutable QHash<QString, QImage> m_pictures;
};
