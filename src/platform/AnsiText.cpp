#include "platform/AnsiText.h"

#include "platform/Numbers.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace AnsiText {

namespace {

// Windows-1252 bytes 0x80-0x9F; 0 marks the five bytes that have no character.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte of a character, or -1 when Windows-1252 has none. The five undefined bytes decode to
// their C1 code points, so those code points encode back to them; the other C1 code points have
// no byte (their bytes stand for other characters).
int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == 0 ? c == 0x80 + i : kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

QString decode(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b < 0xA0)
            // Undefined bytes keep their C1 code point so that nothing is lost on a round trip.
            d[i] = QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b));
        else
            d[i] = QChar(char16_t(b));
    }
    return out;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = byteFor(c.unicode());
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

bool encodable(const QString& text)
{
    for (QChar c : text)
        if (byteFor(c.unicode()) < 0)
            return false;
    return true;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool decodeFile(const QByteArray& bytes, QString* text)
{
    static const QByteArray mark("\xEF\xBB\xBF");
    const bool marked = bytes.startsWith(mark);
    const QByteArrayView body = marked ? QByteArrayView(bytes).sliced(mark.size()) : QByteArrayView(bytes);
    // Plain ASCII reads the same either way.
    if (!marked && std::all_of(body.begin(), body.end(), [](char b) { return (b & 0x80) == 0; })) {
        *text = decode(bytes);
        return true;
    }
    // Stateless: a sequence cut short at the end counts as an error instead of waiting for more.
    // The test is made on the whole file: an editor or a spreadsheet saves UTF-8 without the mark,
    // and a single-byte file whose every high byte happens to start a valid sequence is as good as
    // unheard of (an accented capital before a symbol byte, each time).
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString asUtf8 = utf8.decode(body);
    if (!utf8.hasError()) {
        *text = std::move(asUtf8);
        return true;
    }
    if (marked) {
        *text = std::move(asUtf8);
        return false;
    }
    *text = decode(bytes);
    return true;
}

bool isPlainLine(const QString& line)
{
    for (QChar c : line)
        if (c.unicode() < 0x20 && c != u'\t')
            return false;
    return true;
}

bool textLines(QStringList* lines)
{
    for (QString& line : *lines) {
        while (line.startsWith(u'\f'))
            line.remove(0, 1);
        while (line.endsWith(u'\f'))
            line.chop(1);
    }
    if (!lines->isEmpty()) {
        QString& last = lines->last();
        const bool marked = last.endsWith(QChar(0x1A));
        while (last.endsWith(QChar(0x1A)))
            last.chop(1);
        // The mark alone after the last line end is no line.
        if (marked && last.isEmpty())
            lines->removeLast();
    }
    for (const QString& line : *lines)
        if (!isPlainLine(line))
            return false;
    return true;
}

QString notTextMessage(const QString& path)
{
    return QStringLiteral("Il file non è un file di testo: ") + path;
}

ReadResult readLines(const QString& path, qint64 maxBytes)
{
    ReadResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Impossibile aprire il file ") + path;
        return r;
    }
    if (f.size() > maxBytes) {
        r.error = QStringLiteral("File troppo grande: ") + path;
        return r;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.error = QStringLiteral("Impossibile leggere il file ") + path;
        return r;
    }
    QString text;
    if (!decodeFile(bytes, &text)) {
        // Characters that cannot be decoded would be stored changed: the file is not read at all.
        r.error = QStringLiteral("Il file non è un testo UTF-8 valido: ") + path;
        return r;
    }
    r.lines = splitLines(text);
    r.ok = true;
    return r;
}

RowTest rowByNumberField(int minFields, int numberField)
{
    return [minFields, numberField](const QString& line) {
        const QStringList f = line.split(u';');
        if (f.size() < minFields || f.size() < numberField)
            return false;
        const QString v = f[numberField - 1].trimmed();
        return !v.isEmpty() && Numbers::isDigits(v, int(v.size()));
    };
}

RowsResult readRows(const QString& path, qint64 maxBytes, const RowTest& readsAsRow)
{
    RowsResult r;
    ReadResult file = readLines(path, maxBytes);
    if (!file.ok) {
        r.refusal = RowsResult::Refusal::Unreadable;
        r.error = file.error;
        return r;
    }
    // Counted only after the text rules: the end mark alone after the header is no row.
    if (!textLines(&file.lines)) {
        r.refusal = RowsResult::Refusal::NotText;
        r.error = notTextMessage(path);
    } else if (!file.lines.isEmpty() && readsAsRow && readsAsRow(file.lines.first())) {
        r.refusal = RowsResult::Refusal::NoHeader;
        r.error = QStringLiteral("Manca la riga di intestazione: la riga  1 è una riga di dati");
    } else if (file.lines.isEmpty()) {
        r.refusal = RowsResult::Refusal::Empty;
        r.error = QStringLiteral("Il file è vuoto: ") + path;
    } else if (file.lines.size() < 2) {
        r.refusal = RowsResult::Refusal::NoRows;
        r.error = QStringLiteral("Il file ") + path + QStringLiteral(" non contiene righe");
    } else {
        r.lines = std::move(file.lines);
    }
    return r;
}

bool writeLines(const QString& path, const QStringList& lines, QString* error)
{
    PendingFile f(path);
    return f.write(lines, error) && f.place(error);
}

PendingFile::PendingFile(const QString& path) : m_path(path) {}

// The writer removes its temporary file when it goes unplaced.
PendingFile::~PendingFile() = default;

bool PendingFile::write(const QStringList& lines, QString* error)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode(line);
        bytes += "\r\n";
    }
    m_file = std::make_unique<WholeFile>(m_path);
    if (!m_file->write(bytes) || !m_file->finish()) {
        if (error)
            *error = m_file->error();
        m_file.reset();
        return false;
    }
    return true;
}

bool PendingFile::place(QString* error)
{
    const bool placed = m_file && m_file->place();
    m_file.reset();
    if (!placed && error)
        *error = WholeFile(m_path).error();
    return placed;
}

} // namespace AnsiText
