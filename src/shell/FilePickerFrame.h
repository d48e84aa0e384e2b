#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class FolderBrowser;

// What the folder and file pickers share: drive and folder lists, the list of the open
// folder's files that match a pattern, Annulla and Conferma, no caption and no close box (the
// window manager's close, Alt+F4, is Annulla).
class FilePickerFrame : public QWidget
{
    Q_OBJECT
public:
    // Opens a folder; false (with a message) when it cannot be read.
    bool openFolder(const QString& path);
    // The folder open in the folder list (not one merely highlighted).
    QString currentFolder() const;

    QComboBox* cboDrive = nullptr;
    QListWidget* cboDirectory = nullptr;
    QLabel* lblPercorso = nullptr;
    QListWidget* cboFile = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdConferma = nullptr;

protected:
    explicit FilePickerFrame(const QString& objectName);
    void closeEvent(QCloseEvent* e) override;

    // The pattern of the file list, applied from the next folder opened.
    void setPattern(const QString& pattern) { m_pattern = pattern; }
    FolderBrowser* browser() const { return m_browser; }

private:
    void listFiles();

    FolderBrowser* m_browser = nullptr;
    QString m_pattern;
};
