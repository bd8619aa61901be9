#include "apppaths.h"
#include "backendkits.h"
#include "buildfiles.h"
#include "controllerharness.h"
#include "mingwdriver.h"
#include "mingwtoolchain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;
using BuildTest::writeFile;

namespace {

const char *const duilibX86
    = "DUI窗口（duilib）仅支持 x64 平台。请在「项目设置」或新建项目时将「平台」选为 x64。";
const char *const wxX86
    = "WX窗口(wxWidgets)仅支持 x64 平台。请在项目设置或新建项目时将平台选为 x64。";
const char *const duilibMissing
    = "未找到可供 MinGW 使用的 duilib：请在 IDE 所在目录或其上一、二级目录下放置 "
      "duilib/mingw-x64/，"
      "其中 include 含 UIlib.h，lib 含 libduilib.a（或 libduilib.dll.a 与 bin/duilib.dll）。";
const char *const wxMissing
    = "未找到可供 MinGW 使用的 wxWidgets：请在 IDE 所在目录或其上一、二级目录下放置 "
      "wxWidgets_mingw_x64/，其中须有 include/wx/wx.h、lib/libwx_baseu*.a 与 "
      "lib/libwx_mswu_core*.a。";

// The files of a kit below root; the search reads names only, so they stay empty.
void plant(const QString &root, const QStringList &relativePaths)
{
    for (const QString &path : relativePaths)
        writeFile(root + QLatin1Char('/') + path, QByteArray());
}

const QStringList duilibStatic {QStringLiteral("duilib/mingw-x64/include/UIlib.h"),
                                QStringLiteral("duilib/mingw-x64/lib/libduilib.a")};
const QStringList duilibDll {QStringLiteral("duilib/mingw-x64/include/UIlib.h"),
                             QStringLiteral("duilib/mingw-x64/lib/libduilib.dll.a"),
                             QStringLiteral("duilib/mingw-x64/bin/duilib.dll")};
const QStringList wxKit {
    QStringLiteral("wxWidgets_mingw_x64/include/wx/wx.h"),
    QStringLiteral("wxWidgets_mingw_x64/lib/libwx_baseu-3.2.a"),
    QStringLiteral("wxWidgets_mingw_x64/lib/libwx_mswu_core-3.2.a"),
    QStringLiteral("wxWidgets_mingw_x64/lib/libwx_mswu_adv-3.2.a"),
    QStringLiteral("wxWidgets_mingw_x64/lib/wx/include/msw-unicode-static-3.2/wx/setup.h")};

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

void writeTool(const QString &path, const QByteArray &body)
{
    writeFile(path, body);
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

class TestBackendKits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void search_data();
    void search();
    void duilibForms();
    void wxFlags();
    void driverScript_data();
    void driverScript();
    void refusedBeforeAnyTool_data();
    void refusedBeforeAnyTool();

private:
    struct Run
    {
        bool ok = false;
        QStringList errors;
        QString script;
        QStringList compileOutput;
    };
    Run runDriver(const QString &backend, const QString &platform, const QStringList &kitRoots);

    // app is the application folder, three levels down: app/.. and app/../.. are searched.
    QString app() const { return m_dir->filePath(QStringLiteral("a/b/app")); }
    QString tools() const { return m_dir->filePath(QStringLiteral("tools")); }
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestBackendKits::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(app()));
    ZQ::setApplicationDirPathForTests(app());
}

void TestBackendKits::cleanup()
{
    ZQ::setApplicationDirPathForTests(QString());
}

// Where a kit is found: `planted` names folders (relative to the temporary folder) that hold
// one, `extra` the kit roots the options give; `expected` the root whose include folder is used
// ("" for none found).
void TestBackendKits::search_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("planted");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("expected");
    for (const QString &backend : {QStringLiteral("dezu"), QStringLiteral("wxwidgets")}) {
        const QStringList files = backend == QLatin1String("dezu") ? duilibStatic : wxKit;
        const auto row = [&](const char *name) {
            return &QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QLatin1String(name)));
        };
        *row("kit roots first") << backend << files
                                << QStringList {QStringLiteral("extra"), QStringLiteral("a")}
                                << QStringList {QStringLiteral("extra")} << QStringLiteral("extra");
        *row("two levels up before one")
            << backend << files << QStringList {QStringLiteral("a"), QStringLiteral("a/b")}
            << QStringList() << QStringLiteral("a");
        *row("beside the application folder")
            << backend << files << QStringList {QStringLiteral("a/b/app")} << QStringList()
            << QStringLiteral("a/b/app");
        *row("nowhere") << backend << files << QStringList() << QStringList() << QString();
        *row("header only") << backend << QStringList(files.mid(0, 1))
                            << QStringList {QStringLiteral("a/b")} << QStringList() << QString();
        *row("library only") << backend << QStringList(files.mid(1))
                             << QStringList {QStringLiteral("a/b")} << QStringList() << QString();
    }
    QTest::newRow("wxwidgets without the core library")
        << QStringLiteral("wxwidgets") << QStringList {wxKit.at(0), wxKit.at(1), wxKit.at(3)}
        << QStringList {QStringLiteral("a/b")} << QStringList() << QString();
    QTest::newRow("duilib import library without its DLL")
        << QStringLiteral("dezu") << QStringList(duilibDll.mid(0, 2))
        << QStringList {QStringLiteral("a/b")} << QStringList() << QString();
}

void TestBackendKits::search()
{
    QFETCH(QString, backend);
    QFETCH(QStringList, files);
    QFETCH(QStringList, planted);
    QFETCH(QStringList, extra);
    QFETCH(QString, expected);
    for (const QString &folder : planted)
        plant(m_dir->filePath(folder), files);
    QStringList roots;
    for (const QString &folder : extra)
        roots << m_dir->filePath(folder);
    BackendKit kit;
    QString error;
    const bool found = findBackendKit(backend, QStringLiteral("x64"), roots, &kit, &error);
    QCOMPARE(found, !expected.isEmpty());
    if (!found) {
        QCOMPARE(error,
                 QString::fromUtf8(backend == QLatin1String("dezu") ? duilibMissing : wxMissing));
        QVERIFY(kit.compileFlags.isEmpty() && kit.linkArguments.isEmpty());
        return;
    }
    const QString include = canonical(m_dir->filePath(expected)
                                      + (backend == QLatin1String("dezu")
                                             ? QStringLiteral("/duilib/mingw-x64/include")
                                             : QStringLiteral("/wxWidgets_mingw_x64/include")));
    QCOMPARE(kit.compileFlags.mid(0, 2), (QStringList {QStringLiteral("-I"), include}));
}

void TestBackendKits::duilibForms()
{
    plant(m_dir->filePath(QStringLiteral("a")), duilibDll);
    BackendKit kit;
    QString error;
    QVERIFY(findBackendKit(QStringLiteral("dezu"), QStringLiteral("x64"), {}, &kit, &error));
    const QString base = canonical(m_dir->filePath(QStringLiteral("a/duilib/mingw-x64")));
    QVERIFY(!kit.duilibStatic);
    QCOMPARE(kit.duilibDll, base + QStringLiteral("/bin/duilib.dll"));
    QCOMPARE(kit.compileFlags,
             (QStringList {QStringLiteral("-I"), base + QStringLiteral("/include")}));
    QCOMPARE(kit.linkArguments,
             (QStringList {QStringLiteral("-L"), base + QStringLiteral("/lib"),
                           QStringLiteral("-lduilib")}));
    QVERIFY(kit.wideEntry);

    // The static library beside the DLL form wins: the program needs no DLL then.
    plant(m_dir->filePath(QStringLiteral("a")), duilibStatic);
    QVERIFY(findBackendKit(QStringLiteral("dezu"), QStringLiteral("x64"), {}, &kit, &error));
    QVERIFY(kit.duilibStatic);
    QVERIFY(kit.duilibDll.isEmpty());
    QCOMPARE(kit.compileFlags,
             (QStringList {QStringLiteral("-I"), base + QStringLiteral("/include"),
                           QStringLiteral("-DUILIB_STATIC")}));
}

void TestBackendKits::wxFlags()
{
    plant(m_dir->filePath(QStringLiteral("a/b")), wxKit);
    BackendKit kit;
    QString error;
    QVERIFY(findBackendKit(QStringLiteral("wxwidgets"), QStringLiteral("x64"), {}, &kit, &error));
    const QString base = canonical(m_dir->filePath(QStringLiteral("a/b/wxWidgets_mingw_x64")));
    QCOMPARE(
        kit.compileFlags,
        (QStringList {QStringLiteral("-I"), base + QStringLiteral("/include"), QStringLiteral("-I"),
                      base + QStringLiteral("/lib/wx/include/msw-unicode-static-3.2"),
                      QStringLiteral("-D__WXMSW__"), QStringLiteral("-D_UNICODE"),
                      QStringLiteral("-DUNICODE"), QStringLiteral("-DwxUSE_NO_MANIFEST=1")}));
    QCOMPARE(
        kit.linkArguments,
        (QStringList {
            QStringLiteral("-Wl,--start-group"), base + QStringLiteral("/lib/libwx_baseu-3.2.a"),
            base + QStringLiteral("/lib/libwx_mswu_adv-3.2.a"),
            base + QStringLiteral("/lib/libwx_mswu_core-3.2.a"), QStringLiteral("-Wl,--end-group"),
            QStringLiteral("-lcomctl32"), QStringLiteral("-luxtheme"), QStringLiteral("-loleacc"),
            QStringLiteral("-lversion"), QStringLiteral("-lshlwapi"), QStringLiteral("-luuid"),
            QStringLiteral("-lole32"), QStringLiteral("-loleaut32"), QStringLiteral("-lwinspool"),
            QStringLiteral("-lwinmm"), QStringLiteral("-lgdi32"), QStringLiteral("-lcomdlg32")}));
    QVERIFY(!kit.wideEntry);
}

TestBackendKits::Run TestBackendKits::runDriver(const QString &backend, const QString &platform,
                                                const QStringList &kitRoots)
{
    // Stand-in tools: each leaves a mark; g++ makes the file after -o.
    const QByteArray gxx = "#!/bin/sh\necho run >> \"$0.ran\"\nout=\nwhile [ $# -gt 0 ]; do\n"
                           "  if [ \"$1\" = -o ]; then out=\"$2\"; fi; shift\ndone\n"
                           "[ -n \"$out\" ] && : > \"$out\"\nexit 0\n";
    const QByteArray windres = "#!/bin/sh\necho run >> \"$0.ran\"\nout=\nwhile [ $# -gt 0 ]; do\n"
                               "  if [ \"$1\" = -o ]; then out=\"$2\"; fi; shift\ndone\n"
                               ": > \"$out\"\nexit 0\n";
    writeTool(tools() + QLatin1Char('/') + ZQPlatform::mingwCompilerName(platform), gxx);
    writeTool(tools() + QLatin1Char('/') + ZQPlatform::mingwResourceCompilerName(platform),
              windres);
    const QString project = m_dir->filePath(QStringLiteral("Demo"));
    const QString unit = project + QStringLiteral("/build/x64/release/main.cpp");
    writeFile(unit, "int main() { return 0; }\n");

    MinGWDriverOptions options;
    options.toolDirs = QStringList {tools()};
    options.kitRoots = kitRoots;
    options.settingsPath = m_dir->filePath(QStringLiteral("zqide.ini"));
    options.waitSliceMs = 50;
    Run run;
    ControllerThread worker;
    QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                     [&run](const QString &text) {
                         if (text.startsWith(QStringLiteral("=== 编译命令 ===\n")))
                             run.script = text;
                     });
    QObject::connect(worker.compiler, &Compiler::compileOutput, worker.recorder,
                     [&run](const QString &text) { run.compileOutput << text; });
    worker.onWorker([&] {
        worker.compiler->stage = [&](StageCompiler &c, const QString &) {
            ToolchainBuild build;
            build.mainUnitPath = unit;
            build.exePath = QFileInfo(unit).absolutePath() + QStringLiteral("/Demo.exe");
            build.platform = platform;
            build.uiBackend = backend;
            build.projectPath = project;
            build.projectName = QStringLiteral("Demo");
            run.ok = MinGWDriver(options).build(c, build, &c.m_errors);
            run.errors = c.m_errors;
            return true;
        };
    });
    worker.request(CompilerBuildRequest());
    worker.events();
    return run;
}

void TestBackendKits::driverScript_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("duilib static")
        << QStringLiteral("dezu") << duilibStatic
        << QStringList {QStringLiteral("\"-I\" \"%1/duilib/mingw-x64/include\""),
                        QStringLiteral("\"-DUILIB_STATIC\""),
                        QStringLiteral("\"-L\" \"%1/duilib/mingw-x64/lib\" \"-lduilib\""),
                        QStringLiteral("\"-municode\"")}
        << QStringList();
    QTest::newRow("duilib DLL form")
        << QStringLiteral("dezu") << duilibDll
        << QStringList {QStringLiteral("\"-I\" \"%1/duilib/mingw-x64/include\""),
                        QStringLiteral("\"-L\" \"%1/duilib/mingw-x64/lib\" \"-lduilib\"")}
        << QStringList {QStringLiteral("-DUILIB_STATIC")};
    QTest::newRow("wxwidgets")
        << QStringLiteral("wxwidgets") << wxKit
        << QStringList {QStringLiteral("\"-I\" \"%1/wxWidgets_mingw_x64/include\""),
                        QStringLiteral("\"-Wl,--start-group\" "
                                       "\"%1/wxWidgets_mingw_x64/lib/libwx_baseu-3.2.a\" "
                                       "\"%1/wxWidgets_mingw_x64/lib/libwx_mswu_adv-3.2.a\" "
                                       "\"%1/wxWidgets_mingw_x64/lib/libwx_mswu_core-3.2.a\" "
                                       "\"-Wl,--end-group\""),
                        QStringLiteral("\"-D__WXMSW__\"")}
        << QStringList {QStringLiteral("-municode"), QStringLiteral("-DUILIB_STATIC")};
}

void TestBackendKits::driverScript()
{
    QFETCH(QString, backend);
    QFETCH(QStringList, files);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const QString root = m_dir->filePath(QStringLiteral("kits"));
    plant(root, files);
    if (files == duilibDll)
        writeFile(root + QStringLiteral("/duilib/mingw-x64/bin/duilib.dll"), "the DLL");
    // An old DLL beside the program: a static build removes it, a DLL build replaces it.
    const QString exeFolder = m_dir->filePath(QStringLiteral("Demo/build/x64/release"));
    writeFile(exeFolder + QStringLiteral("/duilib.dll"), "old");
    const Run run = runDriver(backend, QStringLiteral("x64"), {root});
    QVERIFY2(run.ok, qPrintable(run.errors.join('\n')));
    for (const QString &text : present)
        QVERIFY2(run.script.contains(text.arg(canonical(root))),
                 qPrintable(text.arg(canonical(root)) + QLatin1Char('\n') + run.script));
    for (const QString &text : absent)
        QVERIFY2(!run.script.contains(text), qPrintable(run.script));
    const QByteArray dll = BuildTest::readAll(exeFolder + QStringLiteral("/duilib.dll"));
    if (files == duilibStatic) {
        QCOMPARE(
            run.compileOutput,
            (QStringList {QStringLiteral("已移除输出目录中的 duilib.dll（静态链接，无需 DLL）"),
                          QStringLiteral("使用静态链接 duilib（UILIB_STATIC）")}));
        QVERIFY(!QFileInfo::exists(exeFolder + QStringLiteral("/duilib.dll")));
    } else if (files == duilibDll) {
        QCOMPARE(run.compileOutput,
                 QStringList {QStringLiteral("已复制 duilib.dll 到输出目录: %1")
                                  .arg(QDir::toNativeSeparators(exeFolder))});
        QCOMPARE(dll, QByteArray("the DLL"));
    } else {
        QCOMPARE(dll, QByteArray("old"));
    }
}

void TestBackendKits::refusedBeforeAnyTool_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("kit");
    QTest::addColumn<QString>("error");
    QTest::newRow("duilib x86") << QStringLiteral("dezu") << QStringLiteral("x86") << true
                                << QString::fromUtf8(duilibX86);
    QTest::newRow("wxwidgets x86")
        << QStringLiteral("wxwidgets") << QStringLiteral("x86") << true << QString::fromUtf8(wxX86);
    QTest::newRow("duilib missing") << QStringLiteral("dezu") << QStringLiteral("x64") << false
                                    << QString::fromUtf8(duilibMissing);
    QTest::newRow("wxwidgets missing") << QStringLiteral("wxwidgets") << QStringLiteral("x64")
                                       << false << QString::fromUtf8(wxMissing);
}

void TestBackendKits::refusedBeforeAnyTool()
{
    QFETCH(QString, backend);
    QFETCH(QString, platform);
    QFETCH(bool, kit);
    QFETCH(QString, error);
    const QString root = m_dir->filePath(QStringLiteral("kits"));
    if (kit) {
        plant(root, duilibStatic);
        plant(root, wxKit);
    }
    const Run run = runDriver(backend, platform, {root});
    QVERIFY(!run.ok);
    QCOMPARE(run.errors, QStringList {error});
    QVERIFY(run.script.isEmpty());
    const QDir dir(tools());
    QCOMPARE(dir.entryList({QStringLiteral("*.ran")}, QDir::Files), QStringList());
}

ZQ_HANDOVER_TEST_MAIN(TestBackendKits)
#include "tst_backendkits.moc"
