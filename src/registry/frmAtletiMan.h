#pragma once

#include "registry/ClubBoxes.h"
#include "registry/RecordFrame.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>

class ListRead;
class QComboBox;
class QLineEdit;
class QTableView;

// "Atleti": the athletes of the open meet, browsed by surname initial and club, added, changed
// and deleted one at a time. Opened from another window's "..." button, a double click on the
// grid hands the athlete's code to that window.
class frmAtletiMan : public RecordFrame
{
    Q_OBJECT
public:
    static frmAtletiMan& instance();

    // A window that asks for an athlete through the pick, registered under its caller tag
    // (the value of selChiamante when it opened this window: "IscrizioneAtleti",
    // "RisultatiPerCodice").
    struct PickCaller
    {
        // The caller's window, or nullptr; a window that is not shown takes nothing.
        std::function<QWidget*()> finestra;
        // Whether the caller's code box takes a code now (enabled).
        std::function<bool()> puoPrendere;
        // Writes the code into the caller's box, looks it up and moves the caller's focus.
        std::function<void(const QString& codAtl)> prendi;
    };
    static void setPickCaller(const QString& tag, PickCaller caller);

    void pulisciCampi() override;
    void impostaCampi() override;
    void impostaBottoni() override;

    // Leaving the boxes: code padded to seven digits, surname in capitals, first name with
    // initial capitals, club boxes completing each other.
    void txtCodAtl_Validate();
    void txtCognome_Validate();
    void txtNome_Validate();
    void trovaSocietaDaCodice();
    void trovaSocietaDaNome();
    // The pick: the current row's code to the window named by selChiamante.
    void grdAtleti_DblClick();
    // A choice in the club filter.
    void cboFiltroSoc_Click();

    QLineEdit* txtCodAtl = nullptr;
    QLineEdit* txtCognome = nullptr;
    QLineEdit* txtNome = nullptr;
    QComboBox* cboSesso = nullptr;
    QComboBox* cboGiorno = nullptr;
    QComboBox* cboMese = nullptr;
    QComboBox* cboAnno = nullptr;
    QComboBox* cboCategoria = nullptr;
    QComboBox* cboCodSoc = nullptr;
    QComboBox* cboSocieta = nullptr;
    QComboBox* cboFiltroSoc = nullptr;
    QTableView* grdAtleti = nullptr;

    // The row just saved or being deleted, and the row before the athlete deleted last (0: it
    // was the first); the latter lasts from one deletion to the next for the whole run.
    qint64 idSalvato = 0;
    static qint64 idPrecedente;

protected:
    void apriListaIniziale() override;
    QString queryBase() const override;
    QString colonnaNome() const override { return QStringLiteral("Atleti.Cognome"); }
    QString colonnaCodice() const override { return QStringLiteral("Atleti.CodAtl"); }
    void condizioniExtra(QStringList& where, QVariantList& params) const override;
    QString ordinamentoPerColonna(const QString& field) const override;
    QWidget* campoNome() const override;
    QWidget* campoCodice() const override;
    void convalidaCampo(QWidget* field) override;
    bool controlli() override;
    void dopoNuovo() override;
    void scriviRiga(Recordset& r) override;
    bool salvaRiga() override;
    bool cancellaRiga() override;
    void dopoCancellazione(bool cancellata) override;

private:
    frmAtletiMan();
    void build();
    void attachKinds();
    void caricaFiltroSoc();
    // The birth date of the three boxes as stored, or nothing when they make no date.
    std::optional<QString> dataNascita() const;

    std::unique_ptr<ClubBoxes> m_clubs;
    ListRead* m_filtroSoc = nullptr; // the club filter, read again when unread
    static QHash<QString, PickCaller>& pickCallers();
};
