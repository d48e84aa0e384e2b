#include "resultfiles/ResultsFileReader.h"

#include "entryfiles/EntriesFileReader.h"
#include "entryfiles/ImportFile.h"
#include "entryfiles/WorkTable.h"
#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "platform/Progress.h"
#include "platform/TextCase.h"
#include "registry/AthleteQueries.h"
#include "registry/RegistryRules.h"
#include "resultfiles/ResultsFileLayout.h"
#include "shell/Categories.h"
#include "shell/Events.h"
#include "shell/SwimTimes.h"

namespace L = ResultsFileLayout;

namespace {

QString number(int n)
{
    return Numbers::leadingBlankForm(n);
}

// Codes shorter than the meet's width get leading zeros; empty and longer codes stay as read.
QString padCode(const QString& code, int width)
{
    return code.isEmpty() ? code : RegistryRules::padCode(code, width);
}

} // namespace

ResultsFileReader::Line ResultsFileReader::convert(Connection& db, const QString& text, int n)
{
    Line out;
    const QStringList f = text.split(u';');
    // Each field is a text by the program's one rule, once the line is cut.
    auto field = [&f](int k) { return k <= f.size() ? PlainText::form(f[k - 1]) : QStringLiteral(""); };
    // The federation's own message names 29 fields although 28 are enough.
    if (f.size() < L::kMinimumFields) {
        out.message = EntriesFileReader::stopMessage(QStringLiteral("Meno di 29 campi alla riga ") + number(n));
        return out;
    }
    out.hasRow = true;
    out.meetName = field(L::NomeManifestazione);
    WorkRow& r = out.row;
    r.numRiga = n;
    r.gara = codiceGaraDaNumero(field(L::CodiceGara));
    r.codGaraKTL = field(L::CodiceGara);
    r.sessoGara = field(L::SessoGara);
    r.categoriaGara = TextCase::properCaseAsIndex(decodificaCategoria(field(L::CategoriaGaraProgramma)));
    r.livelloGara = field(L::LivelloGara);
    r.dataGara = field(L::DataGara);
    r.progrStaf = field(L::ProgressivoSocietaStaffetta);
    r.numerocartellino = field(L::NumeroCartellino);
    const QString anno = field(L::DallAnnoNascita);
    r.annoGara = Numbers::readsAsNumber(anno) && anno != QLatin1String("____") ? anno : QStringLiteral("");
    r.flagStaffetta = r.gara.size() >= 4 && r.gara[3] == u'X' ? QStringLiteral("S") : QStringLiteral("A");
    r.codAtl = padCode(field(L::CodiceAtleta), 7);
    r.cognome = field(L::Cognome);
    r.nome = TextCase::properCase(field(L::Nome));
    r.codSoc = padCode(field(L::CodiceSocieta), 6);
    r.societa = PlainText::cut(TextCase::capitals(field(L::DenominazioneSocieta)), 29);
    const QString t = field(L::TempoRisultato);
    // A time field is empty or six digits mmsscc that a clock shows ("999999" is the no-time).
    const bool timeReads = t.isEmpty() || isSixDigitTime(t);
    if (timeReads && !t.isEmpty())
        r.tempoConseguito = normalizzaTempo(t.mid(0, 2) + u'.' + t.mid(2, 2) + u'.' + t.mid(4, 2));
    r.tipoRisultato = field(L::TipoRisultato);
    r.tipoAtl = field(L::Status);
    r.sessoAtl = field(L::MotivazioneSqualifica);
    if (!field(L::Passaggio).isEmpty())
        r.passaggio = field(L::Passaggio);
    r.tempoIscrizione = QStringLiteral("99.99.99");

    // Every test runs; the last one that fails gives the message.
    QString failure;
    if (!r.codAtl.isEmpty()) {
        // The file writes a code as its number alone, and a meet holds six-digit codes (the registry
        // import) beside seven-digit ones: the row is the athlete the meet holds under that number,
        // found by the one rule of typed codes.
        const AthleteQueries::HeldCode held = AthleteQueries::codeAsHeld(db, r.codAtl);
        if (held.verdict == AthleteQueries::HeldCode::Verdict::Held)
            r.codAtl = held.code;
        db.setError(QString());
        const QVariant categoria = db.scalar(
            QStringLiteral("SELECT coalesce(Categoria, '') FROM Atleti WHERE CodAtl = ?1 ORDER BY ID LIMIT 1"),
            {r.codAtl});
        if (!db.lastError().isEmpty())
            failure = QStringLiteral("Errore del database: ") + db.lastError();
        else if (categoria.isNull())
            failure = QStringLiteral("Atleta codice ") + r.codAtl + QStringLiteral(" alla riga ") + number(n) +
                      QStringLiteral(" non presente");
        else
            r.categoriaAtl = categoria.toString();
    }
    if (r.gara == QLatin1String("???"))
        failure = QStringLiteral("Campo 4 - Codice gara [ ") + field(L::CodiceGara) +
                  QStringLiteral(" ]  non corretto alla riga ") + number(n);
    if (r.sessoGara != QLatin1String("M") && r.sessoGara != QLatin1String("F") && r.sessoGara != QLatin1String("X"))
        failure = QStringLiteral("Campo 22 - Sesso gara [ ") + field(L::SessoGara) +
                  QStringLiteral(" ]  non corretto alla riga ") + number(n);
    // A number, code or date of other digits (another script's) would be stored as a value no window
    // can type and no file can carry: the line is refused, as the entries file's reader does.
    // The athlete code and the card number are written in the number form, where a negative code
    // (0000-12) keeps its sign (-12): the sign before the digits reads back, padded as a code.
    const auto otherThanDigits = [&field](int k) {
        QString v = field(k);
        if ((k == L::CodiceAtleta || k == L::NumeroCartellino) && v.startsWith(u'-'))
            v.remove(0, 1);
        return !field(k).isEmpty() && (v.isEmpty() || !Numbers::isDigits(v, int(v.size())));
    };
    static const std::pair<int, const char*> numbers[] = {
        {L::NumeroCartellino, "Numero cartellino"},
        {L::Passaggio, "Passaggio"},
        {L::ProgressivoSocietaStaffetta, "Progressivo società staffetta"},
        {L::CodiceSocieta, "Codice società"},
        {L::CodiceAtleta, "Codice atleta"},
    };
    for (const auto& [k, what] : numbers)
        if (otherThanDigits(k))
            failure = QStringLiteral("Campo %1 - %2 [ %3 ]  non corretto alla riga ")
                          .arg(k)
                          .arg(QString::fromUtf8(what), field(k)) +
                      number(n);
    if (r.dataGara.size() < 8 || !Numbers::isDigits(r.dataGara.left(8), 8))
        failure = QStringLiteral("Campo 32 - Data manifestazione [ ") + field(L::DataGara) +
                  QStringLiteral(" ]  non corretta alla riga ") + number(n);
    // A time cut into pairs whatever it holds would be stored as another time, or as none.
    if (!timeReads)
        failure = QStringLiteral("Campo 16 - Tempo risultato [ ") + t + QStringLiteral(" ]  non corretto alla riga ") +
                  number(n);
    if (!failure.isEmpty())
        out.message = EntriesFileReader::stopMessage(failure);
    return out;
}

ResultsFileReader::Outcome ResultsFileReader::read(Connection& db, const QString& path, Progress& progress)
{
    Outcome out;
    auto databaseFailure = [&db, &out]() {
        out = Outcome();
        out.message = EntriesFileReader::stopMessage(QStringLiteral("Errore del database: ") + db.lastError());
        return out;
    };
    progress.setCaption(QStringLiteral("Leggo il file CSV KTL ROMA"));
    Transaction tx(db);
    if (!tx.isActive() || !WorkTable::empty(db))
        return databaseFailure();

    // A file that is not a results file at all leaves the work table empty.
    const ImportFile::Lines file = ImportFile::read(path, AnsiText::rowByNumberField(L::kMinimumFields, L::CodiceGara));
    if (!file.ok()) {
        out.message = EntriesFileReader::stopMessage(file.refusal);
        if (!tx.commit())
            return databaseFailure();
        return out;
    }

    int counter = 1;
    // Line 1 is the header (the read above refused a file whose line 1 is a row).
    for (qsizetype i = 1; i < file.lines.size(); ++i) {
        Line line = convert(db, file.lines[i], out.rows + 1);
        if (line.hasRow) {
            if (!WorkTable::insert(db, line.row)) {
                const Outcome failed = databaseFailure();
                tx.rollback();
                WorkTable::empty(db);
                return failed;
            }
            ++out.rows;
            if (out.meetName.isEmpty())
                out.meetName = line.meetName;
        }
        if (++counter > 99) {
            counter = 1;
            progress.setCaption(QStringLiteral("Caricamento risultati. Riga ") + number(out.rows));
        }
        // The bar is drawn at every eleventh line: drawing it at every line would double the load.
        if (counter % 11 == 0)
            progress.setValue(counter);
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
