#pragma once

#include <QWidget>

class ListRead;
class QListWidget;
class QPushButton;
class QTableView;
class QComboBox;
class QLabel;
class FolderBrowser;
class RecordsetModel;

// "Apri Manifestazione": lists the meet files of a folder with their header's name, date and
// place ("*" for the current layout) and opens the one chosen. Every folder opened in it
// becomes the meets folder at once. The open meet is never touched by the listing.
class frmSelManif : public QWidget
{
    Q_OBJECT
public:
    static frmSelManif& instance();

    // "File" > "Apri": loads the window (listing the meets folder) unless it is already open,
    // then shows it as a child of the main window.
    static void mostra();

    // Loading steps: place, drive and folder of the meets folder, the list.
    void carica();
    // Rebuilds the list from the listed folder's meet files.
    void caricaElencoManifestazioni();

    void cmdSeleziona_Click();
    void cmdEsci_Click();

    QString statoSelManif() const { return m_stato; }
    // The folder whose meet files the list shows ("" when none could be read).
    QString cartellaElencata() const { return m_listed; }

    QComboBox* cboDrive = nullptr;
    QListWidget* cboDirectory = nullptr;
    QLabel* lblPercorso = nullptr;
    QListWidget* fileManif = nullptr;
    QTableView* grdManif = nullptr;
    QPushButton* cmdSeleziona = nullptr;
    QPushButton* cmdEsci = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmSelManif();
    void cboDirectory_Change(const QString& folder);

    FolderBrowser* m_browser = nullptr;
    RecordsetModel* m_model = nullptr;
    QString m_stato;
    QString m_listed;
    bool m_loaded = false;
    ListRead* m_elenco = nullptr; // the meets listed
    QStringList m_nonLetti;        // the heads of the meets listed whose file could not be read
};
