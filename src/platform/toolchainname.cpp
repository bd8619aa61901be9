#include "toolchainname.h"

namespace ZQPlatform {

QString defaultToolChainName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("MSVC");
#else
    return QStringLiteral("MinGW");
#endif
}

} // namespace ZQPlatform
