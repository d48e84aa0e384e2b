#pragma once

#include "standings/ResultsManagement.h"

#include <QWidget>
#include <functional>

class ListRead;
class Progress;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;
class Recordset;
class RecordsetModel;

// "Gestione Risultati": the events of the open meet's entries with their counts, and the
// buttons that regroup, trim, delete by category and move achieved times. A child of the main
// window; every operation rebuilds the event table and puts the grid back on its event.
class frmGestioneRisultati : public QWidget
{
    Q_OBJECT
public:
    static frmGestioneRisultati& instance();
    // Shows the window, loading it when it is not; an open window only comes to the front.
    static void mostra();
    bool isLoaded() const { return m_loaded; }

    // Rebuilds the event table from the entries and shows it from its first row.
    void ricaricaTempGare();

    void cmdSeparaCategorie_Click();
    void cmdAggregaCategoria_Click();
    void cmdAggregaCategoriaRiga_Click();
    void cmdSeparaAnno_Click();
    void cmdAggregaAnno_Click();
    void cmdAggregaAnnoRiga_Click();
    void cmdSeparaSesso_Click();
    void cmdAggregaSesso_Click();
    void cmdAggregaSessoRiga_Click();
    void cmdEliminaNonAmmessi_Click();
    void cmdSpostaTempo_Click();
    void cmdEliminaPerCategoria_Click();
    void cmdEsci_Click();

    // The row the grid stands on (0-based), -1 with an empty table.
    int rigaSelezionata() const;

    QTableView* grdGare = nullptr;
    QPushButton* cmdSeparaCategorie = nullptr;
    QPushButton* cmdAggregaCategoria = nullptr;
    QPushButton* cmdAggregaCategoriaRiga = nullptr;
    QPushButton* cmdSeparaAnno = nullptr;
    QPushButton* cmdAggregaAnno = nullptr;
    QPushButton* cmdAggregaAnnoRiga = nullptr;
    QPushButton* cmdSeparaSesso = nullptr;
    QPushButton* cmdAggregaSesso = nullptr;
    QPushButton* cmdAggregaSessoRiga = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* chkTempoIscrizione = nullptr;
    QRadioButton* chkTempoConseguito = nullptr;
    QPushButton* cmdEliminaNonAmmessi = nullptr;
    QPushButton* cmdSpostaTempo = nullptr;
    QPushButton* cmdEliminaPerCategoria = nullptr;
    QComboBox* cboCategoriaGara = nullptr;
    QRadioButton* chkTutteLeGare = nullptr;
    QRadioButton* chkSoloSelezionata = nullptr;
    QPushButton* cmdEsci = nullptr;

    RecordsetModel* model() const { return m_model; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmGestioneRisultati();
    void Form_Load();
    void impostaBottoni();
    Recordset& rstempGare();
    // Reads the rebuilt table and the category list again; the grid on the first row.
    void mostraTabella();
    // The filling of the grid and the category list: the table rebuilt first when its last
    // rebuild failed, as the rows read would be another opening's.
    void leggiTabella();
    void selezionaRiga(int row);
    // Writes a value still being typed in "N. Amm." to the table.
    void salvaModificaInCorso();
    ResultsManagement::Scope ambito() const;
    ResultsManagement::EventKey chiaveRiga(int row);
    // Saves a pending count and reads the scope with, under "Solo la gara selezionata", the selected
    // row and its key; false when there is no row to act on.
    bool preparaOperazione(ResultsManagement::Scope& scope, int& row, ResultsManagement::EventKey& key);
    // Runs one operation with the window locked and the progress window up, then shows the
    // rebuilt table; says so when it failed (nothing was changed then).
    bool esegui(const std::function<ResultsManagement::Outcome(Progress&)>& operation);
    void raggruppa(ResultsManagement::Regroup op);

    RecordsetModel* m_model = nullptr;
    ListRead* m_tabella = nullptr; // the grid and the category list, read again when unread
    bool m_daRicostruire = false;  // the table's last rebuild failed
    bool m_loaded = false;
    bool m_inCorso = false;
    // Set by a "singola riga" button for the length of its merge.
    bool singolaRiga = false;
};
