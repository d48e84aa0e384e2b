#include "programme/Finals.h"

#include "platform/Database.h"

namespace {

const QString kKeyMatch =
    QStringLiteral("Gara = ? COLLATE NOCASE AND SessoGara = ? COLLATE NOCASE AND CategoriaGara = ? "
                   "COLLATE NOCASE AND AnnoGara = ? COLLATE NOCASE AND LivelloGara = ? "
                   "COLLATE NOCASE");

QVariantList keyParams(const EventKey& k)
{
    return {k.gara, k.sesso, k.categoria, k.anno, k.livello};
}

} // namespace

int iscrizioniEvento(Connection& c, const EventKey& target)
{
    const QVariant n =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE ") + kKeyMatch, keyParams(target));
    return n.isNull() ? -1 : n.toInt();
}

FinalsOutcome creaFinale(Connection& c, const EventKey& source, const EventKey& target, int count, bool replace)
{
    FinalsOutcome out;
    Transaction t(c);
    if (replace && c.execute(QStringLiteral("DELETE FROM Iscrizioni WHERE ") + kKeyMatch, keyParams(target)) < 0) {
        out.error = c.lastError();
        return out;
    }
    Recordset src(QString(), &c);
    if (!src.open(QStringLiteral("SELECT ID, CodAtl, CodSoc, Categoria, TempoConseguito FROM Iscrizioni WHERE ") +
                      kKeyMatch +
                      QStringLiteral(" AND TempoConseguito IS NOT NULL AND TempoConseguito <> '' AND "
                                     "TempoConseguito <> '99.99.99' ORDER BY TempoConseguito, ID"),
                  keyParams(source))) {
        out.error = src.lastError();
        return out;
    }
    for (int i = 0; i < src.recordCount() && out.created < count; ++i) {
        const QVariant time = src.valueAt(i, QStringLiteral("TempoConseguito"));
        if (c.execute(
                QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Categoria, Gara, SessoGara, CategoriaGara, "
                               "AnnoGara, LivelloGara, TempoIscrizione, TempoIscrizioneForm, FlagStaffetta) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
                {src.valueAt(i, QStringLiteral("CodAtl")), src.valueAt(i, QStringLiteral("CodSoc")),
                 src.valueAt(i, QStringLiteral("Categoria")), target.gara, target.sesso, target.categoria, target.anno,
                 target.livello, time, time}) < 0) {
            out.error = c.lastError();
            out.created = 0;
            return out;
        }
        ++out.created;
    }
    if (!t.commit()) {
        out.error = c.lastError();
        out.created = 0;
    }
    return out;
}
