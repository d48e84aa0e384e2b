#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ListRead;
class StatusPanels;

// "Gestione Iscrizioni": carries the programme, clubs, athletes or entries of the open meet into
// another meet of the meets folder, which it reaches through the connection `trasfManif`.
class frmGestioneIscrizioni : public QWidget
{
    Q_OBJECT
public:
    static frmGestioneIscrizioni& instance();
    // "Gestione Concentramenti": loads the window unless it is open, then shows it as a child of
    // the main window.
    static void mostra();
    bool isLoaded() const { return m_loaded; }

    // Points `trasfManif` at the chosen meet and reads its rows; false (having said so) when the
    // file cannot be opened.
    bool aproDbTarget();

    void cboManifestazione_Click();
    void cboTarget_Click();
    void cboTipoAzione_Click();
    void chkSelezionaTutto_Click();
    void cmdSalva_Click();
    void cmdEsci_Click();

    QLabel* Label2 = nullptr;
    QLineEdit* txtCodManif = nullptr;
    QLineEdit* txtManifestazione = nullptr;
    QLabel* lblInput = nullptr;
    QListWidget* listSocieta = nullptr;
    QCheckBox* chkSelezionaTutto = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cboManifestazione = nullptr;
    QLabel* lblTarget = nullptr;
    QListWidget* listSocietaTarget = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboTipoAzione = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cboTarget = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cboConcentramento = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdEsci = nullptr;
    QListWidget* fileManif = nullptr;
    StatusPanels* sbStato = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmGestioneIscrizioni();
    void Form_Load();
    void caricaListe();
    void caricaConcentramenti();
    void impostaSalva();
    bool altraScelta() const;

    bool m_loaded = false;
    bool m_aperta = false; // `trasfManif` reaches the chosen meet
    ListRead* m_liste = nullptr; // the two lists, read together by caricaListe()
    ListRead* m_concentramenti = nullptr; // the gathering filter
};
