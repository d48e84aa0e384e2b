#pragma once

#include "registry/ClubQueries.h"

#include <QVector>

class Connection;
class ListRead;
class QComboBox;

// The pair of club boxes of the athlete windows: the code list in table order on the left and
// the name list in name order on the right, each completing the other when left or picked.
// The lists always hold every club of the meet, read by a query of their own.
class ClubBoxes
{
public:
    ClubBoxes(QComboBox* codes, QComboBox* names);
    ClubBoxes(const ClubBoxes&) = delete;
    ClubBoxes& operator=(const ClubBoxes&) = delete;

    // Reads every club of the meet again and fills both lists; the boxes are left empty.
    void ricarica(Connection& c);
    // Whether the last reading succeeded (a failed one was told and left the lists empty).
    bool letti() const { return m_letti; }
    const QVector<ClubQueries::Club>& clubs() const { return m_clubs; }

    // The club whose code equals the code box gives its name; none empties the name box.
    void trovaSocietaDaCodice();
    // A name box that is not empty: the club of exactly that name, else the first whose name
    // begins with it, gives its code and its whole name; none empties the code box and keeps the
    // typed name.
    void trovaSocietaDaNome();

    // Shows a club by its code and name; a value the lists lack shows no selection.
    void mostra(const QString& codSoc, const QString& societa);

private:
    void leggi();

    QComboBox* m_codes;
    QComboBox* m_names;
    QVector<ClubQueries::Club> m_clubs;
    bool m_letti = false;
    Connection* m_db = nullptr; // the meet the lists were last read from
    ListRead* m_lista;          // both lists, read again together when unread
};

// Selects the item with exactly this text, or none: an editable box then shows no text either.
void selezionaVoce(QComboBox* box, const QString& text);
