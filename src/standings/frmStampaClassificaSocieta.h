#pragma once

#include "standings/ClubStandings.h"

#include <QWidget>
#include <functional>
#include <memory>

class Document;
class ListRead;
class QButtonGroup;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Stampa classifica per società": the club standings of the open meet and across the meets
// kept in the standings database, storing the meet's points there and clearing it. Any failing
// action asks the operator to restart the program.
class frmStampaClassificaSocieta : public QWidget
{
    Q_OBJECT
public:
    // The window, made and loaded on first use.
    static frmStampaClassificaSocieta& instance();
    static bool isLoaded();
    static void mostra();

    void Form_Load();
    void cmdStampa_Click();
    void cmdEsci_Click();

    // The actions of the options, run by "Invio".
    void stampaClassificaSocietaWord();
    void stampaClassificaSocietaExcel();
    void stampaDettaglioPunteggi();
    void stampaClassificaAggregataWord();
    void stampaClassificaAggregataExcel();
    void stampaDettaglioPunteggiAgg();
    void aggiornaAggregata();
    void cancellaAggregata();

    QComboBox* cboCategoriaGara = nullptr;
    QComboBox* cboSessoGara = nullptr;
    QRadioButton* optClassificaSocietaWord = nullptr;
    QRadioButton* optClassificaSocietaExcel = nullptr;
    QRadioButton* optDettaglioPunteggi = nullptr;
    QComboBox* cboSocieta = nullptr;
    QRadioButton* optClassificaAggregataWord = nullptr;
    QRadioButton* optClassificaAggregataExcel = nullptr;
    QRadioButton* optDettaglioPunteggiAgg = nullptr;
    QComboBox* cboSocietaAgg = nullptr;
    QRadioButton* optAggiornaAggregata = nullptr;
    QRadioButton* optCancellaAgg = nullptr;
    QListWidget* listTipoDocumento = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdEsci = nullptr;

    // The document of the last document action.
    std::shared_ptr<Document> wordDoc;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmStampaClassificaSocieta();
    // Fills the two club lists (a failed read leaves them unread, read again before a print).
    void leggiSocieta();
    ListRead* m_societa = nullptr;
    ClubStandings::Filtri filtri() const;
    // The standings database's connection, opened when it is not; nullptr when it cannot be.
    Connection* classifiche();
    // The stored meets and the cumulative totals under the filters; nothing when either cannot be read.
    struct Aggregata
    {
        QVector<ClubStandings::Manifestazione> manifestazioni;
        QVector<ClubStandings::Totale> totali;
    };
    std::optional<Aggregata> classificaAggregata(const ClubStandings::Filtri& f);
    // A new document from the selected template; nullptr when none is selected or it cannot be read.
    std::shared_ptr<Document> nuovoDocumento();
    // The progress window while the template opens, the text typed, the document shown.
    void scriviDocumento(const std::function<void(Document&)>& scrivi);
    void mostraFoglio(const Spreadsheet& foglio);
    // The failure box of every action; the progress window goes with it.
    void richiestaRiavvio();
};
