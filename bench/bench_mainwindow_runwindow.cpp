// The edit-run loop as a user meets it: in the IDE (offscreen, the real build controller, MinGW
// and wine), a one-line change of the demo's code, then Run, until the program's window is
// mapped on the X server. The project is made and run once first, untimed: the wine prefix, the
// shared preamble, the runtime objects and the main unit's preamble are there, as on a machine
// where the IDE has run the project before.
// Between rounds the program is stopped and its window gone.
//
// Counters: ours_ms (median of the rounds, key press of Run to the window mapped), goal_ms
// (2,000), ratio; build_ms, the part of it until the program started (Stop comes on).
//
// Needs an X display for the programs (wine draws on it) and polls it with Xlib:
//   xvfb-run -a build/bench/bench_mainwindow_runwindow

#include "codeeditor.h"
#include "demoproject.h"
#include "ideloop.h"
#include "idesandbox.h"
#include "startup.h"
#include "widgetbenchmain.h"
#include "windowsprogram.h"

#include <QAction>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double goalMs = 2000;

// The demo's code: the build tests' example less its button's handler (a new project's window
// has no button), so the function and the main window's creation handler, which prints its result.
QString demoSource()
{
    QString source = QString::fromUtf8(DemoProject::mainSource);
    const int handler = source.indexOf(QString::fromUtf8("函数 按钮1.单击()"));
    const int end = source.indexOf(QStringLiteral("\n}\n"), handler);
    if (handler >= 0 && end > handler)
        source.remove(handler, end + 3 - handler);
    return source;
}

// Whether a viewable window named `title` (its EWMH or ICCCM name) is on the display, at the
// top level or one below (in a window manager's frame).
class WindowWatch
{
public:
    WindowWatch()
        : m_display(XOpenDisplay(nullptr))
    {
        // Windows come and go between a query of the tree and a look at one of them: Xlib's
        // default handler ends the process on the BadWindow that follows.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        if (m_display) {
            m_netName = XInternAtom(m_display, "_NET_WM_NAME", False);
            m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        }
    }
    ~WindowWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    WindowWatch(const WindowWatch &) = delete;
    WindowWatch &operator=(const WindowWatch &) = delete;

    bool isOpen() const { return m_display != nullptr; }

    bool shown(const QByteArray &title) { return search(DefaultRootWindow(m_display), title, 2); }

private:
    bool named(Window window, const QByteArray &title)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        bool same = false;
        if (XGetWindowProperty(m_display, window, m_netName, 0, 1024, False, m_utf8, &type, &format,
                               &count, &after, &data)
                == Success
            && data) {
            same = QByteArray(reinterpret_cast<const char *>(data), int(count)) == title;
            XFree(data);
            if (same)
                return true;
        }
        char *name = nullptr;
        if (XFetchName(m_display, window, &name) && name) {
            same = title == name;
            XFree(name);
        }
        return same;
    }

    bool search(Window parent, const QByteArray &title, int depth)
    {
        Window root = 0;
        Window up = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, parent, &root, &up, &children, &count))
            return false;
        bool found = false;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, children[i], &attributes)
                || attributes.map_state != IsViewable)
                continue;
            found
                = named(children[i], title) || (depth > 1 && search(children[i], title, depth - 1));
        }
        if (children)
            XFree(children);
        return found;
    }

    Display *m_display = nullptr;
    Atom m_netName = None;
    Atom m_utf8 = None;
};

CodeEditor *editorOf(QWidget *window, const QString &fileName)
{
    for (CodeEditor *editor : window->findChildren<CodeEditor *>()) {
        if (editor->filePath().endsWith(fileName))
            return editor;
    }
    return nullptr;
}

// The one-line edit a user makes: the argument of the call in the creation handler.
bool editArgument(CodeEditor *editor, int round)
{
    QTextCursor cursor
        = editor->document()->find(QRegularExpression(QStringLiteral("求和\\(\\d+\\)")));
    if (cursor.isNull())
        return false;
    cursor.insertText(QStringLiteral("求和(%1)").arg(11 + round));
    editor->setTextCursor(cursor);
    return true;
}

void BM_EditRunToWindow(benchmark::State &state)
{
    if (!ZQPlatform::missingLaunchTools().isEmpty()) {
        state.SkipWithError("wine is not installed");
        return;
    }
    WindowWatch watch;
    if (!watch.isOpen()) {
        state.SkipWithError("no X display (run under xvfb-run -a)");
        return;
    }
    IdeSandbox sandbox;
    qputenv("ZQ_WINEPREFIX", QFile::encodeName(sandbox.path(QStringLiteral("prefix"))));
    const QString projectFile
        = makeDemoProject(sandbox.path(QStringLiteral("projects/Demo")), 1, 1, {});
    if (projectFile.isEmpty()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    const QString projectFolder = QFileInfo(projectFile).absolutePath();
    QFile main(projectFolder + QStringLiteral("/source/main.zc"));
    const QByteArray source = demoSource().toUtf8();
    if (!source.contains("创建完毕") || !main.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || main.write(source) != source.size()) {
        state.SkipWithError("main.zc could not be written");
        return;
    }
    main.close();
    std::unique_ptr<FramelessMainWindow> shell = openIdeOn(projectFile);
    QWidget *window = shell->contentWidget();
    QAction *run = actionNamed(window, QStringLiteral("运行"));
    QAction *stop = actionNamed(window, QStringLiteral("停止"));
    // The project's open shows main.zc in an editor.
    CodeEditor *editor = editorOf(window, QStringLiteral("main.zc"));
    if (!run || !stop || !editor) {
        state.SkipWithError("no Run, Stop or editor of main.zc");
        return;
    }
    // A new project's window is titled with the project's name.
    const QByteArray title = QByteArrayLiteral("Demo");
    const auto runOnce = [&](double *startedMs) {
        QElapsedTimer clock;
        clock.start();
        run->trigger();
        double started = -1;
        const bool mapped = turnUntil(
            [&] {
                if (started < 0 && stop->isEnabled())
                    started = clock.nsecsElapsed() / 1e6;
                return watch.shown(title);
            },
            300000);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (startedMs)
            *startedMs = started;
        stop->trigger();
        turnUntil([&] { return !stop->isEnabled() && !watch.shown(title); }, 30000);
        turnUntil([] { return false; }, 300);
        return mapped ? ms : -1.0;
    };
    // The first run: the prefix, the preamble, the runtime; then the main unit's preamble,
    // which a good build precompiles in the background.
    if (runOnce(nullptr) < 0) {
        state.SkipWithError("the first run showed no window");
        return;
    }
    const bool unitPreamble = turnUntil(
        [&] {
            QDirIterator it(sandbox.path(QStringLiteral("XDG_CACHE_HOME")),
                            {QStringLiteral("pch.h.gch")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                if (it.next().contains(QStringLiteral("/units-")))
                    return true;
            }
            return false;
        },
        300000);
    if (!unitPreamble) {
        state.SkipWithError("the main unit's preamble was not precompiled");
        return;
    }
    std::vector<double> rounds;
    std::vector<double> builds;
    int round = 0;
    for (auto _ : state) {
        if (!editArgument(editor, round++)) {
            state.SkipWithError("the call to edit is not in main.zc");
            return;
        }
        turnUntil([] { return false; }, 300);
        double started = -1;
        const double ms = runOnce(&started);
        if (ms < 0) {
            state.SkipWithError("the program's window did not show");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        rounds.push_back(ms);
        builds.push_back(started);
    }
    std::sort(rounds.begin(), rounds.end());
    std::sort(builds.begin(), builds.end());
    const double ours = rounds.at(rounds.size() / 2);
    state.counters["ours_ms"] = ours;
    state.counters["build_ms"] = builds.at(builds.size() / 2);
    state.counters["goal_ms"] = goalMs;
    state.counters["ratio"] = ours / goalMs;
    shell.reset();
    turnUntil([] { return false; }, 200);
}
BENCHMARK(BM_EditRunToWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
