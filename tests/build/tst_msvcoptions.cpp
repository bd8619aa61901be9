// The options of cl.exe and link.exe and the tools' environments, as written-out texts and
// lists for both architectures, both configurations and the UI back-ends.

#include "buildfiles.h"
#include "msvcoptions.h"
#include "msvcstandins.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Exactly one space stands between the names and none at the ends, because directArguments()
// splits this text at spaces and a further one would give an empty list item.
const QString systemLibraries = QStringLiteral(
    "kernel32.lib user32.lib gdi32.lib comctl32.lib advapi32.lib shell32.lib ole32.lib "
    "oleaut32.lib ws2_32.lib wininet.lib winhttp.lib gdiplus.lib odbc32.lib crypt32.lib "
    "imm32.lib psapi.lib dbghelp.lib version.lib comdlg32.lib iphlpapi.lib winmm.lib rpcrt4.lib "
    "msimg32.lib");

// A build with the tool-chain folder /tc, one extra SDK folder and a support library with a
// folder and two files.
MsvcOptionInputs inputs(const QString &platform, bool debug, const QString &backend)
{
    // The returned inputs describe made-up paths, and the expected texts below are spelled out
    // from them. A value changed here has to be changed in those texts as well.
    MsvcOptionInputs in;
    in.platform = platform;
    in.debug = debug;
    in.uiBackend = backend;
    in.toolchainRoot = QStringLiteral("/tc");
    // arch() depends on the platform, so the platform has to be set before this line; x86 gives
    // /sdk/um/x86.
    in.extraLibraryFolders = QStringList {QStringLiteral("/sdk/um/") + in.arch()};
    // The name has no extension here and appears as zip.lib in the options.
    in.linkLibraries = QStringList {QStringLiteral("zip")};
    in.includeFolders = QStringList {QStringLiteral("/native/include")};
    in.libraryFolders = QStringList {QStringLiteral("/native/lib")};
    // One path has a space and one has none, which shows that a library file is quoted only where
    // it needs it.
    in.libraryFiles
        = QStringList {QStringLiteral("/native/lib/libz.a"), QStringLiteral("/my libs/extra.lib")};
    // The folders of a back-end are filled in for that back-end alone, so a win32 case that showed
    // a Duilib or wxWidgets path would have taken it from somewhere else.
    if (backend == QLatin1String("dezu")) {
        in.duilibInclude = QStringLiteral("/duilib/include");
        in.duilibLibrary = QStringLiteral("/duilib/lib");
    }
    if (backend == QLatin1String("wxwidgets")) {
        in.wxFolder = QStringLiteral("/wx/lib/vc_lib");
        in.wxInclude = QStringLiteral("/wx/include");
        in.wxIncludeMsvc = QStringLiteral("/wx/include/msvc");
    }
    in.exePath = QStringLiteral("/b/Demo.exe");
    in.mainSource = QStringLiteral("/b/main.cpp");
    in.resourceObject = QStringLiteral("/b/app_resource.res");
    return in;
}

// This is how the support library of inputs() comes out: first the named library, then its folder,
// then its files. The leading space joins it to systemLibraries, and the back-end's own libraries
// follow it.
const QString supportTail
    = QStringLiteral(" zip.lib /LIBPATH:\"/native/lib\" /native/lib/libz.a \"/my libs/extra.lib\"");

} // namespace

// Nearly all cases compare whole texts or lists, so order, spacing and repeated options are part
// of what is tested. The data functions give the rows, inputs() turns a row into option inputs,
// and the test calls one function of the options code on them.
class TestMsvcOptions : public QObject
{
    Q_OBJECT

private slots:
    // This runs after each data row as well. Unsetting the variable inside the test would be
    // skipped when a comparison fails, as QCOMPARE returns at once, and the next row would then
    // link without /INCREMENTAL.
    void cleanup() { qunsetenv("DA_ZOR_DISABLE_INCREMENTAL_LINK"); }
    void linkerOptionText_data();
    void linkerOptionText();
    void effectiveOptionsLeaveTheFolderToLib();
    void directArguments_data();
    void directArguments();
    void stepwiseLists();
    void toolchainEnvironment_data();
    void toolchainEnvironment();
    void visualStudioEnvironment();
};

void TestMsvcOptions::linkerOptionText_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QByteArray>("noIncremental");
    QTest::addColumn<QString>("expected");

    // arg() replaces every %1 in the text, so one call fills in all four folders. The tool chain's
    // three stand before the extra SDK folder. The two spaces at the end belong to the expected
    // text: one closes the folder, one comes before the libraries.
    const auto folders = [](const char *a) {
        return QStringLiteral("/LIBPATH:\"/tc/lib/%1\" /LIBPATH:\"/tc/lib/um/%1\" "
                              "/LIBPATH:\"/tc/lib/ucrt/%1\" /LIBPATH:\"/sdk/um/%1\"  ")
            .arg(QLatin1String(a));
    };
    QTest::newRow("x64 release") << "x64" << false << "win32" << QByteArray()
                                 << "/SUBSYSTEM:WINDOWS /INCREMENTAL /IGNORE:4232 /MACHINE:X64 "
            + folders("x64") + systemLibraries + supportTail;
    // The two /OPT switches come with /INCREMENTAL:NO in a release build; the debug row below gets
    // /INCREMENTAL:NO without them.
    QTest::newRow("x64 release without incremental linking")
        << "x64" << false << "win32" << QByteArray("1")
        << "/SUBSYSTEM:WINDOWS /INCREMENTAL:NO /OPT:REF /OPT:ICF /IGNORE:4232 /MACHINE:X64 "
            + folders("x64") + systemLibraries + supportTail;
    QTest::newRow("x86 debug without incremental linking")
        << "x86" << true << "win32" << QByteArray("1")
        << "/SUBSYSTEM:WINDOWS /INCREMENTAL:NO /IGNORE:4232 /MACHINE:X86 " + folders("x86")
            + systemLibraries + supportTail;
    // Only the value 1 turns incremental linking off. With "yes" the text is the same as with the
    // variable unset.
    QTest::newRow("variable not 1") << "x86" << false << "win32" << QByteArray("yes")
                                    << "/SUBSYSTEM:WINDOWS /INCREMENTAL /IGNORE:4232 /MACHINE:X86 "
            + folders("x86") + systemLibraries + supportTail;
    // The back-end's folder and library come last, after the support library.
    QTest::newRow("dezu") << "x64" << false << "dezu" << QByteArray()
                          << "/SUBSYSTEM:WINDOWS /INCREMENTAL /IGNORE:4232 /MACHINE:X64 "
            + folders("x64") + systemLibraries + supportTail
            + " /LIBPATH:\"/duilib/lib\" duilib.lib";
    // This is a debug row, yet its options up to the folders equal those of the x64 release row:
    // while linking is incremental, the configuration does not show in the text.
    QTest::newRow("wxwidgets") << "x64" << true << "wxwidgets" << QByteArray()
                               << "/SUBSYSTEM:WINDOWS /INCREMENTAL /IGNORE:4232 /MACHINE:X64 "
            + folders("x64") + systemLibraries + supportTail
            + " /LIBPATH:\"/wx/lib/vc_lib\" wxbase32u.lib wxmsw32u_core.lib wxmsw32u_adv.lib "
              "wxpng.lib wxjpeg.lib wxzlib.lib wxexpat.lib wxregexu.lib wxtiff.lib uxtheme.lib "
              "uuid.lib";
}

void TestMsvcOptions::linkerOptionText()
{
    QFETCH(QString, platform);
    QFETCH(bool, debug);
    QFETCH(QString, backend);
    QFETCH(QByteArray, noIncremental);
    QFETCH(QString, expected);
    // An empty value in the row means that the variable stays unset. It has to be set before the
    // call below, since the rows reach the code under test by this route; cleanup() removes it.
    if (!noIncremental.isEmpty())
        qputenv("DA_ZOR_DISABLE_INCREMENTAL_LINK", noIncremental);
    QCOMPARE(msvcLinkerOptionText(inputs(platform, debug, backend)), expected);
}

// The effective options drop the tool chain's own three /LIBPATH folders, which the LIB variable
// in toolchainEnvironment() names, and keep the extra SDK folder. For x86, /tc/lib/x86 and its um
// and ucrt neighbours go while /sdk/um/x86 stays.
void TestMsvcOptions::effectiveOptionsLeaveTheFolderToLib()
{
    MsvcOptionInputs in = inputs(QStringLiteral("x86"), false, QStringLiteral("dezu"));
    QCOMPARE(msvcEffectiveLinkerOptions(in),
             "/SUBSYSTEM:WINDOWS /INCREMENTAL /IGNORE:4232 /MACHINE:X86 "
             "/LIBPATH:\"/sdk/um/x86\"  "
                 + systemLibraries + supportTail + " /LIBPATH:\"/duilib/lib\" duilib.lib");
    // Without the tool-chain folder nothing is taken out.
    in.toolchainRoot.clear();
    // With the extra folder gone too, no /LIBPATH is left before the libraries, and the two spaces
    // after /MACHINE:X86 are what remains around the empty group.
    in.extraLibraryFolders.clear();
    QCOMPARE(msvcEffectiveLinkerOptions(in),
             "/SUBSYSTEM:WINDOWS /INCREMENTAL /IGNORE:4232 /MACHINE:X86  " + systemLibraries
                 + supportTail + " /LIBPATH:\"/duilib/lib\" duilib.lib");
}

// Each row gives the compiler's options up to the include folders, and directArguments() adds the
// rest. Debug has /Od, /Z7 and /Gm where release has /O2 and /Zc:inline; /MD is the same in both.
void TestMsvcOptions::directArguments_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("duilibDll");
    QTest::addColumn<QStringList>("compilerPart"); // up to "/Fe:"
    QTest::addColumn<QString>("machine");

    QTest::newRow("x64 release win32") << "x64" << false << "win32" << false
                                       << QStringList {"/nologo",
                                                       "/MD",
                                                       "/EHsc",
                                                       "/std:c++17",
                                                       "/utf-8",
                                                       "/O2",
                                                       "/MP",
                                                       "/D_CRT_SECURE_NO_WARNINGS",
                                                       "/Zc:inline",
                                                       "/I",
                                                       "/native/include"}
                                       << "/MACHINE:X64";
    // cl reads /DUILIB_STATIC as /D with the macro UILIB_STATIC. Duilib's include folder is not in
    // this list; toolchainEnvironment() shows it in INCLUDE instead.
    QTest::newRow("x86 debug dezu")
        << "x86" << true << "dezu" << false << QStringList {"/nologo", "/MD",
                                                            "/EHsc",   "/std:c++17",
                                                            "/utf-8",  "/Od",
                                                            "/MP",     "/D_CRT_SECURE_NO_WARNINGS",
                                                            "/Z7",     "/Gm",
                                                            "/wd4828", "/DUILIB_STATIC",
                                                            "/I",      "/native/include"}
        << "/MACHINE:X86";
    // With the DLL the static macro is gone but /wd4828 stays. It stands before /Zc:inline here
    // and after it in the base list of stepwiseLists(), so the two lists cannot share one expected
    // text.
    QTest::newRow("x64 release dezu with its DLL")
        << "x64" << false << "dezu" << true
        << QStringList {"/nologo", "/MD",        "/EHsc", "/std:c++17",
                        "/utf-8",  "/O2",        "/MP",   "/D_CRT_SECURE_NO_WARNINGS",
                        "/wd4828", "/Zc:inline", "/I",    "/native/include"}
        << "/MACHINE:X64";
    // Unlike Duilib, wxWidgets gets its folders as /I options: the include folder, its msvc
    // sub-folder and the library folder, all ahead of the support library's.
    QTest::newRow("x64 debug wxwidgets") << "x64" << true << "wxwidgets" << false
                                         << QStringList {"/nologo",     "/MD",
                                                         "/EHsc",       "/std:c++17",
                                                         "/utf-8",      "/Od",
                                                         "/MP",         "/D_CRT_SECURE_NO_WARNINGS",
                                                         "/Z7",         "/Gm",
                                                         "/D__WXMSW__", "/D_UNICODE",
                                                         "/DUNICODE",   "/DwxUSE_NO_MANIFEST=1",
                                                         "/I",          "/wx/include",
                                                         "/I",          "/wx/include/msvc",
                                                         "/I",          "/wx/lib/vc_lib",
                                                         "/I",          "/native/include"}
                                         << "/MACHINE:X64";
}

// The expected list follows the command line: compiler options, output name, source and resource
// object, then /link. cl hands what follows /link to the linker, so nothing meant for the compiler
// may move behind it.
void TestMsvcOptions::directArguments()
{
    QFETCH(QString, platform);
    QFETCH(bool, debug);
    QFETCH(QString, backend);
    QFETCH(bool, duilibDll);
    QFETCH(QStringList, compilerPart);
    QFETCH(QString, machine);
    MsvcOptionInputs in = inputs(platform, debug, backend);
    in.duilibDll = duilibDll;
    QStringList expected = compilerPart;
    // Of the library folders only the extra SDK one appears before the system libraries. The tool
    // chain's are left out, as in the effective options. The quotes around paths are characters of
    // the list items themselves.
    expected << "/Fe:/b/Demo.exe"
             << "/b/main.cpp"
             << "/b/app_resource.res"
             << "/link"
             << "/SUBSYSTEM:WINDOWS"
             << "/INCREMENTAL"
             << "/IGNORE:4232" << machine << "/LIBPATH:\"/sdk/um/" + in.arch() + "\"";
    // Each system library becomes an argument of its own.
    expected << systemLibraries.split(QLatin1Char(' '));
    expected << "zip.lib"
             << "/LIBPATH:\"/native/lib\""
             << "/native/lib/libz.a"
             << "\"/my libs/extra.lib\"";
    // duilibDll has no influence on this part: the linker gets duilib.lib in both cases.
    if (backend == QLatin1String("dezu"))
        expected << "/LIBPATH:\"/duilib/lib\""
                 << "duilib.lib";
    if (backend == QLatin1String("wxwidgets"))
        expected << "/LIBPATH:\"/wx/lib/vc_lib\""
                 << "wxbase32u.lib"
                 << "wxmsw32u_core.lib"
                 << "wxmsw32u_adv.lib"
                 << "wxpng.lib"
                 << "wxjpeg.lib"
                 << "wxzlib.lib"
                 << "wxexpat.lib"
                 << "wxregexu.lib"
                 << "wxtiff.lib"
                 << "uxtheme.lib"
                 << "uuid.lib";
    QCOMPARE(msvcDirectArguments(in), expected);
}

// The expected lists grow from one another as the options do: base, then kit, then part, then
// partWithoutPch. The precompiled header's list branches off from kit, so a change to base or kit
// shows in all the later ones.
void TestMsvcOptions::stepwiseLists()
{
    // Duilib, the layout kit and a script engine whose header lies in its include folder.
    QTemporaryDir engine;
    // Of the folders named in this test, this one alone is created on disk; the others are plain
    // text in the inputs.
    QVERIFY(QDir().mkpath(engine.filePath(QStringLiteral("include"))));
    MsvcOptionInputs in = inputs(QStringLiteral("x64"), false, QStringLiteral("dezu"));
    in.layoutKitFolder = QStringLiteral("/kit");
    in.usesScriptEngine = true;
    in.scriptEngineRoot = engine.path();
    in.engineHeaderFolder = QStringLiteral("/qjs/lib"); // where the engine's compile finds it
    const MsvcStepwiseOptions o = msvcStepwiseOptions(in);
    // Compared with the direct call, the stepwise base has /cgthreads8 after /MP, and it carries
    // Duilib's switches but not Duilib's include folder.
    const QStringList base {"/nologo",
                            "/MD",
                            "/EHsc",
                            "/std:c++17",
                            "/utf-8",
                            "/O2",
                            "/MP",
                            "/cgthreads8",
                            "/D_CRT_SECURE_NO_WARNINGS",
                            "/Zc:inline",
                            "/wd4828",
                            "/DUILIB_STATIC",
                            "/I",
                            "/native/include"};
    QCOMPARE(o.base, base);
    // The layout kit brings its folder and the macro TAITANK_AVAILABLE together.
    const QStringList kit = base + QStringList {"/I", "/kit", "/DTAITANK_AVAILABLE"};
    QCOMPARE(o.kit, kit);
    const QStringList part = kit + QStringList {"/I", "/duilib/include"};
    QCOMPARE(o.part, part);
    const QString engineInclude = engine.filePath(QStringLiteral("include"));
    // The engine's include folder comes before Duilib's, and then Duilib's switches and the kit's
    // options appear a second time. The repetition is part of the expected list: leaving out the
    // duplicates would fail the comparison.
    const QStringList precompiledHeader = kit + QStringList {"/I",
                                                             engineInclude,
                                                             "/I",
                                                             "/duilib/include",
                                                             "/wd4828",
                                                             "/DUILIB_STATIC",
                                                             "/I",
                                                             "/kit",
                                                             "/DTAITANK_AVAILABLE"};
    QCOMPARE(o.precompiledHeader, precompiledHeader);
    // Only this list names engineHeaderFolder. The ordinary part list has no engine folder at all,
    // while the precompiled header takes the one under the engine's root.
    const QStringList partWithoutPch = part + QStringList {"/I", "/qjs/lib"};
    QCOMPARE(o.partWithoutPch, partWithoutPch);
}

// The bin column is the folder that must come first in PATH and hold cl.exe; arch is what replaces
// %1 in the expected LIB.
void TestMsvcOptions::toolchainEnvironment_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("bin");
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << "x86"
                         << "/tc/bin/x86"
                         << "x86";
    QTest::newRow("x64") << "x64"
                         << "/tc/bin/x64"
                         << "x64";
    QTest::newRow("empty platform as x64") << ""
                                           << "/tc/bin/x64"
                                           << "x64";
}

// The environment is built from the one handed in, not from that of the test process, so the full
// set of variable names can be checked on every machine.
void TestMsvcOptions::toolchainEnvironment()
{
    QFETCH(QString, platform);
    QFETCH(QString, bin);
    QFETCH(QString, arch);
    MsvcOptionInputs in = inputs(platform, false, QStringLiteral("dezu"));
    in.layoutKitFolder = QStringLiteral("/kit");
    // An engine library whose folder LIB names already, in other letters, and one it does not.
    in.libraryFolders << QStringLiteral("/ENGINE/lib");
    // The folder of the first library, /engine/lib, differs from /ENGINE/lib in case alone and is
    // not added again. The second gives /engine2, which ends up last in LIB.
    in.engineLibraries = QStringList {QStringLiteral("/engine/lib/quickjs.lib"),
                                      QStringLiteral("/engine2/quickjs.lib")};
    QProcessEnvironment system;
    system.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin"));
    // cl.exe takes extra options from CL and _CL_, so values inherited from the user's system
    // would change the build. Both must be gone from the result, while OTHER passes through.
    system.insert(QStringLiteral("CL"), QStringLiteral("/W4"));
    system.insert(QStringLiteral("_CL_"), QStringLiteral("/Zi"));
    system.insert(QStringLiteral("OTHER"), QStringLiteral("kept"));
    const QProcessEnvironment env = msvcToolchainEnvironment(in, system);
    QStringList names = env.keys();
    names.sort();
    QCOMPARE(names, (QStringList {"INCLUDE", "LIB", "OTHER", "PATH"}));
    // The tool chain's headers come first, then Duilib, the layout kit and the support library.
    // The compiler searches in this order, so a header of the same name is taken from the earlier
    // folder.
    QCOMPARE(env.value(QStringLiteral("INCLUDE")),
             QStringLiteral("/tc/include;/tc/include/um;/tc/include/shared;/tc/include/ucrt;"
                            "/duilib/include;/kit;/native/include"));
    // Duilib's folder stands before the extra SDK folder and the support libraries, and the
    // engine's own folder closes the list.
    QCOMPARE(env.value(QStringLiteral("LIB")),
             QStringLiteral("/tc/lib/%1;/tc/lib/um/%1;/tc/lib/ucrt/%1;/duilib/lib;/sdk/um/%1;"
                            "/native/lib;/ENGINE/lib;/engine2")
                 .arg(arch));
    // The 64-bit folder follows the platform's own even when both are the same, so x64 expects
    // /tc/bin/x64 twice. The system's PATH is kept behind them.
    QCOMPARE(env.value(QStringLiteral("PATH")), bin + QStringLiteral(";/tc/bin/x64;/usr/bin"));
    QCOMPARE(msvcToolchainTool(in, QStringLiteral("cl.exe")), bin + QStringLiteral("/cl.exe"));
    // rc.exe falls back on the 64-bit one for x86 only.
    QCOMPARE(msvcToolchainTool(in, QStringLiteral("rc.exe")), QStringLiteral("/tc/bin/x64/rc.exe"));
}

void TestMsvcOptions::visualStudioEnvironment()
{
    QTemporaryDir dir;
    MsvcTest::writeCmdStandIn(dir.filePath(QStringLiteral("bin")));
    const QString vsBin = dir.filePath(QStringLiteral("vs/bin"));
    // Only the compiler and the linker are created. rc.exe is left out so that the last check can
    // show what happens without it.
    for (const char *tool : {"cl.exe", "link.exe"})
        BuildTest::writeFile(vsBin + QLatin1Char('/') + QLatin1String(tool), "");
    // The lines end in CR LF, and the variable is spelled Path rather than PATH. The tools are
    // found only if the line ends are stripped and that spelling is understood, since vsBin is
    // named nowhere else.
    BuildTest::writeFile(dir.filePath(QStringLiteral("set.txt")),
                         "INCLUDE=C:\\VS\\include\r\nLIB=C:\\VS\\lib;C:\\SDK\\Lib\\um\r\nPath="
                             + vsBin.toUtf8() + "\r\nCL=/W4\r\n_CL_=/Zi\r\n");
    BuildTest::writeFile(dir.filePath(QStringLiteral("vs/vcvars64.bat")), "");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.filePath(QStringLiteral("bin")).toUtf8() + ':' + path);
    qputenv("ZQT_CMD_RECORD", dir.filePath(QStringLiteral("batch.txt")).toUtf8());
    qputenv("ZQT_CMD_OUTPUT", dir.filePath(QStringLiteral("set.txt")).toUtf8());

    MsvcOptionInputs in = inputs(QStringLiteral("x64"), false, QStringLiteral("dezu"));
    in.toolchainRoot.clear();
    // This is the folder C:\VS\include in other letters. Windows paths ignore case, so it must not
    // be added to INCLUDE a second time; the same holds for c:\sdk\lib\UM in LIB.
    in.includeFolders << QStringLiteral("c:\\vs\\INCLUDE");
    in.libraryFolders
        = QStringList {QStringLiteral("c:\\sdk\\lib\\UM"), QStringLiteral("/native/lib")};
    VisualStudioTools tools;
    QString error;
    // The result is kept in a variable rather than checked on the spot: a failing QVERIFY2 would
    // leave the function before PATH is put back.
    const bool ok = msvcVisualStudioEnvironment(in, dir.filePath(QStringLiteral("vs/vcvars64.bat")),
                                                &tools, &error);
    qputenv("PATH", path);
    QVERIFY2(ok, qPrintable(error));
    QVERIFY(!tools.environment.contains(QStringLiteral("CL")));
    QVERIFY(!tools.environment.contains(QStringLiteral("_CL_")));
    // Duilib's folders always, the support libraries' and extra folders only when not named yet.
    QCOMPARE(tools.environment.value(QStringLiteral("INCLUDE")),
             QStringLiteral("C:\\VS\\include;/duilib/include;/native/include"));
    // The folders from the batch file keep their place in front. Of the two library folders set
    // above only /native/lib is new, and /sdk/um/x64 comes from inputs().
    QCOMPARE(tools.environment.value(QStringLiteral("LIB")),
             QStringLiteral("C:\\VS\\lib;C:\\SDK\\Lib\\um;/duilib/lib;/sdk/um/x64;/native/lib"));
    QCOMPARE(tools.compiler, QDir::toNativeSeparators(vsBin + QStringLiteral("/cl.exe")));
    QCOMPARE(tools.linker, QDir::toNativeSeparators(vsBin + QStringLiteral("/link.exe")));
    // A missing resource compiler leaves this path empty and does not make the call fail.
    QCOMPARE(tools.resourceCompiler, QString());
}

QTEST_GUILESS_MAIN(TestMsvcOptions)
#include "tst_msvcoptions.moc"
