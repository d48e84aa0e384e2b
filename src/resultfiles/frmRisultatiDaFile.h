#pragma once

#include "entryfiles/FederationImportWindow.h"
#include "entryfiles/WorkTable.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QRadioButton;

// "Import risultati da file": loads a federation results file into the work table, shows it, and
// applies its rows to the open meet's entries. A child of the main window; opening it empties the
// work table, and closing it unloads it.
class frmRisultatiDaFile : public FederationImportWindow
{
    Q_OBJECT
public:
    // The window, loaded with its opening steps when it is not.
    static frmRisultatiDaFile& instance();
    static bool isLoaded();
    // Shows the window as a child of the main window, or brings it to the front.
    static void mostra();
    // Closes the window when it is open; nothing otherwise.
    static void chiudi();

    void cmdSelFile_Click();
    void cmdCarica_Click();
    void cmdSalva_Click();
    void cmdEsci_Click();

    // Rows stored by the last read.
    int numeroRighe() const { return m_numeroRighe; }
    QLabel* Label4 = nullptr;
    QLineEdit* txtManifestazione = nullptr;
    QRadioButton* optNuoto = nullptr;
    QRadioButton* optSalvamento = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmRisultatiDaFile();
    void Form_Load();
    void impostaBottoni();
    void legaGriglia(const QString& query);
    void sleghaGriglia();

    int m_numeroRighe = 0;
    bool m_occupato = false; // a load or a save runs
    bool m_caricaAbilitato = false;
    bool m_salvaAbilitato = false;
    // The work table as the last completed read left it: "Salva" applies only those rows.
    WorkTable::Stamp m_letto;
};
