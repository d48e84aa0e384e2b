/*
 * Types the meet name, the "Ultimi tempi" line, then one line per programme row: its key and the
 * stored entry time of the event's last entrant. The rows come from the caller's query, opened on
 * a recordset of its own and read by index. The first database error returns nullptr, and the
 * partly typed document is discarded with its unique_ptr.
 */
#include "startlists/UltimiTempi.h"

#include "platform/Columns.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "startlists/StartListQueries.h"

namespace UltimiTempi {

QString eventLine(const QString& gara, const QString& sesso, const QString& categoria, const QString& anno,
                  const QString& livello, const QString& tempo)
{
    using Columns::fixed;
    // Code, category, year and level go into fixed columns of 8, 13, 4 and 13; sex and time are
    // added as they are.
    return fixed(gara, 8) + sesso + QLatin1Char(' ') + fixed(categoria, 13) + fixed(anno, 4) + QLatin1Char(' ') +
           fixed(livello, 13) + tempo;
}

std::unique_ptr<Document> print(Connection& c, const QString& programmeSql, const QVariantList& params,
                                const QString& nomeManifestazione, QString* error)
{
    Recordset programme(QString(), &c);
    if (!programme.open(programmeSql, params)) {
        if (error)
            *error = programme.lastError();
        return nullptr;
    }
    auto d = std::make_unique<Document>();
    d->setFontName(QStringLiteral("Courier New"));
    d->setFontSize(10);
    d->typeText(QStringLiteral("     "));
    d->toggleBold();
    d->typeText(nomeManifestazione);
    d->toggleBold();
    d->typeParagraph();
    d->typeText(QStringLiteral("Ultimi tempi"));
    d->typeParagraph();
    d->typeParagraph();
    // The rows are read by index, so this recordset's cursor is never moved.
    for (int row = 0; row < programme.recordCount(); ++row) {
        const EventKey key = StartListQueries::keyAt(programme, row);
        const auto tempo = StartListQueries::lastEntryTime(c, key, error);
        if (!tempo)
            return nullptr;
        d->typeText(eventLine(key.gara, key.sesso, key.categoria, key.anno, key.livello, *tempo));
        d->typeParagraph();
    }
    return d;
}

} // namespace UltimiTempi
