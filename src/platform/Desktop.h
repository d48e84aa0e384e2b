#pragma once

#include <QString>
#include <functional>

// Files handed to the desktop: the default application of their type opens them (a document
// in the word processor, a spreadsheet in the spreadsheet program).
namespace Desktop {

// False when the desktop could not start an application for the file.
bool openFile(const QString& path);

// Tests: every openFile() goes to the opener instead; an empty one restores the desktop.
using Opener = std::function<bool(const QString& path)>;
void setOpener(Opener opener);

} // namespace Desktop
