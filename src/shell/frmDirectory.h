#pragma once

#include <QWidget>

class QComboBox;
class QListWidget;
class QLabel;
class QPushButton;
class FolderBrowser;

// The folder picker: drive and folder lists with a preview of the open folder's files that
// match the caller's pattern. Conferma hands the open folder back in `dirScelta` (without a
// trailing separator, a root keeps its own); Annulla hands back "".
class frmDirectory : public QWidget
{
    Q_OBJECT
public:
    static frmDirectory& instance();

    // Opening steps: the preview pattern, then the process's current folder and drive.
    void apri(const QString& pattern);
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
    frmDirectory();
    void listFiles();
    FolderBrowser* m_browser = nullptr;
    QString m_pattern;
};

// Shows the folder picker modally with a preview pattern; the folder confirmed with a trailing
// separator, as the program keeps folders, or "" when cancelled.
QString scegliCartella(const QString& pattern);
