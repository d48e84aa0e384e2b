#include "registry/ClubQueries.h"
#include "support/QStringPrinter.h"
#include "support/SourceScan.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using ClubQueries::Club;
using ClubQueries::PartOfName;

QString codeFound(const QVector<Club>& clubs, const char* text, PartOfName part)
{
    const Club* c = ClubQueries::findByName(clubs, QString::fromUtf8(text), part);
    return c ? c->codSoc : QStringLiteral("-");
}

// The program's lookups of a club by its name, found by their names ("trovaSocietaDaNome",
// "trovaSocietaDaNomeStaf", "cercaSocietaDaNomeStaf", ...), each as "Class::name" with its body.
QList<std::pair<QString, QString>> nameLookups(const QString& text)
{
    static const QRegularExpression definition(
        QStringLiteral("\\b(\\w+)::(\\w*SocietaDaNome\\w*)\\s*\\([^)]*\\)\\s*(const\\s*)?\\{"));
    const QString code = codeOnly(text);
    QList<std::pair<QString, QString>> out;
    for (auto m = definition.globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        out.append({hit.captured(1) + QStringLiteral("::") + hit.captured(2), bodyAt(code, hit.capturedEnd() - 1)});
    }
    return out;
}

// Where a source matches a club's name against a text by itself, as "line: text": a call of a
// text comparison on a `societa`, or a comparison of a `societa` with anything but another
// club's name (ordering two clubs by name is no lookup).
QStringList ownNameMatches(const QString& text)
{
    static const QRegularExpression match(
        QStringLiteral("(\\.|->)\\s*societa\\s*(\\.|->)\\s*(startsWith|endsWith|contains|compare|indexOf)\\s*\\(|"
                       "\\bcompare\\s*\\(\\s*[\\w.>-]*(\\.|->)societa\\s*,\\s*(?!\\s*[\\w.>-]*(\\.|->)societa\\b)|"
                       "(\\.|->)societa\\s*(==|!=)|(==|!=)\\s*[\\w.>-]*(\\.|->)societa\\b"));
    const QStringList lines = codeOnly(text).split(u'\n');
    QStringList out;
    for (int i = 0; i < lines.size(); ++i)
        if (match.match(lines[i]).hasMatch())
            out << QString::number(i + 1) + QStringLiteral(": ") + lines[i].trimmed();
    return out;
}

} // namespace

// Clubs in table order; "NUOTO" begins the name of a club that comes before it.
TEST(ClubByName, AWholeNameIsThatClubAndOtherTextFindsTheFirstItBeginsOrLiesIn)
{
    const QVector<Club> clubs{{1, "000010", "NUOTO ROMA"},
                              {2, "000020", "NUOTO"},
                              {3, "000030", "ROMA NUOTO"},
                              {4, "000040", QString::fromUtf8("CANTÙ NUOTO")},
                              {5, "000050", QString::fromUtf8("CANTÙ")},
                              {6, "000060", "NUOTO"}};
    const struct
    {
        const char* text;
        const char* beginning;
        const char* anywhere;
    } cases[] = {
        {"NUOTO", "000020", "000020"},      // the whole name, not the first name it begins
        {"nuoto", "000020", "000020"},      // letter case never counts
        {"NUOTO ROMA", "000010", "000010"}, //
        {"NUO", "000010", "000010"},        // no whole name: the first club it begins, or lies in
        {"ROMA", "000030", "000010"},       //
        {"OMA NUO", "-", "000030"},         //
        {"cantù", "000050", "000050"},      // accented letters by the same rule
        {"Cantu", "-", "-"},                // an accent still makes another name
        {"NUOTO%", "-", "-"},               // the text is taken literally
        {"ZETA", "-", "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codeFound(clubs, c.text, PartOfName::Beginning), QString::fromUtf8(c.beginning)) << c.text;
        EXPECT_EQ(codeFound(clubs, c.text, PartOfName::Anywhere), QString::fromUtf8(c.anywhere)) << c.text;
    }
    EXPECT_EQ(ClubQueries::findByName({}, QStringLiteral("NUOTO"), PartOfName::Beginning), nullptr);
}

// Blanks at both ends of the typed text and of a stored name never count, for every caller.
TEST(ClubByName, BlanksAtBothEndsOfTheTextAndOfAStoredNameAreDropped)
{
    const QVector<Club> clubs{{1, "000010", "NUOTO ROMA"},
                              {2, "000020", "NUOTO CLUB ROMA"},
                              {3, "000030", "NUOTO"},
                              {4, "000040", "LAZIO NUOTO  "},
                              {5, "000050", "  ROMA 2000"}};
    const struct
    {
        const char* text;
        const char* beginning;
        const char* anywhere;
    } cases[] = {
        {"NUOTO ", "000030", "000030"},      // the whole name, not the first that begins with "NUOTO "
        {" NUOTO", "000030", "000030"},      //
        {"\tnuoto\t", "000030", "000030"},   //
        {"LAZIO NUOTO", "000040", "000040"}, // a stored name with blanks after it, found whole
        {"ROMA 2000", "000050", "000050"},   // and before it
        {"ROMA ", "000050", "000010"},       // part of a name: the typed part without its blank
        {"   ", "-", "-"},                   // blanks alone are no club
        {"", "-", "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codeFound(clubs, c.text, PartOfName::Beginning), QString::fromUtf8(c.beginning)) << c.text;
        EXPECT_EQ(codeFound(clubs, c.text, PartOfName::Anywhere), QString::fromUtf8(c.anywhere)) << c.text;
    }
}

TEST(ClubByName, TheScansFindLookupsAndOwnNameMatches)
{
    const QString code =
        QStringLiteral("void A::trovaSocietaDaNome()\n{\n    if (x) { y(); }\n}\n"
                       "void B::cercaSocietaDaNomeStaf() const\n{\n    m_relay->trovaSocietaDaNome();\n}\n");
    const auto lookups = nameLookups(code);
    ASSERT_EQ(lookups.size(), 2);
    EXPECT_EQ(lookups[0].first, QStringLiteral("A::trovaSocietaDaNome"));
    EXPECT_TRUE(lookups[0].second.contains(QLatin1String("y();")));
    EXPECT_TRUE(lookups[0].second.endsWith(u'}'));
    EXPECT_EQ(lookups[1].first, QStringLiteral("B::cercaSocietaDaNomeStaf"));

    const struct
    {
        const char* text;
        int found;
    } cases[] = {
        {"if (c.societa.compare(text, Qt::CaseInsensitive) == 0)", 1},
        {"if (!found && c.societa.contains(text, Qt::CaseInsensitive))", 1},
        {"if (club->societa.startsWith(typed))", 1},
        {"if (TextCase::compare(c.societa, text) == 0)", 1},
        {"if (c.societa == name)", 1},
        {"if (name != it->societa)", 1},
        {"if (const int n = TextCase::compare(a.societa, b.societa); n != 0)", 0},
        {"l.set(L::DenominazioneSocieta, c.text(cSocieta));", 0},
        {"// c.societa.startsWith(text)", 0},
        {"box->setEditText(club->societa);", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ownNameMatches(QString::fromUtf8(c.text)).size(), c.found) << c.text;
}

// Every box that finds a club by the text of its name box goes through the one lookup: each
// procedure of the program that looks a club up by its name calls it or hands over to another
// such procedure, and no source besides the club queries matches a club's name on its own.
TEST(ClubByName, EveryLookupByNameInTheSourcesGoesThroughTheOneLookup)
{
    QStringList lookups, astray, ownMatches;
    int direct = 0;
    const int scanned = forEachSource([&](const QString& relative, const QString& text) {
        for (const auto& [name, body] : nameLookups(text)) {
            lookups << name;
            static const QRegularExpression handOver(QStringLiteral("(\\.|->)\\s*\\w*SocietaDaNome\\w*\\s*\\(|"
                                                                    "\\b\\w*SocietaDaNome\\w*\\s*\\(\\s*\\)\\s*;"));
            if (body.contains(QLatin1String("ClubQueries::findByName(")))
                ++direct;
            else if (!handOver.match(body.mid(1)).hasMatch())
                astray << relative + QStringLiteral(": ") + name;
        }
        if (relative == QLatin1String("registry/ClubQueries.cpp"))
            return;
        for (const QString& m : ownNameMatches(text))
            ownMatches << relative + QStringLiteral(":") + m;
    });
    EXPECT_GT(scanned, 100);
    // The athlete windows' club boxes and the relay tabs' club boxes, and the windows' handlers.
    EXPECT_GE(lookups.size(), 6) << lookups.join(u'\n').toStdString();
    EXPECT_GE(direct, 2) << lookups.join(u'\n').toStdString();
    EXPECT_EQ(astray, QStringList());
    EXPECT_EQ(ownMatches, QStringList());
}
