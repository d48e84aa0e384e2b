#include "registry/RegistryRules.h"

namespace RegistryRules {

QString padCode(const QString& code, int width)
{
    if (code.size() >= width)
        return code;
    return QString(width - code.size(), u'0') + code;
}

} // namespace RegistryRules
