#pragma once

#include <QString>
#include <QStringList>

// File names as the program sees them. The legacy folders end in a separator; "\" in a stored
// path is the native separator.
namespace Paths {

// The separator that ends a folder kept in the settings.
QString separator();

// The start-up folder with its trailing separator.
QString startupFolder();

// True only when the folder holds an ordinary file whose name equals `name` exactly, letter
// case included (the settings-file and meet-file tests). Hidden files are not found.
bool existsExact(const QString& folder, const QString& name);

// The path of an existing file whose name matches the last part of `path` ignoring letter
// case; the path itself when it exists as given or nothing matches.
QString resolve(const QString& path);

// Names of the ordinary files of `folder` that match a wildcard pattern ("qx-*.mdb", "*.CSV",
// "ares*.txt") ignoring letter case, sorted by name.
QStringList listMatching(const QString& folder, const QString& pattern);

// folder + name, with exactly one separator between them.
QString join(const QString& folder, const QString& name);

} // namespace Paths
