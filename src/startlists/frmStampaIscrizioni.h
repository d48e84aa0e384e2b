#pragma once

#include <QWidget>
#include <memory>

class Document;
class ListRead;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class RandomOrder;

// "Stampa Iscrizioni": the entry-side prints of the open meet (club list, entry summary,
// technical-trial athletes, entries per club, race cards). Only "Esci" closes it.
class frmStampaIscrizioni : public QWidget
{
    Q_OBJECT
public:
    // The window, made and loaded on first use; nullptr when it is not open.
    static frmStampaIscrizioni& instance();
    static frmStampaIscrizioni* existing();
    static void mostra();

    ~frmStampaIscrizioni() override;

    // The technical-trial order's random source (tests seed it).
    void setRandomOrder(std::unique_ptr<RandomOrder> random);

    void Form_Load();
    void listTipoStampa_Click();
    void listTipoStampa_DblClick();
    void chkSelezionaTutto_Click();
    void cmdStampa_Click();
    void cmdEsci_Click();

    QListWidget* listTipoStampa = nullptr;
    QListWidget* listTipoDocumento = nullptr;
    QLabel* lblGare = nullptr;
    QListWidget* listGare = nullptr;
    QCheckBox* chkSelezionaTutto = nullptr;
    QComboBox* cboSocieta = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdEsci = nullptr;

    // The document of the last print of types 0-2.
    std::shared_ptr<Document> wordDoc;

private:
    frmStampaIscrizioni();
    void caricaListaGare();
    void caricaSocieta();
    std::shared_ptr<Document> nuovoDocumento();
    void stampaIscrizioniPerSocieta();
    void stampaCartellini();
    bool stampaDocumento(int tipo);

    std::unique_ptr<RandomOrder> m_random;
    ListRead* m_gare = nullptr;    // the events or groups to tick
    ListRead* m_societa = nullptr; // the club filter
};
