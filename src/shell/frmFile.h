#pragma once

#include <QWidget>

class QComboBox;
class QListWidget;
class QLabel;
class QPushButton;
class FolderBrowser;

// The file picker: lists the files of a folder that match `filtroFile` and hands the confirmed
// file back in `fileScelto` ("" when cancelled). It remembers the last drive and folder.
class frmFile : public QWidget
{
    Q_OBJECT
public:
    static frmFile& instance();

    // Runs the opening steps: pattern, remembered drive and folder or the current ones.
    void apri();
    // Shows the folder's sub-folders and matching files; false when it cannot be read.
    bool openFolder(const QString& path);
    QString currentFolder() const;

    void cmdConferma_Click();
    void cmdAnnulla_Click();

    QComboBox* cboDrive = nullptr;
    QListWidget* cboDirectory = nullptr;
    QListWidget* cboFile = nullptr;
    QLabel* lblPercorso = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdConferma = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmFile();
    void listFiles();
    FolderBrowser* m_browser = nullptr;
};

// Sets the pattern, shows the file picker modally and returns the confirmed path ("" when
// cancelled); the callers' common steps.
QString scegliFile(const QString& pattern);
