#include "entryfiles/EntriesFileReader.h"

#include "entryfiles/EntriesFileLayout.h"
#include "entryfiles/ImportFile.h"
#include "entryfiles/WorkTable.h"
#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "platform/TextCase.h"
#include "registry/RegistryRules.h"
#include "shell/Categories.h"
#include "shell/Events.h"
#include "shell/SwimTimes.h"

namespace L = EntriesFileLayout;

namespace {

// Fields of the layout, numbered from 1 as the federation numbers its columns. Each field is a
// text by the program's one rule once the line is cut, never before: a soft hyphen (byte AD)
// or a no-break blank (A0) inside a name keeps every later column where it was.
class Fields
{
public:
    explicit Fields(const QString& line) : m_f(line.split(u';'))
    {
        for (QString& f : m_f)
            f = PlainText::form(f);
    }
    int count() const { return int(m_f.size()); }
    QString operator()(int n) const { return n >= 1 && n <= m_f.size() ? m_f[n - 1] : QStringLiteral(""); }

private:
    QStringList m_f;
};

QString lineNo(int n)
{
    return Numbers::leadingBlankForm(n);
}

// Digits 0-9 only (an empty field too), by the one routine: a superscript or another script's
// digit is no digit of a code, a time or a number.
bool allDigits(const QString& s)
{
    return Numbers::isDigits(s, int(s.size()));
}

// A date must be at least eight characters long and begin with the eight digits yyyymmdd.
bool dateFails(const QString& d)
{
    return d.size() < 8 || !allDigits(d.left(8));
}

// Codes shorter than the meet's width get leading zeros; empty and longer codes stay as read.
QString padCode(const QString& code, int width)
{
    return code.isEmpty() ? code : RegistryRules::padCode(code, width);
}

QString entryTime(const QString& field, bool* refused)
{
    *refused = false;
    if (field.isEmpty())
        return QStringLiteral("99.99.99");
    if (!allDigits(field)) {
        *refused = true;
        return QString();
    }
    bool zero = true;
    for (QChar c : field)
        zero = zero && c == u'0';
    if (zero)
        return QStringLiteral("99.99.99");
    // The field is a number: a spreadsheet writes 013456 as 13456. Zeros put back in front make it
    // the six digits mmsscc it stands for (01.34.56), never another time (13.45.60).
    const QString digits = field.size() < 6 ? QString(6 - field.size(), u'0') + field : field;
    const QString time = normalizzaTempo(digits.mid(0, 2) + u'.' + digits.mid(2, 2) + u'.' + digits.mid(4, 2));
    // Read as mmsscc, a field must give a time a clock shows, as in the results file: six digits
    // past a minute's seconds would sort before a minute, and a short field completes to a text
    // such as "06.0..00" ("65") or 00.65.00 ("6500"). A longer field is read from its first six
    // digits alone, so those six are what must be a clock's time ("0065001" is 00.65.00).
    if (!isSixDigitTime(time.mid(0, 2) + time.mid(3, 2) + time.mid(6, 2))) {
        *refused = true;
        return QString();
    }
    return time;
}

} // namespace

QString EntriesFileReader::stopMessage(const QString& reason)
{
    return QStringLiteral("Caricamento interrotto.\r\n\r\n") + reason;
}

EntriesFileReader::Line EntriesFileReader::convert(const QString& text, int n, const Options& options)
{
    Line out;
    const Fields f(text);
    // Column 34 must exist although it is not read; an empty line has no fields at all.
    if (f.count() < L::kMinimumColumns) {
        out.message = stopMessage(QStringLiteral("Meno di 33 campi alla riga ") + lineNo(n));
        return out;
    }

    WorkRow& r = out.row;
    r.numRiga = n;
    r.gara = codiceGaraDaNumero(f(L::CodiceGara));
    if (r.gara == QLatin1String("RA50") && options.cod30Stile3000)
        r.gara = QStringLiteral("SL3000");
    const bool relay = r.gara.size() >= 4 && r.gara[3] == u'X';
    // A relay row carries its swimmers and team number up to column 59.
    if (relay && f.count() < L::kMinimumRelayColumns) {
        out.message = stopMessage(QStringLiteral("Meno di 59 campi alla riga ") + lineNo(n));
        return out;
    }
    out.hasRow = true;
    r.codGaraKTL = f(L::CodiceGara);
    r.sessoGara = f(L::SessoGaraProgramma);
    r.categoriaGara = TextCase::properCaseAsIndex(decodificaCategoria(f(L::CategoriaGaraProgramma)));
    r.livelloGara = QStringLiteral("");
    r.dataGara = f(L::DataGiornata);
    const QString annoDal = f(L::AnnoNascitaGaraDal);
    r.annoGara = Numbers::readsAsNumber(annoDal) && annoDal != QLatin1String("____") ? annoDal : QStringLiteral("");
    r.flagStaffetta = relay ? QStringLiteral("S") : QStringLiteral("A");
    if (relay)
        r.progrStaf = f(L::ProgressivoSquadraStaffetta);
    r.tipoAtl = f(L::TipoAtleta);
    r.sessoAtl = f(L::SessoAtleta);
    r.codAtl = padCode(f(L::CodiceAtleta), 7);
    r.cognome = PlainText::cut(TextCase::capitals(f(L::CognomeAtleta)), 30);
    r.nome = PlainText::cut(TextCase::properCase(f(L::NomeAtleta)), 30);
    r.dataNascitaAtl = f(L::DataNascitaAtleta);
    r.anno = r.dataNascitaAtl.left(4);
    r.categoriaAtl = decodificaCategoria(f(L::CategoriaAtleta));
    r.codSoc = padCode(f(L::CodiceSocieta), 6);
    r.societa = PlainText::cut(TextCase::capitals(f(L::DenominazioneSocieta)), 30);
    if (Numbers::readsAsNumber(f(L::NumeroCartellino)))
        r.numerocartellino = f(L::NumeroCartellino);
    bool timeRefused = false;
    const QString time = entryTime(f(L::TempoIscrizione), &timeRefused);
    if (!time.isEmpty())
        r.tempoIscrizione = time;
    if (relay) {
        for (int k = 0; k < 4; ++k) {
            WorkRow::Member& m = r.members[k];
            m.codAtl = padCode(f(L::legColumn(k, L::LegCodice)), 7);
            m.cognome = f(L::legColumn(k, L::LegCognome));
            m.nome = TextCase::properCase(f(L::legColumn(k, L::LegNome)));
            m.sesso = f(L::legColumn(k, L::LegSesso));
            m.dataNascita = f(L::legColumn(k, L::LegDataNascita));
            m.categoria = decodificaCategoria(f(L::legColumn(k, L::LegCategoria)));
        }
    }
    r.codParte = f(L::CodiceParte);

    // Every test runs; the last one that fails gives the message.
    QString failure;
    auto fail = [&](const char* opening, const QString& value, const char* closing) {
        failure = QString::fromUtf8(opening) + value + QString::fromUtf8(closing) + lineNo(n);
    };
    const char* wrong = " ]  non corretto alla riga ";
    const char* wrongDate = " ]  non corretta alla riga ";
    const bool individual = r.flagStaffetta == QLatin1String("A");
    if (r.gara == QLatin1String("???"))
        fail("Campo 4 - Codice gara [ ", f(L::CodiceGara), wrong);
    // A code of other digits than 0-9 would be stored, and written again, as question marks.
    if (!allDigits(f(L::CodiceAtleta)))
        fail("Campo 7 - Codice atleta [ ", f(L::CodiceAtleta), wrong);
    if (!allDigits(f(L::CodiceSocieta)))
        fail("Campo 11 - Codice società [ ", f(L::CodiceSocieta), wrong);
    for (int k = 0; relay && k < 4; ++k)
        if (!allDigits(f(L::legColumn(k, L::LegCodice))))
            fail(QStringLiteral("Campo %1 - Codice atleta [ ").arg(L::legColumn(k, L::LegCodice)).toUtf8().constData(),
                 f(L::legColumn(k, L::LegCodice)), wrong);
    if (individual && r.tipoAtl != QLatin1String("A") && r.tipoAtl != QLatin1String("M") &&
        r.tipoAtl != QLatin1String("P"))
        fail("Campo 1 - Tipo atleta [ ", f(L::TipoAtleta), wrong);
    if (individual && r.sessoAtl != QLatin1String("M") && r.sessoAtl != QLatin1String("F"))
        fail("Campo 2 - Sesso atleta [ ", f(L::SessoAtleta), wrong);
    if (r.sessoGara != QLatin1String("M") && r.sessoGara != QLatin1String("F") && r.sessoGara != QLatin1String("X"))
        fail("Campo 22 - Sesso gara [ ", f(L::SessoGaraProgramma), wrong);
    if (!r.cognome.isEmpty() && dateFails(r.dataNascitaAtl))
        fail("Campo 10 - Data di nascita atleta [ ", f(L::DataNascitaAtleta), wrongDate);
    static const char* const memberTexts[4] = {
        "Campo 37 - Data di nascita atleta [ ", "Campo 42 - Data di nascita atleta [ ",
        "Campo 47 - Data di nascita atleta [ ", "Campo 52 - Data di nascita atleta [ "};
    for (int k = 0; k < 4; ++k) {
        const WorkRow::Member& m = r.members[k];
        if (!m.cognome.isEmpty() && dateFails(m.dataNascita))
            fail(memberTexts[k], f(L::legColumn(k, L::LegDataNascita)), wrongDate);
    }
    if (relay && !allDigits(r.progrStaf))
        fail("Campo 59 - Progressivo squadra staffetta [ ", f(L::ProgressivoSquadraStaffetta), wrong);
    if (dateFails(r.dataGara))
        fail("Campo 32 - Data manifestazione [ ", f(L::DataGiornata), wrongDate);
    // A time with other characters than digits would be stored as no time without a word, and
    // one past a minute's seconds as a time faster than it is, or as no time at all.
    if (timeRefused)
        fail("Campo 15 - Tempo iscrizione [ ", f(L::TempoIscrizione), wrong);
    if (!failure.isEmpty())
        out.message = stopMessage(failure);
    return out;
}

EntriesFileReader::Outcome EntriesFileReader::read(Connection& db, const QString& path, const Options& options,
                                                   const CountShown& countShown)
{
    Outcome out;
    auto databaseFailure = [&db, &out]() {
        out.rows = 0;
        out.message = stopMessage(QStringLiteral("Errore del database: ") + db.lastError());
        return out;
    };

    Transaction tx(db);
    if (!tx.isActive() || !WorkTable::empty(db))
        return databaseFailure();

    // The whole file is looked at before any row is added, so a file that is not an entries
    // file at all leaves the work table empty.
    const ImportFile::Lines file =
        ImportFile::read(path, AnsiText::rowByNumberField(L::kMinimumColumns, L::CodiceGara));
    const QString& refusal = file.refusal;
    if (!refusal.isEmpty()) {
        out.message = stopMessage(refusal);
        if (!tx.commit())
            return databaseFailure();
        return out;
    }

    int lastShown = 0;
    // Line 1 is the header (the read above refused a file whose line 1 is a row).
    for (qsizetype i = 1; i < file.lines.size(); ++i) {
        Line line = convert(file.lines[i], out.rows + 1, options);
        if (line.hasRow) {
            if (!WorkTable::insert(db, line.row)) {
                const Outcome failed = databaseFailure();
                tx.rollback();
                WorkTable::empty(db);
                return failed;
            }
            ++out.rows;
        }
        if (out.rows - lastShown == 100) {
            lastShown = out.rows;
            if (countShown)
                countShown(out.rows);
        }
        if (!line.message.isEmpty()) {
            out.message = line.message;
            break;
        }
    }
    if (!tx.commit()) {
        const Outcome failed = databaseFailure();
        WorkTable::empty(db);
        return failed;
    }
    out.completed = out.message.isEmpty();
    return out;
}
