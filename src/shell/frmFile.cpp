#include "shell/frmFile.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/FolderBrowser.h"
#include "shell/Globals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmFile& frmFile::instance()
{
    static frmFile* w = new frmFile();
    return *w;
}

frmFile::frmFile()
{
    setObjectName(QStringLiteral("frmFile"));
    // No caption and no close box: Conferma, a double click or Annulla close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    m_browser = new FolderBrowser(this);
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
    resize(640, 420);

    connect(m_browser, &FolderBrowser::folderOpened, this, [this] { listFiles(); });
    connect(cboFile, &QListWidget::itemDoubleClicked, this, [this] { cmdConferma_Click(); });
    connect(cmdConferma, &QPushButton::clicked, this, &frmFile::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmFile::cmdAnnulla_Click);
}

QString frmFile::currentFolder() const
{
    return m_browser->folder();
}

void frmFile::apri()
{
    m_browser->fillDrives();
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
    if (!m_browser->openFolder(start))
        m_browser->openFolder(QDir::currentPath());
}

bool frmFile::openFolder(const QString& path)
{
    return m_browser->openFolder(path);
}

void frmFile::listFiles()
{
    cboFile->clear();
    cboFile->addItems(
        Paths::listMatching(m_browser->folder(), filtroFile.isEmpty() ? QStringLiteral("*") : filtroFile));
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
    fileScelto = TextOrNumber(Paths::join(m_browser->folder(), name));
    driveFileScelto = TextOrNumber(m_browser->drive());
    dirFileScelto = TextOrNumber(m_browser->folder());
    nomeFileScelto = TextOrNumber(name);
    hide();
}

void frmFile::cmdAnnulla_Click()
{
    fileScelto = TextOrNumber(QString());
    hide();
}

void frmFile::closeEvent(QCloseEvent* e)
{
    // No close box: only the buttons end a pick.
    e->ignore();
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
