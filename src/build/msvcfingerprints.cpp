#include "msvcfingerprints.h"

#include "resourcescript.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// Reads the file's value and, when it differs from `value`, removes `stale` and stores the value.
// A missing file differs from every value.
void refresh(QDir &folder, const char *file, const QString &value, const QStringList &stale)
{
    const QString path = folder.filePath(QLatin1String(file));
    if (BuildHashFiles::readTextFileTrimmed(path) == value)
        return;
    for (const QString &name : stale)
        folder.remove(name);
    writeBuildFile(path, value.toUtf8());
}

QStringList compiledWithHeader(bool split)
{
    QStringList names {QStringLiteral("pch.pch"), QStringLiteral("pch.obj")};
    if (!split) {
        names << QStringLiteral("main.obj");
        return names;
    }
    names << QStringLiteral("framework.obj") << QStringLiteral("framework_controls.obj")
          << QStringLiteral("framework_runtime.obj") << QStringLiteral("framework_dispatch.obj")
          << QStringLiteral("main.obj") << QStringLiteral("framework_core_built.hash")
          << QStringLiteral("framework_controls_built.hash")
          << QStringLiteral("framework_runtime_built.hash")
          << QStringLiteral("framework_dispatch_built.hash")
          << QStringLiteral("framework_built.hash") << QStringLiteral("framework_main_built.hash");
    return names;
}

} // namespace

QString msvcToolchainFingerprint(bool toolchainMode, const QString &toolchainRoot,
                                 const QString &setupScript)
{
    if (toolchainMode)
        return toolchainRoot;
    const QFileInfo script(setupScript);
    return QStringLiteral("VCVARS:")
        + QDir::toNativeSeparators(script.exists() ? script.canonicalFilePath()
                                                   : script.absoluteFilePath());
}

void refreshMsvcFingerprints(const QString &buildFolder, bool debug,
                             const BuildHashFiles::BuildLayout &layout,
                             const QString &toolchainFingerprint)
{
    QDir folder(buildFolder);
    const QStringList header {QStringLiteral("pch.pch"), QStringLiteral("pch.obj")};
    refresh(folder, ".pch_dbgfmt", debug ? QStringLiteral("Z7") : QStringLiteral("NONE"), header);
    const QStringList objects = compiledWithHeader(layout.frameworkSplit);
    refresh(folder, ".pch_cxxstd", QStringLiteral("c++17"), objects);
    // Objects of the tool-chain folder's compiler and of Visual Studio's are not linked together,
    // with or without a precompiled header.
    if (layout.precompiledHeader || layout.frameworkSplit)
        refresh(folder, ".pch_toolchain", toolchainFingerprint, objects);
}
