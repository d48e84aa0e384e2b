#include "platform/TextCase.h"

#include "platform/AnsiText.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

TEST(TextCase, ProperCaseCapitalisesEveryBlankSeparatedWord)
{
    const std::pair<QString, QString> cases[] = {
        {"MARIO", "Mario"},
        {"maria grazia", "Maria Grazia"},
        {"D'ANGELO", "D'angelo"},
        {"ANNA-MARIA", "Anna-maria"},
        {QStringLiteral("NICCOLÒ  ÈVA"), QStringLiteral("Niccolò  Èva")},
        {"", ""},
        {" lEADING\tTAB", " Leading\tTab"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TextCase::properCase(in), out) << in.toStdString();
}

TEST(TextCase, CapitalsKeepTheLength)
{
    EXPECT_EQ(TextCase::capitals(QStringLiteral("città d'acqua")), QStringLiteral("CITTÀ D'ACQUA"));
    EXPECT_EQ(TextCase::capitals(QStringLiteral("straße")).size(), 6);
}

TEST(TextCase, ComparesAsADictionaryIgnoringLetterCase)
{
    struct Case
    {
        QString a, b;
        int sign;
    };
    const Case cases[] = {
        {"de Rossi", "Zanetti", -1},
        {"ROSSI", "rossi", 0},
        {QStringLiteral("CANTÙ"), QStringLiteral("Cantù"), 0},
        {QStringLiteral("ÈVA"), QStringLiteral("èva"), 0},
        {QStringLiteral("Àlvaro"), "Bruno", -1}, // an accented letter sorts with its plain letter
        {"Cantu", QStringLiteral("Cantù"), -1},  // but the accent still makes another name
        {QStringLiteral("Cantù"), "Cantuzzi", -1},
        {"ESORDIENTI A", "Esordienti A", 0},
        {"SL50", "sl50", 0},
        {"a_b", "aB", -1}, // plain ASCII keeps the database's own order
        // The typographic apostrophe stands where the typewriter one does, before every letter,
        // and still makes another name; so do the typographic quotes and dashes.
        {QStringLiteral("D’AMICO"), "DE LUCA", -1},
        {QStringLiteral("dell’Orto"), "DELLA VALLE", -1},
        {"D'AMICO", QStringLiteral("D’AMICO"), -1},
        {QStringLiteral("D’AMICO"), "D'AMICONE", -1},
        {QStringLiteral("Sant’Anna"), "SANT'ANNA", 1},
        {QStringLiteral("D‘AMICO"), QStringLiteral("D’AMICO"), -1},
        {QStringLiteral("“ALBA”"), "ALBA", -1},
        {QStringLiteral("“ALBA”"), "\"alba\"", 1},
        {QStringLiteral("ANNA–MARIA"), "ANNABELLA", -1},
        {QStringLiteral("ANNA—MARIA"), QStringLiteral("anna–maria"), 1},
        {"ANNA-MARIA", QStringLiteral("ANNA–MARIA"), -1},
        {"", "a", -1},
    };
    for (const Case& c : cases) {
        const int got = TextCase::compare(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a.toStdString() << " vs " << c.b.toStdString();
        const int back = TextCase::compare(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b.toStdString() << " vs " << c.a.toStdString();
        EXPECT_EQ(TextCase::key(c.a) == TextCase::key(c.b), c.sign == 0) << c.a.toStdString();
    }
}

namespace {

// The rule as it reads on whole texts: folded, compared without accents and with typographic
// quotes and dashes as their typewriter forms, then as they are.
int wholeTextRule(const QString& a, const QString& b)
{
    const QString fa = a.toCaseFolded(), fb = b.toCaseFolded();
    auto plain = [](const QString& s) {
        QString out;
        for (QChar c : s.normalized(QString::NormalizationForm_D))
            if (!c.isMark())
                out.append(c);
        return out.replace(QRegularExpression(QStringLiteral("[‘’]")), QStringLiteral("'"))
            .replace(QRegularExpression(QStringLiteral("[“”]")), QStringLiteral("\""))
            .replace(QRegularExpression(QStringLiteral("[–—]")), QStringLiteral("-"));
    };
    const int p = plain(fa).compare(plain(fb));
    const int r = p != 0 ? p : fa.compare(fb);
    return (r > 0) - (r < 0);
}

int signOf(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

// The rule is walked letter by letter: it must give exactly what it gives on whole texts, for
// every Latin letter, for texts that mix them with others, and on UTF-8 as the database passes it.
TEST(TextCase, LetterByLetterGivesTheWholeTextRule)
{
    QStringList letters;
    for (char32_t c = 0x20; c < 0x250; ++c)
        letters << QString::fromUcs4(&c, 1);
    for (char32_t c = 0x1E00; c < 0x1F00; ++c)
        letters << QString::fromUcs4(&c, 1);
    for (char32_t c = 0x2000; c < 0x2150; ++c)
        letters << QString::fromUcs4(&c, 1);
    // Every character of the entries files' code page, the typographic apostrophe of "D’ANGELO"
    // among them, several times over so random texts meet them often.
    for (int round = 0; round < 4; ++round)
        for (int b = 0x80; b < 0x100; ++b)
            letters << AnsiText::decode(QByteArray(1, char(b)));
    const char32_t others[] = {0x0301, 0x03A3, 0x03C3, 0x0416, 0x0436, 0x212B, 0xAC00, 0xFB01, 0x1F600, 0xFFFD};
    for (char32_t c : others)
        letters << QString::fromUcs4(&c, 1);
    auto check = [](const QString& a, const QString& b) {
        const int want = wholeTextRule(a, b);
        EXPECT_EQ(signOf(TextCase::compare(a, b)), want) << a.toStdString() << " vs " << b.toStdString();
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        EXPECT_EQ(signOf(TextCase::compareUtf8(ua.constData(), ua.size(), ub.constData(), ub.size())), want)
            << a.toStdString() << " vs " << b.toStdString();
    };
    // Each letter against each plain letter, its own capital and small forms, and after a common start.
    for (const QString& l : letters)
        for (const QString& o : {QStringLiteral("a"), QStringLiteral("E"), QStringLiteral("z"), l.toUpper(),
                                 l.toLower(), QStringLiteral("~")}) {
            check(l, o);
            check(QStringLiteral("Can") + l + QStringLiteral("x"), QStringLiteral("CAN") + o);
        }
    // Random texts of the same letters, often differing in case or accent only.
    quint32 seed = 12345;
    auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < 20000; ++i) {
        QString a, b;
        const int len = int(next(6));
        for (int k = 0; k < len; ++k) {
            const QString& l = letters[int(next(quint32(letters.size())))];
            a += l;
            b += next(3) == 0 ? l.toUpper() : next(2) == 0 ? letters[int(next(quint32(letters.size())))] : l.toLower();
        }
        if (next(4) == 0)
            b += letters[int(next(quint32(letters.size())))];
        check(a, b);
    }
}

TEST(TextCase, EventKeysCompareAsTheIndexesDo)
{
    const std::tuple<QString, QString, int> cases[] = {
        {"ESORDIENTI A", "Esordienti A", 0},
        {QStringLiteral("ÉLITE"), QStringLiteral("Élite"), 0},
        {QStringLiteral("ÉLITE"), QStringLiteral("élite"), -1}, // only A-Z are folded
        {"Esordienti", QStringLiteral("Élite"), -1},            // byte order: the accented letter after every ASCII one
        {"a_b", "aB", -1},
        {"SL50", "sl50", 0},
        {"", "a", -1},
    };
    for (const auto& [a, b, sign] : cases) {
        EXPECT_EQ(signOf(TextCase::compareAsIndex(a, b)), sign) << a.toStdString() << " vs " << b.toStdString();
        EXPECT_EQ(signOf(TextCase::compareAsIndex(b, a)), -sign) << b.toStdString() << " vs " << a.toStdString();
    }
}

TEST(TextCase, ProperCaseOfAKeyKeepsTheKey)
{
    const std::pair<QString, QString> cases[] = {
        {"RAGAZZI", "Ragazzi"},
        {"esordienti a", "Esordienti A"},
        {QStringLiteral("RAGAZZÌ"), QStringLiteral("RagazzÌ")},
        {QStringLiteral("ÉLITE"), QStringLiteral("Élite")},
        {QStringLiteral("élite"), QStringLiteral("élite")},
        {QStringLiteral("Élite"), QStringLiteral("Élite")},
        {QStringLiteral("ÀNNA-MARIA d'ALBA"), QStringLiteral("Ànna-maria D'alba")},
        {" lEADING\tTAB", " Leading\tTab"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TextCase::properCaseAsIndex(in), out) << in.toStdString();
}

// Over random keys: the rewrite is always the same key by the index rule, and for a key whose
// letters are all A-Z it is the ordinary proper case.
TEST(TextCase, ProperCaseOfRandomKeysKeepsEveryKey)
{
    const QString capitalsAZ = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QString smallAZ = capitalsAZ.toLower();
    const QString accented = QStringLiteral("ÀÈÉÌÒÙÇÄÖÜŸàèéìòùçäöüÿßıİ");
    const QString others = QStringLiteral("  \t'’-0123456789_");
    quint32 seed = 54321;
    auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    int accentedKeys = 0, plainKeys = 0;
    for (int i = 0; i < 20000; ++i) {
        // A third of the keys with A-Z letters only, the rest mixing in accented letters.
        const bool plain = i % 3 == 0;
        QString key;
        const int len = 1 + int(next(14));
        for (int k = 0; k < len; ++k) {
            const quint32 kind = next(plain ? 3 : 4);
            const QString& from = kind == 0 ? capitalsAZ : kind == 1 ? smallAZ : kind == 2 ? others : accented;
            key += from[int(next(quint32(from.size())))];
        }
        const bool hasAccented = std::any_of(key.begin(), key.end(), [&](QChar c) { return accented.contains(c); });
        (hasAccented ? accentedKeys : plainKeys)++;
        const QString rewritten = TextCase::properCaseAsIndex(key);
        EXPECT_EQ(TextCase::compareAsIndex(rewritten, key), 0) << key.toStdString();
        EXPECT_EQ(rewritten.size(), key.size()) << key.toStdString();
        EXPECT_EQ(TextCase::properCaseAsIndex(rewritten), rewritten) << key.toStdString();
        if (!hasAccented)
            EXPECT_EQ(rewritten, TextCase::properCase(key)) << key.toStdString();
    }
    EXPECT_GT(accentedKeys, 5000);
    EXPECT_GT(plainKeys, 5000);
}
