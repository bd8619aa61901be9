// Build and run from the main window with the real build controller: a created project whose
// main window holds a button placed in the designer is built and started by Run, the inspector
// clicks the button and the program's output reaches the build console, Stop ends the program
// and Run starts it again; a line whose C++ does not compile comes back as an error row on its
// Z++ line, and a click on the row puts the caret there. Once per look: the legacy canvas of a
// "win32" project and the native canvas of a "zqwin" project.
// Debug with breakpoints in two sources: the program stops at each in turn with a message box
// that names the file, the line, its text and the handler's variable; 确定 goes on to the
// handler's last statement, a second debug run starts the same executable, and 取消 ends the
// program as a close does; Run then builds the program without breakpoints again.

#include "buildrecorder.h"
#include "mainwindowfixture.h"
#include "patientbuild.h"

#include "codeeditor.h"
#include "componentwidget.h"
#include "crossbuild.h"
#include "designcanvas.h"
#include "errorlistwidget.h"
#include "inspector.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace BuildTesting;

namespace {

const char *const clickSource = "函数 按钮1.单击() {\n    输出(\"已点击\")\n}\n";
// The checks leave "#" constants to the Windows headers, which have none of this name: the C++
// compiler refuses the line.
const char *const failingSource
    = "函数 按钮1.单击() {\n    输出(#ZQ_NO_SUCH_CONSTANT)\n    输出(\"已点击\")\n}\n";
const int failingLine = 2;
// A handler of three statements with a local, calling a function of a second source.
const char *const debugSource = "函数 按钮1.单击() {\n"
                                "    整数 计数 = 41\n"
                                "    计数 = 加一(计数)\n"
                                "    输出(\"第三：\" + 到文本(计数))\n"
                                "}\n";
const char *const toolSource = "函数 加一(整数 n) 返回 整数 {\n    返回 n + 1\n}\n";
const qint64 buildLimitMs = 900000;

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildRunStop_data();
    void buildRunStop();
    void debugStops_data();
    void debugStops();

private:
    // Places 按钮1 on the open main window of the designer of backend; the records the build
    // takes from the canvas (window and button).
    bool placeButton(MainWindow *window, const QString &folder, const QString &backend);
    // Waits for line in the build console: a program's line within the wine wait, a build's end
    // within the build limit (a full MinGW build of the framework takes minutes on a loaded
    // machine).
    bool waitForLine(MainWindow *window, const QString &line, int count = 1,
                     qint64 limitMs = ZQTest::wineWaitMs());
    // The editor of path, opened when it is not, with a breakpoint on line.
    CodeEditor *breakAt(MainWindow *window, const QString &path, int line);
    // Clicks the program's button (class buttonClass); its id, 0 when it has none.
    int clickButton(const QString &exeOption, const QString &buttonClass);
};

void MainWindowTest::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    qputenv("ZQ_WINEPREFIX", ZQTest::testWinePrefix().toUtf8());
    QVERIFY2(!ZQTest::testDisplay().isEmpty(), "no test display");
}

bool MainWindowTest::placeButton(MainWindow *window, const QString &folder, const QString &backend)
{
    if (backend == QLatin1String("zqwin")) {
        ZQWinDesignCanvas *canvas = window->m_zqwinCanvas;
        if (!canvas || !canvas->loadFromFile(folder + u("/ui/主窗口.zqwin")))
            return false;
        ZQWinComponentWidget *button
            = canvas->addComponent(ZQWinControlType::Button, QPointF(40, 60), true);
        return button && button->toDesignComponent().id == u("按钮1");
    }
    DesignCanvas *canvas = window->m_designCanvas;
    if (!canvas || !canvas->loadFromFile(folder + u("/ui/主窗口.zui")))
        return false;
    ComponentWidget *button = canvas->addComponent(ZQ::Button, QPoint(120, 140));
    return button && button->toDesignComponent().id == u("按钮1");
}

bool MainWindowTest::waitForLine(MainWindow *window, const QString &line, int count, qint64 limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        if (buildOutputLines(window->m_outputPanel).count(line) >= count)
            return true;
        QTest::qWait(100);
    }
    qWarning("waited for \"%s\"; the build console holds:\n%s", qPrintable(line),
             qPrintable(buildOutput(window->m_outputPanel).right(6000)));
    return false;
}

void MainWindowTest::buildRunStop_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("buttonClass");
    QTest::addColumn<QString>("canvasLine");
    QTest::newRow("win32, legacy canvas")
        << u("win32") << u("ZQ_D2DPushButton")
        << u("  主窗口使用当前设计画布中的组件（共 2 个），未保存的修改将参与编译。");
    QTest::newRow("zqwin, native canvas")
        << u("zqwin") << u("Button")
        << u("  ZQ窗口：使用当前自绘设计画布中的组件（共 2 个），未保存的修改将参与编译。");
}

void MainWindowTest::buildRunStop()
{
    QFETCH(QString, backend);
    QFETCH(QString, buttonClass);
    QFETCH(QString, canvasLine);

    RuntimeDirSandbox runtime;
    ZQTest::MainWindowFixture fixture;
    // The real build controller, whose tools may take longer on a busy machine.
    MainWindow::setCompilerFactoryForTests(ZQTest::patientCompiler);
    MainWindow *window = fixture.create();
    const QString folder = fixture.scratchPath(backend) + u("/Demo");
    ZQ::ProjectInfo info = demoProject(folder, backend);
    QVERIFY(window->m_projectManager->createProject(info));
    QVERIFY(placeButton(window, folder, backend));
    const QString main = folder + u("/source/main.zc");
    writeFile(main, clickSource);

    window->onRun();
    QVERIFY(waitForLine(window, u("编译成功！"), 1, buildLimitMs));
    QStringList lines = buildOutputLines(window->m_outputPanel);
    QCOMPARE(lines.value(0), u("开始编译..."));
    QVERIFY2(lines.contains(canvasLine), qPrintable(lines.join(u("\n"))));
    QVERIFY(waitForLine(window, u("正在启动程序...")));
    const QString key = ZQ::normalizeProjectPath(folder);
    QTRY_VERIFY_WITH_TIMEOUT(window->m_runningProjects.contains(key), ZQTest::wineWaitMs());

    const QString exe = folder + u("/build/x64/release/Demo.exe");
    const QString exeOption = u("exe=") + ZQTest::windowsPath(exe);
    const ZQTest::Inspection seen = ZQTest::inspect({u("wait"), exeOption, u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    int buttonId = 0;
    const QJsonArray children = seen.step(1).value(u("children")).toArray();
    for (const QJsonValue &value : children) {
        const QJsonObject child = value.toObject();
        if (child.value(u("class")).toString().compare(buttonClass, Qt::CaseInsensitive) == 0)
            buttonId = child.value(u("id")).toInt();
    }
    QVERIFY2(buttonId != 0, qPrintable(seen.log));
    const ZQTest::Inspection clicked
        = ZQTest::inspect({u("wait"), exeOption, u("click"), u("id=%1").arg(buttonId)});
    QVERIFY2(clicked.ok, qPrintable(clicked.log));
    QVERIFY(waitForLine(window, u("已点击")));

    window->onStopRun();
    QVERIFY(waitForLine(window, u("已停止当前活动项目的运行")));
    QVERIFY(waitForLine(window, u("程序已退出（项目路径: %1），退出码: -1").arg(key)));
    QTRY_VERIFY(!window->m_runningProjects.contains(key));

    // Run starts it again (the build finds nothing changed).
    window->onRun();
    QVERIFY(waitForLine(window, u("正在启动程序..."), 1, buildLimitMs));
    QTRY_VERIFY_WITH_TIMEOUT(window->m_runningProjects.contains(key), ZQTest::wineWaitMs());
    window->onStopRun();
    QTRY_VERIFY(!window->m_runningProjects.contains(key));

    // A line the C++ compiler refuses: an error row on its Z++ line, and a click leads there.
    writeFile(main, failingSource);
    window->onBuild();
    QTRY_VERIFY_WITH_TIMEOUT(!window->m_isCompiling, buildLimitMs);
    const ErrorListWidget *errors = window->m_outputPanel->errorList();
    const QTreeWidgetItem *row = nullptr;
    QStringList rows;
    for (int i = 0; i < errors->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = errors->topLevelItem(i);
        rows << item->text(1) + u(":") + item->text(2) + u(" ") + item->text(4);
        const QString message = item->text(4);
        if (!row
            && QFileInfo(item->text(1)).absoluteFilePath() == QFileInfo(main).absoluteFilePath()
            && item->text(2).toInt() == failingLine
            && (message.startsWith(u("编译错误（第")) || message.startsWith(u("编译报错（第"))))
            row = item;
    }
    QVERIFY2(
        row,
        qPrintable(rows.join(u("\n")) + u("\n") + buildOutput(window->m_outputPanel).right(4000)));
    emit window->m_outputPanel->errorItemClicked(row->text(1), failingLine, 0, row->text(4));
    auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    QCOMPARE(QFileInfo(editor->filePath()).absoluteFilePath(), QFileInfo(main).absoluteFilePath());
    QCOMPARE(editor->textCursor().blockNumber() + 1, failingLine);
    QCOMPARE(editor->compileErrorLines, QSet<int> {failingLine});
}

CodeEditor *MainWindowTest::breakAt(MainWindow *window, const QString &path, int line)
{
    window->openFile(path);
    auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    if (!editor || QFileInfo(editor->filePath()) != QFileInfo(path))
        return nullptr;
    editor->toggleBreakpoint(line);
    return editor;
}

int MainWindowTest::clickButton(const QString &exeOption, const QString &buttonClass)
{
    const ZQTest::Inspection seen = ZQTest::inspect({u("wait"), exeOption, u("children")});
    if (!seen.ok) {
        qWarning("%s", qPrintable(seen.log));
        return 0;
    }
    int buttonId = 0;
    for (const QJsonValue &value : seen.step(1).value(u("children")).toArray()) {
        const QJsonObject child = value.toObject();
        if (child.value(u("class")).toString().compare(buttonClass, Qt::CaseInsensitive) == 0)
            buttonId = child.value(u("id")).toInt();
    }
    const ZQTest::Inspection clicked
        = ZQTest::inspect({u("wait"), exeOption, u("click"), u("id=%1").arg(buttonId)});
    if (buttonId == 0 || !clicked.ok) {
        qWarning("%s\n%s", qPrintable(seen.log), qPrintable(clicked.log));
        return 0;
    }
    return buttonId;
}

void MainWindowTest::debugStops_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("buttonClass");
    QTest::newRow("win32") << u("win32") << u("ZQ_D2DPushButton");
    QTest::newRow("zqwin") << u("zqwin") << u("Button");
}

void MainWindowTest::debugStops()
{
    QFETCH(QString, backend);
    QFETCH(QString, buttonClass);

    RuntimeDirSandbox runtime;
    ZQTest::MainWindowFixture fixture;
    // The real build controller, whose tools may take longer on a busy machine.
    MainWindow::setCompilerFactoryForTests(ZQTest::patientCompiler);
    MainWindow *window = fixture.create();
    const QString folder = fixture.scratchPath(backend) + u("/Demo");
    ZQ::ProjectInfo info = demoProject(folder, backend);
    QVERIFY(window->m_projectManager->createProject(info));
    QVERIFY(placeButton(window, folder, backend));
    const QString main = folder + u("/source/main.zc");
    const QString tool = folder + u("/source/工具.zc");
    writeFile(main, debugSource);
    writeFile(tool, toolSource);
    QVERIFY(breakAt(window, main, 3));
    QVERIFY(breakAt(window, tool, 2));

    window->onDebug();
    QVERIFY(waitForLine(window, u("编译成功！"), 1, buildLimitMs));
    QVERIFY(waitForLine(window, u("正在启动程序...")));
    const QString key = ZQ::normalizeProjectPath(folder);
    const QString exeOption
        = u("exe=") + ZQTest::windowsPath(folder + u("/build/x64/release/Demo.exe"));
    QVERIFY(clickButton(exeOption, buttonClass));

    // The stop in main.zc, then the one in the function of 工具.zc it calls.
    const ZQTest::Inspection first = ZQTest::inspect({u("msgbox"), exeOption, u("button=ok")});
    QVERIFY2(first.ok, qPrintable(first.log));
    QCOMPARE(first.step(0).value(u("title")).toString(), u("Z++ 调试器"));
    const QString firstText = first.step(0).value(u("text")).toString();
    for (const QString &part :
         {u("断点暂停"), u("文件: main\n"), u("行号: 3\n"), u("\n计数 = 加一(计数)\n"),
          u("计数 = 41"), u("点击 [取消] 停止调试")})
        QVERIFY2(firstText.contains(part), qPrintable(firstText));
    const ZQTest::Inspection second = ZQTest::inspect({u("msgbox"), exeOption, u("button=ok")});
    QVERIFY2(second.ok, qPrintable(second.log));
    const QString secondText = second.step(0).value(u("text")).toString();
    for (const QString &part : {u("文件: 工具\n"), u("行号: 2\n"), u("\n返回 n + 1\n")})
        QVERIFY2(secondText.contains(part), qPrintable(secondText));
    QVERIFY(waitForLine(window, u("第三：42")));
    const ZQTest::Inspection closed = ZQTest::inspect({u("wait"), exeOption, u("close")});
    QVERIFY2(closed.ok, qPrintable(closed.log));
    const QString exitLine = u("程序已退出（项目路径: %1），退出码: 0").arg(key);
    QVERIFY(waitForLine(window, exitLine));
    QTRY_VERIFY(!window->m_runningProjects.contains(key));

    // Nothing changed: the same executable runs, and 取消 ends it.
    window->onDebug();
    QVERIFY(waitForLine(window, u("无修改且断点未变化，跳过编译，直接调试运行...")));
    QVERIFY(clickButton(exeOption, buttonClass));
    const ZQTest::Inspection cancelled
        = ZQTest::inspect({u("msgbox"), exeOption, u("button=cancel")});
    QVERIFY2(cancelled.ok, qPrintable(cancelled.log));
    QVERIFY(waitForLine(window, exitLine, 2));
    QTRY_VERIFY(!window->m_runningProjects.contains(key));
    QCOMPARE(buildOutputLines(window->m_outputPanel).count(u("第三：42")), 1);

    // Run builds the program without breakpoints (the build empties the console first): the
    // click prints at once.
    window->onRun();
    QVERIFY(waitForLine(window, u("编译成功！"), 1, buildLimitMs));
    QVERIFY(waitForLine(window, u("正在启动程序...")));
    QVERIFY(clickButton(exeOption, buttonClass));
    QVERIFY(waitForLine(window, u("第三：42")));
    window->onStopRun();
    QTRY_VERIFY(!window->m_runningProjects.contains(key));
}

QTEST_MAIN(MainWindowTest)
#include "tst_wine_build_run.moc"
