/*
 * Checks that fitToWidth cuts a name to its longest leading run of whole characters whose width,
 * under the given font metrics, fits the given width, and that a zero width or an empty name gives
 * an empty string.
 */
#include "platform/TextFit.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

TEST(TextFit, KeepsTheLongestRunOfWholeCharactersThatFits)
{
    const QFontMetricsF m(QFont(QStringLiteral("Arial"), 12));
    const QString name = QStringLiteral("LOMBARDI SANTORO");
    EXPECT_EQ(fitToWidth(name, m, m.horizontalAdvance(name)), name);
    EXPECT_EQ(fitToWidth(name, m, m.horizontalAdvance(QStringLiteral("LOMBARDI SAN")) + 0.01),
              QStringLiteral("LOMBARDI SAN"));
    // Widths just past SAN and just short of SANT pin the cut from both sides.
    EXPECT_EQ(fitToWidth(name, m, m.horizontalAdvance(QStringLiteral("LOMBARDI SANT")) - 0.01),
              QStringLiteral("LOMBARDI SAN"));
    EXPECT_EQ(fitToWidth(name, m, 0), QString());
    EXPECT_EQ(fitToWidth(QString(), m, 10), QString());
    // A letter with a combining accent is one character: kept or dropped whole.
    const QString accented = QStringLiteral("NICCOLO") + QChar(0x0300) + QStringLiteral(" ROSSI");
    const QString cut = fitToWidth(accented, m, m.horizontalAdvance(QStringLiteral("NICCOLO")) + 0.01);
    EXPECT_TRUE(cut == QStringLiteral("NICCOL") || cut == accented.left(8)) << cut.toStdString();
}
