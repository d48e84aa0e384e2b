#include "registry/RegistryImport.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "platform/Progress.h"
#include "platform/TextCase.h"
#include "registry/AthleteQueries.h"
#include "registry/RegistryRules.h"
#include "shell/Categories.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

namespace {

const QString kNothingChanged = QStringLiteral("Atleti e società non sono stati modificati.");

// Fields are numbered from 1 as the file's layout gives them. Each field is a text by the
// program's one rule, taken after the line is cut: a soft hyphen dropped from the whole line
// would move nothing here, but a blank made of it would.
QString field(const QStringList& f, int n)
{
    return PlainText::form(f.at(n - 1));
}

// The first four characters of the year field; stored only when they are digits.
QVariant yearValue(const QString& anno)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (!digits.match(anno).hasMatch())
        return QVariant();
    return anno.toInt();
}

// An empty value is stored as the empty text, not as no value.
QVariant asText(const QString& s)
{
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

// The columns of a kept row, written back as they were (its ID too).
const QString kAthleteColumns = QStringLiteral(
    "ID, CodAtl, Cognome, Nome, Sesso, Anno, DataNascita, CodSoc, Categoria, CategoriaKtl, AnnoTesseramento");
const QString kClubColumns = QStringLiteral("ID, CodSoc, Societa, Regione");

// The codes every entry names: an individual entry's athlete, a team's four swimmers.
const QString kEnteredCodes = QStringLiteral("SELECT CodAtl FROM Iscrizioni UNION SELECT CodAtl1 FROM Iscrizioni UNION "
                                             "SELECT CodAtl2 FROM Iscrizioni UNION SELECT CodAtl3 FROM Iscrizioni");

// How many and which, as the closing box names them: the first twenty, then how many more.
QString keptList(const QString& caption, const QStringList& which)
{
    constexpr int kNamed = 20;
    QString text = caption + Numbers::leadingBlankForm(int(which.size())) + QStringLiteral(" \u2014 ") +
                   which.mid(0, kNamed).join(QStringLiteral(", "));
    if (which.size() > kNamed)
        text += QStringLiteral(" e altri") + Numbers::leadingBlankForm(int(which.size()) - kNamed);
    return text;
}

// Rows read before the tables are emptied, written back after the file's rows.
bool writeBack(Connection& db, const QString& table, const QString& columns, const Recordset& rows,
               const QVector<int>& which)
{
    const QStringList names = columns.split(QStringLiteral(", "));
    QString marks;
    for (int i = 1; i <= names.size(); ++i)
        marks += (i > 1 ? QStringLiteral(", ?") : QStringLiteral("?")) + QString::number(i);
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns +
                        QStringLiteral(") VALUES (") + marks + u')';
    for (int row : which) {
        QVariantList v;
        for (int col = 0; col < names.size(); ++col)
            v.append(rows.valueAt(row, col));
        if (db.execute(sql, v) != 1)
            return false;
    }
    return true;
}

} // namespace

QString RegistryImport::padRegistryCode(const QString& code)
{
    if (code.isEmpty() || code.size() > 5)
        return code;
    return RegistryRules::padCode(code, 6);
}

QString RegistryImport::completedText(int athletes)
{
    return QStringLiteral("Operazione completata") + Numbers::leadingBlankForm(athletes);
}

QString RegistryImport::shortLineText(int lineNumber)
{
    return QStringLiteral("Caricamento interrotto.\n\nMeno di 16 campi alla riga ") +
           Numbers::leadingBlankForm(lineNumber);
}

QString RegistryImport::wrongFieldText(const QString& refused, int lineNumber)
{
    return QStringLiteral("Caricamento interrotto.\n\n") + refused + QStringLiteral(" non corretto alla riga ") +
           Numbers::leadingBlankForm(lineNumber) + u'\n' + kNothingChanged;
}

bool RegistryImport::parseLine(const QString& text, Line* out)
{
    // No quoting: a ";" inside a value shifts the fields after it. Values are taken as they stand.
    const QStringList f = text.split(u';');
    if (f.size() < kFields)
        return false;
    Line l;
    l.codAtl = padRegistryCode(field(f, 1));
    l.cognome = PlainText::cut(field(f, 2), 30);
    l.nome = TextCase::properCase(field(f, 3));
    l.sesso = field(f, 4);
    l.anno = field(f, 5).left(4);
    l.categoria = decodificaCategoria(QVariant(field(f, 8)));
    l.club1Code = padRegistryCode(field(f, 9));
    l.club1Name = field(f, 10);
    l.club2Code = padRegistryCode(field(f, 13));
    l.club2Name = field(f, 14);
    l.codSoc = l.club2Code.isEmpty() ? l.club1Code : l.club2Code;
    // A code of other digits (another script's, a superscript) would be stored as a code no window
    // can type and no file can carry: the line is refused. A year that is no number is stored as
    // no year, as before.
    const auto check = [&f, &l](int n, const char* what, const QString& value) {
        if (!value.isEmpty() && !Numbers::isDigits(value, int(value.size())))
            l.refused = QStringLiteral("Campo %1 - %2 [ %3 ]").arg(n).arg(QString::fromUtf8(what), field(f, n));
    };
    check(13, "Codice società", l.club2Code);
    check(9, "Codice società", l.club1Code);
    check(1, "Codice atleta", l.codAtl);
    *out = l;
    return true;
}

RegistryImport::Outcome RegistryImport::run(const QString& path, Progress* progress)
{
    NoProgress silent;
    Progress& p = progress ? *progress : silent;
    Outcome out;
    p.setCaption(QStringLiteral("Leggo il file LSQ"));
    p.setValue(0);

    AnsiText::RowsResult file = AnsiText::readRows(path, 512ll * 1024 * 1024, AnsiText::rowByNumberField(kFields, 1));
    switch (file.refusal) {
    case AnsiText::RowsResult::Refusal::None:
        break;
    case AnsiText::RowsResult::Refusal::Unreadable:
        out.result = Result::Unreadable;
        out.message = QStringLiteral("Caricamento interrotto.\n\n") + file.error + u'\n' + kNothingChanged;
        return out;
    case AnsiText::RowsResult::Refusal::NoHeader:
        out.result = Result::NoHeader;
        out.lineNumber = 1;
        out.message = QStringLiteral("Caricamento interrotto.\n\n") + file.error + u'\n' + kNothingChanged;
        return out;
    case AnsiText::RowsResult::Refusal::NotText:
        out.result = Result::NotText;
        out.message = QStringLiteral("Caricamento interrotto.\n\n") + file.error;
        return out;
    case AnsiText::RowsResult::Refusal::Empty:
    case AnsiText::RowsResult::Refusal::NoRows:
        // A file with no athlete at all would only empty the registry: nobody means that.
        out.result = Result::NoLines;
        out.message =
            QStringLiteral("Caricamento interrotto.\n\nIl file ") + path + QStringLiteral(" non contiene righe");
        return out;
    }

    // Every line is checked before the tables are touched: a short line changes nothing.
    QVector<Line> lines;
    lines.reserve(file.lines.size() - 1);
    for (qsizetype i = 1; i < file.lines.size(); ++i) {
        Line l;
        if (!parseLine(file.lines[i], &l)) {
            out.result = Result::ShortLine;
            out.lineNumber = int(i);
            out.message = shortLineText(out.lineNumber);
            return out;
        }
        if (!l.refused.isEmpty()) {
            out.result = Result::WrongField;
            out.lineNumber = int(i);
            out.message = wrongFieldText(l.refused, out.lineNumber);
            return out;
        }
        lines.append(std::move(l));
    }

    auto failed = [&out, this] {
        out.result = Result::DatabaseError;
        out.athletesAdded = out.clubsAdded = 0;
        out.message = QStringLiteral("Caricamento interrotto.\n\nErrore del database: ") + m_meet.lastError() + u'\n' +
                      kNothingChanged;
        return out;
    };

    Transaction tx(m_meet);
    if (!tx.isActive())
        return failed();

    // One swimmer, one code: a line's code is stored as the meet's entries hold it, leading zeros
    // aside (an entries file stores seven digits where this file gives six), so every entry keeps
    // its athlete; an athlete no entry names is replaced whole and takes the file's form. A number
    // entered in two forms is not guessed: the line keeps the file's form and the box names it.
    AthleteQueries::HeldCodes heldForms;
    if (!heldForms.read(m_meet, kEnteredCodes))
        return failed();
    QStringList twice;
    QSet<QString> fileCodes;
    QSet<QString> fileClubs;
    for (Line& l : lines) {
        const auto h = heldForms.find(l.codAtl);
        if (h.verdict == AthleteQueries::HeldCode::Verdict::Held)
            l.codAtl = h.code;
        else if (h.verdict == AthleteQueries::HeldCode::Verdict::Ambiguous && !twice.contains(l.codAtl))
            twice.append(l.codAtl);
        fileCodes.insert(l.codAtl);
        fileClubs.insert(l.club1Code);
        if (!l.club2Code.isEmpty())
            fileClubs.insert(l.club2Code);
    }

    // An athlete an entry names stays when the file lacks him (another code this issue, a guest
    // club's swimmer, one added at the entry window), and so does a club an entry or a kept
    // athlete names: an entry never loses its swimmer or club to a registry.
    Recordset keptAthletes(QString(), &m_meet);
    if (!keptAthletes.open(QStringLiteral("SELECT ") + kAthleteColumns +
                           QStringLiteral(" FROM Atleti WHERE CodAtl IN (") + kEnteredCodes +
                           QStringLiteral(") ORDER BY ID")))
        return failed();
    QSet<QString> keptClubCodes;
    {
        Recordset entryClubs(QString(), &m_meet);
        if (!entryClubs.open(QStringLiteral("SELECT DISTINCT CodSoc FROM Iscrizioni")))
            return failed();
        for (int row = 0; row < entryClubs.recordCount(); ++row)
            keptClubCodes.insert(entryClubs.valueAt(row, 0).toString());
    }
    QVector<int> keptAthleteRows;
    QStringList keptAthleteNames;
    for (int row = 0; row < keptAthletes.recordCount(); ++row) {
        const QString code = keptAthletes.valueAt(row, QStringLiteral("CodAtl")).toString();
        if (fileCodes.contains(code))
            continue;
        keptAthleteRows.append(row);
        keptClubCodes.insert(keptAthletes.valueAt(row, QStringLiteral("CodSoc")).toString());
        keptAthleteNames.append(code + u' ' + keptAthletes.valueAt(row, QStringLiteral("Cognome")).toString() + u' ' +
                                keptAthletes.valueAt(row, QStringLiteral("Nome")).toString());
    }
    Recordset keptClubs(QString(), &m_meet);
    if (!keptClubs.open(QStringLiteral("SELECT ") + kClubColumns + QStringLiteral(" FROM Societa ORDER BY ID")))
        return failed();
    QVector<int> keptClubRows;
    QStringList keptClubNames;
    for (int row = 0; row < keptClubs.recordCount(); ++row) {
        const QString code = keptClubs.valueAt(row, QStringLiteral("CodSoc")).toString();
        // A club code held twice is written back once, as a lookup finds it: its first row.
        if (code.isEmpty() || !keptClubCodes.contains(code) || fileClubs.contains(code))
            continue;
        keptClubCodes.remove(code);
        keptClubRows.append(row);
        keptClubNames.append(code + u' ' + keptClubs.valueAt(row, QStringLiteral("Societa")).toString());
    }

    if (m_meet.execute(QStringLiteral("DELETE FROM Atleti")) < 0 ||
        m_meet.execute(QStringLiteral("DELETE FROM Societa")) < 0)
        return failed();

    const QString insertClub = QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)");
    const QString insertAthlete = QStringLiteral(
        "INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, Categoria, CodSoc) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // The tables were emptied above, so the clubs present are those this load has added.
    QSet<QString> clubs;
    auto addClub = [&](const QString& code, const QString& name) {
        if (clubs.contains(code))
            return true;
        if (m_meet.execute(insertClub, {asText(code), asText(name)}) < 0)
            return false;
        clubs.insert(code);
        ++out.clubsAdded;
        return true;
    };

    int tick = 1;
    int shown = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (!addClub(l.club1Code, l.club1Name))
            return failed();
        if (!l.club2Code.isEmpty() && !addClub(l.club2Code, l.club2Name))
            return failed();
        if (m_meet.execute(insertAthlete, {asText(l.codAtl), asText(l.cognome), asText(l.nome), asText(l.sesso),
                                           yearValue(l.anno), asText(l.categoria), asText(l.codSoc)}) < 0)
            return failed();
        ++out.athletesAdded;
        const int lineNumber = i + 1;
        if (++tick > 999) {
            tick = 1;
            p.setCaption(QStringLiteral("Caricamento Atleti. Riga ") + Numbers::leadingBlankForm(lineNumber));
        }
        // The bar moves every tenth line; setting it on every line would show nothing more.
        const int percent = tick * 100 / 1000;
        if (percent != shown) {
            p.setValue(percent);
            shown = percent;
        }
    }
    if (!writeBack(m_meet, QStringLiteral("Atleti"), kAthleteColumns, keptAthletes, keptAthleteRows) ||
        !writeBack(m_meet, QStringLiteral("Societa"), kClubColumns, keptClubs, keptClubRows))
        return failed();
    if (!tx.commit())
        return failed();
    out.result = Result::Completed;
    out.athletesKept = int(keptAthleteRows.size());
    out.clubsKept = int(keptClubRows.size());
    out.message = completedText(out.athletesAdded);
    if (!keptAthleteNames.isEmpty())
        out.message += QStringLiteral("\n\n") +
                       keptList(QStringLiteral("Atleti iscritti non presenti nel file, mantenuti:"), keptAthleteNames);
    if (!keptClubNames.isEmpty())
        out.message += QStringLiteral("\n\n") +
                       keptList(QStringLiteral("Società delle iscrizioni non presenti nel file, mantenute:"),
                                keptClubNames);
    if (!twice.isEmpty())
        out.message += QStringLiteral("\n\n") +
                       keptList(QStringLiteral("Codici che la manifestazione ha in più forme, caricati come nel file:"),
                                twice);
    return out;
}
