// Random sequences of copies, moves and imports between two small meets, checked after every job
// against a plain model of what each job was asked to do.

#include "TransferFixture.h"

#include "platform/Database.h"
#include "transfer/MeetImport.h"
#include "transfer/MeetTransfer.h"
#include "transfer/TransferLists.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <random>

using TransferLists::Target;

namespace {

const QString kClubs[] = {QStringLiteral("000001"), QStringLiteral("000002")};
// Codes that differ only in letter case: "G1" and "g1", "gÉ" and "GÉ" are one code each, while an
// accented letter in the other case makes another code ("É1", "é1").
const QString kCodes[] = {QString(),
                          QStringLiteral("G1"),
                          QStringLiteral("g1"),
                          QStringLiteral("G2"),
                          QStringLiteral("É1"),
                          QStringLiteral("é1"),
                          QStringLiteral("gÉ"),
                          QStringLiteral("GÉ")};
constexpr int kCodeCount = int(std::size(kCodes));

// The meet file's own fold of key texts: A-Z to small letters, every other character as it is.
QString folded(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

// The text with A-Z and a-z in the other case: another spelling of the same key.
QString otherCase(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
        else if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

QString athlete(int club, int n)
{
    return QStringLiteral("00%1%2").arg(club + 1).arg(n, 3, 10, QChar(u'0'));
}

// One entry as both meets store it: what tells it from any other entry (the match key and its
// gathering code; a relay team is its club and number whatever its swimmers) and the values a job
// carries or keeps.
struct Entry
{
    QString flag; // "A" or "S"
    QString codAtl, codSoc, progrStaf, gara, categoria;
    QString legs[3];
    QString concentramento;
    QString tempoIscrizione; // distinct for every entry: who is who
    QString tempoConseguito, note, passaggio1;

    // Event key and gathering code compare as the meet file does, A-Z without letter case.
    QString identity() const
    {
        const QString key = folded(gara) + u'|' + folded(categoria) + u'|' + folded(concentramento);
        if (flag == QLatin1String("A"))
            return QStringLiteral("A|") + codAtl + u'|' + key;
        return QStringLiteral("S|") + codSoc + u'|' + progrStaf + u'|' + key;
    }
    bool hasResult() const
    {
        return (!tempoConseguito.isEmpty() && tempoConseguito != QLatin1String("99.99.99")) || !note.isEmpty();
    }
    QString row() const
    {
        return QStringList{flag,    codAtl,         codSoc,          progrStaf,       gara, categoria, legs[0], legs[1],
                           legs[2], concentramento, tempoIscrizione, tempoConseguito, note, passaggio1}
            .join(u'|');
    }
    QVariantMap columns() const
    {
        // Empty columns as a new row of the program leaves them: without a value.
        auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        return {{QStringLiteral("FlagStaffetta"), flag},
                {QStringLiteral("CodAtl"), codAtl},
                {QStringLiteral("CodSoc"), codSoc},
                {QStringLiteral("ProgrStaf"), orNull(progrStaf)},
                {QStringLiteral("Gara"), gara},
                {QStringLiteral("SessoGara"), QStringLiteral("M")},
                {QStringLiteral("CategoriaGara"), categoria},
                {QStringLiteral("AnnoGara"), QString()},
                {QStringLiteral("LivelloGara"), QString()},
                {QStringLiteral("CodAtl1"), orNull(legs[0])},
                {QStringLiteral("CodAtl2"), orNull(legs[1])},
                {QStringLiteral("CodAtl3"), orNull(legs[2])},
                {QStringLiteral("Concentramento"), orNull(concentramento)},
                {QStringLiteral("TempoIscrizione"), tempoIscrizione},
                {QStringLiteral("TempoConseguito"), orNull(tempoConseguito)},
                {QStringLiteral("Note"), orNull(note)},
                {QStringLiteral("Passaggio1"), orNull(passaggio1)}};
    }
};

// A meet as the model sees it: its entries by identity. Two rows of one identity in a meet are one
// entry to the program, so a meet never holds two.
using Meet = std::map<QString, Entry>;

// Whether a row there holds a result of other swimmers than the entry names: its swimmers stay.
bool othersSwamThere(const Entry& from, const Entry* there)
{
    if (!there || !there->hasResult() || from.flag != QLatin1String("S"))
        return false;
    return there->codAtl != from.codAtl || there->legs[0] != from.legs[0] || there->legs[1] != from.legs[1] ||
           there->legs[2] != from.legs[2];
}

// What a copy or a move writes over a row there: the entry's own columns; the row's result,
// note and splits stay, and so do the swimmers of a result.
Entry carried(const Entry& from, const Entry* there)
{
    Entry e = from;
    e.tempoConseguito = there ? there->tempoConseguito : QString();
    e.note = there ? there->note : QString();
    e.passaggio1 = there ? there->passaggio1 : QString();
    if (othersSwamThere(from, there)) {
        e.codAtl = there->codAtl;
        for (int l = 0; l < 3; ++l)
            e.legs[l] = there->legs[l];
    }
    return e;
}

struct Job
{
    enum Kind { Copy, Move, Import } kind = Copy;
    QStringList clubs;
    QString gathering;
    QString text() const
    {
        if (kind == Import)
            return QStringLiteral("import");
        return (kind == Copy ? QStringLiteral("copy ") : QStringLiteral("move ")) + clubs.join(u'+') +
               (gathering.isEmpty() ? QString() : u' ' + gathering);
    }
};

class TransferModel : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        for (int c = 0; c < 2; ++c) {
            addClub(gara1(), kClubs[c], QStringLiteral("CLUB %1").arg(c + 1));
            for (int a = 0; a < 5; ++a)
                addAthlete(gara1(), athlete(c, a), QStringLiteral("COGNOME%1%2").arg(c).arg(a), QStringLiteral("Nome"),
                           kClubs[c]);
        }
    }

    // The entries of a meet as the model writes them, sorted.
    QStringList stored(Connection& c)
    {
        Recordset r(QString(), &c);
        EXPECT_TRUE(r.open(QStringLiteral(
            "SELECT FlagStaffetta, CodAtl, CodSoc, ProgrStaf, Gara, CategoriaGara, CodAtl1, CodAtl2, CodAtl3, "
            "Concentramento, TempoIscrizione, TempoConseguito, Note, Passaggio1 FROM Iscrizioni")))
            << r.lastError().toStdString();
        QStringList out;
        for (r.moveFirst(); !r.eof(); r.moveNext()) {
            QStringList cols;
            for (int i = 0; i < r.fieldCount(); ++i)
                cols << r.value(r.fieldName(i)).toString();
            out << cols.join(u'|');
        }
        out.sort();
        return out;
    }
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }
    // The window's gathering codes for a meet: each code once, in the spelling that sorts first.
    static QStringList listed(const Meet& m)
    {
        std::map<QString, QString> codes;
        for (const auto& [id, e] : m) {
            if (e.concentramento.isEmpty())
                continue;
            auto [it, added] = codes.emplace(folded(e.concentramento), e.concentramento);
            if (!added && e.concentramento < it->second)
                it->second = e.concentramento;
        }
        QStringList out;
        for (const auto& [key, code] : codes)
            out << code;
        return sorted(out);
    }
    static QStringList expected(const Meet& m)
    {
        QStringList out;
        for (const auto& [id, e] : m)
            out << e.row();
        out.sort();
        return out;
    }

    void fill(Connection& c, const QVector<Entry>& entries)
    {
        Transaction tx(c);
        for (const Entry& e : entries)
            addEntry(c, e.columns());
        ASSERT_TRUE(tx.commit()) << c.lastError().toStdString();
    }

    // Builds the two meets of one seed and runs its jobs; false once a check has failed.
    bool sequence(unsigned seed);
};

bool TransferModel::sequence(unsigned seed)
{
    std::mt19937 g(seed);
    auto pick = [&g](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(g)); };
    auto chance = [&](int percent) { return pick(100) < percent; };
    int tags = 0;
    auto tag = [&tags](const char* form) {
        ++tags;
        return QString::fromLatin1(form).arg(tags / 60, 2, 10, QChar(u'0')).arg(tags % 60, 2, 10, QChar(u'0'));
    };

    // A handful of keys, each with one to three twins that only their gathering code tells apart
    // (a team's swimmers do not: a team with others is the same team).
    QVector<Entry> open, other;
    Meet openModel, otherModel;
    QSet<QString> identities;
    const int keys = 2 + pick(3);
    for (int k = 0; k < keys; ++k) {
        Entry base;
        const int club = pick(2);
        base.codSoc = kClubs[club];
        base.categoria = QStringLiteral("Ragazzi");
        const bool relay = chance(50);
        if (relay) {
            base.flag = QStringLiteral("S");
            base.gara = QStringLiteral("SL4X50");
            base.progrStaf = chance(50) ? QStringLiteral("1") : QString();
        } else {
            base.flag = QStringLiteral("A");
            base.gara = chance(50) ? QStringLiteral("SL50") : QStringLiteral("DO100");
            base.codAtl = athlete(club, pick(5));
        }
        const int twins = 1 + pick(3);
        for (int t = 0; t < twins; ++t) {
            Entry e = base;
            e.concentramento = kCodes[pick(kCodeCount)];
            if (relay && chance(40)) {
                e.codAtl = athlete(club, pick(2));
                for (int l = 0; l < 3; ++l)
                    e.legs[l] = athlete(club, 2 + l);
            }
            if (identities.contains(e.identity()))
                continue;
            identities.insert(e.identity());
            e.tempoIscrizione = tag("01.%1.%2");
            const int where = pick(10);
            // 0-5 the open meet only, 6-7 both (the other meet holding it from before), 8-9 the
            // other meet only (an entries import there, or swum there).
            if (where < 8) {
                Entry here = e;
                if (chance(20))
                    here.tempoConseguito = tag("00.%1.%2");
                else if (chance(10))
                    here.note = QStringLiteral("Squal.");
                open.append(here);
                openModel[e.identity()] = here;
            }
            if (where >= 6) {
                Entry there = e;
                if (where < 8) {
                    there.tempoIscrizione = tag("02.%1.%2");
                    // Written there in other letter case.
                    if (chance(50))
                        there.categoria = there.categoria.toUpper();
                    if (chance(50))
                        there.concentramento = otherCase(there.concentramento);
                    // The team there with other swimmers, or none yet.
                    if (relay && chance(40)) {
                        const bool none = chance(50);
                        there.codAtl = none ? QString() : athlete(club, 4);
                        for (int l = 0; l < 3; ++l)
                            there.legs[l] = none ? QString() : athlete(club, 3 - l);
                    }
                }
                // A team without a number whose swimmers differ in the two meets is two teams once
                // either holds a result, which the model's one entry per key cannot hold: the
                // matcher's tests show that case.
                const bool twoTeams = relay && base.progrStaf.isEmpty() && where < 8 &&
                                      (there.codAtl != e.codAtl || there.legs[0] != e.legs[0]);
                if (twoTeams) {
                    openModel[e.identity()].tempoConseguito.clear();
                    openModel[e.identity()].note.clear();
                    open.last() = openModel[e.identity()];
                } else if (chance(60)) {
                    there.tempoConseguito = tag("00.%1.%2");
                    there.passaggio1 = tag("00.%1.%2");
                }
                other.append(there);
                otherModel[e.identity()] = there;
            }
        }
    }
    // Rows in any order: the job meets them in the order of their IDs.
    std::shuffle(open.begin(), open.end(), g);
    std::shuffle(other.begin(), other.end(), g);
    exec(gara1(), QStringLiteral("DELETE FROM Iscrizioni"));
    exec(gara2(), QStringLiteral("DELETE FROM Iscrizioni"));
    fill(gara1(), open);
    fill(gara2(), other);

    QStringList done;
    auto check = [&](const char* after) {
        EXPECT_EQ(stored(gara1()), expected(openModel)) << "open meet after " << after;
        EXPECT_EQ(stored(gara2()), expected(otherModel)) << "other meet after " << after;
        EXPECT_EQ(sorted(TransferLists::gatheringCodes(gara1())), listed(openModel)) << "codes listed after " << after;
        return !::testing::Test::HasFailure();
    };
    if (!check("setting up"))
        return false;

    const int jobs = 3 + pick(4);
    for (int j = 0; j < jobs; ++j) {
        Job job;
        const int kind = pick(10);
        job.kind = kind < 4 ? Job::Copy : kind < 8 ? Job::Move : Job::Import;
        const int clubs = 1 + pick(3);
        for (int c = 0; c < 2; ++c)
            if (clubs & (1 << c))
                job.clubs << kClubs[c];
        if (chance(50))
            std::reverse(job.clubs.begin(), job.clubs.end());
        // A code of the window's list as it stands, now and then another spelling of one.
        const QStringList listedCodes = TransferLists::gatheringCodes(gara1());
        if (!listedCodes.isEmpty() && !chance(30))
            job.gathering = listedCodes[pick(int(listedCodes.size()))];
        else if (chance(50))
            job.gathering = kCodes[1 + pick(kCodeCount - 1)];
        done << job.text();
        SCOPED_TRACE(("seed " + QString::number(seed) + ", jobs: " + done.join(QStringLiteral(", "))).toStdString());

        if (job.kind == Job::Import) {
            int added = 0;
            for (const auto& [id, e] : otherModel)
                if (!openModel.count(id)) {
                    openModel[id] = e;
                    ++added;
                }
            for (int again = 0; again < (chance(30) ? 2 : 1); ++again) {
                const ImportOutcome in = runImport(gara1(), gara2());
                EXPECT_TRUE(in.ok) << in.error.toStdString();
                // Entry lines, not clubs or athletes.
                auto entryLines = [](const QStringList& lines) {
                    int n = 0;
                    for (const QString& l : lines)
                        n += !l.isEmpty() && !l.startsWith(QStringLiteral("Società")) &&
                             !l.startsWith(QLatin1String("Atleta"));
                    return n;
                };
                EXPECT_EQ(entryLines(in.log.ok), again ? 0 : added);
                EXPECT_EQ(entryLines(in.log.ko), int(otherModel.size()) - (again ? 0 : added));
                if (!check(again ? "a second import" : "an import"))
                    return false;
            }
            continue;
        }

        const bool move = job.kind == Job::Move;
        int inserted = 0;
        int updated = 0;
        int keptSwimmers = 0;
        QStringList leaving;
        for (const auto& [id, e] : openModel) {
            if (!job.clubs.contains(e.codSoc) ||
                (!job.gathering.isEmpty() && folded(e.concentramento) != folded(job.gathering)))
                continue;
            const auto there = otherModel.find(id);
            const bool found = there != otherModel.end();
            const bool keeps = othersSwamThere(e, found ? &there->second : nullptr);
            otherModel[id] = carried(e, found ? &there->second : nullptr);
            ++(keeps ? keptSwimmers : found ? updated : inserted);
            // A moved entry with a result stays where it was swum as well, and one whose swimmers
            // the result there did not take.
            if (move && !e.hasResult() && !keeps)
                leaving << id;
        }
        for (const QString& id : leaving)
            openModel.erase(id);
        for (int again = 0; again < (!move && chance(40) ? 2 : 1); ++again) {
            TransferRequest r;
            r.kind = Target::Iscrizioni;
            r.spostamento = move;
            r.concentramento = job.gathering;
            for (const QString& c : job.clubs)
                r.items.append({c + QStringLiteral(" - club"), c, true});
            const TransferOutcome out = runTransfer(gara1(), gara2(), r);
            EXPECT_TRUE(out.ok) << out.error.toStdString();
            // The log tells each entry's truth; a copy repeated adds nothing.
            auto entryLines = [&out](const char* word) {
                int n = 0;
                for (const QString& l : out.log.ok)
                    n += l.startsWith(QLatin1String("Iscrizione")) && l.mid(50) == QLatin1String(word);
                return n;
            };
            EXPECT_EQ(entryLines("  inserita"), again ? 0 : inserted);
            EXPECT_EQ(entryLines(" aggiornata"), again ? inserted + updated : updated);
            EXPECT_EQ(entryLines(" aggiornata, frazionisti non cambiati: ha un risultato"), keptSwimmers);
            if (!check(again ? "the same copy again" : move ? "a move" : "a copy"))
                return false;
        }
    }
    return true;
}

} // namespace

TEST_F(TransferModel, NoJobWritesOneEntryOverAnotherAndNoEntryIsLost)
{
    // Fewer writes to the disk: the outcome of a job does not depend on them.
    for (Connection* c : {&gara1(), &gara2()})
        exec(*c, QStringLiteral("PRAGMA synchronous = OFF"));
    for (unsigned seed = 1; seed <= 300; ++seed)
        if (!sequence(seed)) {
            ADD_FAILURE() << "failing seed: " << seed;
            return;
        }
}
