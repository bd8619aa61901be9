#include "updaterunner.h"

#include <cstdio>

namespace ZQ {

int runUpdateRunner(const QString &, const QString &, const QString &)
{
    // The online updater is not part of this version: say so rather than pretend to install.
    std::fputs(QStringLiteral("此版本尚未包含在线更新助手。\n").toLocal8Bit().constData(), stderr);
    return 1;
}

} // namespace ZQ
