// The event key a save writes into an individual entry: the rule itself, and a scan of the
// program's sources that finds every save of an entry whose key boxes an athlete lookup fills and
// shows that each one decides its key through the rule.

#include "entries/EntryKey.h"
#include "support/SourceScan.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(EntryKey, AStoredEntryKeepsItsKeyButForTheOperatorsChoices)
{
    const EventKey stored{QStringLiteral("SL50 "), QStringLiteral("f"), QStringLiteral("ESORDIENTI A"), QString(),
                          QStringLiteral("Finali")};
    const EventKey boxes{QStringLiteral("DO50"), QStringLiteral("M"), QStringLiteral("Ragazzi"), QStringLiteral("2010"),
                         QString()};
    const struct
    {
        EntryKey::Choices chosen;
        EventKey expected;
    } cases[] = {
        {{}, stored},
        {{.sesso = true}, {stored.gara, boxes.sesso, stored.categoria, stored.anno, stored.livello}},
        {{.gara = true, .livello = true}, {boxes.gara, stored.sesso, stored.categoria, stored.anno, boxes.livello}},
        {{.categoria = true, .anno = true}, {stored.gara, stored.sesso, boxes.categoria, boxes.anno, stored.livello}},
        {{true, true, true, true, true}, boxes},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntryKey::keyToSave(stored, boxes, c.chosen), c.expected);
    EXPECT_EQ(EntryKey::keyToSave(std::nullopt, boxes, {}), boxes) << "a new entry takes its boxes";
}

// ---------------------------------------------------------------- the scan

QSet<QString> boxesWritten(const QString& code)
{
    static const QRegularExpression write(
        QStringLiteral("\\b(cbo\\w+)\\s*->\\s*(?:setCurrentIndex|setCurrentText|setEditText)\\s*\\(|"
                       "\\b(?:mostraVoce|showValue|scegliValore)\\s*\\(\\s*(cbo\\w+)"));
    QSet<QString> out;
    for (auto m = write.globalMatch(code); m.hasNext();) {
        const auto hit = m.next();
        out.insert(hit.captured(1).isEmpty() ? hit.captured(2) : hit.captured(1));
    }
    return out;
}

QSet<QString> boxesRead(const QString& code)
{
    static const QRegularExpression read(
        QStringLiteral("\\b(cbo\\w+)\\s*->\\s*(?:currentText|currentIndex|currentData|itemText)\\s*\\("));
    QSet<QString> out;
    for (auto m = read.globalMatch(code); m.hasNext();)
        out.insert(m.next().captured(1));
    return out;
}

// The boxes whose values a function hands back (a key made of its boxes).
QSet<QString> boxesReturned(const QString& code)
{
    static const QRegularExpression ret(QStringLiteral("\\breturn\\b[^;]*"));
    QSet<QString> out;
    for (auto m = ret.globalMatch(code); m.hasNext();)
        out.unite(boxesRead(m.next().captured(0)));
    return out;
}

struct EntrySave
{
    QString place; // file:line class::function
    bool throughTheRule;
};

// Every function that saves an individual entry's event sex from boxes an athlete lookup fills.
// A lookup is a handler "..._Validate"; the boxes it fills are those it writes, itself or through
// a function of its class that it calls. A save reads such a box (itself, or through a function
// of its class that hands the box's value back) and calls a writer of the SessoGara column (a
// function that writes it, or calls one).
// It goes through the rule when it, or a function it calls, calls EntryKey::keyToSave.
QVector<EntrySave> entrySaves(const QVector<Function>& all)
{
    QHash<QString, QVector<const Function*>> ofClass;
    for (const Function& f : all)
        if (!f.cls.isEmpty())
            ofClass[f.cls].append(&f);
    auto sameClass = [&](const Function& f, const QString& name) -> const Function* {
        for (const Function* g : ofClass.value(f.cls))
            if (g->name == name)
                return g;
        return nullptr;
    };
    // Boxes filled by a lookup, per class.
    QHash<QString, QSet<QString>> filled;
    for (const Function& f : all) {
        if (f.cls.isEmpty() || !f.name.endsWith(QLatin1String("_Validate")))
            continue;
        QSet<QString> boxes = boxesWritten(f.code);
        for (const QString& c : callsIn(f.code))
            if (const Function* g = sameClass(f, c))
                boxes.unite(boxesWritten(g->code));
        filled[f.cls].unite(boxes);
    }
    // Writers of the event sex, and the functions that reach the rule: both closed over callers.
    static const QRegularExpression writesSex(
        QStringLiteral("\"SessoGara\\s*=\\s*\\?\"|\\bSET\\s+(?:\\w+\\s*=\\s*\\?\\s*,\\s*)*SessoGara\\s*=|"
                       "\\b(?:add|set|setValue)\\s*\\(\\s*(?:QStringLiteral\\s*\\(\\s*)?\"SessoGara\"|"
                       "INSERT\\s+INTO\\s+Iscrizioni\\s*\\([^)]*SessoGara"));
    static const QRegularExpression rule(QStringLiteral("\\bkeyToSave\\s*\\("));
    // Over the functions outside the windows (queries, savers): a window's function is where a
    // save starts, and its handlers call one another by names too common to follow.
    auto isWindow = [](const Function& f) { return f.cls.startsWith(QLatin1String("frm")); };
    auto closure = [&all, &isWindow](QSet<QString> names) {
        for (bool grown = true; grown;) {
            grown = false;
            for (const Function& f : all)
                if (!isWindow(f) && !names.contains(f.name) && callsIn(f.code).intersects(names)) {
                    names.insert(f.name);

                    grown = true;
                }
        }
        return names;
    };
    QSet<QString> writers, reachRule;
    for (const Function& f : all) {
        if (isWindow(f))
            continue;
        if (f.raw.contains(writesSex))
            writers.insert(f.name);
        if (f.code.contains(rule))
            reachRule.insert(f.name);
    }
    writers = closure(writers);
    reachRule = closure(reachRule);

    QVector<EntrySave> out;
    for (const Function& f : all) {
        const QSet<QString> boxes = filled.value(f.cls);
        if (boxes.isEmpty() || f.name.endsWith(QLatin1String("_Validate")))
            continue;
        const QSet<QString> calls = callsIn(f.code);
        QSet<QString> read = boxesRead(f.code);
        for (const QString& c : calls)
            if (const Function* g = sameClass(f, c))
                read.unite(boxesReturned(g->code));
        if (!read.intersects(boxes) || !calls.intersects(writers))
            continue;
        out.append({f.file + u':' + QString::number(f.line) + u' ' + f.cls + QStringLiteral("::") + f.name,
                    f.code.contains(rule) || calls.intersects(reachRule)});
    }
    return out;
}

QStringList offTheRule(const QVector<EntrySave>& saves)
{
    QStringList out;
    for (const EntrySave& s : saves)
        if (!s.throughTheRule)
            out << s.place;
    return out;
}

} // namespace

// Every save of an individual entry whose key boxes a lookup fills decides the key it writes by
// the one rule: the entry window's individual save and the results window's individual save.
TEST(EntryKey, EverySaveOfAnEntryFromBoxesALookupFillsGoesThroughTheRule)
{
    QVector<Function> all;
    const int files = forEachSource([&all](const QString& relative, const QString& text) {
        if (relative.endsWith(QLatin1String(".cpp")))
            all += functionsOf(relative, text);
    });
    ASSERT_GT(files, 100);
    const QVector<EntrySave> saves = entrySaves(all);
    QStringList found;
    for (const EntrySave& s : saves)
        found << s.place.section(u' ', 1);
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("frmIscrizioneAtleti::salvaIscrizione"),
                                  QStringLiteral("frmRisultatiPerCodice::salvaRisultato")}))
        << saves.size();
    EXPECT_EQ(offTheRule(saves).join(u'\n').toStdString(), "");
}

// The scan itself: what makes a save of interest and what takes it through the rule.
TEST(EntryKey, TheSaveScanTellsASaveThroughTheRuleFromOneAround)
{
    const char* lookup = "void frmX::txtCodAtl_Validate() { if (a) mostraVoce(cboSessoGara, s); sesso(); }\n"
                         "void frmX::sesso() { cboCategoriaGara->setCurrentIndex(1); }\n"
                         "bool writeRow(Connection& c, const E& e) { add(\"SessoGara\", e.sesso); return true; }\n"
                         "EventKey keyToSave(const EventKey& k) { return k; }\n";
    const struct
    {
        const char* save;
        QStringList offTheRule;
        int saves;
    } cases[] = {
        // The box read directly, the writer called directly.
        {"void frmX::salva() { e.sesso = cboSessoGara->currentText(); writeRow(db, e); }", {"x.cpp:5 frmX::salva"}, 1},
        {"void frmX::salva() { const EventKey k = keyToSave(box()); writeRow(db, k); }\n"
         "EventKey frmX::box() const { return {cboGara->currentText(), cboSessoGara->currentText()}; }",
         {},
         1},
        // Through a helper of the class and a writer that takes the rule itself.
        {"void frmX::salva() { save(db, chiave()); }\n"
         "EventKey frmX::chiave() const { return {cboCategoriaGara->currentText()}; }\n"
         "bool save(Connection& c, const EventKey& k) { const EventKey s = keyToSave(k); return writeRow(c, s); }",
         {},
         1},
        // A helper that only looks at a box hands nothing to the save.
        {"void frmX::salva() { mostra(); writeRow(db, e); }\n"
         "void frmX::mostra() { if (cboSessoGara->currentText().isEmpty()) hide(); }",
         {},
         0},
        // A box no lookup fills, or no write of the event sex, is no such save.
        {"void frmX::salva() { e.sesso = cboSessoStaf->currentText(); writeRow(db, e); }", {}, 0},
        {"void frmX::salva() { e.sesso = cboSessoGara->currentText(); print(e); }", {}, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(lookup) + QString::fromUtf8(c.save);
        const QVector<EntrySave> saves = entrySaves(functionsOf(QStringLiteral("x.cpp"), text));
        EXPECT_EQ(saves.size(), c.saves) << c.save;
        EXPECT_EQ(offTheRule(saves), c.offTheRule) << c.save;
    }
}
