#pragma once

#include "programme/EventCounts.h"
#include "shell/FieldColours.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class KeyPreview;
class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTableView;
class Recordset;
class RelayClubMembers;
class RecordsetModel;
class StatusPanels;
class TimeCellDelegate;

// "ImmissioneRisultati per Codice": the results of one event at a time. Tab "Atleti" lists the
// individual entries of the event chosen in five boxes and opens one at a time for its result,
// entry and disqualification times, note, heat, lane and splits; the result time can also be
// typed straight into the grid. Tab "Staffette" is the relay counterpart. The window works on
// lists of its own, so no other window's query or position ever changes under it.
class frmRisultatiPerCodice : public QWidget
{
    Q_OBJECT
public:
    static frmRisultatiPerCodice& instance();
    static bool isLoaded();
    // Shows the window in the main window (loading it when needed) or brings it to the front.
    static void mostra();

    // Opens the window on an event of the programme: a relay event on the relay tab, any other
    // on the individual boxes (the tab in front is kept). While a row is new or being changed it
    // only beeps and comes to the front.
    void preimposta(const QString& Gara, const QString& SessoGara, const QString& CategoriaGara,
                    const QString& AnnoGara, const QString& LivelloGara);

    // The scoreboard windows the two menu items show; the items stay disabled until set.
    static void setApriControlloGrafica(std::function<void()> apri);
    static void setApriFinestraGrafica(std::function<void()> apri);

    // Public routines of the window.
    void bloccaCampi(bool Blocca);
    void impostaCampi();
    void impostaBottoni();
    void txtCodAtl_Validate(bool& Cancel);
    void bloccaCampiStaf(bool Blocca);
    void impostaCampiStaf();

    // Handlers.
    void cmdNuovo_Click();
    void cmdModifica_Click();
    void cmdAnnulla_Click();
    void cmdFineInserimento_Click();
    void cmdSalva_Click();
    void cmdCancella_Click();
    void cmdCancellaTutti_Click();
    void cmdAvanti_Click();
    void cmdIndietro_Click();
    void cmdEsci_Click();
    void cmdCercaAtleta_Click();
    void grdRisultati_DblClick();
    void grdRisultati_HeaderClick(int column);
    void grdRisultatiStaf_DblClick();
    void grdRisultatiStaf_HeaderClick(int column);
    void txtCercaSoc_Change();
    void cmdTrovaAtletaStaf_Click();
    void cmdTrovaAtletaStaf1_Click();
    void cmdTrovaAtletaStaf2_Click();
    void cmdTrovaAtletaStaf3_Click();
    void cercaSocietaDaCodiceStaf();
    void cercaSocietaDaNomeStaf();
    void caricaAtletiStaf();
    void impostaNomiStaf();
    // The athlete window's pick: the code into the code box, the two time boxes emptied, the
    // lookup, the focus in the code box.
    void prendiAtleta(const QString& codAtl);

    // The mode ("LEGGO", "NUOVO", "EDIT", ...) and the list orders.
    QString statoEdit() const { return m_statoEdit; }
    QString ordinamentoIscrizioni;
    QString ordinamentoIscrizioniStaf;
    bool flagNuovaIscrizione = false;

    // The individual tab's list, the relay tab's list and the grid's model.
    Recordset& rsIscrizioni() { return *m_rs; }
    Recordset& rsIscrizioniStaf() { return *m_rsStaf; }
    RecordsetModel* modelloRisultati() const { return m_model; }
    RecordsetModel* modelloRisultatiStaf() const { return m_modelStaf; }

    QTabWidget* tabIscrizioni = nullptr;
    QTableView* grdRisultati = nullptr;
    QTableView* grdRisultatiStaf = nullptr;
    QComboBox* cboGara = nullptr;
    QComboBox* cboSessoGara = nullptr;
    QComboBox* cboCategoriaGara = nullptr;
    QComboBox* cboAnnoGara = nullptr;
    QComboBox* cboLivelloGara = nullptr;
    QComboBox* cboPassaggi = nullptr;
    QLineEdit* txtProgressivo = nullptr;
    QLabel* lblProgr = nullptr;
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
    QLineEdit* txtTempo = nullptr;
    QComboBox* cboNote = nullptr;
    QLineEdit* txtTempoIscrizione = nullptr;
    QLineEdit* txtTempoSqual = nullptr;
    QComboBox* cboBatteria = nullptr;
    QComboBox* cboCorsia = nullptr;
    // Split boxes and their labels, 1 to 29 (index 0 unused).
    std::array<QLineEdit*, 30> txtPassaggio{};
    std::array<QLabel*, 30> lblPassaggi{};

    // Relay tab.
    QComboBox* cboGaraStaf = nullptr;
    QComboBox* cboSessoStaf = nullptr;
    QComboBox* cboCategoriaGaraStaf = nullptr;
    QComboBox* cboAnnoGaraStaf = nullptr;
    QComboBox* cboLivelloGaraStaf = nullptr;
    QLineEdit* txtCercaSoc = nullptr;
    QComboBox* cboCodSocStaf = nullptr;
    QComboBox* cboSocietaStaf = nullptr;
    QComboBox* cboProgrStaf = nullptr;
    QLineEdit* txtTempoStaf = nullptr;
    QComboBox* cboNoteStaf = nullptr;
    QLineEdit* txtTempoSqualStaf = nullptr;
    QLineEdit* txtTempoIscrizioneStaf = nullptr;
    QComboBox* cboBatteriaStaf = nullptr;
    QComboBox* cboCorsiaStaf = nullptr;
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
    // Relay split boxes and their labels, 1 to 15 (index 0 unused).
    std::array<QLineEdit*, 16> txtPassaggioStaf{};
    std::array<QLabel*, 16> lblPassaggiStaf{};

    QPushButton* cmdIndietro = nullptr;
    QPushButton* cmdAvanti = nullptr;
    QPushButton* cmdModifica = nullptr;
    QPushButton* cmdNuovo = nullptr;
    QPushButton* cmdCancella = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdFineInserimento = nullptr;
    QPushButton* cmdCancellaTutti = nullptr;
    QPushButton* cmdEsci = nullptr;
    StatusPanels* sbStato = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mnuControlloGrafica1 = nullptr;
    QAction* mnuGrafica1 = nullptr;

    FieldColours& colori() { return m_colours; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmRisultatiPerCodice();
    ~frmRisultatiPerCodice() override;
    void costruisci();
    void costruisciAtleti(QWidget* page);
    void collega();
    void Form_Load();
    void setStato(const QString& s);
    bool inModifica() const;
    bool tabAtleti() const;
    Recordset& rsTab();
    EventKey chiaveEvento() const;

    // Individual tab.
    void caricaIscrizioni();
    void mostraIscrizione();
    void pulisciCampi();
    void salvaRisultato();
    void copiaRigaNeiCampi();
    void mostraPassaggi(bool Blocca);
    void impostaNumeroPassaggi();
    void cboEvento_Click();
    void grdRisultati_RowColChange(int row);
    void seguiRiga();
    void lasciaCampo(QWidget* field);
    // A time box completed as it is left: a text that is not a time turns the box red and the
    // status panel names it; false then.
    bool completaTempo(QLineEdit* box, const QString& vuoto);
    // The time boxes a save completes and checks, with the text an empty one gets; the first that
    // holds no time is told, and the save stores nothing.
    bool tempiValidi(const QVector<QPair<QLineEdit*, QString>>& boxes);
    QString nomeTempo(QLineEdit* box) const;
    void saltaAProgressivo();
    bool gestisciTasto(QKeyEvent* e);

    // Relay tab: filled by the relay tab's own routines.
    void caricaIscrizioniStaf();
    void mostraIscrizioneStaf();
    void pulisciCampiStaf();
    void salvaRisultatoStaf();
    void caricaSocietaStaf();
    void preimpostaStaf(const EventKey& key);
    void costruisciStaffette(QWidget* page);
    void collegaStaffette();
    EventKey chiaveEventoStaf() const;
    void cboEventoStaf_Click(bool gara);
    void seguiRigaStaf();
    void grdRisultatiStaf_RowColChange(int row);
    void lasciaCampoStaf(QWidget* field);
    bool tastoGrigliaStaf(QKeyEvent* e);

    // Routines of the tab in front.
    void caricaTab();
    void mostraTab();

    // Reads both lists again for another meet, dropping a row in progress.
    void rileggiPerNuovaManifestazione();
    void aggiornaMenuGrafica();

    QString m_statoEdit;
    bool m_loaded = false;
    bool m_syncing = false;
    bool m_copying = false;
    qint64 m_idInModifica = 0;
    // The row opened by "Modifica" as it was shown: its save is written against it.
    QVariantMap m_rigaMostrata;
    std::unique_ptr<Recordset> m_rs;
    std::unique_ptr<Recordset> m_rsStaf;
    RecordsetModel* m_model = nullptr;
    TimeCellDelegate* m_timeDelegate = nullptr;
    RecordsetModel* m_modelStaf = nullptr;
    TimeCellDelegate* m_timeDelegateStaf = nullptr;
    std::unique_ptr<RelayClubMembers> m_relay;

    FieldColours m_colours;
    KeyPreview* m_keys = nullptr;
};
