#include "msvcbatch.h"

#include "buildsteprunner.h"
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString checkLine = QStringLiteral("if errorlevel 1 exit /b 1\n");

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// "/I "<folder>" ": an include folder on a compile line.
QString includeOption(const QString &folder)
{
    return QStringLiteral("/I ") + quoted(folder) + QLatin1Char(' ');
}

QString duilibOptions(const MsvcBuildPlan &plan)
{
    const MsvcOptionInputs &in = plan.options;
    if (in.duilibInclude.isEmpty())
        return QString();
    QString text = includeOption(in.duilibInclude);
    if (in.uiBackend == QLatin1String("dezu")) {
        text += QStringLiteral("/wd4828 ");
        if (!in.duilibDll)
            text += QStringLiteral("/D UILIB_STATIC ");
    }
    return text;
}

QString kitOptions(const MsvcBuildPlan &plan)
{
    if (plan.options.layoutKitFolder.isEmpty())
        return QString();
    return QStringLiteral("/I ") + quoted(plan.options.layoutKitFolder)
        + QStringLiteral(" /D TAITANK_AVAILABLE ");
}

QString engineInclude(const MsvcBuildPlan &plan)
{
    return plan.engine.active() ? includeOption(plan.options.engineHeaderFolder) : QString();
}

// The prebuilt engine's libraries at the end of a link line: quoted, with backslashes.
QString engineLibraries(const MsvcBuildPlan &plan)
{
    QString text;
    for (QString library : plan.options.engineLibraries) {
        library.replace(QLatin1Char('/'), QLatin1Char('\\'));
        text += QLatin1Char(' ') + quoted(library);
    }
    return text;
}

QString setLine(const QString &value)
{
    return QStringLiteral("set ") + quoted(value) + QLatin1Char('\n');
}

void addEnvironment(const MsvcBuildPlan &plan, QString *s)
{
    const MsvcOptionInputs &in = plan.options;
    if (plan.toolchainMode) {
        *s += QStringLiteral("call ") + quoted(native(plan.setupScript)) + QLatin1Char(' ')
            + in.platform + QLatin1Char('\n');
        if (in.toolchainRoot.isEmpty())
            return;
        QStringList include;
        for (const char *sub : {"/include", "/include/um", "/include/shared", "/include/ucrt"})
            include << native(in.toolchainRoot + QLatin1String(sub));
        QStringList lib;
        for (const char *sub : {"/lib/", "/lib/um/", "/lib/ucrt/"})
            lib << native(in.toolchainRoot + QLatin1String(sub) + in.arch());
        *s += setLine(QStringLiteral("INCLUDE=") + include.join(QLatin1Char(';')));
        *s += setLine(QStringLiteral("LIB=") + lib.join(QLatin1Char(';')));
        *s += setLine(QStringLiteral("CL="));
        *s += setLine(QStringLiteral("_CL_="));
        return;
    }
    QString script = plan.setupScript;
    if (in.platform == QLatin1String("x86")) {
        // One vcvarsall.bat serves both architectures; a vcvars64.bat alone cannot set up x86.
        QString all = script;
        all.replace(QStringLiteral("vcvars32.bat"), QStringLiteral("vcvarsall.bat"));
        all.replace(QStringLiteral("vcvars64.bat"), QStringLiteral("vcvarsall.bat"));
        if (QFileInfo::exists(all)) {
            *s += QStringLiteral("call ") + quoted(native(all)) + QStringLiteral(" x86\n");
            return;
        }
    }
    *s += QStringLiteral("call ") + quoted(native(script)) + QLatin1Char('\n');
}

void addExtraFolders(const MsvcBuildPlan &plan, QString *s)
{
    const MsvcOptionInputs &in = plan.options;
    const auto add = [s](const char *variable, const QString &folder) {
        if (!folder.isEmpty())
            *s += setLine(QLatin1String(variable) + QStringLiteral("=%") + QLatin1String(variable)
                          + QStringLiteral("%;") + native(folder));
    };
    add("INCLUDE", in.duilibInclude);
    add("INCLUDE", in.wxInclude);
    add("INCLUDE", in.wxIncludeMsvc);
    add("INCLUDE", in.wxFolder);
    add("LIB", in.wxFolder);
    add("INCLUDE", in.layoutKitFolder);
    for (const QString &folder : in.includeFolders)
        add("INCLUDE", folder);
    for (const QString &folder : in.libraryFolders)
        add("LIB", folder);
}

void addResourceCompile(const MsvcBuildPlan &plan, QString *s)
{
    if (!plan.compilesResources())
        return;
    const MsvcOptionInputs &in = plan.options;
    *s += QStringLiteral("del /q ") + quoted(in.resourceObject) + QStringLiteral(" 2>nul\n");
    QString rc = QStringLiteral("rc.exe");
    if (plan.toolchainMode && !in.toolchainRoot.isEmpty()) {
        const QString path = msvcToolchainTool(in, QStringLiteral("rc.exe"));
        if (QFileInfo::exists(path))
            rc = quoted(path);
    }
    *s += rc + QStringLiteral(" /nologo /fo ") + quoted(in.resourceObject) + QLatin1Char(' ')
        + quoted(plan.resourceScript) + QLatin1Char('\n') + checkLine;
}

QString objectClause(const QString &object)
{
    return QStringLiteral(" /Fo") + quoted(object);
}

// The precompiled header's lines, built once: they are skipped while pch.pch exists.
void addPrecompiledHeader(const QString &pchText, const char *label, QString *s)
{
    *s += QStringLiteral("if exist \"pch.pch\" goto ") + QLatin1String(label) + QLatin1Char('\n');
    *s += QStringLiteral("  ") + pchText + QStringLiteral("/Ycpch.h /c pch.cpp /Fp\"pch.pch\"")
        + objectClause(QStringLiteral("pch.obj")) + QLatin1Char('\n') + checkLine;
    *s += QLatin1Char(':') + QLatin1String(label) + QLatin1Char('\n');
}

QString copyLine(const char *name)
{
    return QStringLiteral("  copy /Y %1.hash %1_built.hash >nul\n").arg(QLatin1String(name));
}

// The link line's objects after the program's own: the engine's, then the kit's.
QString extraObjects(const QStringList &engineObjects, const MsvcBuildPlan &plan)
{
    QString text;
    for (const QString &object : engineObjects + plan.kit.objects)
        text += object + QLatin1Char(' ');
    return text;
}

} // namespace

QString msvcBatchScript(const MsvcBuildPlan &plan)
{
    const MsvcOptionInputs &in = plan.options;
    QString base = QStringLiteral("cl.exe /nologo /MD /EHsc /std:c++17 /utf-8 %1 /MP /cgthreads8 "
                                  "/D_CRT_SECURE_NO_WARNINGS ")
                       .arg(in.debug ? QStringLiteral("/Od") : QStringLiteral("/O2"));
    base += in.debug ? QStringLiteral("/Z7 /Gm ") : QStringLiteral("/Zc:inline ");
    QString framework = base + duilibOptions(plan);
    QString common = kitOptions(plan);
    for (const QString &folder : in.includeFolders)
        common += includeOption(folder);
    base += common;
    framework += common;
    const QString resource = in.resourceObject.isEmpty()
        ? QString()
        : quoted(native(in.resourceObject)) + QLatin1Char(' ');
    const QString output = QStringLiteral("/OUT:") + quoted(in.exePath) + QLatin1Char(' ');
    const QString linkOptions = msvcEffectiveLinkerOptions(in);

    QString s = QStringLiteral("@echo off\ncd /d \"%~dp0\"\nchcp 65001 > nul\n");
    addEnvironment(plan, &s);
    s += QStringLiteral("cd /d ") + quoted(plan.buildFolder) + QLatin1Char('\n');
    addExtraFolders(plan, &s);
    addResourceCompile(plan, &s);
    for (int i = 0; i < plan.kit.sources.size(); ++i)
        s += QStringLiteral("  ") + base + QStringLiteral("/c ")
            + quoted(native(plan.kit.sources.at(i))) + objectClause(plan.kit.objects.at(i))
            + QLatin1Char('\n') + checkLine;

    const bool pch = plan.layout.precompiledHeader;
    const QString pchText = base + engineInclude(plan) + duilibOptions(plan) + kitOptions(plan);
    if (!plan.layout.frameworkSplit && pch) {
        const QString mainName = QFileInfo(in.mainSource).fileName();
        addPrecompiledHeader(pchText, "zq_pch_done_main", &s);
        s += QStringLiteral("  ") + pchText + QStringLiteral("/Yupch.h /Fp\"pch.pch\" /c ")
            + mainName + objectClause(QStringLiteral("main.obj")) + QLatin1Char('\n') + checkLine;
        const QStringList engineObjects = appendScriptEngineCompileLines(&s, base, plan.engine);
        s += QStringLiteral("  link.exe pch.obj main.obj ") + extraObjects(engineObjects, plan)
            + resource + output + linkOptions + engineLibraries(plan) + QLatin1Char('\n');
    } else if (!plan.layout.frameworkSplit) {
        s += base + (plan.engine.active() ? engineInclude(plan) : duilibOptions(plan));
        s += QStringLiteral("/Fe:") + quoted(in.exePath) + QLatin1Char(' ') + quoted(in.mainSource)
            + QLatin1Char(' ');
        if (plan.engine.compiled()) {
            for (const QString &source : scriptEngineSources(plan.engine.root).sources)
                s += quoted(source) + QLatin1Char(' ');
        }
        for (const QString &source : plan.kit.sources)
            s += quoted(native(source)) + QLatin1Char(' ');
        s += resource;
        if (plan.engine.prebuilt())
            s += QStringLiteral("/link /NOEXP ") + linkOptions + engineLibraries(plan)
                + QLatin1Char(' ');
        else
            s += QStringLiteral("/link ") + linkOptions;
        s += QLatin1Char('\n');
    } else {
        if (pch)
            addPrecompiledHeader(pchText, "zq_pch_done_fw", &s);
        const QString partText
            = framework + kitOptions(plan) + (pch ? QString() : engineInclude(plan));
        const auto part = [&](bool needed, const char *source, const char *object) {
            if (!needed)
                return false;
            s += QStringLiteral("  ") + partText
                + (pch ? QStringLiteral("/Yupch.h /Fp\"pch.pch\" ") : QString())
                + QStringLiteral("/c ") + QLatin1String(source)
                + objectClause(QLatin1String(object)) + QLatin1Char('\n') + checkLine;
            return true;
        };
        const BuildHashFiles::SplitGates &g = plan.gates;
        if (plan.layout.runtimePart
            && part(g.runtime, "generated_framework_runtime.cpp", "framework_runtime.obj"))
            s += copyLine("framework_runtime");
        bool framework = false;
        if (part(g.core, "generated_framework.cpp", "framework.obj")) {
            s += copyLine("framework_core");
            framework = true;
        }
        if (plan.layout.controlsPart
            && part(g.controls, "generated_framework_controls.cpp", "framework_controls.obj")) {
            s += copyLine("framework_controls");
            framework = true;
        }
        if (framework)
            s += copyLine("framework");
        if (part(g.main, "main.cpp", "main.obj"))
            s += copyLine("framework_main") + copyLine("user_source");
        const QStringList engineObjects = appendScriptEngineCompileLines(&s, base, plan.engine);
        s += pch ? QStringLiteral("  link.exe pch.obj framework.obj ")
                 : QStringLiteral("link.exe framework.obj ");
        if (plan.layout.runtimePart)
            s += QStringLiteral("framework_runtime.obj ");
        if (plan.layout.controlsPart)
            s += QStringLiteral("framework_controls.obj ");
        s += QStringLiteral("main.obj ") + extraObjects(engineObjects, plan) + resource + output
            + linkOptions + engineLibraries(plan) + QLatin1Char('\n');
    }
    s += QStringLiteral("exit /b %ERRORLEVEL%\n");
    return s;
}

bool writeMsvcBatchScript(const QString &buildFolder, const QString &text)
{
    const QString path = buildFolder + QStringLiteral("/compile.bat");
    QFile current(path);
    if (current.open(QIODevice::ReadOnly | QIODevice::Text)
        && QString::fromUtf8(current.readAll()) == text)
        return true;
    current.close();
    return ZQ::saveFileWhole(path, text.toUtf8(), nullptr, QIODevice::Text);
}

bool writeMsvcResponseFile(const MsvcBuildPlan &plan)
{
    QString text;
    for (const QString &argument : splitQuotedCommandLine(msvcEffectiveLinkerOptions(plan.options)))
        text += argument + QLatin1Char('\n');
    return ZQ::saveFileWhole(plan.buildFolder + QStringLiteral("/link_opts.rsp"), text.toUtf8(),
                             nullptr, QIODevice::Text);
}
