#pragma once

#include <QString>

// The forms the registry gives to codes and names.
namespace RegistryRules {

// The code filled on the left with "0" up to `width` characters; a longer code stays as it is.
QString padCode(const QString& code, int width);

// Every word with a capital first letter and small letters after it ("mARIA rosa" -> "Maria Rosa");
// words are separated by blanks, which stay as they are.
QString initialCapitals(const QString& text);

} // namespace RegistryRules
