#pragma once

#include "support/QStringPrinter.h"
#include "support/TempStartup.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// Readable failures for lists of texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l)
        *os << "\n  \"" << s.toStdString() << '"';
    *os << " }";
}
QT_END_NAMESPACE

// A fresh meet (6 lanes) open on the meet connection; rows of Crono read back as text.
class TimingTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // "Tipo|TimeStamp|Tempo|Corsia|Vasca|Caricato" per row in ID order; NULL reads "-".
    QStringList crono() const;
    // Opens the meet by the start-up path (header values, named commands).
    void openMeet();

    TempStartup ts;
    QString meetPath;
};
