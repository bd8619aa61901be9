/*
 * Collects input steps as xdotool arguments and plays them back through one process at a time. The
 * step methods append to m_script; start() moves that list to m_running, and each clean exit
 * reported to onFinished() starts the next run. An empty list or a failed run leads to finish(),
 * which stores the result and emits the signal. m_done is the guard between scripts: while it is
 * true, signals from an ended process are ignored. Progress depends on process signals, so the
 * event loop has to turn after start().
 */
#include "x11pointer.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

namespace ZQTest {

namespace {

// X counts left, middle, right as 1, 2, 3. Any button not named here is sent as the left one.
QString buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return QStringLiteral("3");
    case Qt::MiddleButton:
        return QStringLiteral("2");
    default:
        return QStringLiteral("1");
    }
}

} // namespace

X11Pointer::X11Pointer(QObject *parent)
    : QObject(parent)
{
    // Puts xdotool's error output into the stream that onFinished() reads for m_error.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &X11Pointer::onFinished);
    // A process that never started emits no finished(), so this case is passed on by hand. Other
    // errors are left out, as a crash also emits finished() and would be handled twice.
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onFinished(-1, QProcess::CrashExit);
    });
}

X11Pointer::~X11Pointer()
{
    // The wait below can still deliver finished(); with no runs left, onFinished() cannot start
    // another process during destruction.
    m_running.clear();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QStringList X11Pointer::missingTools()
{
    QStringList missing;
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        missing << QStringLiteral("xdotool");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        missing << QStringLiteral("an X display (DISPLAY)");
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        missing << QStringLiteral("the xcb platform (run through scripts/x11-run.sh)");
    return missing;
}

// The position is worked out now, not when the script runs, so the widget must already be in its
// final place.
X11Pointer &X11Pointer::moveTo(const QWidget *widget, const QPoint &local)
{
    // xdotool takes device pixels; Qt's global coordinates are device independent.
    const QPoint global = widget->mapToGlobal(local);
    // At a ratio of 1.5, the global point (110, 55) becomes (165, 83) in device pixels.
    const qreal ratio = widget->devicePixelRatioF();
    return moveToGlobal(QPoint(qRound(global.x() * ratio), qRound(global.y() * ratio)));
}

// Takes device pixels and does no scaling, unlike moveTo().
X11Pointer &X11Pointer::moveToGlobal(const QPoint &global)
{
    return step({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                 QString::number(global.y())});
}

X11Pointer &X11Pointer::press(Qt::MouseButton button)
{
    return step({QStringLiteral("mousedown"), buttonNumber(button)});
}

X11Pointer &X11Pointer::release(Qt::MouseButton button)
{
    return step({QStringLiteral("mouseup"), buttonNumber(button)});
}

X11Pointer &X11Pointer::dragTo(const QWidget *source, const QPoint &from, const QWidget *target,
                               const QPoint &to)
{
    // From (20, 20) the pointer passes (32, 20) and (60, 24) in the source, then two points in the
    // target. The first move alone exceeds Qt's default drag distance of 10.
    return moveTo(source, from)
        .press()
        .moveTo(source, from + QPoint(12, 0))
        .moveTo(source, from + QPoint(40, 4))
        .moveTo(target, to - QPoint(30, 20))
        .moveTo(target, to)
        .release();
}

X11Pointer &X11Pointer::click(Qt::MouseButton button, int count)
{
    // Well inside Qt's double-click interval (400 ms by default).
    return step({QStringLiteral("click"), QStringLiteral("--repeat"),
                 QString::number(qMax(1, count)), QStringLiteral("--delay"), QStringLiteral("60"),
                 buttonNumber(button)});
}

X11Pointer &X11Pointer::wheel(int notches)
{
    // X reports the wheel as buttons 4 (up) and 5 (down).
    return step({QStringLiteral("click"), QStringLiteral("--repeat"),
                 QString::number(qMax(1, qAbs(notches))), QStringLiteral("--delay"),
                 QStringLiteral("60"), notches > 0 ? QStringLiteral("4") : QStringLiteral("5")});
}

X11Pointer &X11Pointer::keyDown(const QString &key)
{
    return step({QStringLiteral("keydown"), key});
}

X11Pointer &X11Pointer::keyUp(const QString &key)
{
    return step({QStringLiteral("keyup"), key});
}

X11Pointer &X11Pointer::key(const QString &chord)
{
    return step({QStringLiteral("key"), chord});
}

X11Pointer &X11Pointer::type(const QString &text)
{
    // The "--" keeps text that begins with a dash from being read as an option.
    step({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
          QStringLiteral("--"), text});
    // Opens a new run for the next step, so type("a").key("Return") gives two runs and the key is
    // not typed as text.
    m_script.append(QStringList());
    return *this;
}

QList<QStringList> X11Pointer::script() const
{
    QList<QStringList> runs = m_script;
    // Drops the empty run that type() leaves when no step follows it.
    runs.removeAll(QStringList());
    return runs;
}

// Appends to the last run, so press().release() becomes the single run "mousedown 1 mouseup 1".
X11Pointer &X11Pointer::step(const QStringList &arguments)
{
    if (m_script.isEmpty())
        m_script.append(QStringList());
    m_script.last() += arguments;
    return *this;
}

void X11Pointer::start()
{
    m_done = true; // a script still running ends here, unreported
    // QProcess cannot start again while its process is running, so the old one has to be gone
    // first.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    m_error.clear();
    m_done = false;
    m_ok = false;
    m_running = script();
    // Steps added from here on belong to the next script, even while this one runs.
    m_script.clear();
    startNextRun();
}

void X11Pointer::startNextRun()
{
    // A script without steps also ends here, as a success and before start() returns.
    if (m_running.isEmpty()) {
        finish(true);
        return;
    }
    m_process.start(QStringLiteral("xdotool"), m_running.takeFirst());
}

// A timeout does not stop the script: isRunning() stays true until it ends by itself, or until
// start() or the destructor kills it.
bool X11Pointer::waitForFinished(int timeoutMs)
{
    if (!QTest::qWaitFor([this] { return m_done; }, timeoutMs)) {
        m_error = QStringLiteral("xdotool did not finish within %1 ms").arg(timeoutMs);
        return false;
    }
    return m_ok;
}

bool X11Pointer::run(int timeoutMs)
{
    start();
    return waitForFinished(timeoutMs);
}

void X11Pointer::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (m_done)
        return;
    if (status == QProcess::NormalExit && exitCode == 0) {
        startNextRun();
        return;
    }
    const QString output = QString::fromLocal8Bit(m_process.readAll()).trimmed();
    m_error = m_process.error() == QProcess::FailedToStart
        ? QStringLiteral("xdotool could not be started: %1").arg(m_process.errorString())
        : QStringLiteral("xdotool ended with %1: %2").arg(exitCode).arg(output);
    // Later steps build on the failed one, so the remaining runs are dropped.
    m_running.clear();
    finish(false);
}

void X11Pointer::finish(bool ok)
{
    // The state is set before the signal, so a connected slot already sees the result and may call
    // start() again.
    m_done = true;
    m_ok = ok;
    emit finished(ok);
}

} // namespace ZQTest
