// The legs of a relay team in both relay tabs (the entry window's and the results window's): a
// leg code is a code, a leg's name follows its code into every save, a stored name no athlete
// gives is kept while its leg is unchanged.

#include "support/OpenMeetTest.h"

#include "entries/frmIscrizioneAtleti.h"
#include "platform/Database.h"
#include "platform/StatusPanels.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/FieldColours.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>

namespace {

const char* const kLegColumns[] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};

// One relay tab as the operator uses it.
struct RelayTabUse
{
    const char* name;
    std::function<QWidget*()> open; // opens the window on its relay tab, on the team; the tab's page
    std::function<void()> reread;   // the list read again by the operator's header click
    std::function<QString()> state; // "LEGGO", "EDIT"
    std::function<QPushButton*(const char*)> button;
    std::function<QString()> panel; // the status panel of messages
    std::function<bool(QWidget*)> red;
    std::function<void()> close;
};

class RelayLegs : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        addClub(QStringLiteral("000010"), QStringLiteral("ALFA NUOTO"));
        addClub(QStringLiteral("000020"), QStringLiteral("BETA NUOTO"));
        athlete(QStringLiteral("0000001"), QStringLiteral("BRUNI"), QStringLiteral("Ugo"), QStringLiteral("000020"));
        athlete(QStringLiteral("0000003"), QStringLiteral("ROSSI"), QStringLiteral("Leo"), QStringLiteral("000020"));
        athlete(QStringLiteral("0000005"), QStringLiteral("VERDI"), QStringLiteral("Ugo"), QStringLiteral("000020"));
        athlete(QStringLiteral("0000012"), QStringLiteral("NERI"), QStringLiteral("Ivo"), QStringLiteral("000020"));
        athlete(QStringLiteral("0000009"), QStringLiteral("ALTRO"), QStringLiteral("Bo"), QStringLiteral("000010"));
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta, Gara, CodGaraKTL, SessoGara, "
                                     "CategoriaGara, AnnoGara, LivelloGara, ProgrStaf, TempoIscrizione, "
                                     "TempoIscrizioneForm, TempoConseguito) VALUES ('S', 'SL4X100', 89, 'M', '', "
                                     "'', '', '1', '04.10.00', '04.10.00', '99.99.99')")),
                  1);
        m_team = deOrvex::Manifestazione().scalar(QStringLiteral("SELECT max(ID) FROM Iscrizioni")).toLongLong();
    }
    void TearDown() override
    {
        if (frmIscrizioneAtleti::exists())
            frmMain::instance().closeChild(&frmIscrizioneAtleti::instance());
        if (frmRisultatiPerCodice::isLoaded())
            frmMain::instance().closeChild(&frmRisultatiPerCodice::instance());
        OpenMeetTest::TearDown();
    }
    void athlete(const QString& code, const QString& surname, const QString& name, const QString& club)
    {
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) "
                                     "VALUES (?, ?, ?, 'M', 2009, ?)"),
                      {code, surname, name, club}),
                  1);
    }

    // The team's club, four leg codes and four leg names.
    struct Team
    {
        QString codSoc;
        QStringList codes, names;
        bool operator==(const Team&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& os, const Team& t)
    {
        return os << (t.codSoc + u'|' + t.codes.join(u',') + u'|' + t.names.join(u',')).toStdString();
    }
    void store(const Team& t)
    {
        QVariantList values{t.codSoc};
        for (const QStringList* l : {&t.codes, &t.names})
            for (const QString& v : *l)
                values.append(v);
        values.append(m_team);
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("UPDATE Iscrizioni SET CodSoc = ?, CodAtl = ?, CodAtl1 = ?, CodAtl2 = ?, "
                                     "CodAtl3 = ?, Staff1 = ?, Staff2 = ?, Staff3 = ?, Staff4 = ? WHERE ID = ?"),
                      values),
                  1);
    }
    Team stored()
    {
        const QStringList r = rows(QStringLiteral("SELECT IFNULL(CodSoc, ''), IFNULL(CodAtl, ''), IFNULL(CodAtl1, ''), "
                                                  "IFNULL(CodAtl2, ''), IFNULL(CodAtl3, ''), IFNULL(Staff1, ''), "
                                                  "IFNULL(Staff2, ''), IFNULL(Staff3, ''), IFNULL(Staff4, '') "
                                                  "FROM Iscrizioni WHERE ID = ") +
                                   QString::number(m_team));
        const QStringList v = r.value(0).split(u'|');
        if (v.size() != 9)
            return {};
        return {v[0], v.mid(1, 4), v.mid(5, 4)};
    }
    int athleteCount(const QString& code)
    {
        return deOrvex::Manifestazione()
            .scalar(QStringLiteral("SELECT count(*) FROM Atleti WHERE CodAtl = ?"), {code})
            .toInt();
    }
    // The name the lookup gives a code in the club: its athlete of the team's sex, or nothing.
    QString athleteName(const QString& code, const QString& club)
    {
        if (code.isEmpty())
            return QString();
        return deOrvex::Manifestazione()
            .scalar(QStringLiteral("SELECT Cognome || ' ' || Nome FROM Atleti WHERE CodAtl = ? AND CodSoc = ? "
                                   "AND Sesso = 'M'"),
                    {code, club})
            .toString();
    }

    static frmIscrizioneAtleti& entries() { return frmIscrizioneAtleti::instance(); }
    static frmRisultatiPerCodice& results() { return frmRisultatiPerCodice::instance(); }

    RelayTabUse entryTab()
    {
        RelayTabUse t;
        t.name = "entry window";
        t.open = [] {
            frmMain::instance().trigger(QStringLiteral("mnuIscrizioneAtleti"));
            entries().tabIscrizioni->setCurrentIndex(1);
            return entries().tabIscrizioni->widget(1);
        };
        t.reread = [] { emit entries().grdIscrizioniStaf->horizontalHeader()->sectionClicked(0); };
        t.state = [] { return entries().statoEdit(); };
        t.button = [](const char* name) { return entries().findChild<QPushButton*>(QString::fromLatin1(name)); };
        t.panel = [] { return entries().sbStato->panel(2); };
        t.red = [](QWidget* box) { return entries().isRossoStaf(box); };
        t.close = [] { frmMain::instance().closeChild(&entries()); };
        return t;
    }
    RelayTabUse resultsTab()
    {
        RelayTabUse t;
        t.name = "results window";
        t.open = [] {
            frmMain::instance().trigger(QStringLiteral("mnuRismanuale"));
            frmRisultatiPerCodice& w = results();
            w.tabIscrizioni->setCurrentIndex(1);
            for (QComboBox* box : {w.cboCategoriaGaraStaf, w.cboAnnoGaraStaf, w.cboLivelloGaraStaf})
                box->setCurrentIndex(box->findText(QString()));
            for (const auto& [box, value] :
                 {std::pair{w.cboGaraStaf, QStringLiteral("MI4X100")}, std::pair{w.cboSessoStaf, QStringLiteral("M")},
                  std::pair{w.cboGaraStaf, QStringLiteral("SL4X100")}})
                box->setCurrentIndex(box->findText(value));
            return w.tabIscrizioni->widget(1);
        };
        t.reread = [] { emit results().grdRisultatiStaf->horizontalHeader()->sectionClicked(0); };
        t.state = [] { return results().statoEdit(); };
        t.button = [](const char* name) { return results().findChild<QPushButton*>(QString::fromLatin1(name)); };
        t.panel = [] { return results().sbStato->panel(2); };
        t.red = [](QWidget* box) { return results().colori().isRed(box); };
        t.close = [] { frmMain::instance().closeChild(&results()); };
        return t;
    }

    // The team shown again as stored, then "Modifica".
    void change(const RelayTabUse& tab)
    {
        if (tab.state() != QLatin1String("LEGGO"))
            tab.button("cmdAnnulla")->click();
        tab.reread();
        tab.button("cmdModifica")->click();
        ASSERT_EQ(tab.state(), QStringLiteral("EDIT")) << tab.name;
    }
    void putInto(QComboBox* box, const QString& text, bool paste)
    {
        box->setFocus();
        box->lineEdit()->selectAll();
        if (paste) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            typeText(box, text);
        }
    }

    qint64 m_team = 0;
};

// Every code box of a relay tab, found at run time: each box that carries a kind of value "code",
// and each box named as a member or club code box whatever it carries.
QList<QComboBox*> codeBoxes(QWidget* page)
{
    static const QRegularExpression named(QStringLiteral("^cboCod(Atl|Soc)Staf\\d?$"));
    QList<QComboBox*> out;
    for (QComboBox* c : page->findChildren<QComboBox*>())
        if (named.match(c->objectName()).hasMatch() || c->property("valueKind").toString() == QLatin1String("code"))
            out.append(c);
    return out;
}

// The stored column of a code box: "CodSoc", or a leg 0-3.
int legOf(const QComboBox* box)
{
    const QString n = box->objectName();
    if (n.startsWith(QLatin1String("cboCodSoc")))
        return -1;
    const QChar last = n.back();
    return last.isDigit() ? last.digitValue() : 0;
}

} // namespace

// One table of junk, typed and pasted into every code box of both relay tabs, each saved by the
// button and by Page Down inside the box: every stored code is digits (at most seven) or nothing,
// the club is one the meet has, every stored name is the name of its stored code, or the stored
// name of a leg left as it was; a refused save stores nothing of the team.
TEST_F(RelayLegs, EveryCodeBoxStoresACodeAndEveryLegTheNameOfItsCode)
{
    const Team base{
        QStringLiteral("000020"),
        {QStringLiteral("0000001"), QStringLiteral("0099001"), QString(), QString()},
        {QStringLiteral("BRUNI Ugo"), QStringLiteral("ESTERNO Uno"), QStringLiteral("GALLI Pia"), QString()}};
    const QStringList junk{
        QStringLiteral("-5"),      QStringLiteral("ab"),      QStringLiteral(" 12 "),     QStringLiteral("12:30"),
        QString(300, u'1'),        QStringLiteral("00001a"),  QString::fromUtf8("漢"),    QStringLiteral("   "),
        QStringLiteral(" 000012"), QStringLiteral("0000005"), QStringLiteral("12345678"), QString(),
        QStringLiteral("999"),     QStringLiteral("10"),      QStringLiteral(" 000010"),  QStringLiteral("0000001")};
    static const QRegularExpression code(QStringLiteral("^[0-9]{0,7}$"));
    const QStringList clubs{QStringLiteral("000010"), QStringLiteral("000020")};
    for (const RelayTabUse& tab : {entryTab(), resultsTab()}) {
        SCOPED_TRACE(tab.name);
        store(base);
        QWidget* page = tab.open();
        const QList<QComboBox*> boxes = codeBoxes(page);
        QStringList kinds;
        for (QComboBox* b : boxes)
            kinds << b->objectName() + u':' + b->property("valueKind").toString();
        EXPECT_EQ(kinds, (QStringList{"cboCodSocStaf:code", "cboCodAtlStaf:code", "cboCodAtlStaf1:code",
                                      "cboCodAtlStaf2:code", "cboCodAtlStaf3:code"}))
            << "the club box and the four legs, each a code";
        for (QComboBox* box : boxes) {
            const int leg = legOf(box);
            for (const QString& text : junk)
                for (const bool paste : {false, true})
                    for (const bool pageDown : {false, true}) {
                        const std::string what = box->objectName().toStdString() +
                                                 (paste ? " pasted \"" : " typed \"") + text.left(20).toStdString() +
                                                 (pageDown ? "\", Page Down" : "\", Salva");
                        SCOPED_TRACE(what);
                        store(base);
                        change(tab);
                        const int beeps = dlg.beeps();
                        putInto(box, text, paste);
                        if (pageDown)
                            press(Qt::Key_PageDown);
                        else
                            QTest::mouseClick(tab.button("cmdSalva"), Qt::LeftButton);
                        const Team now = stored();
                        if (tab.state() != QLatin1String("LEGGO")) {
                            EXPECT_EQ(now, base) << "a refused save stores nothing of the team";
                            EXPECT_FALSE(tab.panel().isEmpty()) << "the status panel says why";
                            EXPECT_GT(dlg.beeps(), beeps);
                            if (tab.panel().startsWith(QLatin1String("Valore non valido")))
                                EXPECT_TRUE(tab.red(box)) << "the box the panel names is red";
                            continue;
                        }
                        EXPECT_TRUE(clubs.contains(now.codSoc)) << now;
                        ASSERT_EQ(now.codes.size(), 4);
                        for (int i = 0; i < 4; ++i) {
                            EXPECT_TRUE(code.match(now.codes[i]).hasMatch()) << now;
                            // A leg is a swimmer of the meet under his code as the meet holds it,
                            // or the stored team's leg left as it was.
                            EXPECT_TRUE(now.codes[i].isEmpty() || now.codes[i] == base.codes[i] ||
                                        athleteCount(now.codes[i]) > 0)
                                << "leg " << i + 1 << " of no one: " << now;
                            const QString looked = athleteName(now.codes[i], now.codSoc);
                            const QString expected = !looked.isEmpty()               ? looked
                                                     : now.codes[i] == base.codes[i] ? base.names[i]
                                                                                     : QString();
                            EXPECT_EQ(now.names[i], expected) << "leg " << i + 1 << ": " << now;
                        }
                        // What was stored is what the box's kind makes of the text (for a leg, the
                        // athlete's code of the same number as the meet holds it), or the box as it was.
                        const QString before = leg < 0 ? base.codSoc : base.codes[leg];
                        const QString kept = leg < 0 ? now.codSoc : now.codes[leg];
                        const std::optional<QString> form = ValueKinds::digitCode(text, leg < 0 ? 6 : 7, 0);
                        const auto number = [](QString c) {
                            while (c.startsWith(u'0'))
                                c.remove(0, 1);
                            return c;
                        };
                        if (paste && leg >= 0)
                            EXPECT_TRUE(kept == before || (form && kept == *form) ||
                                        (form && !form->isEmpty() && number(kept) == number(*form)))
                                << now;
                    }
        }
        tab.close();
    }
}

// Page Down inside a leg box runs the leg's lookup first: a code typed there takes its
// athlete's name, or none (a swimmer of another club), never the old leg's.
TEST_F(RelayLegs, PageDownInsideALegBoxStoresTheNewCodeWithItsOwnName)
{
    const Team base{QStringLiteral("000020"),
                    {QStringLiteral("0000001"), QStringLiteral("0000003"), QStringLiteral("0000005"), QString()},
                    {QStringLiteral("BRUNI Ugo"), QStringLiteral("ROSSI Leo"), QStringLiteral("VERDI Ugo"), QString()}};
    for (const RelayTabUse& tab : {entryTab(), resultsTab()}) {
        SCOPED_TRACE(tab.name);
        const QWidget* page = tab.open();
        for (const auto& [typed, name] : {std::pair{QStringLiteral("0000005"), QStringLiteral("VERDI Ugo")},
                                          std::pair{QStringLiteral("0000009"), QString()}}) {
            store(base);
            change(tab);
            auto* leg2 = page->findChild<QComboBox*>(QStringLiteral("cboCodAtlStaf1"));
            ASSERT_NE(leg2, nullptr);
            putInto(leg2, typed, false);
            press(Qt::Key_PageDown);
            EXPECT_EQ(tab.state(), QStringLiteral("LEGGO"));
            EXPECT_EQ(stored(), (Team{base.codSoc,
                                      {base.codes[0], typed, base.codes[2], QString()},
                                      {base.names[0], name, base.names[2], QString()}}));
        }
        tab.close();
    }
}

// A leg code longer than a code never reaches the box, typed or pasted: the keys past its seventh
// digit are refused with a beep and a paste is refused whole, so whether saved by the button or by
// Page Down inside the box, what is stored is a code of the meet's athletes, or nothing.
TEST_F(RelayLegs, ALegCodeLongerThanACodeNeverReachesTheBox)
{
    const Team base{QStringLiteral("000020"),
                    {QStringLiteral("0000001"), QString(), QString(), QString()},
                    {QStringLiteral("BRUNI Ugo"), QString(), QString(), QString()}};
    for (const RelayTabUse& tab : {entryTab(), resultsTab()}) {
        SCOPED_TRACE(tab.name);
        const QWidget* page = tab.open();
        auto* leg2 = page->findChild<QComboBox*>(QStringLiteral("cboCodAtlStaf1"));
        ASSERT_NE(leg2, nullptr);
        for (const bool pageDown : {false, true})
            for (const bool paste : {false, true})
                for (const QString& text : {QString(300, u'1'), QStringLiteral("12345678")}) {
                    SCOPED_TRACE(text.left(10).toStdString() + (paste ? " pasted" : " typed"));
                    store(base);
                    change(tab);
                    const int before = dlg.beeps();
                    putInto(leg2, text, paste);
                    const QString held = paste ? QString() : text.left(7);
                    EXPECT_EQ(leg2->currentText(), held);
                    EXPECT_GT(dlg.beeps(), before);
                    if (pageDown)
                        press(Qt::Key_PageDown);
                    else
                        QTest::mouseClick(tab.button("cmdSalva"), Qt::LeftButton);
                    // Seven digits no athlete of the meet holds are no leg: the save is refused
                    // with a word naming the leg and stores nothing.
                    EXPECT_EQ(tab.state(), held.isEmpty() ? QStringLiteral("LEGGO") : QStringLiteral("EDIT"));
                    if (!held.isEmpty())
                        EXPECT_TRUE(tab.panel().contains(QStringLiteral("Frazione 2"))) << tab.panel().toStdString();
                    EXPECT_EQ(stored().codes.value(1), QString());
                }
        // Typed keys and pasted text the code cannot hold never reach the box.
        store(base);
        change(tab);
        EXPECT_TRUE(tab.panel().isEmpty());
        for (const bool paste : {false, true})
            for (const QString& text : {QStringLiteral("ab"), QStringLiteral("00001a"), QString::fromUtf8("漢")}) {
                putInto(leg2, QStringLiteral("12"), false);
                putInto(leg2, text, paste);
                // A typed key that is a digit replaces the selected text; the others are dropped.
                QString digits = text;
                digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
                const QString expected = paste || digits.isEmpty() ? QStringLiteral("12") : digits;
                EXPECT_EQ(leg2->currentText(), expected) << text.toStdString();
            }
        putInto(leg2, QStringLiteral("12"), false);
        press(Qt::Key_PageDown);
        // "12" is NERI, stored as the meet holds his code.
        EXPECT_EQ(stored().codes.value(1), QStringLiteral("0000012"));
        tab.close();
    }
}

// The relay club box is a code too, looked up before a save by key as leaving it does: a code of
// no club is refused, blanks round a club's code are dropped.
TEST_F(RelayLegs, PageDownInsideTheClubBoxLooksTheCodeUpFirst)
{
    const Team base{QStringLiteral("000020"),
                    {QStringLiteral("0000001"), QString(), QString(), QString()},
                    {QStringLiteral("BRUNI Ugo"), QString(), QString(), QString()}};
    const struct
    {
        QString text;
        bool paste;
        QString club; // empty: refused
    } cases[] = {
        {QStringLiteral("999"), false, {}},
        {QStringLiteral("10"), false, {}},                       // no zeros are put in front: no club has code "10"
        {QStringLiteral("ab"), false, QStringLiteral("000020")}, // the keys are refused, the box keeps its club
        {QStringLiteral("ab"), true, QStringLiteral("000020")},
        {QStringLiteral(" 000010"), true, QStringLiteral("000010")},
        {QStringLiteral("000010"), false, QStringLiteral("000010")},
    };
    for (const RelayTabUse& tab : {entryTab(), resultsTab()}) {
        SCOPED_TRACE(tab.name);
        const QWidget* page = tab.open();
        auto* club = page->findChild<QComboBox*>(QStringLiteral("cboCodSocStaf"));
        ASSERT_NE(club, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            store(base);
            change(tab);
            putInto(club, c.text, c.paste);
            press(Qt::Key_PageDown);
            if (c.club.isEmpty()) {
                EXPECT_EQ(tab.state(), QStringLiteral("EDIT"));
                EXPECT_EQ(tab.panel(), QStringLiteral("Inserire società"));
                EXPECT_EQ(stored(), base);
                continue;
            }
            EXPECT_EQ(tab.state(), QStringLiteral("LEGGO"));
            EXPECT_EQ(stored().codSoc, c.club);
            // Leg 1's swimmer is not the other club's: his leg keeps the name stored with it.
            EXPECT_EQ(stored().names.value(0), QStringLiteral("BRUNI Ugo"));
        }
        tab.close();
    }
}

// A team as the results management's time move leaves it (no codes, the names kept) and a team of
// another club's swimmers, saved unchanged but for the entry time or the result, keep every
// name, shown and stored, whole even past 45 characters; by the button and by Page Down.
TEST_F(RelayLegs, AnUnchangedSaveKeepsTheStoredLegNames)
{
    const QString longName = QStringLiteral("DELLA ROCCA DI SAN GIOVANNI MARIA Francesca Paola");
    const Team moved{QStringLiteral("000020"),
                     {QString(), QString(), QString(), QString()},
                     {QStringLiteral("VERDI Ugo"), QStringLiteral("NERI Ada"), longName, QStringLiteral("SALA Gino")}};
    const Team others{QStringLiteral("000020"),
                      {QStringLiteral("0099001"), QStringLiteral("0000003"), QStringLiteral("0099003"), QString()},
                      {QStringLiteral("ESTERNO Uno"), QStringLiteral("ROSSI Leo"), longName, QString()}};
    for (const RelayTabUse& tab : {entryTab(), resultsTab()}) {
        SCOPED_TRACE(tab.name);
        const QWidget* page = tab.open();
        // The entry time of the entry window, the result of the results window.
        auto* time = page->findChild<QLineEdit*>(QStringLiteral("txtTempoStaf"));
        ASSERT_NE(time, nullptr);
        for (const Team& team : {moved, others})
            for (const bool pageDown : {false, true}) {
                store(team);
                change(tab);
                QStringList shown;
                for (const char* n :
                     {"txtCognomeNomeStaf", "txtCognomeNomeStaf1", "txtCognomeNomeStaf2", "txtCognomeNomeStaf3"})
                    shown << page->findChild<QLineEdit*>(QString::fromLatin1(n))->text();
                EXPECT_EQ(shown, team.names) << "the stored names are shown";
                time->setFocus();
                time->selectAll();
                typeText(time, QStringLiteral("4.05.00"));
                if (pageDown)
                    press(Qt::Key_PageDown);
                else
                    QTest::mouseClick(tab.button("cmdSalva"), Qt::LeftButton);
                EXPECT_EQ(tab.state(), QStringLiteral("LEGGO"));
                EXPECT_EQ(stored(), team);
            }
        tab.close();
    }
}
