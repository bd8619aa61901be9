#pragma once

// The example project's window under wine, as its tests look at it: the window 演示 with its
// button 确定 inside the client area and its text box; a click of the button answers the message
// box 已点击 and leaves 你好，Z++ in the text box.

#include "inspector.h"
#include "windowsprogram.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTest>

namespace DemoRun {

struct Controls
{
    int button = 0;
    int edit = 0;
};

inline QString exeOption(const QString &exe)
{
    return QStringLiteral("exe=") + ZQTest::windowsPath(exe);
}

// Finds the controls of the running exe's window; "" when both are there, else the
// inspector's log.
inline QString findControls(const QString &exe, const QString &buttonClass, Controls *controls)
{
    const ZQTest::Inspection seen
        = ZQTest::inspect({QStringLiteral("wait"), QString::fromUtf8("title=演示"), exeOption(exe),
                           QStringLiteral("window"), QStringLiteral("children")});
    if (!seen.ok)
        return seen.log;
    const QJsonObject window = seen.step(1);
    if (window.value(QStringLiteral("title")).toString() != QString::fromUtf8("演示"))
        return seen.log;
    const QJsonArray client = window.value(QStringLiteral("client")).toArray();
    const auto insideClient = [&](const QJsonObject &child) {
        const QJsonArray r = child.value(QStringLiteral("rect")).toArray();
        return r.size() == 4 && r.at(0).toInt() >= 0 && r.at(1).toInt() >= 0
            && r.at(2).toInt() <= client.at(0).toInt() && r.at(3).toInt() <= client.at(1).toInt();
    };
    const QJsonArray children = seen.step(2).value(QStringLiteral("children")).toArray();
    for (const QJsonValue &value : children) {
        const QJsonObject child = value.toObject();
        const QString cls = child.value(QStringLiteral("class")).toString();
        if (cls.compare(buttonClass, Qt::CaseInsensitive) == 0
            && child.value(QStringLiteral("text")).toString() == QString::fromUtf8("确定")
            && child.value(QStringLiteral("visible")).toBool() && insideClient(child))
            controls->button = child.value(QStringLiteral("id")).toInt();
        if (cls.compare(QStringLiteral("EDIT"), Qt::CaseInsensitive) == 0)
            controls->edit = child.value(QStringLiteral("id")).toInt();
    }
    return controls->button != 0 && controls->edit != 0 ? QString() : seen.log;
}

// Clicks the button, answers its message box and reads the text box until it holds the
// handler's text (a busy program lets a read time out with an empty text); "" or the log.
// With `screenshot`, the window is saved there first.
inline QString clickButton(const QString &exe, const Controls &controls,
                           const QString &screenshot = QString())
{
    QStringList steps {QStringLiteral("wait"), QString::fromUtf8("title=演示"), exeOption(exe)};
    const int messageBoxStep = screenshot.isEmpty() ? 2 : 3;
    if (!screenshot.isEmpty())
        steps << QStringLiteral("screenshot")
              << QStringLiteral("file=") + ZQTest::windowsPath(screenshot);
    steps << QStringLiteral("click") << QStringLiteral("id=%1").arg(controls.button)
          << QStringLiteral("msgbox") << QStringLiteral("button=ok");
    const ZQTest::Inspection clicked = ZQTest::inspect(steps);
    if (!clicked.ok
        || clicked.step(messageBoxStep).value(QStringLiteral("text")).toString()
            != QString::fromUtf8("已点击"))
        return clicked.log;
    QString readLog;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const ZQTest::Inspection read = ZQTest::inspect(
            {QStringLiteral("wait"), QString::fromUtf8("title=演示"), exeOption(exe),
             QStringLiteral("text"), QStringLiteral("id=%1").arg(controls.edit)});
        if (read.step(1).value(QStringLiteral("text")).toString() == QString::fromUtf8("你好，Z++"))
            return QString();
        readLog = read.log;
        QTest::qWait(500);
    }
    return readLog;
}

// Closes the window; "" or the log.
inline QString closeWindow(const QString &exe)
{
    const ZQTest::Inspection closed
        = ZQTest::inspect({QStringLiteral("wait"), QString::fromUtf8("title=演示"), exeOption(exe),
                           QStringLiteral("close")});
    return closed.ok ? QString() : closed.log;
}

} // namespace DemoRun
