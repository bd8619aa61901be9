#pragma once

// The window inspector: a small Win32 tool (inspector/zq_inspector.cpp, cross-built for x64 once
// per build tree) that looks at the windows of a program a test started, on the test display:
// it waits for a window by class, title or executable, lists its children, reads pixels and
// texts, clicks, answers message boxes and posts WM_CLOSE, and prints what it found as JSON.
// An x64 inspector also inspects x86 programs where the host runs them.
//
//     auto program = ZQTest::startWindowsProgram(exe);
//     const ZQTest::Inspection seen = ZQTest::inspect(
//         {"wait", "class=ZQWnd", "pixel", "x=10", "y=10", "close"}, program.get());
//     QVERIFY2(seen.ok, qPrintable(seen.log));
//     QCOMPARE(seen.step(1).value("rgb").toString(), QString("#2080c0"));
//
// The steps and their options are listed at the top of inspector/zq_inspector.cpp.

#include "crossbuild.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace ZQTest {

// The inspector's executable; empty when this build tree could not build it.
QString inspectorExe();

// Missing tools for inspecting windows: those of ZQ_REQUIRE_WINE() and the inspector itself.
QStringList missingInspectorTools();

struct Inspection
{
    bool ok = false; // every step succeeded
    QJsonArray steps; // one object per step run: "step", "ok" and the step's findings
    QString log; // the inspector's output and errors, for failure messages

    QJsonObject step(int index) const { return steps.at(index).toObject(); }
};

// Runs the steps. With a program, wait and msgbox steps see only that program's windows, so
// tests running at the same time in the one wine prefix do not see each other's. A wait or
// msgbox step without a timeout= option waits wineWaitMs(); the inspector itself is given
// timeoutMs (-1: twice that, its own start-up and its waits).
Inspection inspect(const QStringList &steps, const WindowsProgram *program = nullptr,
                   int timeoutMs = -1);

// The Windows form of a path of this machine, as the programs under wine see it.
QString windowsPath(const QString &path);

} // namespace ZQTest

#define ZQ_REQUIRE_INSPECTOR() ZQ_REQUIRE_TOOLS(ZQTest::missingInspectorTools())
