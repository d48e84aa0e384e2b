#include "shell/frmFile.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/Paths.h"
#include "shell/FolderBrowser.h"
#include "shell/Globals.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

frmFile& frmFile::instance()
{
    static frmFile* w = new frmFile();
    return *w;
}

frmFile::frmFile() : FilePickerFrame(QStringLiteral("frmFile"))
{
    resize(640, 420);
    connect(cboFile, &QListWidget::itemDoubleClicked, this, [this] { cmdConferma_Click(); });
    connect(cmdConferma, &QPushButton::clicked, this, &frmFile::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmFile::cmdAnnulla_Click);
    ListRead::goesOnAfterRead(cmdAnnulla);
}

void frmFile::apri()
{
    setPattern(filtroFile);
    browser()->fillDrives();
    QString start = QDir::currentPath();
    if (!driveFileScelto.toText().isEmpty()) {
        // The place of the last pick; a folder that has gone falls back to its drive, then to
        // the current folder.
        for (const QString& candidate : {dirFileScelto.toText(), driveFileScelto.toText()})
            if (!candidate.isEmpty() && QDir(candidate).exists()) {
                start = candidate;
                break;
            }
    }
    if (!openFolder(start))
        openFolder(QDir::currentPath());
}

void frmFile::cmdConferma_Click()
{
    QListWidgetItem* it = cboFile->currentItem();
    if (!it || !it->isSelected()) {
        // No file chosen: nothing to hand back, and the remembered place stays as it was.
        fileScelto = TextOrNumber(QString());
        hide();
        return;
    }
    const QString name = it->text();
    fileScelto = TextOrNumber(Paths::join(currentFolder(), name));
    driveFileScelto = TextOrNumber(browser()->drive());
    dirFileScelto = TextOrNumber(currentFolder());
    nomeFileScelto = TextOrNumber(name);
    hide();
}

void frmFile::cmdAnnulla_Click()
{
    fileScelto = TextOrNumber(QString());
    hide();
}

QString scegliFile(const QString& pattern)
{
    filtroFile = pattern;
    fileScelto = TextOrNumber(QString());
    frmFile& f = frmFile::instance();
    f.apri();
    Dialogs::showModal(&f);
    return fileScelto.toText();
}
