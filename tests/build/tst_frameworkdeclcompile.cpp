// The declaration header on real programs: the framework core of a generated program (the
// framework part before the program entry, with CreateControls cut out) is compiled as its
// runtime and its design part (which sees the runtime only through the header built from the
// runtime), and units that see the core only through pch.h and the header built from it compile
// and link against them, for x86 and x64: the control creation, the program entry with the
// handlers, and a unit that takes the address of every function of the three fixed lists
// through a cast to its listed type and reads every listed global.
//
// Programs: the example project in both looks, and a design with every control kind the
// emitter creates today and a designed right-click menu (the context-menu module in use); the
// example and a program of handlers alone as debug builds with breakpoints.

#include "apppaths.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "demoproject.h"
#include "fixeddeclarations.h"
#include "frameworkdeclheader.h"
#include "frameworkruntimesplit.h"
#include "runtimedeclarations.h"
#include "runtimefiles.h"
#include "stdlibloader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// What the pipeline handed the tool chain; written on the worker thread, read after the build.
struct Captured
{
    ToolchainBuild build;
    bool called = false;
};

class CapturingDriver final : public ToolchainDriver
{
public:
    explicit CapturingDriver(std::shared_ptr<Captured> captured)
        : m_captured(std::move(captured))
    {
    }
    bool build(Compiler &, const ToolchainBuild &build, QStringList *errors) override
    {
        m_captured->build = build;
        m_captured->called = true;
        errors->append(u("只取生成代码"));
        return false;
    }

private:
    std::shared_ptr<Captured> m_captured;
};

// The parts of a generated program as the split build cuts it.
struct FrameworkParts
{
    QString framework; // before the program entry
    QString entry; // from the program entry on
    QString controls; // CreateControls
    QString core; // the framework part without CreateControls
};

FrameworkParts cutProgram(const QString &program)
{
    FrameworkParts parts;
    const int entry = program.indexOf(u("\nint WINAPI wWinMain(HINSTANCE hInstance"));
    if (entry < 0)
        return parts;
    parts.framework = program.left(entry + 1);
    parts.entry = program.mid(entry + 1);
    const int begin = parts.framework.indexOf(u("// DA_ZOR_CREATECONTROLS_BEGIN"));
    const int start = parts.framework.indexOf(u("void CreateControls(HWND hwnd)"), qMax(begin, 0));
    const QString endMarker = u("// DA_ZOR_CREATECONTROLS_END");
    const int end = start < 0 ? -1 : parts.framework.indexOf(endMarker, start);
    if (begin < 0 || start < 0 || end <= start) {
        parts.core = parts.framework;
        return parts;
    }
    parts.controls = parts.framework.mid(start, end - start).trimmed();
    int after = end + endMarker.size();
    while (after < parts.framework.size()
           && (parts.framework.at(after) == QLatin1Char('\n')
               || parts.framework.at(after) == QLatin1Char('\r')))
        ++after;
    parts.core = parts.framework.left(begin) + parts.framework.mid(after);
    return parts;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Entries of the fixed lists a program without them does not define, by name: support modules
// the programs here do not use, and the runtime of control kinds the emitter does not create
// yet (list and tree views, the virtual text box) or of modules not written yet.
const QStringList &leftOutEntries()
{
    static const QStringList names {
        // thread and network support modules
        u("ZQ_Thread_Start"), u("ZQ_Thread_Join"), u("ZQ_Thread_JoinAll"),
        u("ZQ_Thread_CleanupAll"), u("ZQ_Network_ShutdownAll"),
        // drag-and-drop functions beyond the module's registration
        u("ZQ_DragDrop_GetFilePaths"), u("ZQ_DragDrop_SetDropCallback"),
        u("ZQ_DragDrop_ClearDropCallback"),
        // the control subclassing module
        u("ZQ_Subclass_ListView"), u("ZQ_Subclass_ListView_Hex"), u("ZQ_Subclass_ListBox"),
        u("ZQ_Subclass_ListBox_Hex"), u("ZQ_Subclass_TreeView"), u("ZQ_Subclass_TreeView_Hex"),
        u("ZQ_Subclass_HandleTreeViewCustomDraw"), u("ZQ_Subclass_ProgressBar"),
        u("ZQ_Subclass_ProgressBar_Hex"),
        // sections of control kinds these designs leave out: progress bar colours and states,
        // tab controls
        u("ZQ_ProgressBar_SetBarColor"), u("ZQ_ProgressBar_SetBkColor"),
        u("ZQ_ProgressBar_SetError"), u("ZQ_ProgressBar_SetPaused"), u("ZQ_Tab_AddTab"),
        u("ZQ_Tab_GetTabPanel"), u("ZQ_Tab_ResizePanels"),
        // list and tree views, the virtual text box
        u("ZQ_ListView_AddColumn"), u("ZQ_ListView_AddRow"), u("ZQ_ListView_ImportDelimitedFile"),
        u("ZQ_ListView_VirtualLoad"), u("ZQ_ListView_ImportCsv"), u("ZQ_ListView_GetRowData"),
        u("ZQ_TreeView_AddRoot"), u("ZQ_TreeView_AddChild"), u("ZQ_TreeView_SetAutoSyncCheckbox"),
        u("ZQ_CreateVirtualTextBox")};
    return names;
}

// The parameter list of a declaration without its defaults.
QString withoutDefaults(const QString &parameters)
{
    QStringList kept;
    int depth = 0;
    int start = 0;
    QStringList pieces;
    for (int i = 0; i < parameters.size(); ++i) {
        const QChar c = parameters.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char('>'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            pieces << parameters.mid(start, i - start);
            start = i + 1;
        }
    }
    pieces << parameters.mid(start);
    for (const QString &piece : qAsConst(pieces)) {
        const int assign = piece.indexOf(QLatin1Char('='));
        kept << (assign < 0 ? piece : piece.left(assign)).trimmed();
    }
    return kept.join(u(", "));
}

// The unit that takes every listed function through a cast to its listed type and reads
// every listed global; the names it leaves out.
QString fixedListUse(QStringList *leftOut)
{
    static const QRegularExpression function(
        u("^(?:extern\\s+)?(.*?)\\s*\\b(operator\\S+?|[A-Za-z_][A-Za-z0-9_]*)\\s*\\((.*)\\);$"));
    static const QRegularExpression global(u("^extern\\s+(.*?)\\s*\\b([A-Za-z_][A-Za-z0-9_]*);$"));
    QString text = u("#include <type_traits>\n"
                     "static std::vector<void (*)()> zqTaken;\n"
                     "static std::vector<const volatile void *> zqRead;\n"
                     "void zqUseFixedLists()\n{\n");
    for (FixedDeclarationList list : {FixedDeclarationList::Fallback, FixedDeclarationList::FileApi,
                                      FixedDeclarationList::ControlsSide}) {
        for (const QString &line : fixedDeclarationLines(list)) {
            if (line.startsWith(QLatin1Char('#'))) {
                text += line + QLatin1Char('\n');
                continue;
            }
            if (line.startsWith(u("class ")))
                continue;
            const QRegularExpressionMatch g = global.match(line);
            const QRegularExpressionMatch f
                = g.hasMatch() ? QRegularExpressionMatch() : function.match(line);
            const QString name = g.hasMatch() ? g.captured(2) : f.captured(2);
            if (leftOutEntries().contains(name)) {
                if (!leftOut->contains(name))
                    leftOut->append(name);
                continue;
            }
            if (g.hasMatch()) {
                text += u("    static_assert(std::is_same<decltype(%1), %2>::value, \"%1\");\n"
                          "    zqRead.push_back(&%1);\n")
                            .arg(name, g.captured(1));
                continue;
            }
            if (!f.hasMatch()) {
                text += u("#error no declaration: ") + line + QLatin1Char('\n');
                continue;
            }
            QString result = f.captured(1);
            QString convention;
            if (result.endsWith(u(" CALLBACK"))) {
                result.chop(9);
                convention = u("CALLBACK ");
            }
            text += u("    zqTaken.push_back(reinterpret_cast<void (*)()>(static_cast<%1 "
                      "(%2*)(%3)>(&%4)));\n")
                        .arg(result, convention, withoutDefaults(f.captured(3)), name);
        }
    }
    return text + u("}\n");
}

// A design with every control kind the emitter creates today (button, text box, panel and a
// layout with a child) and a button with a designed right-click menu.
CompilerWindowBuildSpec everyKindWindow(const QString &backend)
{
    CompilerWindowBuildSpec spec = DemoProject::mainWindow(backend);
    const QJsonObject item {
        {u("kind"), u("item")}, {u("text"), u("复制")}, {u("handler"), u("复制菜单")}};
    const QString menu
        = QString::fromUtf8(QJsonDocument(QJsonObject {{u("items"), QJsonArray {item}}}).toJson());
    spec.components[1].properties.insert(u("designContextMenu"), menu);
    spec.components << BuildTest::designComponent(ZQ::Panel, u("面板1"), 20, 150, 200, 60);
    ZQ::DesignComponent layout
        = BuildTest::designComponent(ZQ::HorizontalLayout, u("水平布局1"), 20, 220, 300, 40);
    layout.children << BuildTest::designComponent(ZQ::Button, u("按钮2"), 0, 0, 80, 30,
                                                  {{u("text"), u("二")}});
    spec.components << layout;
    return spec;
}

const char *const everyKindSource = R"(函数 按钮1.单击() {
    文本框1.内容 = "你好"
}

函数 复制菜单() {
    信息框("复制")
}
)";

} // namespace

class TestFrameworkDeclCompile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void splitProgramLinks_data();
    void splitProgramLinks();

private:
    // The program of a build of source; a debug build with breakpoints on these lines of
    // main.zc when there are any.
    QString generate(const QString &name, const QString &backend,
                     const CompilerWindowBuildSpec &window, const QString &source,
                     QStringList *libraries, const QList<int> &breakpoints = {});

    // The folder holding pch.h and its precompiled form for arch; empty when it fails.
    QString precompiledPreamble(const QString &preamble, const QString &arch);

    QTemporaryDir m_dir;
    QString m_pchLog;
};

void TestFrameworkDeclCompile::initTestCase()
{
    ZQ_REQUIRE_MINGW();
    QVERIFY(m_dir.isValid());
    m_dir.setAutoRemove(qEnvironmentVariable("ZQ_KEEP_TEST_DIR") != QLatin1String("1"));
    QVERIFY(QDir().mkpath(m_dir.filePath(u("app"))));
    ZQ::setApplicationDirPathForTests(m_dir.filePath(u("app")));
}

void TestFrameworkDeclCompile::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

QString TestFrameworkDeclCompile::generate(const QString &name, const QString &backend,
                                           const CompilerWindowBuildSpec &window,
                                           const QString &source, QStringList *libraries,
                                           const QList<int> &breakpoints)
{
    const QString folder = m_dir.filePath(name + u("/Demo"));
    if (!DemoProject::writeProject(folder, source))
        return QString();
    auto captured = std::make_shared<Captured>();
    ControllerThread worker;
    worker.onWorker([&] {
        worker.compiler->setToolchainDriver(ToolchainKind::MinGW,
                                            std::make_unique<CapturingDriver>(captured));
    });
    if (!breakpoints.isEmpty()) {
        const CompilerDebugBreakpointsMap marks {{folder + u("/source/main.zc"), breakpoints}};
        worker.call("slotSetDebugMode", Qt::QueuedConnection, Q_ARG(bool, true));
        worker.call("slotSetDebugBreakpoints", Qt::QueuedConnection,
                    Q_ARG(CompilerDebugBreakpointsMap, marks));
    }
    worker.request(DemoProject::request(folder, u("x64"), backend, window));
    worker.events();
    if (!captured->called)
        return QString();
    *libraries = Win32Emitter::runtimeLinkLibraries();
    libraries->append(u("uuid"));
    if (captured->build.registry)
        *libraries << captured->build.registry->linkLibrariesExcept({u("javascript")});
    libraries->removeDuplicates();
    return captured->build.generatedCode;
}

void TestFrameworkDeclCompile::splitProgramLinks_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("everyKind");
    QTest::addColumn<QString>("source"); // the example's when empty
    QTest::addColumn<QList<int>>("breakpoints");
    QTest::newRow("example, win32") << u("win32") << false << QString() << QList<int> {};
    QTest::newRow("example, zqwin") << u("zqwin") << false << QString() << QList<int> {};
    QTest::newRow("every control kind and a menu, win32")
        << u("win32") << true << QString() << QList<int> {};
    // The stops in a user function, a loop, a handler that reads a control and the window's
    // creation handler.
    QTest::newRow("example with breakpoints, win32")
        << u("win32") << false << QString() << QList<int> {3, 6, 12, 17};
    QTest::newRow("handlers alone with breakpoints, zqwin")
        << u("zqwin") << false
        << u("函数 按钮1.单击() {\n    整数 计数 = 1\n    文本框1.内容 = 到文本(计数)\n}\n")
        << QList<int> {2, 3};
}

void TestFrameworkDeclCompile::splitProgramLinks()
{
    QFETCH(QString, backend);
    QFETCH(bool, everyKind);
    QFETCH(QString, source);
    QFETCH(QList<int>, breakpoints);
    const QString name = (everyKind ? u("every-") : u("demo-")) + backend
        + (breakpoints.isEmpty() ? QString() : u("-debug"));
    QStringList libraries;
    const QString program = everyKind
        ? generate(name, backend, everyKindWindow(backend), u(everyKindSource), &libraries)
        : generate(name, backend, DemoProject::mainWindow(backend),
                   source.isEmpty() ? u(DemoProject::mainSource) : source, &libraries, breakpoints);
    QVERIFY2(!program.isEmpty(), "the pipeline handed no program to the tool chain");
    QCOMPARE(program.count(u("    ZQ_DebugBreakpoint(")), breakpoints.size());
    const FrameworkParts parts = cutProgram(program);
    QVERIFY(!parts.entry.isEmpty());
    QVERIFY(!parts.controls.isEmpty());
    if (everyKind)
        QVERIFY(parts.core.contains(u("ZQ_ContextMenu_Create")));

    const QString folder = m_dir.filePath(name + u("/split"));
    QVERIFY(QDir().mkpath(folder));
    const auto path = [&](const char *file) { return folder + QLatin1Char('/') + u(file); };
    // The units as the split build writes them: each starts with the precompiled preamble.
    const int cut = findPreambleEnd(program);
    const QString include = u("#include \"pch.h\"\n#include \"generated_framework_decl.h\"\n\n");
    QStringList leftOut;
    QElapsedTimer timer;
    timer.start();
    const QString header = buildFrameworkDeclHeader(parts.core);
    qInfo("header of a core of %lld lines: %lld lines in %lld ms",
          static_cast<long long>(parts.core.count(QLatin1Char('\n'))),
          static_cast<long long>(header.count(QLatin1Char('\n'))),
          static_cast<long long>(timer.elapsed()));
    QVERIFY(writeText(path("generated_framework_decl.h"), u("#pragma once\n") + header));
    // The core cut once more: the runtime every project shares, and the design part that sees it
    // through its own header.
    const FrameworkRuntimeCut runtime = cutFrameworkRuntime(parts.core, cut);
    QVERIFY(runtime.cut);
    QVERIFY(!runtime.design.contains(u("ZQ_ToOutputStr")));
    QVERIFY(writeText(path("generated_framework_runtime.h"),
                      u("#pragma once\n") + buildFrameworkDeclHeader(runtime.runtime)));
    QVERIFY(writeText(path("generated_framework_runtime.cpp"),
                      u("#include \"pch.h\"\n\n") + runtime.runtime.mid(cut)));
    QVERIFY(writeText(path("generated_framework.cpp"),
                      u("#include \"pch.h\"\n#include \"generated_framework_runtime.h\"\n\n")
                          + runtime.design));
    QVERIFY(
        writeText(path("generated_framework_controls.cpp"), include + parts.controls + u("\n")));
    QVERIFY(writeText(path("main.cpp"), include + parts.entry));
    QVERIFY(writeText(path("fixed_lists.cpp"), include + fixedListUse(&leftOut)));
    qInfo("left out of the fixed lists (not in this program): %s",
          qPrintable(leftOut.join(u(", "))));

    QStringList linkFlags {u("-mwindows")};
    for (const QString &library : qAsConst(libraries))
        linkFlags << u("-l") + library;
    for (const QString arch : {u("x64"), u("x86")}) {
        const QString pch = precompiledPreamble(program.left(cut), arch);
        QVERIFY2(!pch.isEmpty(), qPrintable(arch + u(" pch.h\n") + m_pchLog));
        const QString out = folder + QLatin1Char('/') + arch;
        QStringList objects;
        for (const char *unit : {"generated_framework_runtime", "generated_framework",
                                 "generated_framework_controls", "main", "fixed_lists"}) {
            const QString object = out + QLatin1Char('/') + u(unit) + u(".o");
            const ZQTest::CrossBuild compiled
                = ZQTest::crossCompile({path(unit) + u(".cpp")}, arch, object,
                                       {u("-O0"), u("-fmax-errors=20"), u("-Winvalid-pch"), u("-c"),
                                        u("-I"), pch, u("-I"), folder});
            QVERIFY2(compiled.ok,
                     qPrintable(arch + u(" ") + u(unit) + u("\n") + compiled.log.left(12000)));
            objects << object;
        }
        // The native libraries of support-library modules (SQLite), where the build puts them.
        const QStringList nativeFlags {
            u("-L") + QDir(ZQTest::testBuildDir()).absoluteFilePath(u("stdlib-native/") + arch)};
        const ZQTest::CrossBuild linked
            = ZQTest::crossCompile(objects, arch, out + u("/Demo.exe"), nativeFlags + linkFlags);
        QVERIFY2(linked.ok, qPrintable(arch + u(" link\n") + linked.log.right(12000)));
    }
}

QString TestFrameworkDeclCompile::precompiledPreamble(const QString &preamble, const QString &arch)
{
    // The preamble is the same for every program here: it is precompiled once per architecture.
    const QString folder
        = m_dir.filePath(u("pch-") + arch + u("-") + QString::number(qHash(preamble), 16));
    const QString header = folder + u("/pch.h");
    if (QFileInfo::exists(header + u(".gch")))
        return folder;
    QString text = u("#pragma once\n") + preamble;
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    if (!QDir().mkpath(folder) || !writeText(header, text))
        return QString();
    const ZQTest::CrossBuild built = ZQTest::crossPrecompileHeader(header, arch, {u("-O0")});
    m_pchLog = built.log;
    return built.ok ? folder : QString();
}

ZQ_HANDOVER_TEST_MAIN(TestFrameworkDeclCompile)
#include "tst_frameworkdeclcompile.moc"
