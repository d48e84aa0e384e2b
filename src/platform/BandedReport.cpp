/*
 * Lays out a report's bands and data as pages and draws them. layout() first goes through the
 * bands in report order: the report header, then for each group its header and footer (grouped
 * data only) around its detail rows. It places each band at a running height in millimetres and
 * opens a new page when a band does not fit. A second pass then fills in every item's text once
 * the page count is known. paint() draws a finished layout on a paged device, scaled from
 * millimetres to device pixels. show() gives a copy of the report to a print preview that lays it
 * out again for the printer's own page.
 */
#include "platform/BandedReport.h"

#include "platform/Dialogs.h"
#include "platform/PrintJob.h"
#include "platform/Progress.h"
#include "platform/ReadCheck.h"
#include "platform/TextFit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// One hook shared by every report, kept in a function-local static so it exists before the first
// setHook or show call.
BandedReport::Hook& hook()
{
    static BandedReport::Hook h;
    return h;
}

// A null value gives an empty string, and a double holding a whole number prints without decimals:
// 12.0 gives "12", while 12.5 keeps its own toString text.
QString valueText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    return v.toString();
}

// 72 points per inch over 25.4 mm per inch, about 2.835 points per millimetre, used to turn a
// point size into millimetres.
constexpr qreal pointsPerMm = 72.0 / 25.4;

} // namespace

// Each factory sets the kind and only the members that kind uses; the rest keep the struct's
// defaults.
ReportItem ReportItem::label(const QString& name, const QString& text, const QRectF& rect, qreal pointSize, bool bold)
{
    ReportItem i;
    i.kind = Kind::Label;
    i.name = name;
    i.text = text;
    i.rect = rect;
    i.pointSize = pointSize;
    i.bold = bold;
    return i;
}

ReportItem ReportItem::field(const QStringList& fields, const QRectF& rect, qreal pointSize, bool bold)
{
    ReportItem i;
    i.kind = Kind::Field;
    i.fields = fields;
    i.rect = rect;
    i.pointSize = pointSize;
    i.bold = bold;
    return i;
}

// A box's caption sits in the top left corner, so the default vertical centring is replaced.
ReportItem ReportItem::box(const QString& caption, const QRectF& rect, qreal pointSize)
{
    ReportItem i;
    i.kind = Kind::Box;
    i.text = caption;
    i.rect = rect;
    i.pointSize = pointSize;
    i.alignment = Qt::AlignLeft | Qt::AlignTop;
    return i;
}

ReportItem ReportItem::rule(const QRectF& rect)
{
    ReportItem i;
    i.kind = Kind::Rule;
    i.rect = rect;
    return i;
}

ReportItem ReportItem::picture(const QString& path, const QRectF& rect)
{
    ReportItem i;
    i.kind = Kind::Picture;
    i.picturePath = path;
    i.rect = rect;
    return i;
}

QString PlacedBand::line() const
{
    // Empty texts, such as those of rules and pictures, are skipped so they add no stray
    // separators.
    QStringList parts;
    for (const QString& t : texts)
        if (!t.isEmpty())
            parts << t;
    return parts.join(QStringLiteral(" | "));
}

QStringList ReportPage::lines() const
{
    QStringList out;
    for (const PlacedBand& b : bands)
        out << b.line();
    return out;
}

BandedReport::BandedReport() = default;

ReportBand& BandedReport::band(PlacedBand::Kind kind)
{
    // Reuses the const lookup; the reference it returns names a member of this non-const object.
    return const_cast<ReportBand&>(std::as_const(*this).band(kind));
}

const ReportBand& BandedReport::band(PlacedBand::Kind kind) const
{
    switch (kind) {
    case PlacedBand::Kind::ReportHeader:
        return reportHeader;
    case PlacedBand::Kind::PageHeader:
        return pageHeader;
    case PlacedBand::Kind::GroupHeader:
        return groupHeader;
    case PlacedBand::Kind::Detail:
        return detail;
    case PlacedBand::Kind::GroupFooter:
        return groupFooter;
    case PlacedBand::Kind::PageFooter:
        return pageFooter;
    }
    // Reached only for a value outside the enum.
    return detail;
}

bool BandedReport::setCaption(const QString& labelName, const QString& text)
{
    // Every matching label is updated, not only the first, so a name used in several bands gets
    // one caption everywhere.
    bool found = false;
    for (ReportBand* b : {&reportHeader, &pageHeader, &groupHeader, &detail, &groupFooter, &pageFooter})
        for (ReportItem& i : b->items)
            if (i.kind == ReportItem::Kind::Label && i.name == labelName) {
                i.text = text;
                found = true;
            }
    return found;
}

QString BandedReport::captionOf(const QString& labelName) const
{
    for (const ReportBand* b : {&reportHeader, &pageHeader, &groupHeader, &detail, &groupFooter, &pageFooter})
        for (const ReportItem& i : b->items)
            if (i.kind == ReportItem::Kind::Label && i.name == labelName)
                return i.text;
    return QString();
}

void BandedReport::setData(const GroupedResult& data)
{
    // Grouped data makes layout() place the group header and footer bands.
    m_data = data;
    m_grouped = true;
}

void BandedReport::setRows(const QStringList& fields, const QVector<QVector<QVariant>>& rows)
{
    // Plain rows become one group holding every row index: three rows give a group of 0, 1 and 2.
    // No rows give no group, so only the report header and page bands are placed, and m_grouped
    // false keeps the group bands out.
    m_data = GroupedResult();
    m_data.fields = fields;
    m_data.detail = rows;
    m_data.ok = true;
    GroupedResult::Group all;
    for (int i = 0; i < rows.size(); ++i)
        all.rows.append(i);
    if (!rows.isEmpty())
        m_data.groups.append(all);
    m_grouped = false;
}

QSizeF BandedReport::printableSize() const
{
    // A4 minus equal margins on every side: portrait with 10 mm margins gives 190 by 277 mm.
    const QPageLayout pl(QPageSize(QPageSize::A4), orientation, QMarginsF(marginMm, marginMm, marginMm, marginMm),
                         QPageLayout::Millimeter);
    return pl.paintRect(QPageLayout::Millimeter).size();
}

ReportLayout BandedReport::layout() const
{
    // Used for the hook in show(); the print path passes the printer's own paint rectangle
    // instead.
    return layout(printableSize());
}

ReportLayout BandedReport::layout(const QSizeF& printableMm) const
{
    using K = PlacedBand::Kind;
    ReportLayout out;
    const qreal pageHeight = printableMm.height();
    // Space kept free at the bottom of each page for the footer, which has a fixed position
    // instead of following the last band.
    const qreal footerHeight = pageFooter.isEmpty() ? 0 : pageFooter.height;
    qreal y = 0;
    // pageHasBody tells a page with only its page header from one with content; pageHasGroup
    // records whether any group's band already sits on the page, for groupStartsPage.
    bool pageHasBody = false;
    bool pageHasGroup = false;

    // y restarts at 0 on every page, and the page header, when not empty, takes the top.
    auto startPage = [&]() {
        out.pages.append(ReportPage());
        y = 0;
        pageHasBody = false;
        pageHasGroup = false;
        if (!pageHeader.isEmpty()) {
            out.pages.last().bands.append(PlacedBand{K::PageHeader, y, -1, -1, {}});
            y += pageHeader.height;
        }
    };
    // The footer sits at pageHeight minus its height however full the page is: a 277 mm page with
    // an 8 mm footer puts it at 269 mm.
    auto endPage = [&]() {
        if (!pageFooter.isEmpty())
            out.pages.last().bands.append(PlacedBand{K::PageFooter, pageHeight - footerHeight, -1, -1, {}});
    };
    // Adds a band at the current y and moves y down by its height; -1 for group or row means none.
    auto append = [&](K kind, int group, int row) {
        out.pages.last().bands.append(PlacedBand{kind, y, group, row, {}});
        y += band(kind).height;
        pageHasBody = true;
        pageHasGroup = pageHasGroup || group >= 0;
    };
    auto place = [&](K kind, int group, int row) {
        const ReportBand& b = band(kind);
        if (b.isEmpty())
            return;
        // With groupStartsPage, a group header opens a new page only when an earlier group's band
        // is already on this one, so the first group shares its page with the report header.
        const bool newGroupPage = kind == K::GroupHeader && groupStartsPage && pageHasGroup;
        // A band that does not fit goes whole to the next page (unless the page holds nothing
        // else: then it is cut by the page's edge rather than repeated forever).
        if (newGroupPage || (y + b.height > pageHeight - footerHeight && pageHasBody)) {
            endPage();
            startPage();
            // The rest of a group is never left without its heading.
            if (repeatGroupHeader && m_grouped && kind != K::GroupHeader && group >= 0 && !groupHeader.isEmpty()) {
                const auto& rows = m_data.groups[group].rows;
                append(K::GroupHeader, group, rows.isEmpty() ? -1 : rows.first());
            }
        }
        // On a 277 mm page with an 8 mm footer, a 10 mm detail at y 262 would end at 272, past
        // 269, so it moves to the next page.
        append(kind, group, row);
    };

    // The page is started before the report header, so that header lands below the page header.
    startPage();
    place(K::ReportHeader, -1, -1);
    for (int g = 0; g < m_data.groups.size(); ++g) {
        const auto& group = m_data.groups[g];
        // Group headers and footers get the group's first row, so their plain fields show that
        // row's values; an empty group gives -1 and its fields stay empty.
        const int first = group.rows.isEmpty() ? -1 : group.rows.first();
        if (m_grouped)
            place(K::GroupHeader, g, first);
        for (int r : group.rows)
            place(K::Detail, g, r);
        if (m_grouped)
            place(K::GroupFooter, g, first);
    }
    // Closes the last page; place() closed each earlier page before starting the next.
    endPage();

    // Second pass: the page count is known now, so "%P" can be filled in.
    const int count = out.pages.size();
    // Texts are built per placed band with page numbers from 1, so "%p/%P" on the second of five
    // pages reads "2/5".
    for (int p = 0; p < count; ++p)
        for (PlacedBand& pb : out.pages[p].bands)
            for (const ReportItem& item : band(pb.kind).items)
                pb.texts << itemText(item, pb, p + 1, count);
    return out;
}

QString BandedReport::itemText(const ReportItem& item, const PlacedBand& placed, int page, int pageCount) const
{
    switch (item.kind) {
    case ReportItem::Kind::Label:
    case ReportItem::Kind::Box: {
        QString t = item.text;
        t.replace(QStringLiteral("%p"), QString::number(page));
        t.replace(QStringLiteral("%P"), QString::number(pageCount));
        return t;
    }
    case ReportItem::Kind::Field: {
        if (item.sum && placed.group >= 0) {
            double total = 0;
            for (int r : m_data.groups[placed.group].rows)
                for (const QString& f : item.fields)
                    total += m_data.value(r, f).toDouble();
            return item.format ? item.format(total) : valueText(total);
        }
        // A band with no row, such as a page header, shows nothing for a field.
        if (placed.row < 0)
            return QString();
        QStringList parts;
        for (const QString& f : item.fields) {
            const QVariant v = m_data.value(placed.row, f);
            parts << (item.format ? item.format(v) : valueText(v));
        }
        return parts.join(u' ');
    }
    case ReportItem::Kind::Rule:
    case ReportItem::Kind::Picture:
        return QString();
    }
    return QString();
}

// Texts are matched to items by index, so they must come from the same band as the one painted;
// each rectangle is offset by the band's top and scaled to device pixels.
void BandedReport::paintBand(QPainter& p, const ReportBand& band, const PlacedBand& placed, qreal scale) const
{
    for (int i = 0; i < band.items.size(); ++i) {
        const ReportItem& item = band.items[i];
        const QRectF r(item.rect.x() * scale, (placed.top + item.rect.y()) * scale, item.rect.width() * scale,
                       item.rect.height() * scale);
        QFont font(fontFamily);
        // Points are device independent once turned into millimetres.
        font.setPixelSize(std::max(1, int(item.pointSize / pointsPerMm * scale + 0.5)));
        font.setBold(item.bold);
        p.setFont(font);
        const QString text = placed.texts.value(i);
        // A text wider than its place is shortened at a whole character: clipping would cut a
        // letter through, and the cut-off part would still be in the page's text.
        const QFontMetricsF metrics(font, p.device());
        switch (item.kind) {
        case ReportItem::Kind::Label:
        case ReportItem::Kind::Field:
            p.drawText(r, int(item.alignment) | Qt::TextSingleLine, fitToWidth(text, metrics, r.width()));
            break;
        case ReportItem::Kind::Box: {
            p.drawRect(r);
            // The caption is inset 0.5 mm from the left and 0.3 mm from the top so it stays off
            // the frame.
            const QRectF caption = r.adjusted(0.5 * scale, 0.3 * scale, 0, 0);
            p.drawText(caption, int(item.alignment) | Qt::TextSingleLine, fitToWidth(text, metrics, caption.width()));
            break;
        }
        case ReportItem::Kind::Rule:
            // Only the rectangle's top edge is drawn; its height plays no part.
            p.drawLine(r.topLeft(), r.topRight());
            break;
        case ReportItem::Kind::Picture: {
            // A missing or unreadable file gives a null image and draws nothing.
            const QImage& img = picture(item.picturePath);
            if (!img.isNull())
                p.drawImage(r, img);
            break;
        }
        }
    }
}

const QImage& BandedReport::picture(const QString& path) const
{
    auto it = m_pictures.find(path);
    if (it == m_pictures.end()) {
        QImage image(path);
        // In the form the painters draw as it is: one they convert (a picture of 16 bits a
        // channel) would be converted, and copied, at every card.
        if (!image.isNull())
            image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                  : QImage::Format_RGB32);
        // Failed reads are cached too, so a bad path is tried once per report.
        it = m_pictures.insert(path, image);
    }
    return *it;
}

void BandedReport::paint(QPagedPaintDevice& device, const ReportLayout& layout, Progress* progress) const
{
    QPainter p;
    if (!p.begin(&device))
        return;
    // Device pixels per millimetre, from the device's logical dots per inch.
    const qreal scale = device.logicalDpiX() / 25.4;
    // The pages and copies the dialog chose.
    const QList<int> order = PrintJob::pageOrder(device, int(layout.pages.size()));
    for (int n = 0; n < order.size(); ++n) {
        // begin() already opened the first page, so a new page comes only before the later ones.
        if (n > 0)
            device.newPage();
        for (const PlacedBand& pb : layout.pages[order[n]].bands)
            paintBand(p, band(pb.kind), pb, scale);
        if (progress)
            progress->setValue(int(qint64(n + 1) * 100 / order.size()));
    }
    p.end();
}

void BandedReport::show(QWidget* parent) const
{
    // A report built in an action whose reads failed holds part of the meet at most.
    if (ReadCheck::actionFailed()) {
        ReadCheck::tellActionFailure();
        return;
    }
    // The hook gets the layout for the default A4 page, not the printer's.
    if (hook())
        hook()(*this, layout());
    // The connection holds its own copy of the report, so the preview can still draw after this
    // object is gone.
    auto report = std::make_shared<BandedReport>(*this);
    auto* dialog = new QPrintPreviewDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setWindowTitle(caption);
    dialog->printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                                 QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                                 QPageLayout::Millimeter));
    // The same drawing makes the preview's pages and the print; a print to a file goes whole.
    // A report of many pages takes a while, for the preview as for the print: the progress window
    // shows how far it has got and keeps the program alive meanwhile.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [report, dialog](QPrinter* printer) {
        JobInProgress job(dialog, report->caption);
        // Each paint request lays the report out again for the printer's paint rectangle, so a
        // change of page size or orientation in the preview moves the bands onto new pages.
        PrintJob::print(*printer, [&report, &job](QPagedPaintDevice& device) {
            report->paint(device, report->layout(device.pageLayout().paintRect(QPageLayout::Millimeter).size()),
                          &job.progress());
        });
    });
    Dialogs::choosePrinterFor(*dialog);
    Dialogs::showModeless(dialog);
}

void BandedReport::setHook(Hook h)
{
    // An empty function clears the hook, and show() then skips it.
    hook() = std::move(h);
}
