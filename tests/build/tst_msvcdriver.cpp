// The MSVC driver through the build controller, as the main window starts a build: a Demo
// project whose tool chain is MSVC, built with a planted tool-chain folder of stand-in tools
// (see msvcstandins.h) that record what they were given and answer with recorded MSVC output.

#include "apppaths.h"
#include "controllerharness.h"
#include "msvcdriver.h"
#include "msvcstandins.h"
#include "processoutput.h"
#include "projectrequest.h"
#include "windowsroot.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using namespace ControllerTest;

namespace {

// ZQ_TEST_DATA_DIR has to be a string literal supplied by the build, because it is joined to
// "/msvc" by literal concatenation at compile time.
const QString dataDir = QStringLiteral(ZQ_TEST_DATA_DIR "/msvc");

// The position of the second line matters: diagnosticsOnTheZppLine expects its errors at
// main.zc:2, so a line added above it would shift that number.
const char *const mainSource = "函数 主窗口.创建完毕() {\n"
                               "    整数 甲 = 1\n"
                               "    输出(\"结果：\" + 到文本(甲))\n"
                               "}\n";

// directCompile splits this text at each single space and compares the result in order, so a
// doubled or trailing space would add an empty argument. missingLibraries relies on the same
// order: kernel32 before gdiplus before winmm.
const QString systemLibraries = QStringLiteral(
    "kernel32.lib user32.lib gdi32.lib comctl32.lib advapi32.lib shell32.lib ole32.lib "
    "oleaut32.lib ws2_32.lib wininet.lib winhttp.lib gdiplus.lib odbc32.lib crypt32.lib "
    "imm32.lib psapi.lib dbghelp.lib version.lib comdlg32.lib iphlpapi.lib winmm.lib rpcrt4.lib "
    "msimg32.lib");

// What build() distils from one run, so that a test can compare the final message, the full event
// list and the progress separately.
struct Outcome
{
    // Has the form "finished", 1 for success or 0 for failure, the message, and a closing number.
    // Stays empty if no such event was recorded.
    QString finished; // "finished …" event
    QStringList events;
    // The percentages in the order they arrived, repeats included; timeOut counts them.
    QList<int> progress;
};

} // namespace

class TestMsvcDriver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noToolchain_data();
    void noToolchain();
    void incompleteToolchain();
    void missingLibraries();
    void systemLibraryFolderIsCached();
    void directCompile_data();
    void directCompile();
    void diagnosticsOnTheZppLine_data();
    void diagnosticsOnTheZppLine();
    void timeOut();

private:
    QString app() const { return m_dir->filePath(QStringLiteral("app")); }
    QString project() const { return m_dir->filePath(QStringLiteral("Demo")); }
    // The arch text goes into the path unchanged: x64 gives Demo/build/x64/release.
    QString buildFolder(const QString &arch) const
    {
        return project() + QStringLiteral("/build/") + arch + QStringLiteral("/release");
    }
    Outcome build(const QString &arch, const MsvcDriverOptions &options = {});

    // Owns every file of the current test. Assigning a new folder in init destroys the old object,
    // which removes the old folder from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMsvcDriver::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(app()));
    // The application folder decides where the built-in tool chain is looked for, so it is pointed
    // at the planted one. noToolchain plants none and relies on this folder being empty.
    ZQ::setApplicationDirPathForTests(app());
    // The folder "c" is not created here, so by default there is no Visual Studio or Windows SDK
    // to find. Tests that need one write below c/Program Files (x86).
    ZQPlatform::setWindowsRootForTests(m_dir->filePath(QStringLiteral("c")));
    // Moves the XDG cache into the test's own folder, so that a library folder remembered in one
    // test is not there for the next.
    qputenv("XDG_CACHE_HOME", m_dir->filePath(QStringLiteral("cache")).toUtf8());
    qputenv("ZQT_RECORD_DIR", m_dir->path().toUtf8());
    // cl takes extra options from the CL variable. This value is a probe: directCompile expects
    // both tools to see CL unset, which holds only if the driver takes it out of their
    // environment.
    qputenv("CL", "/W4");
    // Keeps a value from the machine's own environment out of the tests.
    qunsetenv("ProgramFiles(x86)");
    BuildTest::writeFile(project() + QStringLiteral("/source/main.zc"), mainSource);
}

// QtTest calls this even after a failed check has ended the test early, so the overrides are
// undone here and not at the end of each test. XDG_CACHE_HOME and ZQT_RECORD_DIR are left alone,
// as init sets both anew.
void TestMsvcDriver::cleanup()
{
    ZQ::setApplicationDirPathForTests(QString());
    ZQPlatform::setWindowsRootForTests(QString());
    ZQPlatform::setLocalCodePageForTests(nullptr);
    for (const char *name : {"CL", "ZQT_CL_OUTPUT", "ZQT_CL_EXIT", "ZQT_CL_SLEEP", "ZQT_MARK"})
        qunsetenv(name);
}

// Runs one complete build of the Demo project through the controller and returns its outcome.
// Nothing is planted here: the tool chain and the ZQT_ variables must be in place before the call.
// A test may call it repeatedly on the same project, as the caching test does.
Outcome TestMsvcDriver::build(const QString &arch, const MsvcDriverOptions &options)
{
    ZQ::ProjectInfo info;
    info.name = QStringLiteral("Demo");
    info.path = project();
    info.sourceFiles = QStringList {QStringLiteral("source/main.zc")};
    info.compiler = QStringLiteral("MSVC");
    info.uiBackend = QStringLiteral("win32");
    CompilerWindowBuildSpec window;
    window.windowName = QStringLiteral("主窗口");
    window.isMainWindow = true;
    window.isStartupWindow = true;
    window.uiFile = QStringLiteral("ui/主窗口.zui");
    window.components
        = {BuildTest::designComponent(ZQ::Window, QStringLiteral("主窗口"), 0, 0, 400, 300),
           BuildTest::designComponent(ZQ::Button, QStringLiteral("按钮1"), 20, 50, 100, 30)};
    ControllerThread worker;
    Outcome outcome;
    // With the recorder as context object, the lambda runs in the recorder's thread and not in the
    // one that emits the signal.
    QObject::connect(worker.compiler, &Compiler::compileProgress, worker.recorder,
                     [&outcome](int percent, const QString &) { outcome.progress << percent; });
    // The driver is installed before the request, so that this build runs with the given options,
    // such as the short wait slice of timeOut.
    worker.onWorker([&] {
        worker.compiler->setToolchainDriver(ToolchainKind::Msvc,
                                            std::make_unique<MsvcDriver>(options));
    });
    worker.request(BuildTest::projectRequest(info, arch, {window}));
    outcome.events = worker.events();
    // The space in the prefix keeps out longer event names. If there were several matches, the
    // last would win.
    for (const QString &event : qAsConst(outcome.events)) {
        if (event.startsWith(QLatin1String("finished ")))
            outcome.finished = event;
    }
    return outcome;
}

void TestMsvcDriver::noToolchain_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("bits");
    QTest::newRow("x86") << "x86"
                         << "32位";
    QTest::newRow("x64") << "x64"
                         << "64位";
    // Only "x86" counts as 32-bit; any other text, here arm64, is reported as 64-bit.
    QTest::newRow("other text") << "arm64"
                                << "64位";
}

void TestMsvcDriver::noToolchain()
{
    QFETCH(QString, platform);
    QFETCH(QString, bits);
    // A Visual Studio of an edition that is no candidate changes nothing.
    BuildTest::writeFile(m_dir->filePath(QStringLiteral("c/Program Files (x86)/Microsoft Visual "
                                                        "Studio/2019/Enterprise/VC/Auxiliary/"
                                                        "Build/vcvars64.bat")),
                         "");
    const Outcome outcome = build(platform);
    // The bracketed marker leads the message, ahead of the readable text. The wording says that
    // this machine is not Windows, so the expectation holds only on another platform.
    QCOMPARE(outcome.finished,
             QStringLiteral("finished 0 [ZELQORA_NO_TOOLCHAIN]\n未找到 %1 MSVC 编译环境：本机不是 "
                            "Windows，无法使用 MSVC 工具链。\n\n请在项目设置中把编译器改为 "
                            "MinGW（本机的 MinGW 交叉编译器由 scripts/setup.sh 安装）。 1")
                 .arg(bits));
    // The build has to stop before it generates files: not even the resource script may exist.
    QVERIFY(!QFileInfo::exists(buildFolder(platform) + QStringLiteral("/app_resource.rc")));
}

void TestMsvcDriver::incompleteToolchain()
{
    const QString root = MsvcTest::plantToolchain(app(), {QStringLiteral("x64")});
    // Only one of the three library folders is removed. That is enough to fail the build, and the
    // message still lists all three.
    QVERIFY(QDir(root + QStringLiteral("/lib/um/x64")).removeRecursively());
    const Outcome outcome = build(QStringLiteral("x64"));
    QCOMPARE(
        outcome.finished,
        QStringLiteral("finished 0 内置 toolchain 不完整，缺少 lib 目录。\n\n必须包含："
                       "toolchain/lib/x64/、toolchain/lib/um/x64/、toolchain/lib/ucrt/x64/ 1"));
    // Without a record cl was never started, so the folder check comes before the compile.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("cl.record"))));
}

void TestMsvcDriver::missingLibraries()
{
    // Missing ones are listed in the order of the default list, not of their absence.
    MsvcTest::plantToolchain(
        app(), {QStringLiteral("x86")},
        {QStringLiteral("winmm"), QStringLiteral("gdiplus"), QStringLiteral("kernel32")});
    const Outcome outcome = build(QStringLiteral("x86"));
    QCOMPARE(outcome.finished,
             QStringLiteral(
                 "finished 0 以下链接库在内置 toolchain 和本机系统中均未找到，无法链接：\n\n"
                 "kernel32.lib\ngdiplus.lib\nwinmm.lib\n\n请任选其一：\n1) 运行 "
                 "bin\\release\\Copy-MinimalLibs-ToToolchain.ps1 或 "
                 "Copy-WindowsSDK-ToToolchain.ps1 补全内置 toolchain；\n2) 安装 Visual Studio 或 "
                 "Windows 10/11 SDK 后重试（将自动从系统路径查找）。 1"));
    // Nothing is cached for a failed check: once the library is there, the build goes on.
    const QString lib = app() + QStringLiteral("/toolchain/lib/ucrt/x86/");
    // The mixed spelling is deliberate: WINMM.LIB and gdiplus.Lib must satisfy the check for
    // winmm.lib and gdiplus.lib, also on a file system that distinguishes case.
    for (const char *name : {"WINMM.LIB", "gdiplus.Lib", "kernel32.lib"})
        BuildTest::writeFile(lib + QLatin1String(name), "");
    QVERIFY(build(QStringLiteral("x86")).finished.startsWith(QLatin1String("finished 1 ")));
}

void TestMsvcDriver::systemLibraryFolderIsCached()
{
    // With winhttp left out of the tool chain, the build can succeed only by finding it in the
    // system's SDK folder.
    MsvcTest::plantToolchain(app(), {QStringLiteral("x64")}, {QStringLiteral("winhttp")});
    const QString sdk = m_dir->filePath(
        QStringLiteral("c/Program Files (x86)/Windows Kits/10/Lib/10.0.22621.0/um/x64"));
    BuildTest::writeFile(sdk + QStringLiteral("/winhttp.lib"), "");
    QVERIFY(build(QStringLiteral("x64")).finished.startsWith(QLatin1String("finished 1 ")));
    // The quotes belong to the recorded argument, because the path contains spaces.
    const QString option = QStringLiteral("arg /LIBPATH:\"%1\"").arg(sdk);
    QVERIFY(MsvcTest::toolRecord(m_dir->path(), "cl").contains(option));

    // The second build does not search: the SDK may be gone, its folder is still named.
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("c"))).removeRecursively());
    // Removes the first build's program, so that the second build has to produce it again.
    QVERIFY(QFile::remove(buildFolder(QStringLiteral("x64")) + QStringLiteral("/Demo.exe")));
    QVERIFY(build(QStringLiteral("x64")).finished.startsWith(QLatin1String("finished 1 ")));
    const QStringList record = MsvcTest::toolRecord(m_dir->path(), "cl");
    QVERIFY(record.contains(option));
    // The folder must be the last entry of exactly one LIB line. It is escaped because the path
    // holds parentheses and dots, which a regular expression would otherwise interpret.
    QVERIFY(record
                .filter(QRegularExpression(QStringLiteral("^LIB .*;")
                                           + QRegularExpression::escape(sdk) + "$"))
                .size()
            == 1);
}

void TestMsvcDriver::directCompile_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x64") << "x64";
    QTest::newRow("x86") << "x86";
}

void TestMsvcDriver::directCompile()
{
    QFETCH(QString, arch);
    // The tools record the tool-chain paths in canonical form, so the expected root is resolved as
    // well; a linked temporary folder would otherwise not match.
    const QString root = QFileInfo(MsvcTest::plantToolchain(app(), {arch})).canonicalFilePath();
    qputenv("ZQT_CL_OUTPUT", (dataDir + QStringLiteral("/cl_echo.txt")).toUtf8());
    const Outcome outcome = build(arch);
    const QString b = buildFolder(arch);
    QCOMPARE(outcome.finished, QStringLiteral("finished 1 成功: %1/Demo.exe 0").arg(b));

    // Both tools record their arguments first, then cwd, INCLUDE and LIB as shown here, then PATH,
    // CL and _CL_. The index arithmetic below depends on this layout.
    const QString environment
        = QStringLiteral("cwd %1\n"
                         "INCLUDE %2/include;%2/include/um;%2/include/shared;%2/include/ucrt\n"
                         "LIB %2/lib/%3;%2/lib/um/%3;%2/lib/ucrt/%3\n")
              .arg(b, root, arch);
    const QStringList rc = MsvcTest::toolRecord(m_dir->path(), "rc");
    // rc has four arguments, at 0 to 3, so its environment is at 4 to 6, PATH at 7 and the two CL
    // lines from 8.
    QCOMPARE(rc.mid(0, 4).join(QLatin1Char('\n')),
             QStringLiteral("arg /nologo\narg /fo\narg %1/app_resource.res\narg "
                            "%1/app_resource.rc")
                 .arg(b));
    QCOMPARE(rc.mid(4, 3).join(QLatin1Char('\n')) + QLatin1Char('\n'), environment);
    // The x64 tools folder follows the target's own one, so an x64 build names it twice. The rest
    // of PATH comes from the machine and is not compared.
    QVERIFY(rc.at(7).startsWith(QStringLiteral("PATH %1/bin/%2;%1/bin/x64;").arg(root, arch)));
    QCOMPARE(rc.mid(8), (QStringList {"CL (unset)", "_CL_ (unset)"}));

    const QStringList cl = MsvcTest::toolRecord(m_dir->path(), "cl");
    // The order matters to cl: everything after /link goes to the linker, so options and inputs
    // stand before it and the libraries after it.
    QStringList arguments {"/nologo",
                           "/MD",
                           "/EHsc",
                           "/std:c++17",
                           "/utf-8",
                           "/O2",
                           "/MP",
                           "/D_CRT_SECURE_NO_WARNINGS",
                           "/Zc:inline",
                           "/Fe:" + b + "/Demo.exe",
                           b + "/main.cpp",
                           b + "/app_resource.res",
                           "/link",
                           "/SUBSYSTEM:WINDOWS",
                           "/INCREMENTAL",
                           "/IGNORE:4232",
                           arch == QLatin1String("x86") ? "/MACHINE:X86" : "/MACHINE:X64"};
    arguments << systemLibraries.split(QLatin1Char(' '));
    for (QString &argument : arguments)
        argument.prepend(QStringLiteral("arg "));
    QCOMPARE(cl.mid(0, arguments.size()), arguments);
    QCOMPARE(cl.mid(arguments.size(), 3).join(QLatin1Char('\n')) + QLatin1Char('\n'), environment);
    // With 17 arguments and 23 libraries, cwd, INCLUDE and LIB are at 40 to 42. PATH at 43 is
    // skipped, and the CL lines start at 44.
    QCOMPARE(cl.mid(arguments.size() + 4), (QStringList {"CL (unset)", "_CL_ (unset)"}));
    // Checked first because max_element on an empty list returns the end iterator, which must not
    // be dereferenced.
    QVERIFY(!outcome.progress.isEmpty());
    QCOMPARE(*std::max_element(outcome.progress.cbegin(), outcome.progress.cend()), 80);
}

void TestMsvcDriver::diagnosticsOnTheZppLine_data()
{
    QTest::addColumn<QString>("recording");
    QTest::addColumn<QString>("message");
    // Each expected message has two parts, the error with its Z++ line and a hint. The English
    // recording leads to a general text, the Chinese one to a text that names the identifier.
    QTest::newRow("English") << "cl_c2065.txt"
                             << "编译报错（第 2 行）：当前引用未能对应到程序中的命令或常量\n"
                                "  提示：请检查命令名、参数及 #常量写法";
    QTest::newRow("Chinese MSVC in GBK")
        << "cl_c2065_gbk.txt"
        << "编译报错（第 2 行）：标识符“中文”未声明\n  提示：请检查“中文”是变量/对象/命令还是 "
           "#常量；若是变量请确认已在当前作用域或全局文件中声明";
}

void TestMsvcDriver::diagnosticsOnTheZppLine()
{
    QFETCH(QString, recording);
    QFETCH(QString, message);
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    // Qt may be built without this codec; the test then stops here and not at a confusing text
    // mismatch.
    QVERIFY(gbk);
    // Set for both rows. The second recording is in GBK, and its identifier comes out as 中文 only
    // if the output is decoded with this code page.
    ZQPlatform::setLocalCodePageForTests(gbk);
    MsvcTest::plantToolchain(app(), {QStringLiteral("x64")});
    qputenv("ZQT_CL_OUTPUT", (dataDir + QLatin1Char('/') + recording).toUtf8());
    qputenv("ZQT_CL_EXIT", "2");
    // The error names the first line of main.cpp that carries a Z++ line.
    qputenv("ZQT_MARK", "// ZQ_LINE:[0-9]+$");
    const Outcome outcome = build(QStringLiteral("x64"));
    const QString zc = project() + QStringLiteral("/source/main.zc");
    QVERIFY2(outcome.events.contains(QStringLiteral("errorWithFile %1:2 %2").arg(zc, message)),
             qPrintable(outcome.events.join(QLatin1Char('\n'))));
    QVERIFY(outcome.finished.startsWith(QLatin1String("finished 0 ")));
    QVERIFY2(outcome.finished.contains(QStringLiteral("本机构建失败，退出代码: 2")),
             qPrintable(outcome.finished));
}

void TestMsvcDriver::timeOut()
{
    MsvcTest::plantToolchain(app(), {QStringLiteral("x64")});
    qputenv("ZQT_CL_SLEEP", "60");
    MsvcDriverOptions options;
    options.waitSliceMs = 20; // sixty slices stand for the minute
    const Outcome outcome = build(QStringLiteral("x64"), options);
    // The message still says 60 seconds, although the shortened slices add up to far less.
    QCOMPARE(
        outcome.finished,
        QStringLiteral("finished 0 编译超时（60秒）。\n\n可能的原因：\n1. "
                       "代码引用了不存在的窗口或组件\n2. 源码或命令写法存在语法问题\n3. "
                       "本机编译器响应缓慢\n\n请检查工程输出目录中的生成结果并对照源码修正。 1"));
    // Drops the steps before the compile; the wait begins with the first report of 70.
    const QList<int> waiting = outcome.progress.mid(outcome.progress.indexOf(70));
    QCOMPARE(waiting.size(), 61); // the start and one per slice
    QCOMPARE(*std::max_element(waiting.cbegin(), waiting.cend()), 90);
    // The wait climbs from 70 to 90 over 60 slices, one point for every three: index 3 is the
    // third slice, 70 + 3 * 20 / 60 = 71.
    QCOMPARE(waiting.at(3), 71);
    QVERIFY(!QFileInfo::exists(buildFolder(QStringLiteral("x64")) + QStringLiteral("/Demo.exe")));
}

ZQ_HANDOVER_TEST_MAIN(TestMsvcDriver)
#include "tst_msvcdriver.moc"
