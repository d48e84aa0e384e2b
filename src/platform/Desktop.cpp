/*
 * Sends a file to its type's default desktop application, or to a test's opener while one is set.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace Desktop {

namespace {
Opener& opener()
{
    static Opener o;
    return o;
}
} // namespace

bool openFile(const QString& path)
{
    // An empty opener tests false, so setting an empty one restores the desktop.
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setOpener(Opener o)
{
    opener() = std::move(o);
}

} // namespace Desktop
