/*
 * Keeps a club-code combo box and a club-name combo box filled from a single read of every club of
 * the meet, and lets a choice in either one complete the other. ricarica stores the connection and
 * asks the ListRead to fill; the ListRead calls leggi, which reads the clubs, records whether the
 * read succeeded, and fills the codes in read order and the names sorted regardless of case,
 * leaving both boxes with no selection. The find methods look clubs up in m_clubs and set the
 * other box through selezionaVoce.
 */
#include "registry/ClubBoxes.h"

#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>

void selezionaVoce(QComboBox* box, const QString& text)
{
    // Signals are blocked so that setting the selection programmatically does not re-enter the
    // boxes' own change handlers.
    const QSignalBlocker block(box);
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(i);
    if (i < 0 && box->isEditable())
        box->setEditText(QString());
}

ClubBoxes::ClubBoxes(QComboBox* codes, QComboBox* names)
    : m_codes(codes), m_names(names), m_lista(new ListRead(QList<QWidget*>{codes, names}, [this] { leggi(); }))
{
}

void ClubBoxes::ricarica(Connection& c)
{
    m_db = &c;
    m_lista->fill();
}

void ClubBoxes::leggi()
{
    // Before the first ricarica there is no connection, and a fill reads nothing.
    if (!m_db)
        return;
    Connection& c = *m_db;
    // The save's club check stands on these lists: a failed read is told, not taken for no clubs.
    ReadCheck reads;
    bool ok = false;
    m_clubs = reads.ok() ? ClubQueries::allClubs(c, &ok) : QVector<ClubQueries::Club>();
    m_letti = reads.note(ok, c);
    QStringList codes, names;
    for (const ClubQueries::Club& club : std::as_const(m_clubs)) {
        codes.append(club.codSoc);
        names.append(club.societa);
    }
    // After sorting, a name's index no longer matches its code's index, so the two boxes are
    // always matched by text, never by index.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // Clearing and refilling would otherwise emit change signals for each step.
    const QSignalBlocker b1(m_codes), b2(m_names);
    m_codes->clear();
    m_codes->addItems(codes);
    m_names->clear();
    m_names->addItems(names);
    m_codes->setCurrentIndex(-1);
    m_names->setCurrentIndex(-1);
}

void ClubBoxes::trovaSocietaDaCodice()
{
    const ClubQueries::Club* club = ClubQueries::findByCode(m_clubs, m_codes->currentText());
    selezionaVoce(m_names, club ? club->societa : QString());
    if (club)
        m_names->setEditText(club->societa);
}

void ClubBoxes::trovaSocietaDaNome()
{
    const QString typed = m_names->currentText();
    if (typed.isEmpty())
        return;
    // The club found may have a longer name than the text typed; both boxes then show that club's
    // whole name and its code.
    const ClubQueries::Club* club = ClubQueries::findByName(m_clubs, typed, ClubQueries::PartOfName::Beginning);
    if (!club) {
        selezionaVoce(m_codes, QString());
        return;
    }
    selezionaVoce(m_codes, club->codSoc);
    m_codes->setEditText(club->codSoc);
    selezionaVoce(m_names, club->societa);
    m_names->setEditText(club->societa);
}

void ClubBoxes::mostra(const QString& codSoc, const QString& societa)
{
    selezionaVoce(m_codes, codSoc);
    selezionaVoce(m_names, societa);
}
