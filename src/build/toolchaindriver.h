#pragma once

// The tool chains behind one small interface: the pipeline hands a driver the main unit it has
// written and the executable it wants, and the driver reports failures as texts in the error
// list. Drivers run on the controller's worker thread and may emit the controller's signals.

#include "buildrecords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Compiler;
struct ResourceInputs;
struct StdlibRegistry;

// What one build gives its driver.
struct ToolchainBuild
{
    QString mainUnitPath;
    QString exePath; // its folder is the build folder
    QString platform; // "x86" or "x64"
    QString buildConfig; // "debug" or "release"
    QString uiBackend;
    QString projectPath; // "" without a project
    QString projectName;
    bool staticLink = false;
    bool usesScriptEngine = false;
    QString scriptEngineRoot; // "" when none was found
    bool scriptEngineFromSources = false; // compiled from its C sources, not linked
    QList<ZQ::DesignComponent> mainWindowComponents; // the program's icon
    QList<ZQ::DesignComponent> menuComponents; // every window's: the menus' embedded bitmaps
    QString generatedCode; // the program as written into the main unit
    // What the units include as "pch.h" when the driver keeps the precompiled preamble itself
    // (sharesPrecompiledPreamble); "" when they include none or it lies in the build folder.
    QString preambleText;
    QString sourceText; // the merged Z++ source
    // The support libraries the program uses, detected once by the pipeline, and the modules
    // it leaves out.
    QSet<QString> usedLibraries;
    QStringList excludedModules;
    std::shared_ptr<const StdlibRegistry> registry; // the build's one snapshot
};

class ToolchainDriver
{
public:
    virtual ~ToolchainDriver();
    // Builds build.exePath; appends failure texts to *errors. True when the executable exists.
    virtual bool build(Compiler &controller, const ToolchainBuild &build, QStringList *errors) = 0;
    // Whether the driver compiles the framework-split layout (separate core, controls and main
    // units); the pipeline writes that layout only for a driver that does.
    virtual bool buildsFrameworkSplit() const { return false; }
    // Whether the driver keeps the precompiled preamble outside the build folder (one for every
    // project of the same architecture, compiler, flags and preamble): the pipeline then writes
    // no pch.h into the build folder and hands the preamble over in ToolchainBuild.
    virtual bool sharesPrecompiledPreamble() const { return false; }
};

enum class ToolchainKind { MinGW, Msvc };

// The drivers a controller starts with: the MinGW driver on this host's tools, and the MSVC
// driver, which off Windows finds no tool chain unless one is planted and then gives the
// notice below.
std::unique_ptr<ToolchainDriver> makeToolchainDriver(ToolchainKind kind);

// The resource inputs of a build (icon, version values from the settings file at settingsPath,
// "" for the IDE's; the menus' bitmaps), their warnings reported on the controller.
ResourceInputs gatherBuildResources(Compiler &controller, const ToolchainBuild &build,
                                    const QString &settingsPath);

// The folder of the support libraries' native static libraries for a platform ("x86" or "x64"):
// stdlib-native/<arch> beside the IDE, one folder above it (the build tree's bin/) or two (a
// test folder of the build tree); empty when none exists.
QString stdlibNativeFolder(const QString &platform);

// The failure text of an MSVC build on this host: its first line is the marker
// "[ZELQORA_NO_TOOLCHAIN]" that the main window looks for.
QString msvcUnavailableMessage(const QString &platform);
