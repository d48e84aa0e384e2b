#include "shell/frmFile.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/Globals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

QString rootOf(const QString& path)
{
    QString best = QDir::rootPath();
    for (const QFileInfo& d : QDir::drives()) {
        const QString r = d.absoluteFilePath();
        if (path.startsWith(r) && r.size() > best.size())
            best = r;
    }
    return best;
}

} // namespace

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
    auto* lay = new QVBoxLayout(this);
    cboDrive = new QComboBox(this);
    cboDrive->setObjectName(QStringLiteral("cboDrive"));
    lblPercorso = new QLabel(this);
    lblPercorso->setObjectName(QStringLiteral("lblPercorso"));
    cboDirectory = new QListWidget(this);
    cboDirectory->setObjectName(QStringLiteral("cboDirectory"));
    cboFile = new QListWidget(this);
    cboFile->setObjectName(QStringLiteral("cboFile"));
    auto* lists = new QHBoxLayout;
    lists->addWidget(cboDirectory, 1);
    lists->addWidget(cboFile, 1);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdConferma = new QPushButton(QStringLiteral("Conferma"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAnnulla);
    buttons->addWidget(cmdConferma);
    lay->addWidget(cboDrive);
    lay->addWidget(lblPercorso);
    lay->addLayout(lists, 1);
    lay->addLayout(buttons);
    resize(640, 420);

    connect(cboDrive, &QComboBox::activated, this, [this](int i) { openFolder(cboDrive->itemText(i)); });
    connect(cboDirectory, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        openFolder(QDir::cleanPath(QDir(m_folder).absoluteFilePath(it->data(Qt::UserRole).toString())));
    });
    connect(cboFile, &QListWidget::itemDoubleClicked, this, [this] { cmdConferma_Click(); });
    connect(cmdConferma, &QPushButton::clicked, this, &frmFile::cmdConferma_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmFile::cmdAnnulla_Click);
}

void frmFile::apri()
{
    cboDrive->clear();
    for (const QFileInfo& d : QDir::drives())
        cboDrive->addItem(d.absoluteFilePath());
    QString start = QDir::currentPath();
    if (!driveFileScelto.toText().isEmpty()) {
        start = dirFileScelto.toText();
        // A remembered folder that has gone: start from its drive.
        if (!QDir(start).exists())
            start = driveFileScelto.toText();
        if (!QDir(start).exists())
            start = QDir::currentPath();
    }
    openFolder(start);
}

void frmFile::openFolder(const QString& path)
{
    QDir dir(path);
    if (!dir.exists() || !dir.isReadable()) {
        Dialogs::msgBox(QStringLiteral("Impossibile leggere la cartella ") + path, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
        return;
    }
    m_folder = QDir::cleanPath(dir.absolutePath());
    lblPercorso->setText(QDir::toNativeSeparators(m_folder));
    cboDrive->setCurrentText(rootOf(m_folder));
    cboDirectory->clear();
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), cboDirectory);
        up->setData(Qt::UserRole, QStringLiteral(".."));
    }
    for (const QString& d : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* it = new QListWidgetItem(d, cboDirectory);
        it->setData(Qt::UserRole, d);
    }
    cboFile->clear();
    cboFile->addItems(Paths::listMatching(m_folder, filtroFile.isEmpty() ? QStringLiteral("*") : filtroFile));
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
    fileScelto = TextOrNumber(Paths::join(QDir::toNativeSeparators(m_folder), name));
    driveFileScelto = TextOrNumber(cboDrive->currentText());
    dirFileScelto = TextOrNumber(QDir::toNativeSeparators(m_folder));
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
