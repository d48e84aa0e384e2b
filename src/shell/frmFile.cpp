#include "shell/frmFile.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/Paths.h"
#include "shell/FolderBrowser.h"
#include "shell/Globals.h"

#include <QDir>
#include <QKeyEvent>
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
    // "Conferma" takes the current file: without one it has nothing to hand back.
    connect(cboFile, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { cmdConferma->setEnabled(current != nullptr); });
    cmdConferma->setEnabled(false);
    cboFile->installEventFilter(this);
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
    // The operator picks in the file list: the picker opens there, on its first file.
    cboFile->setFocus(Qt::OtherFocusReason);
}

bool frmFile::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the file list confirms the current file, as a double click does.
    if (watched == cboFile && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && cboFile->currentItem()) {
            cmdConferma_Click();
            return true;
        }
    }
    return FilePickerFrame::eventFilter(watched, event);
}

void frmFile::cmdConferma_Click()
{
    QListWidgetItem* it = cboFile->currentItem();
    if (!it) {
        // No file to hand back: the picker stays open for one (or for "Annulla").
        Dialogs::beep();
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
