#include "starttrace.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace ZQ {

namespace {

const QElapsedTimer &processClock()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

// Watches one window for its first exposure; the window's own handling (the first paint) runs
// inside the watch, so that the milestone and what follows come after that paint.
class FirstExposureWatch : public QObject
{
public:
    FirstExposureWatch(QWindow *window, const char *milestone, std::function<void()> then)
        : QObject(window)
        , m_milestone(milestone)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (event->type() != QEvent::Expose || !window || !window->isExposed())
            return false;
        window->removeEventFilter(this);
        static_cast<QObject *>(window)->event(event);
        traceStartMilestone(m_milestone);
        // Not from within the exposure: what follows may open dialogs and turn event loops.
        if (m_then)
            QTimer::singleShot(0, window, std::move(m_then));
        deleteLater();
        return true;
    }

private:
    const char *m_milestone;
    std::function<void()> m_then;
};

} // namespace

bool startTraceEnabled()
{
    static const bool enabled = !qEnvironmentVariableIsEmpty("ZELQORA_START_TRACE");
    return enabled;
}

void traceStartMilestone(const char *milestone)
{
    const qint64 ms = processClock().elapsed();
    if (!startTraceEnabled())
        return;
    std::fprintf(stderr, "zelqora-start %lld %s\n", static_cast<long long>(ms), milestone);
    std::fflush(stderr);
}

void afterFirstExposure(QWidget *widget, const char *milestone, std::function<void()> then)
{
    QWindow *window = widget ? widget->window()->windowHandle() : nullptr;
    if (!window) {
        if (then)
            QTimer::singleShot(0, std::move(then));
        return;
    }
    if (window->isExposed()) {
        traceStartMilestone(milestone);
        if (then)
            QTimer::singleShot(0, window, std::move(then));
        return;
    }
    new FirstExposureWatch(window, milestone, std::move(then));
}

} // namespace ZQ
