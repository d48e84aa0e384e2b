/*
 * Builds the drive list, the path label and the folder list on the parent widget and keeps all
 * three on one open folder. roots() gathers the platform drives plus the mounted volumes that pass
 * isOperatorVolume, and rootOf() picks the longest of them that contains a path. openFolder() is
 * where a change of folder ends: a drive picked in the combo and a folder double-clicked in the
 * list both call it. It refills the list, sets the label and the combo, then emits folderOpened.
 */
#include "shell/FolderBrowser.h"

#include "platform/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QStorageInfo>

namespace {

// Kernel and runtime file systems are no place for an operator's files.
bool isOperatorVolume(const QStorageInfo& v)
{
    // File system types that are never offered, compared against the volume's type name.
    static const QStringList pseudo = {"proc",     "sysfs",    "tmpfs",    "devtmpfs",  "devpts",     "cgroup",
                                       "cgroup2",  "mqueue",   "debugfs",  "tracefs",   "securityfs", "pstore",
                                       "bpf",      "configfs", "fusectl",  "hugetlbfs", "autofs",     "binfmt_misc",
                                       "efivarfs", "nsfs",     "squashfs", "overlay",   "ramfs",      "rpc_pipefs"};
    // A volume that is not mounted or not ready to read is left out of the list.
    if (!v.isValid() || !v.isReady())
        return false;
    if (pseudo.contains(QString::fromLatin1(v.fileSystemType())))
        return false;
    const QString r = v.rootPath();
    // Roots under system folders are dropped by prefix; /run/media, where removable media are
    // mounted, is kept even though it starts with /run.
    for (const char* p : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap"})
        if (r.startsWith(QLatin1String(p)) && !r.startsWith(QLatin1String("/run/media")))
            return false;
    return true;
}

} // namespace

FolderBrowser::FolderBrowser(QWidget* parent) : QObject(parent)
{
    cboDrive = new QComboBox(parent);
    cboDrive->setObjectName(QStringLiteral("cboDrive"));
    lblPercorso = new QLabel(parent);
    lblPercorso->setObjectName(QStringLiteral("lblPercorso"));
    lblPercorso->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cboDirectory = new QListWidget(parent);
    cboDirectory->setObjectName(QStringLiteral("cboDirectory"));

    connect(cboDrive, &QComboBox::activated, this, [this](int i) { openDrive(cboDrive->itemText(i)); });
    // Each item's UserRole data holds the bare folder name; it is resolved against the open folder
    // and cleaned, so ".." on /data/meets opens /data.
    connect(cboDirectory, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) {
        openFolder(QDir::cleanPath(QDir(m_folder).absoluteFilePath(it->data(Qt::UserRole).toString())));
    });
}

QStringList FolderBrowser::roots()
{
    QStringList out;
    for (const QFileInfo& d : QDir::drives())
        out << QDir::toNativeSeparators(d.absoluteFilePath());
    // A volume whose native root is already listed ("/" from QDir::drives on Unix, for one) is not
    // added twice.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString r = QDir::toNativeSeparators(v.rootPath());
        if (isOperatorVolume(v) && !out.contains(r))
            out << r;
    }
    return out;
}

QString FolderBrowser::rootOf(const QString& path)
{
    const QString p = QDir::toNativeSeparators(QDir::cleanPath(path));
    // The longest matching root wins, starting from the file-system root: with roots "/" and
    // "/media/usb", the path /media/usb/meets gives /media/usb.
    QString best = QDir::toNativeSeparators(QDir::rootPath());
    for (const QString& r : roots()) {
        // Matching on the root plus a separator keeps /media/usb2 from counting as inside
        // /media/usb.
        const QString withSep = r.endsWith(QDir::separator()) ? r : r + QDir::separator();
        if ((p == r || p.startsWith(withSep)) && r.size() > best.size())
            best = r;
    }
    return best;
}

void FolderBrowser::fillDrives()
{
    cboDrive->clear();
    cboDrive->addItems(roots());
}

QString FolderBrowser::drive() const
{
    return cboDrive->currentText();
}

bool FolderBrowser::openDrive(const QString& root)
{
    return openFolder(root);
}

bool FolderBrowser::openFolder(const QString& path)
{
    // An empty path opens the process's current folder.
    QDir dir(path.isEmpty() ? QDir::currentPath() : path);
    if (!dir.exists() || !dir.isReadable()) {
        Dialogs::msgBox(QStringLiteral("Impossibile leggere la cartella ") + QDir::toNativeSeparators(path),
                        Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
        // The drive list goes back to the folder still open.
        if (!m_folder.isEmpty())
            cboDrive->setCurrentText(rootOf(m_folder));
        return false;
    }
    m_folder = QDir::toNativeSeparators(QDir::cleanPath(dir.absolutePath()));
    lblPercorso->setText(m_folder);
    const QString root = rootOf(m_folder);
    // A root missing from the combo, such as a volume that roots() filtered out, is added so the
    // combo can still show it.
    if (cboDrive->findText(root) < 0)
        cboDrive->addItem(root);
    cboDrive->setCurrentText(root);
    cboDirectory->clear();
    // No ".." entry at a root, which has nowhere to go up.
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), cboDirectory);
        up->setData(Qt::UserRole, QStringLiteral(".."));
    }
    for (const QString& d : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* it = new QListWidgetItem(d, cboDirectory);
        it->setData(Qt::UserRole, d);
    }
    // Emitted only after the label, combo and list show the new folder, so a listener may read
    // them.
    emit folderOpened(m_folder);
    return true;
}
