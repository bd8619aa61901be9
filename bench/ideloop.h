#pragma once

// What the IDE benchmarks do between the steps they time: open the IDE on a project, turn the
// event loop until something holds, and find the window's actions by their texts.

#include "startup.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>

#include <functional>
#include <memory>

// Turns the loop until `done` holds or `ms` have passed; false when the time ran out.
inline bool turnUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        loop.processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// The window's action with this text; null when there is none.
inline QAction *actionNamed(QWidget *window, const QString &text)
{
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The IDE's window as the start-up makes it for the command line's project, the project opened
// and the loop turned for half a second.
inline std::unique_ptr<FramelessMainWindow> openIdeOn(const QString &projectFile)
{
    std::unique_ptr<FramelessMainWindow> shell = ZQ::createIdeWindow({projectFile});
    QMetaObject::invokeMethod(shell->contentWidget(), "openPathAtStartup",
                              Q_ARG(QString, projectFile));
    turnUntil([] { return false; }, 500);
    return shell;
}
