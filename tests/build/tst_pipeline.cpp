#include "buildfolder.h"
#include "codegenerator.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "stdlibloader.h"
#include "toolchaindriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ControllerTest;

namespace {

// What the fake tool chain saw; read on the worker thread only (through onWorker).
struct DriverLog
{
    int calls = 0;
    bool succeed = true;
    // A driver that builds split layouts, and one whose split build fails.
    bool split = false;
    bool splitFails = false;
    QStringList mainUnitHeads; // the first line after the BOM of each call's main unit
    ToolchainBuild last;
    // Runs inside the driver, while the build is on the stack.
    std::function<void(Compiler &)> during;
};

class FakeDriver final : public ToolchainDriver
{
public:
    explicit FakeDriver(std::shared_ptr<DriverLog> log)
        : m_log(std::move(log))
    {
    }
    bool build(Compiler &controller, const ToolchainBuild &build, QStringList *errors) override
    {
        ++m_log->calls;
        m_log->last = build;
        if (m_log->during)
            m_log->during(controller);
        QFile unit(build.mainUnitPath);
        const QByteArray head = unit.open(QIODevice::ReadOnly) ? unit.read(300) : QByteArray();
        const bool splitLayout = head.contains("DA_ZOR_FRAMEWORK_SPLIT_V1");
        m_log->mainUnitHeads << (splitLayout ? QStringLiteral("split") : QStringLiteral("single"));
        if (splitLayout && m_log->splitFails) {
            errors->append(QStringLiteral("main.cpp:3: 未定义的引用"));
            return false;
        }
        if (!m_log->succeed) {
            errors->append(QStringLiteral("链接失败"));
            return false;
        }
        QFile exe(build.exePath);
        return exe.open(QIODevice::WriteOnly) && exe.write("MZ") == 2;
    }

    bool buildsFrameworkSplit() const override { return m_log->split; }

private:
    std::shared_ptr<DriverLog> m_log;
};

// The signals the harness's recorder leaves out, in the order they arrive on the test thread.
class Timeline : public QObject
{
public:
    explicit Timeline(Compiler *compiler)
    {
        connect(compiler, &Compiler::compileStarted, this, [this] { events << "started"; });
        connect(compiler, &Compiler::compileProgress, this, [this](int percent, const QString &t) {
            events << QStringLiteral("progress %1 %2").arg(percent).arg(t);
        });
        connect(compiler, &Compiler::compileOutput, this,
                [this](const QString &t) { events << QStringLiteral("output ") + t; });
        connect(compiler, QOverload<bool, QString, bool>::of(&Compiler::compileFinished), this,
                [this](bool ok, const QString &out, bool cpp) {
                    events << QStringLiteral("finished %1 %2 %3").arg(ok).arg(out).arg(cpp);
                });
    }
    QStringList events;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The build pipeline through the controller on its worker thread, with a fake tool chain.
class TestPipeline : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fullBuildProgress();
    void unchangedSecondBuildSkipsTheToolchain();
    void skipTrustsOnlyTheExecutableOfTheGoodBuild();
    void secondCompileDuringABuildIsRefused();
    void twoControllersOnOneFolder();
    void failureLeavesTheControllerReady();
    void brokenStringMapsToItsFile();
    void semanticWarningsMapToTheirFile();
    void semanticErrorsNameTheirFileLine();
    void detectsUsedLibrariesOnce();
    void deepExpressionFailsOnce();
    void msvcEndsWithTheNotice_data();
    void msvcEndsWithTheNotice();
    void ownLexerReusesItsTokens();
    void translatedProgramGetsItsRuntime();
    void designlessProjectBuilds();
    void entryFunctionWithAUserClass();
    void windowDesignGenerates();
    void failedSplitRetriesAsOneUnit();
    void stoppedSplitIsNotRetried();
    void debugTrace();

private:
    struct Fixture
    {
        Fixture()
        {
            timeline = new Timeline(t.compiler);
            log = std::make_shared<DriverLog>();
            t.onWorker([this] {
                t.compiler->setToolchainDriver(ToolchainKind::MinGW,
                                               std::make_unique<FakeDriver>(log));
            });
        }
        ~Fixture() { delete timeline; }
        QStringList timelineEvents()
        {
            t.events();
            return timeline->events;
        }
        template<typename T> T onWorker(const std::function<T()> &f)
        {
            T value;
            t.onWorker([&] { value = f(); });
            return value;
        }
        ControllerThread t;
        Timeline *timeline = nullptr;
        std::shared_ptr<DriverLog> log;
    };

    CompilerBuildRequest request(const QString &source) const
    {
        CompilerBuildRequest r;
        r.sourceText = source;
        r.mainSourceFile = m_dir->filePath(QStringLiteral("main.zc"));
        r.platform = QStringLiteral("x64");
        r.buildConfig = QStringLiteral("release");
        r.projectCompiler = QStringLiteral("MinGW");
        r.uiBackend = QStringLiteral("win32");
        return r;
    }
    QString privateBuildFolder() const
    {
        return m_dir->filePath(
            QStringLiteral("cache/zelqora/build/")
            + BuildFolder::singleFileFolderName(m_dir->filePath(QStringLiteral("main.zc")))
            + QStringLiteral("/x64/release"));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPipeline::init()
{
    // Each test builds into folders of its own: the private build folder lies in the cache.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir().mkpath(m_dir->filePath(QStringLiteral("cache")));
    QDir().mkpath(m_dir->filePath(QStringLiteral("run")));
    QFile::setPermissions(m_dir->filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CACHE_HOME", m_dir->filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_dir->filePath(QStringLiteral("run")).toUtf8());
}

void TestPipeline::fullBuildProgress()
{
    const bool loaded = StdlibLoader::instance().isLoaded();
    Fixture f;
    f.t.request(request(QStringLiteral("函数 主() {\n    输出(\"好\")\n}\n")));
    const QString exe = privateBuildFolder() + QStringLiteral("/program.exe");
    QStringList expected
        = {QStringLiteral("started"), QStringLiteral("progress 10 Parsing source...")};
    if (!loaded)
        expected << QStringLiteral("progress 12 Loading builtin command library...");
    expected << QStringLiteral("progress 14 Preparing source and project inputs...")
             << QStringLiteral("progress 30 语法分析...")
             << QStringLiteral("progress 45 语法检查...")
             << QStringLiteral("progress 50 正在生成可执行程序的中间代码...")
             << QStringLiteral("progress 60 编译中...")
             << QStringLiteral("progress 80 正在使用所选工具链编译...")
             << QStringLiteral("progress 10 Parsing source...")
             << QStringLiteral("finished 1 成功: %1 0").arg(exe);
    QCOMPARE(f.timelineEvents(), expected);

    f.t.onWorker([&] {
        QCOMPARE(f.log->calls, 1);
        QCOMPARE(f.log->last.exePath, exe);
        QCOMPARE(f.log->last.mainUnitPath, privateBuildFolder() + QStringLiteral("/main.cpp"));
        QCOMPARE(f.log->last.platform, QStringLiteral("x64"));
        QVERIFY(f.log->last.registry);
        QCOMPARE(f.t.compiler->m_lastExePath, exe);
        QVERIFY(!f.t.compiler->m_compiling);
    });
    const QByteArray unit = readAll(privateBuildFolder() + QStringLiteral("/main.cpp"));
    QVERIFY(unit.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(readAll(privateBuildFolder() + QStringLiteral("/.zq_codegen_version")),
             QByteArray("1144"));
    QVERIFY(QFile::exists(privateBuildFolder() + QStringLiteral("/source.hash")));
    QVERIFY(QFile::exists(privateBuildFolder() + QStringLiteral("/.zq_code_hash")));
    QVERIFY(QFile::exists(privateBuildFolder() + QStringLiteral("/.zq_inputs_hash")));
}

void TestPipeline::unchangedSecondBuildSkipsTheToolchain()
{
    Fixture f;
    const CompilerBuildRequest r = request(QStringLiteral("函数 主() {\n    输出(1)\n}\n"));
    f.t.request(r);
    f.timelineEvents();
    f.timeline->events.clear();

    f.t.request(r);
    const QStringList second = f.timelineEvents();
    QVERIFY(second.contains(QStringLiteral("output ★ 使用缓存的生成代码（代码未变化）")));
    QCOMPARE(second.mid(second.size() - 2),
             (QStringList {QStringLiteral("progress 10 Parsing source..."),
                           QStringLiteral("finished 1 生成码无变化，使用已有 exe 0")}));
    QVERIFY(!second.contains(QStringLiteral("progress 80 正在使用所选工具链编译...")));
    f.t.onWorker([&] { QCOMPARE(f.log->calls, 1); });

    // Without the executable the tool chain runs although source.hash matches.
    QVERIFY(QFile::remove(privateBuildFolder() + QStringLiteral("/program.exe")));
    f.timeline->events.clear();
    f.t.request(r);
    QVERIFY(f.timelineEvents().last().startsWith(QStringLiteral("finished 1 成功: ")));
    f.t.onWorker([&] { QCOMPARE(f.log->calls, 2); });
}

// A stopped link can still leave its executable behind; reverting to the last good source must
// not run that program as "unchanged".
void TestPipeline::skipTrustsOnlyTheExecutableOfTheGoodBuild()
{
    Fixture f;
    const QString exe = privateBuildFolder() + QStringLiteral("/program.exe");
    const CompilerBuildRequest good
        = request(QStringLiteral("函数 主函数() 整数 {\n    返回(1)\n}\n"));
    f.t.request(good);
    QVERIFY(f.timelineEvents().last().startsWith(QStringLiteral("finished 1 成功: ")));

    // The next program fails in the tool chain after writing an executable of its own.
    f.t.onWorker([&] {
        f.log->succeed = false;
        f.log->during = [&](Compiler &) {
            QFile out(exe);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("MZ-stopped-build");
        };
    });
    f.t.request(request(QStringLiteral("函数 主函数() 整数 {\n    返回(2)\n}\n")));
    QCOMPARE(f.timelineEvents().last(), QStringLiteral("finished 0 链接失败 1"));
    QVERIFY(!QFile::exists(privateBuildFolder() + QStringLiteral("/source.hash")));

    // Back to the good source: a fresh controller (no in-memory cache) still builds it again.
    Fixture g;
    g.t.request(good);
    QVERIFY(g.timelineEvents().last().startsWith(QStringLiteral("finished 1 成功: ")));
    g.t.onWorker([&] { QCOMPARE(g.log->calls, 1); });
    QCOMPARE(readAll(exe), QByteArray("MZ"));

    // An executable of the same size put there by someone else is not the one that was built.
    {
        QFile out(exe);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("ZM");
    }
    g.timeline->events.clear();
    g.t.request(good);
    QVERIFY(g.timelineEvents().last().startsWith(QStringLiteral("finished 1 成功: ")));
    g.t.onWorker([&] { QCOMPARE(g.log->calls, 2); });
    // Untouched, it is skipped.
    g.timeline->events.clear();
    g.t.request(good);
    QCOMPARE(g.timelineEvents().last(), QStringLiteral("finished 1 生成码无变化，使用已有 exe 0"));
}

void TestPipeline::secondCompileDuringABuildIsRefused()
{
    Fixture f;
    bool second = true;
    int eventsDuring = -1;
    f.t.onWorker([&] {
        f.log->during = [&](Compiler &c) {
            eventsDuring = f.timeline->events.size();
            second = c.compile(QString());
        };
    });
    f.t.request(request(QStringLiteral("函数 主() {\n}\n")));
    const QStringList events = f.timelineEvents();
    QVERIFY(!second);
    QCOMPARE(events.count(QStringLiteral("started")), 1);
    QCOMPARE(events.filter(QStringLiteral("finished")).size(), 1);
    QVERIFY(events.last().startsWith(QStringLiteral("finished 1 ")));
    Q_UNUSED(eventsDuring);
}

// Two windows building the same file at once: the second is refused while the first holds
// the folder, and the first's hashes stay beside its own executable.
void TestPipeline::twoControllersOnOneFolder()
{
    Fixture first;
    Fixture second;
    QSemaphore inside;
    QSemaphore resume;
    first.t.onWorker([&] {
        first.log->during = [&](Compiler &) {
            inside.release();
            QVERIFY(resume.tryAcquire(1, 30000));
        };
    });
    first.t.queueRequest(request(QStringLiteral("函数 主() {\n    输出(1)\n}\n")));
    QVERIFY(inside.tryAcquire(1, 30000));
    const FinishedBuild refused
        = second.t.build(request(QStringLiteral("函数 主() {\n    输出(2)\n}\n")));
    resume.release();
    QVERIFY(refused.finished);
    QVERIFY(!refused.success);
    QCOMPARE(refused.output,
             QStringLiteral("编译目录 %1 正被另一个构建使用，请等它结束后再生成")
                 .arg(privateBuildFolder()));
    second.t.onWorker([&] { QCOMPARE(second.log->calls, 0); });
    QTRY_VERIFY(first.timelineEvents().filter(QStringLiteral("finished")).size() == 1);
    QVERIFY(first.timelineEvents().last().startsWith(QStringLiteral("finished 1 成功: ")));

    // Once the first has ended, the folder is free again.
    const FinishedBuild after
        = second.t.build(request(QStringLiteral("函数 主() {\n    输出(2)\n}\n")));
    QVERIFY(after.success);
}

void TestPipeline::failureLeavesTheControllerReady()
{
    Fixture f;
    f.t.onWorker([&] { f.log->succeed = false; });
    const CompilerBuildRequest r = request(QStringLiteral("函数 主() {\n}\n"));
    f.t.request(r);
    QCOMPARE(f.timelineEvents().last(), QStringLiteral("finished 0 链接失败 1"));
    f.t.onWorker([&] {
        QVERIFY(!f.t.compiler->m_compiling);
        QVERIFY(f.t.compiler->m_lastExePath.isEmpty());
        QVERIFY(!f.t.compiler->m_generatedCodeCacheValid);
        f.log->succeed = true;
    });
    // A failed build wrote no source.hash: the same program goes to the tool chain again.
    f.t.request(r);
    QVERIFY(f.timelineEvents().last().startsWith(QStringLiteral("finished 1 成功: ")));
    f.t.onWorker([&] { QCOMPARE(f.log->calls, 2); });
}

void TestPipeline::brokenStringMapsToItsFile()
{
    Fixture f;
    const QString a = m_dir->filePath(QStringLiteral("a.zc"));
    const QString b = m_dir->filePath(QStringLiteral("b.zc"));
    CompilerBuildRequest r = request(
        QStringLiteral("// a\n函数 甲() {\n}\n\n// b\n函数 乙() {\n    输出(\"半截\n    )\n}\n"));
    r.mainSourceFile = a;
    addLineMapRange(r.lineMap, 1, a, 4);
    addLineMapRange(r.lineMap, 5, b, 5);
    f.t.request(r);
    // One error, one row: with its file, not once more without it.
    QCOMPARE(f.t.events(),
             (QStringList {QStringLiteral("errorWithFile %1:3 第 3 行：引号未闭合").arg(b),
                           QStringLiteral("finished 0 第 3 行：引号未闭合 0")}));
    // No parser run.
    QVERIFY(!f.timelineEvents().contains(QStringLiteral("progress 30 语法分析...")));
}

void TestPipeline::semanticWarningsMapToTheirFile()
{
    Fixture f;
    const QString a = m_dir->filePath(QStringLiteral("a.zc"));
    const QString b = m_dir->filePath(QStringLiteral("b.zc"));
    // Merged lines 1-3 come from a.zc, 4-6 from b.zc; line 8 from nowhere.
    CompilerBuildRequest r
        = request(QStringLiteral("函数 甲() {\n}\n\n函数 乙() {\n    整数 未用 = 1\n}\n函数 丙() "
                                 "{\n    整数 也未用 = 2\n}\n"));
    r.mainSourceFile = a;
    addLineMapRange(r.lineMap, 1, a, 3);
    addLineMapRange(r.lineMap, 4, b, 3);
    f.t.request(r);
    const QStringList warnings = f.t.events().filter(QStringLiteral("warning "));
    QCOMPARE(warnings.size(), 2);
    QVERIFY2(warnings.at(0).startsWith(QStringLiteral("warning %1:2 ").arg(b)),
             qPrintable(warnings.at(0)));
    // The text names the file's line too, not the merged one.
    QVERIFY2(warnings.at(0).contains(QStringLiteral(" 第 2 行：")), qPrintable(warnings.at(0)));
    QVERIFY(!warnings.at(0).contains(QStringLiteral("第 5 行")));
    QVERIFY(warnings.at(0).contains(QStringLiteral("未用")));
    QVERIFY2(warnings.at(1).startsWith(QStringLiteral("warning %1:8 ").arg(a)),
             qPrintable(warnings.at(1)));
    f.t.onWorker([&] { QCOMPARE(f.t.compiler->m_warnings.size(), 2); });
}

// An undeclared name on line 8 of the second file, line 11 of the merge: the message is shown
// for 学生.zpp:8 and says line 8.
void TestPipeline::semanticErrorsNameTheirFileLine()
{
    Fixture f;
    const QString main = m_dir->filePath(QStringLiteral("source/main.zc"));
    const QString student = m_dir->filePath(QStringLiteral("source/学生.zpp"));
    CompilerBuildRequest r
        = request(QStringLiteral("函数 甲() {\n}\n\n"
                                 "// 学生\n\n类 学生 {\n    属性 整数 年龄 = 0\n"
                                 "    方法 取分() 整数 {\n        整数 a = 1\n"
                                 "        输出(a)\n        返回 分数\n    }\n}\n"));
    r.mainSourceFile = main;
    addLineMapRange(r.lineMap, 1, main, 3);
    addLineMapRange(r.lineMap, 4, student, 10);
    f.t.request(r);
    const QStringList errors = f.t.events().filter(QStringLiteral("errorWithFile "));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.at(0).startsWith(
                 QStringLiteral("errorWithFile %1:8 第 8 行：未声明的标识符 分数").arg(student)),
             qPrintable(errors.at(0)));
    f.t.onWorker([&] {
        QVERIFY(f.t.compiler->m_errors.value(0).startsWith(
            QStringLiteral("第 8 行：未声明的标识符 分数")));
    });
}

void TestPipeline::detectsUsedLibrariesOnce()
{
    Fixture f;
    StdlibLoader::instance(); // loaded by the build if it is not yet
    f.t.request(request(QStringLiteral("函数 主() {\n}\n")));
    f.t.events();
    const quint64 before = StdlibRegistry::detectionCount();
    f.t.request(request(QStringLiteral("函数 主() {\n    输出(2)\n}\n")));
    QVERIFY(f.timelineEvents().last().startsWith(QStringLiteral("finished 1 ")));
    QCOMPARE(StdlibRegistry::detectionCount() - before, quint64(1));
}

void TestPipeline::deepExpressionFailsOnce()
{
    Fixture f;
    QString sum = QStringLiteral("1");
    for (int i = 1; i < 20000; ++i)
        sum += QStringLiteral("+1");
    f.t.request(request(QStringLiteral("函数 深() {\n    整数 a = %1\n    输出(a)\n}\n").arg(sum)));
    const QStringList events = f.t.events();
    QCOMPARE(events.filter(QStringLiteral("嵌套过深")).size(), 2); // the error and the finish
    QVERIFY(events.last().startsWith(QStringLiteral("finished 0 ")));
    f.t.onWorker([&] {
        QCOMPARE(f.t.compiler->m_errors.size(), 1);
        QCOMPARE(f.log->calls, 0);
    });
}

void TestPipeline::msvcEndsWithTheNotice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("bits");
    QTest::newRow("x64") << "x64"
                         << "64位";
    QTest::newRow("x86") << "x86"
                         << "32位";
}

void TestPipeline::msvcEndsWithTheNotice()
{
    QFETCH(QString, platform);
    Fixture f;
    CompilerBuildRequest r = request(QStringLiteral("函数 主() {\n}\n"));
    r.projectCompiler = QStringLiteral("MSVC");
    r.platform = platform;
    f.t.request(r);
    QFETCH(QString, bits);
    QCOMPARE(f.timelineEvents().last(),
             QStringLiteral(
                 "finished 0 [ZELQORA_NO_TOOLCHAIN]\n未找到 %1 MSVC 编译环境：本机不是 "
                 "Windows，无法使用 MSVC 工具链。\n\n请在项目设置中把编译器改为 MinGW（本机的 "
                 "MinGW 交叉编译器由 scripts/setup.sh 安装）。 1")
                 .arg(bits));
    f.t.onWorker([&] {
        QCOMPARE(f.log->calls, 0);
        QVERIFY(f.t.compiler->m_lastExePath.isEmpty());
    });
}

void TestPipeline::ownLexerReusesItsTokens()
{
    Fixture f;
    ParseHelper *helper = nullptr;
    f.t.onWorker([&] {
        helper = f.t.compiler->m_parseHelper;
        f.t.compiler->m_parseHelper = nullptr;
    });
    const CompilerBuildRequest r = request(QStringLiteral("函数 主() {\n    输出(3)\n}\n"));
    f.t.request(r);
    QVERIFY(!f.timelineEvents().contains(QStringLiteral("progress 25 使用缓存的词法分析结果...")));
    f.timeline->events.clear();
    f.t.request(r);
    const QStringList second = f.timelineEvents();
    QCOMPARE(second.mid(3, 2),
             (QStringList {QStringLiteral("progress 30 语法分析..."),
                           QStringLiteral("progress 25 使用缓存的词法分析结果...")}));
    QVERIFY(second.last().startsWith(QStringLiteral("finished 1 ")));
    f.t.onWorker([&] { f.t.compiler->m_parseHelper = helper; });
}

// The translator writes the user function with its line markers (the Win32 emitter's program
// around it is stood in for); the pipeline adds the runtime block and writes the unit.
void TestPipeline::translatedProgramGetsItsRuntime()
{
    Fixture f;
    f.t.onWorker([&] {
        f.t.compiler->win32Generator = [](StageCompiler &c, Parser::ASTNode *root) {
            QString body;
            for (Parser::ASTNode *node : root->children) {
                if (node->type == Parser::NodeFunction && !node->children.isEmpty())
                    body += c.m_codeGenerator->translateStatementList(node->children.last(), 1);
            }
            return QStringLiteral("#include <windows.h>\n#include <string>\n#include <vector>\n"
                                  "struct ZQ_Any {\n    int type = 0;\n};\n"
                                  "void 合计() {\n")
                + body
                + QStringLiteral("}\nint WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, "
                                 "int nCmdShow) {\n    ZQ_InvokeUI(nullptr);\n    return 0;\n}\n");
        };
    });
    f.t.request(request(QStringLiteral("函数 合计() {\n    整数 和 = 0\n    循环 (整数 i = 0; i < "
                                       "10; i++) {\n        和 = 和 + i\n    }\n    "
                                       "输出(和)\n}\n")));
    QVERIFY(f.timelineEvents().last().startsWith(QStringLiteral("finished 1 ")));
    const QString unit
        = QString::fromUtf8(readAll(privateBuildFolder() + QStringLiteral("/main.cpp")));
    QVERIFY2(unit.contains(QStringLiteral("// ZQ_LINE:2")), qPrintable(unit));
    const int any = unit.indexOf(QStringLiteral("struct ZQ_Any {"));
    const int block = unit.indexOf(QStringLiteral("// ========== Extension Library Runtime Code"));
    const int stub
        = unit.indexOf(QStringLiteral("void ZQ_InvokeUI(void (*)(void*), void* = nullptr) {}"));
    QVERIFY(any >= 0 && block > any && stub > block);
    QVERIFY(stub < unit.indexOf(QStringLiteral("void 合计()")));
}

void TestPipeline::designlessProjectBuilds()
{
    Fixture f;
    const QString project = m_dir->filePath(QStringLiteral("演示"));
    QDir().mkpath(project + QStringLiteral("/source"));
    QFile main(project + QStringLiteral("/source/main.zc"));
    QVERIFY(main.open(QIODevice::WriteOnly));
    main.write("函数 主() {\n    整数 a = 1\n    输出(a)\n}\n");
    main.close();
    // A file whose name holds a line break: the boundary comment must not end inside the name
    // and turn the rest of it into code.
    QFile broken(project + QStringLiteral("/source/x\n函数 坏( {.zc"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("函数 乙() {\n}\n");
    broken.close();
    CompilerBuildRequest r = request(QString());
    r.hasProject = true;
    r.projectPath = project;
    r.projectName = QStringLiteral("演示");
    r.mainSourceFile = project + QStringLiteral("/source/main.zc");
    f.t.request(r);
    const QString folder = project + QStringLiteral("/build/x64/release");
    QCOMPARE(f.timelineEvents().last(),
             QStringLiteral("finished 1 成功: %1/演示.exe 0").arg(folder));
    f.t.onWorker([&] {
        // Merged from the source folder, with its boundary line; line 2 of the merge is the
        // file's first line.
        QVERIFY(
            f.log->last.sourceText.startsWith(QStringLiteral("// ===== main.zc =====\n函数 主()")));
        QVERIFY(f.log->last.sourceText.contains(
            QStringLiteral("\n// ===== x 函数 坏( {.zc =====\n函数 乙() {\n")));
        QCOMPARE(f.t.compiler->m_lineMap.value(2).line, 1);
    });

    ZQ_REQUIRE_MINGW();
    const QString unit = folder + QStringLiteral("/main.cpp");
    for (const QString &arch : {QStringLiteral("x86"), QStringLiteral("x64")}) {
        const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck({unit}, arch);
        QVERIFY2(check.ok, qPrintable(check.log));
    }
}

// A program without a design whose 主函数 uses a user class: the whole program with the class
// defined once (no placeholder beside it) and an entry that runs 主函数, compiling for both
// architectures.
void TestPipeline::entryFunctionWithAUserClass()
{
    Fixture f;
    f.t.request(request(QStringLiteral("类 点 {\n    属性 整数 x = 3\n    方法 取() 整数 {\n"
                                       "        返回 x\n    }\n}\n\n函数 主函数() 整数 {\n"
                                       "    点 p = 点()\n    输出(p.取())\n    返回(3)\n}\n")));
    QVERIFY2(f.timelineEvents().last().startsWith(QStringLiteral("finished 1 ")),
             qPrintable(f.t.events().join(QLatin1Char('\n'))));
    const QString path = privateBuildFolder() + QStringLiteral("/main.cpp");
    const QString unit = QString::fromUtf8(readAll(path));
    QCOMPARE(unit.count(QStringLiteral("struct ZQ_User__u70b9_t {")), 1);
    QVERIFY(!unit.contains(QStringLiteral("// User class placeholders")));
    QCOMPARE(unit.count(QStringLiteral("int WINAPI wWinMain(")), 1);
    QVERIFY(unit.contains(QStringLiteral("\n    ZQ_InitOutput();\n")));
    QVERIFY(unit.contains(
        QStringLiteral("\n    int zqExitCode = static_cast<int>(_u4e3b_u51fd_u6570());\n")));
    QVERIFY(!unit.contains(QStringLiteral("CreateWindowW(L\"ZQWnd\"")));

    ZQ_REQUIRE_MINGW();
    for (const QString &arch : {QStringLiteral("x86"), QStringLiteral("x64")}) {
        const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck({path}, arch);
        QVERIFY2(check.ok, qPrintable(check.log));
    }
}

// A window design reaches the Win32 emitter, whose whole program the pipeline completes and
// writes.
void TestPipeline::windowDesignGenerates()
{
    Fixture f;
    CompilerBuildRequest r
        = request(QStringLiteral("函数 主() {\n    整数 a = 1\n    输出(a)\n}\n"));
    for (const auto &[type, name] :
         {std::pair<int, const char *> {ZQ::Window, "主窗口"}, {ZQ::Button, "按钮1"}}) {
        ZQ::DesignComponent component;
        component.type = type;
        component.id = QString::fromUtf8(name);
        r.components << component;
    }
    f.t.request(r);
    QVERIFY2(f.timelineEvents().last().startsWith(QStringLiteral("finished 1 ")),
             qPrintable(f.timelineEvents().join(QLatin1Char('\n'))));
    const QString unit
        = QString::fromUtf8(readAll(privateBuildFolder() + QStringLiteral("/main.cpp")));
    for (const char *line :
         {"#define IDC_CTRL_1 1002", "HWND hwnd_u6309_u94ae1;", "// DA_ZOR_WNDPROC_BEGIN",
          "// DA_ZOR_CREATECONTROLS_BEGIN", "// Event handler implementations"})
        QVERIFY2(unit.contains(QLatin1Char('\n') + QString::fromUtf8(line) + QLatin1Char('\n')),
                 line);
}

// A split that the tool chain refuses is built again as one unit at once, its errors shown
// first; the same program then builds single-file, a changed one tries the split again.
void TestPipeline::failedSplitRetriesAsOneUnit()
{
    Fixture f;
    f.log->split = true;
    f.log->splitFails = true;
    const QString source = QStringLiteral("函数 主() {\n    整数 a = 1\n    输出(a)\n}\n");
    CompilerBuildRequest r = request(source);
    ZQ::DesignComponent window;
    window.type = ZQ::Window;
    window.id = QString::fromUtf8("主窗口");
    r.components << window;
    f.t.request(r);
    const QStringList events = f.timelineEvents();
    QVERIFY2(events.last().startsWith(QStringLiteral("finished 1 ")),
             qPrintable(events.join(QLatin1Char('\n'))));
    QCOMPARE(f.log->mainUnitHeads,
             QStringList({QStringLiteral("split"), QStringLiteral("single")}));
    const int reason = events.indexOf(QString::fromUtf8(
        "output ──────── 框架拆分失败原因（回退单文件前保留，便于修复后恢复分步编译）────────"));
    QVERIFY2(reason >= 0, qPrintable(events.join(QLatin1Char('\n'))));
    QCOMPARE(events.at(reason + 1), QString::fromUtf8("output main.cpp:3: 未定义的引用"));
    QCOMPARE(events.at(reason + 2),
             QString::fromUtf8("output ★ 框架拆分编译失败，已回退为单文件完整生成后重试..."));
    const QString folder = privateBuildFolder();
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/framework_split_blocked.hash")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/generated_framework.cpp")));

    // The same program again (its executable gone, so the tool chain runs): single-file.
    QFile::remove(folder + QStringLiteral("/program.exe"));
    f.t.request(r);
    QCOMPARE(f.log->mainUnitHeads.mid(2), QStringList({QStringLiteral("single")}));

    // A changed program tries the split again; a good split removes the block.
    f.log->splitFails = false;
    r.sourceText = source + QStringLiteral("函数 另() {\n}\n");
    f.t.request(r);
    QCOMPARE(f.log->mainUnitHeads.mid(3), QStringList({QStringLiteral("split")}));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/framework_split_blocked.hash")));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/generated_framework.cpp")));
}

// A stop that arrives while the split build's tools run ends the build: no single-file retry
// starts after it.
void TestPipeline::stoppedSplitIsNotRetried()
{
    Fixture f;
    f.log->split = true;
    f.log->splitFails = true;
    f.log->during = [](Compiler &c) { c.stop(); };
    CompilerBuildRequest r = request(QStringLiteral("函数 主() {\n    输出(1)\n}\n"));
    ZQ::DesignComponent window;
    window.type = ZQ::Window;
    window.id = QString::fromUtf8("主窗口");
    r.components << window;
    f.t.request(r);
    const QStringList events = f.timelineEvents();
    QVERIFY2(events.last().startsWith(QStringLiteral("finished 0 ")),
             qPrintable(events.join(QLatin1Char('\n'))));
    QCOMPARE(f.log->mainUnitHeads, QStringList({QStringLiteral("split")}));
    QVERIFY(!events.join(QLatin1Char('\n')).contains(QString::fromUtf8("框架拆分编译失败")));
    // The next build is a build like any other.
    f.log->during = nullptr;
    f.log->splitFails = false;
    f.t.request(r);
    QCOMPARE(f.log->mainUnitHeads, QStringList({QStringLiteral("split"), QStringLiteral("split")}));
    QVERIFY(f.timelineEvents().last().startsWith(QStringLiteral("finished 1 ")));
}

// The trace of a build without a project goes to the user's private trace folder.
void TestPipeline::debugTrace()
{
    Fixture f;
    qputenv("DA_ZOR_ENABLE_DEBUG_TRACE", "1");
    f.t.request(request(QStringLiteral("函数 主() {\n}\n")));
    qunsetenv("DA_ZOR_ENABLE_DEBUG_TRACE");
    QVERIFY(f.timelineEvents().last().startsWith(QStringLiteral("finished 1 ")));
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("run/zelqora/zq_debug.txt"))),
             QByteArray("=== Compiler compile() ===\nm_parseHelper: valid\nm_projectPath: \n"));
}

ZQ_HANDOVER_TEST_MAIN(TestPipeline)
#include "tst_pipeline.moc"
