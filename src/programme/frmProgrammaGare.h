#pragma once

#include "programme/EventCounts.h"
#include "shell/FieldColours.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class Document;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class KeyPreview;
class ListRead;
class Recordset;
class RecordsetModel;
class StatusPanels;

// "Programma Gare": the programme of the open meet, one row per event and level in running order.
// The list is the shared programme recordset narrowed by the remembered filters; its current row
// is the event every single-event job and print of this window acts on. Every opening (and every
// filter change and reloading job) recounts every event's expected swimmers, heats and minutes.
class frmProgrammaGare : public QWidget
{
    Q_OBJECT
public:
    // The window's modes.
    static const QString LEGGO, NUOVO, EDIT, CANCELLO, AGGIORNO, STAMPA, CARICAMENTO;

    static frmProgrammaGare& instance();
    static bool isLoaded();
    // Shows the window in the main window, or brings it to the front.
    static void mostra();

    // The results window opens on an event from a double click on the list; the results
    // subsystem installs how. Until then the double click opens nothing.
    static void setPresetRisultati(std::function<void(const EventKey&)> preset);

    // The opening sequence, run again by every reload.
    void Form_Load();
    void pulisciCampi();
    void bloccaCampi(bool Blocca);
    void impostaCampi();
    void aggiornaCampi();
    void impostaBottoni();
    // Counts the current row's event into the three temp values below; false when its entries
    // cannot be read (the connection's lastError() says why).
    bool calcolaDatiGara();
    // Seeds the entries of the current row's event; a row without a date gets the meet date.
    // Runs inside the caller's transaction; returns the database's error, "" when all went well.
    QString calcolaBatterie();

    // The shared programme recordset the window lists.
    static Recordset& rsProgrammaGare();
    // Whether the listed rows were read, for the jobs and prints over them; when they were not
    // (the file was in use), the opening sequence runs again first. False, after the box that
    // says why, when they still cannot be read.
    bool elencoLetto();

    // Handlers.
    void cmdNuovo_Click();
    void cmdModifica_Click();
    void cmdAnnulla_Click();
    void cmdCancella_Click();
    void cmdSalva_Click();
    void cmdEsci_Click();
    void txtOraGara_Validate();
    void txtDurataGara_Validate();
    void cboFiltroDa_Click();
    void cboFiltroA_Click();
    void cboFiltroTipoGara_Click();
    void cmdFiltroTutti_Click();
    void grdProgramma_HeaderClick();
    void grdProgramma_DblClick();
    void cmdAggiornaOrari_Click();
    void cmdAggiornaProgressivi_Click();
    void cmdCambiaTutte_Click();
    void cmdTempiLimite_Click();
    void cmdRicalcolaBatterie_Click();
    void cmdRicalcolaSingolaGara_Click();
    void cmdCaricaGare_Click();
    void cmdImportProgramma_Click();
    void cmdFinali_Click();

    // The result prints of the "Stampe" frame (their code lives with the result lists).
    void cmdRisultatiSingolaGara_Click();
    void cmdRisultatiPerBatterie_Click();
    void cmdRisultatiGaraCompleto_Click();
    // The current row into the open single-event print, opening one first while browsing.
    void avviaStampaRisultati();

    // The programme prints of the "Stampe" frame (their code lives with the start lists).
    void cmdProgrammaSingolaGara_Click();
    void cmdFineStampa_Click();
    void cmdProgrammaGare_Click();
    void cmdElencoGare_Click();
    // From "LEGGO": opens the single-event print that the single-event prints of this frame
    // append to until "Fine stampa" (mode "STAMPA", a new document from the chosen template in
    // wordDoc, shown minimised by the print once it holds its event). False, after telling the operator, when the
    // template cannot be read; the window then stays as it was.
    bool openSingleEventPrint();
    // The document of the last print job; while the mode is "STAMPA" after a single-event print,
    // the open one.
    std::shared_ptr<Document> wordDoc;

    // Public state shared with the jobs and prints of this window.
    QString statoEditProgramma;
    QString mySQL; // the listed-rows query (its bound values: mySQLParametri)
    QVariantList mySQLParametri;
    QString mySQL1;
    // The entries a seeding run took as having no time, their time stored as no text: told at its end.
    QStringList tempiNonTesto;
    void mostraTempiNonTesto();
    double tempNumeroIscrizioni = 0;
    double tempDurataGara = 0;
    qint16 tempNumeroBatterie = 0;
    QString descrizioneGara;
    qint16 myRiga = 0;
    bool stampaProgramma = true;
    bool StampaElenco = false;
    bool stampaCompleta = false;
    bool stampaPerBatterie = false;
    bool tempCboLoading = false;

    // Record boxes.
    QLineEdit* txtProgressivoGara = nullptr;
    QLineEdit* txtOraGara = nullptr;
    QComboBox* cboGara = nullptr;
    QComboBox* cboSessoGara = nullptr;
    QLineEdit* txtCodGaraKTL = nullptr;
    QComboBox* cboCategoriaGara = nullptr;
    QComboBox* cboAnnoGara = nullptr;
    QComboBox* cboLivelloGara = nullptr;
    QComboBox* cboTipoGara = nullptr;
    QLineEdit* txtDurataGara = nullptr;
    QLineEdit* txtAssenti = nullptr;

    QTableView* grdProgramma = nullptr;
    QComboBox* cboFiltroDa = nullptr;
    QComboBox* cboFiltroA = nullptr;
    QComboBox* cboFiltroTipoGara = nullptr;
    QPushButton* cmdFiltroTutti = nullptr;
    QCheckBox* chkSoloBatt = nullptr;

    QPushButton* cmdCambiaTutte = nullptr;
    QPushButton* cmdRicalcolaSingolaGara = nullptr;
    QPushButton* cmdAggiornaProgressivi = nullptr;
    QPushButton* cmdAggiornaOrari = nullptr;
    QPushButton* cmdRicalcolaBatterie = nullptr;
    QPushButton* cmdCaricaGare = nullptr;
    QPushButton* cmdImportProgramma = nullptr;
    QPushButton* cmdTempiLimite = nullptr;
    QPushButton* cmdFinali = nullptr;
    QPushButton* cmdModifica = nullptr;
    QPushButton* cmdNuovo = nullptr;
    QPushButton* cmdCancella = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdEsci = nullptr;
    StatusPanels* sbStato = nullptr;

    QGroupBox* frameStampa = nullptr;
    QPushButton* cmdElencoGare = nullptr;
    QPushButton* cmdProgrammaSingolaGara = nullptr;
    QPushButton* cmdProgrammaGare = nullptr;
    QPushButton* cmdFineStampa = nullptr;
    QCheckBox* chkOraGara = nullptr;
    QCheckBox* chkNumeroSerie = nullptr;
    QListWidget* listTipoDocumento = nullptr;
    QPushButton* cmdRisultatiPerBatterie = nullptr;
    QPushButton* cmdRisultatiSingolaGara = nullptr;
    QPushButton* cmdRisultatiGaraCompleto = nullptr;
    QCheckBox* chkPassaggi = nullptr;
    QCheckBox* chkPassaggiStaf = nullptr;
    QCheckBox* chkOrdinamentoKTL = nullptr;
    QCheckBox* chkAggPunteggi = nullptr;
    QCheckBox* chkStampaPunteggi = nullptr;
    QCheckBox* chkAzzeraPunteggi = nullptr;
    QCheckBox* chkSalvamento = nullptr;

    // The record windows' colours, for the checks that paint a box red.
    bool isRosso(QWidget* field) const { return m_colours.isRed(field); }
    // The file chosen in listTipoDocumento ("" when the folder holds none).
    QString modelloScelto() const;
    // The "Stampe" frame's caption, on yellow while a single-event print is open. An empty caption
    // moves none of the frame's controls.
    void showPrintFrameState(const QString& caption, bool printOpen);

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    frmProgrammaGare();
    void costruisci();
    void collega();
    void riempiModelli();
    // The print frame's boxes as the window is laid out (lifesaving points apart, which follow
    // the meet): every opening starts from them, so no tick of an earlier opening zeroes or
    // rewrites stored points unasked.
    void caselleStampaIniziali();
    void apriElenco();
    // On a meet that cannot be written, the counts of the last opening shown in the list's rows.
    void mostraContiNonSalvati();
    void legaGriglia();
    bool gestisciTasto(QKeyEvent* e);
    void onGridRowChanged(int row);
    // Highlights the programme's current row in the list, whatever moved it.
    void highlightCurrentRow();
    void aggiornaBottoneRisultati();
    void scriviCampi(Recordset& r);
    bool controllaProgressivo();
    void mostraErroreDb(const QString& error);
    // The end of a job over the listed rows: browsing again, the row shown, its text or the error.
    bool fineLavoro(const QString& error, const QString& done);
    // Blanks the running-number bounds and runs the opening sequence again.
    void ricaricaTutto();
    // The question's lines on the entries that hold results in the current row's event, or in
    // every listed one (`tutte`); false, after the box that says why, when they cannot be counted.
    bool risultatiMantenuti(bool tutte, QStringList& lines);
    // After a seeding: names the entries it left without a heat, and forgets them.
    void mostraSenzaBatteria();
    // Question before a programme rebuild, with what it says of the results held; false when the
    // operator does not confirm or the results cannot be counted (the box says why).
    bool confermaCaricamento(const QString& question);
    void chiudiFinestra();
    bool inModifica() const;

    // Entries a seeding of this action left without a heat, one line per event.
    QStringList m_senzaBatteria;
    FieldColours m_colours;
    RecordsetModel* m_model = nullptr;
    ListRead* m_elenco = nullptr; // the listed rows, read again before use when a read failed
    KeyPreview* m_keys = nullptr;
    bool m_loaded = false;
    bool m_syncingGrid = false;
    // The frame's top margins with a caption: the group box's own and its layout's.
    int m_captionedFrameTop = 0;
    int m_printLayoutTop = 0;
    bool m_reloadPending = false;
    // Expected swimmers, heats and minutes by programme row ID, worked out at the opening of a
    // meet that cannot be written (empty otherwise).
    QHash<qint64, std::array<double, 3>> m_contiMostrati;
};
