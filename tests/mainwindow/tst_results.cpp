// What the main window makes of the build controller's reports and of the error list: the
// summary row of a failed build, the tool-chain notice, the run after a successful build, a
// click on an error row, and the rows of the editors' live checks.

#include "buildrecorder.h"
#include "mainwindowfixture.h"
#include "savingtesting.h"

#include "codeeditor.h"
#include "errorlistwidget.h"
#include "projectmanager.h"
#include "toolchainnotice.h"

#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace BuildTesting;

namespace {

QStringList rowMessages(const OutputPanel *panel)
{
    QStringList messages;
    const ErrorListWidget *list = panel->errorList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        messages << list->topLevelItem(i)->text(4);
    return messages;
}

QStringList rowsOf(const OutputPanel *panel, const QString &file)
{
    QStringList rows;
    const ErrorListWidget *list = panel->errorList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(1) == file)
            rows << list->topLevelItem(i)->text(2) + QLatin1Char(' ')
                    + list->topLevelItem(i)->text(4);
    }
    return rows;
}

const QLabel *notice(const OutputPanel *panel)
{
    return panel->findChild<QLabel *>(QStringLiteral("buildNotice"));
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void failedBuild_data();
    void failedBuild();
    void successHidesNotice();
    void failureClearsRunAfterBuild();
    void errorClick_data();
    void errorClick();
    void liveCheckRows();
    void rowsOfOtherProjectsGo_data();
    void rowsOfOtherProjectsGo();

private:
    // Reports as the controller does: emitted on the worker, delivered queued here.
    void finish(bool success, const QString &output, bool cppFailure);
    CodeEditor *addEditor(const QString &path, const QString &text);

    RuntimeDirSandbox m_runtime;
    std::unique_ptr<ZQTest::MainWindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
    RecordingCompiler *m_compiler = nullptr;
};

void MainWindowTest::init()
{
    m_fixture = std::make_unique<ZQTest::MainWindowFixture>();
    RecordingCompiler::install();
    m_window = m_fixture->create();
    m_compiler = RecordingCompiler::of(m_window->m_compiler);
}

void MainWindowTest::cleanup()
{
    m_fixture.reset();
    m_window = nullptr;
    m_compiler = nullptr;
}

void MainWindowTest::finish(bool success, const QString &output, bool cppFailure)
{
    RecordingCompiler *c = m_compiler;
    c->onWorker(
        [c, success, output, cppFailure] { emit c->compileFinished(success, output, cppFailure); });
    QCoreApplication::processEvents();
}

CodeEditor *MainWindowTest::addEditor(const QString &path, const QString &text)
{
    auto *editor = new CodeEditor;
    editor->setFilePath(path);
    editor->setPlainText(text);
    m_window->m_editorTabWidget->addTab(editor, QFileInfo(path).fileName());
    m_window->m_editorTabWidget->setCurrentWidget(editor);
    return editor;
}

void MainWindowTest::failedBuild_data()
{
    QTest::addColumn<QStringList>("earlierRows"); // rows the controller reported before
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("cppFailure");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("noticeShown");

    QTest::newRow("reported errors: no summary row")
        << QStringList {u("main.zc 第3行：变量 a 未声明")} << u("collect2: error") << true
        << QStringList {u("main.zc 第3行：变量 a 未声明")} << false;
    QTest::newRow("marker and exit line only")
        << QStringList() << u("[ZELQORA_NO_TOOLCHAIN]\r\n[process_exit] code=1\n") << true
        << QStringList {u("编译失败：未能识别具体错误。")} << true;
    QTest::newRow("first line that says something")
        << QStringList() << u("Compilation failed, exit code: 1\n\n   链接失败: ld  \nmore\n")
        << true << QStringList {u("链接失败: ld")} << false;
    QTest::newRow("empty output") << QStringList() << QString() << true
                                  << QStringList {u("编译失败：未能识别具体错误。")} << false;
    QTest::newRow("not a C++ failure: the whole output")
        << QStringList() << u("  翻译失败\n第二行  ") << false
        << QStringList {u("翻译失败\n第二行")} << false;
    // A failed check: its error has its row already, with its file and line.
    QTest::newRow("not a C++ failure, reported errors: no second row")
        << QStringList {u("main.zc 第3行：变量 a 未声明")} << u("main.zc 第3行：变量 a 未声明")
        << false << QStringList {u("main.zc 第3行：变量 a 未声明")} << false;
    QTest::newRow("not a C++ failure, empty")
        << QStringList() << u(" \n") << false << QStringList {u("编译失败。")} << false;
}

void MainWindowTest::failedBuild()
{
    QFETCH(QStringList, earlierRows);
    QFETCH(QString, output);
    QFETCH(bool, cppFailure);
    QFETCH(QStringList, rows);
    QFETCH(bool, noticeShown);

    OutputPanel *panel = m_window->m_outputPanel;
    for (const QString &row : earlierRows)
        panel->addError(u("/p/main.zc"), 3, 0, row);
    finish(false, output, cppFailure);
    QCOMPARE(rowMessages(panel), rows);
    QCOMPARE(panel->tabWidget()->currentIndex(), int(OutputPanel::ErrorPage));
    QCOMPARE(m_window->m_statusLabel->text(), u("编译失败"));
    const QStringList lines = buildOutputLines(panel);
    QCOMPARE(lines.contains(u("编译未完成。")), cppFailure);
    QCOMPARE(lines.contains(u("请查看底部「错误」标签页中的说明。")), cppFailure);
    QVERIFY(notice(panel));
    QCOMPARE(!notice(panel)->isHidden(), noticeShown);
    if (noticeShown) {
        QCOMPARE(notice(panel)->text(),
                 u("<b>未找到可用的编译工具链</b>：MSVC 只能在 Windows 上使用；本机用 MinGW "
                   "交叉编译器编译（由 <code>bash scripts/setup.sh</code> 安装）。请在「编译 → "
                   "编译设置」中把编译器改为 MinGW。"));
    }
    QVERIFY(!m_window->m_isCompiling);
}

void MainWindowTest::successHidesNotice()
{
    OutputPanel *panel = m_window->m_outputPanel;
    finish(false, u("[ZELQORA_NO_TOOLCHAIN]"), true);
    QVERIFY(!notice(panel)->isHidden());
    finish(true, u("成功: x.exe"), false);
    QVERIFY(notice(panel)->isHidden());
    QCOMPARE(m_window->m_statusLabel->text(), u("编译成功"));
    QVERIFY(buildOutputLines(panel).contains(u("编译成功！")));
    QCOMPARE(panel->tabWidget()->currentIndex(), int(OutputPanel::BuildPage));
}

void MainWindowTest::failureClearsRunAfterBuild()
{
    OutputPanel *panel = m_window->m_outputPanel;
    m_window->m_runAfterCompile = true;
    finish(false, u("错误"), false);
    QVERIFY(!m_window->m_runAfterCompile);
    finish(true, u("成功"), false);
    QVERIFY(!buildOutputLines(panel).contains(u("正在启动程序...")));

    // With the flag set, a success starts the program once and clears it.
    m_window->m_runAfterCompile = true;
    finish(true, u("成功"), false);
    QVERIFY(!m_window->m_runAfterCompile);
    QCOMPARE(buildOutputLines(panel).count(u("正在启动程序...")), 1);
    QTRY_COMPARE(m_compiler->calls().count(u("run")), 1);
}

void MainWindowTest::errorClick_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("caretLine"); // 1-based line of the caret afterwards
    QTest::addColumn<QList<int>>("marked");

    QTest::newRow("line 0: only the code page") << 0 << u("编译错误") << 1 << QList<int> {9};
    QTest::newRow("ordinary row: its line")
        << 5 << u("第5行：变量 b 未声明") << 5 << QList<int> {5};
    QTest::newRow("duplicate: every related line")
        << 8 << u("第8行：变量 a 重复定义") << 8 << QList<int> {3, 8};
    QTest::newRow("duplicate without related rows: its line")
        << 6 << u("第6行：变量 z 重复定义") << 6 << QList<int> {6};
}

void MainWindowTest::errorClick()
{
    QFETCH(int, line);
    QFETCH(QString, message);
    QFETCH(int, caretLine);
    QFETCH(QList<int>, marked);

    const QString folder = m_fixture->scratchPath(u("click"));
    const QString path = folder + u("/a.zc");
    writeFile(path, "");
    QStringList text;
    for (int i = 1; i <= 12; ++i)
        text << u("// 行 %1").arg(i);
    CodeEditor *editor = addEditor(path, text.join(u("\n")));
    addEditor(folder + u("/other.zc"), u("x"));
    editor->compileErrorLines = {9};

    OutputPanel *panel = m_window->m_outputPanel;
    panel->addError(path, 3, 0, u("第3行：变量 a 重复定义"));
    panel->addError(path, 5, 0, u("第5行：变量 b 未声明"));
    panel->addError(path, 8, 0, u("第8行：变量 a 重复定义"));
    panel->addError(folder + u("/other.zc"), 4, 0, u("第4行：变量 a 重复定义"));
    m_window->m_centralTabWidget->setCurrentIndex(1);

    emit panel->errorItemClicked(path, line, 7, message);
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 0);
    if (line > 0)
        QCOMPARE(m_window->m_editorTabWidget->currentWidget(), editor);
    QCOMPARE(editor->textCursor().blockNumber() + 1, caretLine);
    QList<int> lines = editor->compileErrorLines.values();
    std::sort(lines.begin(), lines.end());
    QCOMPARE(lines, marked);
}

void MainWindowTest::liveCheckRows()
{
    const QString path = m_fixture->scratchPath(u("live")) + u("/b.zc");
    CodeEditor *editor = addEditor(path, u("如果 (1 > 0) {\n    输出(1)\n"));
    // The editor set-up connects each editor; this editor is made by the test.
    connect(editor, &CodeEditor::editorSyntaxDiagnostics, m_window,
            &MainWindow::onEditorSyntaxDiagnostics, Qt::UniqueConnection);
    OutputPanel *panel = m_window->m_outputPanel;
    panel->addError(path, 1, 0, u("编译错误（第1行）"));
    panel->addError(u("/elsewhere/c.zc"), 2, 0, u("[语法检查] 括号不匹配"));

    QVERIFY(QMetaObject::invokeMethod(editor, "runSyntaxCheck"));
    const QStringList first = rowsOf(panel, path);
    QCOMPARE(first,
             (QStringList {u("1 编译错误（第1行）"), u("1 [语法检查] 未闭合的左括号「{」")}));

    // The next check replaces its own rows and leaves the others.
    QVERIFY(QMetaObject::invokeMethod(editor, "runSyntaxCheck"));
    QCOMPARE(rowsOf(panel, path), first);
    QCOMPARE(rowsOf(panel, u("/elsewhere/c.zc")).size(), 1);

    // Once the text is sound its row goes.
    editor->setPlainText(u("如果 (1 > 0) {\n    输出(1)\n}\n"));
    QVERIFY(QMetaObject::invokeMethod(editor, "runSyntaxCheck"));
    QCOMPARE(rowsOf(panel, path), QStringList {u("1 编译错误（第1行）")});
}

void MainWindowTest::rowsOfOtherProjectsGo_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("kept");
    const QString a = u("[语法检查] A的括号");
    const QString b = u("[语法检查] B的括号");
    const QString outside = u("[语法检查] 外部的括号");
    const QString built = u("链接失败: ld");
    QTest::newRow("another project made active") << u("activate A") << QStringList {a, outside};
    QTest::newRow("关闭项目 of the built project") << u("close B") << QStringList {a, outside};
    QTest::newRow("closing the other project by its folder")
        << u("close A by folder") << QStringList {b, built, outside};
    QTest::newRow("a third project opened") << u("open C") << QStringList {outside};
}

void MainWindowTest::rowsOfOtherProjectsGo()
{
    QFETCH(QString, step);
    QFETCH(QStringList, kept);
    const QString root = m_fixture->scratchPath(u("p"));
    ProjectManager *projects = m_window->m_projectManager;
    for (const QString &name : {u("A"), u("B")})
        QVERIFY(ZQTest::createProject(projects, name, root + u("/") + name, u("win32")));
    const QString a = root + u("/A");
    const QString b = root + u("/B");
    QCOMPARE(projects->currentProjectPath(), b);
    // B's build fails with a row without a file; the live checks of three tabs have rows.
    RecordingCompiler *c = m_compiler;
    c->onWorker([c] { emit c->compileStarted(); });
    QCoreApplication::processEvents();
    finish(false, u("链接失败: ld"), true);
    OutputPanel *panel = m_window->m_outputPanel;
    panel->addError(b + u("/source/main.zc"), 2, 1, u("[语法检查] B的括号"));
    panel->addError(a + u("/source/main.zc"), 2, 1, u("[语法检查] A的括号"));
    panel->addError(m_fixture->scratchPath(u("loose")) + u("/外.zc"), 2, 1,
                    u("[语法检查] 外部的括号"));
    QCOMPARE(rowMessages(panel).size(), 4);

    if (step == u("activate A")) {
        projects->setActiveProject(a);
    } else if (step == u("close B")) {
        m_window->onCloseProject();
        QCOMPARE(projects->currentProjectPath(), a);
    } else if (step == u("close A by folder")) {
        m_window->closeProjectByPath(a);
        QCOMPARE(projects->currentProjectPath(), b);
    } else {
        QVERIFY(ZQTest::createProject(projects, u("C"), root + u("/C"), u("win32")));
    }

    QStringList messages = rowMessages(panel);
    messages.sort();
    kept.sort();
    QCOMPARE(messages, kept);
    QCOMPARE(panel->errorList()->errorCount(), kept.size());
}

QTEST_MAIN(MainWindowTest)
#include "moc_buildrecorder.cpp"
#include "tst_results.moc"
