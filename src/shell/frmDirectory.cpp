#include "shell/frmDirectory.h"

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

frmDirectory& frmDirectory::instance()
{
    static frmDirectory* w = new frmDirectory();
    return *w;
}

frmDirectory::frmDirectory()
{
    setObjectName(QStringLiteral("frmDirectory"));
    // No caption and no close box: only the two buttons end a pick.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    m_browser = new FolderBrowser(this);
    cboDrive = m_browser->cboDrive;
    cboDirectory = m_browser->cboDirectory;
    lblPercorso = m_browser->lblPercorso;
    cboFile = new QListWidget(this);
    cboFile->setObjectName(QStringLiteral("cboFile"));
    cboFile->setEnabled(false); // a preview only
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdConferma = new QPushButton(QStringLiteral("Conferma"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(cboDrive);
    lay->addWidget(lblPercorso);
    auto* lists = new QHBoxLayout;
    lists->addWidget(cboDirectory, 3);
    lists->addWidget(cboFile, 2);
    lay->addLayout(lists, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAnnulla);
    buttons->addWidget(cmdConferma);
    lay->addLayout(buttons);
    setFixedSize(560, 380);

    connect(m_browser, &FolderBrowser::folderOpened, this, [this] { listFiles(); });
    connect(cmdConferma, &QPushButton::clicked, this, &frmDirectory::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmDirectory::cmdAnnulla_Click);
}

void frmDirectory::apri(const QString& pattern)
{
    m_pattern = pattern;
    m_browser->fillDrives();
    m_browser->openFolder(QDir::currentPath());
}

bool frmDirectory::openFolder(const QString& path)
{
    return m_browser->openFolder(path);
}

QString frmDirectory::currentFolder() const
{
    return m_browser->folder();
}

void frmDirectory::listFiles()
{
    cboFile->clear();
    cboFile->addItems(Paths::listMatching(m_browser->folder(), m_pattern.isEmpty() ? QStringLiteral("*") : m_pattern));
}

void frmDirectory::cmdConferma_Click()
{
    dirScelta = TextOrNumber(m_browser->folder());
    hide();
}

void frmDirectory::cmdAnnulla_Click()
{
    dirScelta = TextOrNumber(QString());
    hide();
}

void frmDirectory::closeEvent(QCloseEvent* e)
{
    e->ignore();
}

QString scegliCartella(const QString& pattern)
{
    dirScelta = TextOrNumber(QString());
    frmDirectory& d = frmDirectory::instance();
    d.apri(pattern);
    Dialogs::showModal(&d);
    const QString picked = dirScelta.toText();
    if (picked.isEmpty())
        return QString();
    return picked.endsWith(Paths::separator()) ? picked : picked + Paths::separator();
}
