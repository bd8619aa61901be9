// Build and run from the main window with the real build controller: a created project whose
// main window holds a button placed in the designer is built and started by Run, the inspector
// clicks the button and the program's output reaches the build console, Stop ends the program
// and Run starts it again; a line whose C++ does not compile comes back as an error row on its
// Z++ line, and a click on the row puts the caret there. Once per look: the legacy canvas of a
// "win32" project and the native canvas of a "zqwin" project.

#include "buildrecorder.h"
#include "mainwindowfixture.h"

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
const qint64 buildLimitMs = 900000;

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildRunStop_data();
    void buildRunStop();

private:
    // Places 按钮1 on the open main window of the designer of backend; the records the build
    // takes from the canvas (window and button).
    bool placeButton(MainWindow *window, const QString &folder, const QString &backend);
    // Waits for line in the build console: a program's line within the wine wait, a build's end
    // within the build limit (a full MinGW build of the framework takes minutes on a loaded
    // machine).
    bool waitForLine(MainWindow *window, const QString &line, int count = 1,
                     qint64 limitMs = ZQTest::wineWaitMs());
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
    MainWindow::setCompilerFactoryForTests(nullptr); // the real build controller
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

QTEST_MAIN(MainWindowTest)
#include "tst_wine_build_run.moc"
