/*
 * Reads and writes the word-processing packages the program uses, zip archives of XML parts,
 * entirely in memory through libzip. readZip and writeZip turn bytes into named entries and back.
 * parseBody walks word/document.xml with a stream reader into paragraphs and runs, and records the
 * text offset where new paragraphs can be inserted, the page size and margins, and the state of
 * the last top-level paragraph. appendParagraphsXml writes paragraphs back as XML, and
 * plainDocumentXml with plainPackage build a whole minimal package for use without a template.
 * readParagraphs chains file, zip and parse to return the paragraphs only.
 */
#include "platform/Docx.h"

#include "platform/Paths.h"

#include <QFile>
#include <QXmlStreamReader>
#include <cstdlib>
#include <zip.h>

namespace Docx {

namespace {

// The main namespace; every element test and attribute read goes through it, so whatever prefix a
// document uses does not matter.
const QString kMain = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
// documentContentTypes swaps this type for the document type, so a package built from a template
// is written as a document.
const QByteArray kTemplateType = "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
const QByteArray kDocumentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";

// The error output is optional: with a null pointer the message is dropped.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString zipErrorText(zip_error_t* e)
{
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

// An on/off property: present means on unless its value says otherwise.
bool onOff(const QXmlStreamAttributes& a)
{
    // An absent or empty value means on; only 0, false and off, in any case, mean off. E.g. <w:b/>
    // is bold and <w:b w:val="False"/> is not.
    const QString v = a.value(kMain, QStringLiteral("val")).toString().toLower();
    return !(v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("off"));
}

// Appends text as XML character data in UTF-8.
void appendEscaped(QByteArray& out, const QString& s)
{
    // Escaping works on UTF-8 bytes: every byte of a multi-byte sequence is 0x80 or above, so
    // those bytes pass the control-character test untouched.
    const QByteArray utf8 = s.toUtf8();
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // Control characters are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                out += c;
        }
    }
}

void appendNumber(QByteArray& out, double v)
{
    // qRound rounds half away from zero: a 10.25-point size doubled to 20.5 is written as 21.
    out += QByteArray::number(qRound(v));
}

// The run's properties, every one stated so the text looks the same whatever the styles say.
QByteArray runProperties(const DocumentRun& r)
{
    QByteArray out = "<w:rPr>";
    if (!r.font.isEmpty()) {
        QByteArray f;
        appendEscaped(f, r.font);
        out += "<w:rFonts w:ascii=\"" + f + "\" w:hAnsi=\"" + f + "\"/>";
    }
    out += r.bold ? "<w:b/>" : "<w:b w:val=\"0\"/>";
    out += r.italic ? "<w:i/>" : "<w:i w:val=\"0\"/>";
    // Size is in points and w:sz in half-points: 11.5 pt becomes 23; a size of zero or less leaves
    // the size to the styles.
    if (r.size > 0) {
        out += "<w:sz w:val=\"";
        appendNumber(out, r.size * 2);
        out += "\"/>";
    }
    out += r.underline ? "<w:u w:val=\"single\"/>" : "<w:u w:val=\"none\"/>";
    out += "</w:rPr>";
    return out;
}

void appendRun(QByteArray& out, const DocumentRun& r, const QByteArray& properties)
{
    // A page-break run carries no properties and no text.
    if (r.kind == DocumentRun::Kind::PageBreak) {
        out += "<w:r><w:br w:type=\"page\"/></w:r>";
        return;
    }
    out += "<w:r>";
    out += properties;
    // Tabs and line breaks are elements of their own; everything else is preserved text.
    qsizetype from = 0;
    const QString& t = r.text;
    // flush writes t[from, to) as one w:t and skips empty spans, so consecutive tabs or breaks
    // produce no empty text elements.
    auto flush = [&](qsizetype to) {
        if (to > from) {
            out += "<w:t xml:space=\"preserve\">";
            appendEscaped(out, t.mid(from, to - from));
            out += "</w:t>";
        }
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Each of \r and \n becomes a break, so a \r\n pair gives two. E.g. "a\tb\nc" gives t(a),
        // tab, t(b), br, t(c).
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            flush(i);
            out += c == QLatin1Char('\t') ? "<w:tab/>" : "<w:br/>";
            from = i + 1;
        }
    }
    flush(t.size());
    out += "</w:r>";
}

} // namespace

// Entries come out in archive order and directories, names ending in '/', are skipped. The buffer
// source reads bytes without taking ownership (freep 0), so bytes must outlive the archive, which
// is discarded before returning.
bool readZip(const QByteArray& bytes, QVector<Entry>& entries, QString* error)
{
    entries.clear();
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &ze);
    if (!src) {
        setError(error, zipErrorText(&ze));
        zip_error_fini(&ze);
        return false;
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &ze);
    if (!za) {
        setError(error, zipErrorText(&ze));
        // When opening fails the source is still ours to free; once the archive is open it owns
        // the source and zip_discard frees both.
        zip_source_free(src);
        zip_error_fini(&ze);
        return false;
    }
    zip_error_fini(&ze);
    bool ok = true;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    // A failed stat, open or short read stops the loop and returns false with libzip's last error;
    // entries read before that stay in the list.
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0) {
            ok = false;
            break;
        }
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(QLatin1Char('/')))
            continue;
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!f) {
            ok = false;
            break;
        }
        // A zero-size entry is not read; it is kept with empty data.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = st.size ? zip_fread(f, data.data(), st.size) : 0;
        zip_fclose(f);
        if (got != zip_int64_t(st.size)) {
            ok = false;
            break;
        }
        entries.append(Entry{name, data});
    }
    if (!ok)
        setError(error, QString::fromLocal8Bit(zip_strerror(za)));
    // The archive was opened read-only: discarding closes it without writing anything.
    zip_discard(za);
    return ok;
}

// Builds the archive in an empty memory source and reads it back after zip_close.
// zip_source_buffer does not take the data (freep 0), so every entry's data must stay alive until
// zip_close.
std::optional<QByteArray> writeZip(const QVector<Entry>& entries, QString* error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &ze) : nullptr;
    if (!za) {
        setError(error, zipErrorText(&ze));
        if (src)
            zip_source_free(src);
        zip_error_fini(&ze);
        return std::nullopt;
    }
    zip_error_fini(&ze);
    // An extra reference keeps the memory source alive after zip_close releases the archive, so
    // the written bytes can be read back; each exit from here on frees it once more.
    zip_source_keep(src);
    for (const Entry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        zip_source_t* s = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        // ZIP_FL_OVERWRITE: a repeated name replaces the earlier entry instead of failing.
        const zip_int64_t idx = s ? zip_file_add(za, name.constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
            setError(error, QString::fromLocal8Bit(zip_strerror(za)));
            // zip_file_add takes ownership of the source only when it succeeds; after a failure it
            // is freed here.
            if (s)
                zip_source_free(s);
            zip_discard(za);
            zip_source_free(src);
            return std::nullopt;
        }
        // A light deflate level: the text parts shrink almost as much and a long list saves fast.
        zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(za) != 0) {
        setError(error, QString::fromLocal8Bit(zip_strerror(za)));
        zip_discard(za);
        zip_source_free(src);
        return std::nullopt;
    }
    QByteArray out;
    zip_stat_t st;
    // The memory source now holds the finished archive, and its stat size sizes the output.
    bool ok = zip_source_open(src) == 0;
    if (ok && zip_source_stat(src, &st) == 0) {
        out.resize(qsizetype(st.size));
        ok = zip_source_read(src, out.data(), st.size) == zip_int64_t(st.size);
    } else {
        ok = false;
    }
    zip_source_close(src);
    zip_source_free(src);
    if (!ok) {
        setError(error, QStringLiteral("archivio non leggibile"));
        return std::nullopt;
    }
    return out;
}

bool parseBody(const QString& xml, Body& body, QString* error)
{
    // body starts fresh and keeps the whole XML text, which the offsets recorded below index into.
    body = Body();
    body.xml = xml;
    QXmlStreamReader r(xml);
    // prev is the character offset where the current token begins, so an offset taken at a start
    // tag points at that tag's '<'. bodyDepth is -1 before w:body, its depth while inside, and -2
    // after.
    qint64 prev = 0;
    int depth = 0;
    int bodyDepth = -1;

    // Paragraphs may nest (text boxes inside a run): each open one keeps its own state.
    struct Open
    {
        DocumentParagraph p;
        // Whether any w:r started, even one that ended up with no text.
        bool hasRun = false;
        // The paragraph mark's bold, from a w:b inside pPr.
        bool markBold = false;
        // Bold of the last run closed in this paragraph.
        bool lastRunBold = false;
        // Offset of the w:p start tag.
        qint64 start = 0;
        // Element depth of this w:p, so that only its own end tag closes it.
        int depth = 0;
    };
    QVector<Open> open;
    DocumentRun run;
    bool inRun = false, inRunProps = false, inParaProps = false, inText = false;
    int sectionDepth = -1; // depth of the body's own section properties while inside them
    // A twips attribute of the page; one that is missing or unreadable leaves the value as it was.
    const auto readTwips = [&](const QXmlStreamAttributes& a, const char* name, int& value) {
        bool ok = false;
        const int v = a.value(kMain, QLatin1String(name)).toInt(&ok);
        if (ok)
            value = std::abs(v); // a negative top or bottom margin only tells Word not to move the text
    };

    // Tests the current element's namespace and local name, whatever prefix the XML uses.
    auto isW = [&](const char* name) { return r.namespaceUri() == kMain && r.name() == QLatin1String(name); };
    // A property of a run's look (or a paragraph mark's), read into `look`.
    auto readLook = [&](const QXmlStreamAttributes& a, DocumentRun& look) {
        // w:sz is in half-points, so val 24 gives 12 pt; underline is on for any value but none,
        // an absent val included.
        if (isW("b"))
            look.bold = onOff(a);
        else if (isW("i"))
            look.italic = onOff(a);
        else if (isW("u"))
            look.underline = a.value(kMain, QStringLiteral("val")) != QLatin1String("none");
        else if (isW("sz"))
            look.size = a.value(kMain, QStringLiteral("val")).toDouble() / 2.0;
        else if (isW("rFonts"))
            look.font = a.value(kMain, QStringLiteral("ascii")).toString();
    };

    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (bodyDepth < 0) {
                if (isW("body")) {
                    // The body's prefix is kept so appended paragraphs can bind the namespace when
                    // it is not "w".
                    bodyDepth = depth;
                    body.prefix = r.prefix().toString();
                }
            } else if (depth == bodyDepth + 1) {
                // A block of the body.
                if (isW("sectPr")) {
                    // New paragraphs go before the body's section properties: insertAt is the
                    // offset of the sectPr start tag.
                    body.insertAt = int(prev);
                    sectionDepth = depth;
                } else if (!isW("p")) {
                    // A table or other non-paragraph block coming later means the body no longer
                    // ends in an empty paragraph.
                    body.lastIsEmptyParagraph = false;
                    body.lastBold = false;
                }
            }
            // Only direct children of the body's own sectPr give the page; a sectPr deeper in the
            // tree never sets sectionDepth.
            if (sectionDepth >= 0 && depth == sectionDepth + 1) {
                const auto a = r.attributes();
                if (isW("pgSz")) {
                    readTwips(a, "w", body.page.width);
                    readTwips(a, "h", body.page.height);
                } else if (isW("pgMar")) {
                    readTwips(a, "top", body.page.top);
                    readTwips(a, "right", body.page.right);
                    readTwips(a, "bottom", body.page.bottom);
                    readTwips(a, "left", body.page.left);
                }
            }
            if (bodyDepth >= 0) {
                const auto a = r.attributes();
                if (isW("p")) {
                    // Each w:p in the body opens an entry, nested ones included, and fromTemplate
                    // is set on every paragraph read here.
                    open.append(Open{});
                    open.last().p.fromTemplate = true;
                    open.last().start = prev;
                    open.last().depth = depth;
                } else if (open.isEmpty()) {
                    // Outside any paragraph: nothing to read.
                } else if (isW("pPr")) {
                    inParaProps = true;
                } else if (inParaProps && isW("spacing") && a.hasAttribute(kMain, QStringLiteral("after"))) {
                    // w:after is in twentieths of a point: 120 gives 6 pt.
                    open.last().p.spaceAfter = a.value(kMain, QStringLiteral("after")).toDouble() / 20.0;
                } else if (inParaProps) {
                    // The paragraph mark's look.
                    readLook(a, open.last().p.mark);
                    // Any w:b inside pPr, such as the one in the mark's own rPr, sets the mark's
                    // bold.
                    if (isW("b"))
                        open.last().markBold = open.last().p.mark.bold;
                } else if (isW("r")) {
                    inRun = true;
                    // Each run starts from the default look, which its own rPr then changes.
                    run = DocumentRun();
                    open.last().hasRun = true;
                } else if (inRun && isW("rPr")) {
                    inRunProps = true;
                } else if (inRunProps) {
                    // Every element inside rPr goes through readLook; ones it does not know change
                    // nothing.
                    readLook(a, run);
                } else if (inRun && isW("t")) {
                    inText = true;
                } else if (inRun && isW("tab")) {
                    run.text += QLatin1Char('\t');
                } else if (inRun && (isW("br") || isW("cr"))) {
                    if (a.value(kMain, QStringLiteral("type")) == QLatin1String("page")) {
                        // The text so far is one run, the break another, the rest a third.
                        if (!run.text.isEmpty())
                            open.last().p.runs.append(run);
                        DocumentRun br;
                        br.kind = DocumentRun::Kind::PageBreak;
                        open.last().p.runs.append(br);
                        run.text.clear();
                    } else {
                        // A plain break or carriage return becomes '\n', which appendRun writes
                        // back as w:br.
                        run.text += QLatin1Char('\n');
                    }
                }
            }
        } else if (token == QXmlStreamReader::Characters) {
            // Only text inside w:t counts; character data elsewhere, such as whitespace between
            // tags, is dropped.
            if (inText)
                run.text += r.text();
        } else if (token == QXmlStreamReader::EndElement) {
            // Leaving the body's sectPr ends page reading.
            if (depth == sectionDepth)
                sectionDepth = -1;
            if (bodyDepth >= 0 && !open.isEmpty()) {
                if (isW("t")) {
                    inText = false;
                } else if (isW("rPr") && inRunProps) {
                    inRunProps = false;
                } else if (isW("pPr")) {
                    inParaProps = false;
                } else if (isW("r") && inRun) {
                    inRun = false;
                    // A run without text is dropped, yet it still counts for hasRun and
                    // lastRunBold.
                    if (!run.text.isEmpty())
                        open.last().p.runs.append(run);
                    open.last().lastRunBold = run.bold;
                } else if (isW("p") && open.last().depth == depth) {
                    // A nested paragraph closes before its outer one and is appended first, so
                    // body.paragraphs follows end-tag order.
                    Open done = open.takeLast();
                    body.paragraphs.append(done.p);
                    // Only top-level paragraphs set the last-paragraph fields. lastEnd is the
                    // offset just after the end tag, so lastStart to lastEnd spans the whole
                    // element; lastBold takes the last run's bold, or the mark's when there was no
                    // run.
                    if (depth == bodyDepth + 1) {
                        body.lastIsEmptyParagraph = !done.hasRun;
                        body.lastStart = int(done.start);
                        body.lastEnd = int(r.characterOffset());
                        body.lastBold = done.hasRun ? done.lastRunBold : done.markBold;
                    }
                }
            }
            if (depth == bodyDepth) {
                // A body without sectPr takes new paragraphs just before its end tag.
                if (body.insertAt < 0)
                    body.insertAt = int(prev);
                bodyDepth = -2; // the body is over; nothing after it is read
            }
            --depth;
        }
        prev = r.characterOffset();
    }
    // A reader error or a missing w:body fails, leaving in body whatever was read up to that
    // point.
    if (r.hasError()) {
        setError(error, r.errorString());
        return false;
    }
    if (body.insertAt < 0) {
        setError(error, QStringLiteral("il documento non ha un corpo"));
        return false;
    }
    return true;
}

// Appends the paragraphs from index from onward; a from at or past the end appends nothing beyond
// the reserve.
void appendParagraphsXml(QByteArray& out, const QVector<DocumentParagraph>& paragraphs, int from, const QString& prefix)
{
    // New paragraphs always use the "w" prefix; when the document binds the main namespace to
    // another prefix (or none), each of them states the binding.
    const QByteArray open =
        prefix == QLatin1String("w") ? QByteArray("<w:p>") : "<w:p xmlns:w=\"" + kMain.toUtf8() + "\">";
    // One allocation for the whole text: the machine pays for every fresh page it touches.
    qsizetype estimate = out.size();
    for (int i = from; i < paragraphs.size(); ++i) {
        // The estimate is 240 bytes per paragraph plus 180 per run, the text and an eighth more
        // for escaping; e.g. one paragraph with one 80-character run reserves 240 + 180 + 80 + 10
        // = 510 bytes.
        estimate += 240;
        for (const DocumentRun& run : paragraphs[i].runs)
            estimate += 180 + run.text.size() + run.text.size() / 8;
    }
    out.reserve(estimate);
    // Neighbouring runs mostly share a look: their properties are built once.
    DocumentRun lastLook;
    QByteArray lastProperties;
    bool haveLook = false;
    // Returns a reference to the cached text, which stays valid until the next call with a
    // different look.
    const auto propertiesOf = [&](const DocumentRun& look) -> const QByteArray& {
        if (!haveLook || !look.sameLook(lastLook)) {
            lastLook = look;
            lastProperties = runProperties(look);
            haveLook = true;
        }
        return lastProperties;
    };
    for (int i = from; i < paragraphs.size(); ++i) {
        const DocumentParagraph& para = paragraphs[i];
        out += open;
        out += "<w:pPr>";
        // spaceAfter is optional: unset leaves spacing to the template; 6 pt becomes
        // w:after="120".
        if (para.spaceAfter) {
            out += "<w:spacing w:after=\"";
            appendNumber(out, *para.spaceAfter * 20);
            out += "\"/>";
        }
        // The mark keeps the insertion point's look, as a word processor writes it: an empty
        // paragraph is then as high as the size typed last, not the template's default.
        out += propertiesOf(para.mark);
        out += "</w:pPr>";
        for (const DocumentRun& run : para.runs)
            appendRun(out, run, run.kind == DocumentRun::Kind::Text ? propertiesOf(run) : lastProperties);
        out += "</w:p>";
    }
}

QByteArray plainDocumentXml(const QVector<DocumentParagraph>& paragraphs)
{
    // A complete document body with the default Page size and margins, and fixed header and footer
    // distances.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document xmlns:w=\"" +
                     kMain.toUtf8() +
                     "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>";
    appendParagraphsXml(out, paragraphs, 0, QStringLiteral("w"));
    // Page's defaults are written in twips, the unit parseBody reads back.
    const Page page;
    const auto n = [](int v) { return QByteArray::number(v); };
    out += "<w:sectPr><w:pgSz w:w=\"" + n(page.width) + "\" w:h=\"" + n(page.height) + "\"/><w:pgMar w:top=\"" +
           n(page.top) + "\" w:right=\"" + n(page.right) + "\" w:bottom=\"" + n(page.bottom) + "\" w:left=\"" +
           n(page.left) + "\" w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
    return out;
}

QVector<Entry> plainPackage(const QByteArray& documentXml)
{
    // Five parts: content types, package relationships, document relationships, styles and the
    // document itself.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    QVector<Entry> e;
    e.append(Entry{QStringLiteral("[Content_Types].xml"),
                   head +
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" "
                       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/word/document.xml\" ContentType=\"" +
                       kDocumentType +
                       "\"/>"
                       "<Override PartName=\"/word/styles.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
                       "</Types>"});
    e.append(Entry{QStringLiteral("_rels/.rels"),
                   head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "<Relationship Id=\"rId1\" "
                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                          "Target=\"word/document.xml\"/></Relationships>"});
    e.append(Entry{QStringLiteral("word/_rels/document.xml.rels"),
                   head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "<Relationship Id=\"rId1\" "
                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                          "Target=\"styles.xml\"/></Relationships>"});
    // Defaults: 12 pt (24 half-points) Times New Roman, it-IT language, no space after paragraphs
    // and single line spacing.
    e.append(Entry{QStringLiteral("word/styles.xml"),
                   head + "<w:styles xmlns:w=\"" + kMain.toUtf8() +
                       "\"><w:docDefaults><w:rPrDefault><w:rPr>"
                       "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
                       "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"it-IT\"/></w:rPr></w:rPrDefault>"
                       "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
                       "</w:pPr></w:pPrDefault></w:docDefaults>"
                       "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
                       "<w:qFormat/></w:style></w:styles>"});
    e.append(Entry{QStringLiteral("word/document.xml"), documentXml});
    return e;
}

QByteArray documentContentTypes(const QByteArray& contentTypes)
{
    QByteArray out = contentTypes;
    // Replaces every occurrence; a part that already names the document type comes back unchanged.
    out.replace(kTemplateType, kDocumentType);
    return out;
}

std::optional<QVector<DocumentParagraph>> readParagraphs(const QByteArray& bytes, QString* error)
{
    QVector<Entry> entries;
    if (!readZip(bytes, entries, error))
        return std::nullopt;
    // Only word/document.xml is parsed, the first entry with that name.
    for (const Entry& e : entries) {
        if (e.name != QLatin1String("word/document.xml"))
            continue;
        Body body;
        if (!parseBody(QString::fromUtf8(e.data), body, error))
            return std::nullopt;
        return body.paragraphs;
    }
    // An archive with no document part fails with its own message.
    setError(error, QStringLiteral("non è un documento di videoscrittura"));
    return std::nullopt;
}

std::optional<QVector<DocumentParagraph>> readParagraphs(const QString& path, QString* error)
{
    // The path goes through Paths::resolve first; an open failure reports QFile's error text.
    QFile f(Paths::resolve(path));
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, f.errorString());
        return std::nullopt;
    }
    return readParagraphs(f.readAll(), error);
}

} // namespace Docx
