/*
 * Builds the spreadsheet export of the open meet's results. mnuExcel_Click checks that a meet is
 * open, has riempiFoglioRisultati fill a sheet inside a ReadCheck scope, and only then shows or
 * writes the file. The filler walks the entries through shared recordsets and skips entries that
 * ResultRule does not rank as timed. It writes one row per remaining entry and, for a relay with a
 * first swimmer and a third split, a second row for the first leg, built with garaPrimaFrazione
 * and passaggioPrimaFrazione. The small helpers turn stored times, birth years and relay codes
 * into what the sheet shows.
 */
#include "resultfiles/ResultsSpreadsheet.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/ReadCheck.h"
#include "platform/Spreadsheet.h"
#include "shell/Categories.h"
#include "shell/FirstRowJoins.h"
#include "shell/Globals.h"
#include "shell/ResultRule.h"
#include "shell/deOrvex.h"

namespace {

// The first athlete and club row of each code: a code held twice never writes a result twice.
const QString kEntries = QStringLiteral("SELECT Iscrizioni.*, Atleti.Cognome, Atleti.nome, Atleti.anno, Atleti.sesso, "
                                        "Societa.societa FROM Iscrizioni") +
                         FirstRowJoins::atleta(QStringLiteral("Iscrizioni")) +
                         FirstRowJoins::societa(QStringLiteral("Iscrizioni")) +
                         QStringLiteral(" ORDER BY gara, sesso, tempoconseguito ");

// Looks up one athlete code, taking the lowest ID when the code is held more than once; it is
// bound by the first-leg row of a relay.
const QString kAthlete = QStringLiteral("SELECT * FROM Atleti WHERE CodAtl = ? ORDER BY ID LIMIT 1");

// A text made of pieces is left empty when one piece is missing.
QVariant nome(const QVariant& cognome, const QVariant& nome)
{
    // Both pieces must be present; otherwise the cell gets an empty value rather than half a name.
    if (cognome.isNull() || nome.isNull())
        return {};
    return cognome.toString() + u' ' + nome.toString();
}

QVariant categoria(const QVariant& anno, const QVariant& sesso)
{
    // A category needs both birth year and sex; the year is narrowed with Numbers::toInt16 before
    // the lookup.
    if (anno.isNull() || sesso.isNull())
        return {};
    return abbreviazioneCategoria(Numbers::toInt16(anno.toDouble()), sesso.toString());
}

} // namespace

QString tempoFoglio(const QString& t)
{
    const QChar q = u'"';
    // An 8-character time is mm.ss.cc, so "01.05.32" gives 01'05"32; any other length is taken as
    // m.ss.cc, so "1.05.32" gives 1'05"32. Only character positions are used: the dots are
    // dropped, not checked.
    if (t.size() == 8)
        return t.mid(0, 2) + u'\'' + t.mid(3, 2) + q + t.mid(6, 2);
    return t.mid(0, 1) + u'\'' + t.mid(2, 2) + q + t.mid(5, 2);
}

QString abbreviazioneCategoria(qint16 anno, const QString& sesso)
{
    const QString c = categoriaDaAnno(anno, sesso);
    // Categories starting with "ESO" give their first two letters plus the character at index 11;
    // all others are cut to three letters.
    if (c.left(3) == QLatin1String("ESO"))
        return c.left(2) + c.mid(11, 1);
    return c.left(3);
}

QString garaPrimaFrazione(const QString& staffetta)
{
    QString stile = staffetta.left(2);
    // A medley relay's first leg is written under the DO stroke code.
    if (stile == QLatin1String("MI"))
        stile = QStringLiteral("DO");
    // Characters 4 and 5 of the relay code hold the start of the leg length: "SL4X100" gives "10",
    // read as 100, and "MI4X50" gives "50". Any other value there gives the stroke alone.
    const QString d = staffetta.mid(4, 2);
    if (d == QLatin1String("25") || d == QLatin1String("50"))
        return stile + d;
    if (d == QLatin1String("10"))
        return stile + QStringLiteral("100");
    if (d == QLatin1String("20"))
        return stile + QStringLiteral("200");
    return stile;
}

int passaggioPrimaFrazione(const QString& staffetta)
{
    // Splits are kept every 50 m; a 25-m leg's split sits in the first column.
    const QString d = staffetta.mid(4, 2);
    if (d == QLatin1String("25") || d == QLatin1String("50"))
        return 1;
    if (d == QLatin1String("10"))
        return 2;
    if (d == QLatin1String("20"))
        return 4;
    return 0;
}

void riempiFoglioRisultati(Spreadsheet& x)
{
    const QStringList heading = {"Codice", "Cognome e Nome", "Sesso", "Categoria", "Anno", "Cod. Societa",
                                 "Societa", "Gara", "Tempo", "Note", "Punteggio", "Vasca", "Data", "Luogo",
                                 "Nome Manifestazione"};
    for (int i = 0; i < heading.size(); ++i)
        x.setText(QString(QChar(u'A' + i)) + u'1', heading[i]);
    x.setAlignment(QStringLiteral("C1"), Spreadsheet::Align::Centre);
    x.setFill(QStringLiteral("A1:N1"), 0xFFFF00);

    // Meet-wide values are read once and repeated on every row written.
    const QVariant vasca = lunghezzaVasca;
    const QVariant data = dataManifestazione.toText();
    const QVariant luogo = luogoManifestazione.toText();
    const QVariant nomeMan = nomeManifestazione.toText();

    // These are the shared named recordsets, so this routine reopens and repositions them for
    // every other user.
    Recordset& rs = deOrvex::rs(QStringLiteral("rsIscrizioni"));
    rs.open(kEntries);
    Recordset& atl = deOrvex::rs(QStringLiteral("rsAtletiMan"));
    int riga = 2;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QVariant tempo = rs.value(QStringLiteral("TempoConseguito"));
        // Only a swim ranked as timed: a status keeps its row out whatever time it holds.
        if (!ResultRule::isTimed(tempo, rs.value(QStringLiteral("Note"))))
            continue;
        // riga is captured by reference: after ++riga the same lambda writes to the next row,
        // which is how the first-leg block below fills its own row.
        auto cell = [&](char col, const QVariant& v) { x.setValue(QChar(col) + QString::number(riga), v); };
        const QString flag = rs.text(QStringLiteral("FlagStaffetta"));
        const QString gara = rs.text(QStringLiteral("Gara"));
        const QVariant codSoc = rs.value(QStringLiteral("CodSoc"));
        const QVariant societa = rs.value(QStringLiteral("Societa"));
        // An individual entry shows the athlete from the joined columns; a relay shows the club in
        // A and B and the event's sex and category in C and D.
        if (flag == QLatin1String("A")) {
            cell('A', rs.value(QStringLiteral("CodAtl")));
            cell('B', nome(rs.value(QStringLiteral("Cognome")), rs.value(QStringLiteral("Nome"))));
            cell('C', rs.value(QStringLiteral("Sesso")));
            cell('D', categoria(rs.value(QStringLiteral("Anno")), rs.value(QStringLiteral("Sesso"))));
            const QVariant anno = rs.value(QStringLiteral("Anno"));
            // The year goes in as a number here, while the first-leg row writes characters 2 and 3
            // of its text, so 1998 gives "98".
            cell('E', anno.isNull() ? QVariant() : QVariant(qint64(Numbers::toInt16(anno.toDouble()))));
        } else {
            cell('A', codSoc);
            cell('B', societa);
            cell('C', rs.value(QStringLiteral("SessoGara")));
            cell('D', rs.value(QStringLiteral("CategoriaGara")));
        }
        cell('F', codSoc);
        cell('G', societa);
        cell('H', rs.value(QStringLiteral("Gara")));
        cell('I', tempoFoglio(tempo.toString()));
        cell('K', rs.value(QStringLiteral("Punteggio")));
        cell('L', vasca);
        cell('M', data);
        cell('N', luogo);
        cell('O', nomeMan);
        ++riga;

        const QString primo = rs.text(QStringLiteral("CodAtl"));
        const QString passaggio = rs.text(QStringLiteral("Passaggio3"));
        if (flag == QLatin1String("S") && !primo.isEmpty() && !passaggio.isEmpty()) {
            cell('A', rs.value(QStringLiteral("CodAtl")));
            atl.open(kAthlete, {primo});
            // An unknown athlete code leaves B to E empty; the row is still written.
            if (atl.recordCount() > 0) {
                atl.moveFirst();
                cell('B', nome(atl.value(QStringLiteral("Cognome")), atl.value(QStringLiteral("Nome"))));
                cell('C', atl.value(QStringLiteral("Sesso")));
                cell('D', categoria(atl.value(QStringLiteral("Anno")), atl.value(QStringLiteral("Sesso"))));
                const QVariant anno = atl.value(QStringLiteral("Anno"));
                cell('E', anno.isNull() ? QVariant() : QVariant(anno.toString().mid(2, 2)));
            }
            cell('F', codSoc);
            cell('G', societa);
            cell('H', garaPrimaFrazione(gara));
            const int k = passaggioPrimaFrazione(gara);
            const QString primaFrazione = k > 0 ? rs.text(QStringLiteral("Passaggio%1").arg(k)) : QString();
            if (!primaFrazione.isEmpty())
                cell('I', tempoFoglio(primaFrazione));
            cell('J', QStringLiteral("primo fraz.") + gara);
            cell('L', vasca);
            cell('M', data);
            cell('N', luogo);
            cell('O', nomeMan);
            ++riga;
        }
    }
    // The shared entries recordset is put back on its first row for whoever reads it next.
    if (rs.recordCount() > 0)
        rs.moveFirst();
    x.setColumnAlignment(QStringLiteral("H"), Spreadsheet::Align::Right);
    x.setAlignment(QStringLiteral("B1:B3"), Spreadsheet::Align::Left);
    // The sheet takes the meet's code as its name, as the file name does.
    x.setSheetName(codiceManifestazione.toText());
}

void mnuExcel_Click()
{
    if (!requireOpenMeet())
        return;
    Spreadsheet x;
    {
        // A sheet with the heading only is no export: the box says why.
        ReadCheck reads;
        riempiFoglioRisultati(x);
        if (!reads.ok())
            return;
    }
    QString path;
    // Only a write failure is reported, naming the path that show hands back.
    if (x.show(QStringLiteral("Risultati_") + codiceManifestazione.toText() + QStringLiteral(".xlsx"), &path) ==
        Spreadsheet::Shown::WriteFailed)
        Dialogs::msgBox(QStringLiteral("Impossibile scrivere il file ") + path, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
}
