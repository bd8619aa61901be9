// The breakpoints of a debug build through the build controller, on the project Demo with two
// sources as the main window merges them: the call stands before the statement of the line the
// editor marked, in the file it marked, names that file, shows the line's text, the handler's
// variables in scope and the controls the line names; the instrumented program compiles for
// both architectures and both looks; debug and normal builds of one source never stand in for
// each other.

#include "controllerharness.h"
#include "cppliteral.h"
#include "crossbuild.h"
#include "demoproject.h"
#include "generatedsource.h"
#include "projectmerge.h"
#include "toolchaindriver.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// main.zc: a global, the button handler with a local in the handler and one in a block.
const char *const mainSource = "整数 全局 = 5\n" // 1
                               "函数 按钮1.单击() {\n" // 2
                               "    整数 计数 = 41\n" // 3
                               "    计数 = 计数 + 1\n" // 4
                               "    如果 (计数 > 0) {\n" // 5
                               "        整数 内层 = 1\n" // 6
                               "        输出(内层)\n" // 7
                               "    }\n" // 8
                               "    输出(\"二：\" + 到文本(计数))\n" // 9
                               "    文本框1.内容 = \"第三\"\n" // 10
                               "}\n";
// 工具.zc, merged after main.zc.
const char *const toolSource = "函数 加一(整数 n) 返回 整数 {\n" // 1
                               "    整数 结果 = n + 1\n" // 2
                               "    返回 结果\n" // 3
                               "}\n";

// What the tool chain was handed; with `check` set it checks the main unit's syntax for both
// architectures.
struct Handed
{
    bool check = false;
    QString program;
    QStringList failures;
    int builds = 0;
};

class HandedDriver final : public ToolchainDriver
{
public:
    explicit HandedDriver(std::shared_ptr<Handed> handed)
        : m_handed(std::move(handed))
    {
    }
    bool build(Compiler &, const ToolchainBuild &build, QStringList *errors) override
    {
        ++m_handed->builds;
        m_handed->program = build.generatedCode;
        if (m_handed->check) {
            for (const QString &arch : {u("x86"), u("x64")}) {
                const ZQTest::CrossBuild check
                    = ZQTest::crossSyntaxCheck({build.mainUnitPath}, arch);
                if (!check.ok)
                    m_handed->failures << arch + u(": ") + check.log.right(3000);
            }
            if (!m_handed->failures.isEmpty()) {
                errors->append(u("syntax check failed"));
                return false;
            }
        }
        QFile exe(build.exePath);
        return exe.open(QIODevice::WriteOnly) && exe.write("MZ") == 2;
    }

private:
    std::shared_ptr<Handed> m_handed;
};

// One breakpoint call as the program holds it: the line it names, the whole call text
// and the statement line it stops before (or after, for a line that closes a block first).
struct Stop
{
    int line = 0;
    QString call;
    QString statement;
};

QList<Stop> stopsOf(const QString &program)
{
    QList<Stop> stops;
    const QStringList lines = program.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines.at(i).trimmed();
        int last = i;
        if (trimmed.startsWith(u("{ std::wstring _dbg_vars;"))) {
            while (last + 1 < lines.size() && !lines.at(last).contains(u("ZQ_DebugBreakpoint(")))
                ++last;
        } else if (!trimmed.startsWith(u("ZQ_DebugBreakpoint("))) {
            continue;
        }
        Stop stop;
        stop.call = lines.mid(i, last - i + 1).join(u("\n"));
        const int at = stop.call.indexOf(u("ZQ_DebugBreakpoint(")) + 19;
        stop.line = stop.call.mid(at).section(QLatin1Char(','), 0, 0).toInt();
        stop.statement = lines.value(last + 1);
        stops << stop;
        i = last;
    }
    return stops;
}

} // namespace

class TestDebugBreakpoints : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void stops_data();
    void stops();
    void instrumentedProgramCompiles_data();
    void instrumentedProgramCompiles();
    void debugAndNormalBuildsStayApart();

private:
    struct Fixture
    {
        Fixture()
        {
            handed = std::make_shared<Handed>();
            t.onWorker([this] {
                t.compiler->setToolchainDriver(ToolchainKind::MinGW,
                                               std::make_unique<HandedDriver>(handed));
            });
        }
        // A debug build with these breakpoints (a normal one when empty).
        FinishedBuild build(const CompilerBuildRequest &request,
                            const CompilerDebugBreakpointsMap &breakpoints)
        {
            t.call("slotSetDebugMode", Qt::QueuedConnection, Q_ARG(bool, !breakpoints.isEmpty()));
            t.call("slotSetDebugBreakpoints", Qt::QueuedConnection,
                   Q_ARG(CompilerDebugBreakpointsMap, breakpoints));
            return t.build(request);
        }
        ControllerThread t;
        std::shared_ptr<Handed> handed;
    };

    // The Demo project in a folder of its own with main.zc and 工具.zc, as the main window
    // requests its build.
    CompilerBuildRequest demoRequest(const QString &backend);
    QString mainFile() const { return m_dir->filePath(u("Demo/source/main.zc")); }
    QString toolFile() const { return m_dir->filePath(u("Demo/source/工具.zc")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDebugBreakpoints::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir().mkpath(m_dir->filePath(u("cache")));
    qputenv("XDG_CACHE_HOME", m_dir->filePath(u("cache")).toUtf8());
}

CompilerBuildRequest TestDebugBreakpoints::demoRequest(const QString &backend)
{
    const QString folder = m_dir->filePath(u("Demo"));
    if (!DemoProject::writeProject(folder, u(mainSource)))
        return {};
    QFile tool(toolFile());
    if (!tool.open(QIODevice::WriteOnly) || tool.write(toolSource) != qint64(strlen(toolSource)))
        return {};
    tool.close();
    return DemoProject::request(folder, u("x64"), backend, DemoProject::mainWindow(backend));
}

void TestDebugBreakpoints::stops_data()
{
    QTest::addColumn<QString>("file"); // "main" or "tool"
    QTest::addColumn<int>("line");
    // The statement the stop comes before, its label and the values it shows; no label: no stop.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("a handler's statement with its local")
        << u("main") << 4 << u("= (_u8ba1_u6570 + 1)") << u("main") << QStringList {u("计数 = ")}
        << QStringList {u("内层 = ")};
    QTest::newRow("inside a block: the block's local too")
        << u("main") << 7 << u("ZQ_Print(") << u("main") << QStringList {u("计数 = "), u("内层 = ")}
        << QStringList {};
    QTest::newRow("after the block: its local is gone")
        << u("main") << 9 << u("ZQ_Print(") << u("main") << QStringList {u("计数 = ")}
        << QStringList {u("内层 = ")};
    QTest::newRow("a control's property")
        << u("main") << 10 << u("ZQ_SetTextStr(") << u("main")
        << QStringList {u("计数 = "), u("文本框1.内容 = ")} << QStringList {};
    // The second file's line 2 is merged line 2 + the length of main.zc and the boundary: the
    // stop names that file, and main.zc's line 2 (the handler's head) has none.
    QTest::newRow("the second file") << u("tool") << 2 << u("_u7ed3_u679c = ") << u("工具")
                                     << QStringList {} << QStringList {u("_dbg_vars")};
    QTest::newRow("a function's local") << u("tool") << 3 << u("return _u7ed3_u679c;") << u("工具")
                                        << QStringList {u("结果 = ")} << QStringList {u("计数 = ")};
    // Outside any function a call would not compile.
    QTest::newRow("a global's line")
        << u("main") << 1 << QString() << QString() << QStringList {} << QStringList {};
    QTest::newRow("a line without a statement")
        << u("main") << 8 << QString() << QString() << QStringList {} << QStringList {};
    QTest::newRow("beyond the file")
        << u("tool") << 40 << QString() << QString() << QStringList {} << QStringList {};
}

void TestDebugBreakpoints::stops()
{
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, statement);
    QFETCH(QString, label);
    QFETCH(QStringList, values);
    QFETCH(QStringList, absent);

    Fixture f;
    const CompilerBuildRequest request = demoRequest(u("win32"));
    QVERIFY(!request.sourceText.isEmpty());
    // The editors' own paths, spelled differently from the merge's.
    const QString path = file == u("main") ? mainFile() : toolFile();
    const QString editorPath
        = QFileInfo(path).absolutePath() + u("/../source/") + QFileInfo(path).fileName();
    const FinishedBuild built = f.build(request, {{editorPath, {line}}});
    QVERIFY2(built.success, qPrintable(built.output));

    QString program;
    f.t.onWorker([&] { program = f.handed->program; });
    const QList<Stop> stops = stopsOf(program);
    if (label.isEmpty()) {
        QVERIFY2(stops.isEmpty(), qPrintable(stops.value(0).call));
        QVERIFY(!program.contains(u("ZQ_DebugBreakpoint")));
        return;
    }
    QCOMPARE(stops.size(), 1);
    const Stop &stop = stops.first();
    // The merged line of the marked file line, found through the request's own line map.
    int merged = 0;
    for (auto it = request.lineMap.constBegin(); it != request.lineMap.constEnd(); ++it) {
        if (QFileInfo(it->filePath) == QFileInfo(path) && it->line == line)
            merged = it.key();
    }
    QVERIFY(merged > 0);
    // The box names the line of the file; the statement is that of the merged line.
    QCOMPARE(stop.line, line);
    QCOMPARE(zqLineMarkerNumber(stop.statement), merged);
    QVERIFY2(stop.statement.contains(statement), qPrintable(stop.statement));
    QVERIFY2(stop.call.contains(ZQ::cppWideStringLiteral(label) + u(", ")), qPrintable(stop.call));
    const QString source = request.sourceText.split(QLatin1Char('\n')).value(merged - 1).trimmed();
    QVERIFY2(stop.call.contains(ZQ::cppWideStringLiteral(source)), qPrintable(stop.call));
    for (const QString &value : values)
        QVERIFY2(stop.call.contains(ZQ::cppWideStringLiteral(value)), qPrintable(stop.call));
    for (const QString &value : absent) {
        QVERIFY2(!stop.call.contains(value) && !stop.call.contains(ZQ::cppWideStringLiteral(value)),
                 qPrintable(stop.call));
    }
    if (values.contains(u("文本框1.内容 = ")))
        QVERIFY2(stop.call.contains(u("ZQ_ToOutputStr(ZQ_GetText(hwnd_u6587_u672c_u68461))")),
                 qPrintable(stop.call));
}

void TestDebugBreakpoints::instrumentedProgramCompiles_data()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("win32") << u("win32");
    QTest::newRow("zqwin") << u("zqwin");
}

void TestDebugBreakpoints::instrumentedProgramCompiles()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, backend);
    Fixture f;
    f.t.onWorker([&] { f.handed->check = true; });
    const CompilerBuildRequest request = demoRequest(backend);
    QVERIFY(!request.sourceText.isEmpty());
    // Every statement line of both files at once.
    const FinishedBuild built
        = f.build(request, {{mainFile(), {1, 3, 4, 5, 6, 7, 9, 10}}, {toolFile(), {2, 3}}});
    QStringList failures;
    QString program;
    f.t.onWorker([&] {
        failures = f.handed->failures;
        program = f.handed->program;
    });
    QVERIFY2(built.success, qPrintable(failures.join(u("\n")) + built.output));
    QCOMPARE(stopsOf(program).size(), 9);
}

// The executable of a debug build and that of a normal build are different programs: neither
// build is skipped for the other, and the snapshot says which one the last build made.
void TestDebugBreakpoints::debugAndNormalBuildsStayApart()
{
    Fixture f;
    const CompilerBuildRequest request = demoRequest(u("win32"));
    QVERIFY(!request.sourceText.isEmpty());
    const CompilerDebugBreakpointsMap breakpoints {{mainFile(), {9}}};
    const QString unchanged = u("生成码无变化，使用已有 exe");
    const auto builds = [&f] {
        int n = 0;
        f.t.onWorker([&] { n = f.handed->builds; });
        return n;
    };

    FinishedBuild built = f.build(request, {});
    QVERIFY(built.success);
    QCOMPARE(builds(), 1);
    CompilerFastSkipSnapshot snapshot = f.t.snapshot();
    QVERIFY(!snapshot.debugMode && !snapshot.builtWithDebugMode);

    built = f.build(request, breakpoints);
    QVERIFY(built.success);
    QVERIFY(built.output != unchanged);
    QCOMPARE(builds(), 2);
    snapshot = f.t.snapshot();
    QVERIFY(snapshot.debugMode && snapshot.builtWithDebugMode);
    QVERIFY(QFileInfo::exists(snapshot.exePath));

    // The same breakpoints again: the executable is the debug one.
    built = f.build(request, breakpoints);
    QCOMPARE(built.output, unchanged);
    QCOMPARE(builds(), 2);

    // Another breakpoint is another program.
    built = f.build(request, {{mainFile(), {10}}});
    QVERIFY(built.output != unchanged);
    QCOMPARE(builds(), 3);

    // A normal run after it builds the program without breakpoints again.
    built = f.build(request, {});
    QVERIFY(built.success);
    QVERIFY(built.output != unchanged);
    QCOMPARE(builds(), 4);
    QString program;
    f.t.onWorker([&] { program = f.handed->program; });
    QVERIFY(!program.contains(u("ZQ_DebugBreakpoint")));
    snapshot = f.t.snapshot();
    QVERIFY(!snapshot.debugMode && !snapshot.builtWithDebugMode);

    // A fresh controller (the IDE started again) over the debug build on disk: the shortcut
    // takes the executable, and the snapshot says it is a debug one.
    built = f.build(request, breakpoints);
    QCOMPARE(builds(), 5);
    Fixture g;
    built = g.build(request, breakpoints);
    QCOMPARE(built.output, unchanged);
    snapshot = g.t.snapshot();
    QVERIFY(snapshot.debugMode && snapshot.builtWithDebugMode);
}

ZQ_HANDOVER_TEST_MAIN(TestDebugBreakpoints)
#include "tst_debugbreakpoints.moc"
