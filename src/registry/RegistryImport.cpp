#include "registry/RegistryImport.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "platform/Progress.h"
#include "platform/TextCase.h"
#include "registry/RegistryRules.h"
#include "shell/Categories.h"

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
    if (!tx.commit())
        return failed();
    out.result = Result::Completed;
    out.message = completedText(out.athletesAdded);
    return out;
}
