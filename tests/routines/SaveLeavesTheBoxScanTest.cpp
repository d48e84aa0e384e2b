#include "support/QStringPrinter.h"
#include "support/SourceScan.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Every "Salva" handler of a source ("Class::cmdSalva_Click" and its kin), each with whether its
// body goes through the one step before a save before anything else is stored.
QList<std::pair<QString, bool>> saveHandlers(const QString& text)
{
    static const QRegularExpression definition(QStringLiteral("\\b(\\w+)::(cmdSalva\\w*_Click)\\s*\\(\\s*\\)\\s*\\{"));
    static const QRegularExpression step(QStringLiteral("\\bValueKinds::beforeSave\\s*\\(\\s*this\\s*\\)"));
    const QString code = codeOnly(text);
    QList<std::pair<QString, bool>> out;
    for (auto m = definition.globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        const QString body = bodyAt(code, hit.capturedEnd() - 1);
        out.append({hit.captured(1) + QStringLiteral("::") + hit.captured(2), step.match(body).hasMatch()});
    }
    return out;
}

} // namespace

// Page Up, Page Down, Enter on the button and a click all reach a window's "Salva" handler; the
// handler is where the focused box is left by its rule and every box's kind is checked.
TEST(SaveScan, EverySaveHandlerLeavesTheFocusedBoxAndChecksTheKindsFirst)
{
    QStringList found, missing;
    const int files = forEachSource([&](const QString& relative, const QString& text) {
        // The document window saves a document to a file, not boxes of a row.
        if (relative.startsWith(QLatin1String("platform/")))
            return;
        for (const auto& [name, goes] : saveHandlers(text)) {
            found << name;
            if (!goes)
                missing << relative + QStringLiteral(": ") + name;
        }
    });
    ASSERT_GT(files, 0);
    EXPECT_GE(found.size(), 10) << found.join(u'\n').toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("RecordFrame::cmdSalva_Click")));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

TEST(SaveScan, TellsAHandlerThroughTheStepFromOneAround)
{
    const QString code = QStringLiteral("void A::cmdSalva_Click()\n{\n    if (!ValueKinds::beforeSave(this))\n"
                                        "        return;\n    salva();\n}\n"
                                        "void B::cmdSalvaStaf_Click()\n{\n    salva();\n}\n"
                                        "void C::cmdSalva_Click()\n{\n    // ValueKinds::beforeSave(this)\n}\n");
    const auto handlers = saveHandlers(code);
    ASSERT_EQ(handlers.size(), 3);
    EXPECT_EQ(handlers[0], std::make_pair(QStringLiteral("A::cmdSalva_Click"), true));
    EXPECT_EQ(handlers[1], std::make_pair(QStringLiteral("B::cmdSalvaStaf_Click"), false));
    EXPECT_EQ(handlers[2], std::make_pair(QStringLiteral("C::cmdSalva_Click"), false));
}
