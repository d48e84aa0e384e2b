#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QWidget;

// The drive and folder lists of the pickers and the meet list: a drive list of the
// file-system roots and a folder list in which a double click opens a folder (".." goes up).
// The folder "open" is the one last opened, not one merely highlighted.
class FolderBrowser : public QObject
{
    Q_OBJECT
public:
    explicit FolderBrowser(QWidget* parent);

    QComboBox* cboDrive = nullptr;
    QListWidget* cboDirectory = nullptr;
    QLabel* lblPercorso = nullptr; // the open folder's full path

    // The roots a drive list offers: "/" and the mounted volumes an operator would use.
    static QStringList roots();
    // The root (of roots()) that holds the path.
    static QString rootOf(const QString& path);

    // Fills the drive list again.
    void fillDrives();
    // Opens a folder; a folder that is missing or cannot be read is reported and the lists
    // stay where they were (false).
    bool openFolder(const QString& path);
    // Opens a drive's root folder.
    bool openDrive(const QString& root);

    // The open folder, with native separators and no trailing separator (a root keeps its own).
    QString folder() const { return m_folder; }
    QString drive() const;

signals:
    void folderOpened(const QString& folder);

private:
    QString m_folder;
};
