/*
 * Works out the event key a save writes into an individual entry. The first overload merges a
 * stored key with the boxes, field by field, following the operator's choices. The second reads
 * the stored key of the row from Iscrizioni by ID, then applies the same merge.
 */
#include "entries/EntryKey.h"

#include "platform/Database.h"

namespace EntryKey {

EventKey keyToSave(const std::optional<EventKey>& stored, const EventKey& boxes, Choices chosen)
{
    if (!stored)
        return boxes;
    // For example, a stored gara "100SL" with boxes showing "200SL" and chosen.gara false keeps
    // "100SL"; only chosen fields take the box value.
    EventKey k = *stored;
    if (chosen.gara)
        k.gara = boxes.gara;
    if (chosen.sesso)
        k.sesso = boxes.sesso;
    if (chosen.categoria)
        k.categoria = boxes.categoria;
    if (chosen.anno)
        k.anno = boxes.anno;
    if (chosen.livello)
        k.livello = boxes.livello;
    return k;
}

std::optional<EventKey> keyToSave(Connection& c, qint64 id, const EventKey& boxes, Choices chosen)
{
    // An ID of 0 or below is a new entry, so no row is read.
    if (id <= 0)
        return keyToSave(std::nullopt, boxes, chosen);
    Recordset r(QString(), &c);
    if (!r.open(QStringLiteral("SELECT Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara FROM Iscrizioni "
                               "WHERE ID = ?"),
                {id})) {
        // Read failures are recorded on the connection, where callers find the reason after
        // getting nothing back.
        c.setError(r.lastError());
        return std::nullopt;
    }
    if (r.recordCount() == 0) {
        c.setError(QStringLiteral("l'iscrizione non esiste più"));
        return std::nullopt;
    }
    r.moveFirst();
    return keyToSave(EventKey::fromRow(r), boxes, chosen);
}

} // namespace EntryKey
