#pragma once

#include <QModelIndex>
#include <QWidget>

class QPushButton;
class QTableView;
class Recordset;
class RecordsetModel;

// "Punteggi classifica per società": the points each placing earns in the open meet, edited in
// place. A child of the main window; it works on the meet open when it loaded and closes when
// another meet is opened.
class frmPunteggi : public QWidget
{
    Q_OBJECT
public:
    static frmPunteggi& instance();
    // Shows the window, loading it when it is not; an open window only comes to the front.
    static void mostra();
    bool isLoaded() const { return m_loaded; }

    void cmdEsci_Click();
    // A new placing after the last one the table holds, with no points; the grid stands on it.
    void cmdAggiungi_Click();
    // Deletes the current placing row, once the operator confirms.
    void cmdElimina_Click();

    QTableView* grdPunteggi = nullptr;
    QPushButton* cmdAggiungi = nullptr;
    QPushButton* cmdElimina = nullptr;
    QPushButton* cmdEsci = nullptr;

    RecordsetModel* model() const { return m_model; }
    Recordset& rsPunteggi() const { return *m_rs; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmPunteggi();
    void Form_Load();
    void leggiPunteggi();
    // Writes a value still held by the grid; says so when the write fails.
    void salvaInSospeso();
    // Puts the grid back on a cell after a refused job.
    void tornaA(const QModelIndex& was);
    // Whether a row other than `row` holds the placing.
    bool piazzamentoAltrove(const QVariant& placing, int row) const;

    RecordsetModel* m_model = nullptr;
    Recordset* m_rs = nullptr;
    bool m_loaded = false;
};
