#pragma once

// Acting on a modal dialog that a call is about to open: exec() opens it after the call, so the
// act runs from a timer once the dialog is the active modal widget.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ZQTest {

inline void whenModalShows(std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

} // namespace ZQTest
