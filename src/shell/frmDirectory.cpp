/*
 * Implements the folder picker and the helper that runs it. The helper clears the shared result
 * and opens the picker on the process's current folder. It waits while the picker is shown
 * modally; Conferma or Annulla sets the result and hides the window. A non-empty pick then gets a
 * trailing separator.
 */
#include "shell/frmDirectory.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/Paths.h"
#include "shell/FolderBrowser.h"
#include "shell/Globals.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

frmDirectory& frmDirectory::instance()
{
    static frmDirectory* w = new frmDirectory();
    return *w;
}

frmDirectory::frmDirectory() : FilePickerFrame(QStringLiteral("frmDirectory"))
{
    cboFile->setEnabled(false); // a preview only
    setFixedSize(560, 380);
    connect(cmdConferma, &QPushButton::clicked, this, &frmDirectory::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmDirectory::cmdAnnulla_Click);
    ListRead::goesOnAfterRead(cmdAnnulla);
}

void frmDirectory::apri(const QString& pattern)
{
    setPattern(pattern);
    browser()->fillDrives();
    openFolder(QDir::currentPath());
}

void frmDirectory::cmdConferma_Click()
{
    dirScelta = TextOrNumber(currentFolder());
    hide();
}

void frmDirectory::cmdAnnulla_Click()
{
    dirScelta = TextOrNumber(QString());
    hide();
}

QString scegliCartella(const QString& pattern)
{
    // Cleared first, so a picker closed without either button reads as cancelled.
    dirScelta = TextOrNumber(QString());
    frmDirectory& d = frmDirectory::instance();
    d.apri(pattern);
    Dialogs::showModal(&d);
    const QString picked = dirScelta.toText();
    if (picked.isEmpty())
        return QString();
    // A folder that already ends in the separator, such as a root, is kept as it is.
    return picked.endsWith(Paths::separator()) ? picked : picked + Paths::separator();
}
