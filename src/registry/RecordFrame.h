#pragma once

#include "platform/Database.h"
#include "platform/RecordsetModel.h"
#include "shell/FieldColours.h"

#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableView;
class KeyPreview;
class StatusPanels;

// The frame every record window shares: a list of rows of the open meet shown in a grid, fields
// that show the current row, and the modes "LEGGO" (browsing), "NUOVO" (a new row) and "EDIT"
// (changing the current row) with their buttons, status panels, keys, field colours, letter filter
// and find boxes. A window adds its fields, its queries and its checks through the hooks below.
class RecordFrame : public QWidget
{
    Q_OBJECT
public:
    struct Setup
    {
        QString rowNoun;          // panel 1: noun, position, " di ", count ("Societa ")
        QString newRowText;       // panel 3 while a new row is typed
        bool letterFilter = true; // the letter buttons and the find boxes
        bool refuseCloseWhileEditing = true;
        QString initialLetter; // filtroLettera at opening
        QString initialSort;   // ordinamento at opening
        QString findCaption = QStringLiteral("Trova");
        QString findCodeLabel = QStringLiteral("Codice");
        QString findNameLabel;
    };

    static const QString LEGGO;
    static const QString NUOVO;
    static const QString EDIT;

    ~RecordFrame() override;

    QString statoEdit() const { return m_statoEdit; }
    Recordset& lista() { return m_lista; }

    // The record windows' public methods.
    virtual void pulisciCampi();
    void bloccaCampi(bool blocca);
    virtual void impostaCampi() = 0;
    virtual void impostaBottoni();

    void cmdNuovo_Click();
    void cmdModifica_Click();
    void cmdSalva_Click();
    void cmdAnnulla_Click();
    void cmdCancella_Click();
    void cmdAvanti_Click();
    void cmdIndietro_Click();
    void cmdEsci_Click();
    // A letter button pressed ("A".."Z" without "W", or "%").
    void cmdAlfa_Click(const QString& lettera);

    bool isRosso(QWidget* field) const { return m_colours.isRed(field); }
    QPushButton* letterButton(const QString& caption) const;

    // Every open record window reads its list again: the clubs and athletes were replaced behind
    // it. A window in the middle of a new or changed row does so once the row is saved or dropped.
    static void tablesReplaced();

    QPushButton* cmdNuovo = nullptr;
    QPushButton* cmdModifica = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdCancella = nullptr;
    QPushButton* cmdEsci = nullptr;
    QPushButton* cmdIndietro = nullptr;
    QPushButton* cmdAvanti = nullptr;
    StatusPanels* sbStato = nullptr;
    QVector<QPushButton*> cmdAlfa;
    QGroupBox* frameTrova = nullptr;
    QLineEdit* txtTrovaCodice = nullptr;
    QLineEdit* txtTrovaNome = nullptr;

    QString filtroLettera;
    QString ordinamento;

protected:
    explicit RecordFrame(const Setup& setup, QWidget* parent = nullptr);

    // Building: the window registers its input fields and its grid, then lays the frame out
    // around its own panel of fields.
    void addField(QWidget* field) { m_colours.add(field); }
    void addField(QWidget* field, FieldColours::Options options) { m_colours.add(field, options); }
    void setGrid(QTableView* grid, const QVector<RecordsetModel::Column>& columns);
    void assemble(QWidget* fieldsPanel);
    // The opening steps; the constructor of the window calls it once its controls exist, and a
    // window shown again after it was closed runs them again.
    void Form_Load();

    // --- hooks -----------------------------------------------------------------------------
    // The list at opening; by default the filtered, sorted list.
    virtual void apriListaIniziale() { apriLista(); }
    // SELECT ... FROM ... of the list, without WHERE and ORDER BY.
    virtual QString queryBase() const = 0;
    // Columns the letter filter and the find boxes compare (as they appear in the query).
    virtual QString colonnaNome() const = 0;
    virtual QString colonnaCodice() const = 0;
    // Further conditions of the list beyond the letter filter (values bound).
    virtual void condizioniExtra(QStringList& where, QVariantList& params) const;
    // The sort clause a click on a column's header sets; empty keeps the clause.
    virtual QString ordinamentoPerColonna(const QString& field) const;
    // Where Modifica puts the focus, and the code field Nuovo empties.
    virtual QWidget* campoNome() const { return nullptr; }
    virtual QWidget* campoCodice() const { return nullptr; }
    virtual void dopoNuovo() {}
    // A field's leaving rule (padding, capitals); runs only while a row is new or changed.
    virtual void convalidaCampo(QWidget*) {}
    // The checks of a save, in their order; false stops the save.
    virtual bool controlli() = 0;
    // Writes the fields into the row being added or changed.
    virtual void scriviRiga(Recordset& r) = 0;
    // Stores the new or changed row; false keeps the mode (the message is shown here).
    virtual bool salvaRiga();
    // Writes the fields into the current (or a new) row, showing nothing: false with the
    // database's message in `error` (empty when there was no row to write).
    bool scriviInArchivio(QString& error);
    // Deletes the current row and makes its neighbour current.
    virtual bool cancellaRiga();
    // After the deletion question, whatever the answer (true: a row was deleted).
    virtual void dopoCancellazione(bool cancellata) { Q_UNUSED(cancellata); }
    // The window's key table; true swallows the key.
    virtual bool gestisciTasto(QKeyEvent* e);

    // --- services for the windows -----------------------------------------------------------
    void setStatoEdit(const QString& s) { m_statoEdit = s; }
    // A failed check: the field turns red (the focus moves to it when asked), a beep, panel 2.
    void segnalaErrore(QWidget* field, const QString& message, bool spostaFuoco = true);
    // The code check of a save: `taken` looks in the whole table (nothing when it could not read
    // it). A taken code marks the code box red; a table that could not be read stops the save,
    // as it cannot tell the code is free. False when the save must stop.
    bool controllaCodice(QWidget* codeBox, const std::function<std::optional<bool>(Connection&)>& taken);
    void aggiornaElenco();
    // The grid's filling when unread: as the opening reads it when the opening could not.
    void rileggiElenco();
    // Shows the current row in the fields and its position in panel 1 (not while a row is new).
    virtual void aggiornaPosizione();
    void apriLista();
    void chiudiFinestra();
    FieldColours& colours() { return m_colours; }
    QTableView* grid() const { return m_grid; }
    const Setup& setup() const { return m_setup; }

    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildCommonControls();
    void trova(QLineEdit* box);
    void syncGrid();
    void fuocoDopoModifica();
    void onGridRowChanged(int row);
    void onHeaderClicked(int section);
    void rileggiSeSuperata();
    void rileggiMantenendoRiga();

    Setup m_setup;
    QString m_statoEdit;
    Recordset m_lista;
    FieldColours m_colours;
    QTableView* m_grid = nullptr;
    RecordsetModel* m_model = nullptr;
    KeyPreview* m_keys = nullptr;
    bool m_syncingGrid = false;
    bool m_loaded = false;
    bool m_aperturaNonLetta = false; // the opening's list was not read
    bool m_listaSuperata = false;
};
