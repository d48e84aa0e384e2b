#pragma once

#include "entryfiles/FederationImportWindow.h"
#include "entryfiles/WorkTable.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class RecordsetModel;

// "Iscrizioni da file": loads a federation entries file into the work table, shows it, and saves
// it into the open meet. A window of its own beside the main window; opening it empties the work
// table, and closing it unloads it.
class frmIscrizioniDaFile : public FederationImportWindow
{
    Q_OBJECT
public:
    // The window, loaded with its opening steps when it is not.
    static frmIscrizioniDaFile& instance();
    static bool isLoaded();
    // Shows the window, or brings it to the front when it is open.
    static void mostra();

    // The results import shares the work table: every entries read closes that window when it is
    // open. Its subsystem hands over how to close it.
    static void setChiusuraImportRisultati(std::function<void()> close);

    void cmdSelFile_Click();
    void cmdCarica_Click();
    void cmdSalva_Click();
    void cmdEsci_Click();

    // Rows stored by the last read.
    int numeroRighe() const { return m_numeroRighe; }
    bool inLettura() const { return m_inLettura; }
    QLabel* lblNumIscrizioni = nullptr;
    QRadioButton* optCod30Rana50 = nullptr;
    QRadioButton* optCod30Stile3000 = nullptr;
    QRadioButton* optSalvamento = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmIscrizioniDaFile();
    void Form_Load();
    void impostaBottoni();
    bool tipoCsvScelto() const;
    void legaGriglia(bool bound);

    int m_numeroRighe = 0;
    bool m_inLettura = false;
    bool m_caricaAbilitato = false;
    bool m_salvaAbilitato = false;
    // The work table as the last completed read left it: "Salva" saves only those rows.
    WorkTable::Stamp m_letto;
};
