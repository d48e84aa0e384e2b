#pragma once

#include <QWidget>
#include <memory>

class Connection;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class Recordset;
class RecordsetModel;

// "Import Risultati da altra manifestazione": adds to the open meet the clubs, athletes and
// entries with results of another meet that the open meet lacks. The other meet is read through
// a connection of the window's own, so the transfer window's meet is never touched.
class frmImportORVEX : public QWidget
{
    Q_OBJECT
public:
    static frmImportORVEX& instance();
    static void mostra();
    bool isLoaded() const { return m_loaded; }

    void cboManifestazione_Click();
    void cmdSalva_Click();
    void cmdEsci_Click();

    // The meet chosen in the list, as the window reaches it.
    Connection& altraManifestazione() { return *m_other; }

    QLabel* Label1 = nullptr;
    QComboBox* cboManifestazione = nullptr;
    QListWidget* fileManif = nullptr;
    QLabel* lblSocieta = nullptr;
    QTableView* grdSocieta = nullptr;
    QLabel* lblAtleti = nullptr;
    QTableView* grdAtleti = nullptr;
    QLabel* lblRisultati = nullptr;
    QTableView* grdRisultati = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdEsci = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmImportORVEX();
    void Form_Load();
    void legaGriglie(bool bound);

    bool m_loaded = false;
    std::unique_ptr<Connection> m_other;
    std::unique_ptr<Recordset> m_societa, m_atleti, m_risultati;
    RecordsetModel *m_modelSocieta = nullptr, *m_modelAtleti = nullptr, *m_modelRisultati = nullptr;
};
