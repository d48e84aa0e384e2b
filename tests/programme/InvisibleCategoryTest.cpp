// A category brought into the programme window with an invisible character, or decomposed, is the
// category it shows: the event keeps its entries and its category code, and an accent pasted
// decomposed makes no twin of the composed event.

#include "ProgrammeFixture.h"

#include "entryfiles/EntriesFileWriter.h"
#include "platform/Database.h"
#include "programme/frmProgrammaGare.h"
#include "shell/deOrvex.h"
#include "support/QStringPrinter.h"
#include "support/TextRoutes.h"

#include <QComboBox>
#include <QTableView>

namespace {

// Seeds the meet straight through the connection, so the window opens on an event that already has
// entries.
class InvisibleCategory : public ProgrammeTest
{
protected:
    // Adds one male event at progressive progr, then entries entries for it with the same event
    // and category. Athlete codes are the event name plus the index, e.g. SL500, SL501, SL502 for
    // three entries of SL50, so they stay distinct. Each insert must affect exactly one row.
    void addEventWithEntries(int progr, const QString& gara, const QString& categoria, int entries)
    {
        Connection& db = deOrvex::Manifestazione();
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                            "AnnoGara, LivelloGara, TipoGara, DurataGara) VALUES (?, ?, 'M', ?, '', "
                                            "'', 'E1', 0)"),
                             {progr, gara, categoria}),
                  1);
        for (int i = 0; i < entries; ++i)
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, SessoGara, CategoriaGara, "
                                                "AnnoGara, LivelloGara, FlagStaffetta) VALUES (?, ?, 'M', ?, '', '', "
                                                "'A')"),
                                 {gara + QString::number(i), gara, categoria}),
                      1);
    }
};

} // namespace

TEST_F(InvisibleCategory, ACategoryWithAnInvisibleCharacterKeepsItsEventsEntriesByEveryRoute)
{
    addEventWithEntries(10, QStringLiteral("SL50"), QStringLiteral("Ragazzi"), 3);
    frmProgrammaGare& w = open();
    // Each spelling is Ragazzi with one invisible character: a zero-width space or left-to-right
    // mark at the end, or a zero-width joiner or soft hyphen inside.
    const QString typed[] = {QString::fromUtf16(u"Ragazzi\u200B"), QString::fromUtf16(u"Ragaz\u200Dzi"),
                             QString::fromUtf16(u"Raga\u00ADzzi"), QString::fromUtf16(u"Ragazzi\u200E")};
    // Re-edits the same row for every spelling and every route; SCOPED_TRACE names the pair on
    // failure.
    for (const QString& t : typed)
        for (const TextRoute route : kTextRoutes) {
            SCOPED_TRACE(std::string(routeName(route)) + " \"" + t.toStdString() + '"');
            w.cmdModifica_Click();
            enterText(w.cboCategoriaGara, t, route);
            // PageDown saves the edit; the state returning to LEGGO shows it was accepted.
            press(Qt::Key_PageDown);
            EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
            // The stored category is the plain one and the count stays 3, so the invisible
            // character was dropped before the entries were matched and counted.
            EXPECT_EQ(rows(QStringLiteral("SELECT CategoriaGara, NumeroIscrizioni FROM Programma")),
                      QStringList{"Ragazzi|3"});
            EXPECT_EQ(EntriesFileWriter::categoryCode(rows(QStringLiteral("SELECT CategoriaGara FROM Programma"))
                                                          .value(0)),
                      QStringLiteral("R"));
        }
}

TEST_F(InvisibleCategory, AnAccentPastedDecomposedIsTheComposedEventNotATwin)
{
    const QString composed = QString::fromUtf16(u"\u00C9lite");
    addEventWithEntries(10, QStringLiteral("SL50"), composed, 2);
    addEventWithEntries(20, QStringLiteral("SL100"), QStringLiteral("Ragazzi"), 1);
    frmProgrammaGare& w = open();
    // DISTINCT must later return only the composed Élite, so the edited second row is the Ragazzi
    // event, now renamed to the decomposed form.
    w.grdProgramma->selectRow(1);
    w.cmdModifica_Click();
    enterText(w.cboCategoriaGara, QString::fromUtf16(u"E\u0301lite"), TextRoute::Pasted);
    press(Qt::Key_PageDown);
    EXPECT_EQ(w.statoEditProgramma, QStringLiteral("LEGGO"));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT CategoriaGara FROM Programma")), QStringList{composed});
}
