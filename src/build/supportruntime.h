#pragma once

// Completes a generated Win32-family program with what it calls but does not define: the
// runtime code of the support libraries it uses, and empty fallback definitions ("stubs") of
// framework functions that the emitter writes only when a program needs them. Free functions
// on whole texts; the registry is the build's one snapshot.

#include "buildrecords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct StdlibRegistry;

// Whether the program (comments removed) uses the two script-engine classes.
struct ScriptEngineUse
{
    bool engine = false; // ZQ_JSEngine
    bool jsEs = false; // ZQ_JSES_Engine
};
ScriptEngineUse detectScriptEngineUse(const QString &program);

// The support modules a build leaves out: "javascript" and "js_es" when their engine is unused.
QStringList excludedRuntimeModules(const ScriptEngineUse &use);

// One fallback definition: added when every condition that is set holds.
struct FrameworkStubRow
{
    const char16_t *undefinedHead; // the program does not contain this definition head
    const char16_t *absentFromRuntime; // the runtime text does not contain this
    const char16_t *referenced; // the program contains this
    const char16_t *stub;
};
// The rows in the order their stubs are written.
const QVector<FrameworkStubRow> &frameworkStubRows();

// The stubs the program needs, given the runtime text assembled for it.
QString frameworkStubs(const QString &program, const QString &runtimeText);

// The program with the runtime block inserted: after the ZQ_Array3D line, else after the
// struct ZQ_Any definition, else in front of the first function definition. Unchanged for an
// empty runtime text or a program without any of these places.
QString insertRuntimeBlock(const QString &program, const QString &runtimeText);

struct SupportRuntime
{
    QStringList problems; // support-library call problems; the build fails on any
    ScriptEngineUse scriptEngine;
    QSet<QString> usedLibraries; // detected once, kept for the tool-chain driver
    QStringList excludedModules;
    QString runtimeText; // runtime code, forced JS_ES runtime and stubs
    QString program; // the program with the runtime block inserted
};

// The whole stage: detection, call check, runtime assembly, stubs and insertion. With problems
// the program is returned unchanged. `userPart` is the text the user's code and design wrote
// into the program (CodeGenerator::userPartText): libraries are detected and their calls checked
// on it alone, so that what the framework calls or declares for every program selects none.
// The stubs and the script-engine test read the whole program.
// The layout module joins the libraries whenever the tool chain's flex decision can say the
// program uses flex layout (the main window's records, or the user part calling the flex
// layout), since the framework's flex part stands on its engine.
SupportRuntime assembleSupportRuntime(const StdlibRegistry &registry, const QString &program,
                                      const QString &userPart, const QString &sourceText,
                                      const QList<ZQ::DesignComponent> &mainWindowComponents = {});

// "支持库命令不可用：" and one " - " line per problem, trimmed.
QString supportRuntimeProblemSummary(const QStringList &problems);
