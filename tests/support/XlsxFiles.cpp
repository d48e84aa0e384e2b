/*
 * Reads a written .xlsx back for tests. readXlsx takes the workbook and sheet1.xml out of the zip
 * through DocumentFiles::zipPart, and also the shared strings and styles when they are present.
 * Those two are parsed before the sheet because its cells point into them only by index. A type
 * "s" value is a position in the shared list, and a style attribute is a position in the cellXfs
 * list. XlsxSheet::row formats one row of the collected values.
 */
#include "support/XlsxFiles.h"

#include "support/DocumentFiles.h"

#include <QVector>
#include <QXmlStreamReader>

namespace {

struct Style
{
    QString fill, align, numFmt;
};


} // namespace

// Steps one letter at a time from A, so only single-letter columns are read. A missing cell's
// invalid QVariant gives "". Doubles keep up to 15 significant digits, so 3.0 prints as "3".
QStringList XlsxSheet::row(int r, QChar lastColumn) const
{
    QStringList out;
    for (QChar c = u'A'; c <= lastColumn; c = QChar(c.unicode() + 1)) {
        const QVariant v = values.value(c + QString::number(r));
        out.append(v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString());
    }
    return out;
}

// Without the workbook or the sheet the result keeps ok false. Shared strings and styles may be
// absent and leave their lists empty.
XlsxSheet readXlsx(const QString& path)
{
    XlsxSheet s;
    const auto workbook = DocumentFiles::zipPart(path, QStringLiteral("xl/workbook.xml"));
    const auto sheet = DocumentFiles::zipPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (!workbook || !sheet)
        return s;
    for (QXmlStreamReader x(*workbook); !x.atEnd();)
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet" && s.name.isEmpty())
            s.name = x.attributes().value(QLatin1String("name")).toString();

    // Each si opens a new string and each t appends to the latest one, so text split into several
    // runs comes back whole.
    QStringList shared;
    if (const auto sst = DocumentFiles::zipPart(path, QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader x(*sst);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si")
                shared.append(QString());
            else if (x.isStartElement() && x.name() == u"t")
                shared.last() += x.readElementText();
        }
    }

    // Style i is the i-th xf under cellXfs. Fills and numFmts are looked up by id at the moment
    // each xf is read, so they must come earlier in the file.
    QVector<Style> styles;
    if (const auto st = DocumentFiles::zipPart(path, QStringLiteral("xl/styles.xml"))) {
        QXmlStreamReader x(*st);
        QStringList fills;
        QMap<int, QString> numFmts;
        // fill and xf elements also occur outside these two lists, so the flags limit the matches
        // to fills and cellXfs.
        bool inFills = false, inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == u"numFmt")
                    numFmts[x.attributes().value(QLatin1String("numFmtId")).toInt()] = x.attributes().value(QLatin1String("formatCode")).toString();
                else if (x.name() == u"fills")
                    inFills = true;
                else if (inFills && x.name() == u"fill")
                    fills.append(QString());
                else if (inFills && x.name() == u"fgColor")
                    fills.last() = x.attributes().value(QLatin1String("rgb")).toString();
                else if (x.name() == u"cellXfs")
                    inXfs = true;
                else if (inXfs && x.name() == u"xf") {
                    Style sty;
                    sty.fill = fills.value(x.attributes().value(QLatin1String("fillId")).toInt());
                    sty.numFmt = numFmts.value(x.attributes().value(QLatin1String("numFmtId")).toInt());
                    styles.append(sty);
                } else if (inXfs && x.name() == u"alignment")
                    styles.last().align = x.attributes().value(QLatin1String("horizontal")).toString();
            } else if (x.isEndElement()) {
                if (x.name() == u"fills")
                    inFills = false;
                else if (x.name() == u"cellXfs")
                    inXfs = false;
            }
        }
    }

    QXmlStreamReader x(*sheet);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"selection")
            s.selection = x.attributes().value(QLatin1String("activeCell")).toString();
        else if (x.name() == u"col") {
            // One col element covers a span: min 2, max 4 gives columns 2, 3 and 4 the same width
            // and alignment.
            const int min = x.attributes().value(QLatin1String("min")).toInt(), max = x.attributes().value(QLatin1String("max")).toInt();
            const Style sty = styles.value(x.attributes().value(QLatin1String("style")).toInt());
            for (int c = min; c <= max; ++c) {
                s.widths[c] = x.attributes().value(QLatin1String("width")).toDouble();
                s.columnAligns[c] = sty.align;
            }
        } else if (x.name() == u"c") {
            const QString r = x.attributes().value(QLatin1String("r")).toString();
            const QString t = x.attributes().value(QLatin1String("t")).toString();
            // A missing s reads as 0, the first xf, and an index past the list gives an empty
            // Style. Only non-empty parts are stored, so the maps hold styled cells only.
            const Style sty = styles.value(x.attributes().value(QLatin1String("s")).toInt());
            if (!sty.fill.isEmpty())
                s.fills[r] = sty.fill;
            if (!sty.align.isEmpty())
                s.aligns[r] = sty.align;
            if (!sty.numFmt.isEmpty())
                s.numFmts[r] = sty.numFmt;
            // Reads on to this cell's end tag. For type "s" the v text is a shared index ("3"
            // gives shared[3]), "str" and "inlineStr" keep the text, and any other type becomes a
            // double.
            while (!(x.isEndElement() && x.name() == u"c") && !x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == u"v") {
                    const QString v = x.readElementText();
                    if (t == u"s")
                        s.values[r] = shared.value(v.toInt());
                    else if (t == u"str" || t == u"inlineStr")
                        s.values[r] = v;
                    else
                        s.values[r] = v.toDouble();
                }
            }
        }
    }
    s.ok = true;
    return s;
}
