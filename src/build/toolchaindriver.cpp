#include "toolchaindriver.h"

#include "apppaths.h"
#include "compiler.h"
#include "mingwdriver.h"
#include "msvcdriver.h"
#include "resourcescript.h"

#include <QDir>
#include <QFileInfo>

ToolchainDriver::~ToolchainDriver() = default;

std::unique_ptr<ToolchainDriver> makeToolchainDriver(ToolchainKind kind)
{
    if (kind == ToolchainKind::Msvc)
        return std::make_unique<MsvcDriver>();
    return std::make_unique<MinGWDriver>();
}

QString msvcUnavailableMessage(const QString &platform)
{
    return QStringLiteral("[ZELQORA_NO_TOOLCHAIN]\n未找到 %1 MSVC 编译环境：本机不是 Windows，"
                          "无法使用 MSVC 工具链。\n\n请在项目设置中把编译器改为 MinGW（本机的 "
                          "MinGW 交叉编译器由 scripts/setup.sh 安装）。")
        .arg(platform == QLatin1String("x86") ? QStringLiteral("32位") : QStringLiteral("64位"));
}

QString stdlibNativeFolder(const QString &platform)
{
    const QString arch
        = platform == QLatin1String("x86") ? QStringLiteral("x86") : QStringLiteral("x64");
    const QDir programDir(ZQ::applicationDirPath());
    for (const char *base : {"stdlib-native", "../stdlib-native", "../../stdlib-native"}) {
        const QFileInfo info(programDir.filePath(QLatin1String(base) + QLatin1Char('/') + arch));
        if (info.isDir())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return QString();
}

ResourceInputs gatherBuildResources(Compiler &c, const ToolchainBuild &build,
                                    const QString &settingsPath)
{
    const ResourceInputs resources = gatherResourceInputs(
        build.mainWindowComponents, build.menuComponents, build.projectPath, build.projectName,
        settingsPath.isEmpty() ? ZQ::settingsIniPath() : settingsPath,
        Compiler::findDefaultAppIcon());
    for (const QString &warning : resources.warnings)
        emit c.compileWarning(QString(), 0, warning);
    return resources;
}
