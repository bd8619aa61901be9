#pragma once

// Real pointer and keyboard input for the x11 tests: an xdotool script run on the test's own X
// server (scripts/x11-run.sh), so the input goes through the server, the window manager and Qt's
// xcb platform as a user's does. The script runs asynchronously in a QProcess: the test's event
// loop keeps turning while it runs, and so does a nested loop the input starts (a drag, a menu,
// a modal dialog).
//
//     ZQTest::X11Pointer pointer;
//     pointer.moveTo(tree->viewport(), rect.center()).click(Qt::LeftButton, 2);
//     QVERIFY(pointer.run());
//
// Coordinates are given in a widget's own coordinates and mapped with QWidget::mapToGlobal.

#include "crossbuild.h"

#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QStringList>

class QWidget;

namespace ZQTest {

class X11Pointer : public QObject
{
    Q_OBJECT

public:
    explicit X11Pointer(QObject *parent = nullptr);
    // Ends a script still running.
    ~X11Pointer() override;

    // What this process lacks for real input: xdotool, an X display, the xcb platform.
    static QStringList missingTools();

    // Steps of the next script; nothing runs until start() or run().
    X11Pointer &moveTo(const QWidget *widget, const QPoint &local); // waits until it moved
    X11Pointer &moveToGlobal(const QPoint &global);
    X11Pointer &press(Qt::MouseButton button = Qt::LeftButton);
    X11Pointer &release(Qt::MouseButton button = Qt::LeftButton);
    // A drag with the left button as a palette's QDrag wants it: the press, two moves past the
    // drag distance, one move near the target point, the point and the release. Started with
    // start() (the drag runs Qt's own loop until the drop).
    X11Pointer &dragTo(const QWidget *source, const QPoint &from, const QWidget *target,
                       const QPoint &to);
    // count clicks in a row, quicker than the double-click interval (2 is a double-click).
    X11Pointer &click(Qt::MouseButton button = Qt::LeftButton, int count = 1);
    // Notches of the wheel at the pointer: positive away from the user (up), negative towards.
    X11Pointer &wheel(int notches);
    // X key names and chords as xdotool takes them: "ctrl", "Return", "ctrl+c".
    X11Pointer &keyDown(const QString &key);
    X11Pointer &keyUp(const QString &key);
    X11Pointer &key(const QString &chord);
    // Types text into the window that has the keyboard focus.
    X11Pointer &type(const QString &text);

    // The xdotool runs of the steps given since the last start, each a list of arguments (xdotool
    // chains steps within one run; typed text takes the rest of a run, so it ends one).
    QList<QStringList> script() const;

    // Starts the script and returns at once; the steps are then cleared for the next script.
    void start();
    bool isRunning() const { return !m_done; }
    // Turns the event loop until the script has ended; true when every step succeeded.
    bool waitForFinished(int timeoutMs = 10000);
    // start() and waitForFinished().
    bool run(int timeoutMs = 10000);
    // Why the last script failed; empty after a success.
    QString errorText() const { return m_error; }

signals:
    void finished(bool ok);

private:
    X11Pointer &step(const QStringList &arguments);
    void startNextRun();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void finish(bool ok);

    QList<QStringList> m_script; // runs still to start
    QList<QStringList> m_running; // runs of the started script not yet started
    QProcess m_process;
    QString m_error;
    bool m_done = true;
    bool m_ok = false;
};

} // namespace ZQTest

// Skips an x11 test without real input (fails under CI=true).
#define ZQ_REQUIRE_X11_POINTER() ZQ_REQUIRE_TOOLS(ZQTest::X11Pointer::missingTools())
