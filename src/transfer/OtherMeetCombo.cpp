/*
 * Builds the other-meet chooser shared by the transfer windows and opens the meet the operator
 * picks. fill() stores each meet's file path and file head in the item's data, and path() and
 * head() read them back for the current item. openChosen() points a connection at the chosen file,
 * runs the caller's reads, and on any failure closes the connection and shows a single message.
 */
#include "transfer/OtherMeetCombo.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ReadCheck.h"
#include "shell/Globals.h"
#include "shell/MeetList.h"
#include "shell/deOrvex.h"
#include "transfer/TransferLists.h"

#include <QComboBox>
#include <QListWidget>

namespace OtherMeetCombo {

namespace {
// addItem(text, userData) stores the path under Qt::UserRole, so this role reads it back.
constexpr int kPathRole = Qt::UserRole;
constexpr int kHeadRole = Qt::UserRole + 1;
} // namespace

void configure(QComboBox* combo)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(8.25);
    combo->setFont(f);
    combo->setEditable(false);
}

void fill(QComboBox* combo, QListWidget* files)
{
    const QString folder = dirManifestazioni.toText();
    if (files) {
        files->clear();
        files->addItems(MeetList::meetFiles(folder));
    }
    Connection& open = deOrvex::Manifestazione();
    const QString openPath = open.isOpen() ? open.dataSource() : QString();
    // Clearing and refilling would otherwise emit current-index signals for every step; they are
    // blocked until this scope ends.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const TransferLists::OtherMeet& m : TransferLists::otherMeets(folder, openPath)) {
        combo->addItem(m.text, m.path);
        combo->setItemData(combo->count() - 1, m.head, kHeadRole);
    }
    // With no item chosen, path() and head() return empty strings until the operator picks one.
    combo->setCurrentIndex(-1);
}

QString path(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? QString() : combo->currentData(kPathRole).toString();
}

QString head(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? QString() : combo->currentData(kHeadRole).toString();
}

bool openChosen(Connection& other, const QString& path, const std::function<bool()>& reads)
{
    const bool opened = other.repoint(Connection::textForFile(path));
    // The opening's error is read before close(), so the message reports why the file failed to
    // open.
    const QString why = opened ? QString() : other.lastError();
    if (opened && reads())
        return true;
    other.close();
    // The file's refusal is told once, with the file and the reason: a second box here would
    // only repeat it, without either.
    if (ReadCheck::actionFailed()) {
        ReadCheck::tellActionFailure();
        return false;
    }
    const QString notOpened = QStringLiteral("Impossibile aprire il file ") + path;
    // An error that already starts with the standard line is shown as it stands, since it carries
    // the reason; otherwise the bare line with the path is shown.
    Dialogs::msgBox(why.startsWith(notOpened) ? why : notOpened, Dialogs::Buttons::OK, Dialogs::Icon::Critical);
    return false;
}

} // namespace OtherMeetCombo
