#pragma once

// The example project of the build tests: a project folder Demo with a user function, a button
// handler and a creation handler, designed for both looks (a button and a text box in the main
// window 主窗口).

#include "buildrecords.h"
#include "projectrequest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace DemoProject {

// main.zc of the project.
inline const char *const mainSource = R"(// 演示程序
函数 求和(整数 n) 返回 整数 {
    整数 s = 0
    整数 i = 0
    循环 (i, 1, n + 1) {
        s = s + i
    }
    返回 s
}

函数 按钮1.单击() {
    文本框1.内容 = "你好，Z++"
    信息框("已点击")
}

函数 主窗口.创建完毕() {
    输出("结果：" + 到文本(求和(10)))
}
)";

// The main window 主窗口 as each designer hands it over: the legacy designer at designer
// coordinates (the window record's corner is the origin, the caption 30 high), the native one
// at window-local coordinates. Both put the button 20 below the caption and the text box 50 below
// the button, inside the 400 x 300 window.
inline CompilerWindowBuildSpec mainWindow(const QString &backend)
{
    CompilerWindowBuildSpec spec = BuildTest::mainWindowSpec(backend);
    const bool native = backend == QLatin1String("zqwin");
    const int ox = native ? 0 : 100;
    const int oy = native ? 0 : 50;
    // The native look draws its own 40 high title bar inside the window: its controls sit
    // below it.
    const int caption = native ? 40 : 30;
    spec.components = {
        BuildTest::designComponent(ZQ::Window, QString::fromUtf8("主窗口"), ox, oy, 400, 300,
                                   {{QStringLiteral("text"), QString::fromUtf8("演示")}}),
        BuildTest::designComponent(ZQ::Button, QString::fromUtf8("按钮1"), ox + 20,
                                   oy + caption + 20, 100, 30,
                                   {{QStringLiteral("text"), QString::fromUtf8("确定")}}),
        BuildTest::designComponent(ZQ::TextBox, QString::fromUtf8("文本框1"), ox + 20,
                                   oy + caption + 70, 200, 26),
    };
    return spec;
}

// Writes source/main.zc of a project folder; false when it cannot.
inline bool writeProject(const QString &folder, const QString &source)
{
    return BuildTest::writeMainSource(folder, source.toUtf8());
}

// The request the main window makes for a MinGW release build of the project Demo in folder
// with its main window `window`.
inline CompilerBuildRequest request(const QString &folder, const QString &arch,
                                    const QString &backend, const CompilerWindowBuildSpec &window)
{
    return BuildTest::projectRequest(
        BuildTest::singleSourceProject(QStringLiteral("Demo"), folder, backend), arch, {window});
}

} // namespace DemoProject
