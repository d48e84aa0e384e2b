#pragma once

#include "entries/EntryKey.h"
#include "platform/Database.h"

#include <QWidget>
#include <array>
#include <memory>

class FieldColours;
class ListRead;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class RecordsetModel;
class RelayClubMembers;
class StatusPanels;

// "Iscrizione Atleti": the entries of the open meet, individual entries on the "Atleti" tab and
// relay teams on the "Staffette" tab, browsed, added in insertion runs, changed and deleted.
class frmIscrizioneAtleti : public QWidget
{
    Q_OBJECT
public:
    static frmIscrizioneAtleti& instance();
    static bool exists();
    ~frmIscrizioneAtleti() override;

    QString statoEdit() const { return m_statoEdit; }
    // The lists the two tabs show; each window reads its own rows.
    Recordset& lista() { return m_lista; }
    Recordset& listaStaf() { return m_listaStaf; }

    // Public methods.
    void bloccaCampi(bool blocca);
    void impostaCampi();
    void impostaBottoni();
    // Looks the code box up in the meet's athletes and shows him; a code no athlete has opens
    // the quick new-athlete window while a new entry is typed.
    void txtCodAtl_Validate();
    void bloccaCampiStaf(bool blocca);
    void impostaCampiStaf();

    // Handlers.
    void cmdNuovo_Click();
    void cmdModifica_Click();
    void cmdSalva_Click();
    void cmdAnnulla_Click();
    void cmdFineInserimento_Click();
    void cmdCancella_Click();
    void cmdAvanti_Click();
    void cmdIndietro_Click();
    void cmdEsci_Click();
    void cmdCercaAtleta_Click();
    void chkCategoriaGara_Click();
    void tabIscrizioni_Click(int previous);
    void cboFiltroSocieta_Click();
    void cboFiltroCognome_Change();
    void chkSenzaRisultato_Click();
    void chkSenzaRisultatoStaf_Click();
    void cmdCalcola_Click();
    void cmdTrovaAtletaStaf_Click();
    void cmdTrovaAtletaStaf1_Click();
    void cmdTrovaAtletaStaf2_Click();
    void cmdTrovaAtletaStaf3_Click();

    // The relay tab's procedures that the opening, the filters and the individual save call.
    void caricaSocietaStaf();
    void aggiornaElencoStaf();
    void aggiornaPosizioneStaf();
    void svuotaCampiStaf();
    void trovaSocietaDaCodiceStaf();
    void trovaSocietaDaNomeStaf();
    void caricaAtletiStaf();
    void trovaNomiStaf();

    // "Numero massimo gare per atleta: " and the limit in its leading-blank form.
    static QString testoNumeroGare();

    QTabWidget* tabIscrizioni = nullptr;
    // Individual tab.
    QTableView* grdIscrizioni = nullptr;
    QCheckBox* chkSenzaRisultato = nullptr;
    QLabel* lblNumGareMan = nullptr;
    QLineEdit* txtCodAtl = nullptr;
    QComboBox* cboCodAtl = nullptr;
    QPushButton* cmdCercaAtleta = nullptr;
    QLabel* lblCognome = nullptr;
    QLabel* lblNome = nullptr;
    QLabel* lblSesso = nullptr;
    QLabel* lblAnno = nullptr;
    QLabel* lblCodSoc = nullptr;
    QLabel* lblSocieta = nullptr;
    QLabel* lblCategoria = nullptr;
    QComboBox* cboGara = nullptr;
    QComboBox* cboSessoGara = nullptr;
    QComboBox* cboCategoriaGara = nullptr;
    QComboBox* cboAnnoGara = nullptr;
    QCheckBox* chkCategoriaGara = nullptr;
    QComboBox* cboLivelloGara = nullptr;
    QLineEdit* txtTempo = nullptr;
    QComboBox* cboBatteria = nullptr;
    QComboBox* cboCorsia = nullptr;
    QLineEdit* txtConcentramento = nullptr;
    // Relay tab.
    QTableView* grdIscrizioniStaf = nullptr;
    QCheckBox* chkSenzaRisultatoStaf = nullptr;
    QComboBox* cboCodSocStaf = nullptr;
    QComboBox* cboSocietaStaf = nullptr;
    QComboBox* cboProgrStaf = nullptr;
    QComboBox* cboGaraStaf = nullptr;
    QComboBox* cboSessoStaf = nullptr;
    QLineEdit* txtTempoStaf = nullptr;
    QComboBox* cboLivelloGaraStaf = nullptr;
    QComboBox* cboCategoriaGaraStaf = nullptr;
    QComboBox* cboAnnoGaraStaf = nullptr;
    QLineEdit* txtConcentramentoStaf = nullptr;
    QComboBox* cboBatteriaStaf = nullptr;
    QComboBox* cboCorsiaStaf = nullptr;
    // Legs 1-4: member code, name, "..." and entry split.
    QComboBox* cboCodAtlStaf = nullptr;
    QComboBox* cboCodAtlStaf1 = nullptr;
    QComboBox* cboCodAtlStaf2 = nullptr;
    QComboBox* cboCodAtlStaf3 = nullptr;
    QLineEdit* txtCognomeNomeStaf = nullptr;
    QLineEdit* txtCognomeNomeStaf1 = nullptr;
    QLineEdit* txtCognomeNomeStaf2 = nullptr;
    QLineEdit* txtCognomeNomeStaf3 = nullptr;
    QPushButton* cmdTrovaAtletaStaf = nullptr;
    QPushButton* cmdTrovaAtletaStaf1 = nullptr;
    QPushButton* cmdTrovaAtletaStaf2 = nullptr;
    QPushButton* cmdTrovaAtletaStaf3 = nullptr;
    QLineEdit* txtFraz1 = nullptr;
    QLineEdit* txtFraz2 = nullptr;
    QLineEdit* txtFraz3 = nullptr;
    QLineEdit* txtFraz4 = nullptr;
    // Shared by both tabs.
    QPushButton* cmdIndietro = nullptr;
    QPushButton* cmdAvanti = nullptr;
    QPushButton* cmdModifica = nullptr;
    QPushButton* cmdNuovo = nullptr;
    QPushButton* cmdCancella = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdFineInserimento = nullptr;
    QPushButton* cmdEsci = nullptr;
    QPushButton* cmdCalcola = nullptr;
    QComboBox* cboFiltroSocieta = nullptr;
    QComboBox* cboFiltroCognome = nullptr;
    StatusPanels* sbStato = nullptr;

    bool isRosso(QWidget* field) const;
    bool isRossoStaf(QWidget* field) const;

    QString ordinamento;
    QString ordinamentoStaf;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmIscrizioneAtleti();
    void build();
    QWidget* buildIndividualTab();
    QWidget* buildRelayTab();
    void Form_Load();
    void svuotaCampi(bool tutti);
    void aggiornaPosizione();
    // Panel 1 (when the list's tab is shown) and the grid's current row.
    void mostraPosizione(Recordset& list, QTableView* grid, RecordsetModel* model, int tab);
    void aggiornaElenco();
    void caricaFiltri();
    void salvaIscrizione();
    void apriNuovoAtleta();
    void mostraAtleta(bool trovato);
    bool Form_KeyDown(QKeyEvent* e);
    void txtTempo_Validate();
    void grdIscrizioni_HeadClick(int column);
    bool sullaStaffetta() const;
    Recordset& listaMostrata();
    void segnala(QWidget* field, const QString& message, bool spostaFuoco);
    void segnalaStaf(QWidget* field, const QString& message);
    void salvaIscrizioneStaf();
    void grdIscrizioniStaf_HeadClick(int column);
    void txtTempoStaf_Validate();
    void txtFraz_Validate(QLineEdit* box);

    QString m_statoEdit;
    Recordset m_lista;
    Recordset m_listaStaf;
    RecordsetModel* m_model = nullptr;
    ListRead* m_filtri = nullptr; // the club and surname filters, read again together when unread
    RecordsetModel* m_modelStaf = nullptr;
    FieldColours* m_colours = nullptr;
    FieldColours* m_coloursStaf = nullptr;
    std::unique_ptr<RelayClubMembers> m_relay;
    bool m_loaded = false;
    bool m_atletaTrovato = false;
    bool m_syncingGrid = false;
    // The event key's values the operator set in their boxes while changing the entry shown.
    EntryKey::Choices m_chiaveScelta;
    // The row opened by "Modifica" as it was shown: its save is written against it.
    QVariantMap m_rigaMostrata;
    bool m_mostrando = false; // the boxes show a row and its athlete, no choice of the operator
};
