#pragma once

#include "registry/ClubQueries.h"

#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

class Connection;
class ListRead;
class QComboBox;
class QWidget;
class QLineEdit;

// The club and leg boxes of a relay tab (the entry window's and the results window's): the
// club lists with their lookups by code and by name, the relay club's athletes in the four
// member code lists, the leg names, and the walk over the legs with the athlete picker. It has
// no widgets of its own: the window hands it its boxes and keeps its own handler names as thin
// calls into it. Every read goes through queries of its own, never through a shared list.
class RelayClubMembers
{
public:
    struct Boxes
    {
        QComboBox* codSoc = nullptr;        // club code, editable
        QComboBox* societa = nullptr;       // club name, editable
        QComboBox* sesso = nullptr;         // "M", "F" or "X"
        std::array<QComboBox*, 4> codAtl{}; // member codes of legs 1-4, editable
        std::array<QLineEdit*, 4> nomi{};   // leg names of legs 1-4
    };
    struct Options
    {
        // The club code list: in table order, or sorted as text.
        bool codiciOrdinati = false;
        // selChiamante for the picker of the first leg ("Iscrizioni", "Risultati").
        QString chiamante;
        // selTitolo for the picker (nothing reads it).
        QString titolo;
        // How the window shows a refused leg box: red, a beep, the word on its status panel, the
        // focus moved to it when asked.
        std::function<void(QWidget* box, const QString& word, bool moveFocus)> segnala;
    };

    // The one rule of a leg code, in every window that takes one (both relay tabs, the heat
    // grid): empty stays empty; the code the stored team holds for the leg stays (a leg stored
    // before this rule keeps its code until it is changed); any other code is an athlete of the
    // meet, found as the grid's individual rows find one (AthleteQueries::codeAsHeld) and stored
    // as the meet holds it, or it is refused with a word naming the leg (`leg` 0-3).
    struct Frazione
    {
        std::optional<QString> codice; // the code to store; nothing when refused
        QString parola;                // why it was refused
        bool cambiata = false;         // the code is not the stored one
        bool dubbia = false;           // refused though the meet may hold it (two codes fit, an unread table)
    };
    static Frazione codiceFrazione(Connection& db, int leg, const QString& typed, const QString& stored);
    // The name a changed leg takes: "surname name" of the relay club's athlete (of the relay's
    // sex unless "X") who holds the code, else none. trovaNomi gives the boxes the same.
    static QString nomeFrazione(Connection& db, const QString& codSoc, const QString& sesso, const QString& code);

    RelayClubMembers(const Boxes& boxes, const Options& options);

    // Fills both club lists with every club of the meet; both boxes end empty.
    void caricaSocieta();
    // The club whose code equals the code box exactly gives its name and its athletes; none
    // empties the name box and leaves the member lists.
    void trovaSocietaDaCodice();
    // A name box that is not empty: the club with exactly that name, else the first in table
    // order whose name contains the text (ClubQueries::findByName), gives its code, its whole
    // name and its athletes; none empties the code box.
    void trovaSocietaDaNome();
    // The member lists rebuilt for the club and sex now in the boxes, the typed codes kept; then
    // the leg names.
    void caricaAtleti();
    // Each leg's name box: surname, a blank and first name of the relay club's athlete (of the
    // relay's sex unless "X") whose code the leg holds, or empty; a leg that still holds the code
    // of the stored team shown keeps its stored name when no such athlete gives one.
    void trovaNomi();
    // Leaving a leg box: every leg judged by codiceFrazione (a found code written back as the meet
    // holds it, a refused one reported), then the names.
    void lasciaFrazione();
    // The save's step: every leg judged again; false, with the first refused box reported and
    // focused, when nothing of the team may be stored.
    bool frazioniValide();
    // The legs (codes and names) of the stored team the boxes show, handed over by both relay
    // tabs: a name the lookup cannot find (a moved time, another club's swimmer) is one the
    // operator may never have seen, and not his to lose by a save.
    void mostraSquadraSalvata(const std::array<QString, 4>& codici, const std::array<QString, 4>& nomi);
    // Empties the four member lists (items and texts) and the name boxes, and forgets the
    // stored team.
    void svuotaAtleti();
    // The walk: the picker shown for each leg from `leg` (0-3) to the last; each pick goes into
    // the leg's code box, a picked athlete the meet lacks is added, then the names refreshed.
    void cercaAtleta(int leg);

    const QVector<ClubQueries::Club>& clubs() const { return m_clubs; }

    RelayClubMembers(const RelayClubMembers&) = delete;
    RelayClubMembers& operator=(const RelayClubMembers&) = delete;

private:
    void leggiSocieta();
    // Judges every leg box; the first refused one is reported. False when one was refused.
    bool giudicaFrazioni(bool moveFocus);

    Boxes m_boxes;
    Options m_options;
    QVector<ClubQueries::Club> m_clubs;
    struct Squadra
    {
        std::array<QString, 4> codici, nomi;
    };
    std::optional<Squadra> m_salvata;
    ListRead* m_societa = nullptr; // both club lists, read again together when unread
};
