#pragma once

#include <QString>

// The forms the registry gives to codes and names.
namespace RegistryRules {

// The code filled on the left with "0" up to `width` characters; a longer code stays as it is.
QString padCode(const QString& code, int width);

} // namespace RegistryRules
