#include "platform/TextCase.h"

#include <QList>
#include <algorithm>

namespace TextCase {

namespace {

char16_t asciiLower(char16_t u)
{
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

// The typographic quotes and dashes of the entries files' code page read as their typewriter
// forms, as an accented letter reads as its plain one: "D’AMICO" stands with "D'AMICO", before
// "DE LUCA", and the two stay two names, told apart as an accent is.
char16_t plainPunctuation(char16_t u)
{
    switch (u) {
    case u'‘':
    case u'’':
        return u'\'';
    case u'“':
    case u'”':
        return u'"';
    case u'–':
    case u'—':
        return u'-';
    default:
        return u;
    }
}

// The letters without their accents, in the folded case.
QString plainLetters(const QString& folded)
{
    const QString d = folded.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (!c.isMark())
            out.append(QChar(plainPunctuation(c.unicode())));
    return out;
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

bool isWordSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0 || u == u' ' || (u >= 9 && u <= 13);
}

// The rule applied to whole texts: both folded, then the letters without accents compared, then
// the folded texts. Exact for any text, and slow: compare() reaches it only for letters outside
// the table below.
int compareWhole(QStringView a, QStringView b)
{
    const QString fa = a.toString().toCaseFolded();
    const QString fb = b.toString().toCaseFolded();
    // First the letters as a dictionary reads them, then the accents, so only case is ignored.
    const int plain = plainLetters(fa).compare(plainLetters(fb));
    if (plain != 0)
        return sign(plain);
    return sign(fa.compare(fb));
}

// A character the rule reads one for one: its folded form and its letter without accents, each
// a single UTF-16 unit. For these, comparing character by character gives what compareWhole()
// gives for the whole text.
struct Letter
{
    char16_t folded = 0;
    char16_t plain = 0;
    bool simple = false;
};

// Latin-1, Latin Extended-A and -B, IPA and the spacing modifiers ("ˆ", "˜" of Windows-1252).
constexpr char32_t kLatinEnd = 0x0300;
constexpr char32_t kAdditionalStart = 0x1E00, kAdditionalEnd = 0x1F00; // Latin Extended Additional
// General Punctuation to Letterlike Symbols: the typographic apostrophe and quotes, dashes, "€",
// "™" and the rest of Windows-1252's punctuation, common in names read from the entries files.
constexpr char32_t kPunctuationStart = 0x2000, kPunctuationEnd = 0x2150;

Letter letterOf(char32_t c)
{
    Letter l;
    const QString folded = QString::fromUcs4(&c, 1).toCaseFolded();
    const QString plain = plainLetters(folded);
    if (folded.size() == 1 && plain.size() == 1 && !QChar::isSurrogate(folded[0].unicode())) {
        l.folded = folded[0].unicode();
        l.plain = plain[0].unicode();
        l.simple = true;
    }
    return l;
}

struct LetterTable
{
    Letter latin[kLatinEnd];
    Letter additional[kAdditionalEnd - kAdditionalStart];
    Letter punctuation[kPunctuationEnd - kPunctuationStart];
    LetterTable()
    {
        for (char32_t c = 0; c < kLatinEnd; ++c)
            latin[c] = letterOf(c);
        for (char32_t c = kAdditionalStart; c < kAdditionalEnd; ++c)
            additional[c - kAdditionalStart] = letterOf(c);
        for (char32_t c = kPunctuationStart; c < kPunctuationEnd; ++c)
            punctuation[c - kPunctuationStart] = letterOf(c);
    }
};

const Letter* tableLetter(char32_t c)
{
    static const LetterTable table;
    if (c < kLatinEnd)
        return &table.latin[c];
    if (c >= kAdditionalStart && c < kAdditionalEnd)
        return &table.additional[c - kAdditionalStart];
    if (c >= kPunctuationStart && c < kPunctuationEnd)
        return &table.punctuation[c - kPunctuationStart];
    return nullptr;
}

constexpr int kEnd = -1;
constexpr int kOutsideTable = -2; // a character the fast walk does not read: compareWhole() decides

struct Utf16Reader
{
    QStringView s;
    qsizetype i = 0;
    int next()
    {
        if (i == s.size())
            return kEnd;
        const char16_t u = s[i++].unicode();
        return QChar::isSurrogate(u) ? kOutsideTable : int(u);
    }
};

struct Utf8Reader
{
    const unsigned char* p;
    const unsigned char* end;
    int next()
    {
        if (p == end)
            return kEnd;
        const unsigned c = *p++;
        if (c < 0x80)
            return int(c);
        auto continuation = [this](unsigned& into) {
            if (p == end || (*p & 0xC0) != 0x80)
                return false;
            into = (into << 6) | (*p++ & 0x3F);
            return true;
        };
        unsigned cp;
        if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            if (!continuation(cp))
                return kOutsideTable;
            return int(cp);
        }
        if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            if (!continuation(cp) || !continuation(cp) || cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                return kOutsideTable;
            return int(cp);
        }
        return kOutsideTable; // four-byte or malformed sequences
    }
};

// A character's folded form and letter without accents through the table; false for one the
// table does not hold. The end of a text reads as itself.
bool readLetter(int c, char16_t& plain, char16_t& folded)
{
    if (c < 0x80) {
        plain = folded = c == kEnd ? char16_t(0) : asciiLower(char16_t(c));
        return c != kOutsideTable;
    }
    const Letter* l = tableLetter(char32_t(c));
    if (!l || !l->simple)
        return false;
    plain = l->plain;
    folded = l->folded;
    return true;
}

// The rule walked character by character: the first letter that differs without its accent
// decides; when all are the same, the first folded character that differs (the accent) decides.
// Only the characters compared are folded, through the table. kOutsideTable when a character
// outside the table is met.
template <class Reader> int walk(Reader a, Reader b)
{
    int accent = 0;
    for (;;) {
        const int x = a.next();
        const int y = b.next();
        char16_t px, fx, py, fy;
        // Checked before the end, so a mark after the end of the other text is not overlooked.
        if (!readLetter(x, px, fx) || !readLetter(y, py, fy))
            return kOutsideTable;
        if (x == kEnd || y == kEnd)
            return x == y ? accent : (x == kEnd ? -1 : 1);
        if (px != py)
            return px < py ? -1 : 1;
        if (accent == 0 && fx != fy)
            accent = fx < fy ? -1 : 1;
    }
}

// Every word's first character through `first`, the others through `rest`; per character, so a
// letter whose capital is two letters ("ß") keeps the text's length.
template <class First, class Rest> QString byWords(const QString& text, First first, Rest rest)
{
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (QChar c : text) {
        if (isWordSeparator(c)) {
            out.append(c);
            wordStart = true;
            continue;
        }
        out.append(wordStart ? first(c) : rest(c));
        wordStart = false;
    }
    return out;
}

} // namespace

QString properCase(const QString& text)
{
    return byWords(
        text, [](QChar c) { return c.toUpper(); }, [](QChar c) { return c.toLower(); });
}

QString properCaseAsIndex(const QString& text)
{
    // Any other letter keeps its case: the index rule tells "É" from "é".
    return byWords(
        text, [](QChar c) { return c >= u'a' && c <= u'z' ? QChar(char16_t(c.unicode() - 32)) : c; },
        [](QChar c) { return QChar(asciiLower(c.unicode())); });
}

QString capitals(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

int compare(QStringView a, QStringView b)
{
    const int fast = walk(Utf16Reader{a}, Utf16Reader{b});
    return fast != kOutsideTable ? fast : compareWhole(a, b);
}

int compareUtf8(const char* a, qsizetype na, const char* b, qsizetype nb)
{
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    const int fast = walk(Utf8Reader{ua, ua + na}, Utf8Reader{ub, ub + nb});
    if (fast != kOutsideTable)
        return fast;
    return compareWhole(QString::fromUtf8(a, na), QString::fromUtf8(b, nb));
}

int compareAsIndex(QStringView a, QStringView b)
{
    // SQLite's NOCASE on UTF-8: A-Z folded, every other byte as it is. UTF-8 orders as code points.
    const QList<uint> ca = a.toUcs4(), cb = b.toUcs4();
    const qsizetype n = std::min(ca.size(), cb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const uint x = ca[i] < 0x80 ? asciiLower(char16_t(ca[i])) : ca[i];
        const uint y = cb[i] < 0x80 ? asciiLower(char16_t(cb[i])) : cb[i];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return sign(int(ca.size() - cb.size()));
}

QString key(const QString& text)
{
    return text.toCaseFolded();
}

} // namespace TextCase
