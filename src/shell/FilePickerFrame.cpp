/*
 * A dialog for choosing a file: a FolderBrowser's drive list, folder list and path label sit
 * beside a list of the files in the open folder, with Annulla and Conferma buttons. The browser's
 * widgets are placed in this dialog's own layout under the dialog's member names. Each
 * folderOpened signal from the browser refreshes the file list, filtered by m_pattern or by "*"
 * when that is empty. Closing the window clicks Annulla.
 */
#include "shell/FilePickerFrame.h"

#include "platform/Paths.h"
#include "shell/FolderBrowser.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FilePickerFrame::FilePickerFrame(const QString& objectName)
{
    setObjectName(objectName);
    // No caption and no close box: the picker's own buttons end a pick (its close is "Annulla").
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    m_browser = new FolderBrowser(this);
    // The browser's controls are used directly, so code reaching cboDrive or cboDirectory acts on
    // the browser itself.
    cboDrive = m_browser->cboDrive;
    cboDirectory = m_browser->cboDirectory;
    lblPercorso = m_browser->lblPercorso;
    cboFile = new QListWidget(this);
    cboFile->setObjectName(QStringLiteral("cboFile"));
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdConferma = new QPushButton(QStringLiteral("Conferma"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(cboDrive);
    lay->addWidget(lblPercorso);
    auto* lists = new QHBoxLayout;
    lists->addWidget(cboDirectory, 1);
    lists->addWidget(cboFile, 1);
    lay->addLayout(lists, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAnnulla);
    buttons->addWidget(cmdConferma);
    lay->addLayout(buttons);

    // Every folder the browser opens refills the file list, whichever control opened it.
    connect(m_browser, &FolderBrowser::folderOpened, this, [this] { listFiles(); });
}

bool FilePickerFrame::openFolder(const QString& path)
{
    // Returns the browser's result; the file list is refreshed by the folderOpened signal, not
    // here.
    return m_browser->openFolder(path);
}

QString FilePickerFrame::currentFolder() const
{
    return m_browser->folder();
}

void FilePickerFrame::listFiles()
{
    cboFile->clear();
    // An empty pattern becomes "*", so every file in the folder is listed.
    cboFile->addItems(Paths::listMatching(m_browser->folder(), m_pattern.isEmpty() ? QStringLiteral("*") : m_pattern));
}

void FilePickerFrame::closeEvent(QCloseEvent* e)
{
    // The window manager's close (Alt+F4) is "Annulla": the pick ends with nothing chosen.
    e->ignore();
    // The close is refused, so the window stays open, and whatever handles Annulla ends the pick.
    cmdAnnulla->click();
}
