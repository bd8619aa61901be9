// The IDE's window at the user's pace, offscreen, in a temporary application folder with the real
// build controller on its worker thread:
// - BM_WindowToIdleWelcomePage: the frameless window made by the start-up with the main window
//   in it, shown, until the event loop has nothing left to do (the welcome page); after a first
//   construction in the process. Goal: under 150 ms.
// - BM_OpenProjectUntilIdle: a project of 100 source files and 10 windows opened as the command
//   line opens it, until the hand-off is done and the loop idle (its projects closed between
//   rounds, untimed). Goal: under 150 ms.
// - BM_SwitchCodeTabs: a switch between two code tabs of that project with everything the switch
//   starts, the deferred symbol sync included, until the loop is idle. Goal: median under 16 ms.

#include "codeeditor.h"
#include "idesandbox.h"
#include "startup.h"
#include "widgetbenchmain.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Turns the event loop until a turn finds nothing to do: what was posted and the timers already
// due (the zero-delay ones among them) have run; later timers (the outline's 150 ms) have not.
void runUntilIdle()
{
    QEventLoop loop;
    while (loop.processEvents(QEventLoop::AllEvents)) { }
}

using Sandbox = IdeSandbox;

// A source file of about 80 lines: globals, constants, functions with loops and calls.
QString sourceText(int file)
{
    QString text;
    QTextStream out(&text);
    out << "// 文件 " << file << "\n";
    out << "全局 整数 计数" << file << " = 0\n";
    out << "常量 整数 上限" << file << " = " << 100 + file << "\n\n";
    for (int f = 0; f < 8; ++f) {
        out << "函数 计算" << file << "_" << f << "(整数 甲, 整数 乙) {\n";
        out << "    整数 和 = 甲 + 乙\n";
        out << "    计次循环 (10) {\n";
        out << "        和 = 和 + 1\n";
        out << "    }\n";
        out << "    如果 (和 > 上限" << file << ") {\n";
        out << "        输出(\"超过上限\")\n";
        out << "    }\n";
        out << "    返回 和\n";
        out << "}\n";
    }
    return text;
}

// The project Demo in folder: main.zc, 99 more sources, 主窗口 and 9 more windows.
QString makeProject(const QString &folder)
{
    return makeDemoProject(folder, 100, 10, sourceText);
}

void BM_WindowToIdleWelcomePage(benchmark::State &state)
{
    Sandbox sandbox;
    {
        // The first construction in the process loads what later ones share.
        std::unique_ptr<FramelessMainWindow> first = ZQ::createIdeWindow({});
        runUntilIdle();
    }
    runUntilIdle();
    for (auto _ : state) {
        std::unique_ptr<FramelessMainWindow> shell = ZQ::createIdeWindow({});
        runUntilIdle();
        state.PauseTiming();
        shell.reset();
        runUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowToIdleWelcomePage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenProjectUntilIdle(benchmark::State &state)
{
    Sandbox sandbox;
    const QString project = makeProject(sandbox.path(QStringLiteral("projects/Demo")));
    if (project.isEmpty()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    std::unique_ptr<FramelessMainWindow> shell = ZQ::createIdeWindow({});
    QWidget *window = shell->contentWidget();
    runUntilIdle();
    for (auto _ : state) {
        QMetaObject::invokeMethod(window, "openPathAtStartup", Q_ARG(QString, project));
        runUntilIdle();
        state.PauseTiming();
        QMetaObject::invokeMethod(window, "onCloseAllProjects");
        runUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenProjectUntilIdle)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SwitchCodeTabs(benchmark::State &state)
{
    Sandbox sandbox;
    const QString folder = sandbox.path(QStringLiteral("projects/Demo"));
    const QString project = makeProject(folder);
    if (project.isEmpty()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    std::unique_ptr<FramelessMainWindow> shell = ZQ::createIdeWindow({project});
    QWidget *window = shell->contentWidget();
    QMetaObject::invokeMethod(window, "openPathAtStartup", Q_ARG(QString, project));
    QMetaObject::invokeMethod(window, "openPathAtStartup",
                              Q_ARG(QString, folder + QStringLiteral("/source/模块1.zc")));
    runUntilIdle();
    QTabWidget *tabs = nullptr;
    for (QTabWidget *candidate : window->findChildren<QTabWidget *>()) {
        if (candidate->count() >= 2 && qobject_cast<CodeEditor *>(candidate->widget(0))
            && qobject_cast<CodeEditor *>(candidate->widget(1)))
            tabs = candidate;
    }
    if (!tabs) {
        state.SkipWithError("the two code tabs did not open");
        return;
    }
    int next = 0;
    for (auto _ : state) {
        tabs->setCurrentIndex(next);
        runUntilIdle();
        next = 1 - next;
    }
}
BENCHMARK(BM_SwitchCodeTabs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
