/*
 * Turns one MsvcOptionInputs into what cl.exe and link.exe are given: option lists, one linker
 * option text, and the INCLUDE, LIB and PATH they run with. The functions keep no state between
 * calls, though they look at the disk and at the environment. The linker text is built in full
 * first, and the tool-chain folders are then cut out of it because LIB names them. The stepwise
 * lists grow out of one another, from base to kit to part.
 */
#include "msvcoptions.h"

#include "buildsteprunner.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The exact text matters: msvcEffectiveLinkerOptions finds the options to remove by building them
// here again, each with the one space that msvcToolchainLibraryText puts after it. The quotes keep
// a path with spaces in one piece.
QString libPathOption(const QString &folder)
{
    return QStringLiteral("/LIBPATH:\"%1\"").arg(native(folder));
}

// Read anew on each call. An unset variable, or one that is no number, reads as 0, so incremental
// linking stays on unless the value is exactly 1; a 2 leaves it on too.
bool incrementalLinkDisabled()
{
    return qEnvironmentVariableIntValue("DA_ZOR_DISABLE_INCREMENTAL_LINK") == 1;
}

bool duilib(const MsvcOptionInputs &in)
{
    return in.uiBackend == QLatin1String("dezu");
}

bool wxWidgets(const MsvcOptionInputs &in)
{
    return in.uiBackend == QLatin1String("wxwidgets");
}

QString optimisation(const MsvcOptionInputs &in)
{
    return in.debug ? QStringLiteral("/Od") : QStringLiteral("/O2");
}

// Gives both the /LIBPATH options and the LIB variable their folders, so the two agree. For root
// C:/tc and platform x86 these are C:/tc/lib/x86, C:/tc/lib/um/x86 and C:/tc/lib/ucrt/x86, in
// search order.
QStringList toolchainLibraryFolders(const MsvcOptionInputs &in)
{
    const QString a = in.arch();
    return {in.toolchainRoot + QStringLiteral("/lib/") + a,
            in.toolchainRoot + QStringLiteral("/lib/um/") + a,
            in.toolchainRoot + QStringLiteral("/lib/ucrt/") + a};
}

void addDuilibOptions(const MsvcOptionInputs &in, QStringList *list)
{
    if (!duilib(in) || in.duilibInclude.isEmpty())
        return;
    *list << QStringLiteral("/wd4828");
    // cl reads this as /D followed by the name UILIB_STATIC, which tells Duilib's headers that the
    // library is linked statically.
    if (!in.duilibDll)
        *list << QStringLiteral("/DUILIB_STATIC");
}

void addWxOptions(const MsvcOptionInputs &in, QStringList *list)
{
    if (!wxWidgets(in))
        return;
    *list << QStringLiteral("/D__WXMSW__") << QStringLiteral("/D_UNICODE")
          << QStringLiteral("/DUNICODE") << QStringLiteral("/DwxUSE_NO_MANIFEST=1");
    for (const QString &folder : {in.wxInclude, in.wxIncludeMsvc, in.wxFolder}) {
        if (!folder.isEmpty())
            *list << QStringLiteral("/I") << folder;
    }
}

void addKit(const MsvcOptionInputs &in, QStringList *list)
{
    if (!in.layoutKitFolder.isEmpty())
        *list << QStringLiteral("/I") << in.layoutKitFolder
              << QStringLiteral("/DTAITANK_AVAILABLE");
}

// The precompiled header's engine folder: the root when it holds quickjs.h, else its include
// folder when there is one, else the root.
QStringList engineIncludePair(const MsvcOptionInputs &in)
{
    if (!in.usesScriptEngine || in.scriptEngineRoot.isEmpty())
        return {};
    const QDir root(in.scriptEngineRoot);
    QString folder = in.scriptEngineRoot;
    if (!QFileInfo::exists(root.filePath(QStringLiteral("quickjs.h")))
        && QFileInfo(root.filePath(QStringLiteral("include"))).isDir())
        folder = root.filePath(QStringLiteral("include"));
    return {QStringLiteral("/I"), folder};
}

// Appends the folder to a ";"-list unless the list names it already (any letter case).
void appendOnce(QString *list, const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString text = native(folder);
    if (list->contains(text, Qt::CaseInsensitive))
        return;
    if (!list->isEmpty())
        *list += QLatin1Char(';');
    *list += text;
}

void appendAlways(QString *list, const QString &folder)
{
    if (folder.isEmpty())
        return;
    if (!list->isEmpty())
        *list += QLatin1Char(';');
    *list += native(folder);
}

} // namespace

QString MsvcOptionInputs::arch() const
{
    return platform == QLatin1String("x86") ? QStringLiteral("x86") : QStringLiteral("x64");
}

QString msvcToolchainLibraryText(const MsvcOptionInputs &in, bool withExtra)
{
    if (in.toolchainRoot.isEmpty())
        return QString();
    QStringList folders = toolchainLibraryFolders(in);
    if (withExtra)
        folders << in.extraLibraryFolders;
    QString text;
    for (const QString &folder : qAsConst(folders))
        text += libPathOption(folder) + QLatin1Char(' ');
    return text;
}

QString msvcLinkerOptionText(const MsvcOptionInputs &in)
{
    // The variable and the configuration give three results. Unset, it is /INCREMENTAL in debug
    // and release; set to 1, it is /INCREMENTAL:NO in debug and /INCREMENTAL:NO /OPT:REF /OPT:ICF
    // in release. The /OPT options hang on the switch because link.exe does not link incrementally
    // while it drops or folds functions.
    const bool noIncremental = incrementalLinkDisabled();
    const QString incremental
        = noIncremental ? QStringLiteral("/INCREMENTAL:NO") : QStringLiteral("/INCREMENTAL");
    const QString references
        = noIncremental && !in.debug ? QStringLiteral(" /OPT:REF /OPT:ICF") : QString();
    const QString machine = in.platform == QLatin1String("x86") ? QStringLiteral("/MACHINE:X86")
                                                                : QStringLiteral("/MACHINE:X64");
    // One call of arg() with five texts replaces the markers in a single pass. A chain of calls
    // would look for markers again inside a folder name already put in, such as one with %4 in it.
    QString text
        = QStringLiteral(
              "/SUBSYSTEM:WINDOWS %1%2%3 /IGNORE:4232 %4 %5 kernel32.lib user32.lib gdi32.lib "
              "comctl32.lib advapi32.lib shell32.lib ole32.lib oleaut32.lib ws2_32.lib "
              "wininet.lib winhttp.lib gdiplus.lib odbc32.lib crypt32.lib imm32.lib psapi.lib "
              "dbghelp.lib version.lib comdlg32.lib iphlpapi.lib winmm.lib rpcrt4.lib "
              "msimg32.lib")
              .arg(incremental, QString(), references, machine, msvcToolchainLibraryText(in, true));
    for (const QString &library : in.linkLibraries)
        text += QLatin1Char(' ') + library + QStringLiteral(".lib");
    for (const QString &folder : in.libraryFolders)
        text += QLatin1Char(' ') + libPathOption(folder);
    for (const QString &file : in.libraryFiles) {
        const QString path = native(file);
        // Quotes go round a path with a space, as link.exe would otherwise read C:\my libs\a.lib
        // as two files.
        text += QLatin1Char(' ')
            + (path.contains(QLatin1Char(' ')) ? QLatin1Char('"') + path + QLatin1Char('"') : path);
    }
    if (duilib(in))
        text += QLatin1Char(' ') + libPathOption(in.duilibLibrary) + QStringLiteral(" duilib.lib");
    if (wxWidgets(in))
        text += QLatin1Char(' ') + libPathOption(in.wxFolder)
            + QStringLiteral(" wxbase32u.lib wxmsw32u_core.lib wxmsw32u_adv.lib"
                             " wxpng.lib wxjpeg.lib wxzlib.lib wxexpat.lib wxregexu.lib wxtiff.lib"
                             " uxtheme.lib uuid.lib");
    return text;
}

QString msvcEffectiveLinkerOptions(const MsvcOptionInputs &in)
{
    QString text = msvcLinkerOptionText(in);
    if (in.toolchainRoot.isEmpty())
        return text;
    // Cuts out just the tool-chain folders; the extra library folders stay in the text. The linker
    // then depends on LIB for them, where msvcToolchainEnvironment puts them.
    for (const QString &folder : toolchainLibraryFolders(in))
        text.remove(libPathOption(folder) + QLatin1Char(' '));
    return text;
}

QStringList msvcDirectArguments(const MsvcOptionInputs &in)
{
    QStringList a {QStringLiteral("/nologo"), QStringLiteral("/MD"),
                   QStringLiteral("/EHsc"),   QStringLiteral("/std:c++17"),
                   QStringLiteral("/utf-8"),  optimisation(in),
                   QStringLiteral("/MP"),     QStringLiteral("/D_CRT_SECURE_NO_WARNINGS")};
    if (in.debug)
        a << QStringLiteral("/Z7") << QStringLiteral("/Gm");
    addDuilibOptions(in, &a);
    addWxOptions(in, &a);
    if (!in.debug)
        a << QStringLiteral("/Zc:inline");
    if (!in.engineHeaderFolder.isEmpty())
        a << QStringLiteral("/I") << in.engineHeaderFolder;
    addKit(in, &a);
    for (const QString &folder : in.includeFolders)
        a << QStringLiteral("/I") << folder;
    a << QStringLiteral("/Fe:") + in.exePath << in.mainSource;
    for (const QString &source : in.layoutKitSources)
        a << native(source);
    a << in.engineSources;
    if (!in.resourceObject.isEmpty())
        a << in.resourceObject;
    // cl hands what follows /link to the linker, so compiler options, sources and the resource
    // object have to stand before it. The text is split because each list element reaches the tool
    // as one argument; unsplit, the linker would see a single long option.
    a << QStringLiteral("/link") << splitQuotedCommandLine(msvcEffectiveLinkerOptions(in))
      << in.engineLibraries;
    return a;
}

// The order within the lists counts: msvcPartToolKey and the source-set gates take fingerprints of
// them, so adding or moving an option makes objects compiled with the old lists out of date.
MsvcStepwiseOptions msvcStepwiseOptions(const MsvcOptionInputs &in)
{
    MsvcStepwiseOptions o;
    o.base = QStringList {QStringLiteral("/nologo"),
                          QStringLiteral("/MD"),
                          QStringLiteral("/EHsc"),
                          QStringLiteral("/std:c++17"),
                          QStringLiteral("/utf-8"),
                          optimisation(in),
                          QStringLiteral("/MP"),
                          QStringLiteral("/cgthreads8"),
                          QStringLiteral("/D_CRT_SECURE_NO_WARNINGS")};
    if (in.debug)
        o.base << QStringLiteral("/Z7") << QStringLiteral("/Gm");
    else
        o.base << QStringLiteral("/Zc:inline");
    addDuilibOptions(in, &o.base);
    addWxOptions(in, &o.base);
    for (const QString &folder : in.includeFolders)
        o.base << QStringLiteral("/I") << folder;

    o.kit = o.base;
    addKit(in, &o.kit);

    o.part = o.kit;
    if (!in.duilibInclude.isEmpty()) {
        o.part << QStringLiteral("/I") << in.duilibInclude;
        // Base carries these options already, through the same helper, so the check keeps them
        // from standing there twice and the block adds just the include folder.
        QStringList options;
        addDuilibOptions(in, &options);
        for (const QString &option : qAsConst(options)) {
            if (!o.part.contains(option))
                o.part << option;
        }
    }

    const QStringList engine = engineIncludePair(in);
    // Starts from kit rather than part, which puts the engine's folder ahead of Duilib's in the
    // search order. The engine pair is empty when the program uses no script engine.
    o.precompiledHeader = o.kit;
    o.precompiledHeader << engine;
    if (!in.duilibInclude.isEmpty()) {
        o.precompiledHeader << QStringLiteral("/I") << in.duilibInclude;
        addDuilibOptions(in, &o.precompiledHeader);
    }
    addKit(in, &o.precompiledHeader);

    // Without the precompiled header the parts look for quickjs.h where the engine's own
    // compile does.
    o.partWithoutPch = o.part;
    if (!in.engineHeaderFolder.isEmpty())
        o.partWithoutPch << QStringLiteral("/I") << in.engineHeaderFolder;
    return o;
}

QProcessEnvironment msvcToolchainEnvironment(const MsvcOptionInputs &in,
                                             const QProcessEnvironment &system)
{
    QProcessEnvironment env = system;
    // cl.exe adds the contents of these two variables to its command line. A setting on the user's
    // machine would change the objects without showing in the option lists or their fingerprints.
    env.remove(QStringLiteral("CL"));
    env.remove(QStringLiteral("_CL_"));
    const QString root = in.toolchainRoot;
    QString include;
    for (const char *folder : {"/include", "/include/um", "/include/shared", "/include/ucrt"})
        appendAlways(&include, root + QLatin1String(folder));
    for (const QString &folder :
         {in.duilibInclude, in.wxInclude, in.wxIncludeMsvc, in.wxFolder, in.layoutKitFolder})
        appendAlways(&include, folder);
    for (const QString &folder : in.includeFolders)
        appendAlways(&include, folder);
    QString lib;
    for (const QString &folder : toolchainLibraryFolders(in))
        appendAlways(&lib, folder);
    appendAlways(&lib, in.duilibLibrary);
    appendAlways(&lib, in.wxFolder);
    for (const QString &folder : in.extraLibraryFolders)
        appendAlways(&lib, folder);
    for (const QString &folder : in.libraryFolders)
        appendAlways(&lib, folder);
    for (const QString &library : in.engineLibraries)
        appendOnce(&lib, QFileInfo(library).absolutePath());
    env.insert(QStringLiteral("INCLUDE"), include);
    env.insert(QStringLiteral("LIB"), lib);
    // The folder of the target platform comes first, then bin/x64, then the system's PATH. In an
    // x86 build a program or DLL missing from bin\x86 can therefore still be found in the 64-bit
    // folder.
    env.insert(QStringLiteral("PATH"),
               native(root + QStringLiteral("/bin/") + in.arch()) + QLatin1Char(';')
                   + native(root + QStringLiteral("/bin/x64")) + QLatin1Char(';')
                   + system.value(QStringLiteral("PATH")));
    return env;
}

QString msvcToolchainTool(const MsvcOptionInputs &in, const QString &tool)
{
    const QString path
        = in.toolchainRoot + QStringLiteral("/bin/") + in.arch() + QLatin1Char('/') + tool;
    // A compiled resource file does not depend on the target machine, so the 64-bit rc.exe serves
    // an x86 build as well. Other tools have no such fallback, and the path comes back without
    // proof that the file exists.
    if (tool == QLatin1String("rc.exe") && !QFileInfo::exists(path)
        && in.arch() != QLatin1String("x64"))
        return native(in.toolchainRoot + QStringLiteral("/bin/x64/rc.exe"));
    return native(path);
}

bool msvcVisualStudioEnvironment(const MsvcOptionInputs &in, const QString &setupScript,
                                 VisualStudioTools *tools, QString *error,
                                 const VcvarsCaptureOptions &capture)
{
    QProcessEnvironment env;
    if (!captureVcvarsEnvironment(in.platform, setupScript, &env, error, capture))
        return false;
    env.remove(QStringLiteral("CL"));
    env.remove(QStringLiteral("_CL_"));
    // The captured lists are kept and extended at their end, so Visual Studio's own headers and
    // libraries are found first. msvcToolchainEnvironment starts from empty lists instead and
    // replaces the system's values.
    QString include = env.value(QStringLiteral("INCLUDE"));
    QString lib = env.value(QStringLiteral("LIB"));
    for (const QString &folder :
         {in.duilibInclude, in.wxInclude, in.wxIncludeMsvc, in.wxFolder, in.layoutKitFolder})
        appendAlways(&include, folder);
    appendAlways(&lib, in.duilibLibrary);
    appendAlways(&lib, in.wxFolder);
    for (const QString &folder : in.includeFolders)
        appendOnce(&include, folder);
    for (const QString &folder : in.extraLibraryFolders)
        appendOnce(&lib, folder);
    for (const QString &folder : in.libraryFolders)
        appendOnce(&lib, folder);
    for (const QString &library : in.engineLibraries)
        appendOnce(&lib, QFileInfo(library).absolutePath());
    env.insert(QStringLiteral("INCLUDE"), include);
    env.insert(QStringLiteral("LIB"), lib);
    tools->environment = env;
    const QString path = env.value(QStringLiteral("PATH"), env.value(QStringLiteral("Path")));
    // A tool that is not found does not make the call fail: its path is empty, and the caller must
    // test it as runMsvcStepwise does.
    tools->compiler = findToolOnPath(QStringLiteral("cl.exe"), path);
    tools->linker = findToolOnPath(QStringLiteral("link.exe"), path);
    tools->resourceCompiler = findToolOnPath(QStringLiteral("rc.exe"), path);
    return true;
}
