#include "timing/MasterProtocol.h"

namespace MasterProtocol {

namespace {

bool isDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

bool sixDigits(const QString& s)
{
    if (s.size() != 6)
        return false;
    for (QChar ch : s)
        if (!isDigit(ch))
            return false;
    return true;
}

Kind kindOfCode(QStringView code)
{
    if (code == u"104")
        return Kind::Start;
    if (code == u"013")
        return Kind::Reset;
    if (code == u"001" || code == u"002")
        return Kind::Time;
    return Kind::Other;
}

bool startOrTime(Kind kind)
{
    return kind == Kind::Start || kind == Kind::Time;
}

// How many characters from a message's beginning its read positions take.
qsizetype readEnd(Kind kind)
{
    switch (kind) {
    case Kind::Start:
        return 16;
    case Kind::Time:
        return 18;
    case Kind::Reset:
    case Kind::Other:
        break;
    }
    return 3;
}

QByteArray padded(QByteArray s)
{
    while (s.size() < kMinimumLength)
        s += ' ';
    return s + "\r\n";
}

} // namespace

Message parse(const QString& body)
{
    Message m;
    switch (kindOfCode(QStringView(body).left(3))) {
    case Kind::Start: {
        const QString t = body.mid(10, 6);
        if (!sixDigits(t))
            return m;
        m.kind = Kind::Start;
        m.timeStamp = t.left(2) + u':' + t.mid(2, 2) + u'.' + t.mid(4, 2);
        break;
    }
    case Kind::Reset:
        m.kind = Kind::Reset;
        break;
    case Kind::Time: {
        const QString t = body.mid(12, 6);
        if (!sixDigits(t))
            return m;
        // The number's five positions: digits, blanks skipped. Any other character is a damaged
        // digit, and reading past it would give the touch to another lane.
        const QString number = body.mid(4, 5);
        if (number.size() != 5)
            return m;
        int n = 0;
        for (QChar ch : number) {
            if (isDigit(ch))
                n = n * 10 + (ch.unicode() - u'0');
            else if (ch != u' ')
                return m;
        }
        m.kind = Kind::Time;
        m.tempo = t.left(2) + u'.' + t.mid(2, 2) + u'.' + t.mid(4, 2);
        m.corsia = n / 256;
        m.vasca = n % 256;
        break;
    }
    case Kind::Other:
        break;
    }
    return m;
}

bool formAt(const QString& line, qsizetype at)
{
    if (at < 0 || at + 3 > line.size() || kindOfCode(QStringView(line).mid(at, 3)) == Kind::Other)
        return false;
    if (at + 3 < line.size() && line.at(at + 3) == u' ')
        return true;
    // Only positions 1-3 are read: a message at the line's beginning needs no blank when it reads.
    return at == 0 && parse(line).kind != Kind::Other;
}

QVector<Piece> readLine(const QString& line)
{
    QVector<Piece> out;
    qsizetype at = 0;
    while (at < line.size() && !formAt(line, at))
        ++at;
    if (at >= line.size()) {
        // No form of a start, reset or time: a message of another code, or noise.
        Piece p;
        p.what = line.size() >= kMinimumLength ? Piece::What::Message : Piece::What::Short;
        p.text = line;
        out.append(p);
        return out;
    }
    if (at > 0) {
        Piece noise;
        noise.text = line.left(at);
        out.append(noise);
    }
    while (at < line.size()) {
        Piece p;
        p.message = parse(line.mid(at));
        // A whole start or time beginning inside the read positions: the message before it lost
        // its end, and its positions read the next one's characters.
        for (qsizetype k = at + 1; p.message.kind != Kind::Other && k < at + readEnd(p.message.kind); ++k)
            if (formAt(line, k) && line.size() - k >= kMinimumLength && startOrTime(parse(line.mid(k)).kind))
                p.message = Message();
        qsizetype next = at + 1;
        if (p.message.kind != Kind::Other) {
            // Read: whatever follows its read positions is its, up to the next message's form.
            next = at + readEnd(p.message.kind);
            while (next < line.size() && !formAt(line, next))
                ++next;
        } else {
            // Not read: its characters up to the next whole form that reads, so a message after the
            // damage is still read.
            while (next < line.size() && !(formAt(line, next) && line.size() - next >= kMinimumLength &&
                                           parse(line.mid(next)).kind != Kind::Other))
                ++next;
        }
        p.text = line.mid(at, next - at);
        const Kind byCode = kindOfCode(QStringView(line).mid(at, 3));
        const bool whole = p.text.size() >= kMinimumLength;
        if (startOrTime(byCode)) {
            p.what = whole && p.message.kind != Kind::Other ? Piece::What::Message : Piece::What::Unreadable;
            if (p.what == Piece::What::Unreadable) {
                p.message = Message();
                p.message.kind = byCode;
            }
        } else {
            p.what = whole ? Piece::What::Message : Piece::What::Short;
        }
        out.append(p);
        at = next;
    }
    return out;
}

QByteArray startMessage(const QString& hhmmss)
{
    return padded("104 00000 " + hhmmss.toLatin1());
}

QByteArray timeMessage(int lane, int length, const QString& mmsscc, const char* code)
{
    return padded(QByteArray(code) + ' ' + QByteArray::number(lane * 256 + length).rightJustified(5, '0') + " 00" +
                  mmsscc.toLatin1());
}

QByteArray resetMessage()
{
    return padded("013");
}

} // namespace MasterProtocol
