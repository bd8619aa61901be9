#pragma once

// The example project's main window with many more controls: after its button 确定 (按钮1) and
// text box 文本框1, `count` buttons, labels, text boxes and check boxes in turn, below the two
// and overlapping one another, named on from the example's own (按钮2, 标签1, 文本框2, 复选框1),
// each showing its name. The example's handlers still find their controls.

#include "demoproject.h"

namespace ManyControlsDesign {

inline CompilerWindowBuildSpec mainWindow(const QString &backend, int count)
{
    CompilerWindowBuildSpec spec = DemoProject::mainWindow(backend);
    const ZQ::DesignComponent window = spec.components.first();
    static const struct
    {
        int type;
        const char *prefix;
        int first;
    } kinds[] = {{ZQ::Button, "按钮", 2},
                 {ZQ::Label, "标签", 1},
                 {ZQ::TextBox, "文本框", 2},
                 {ZQ::CheckBox, "复选框", 1}};
    const int top = window.y + (backend == QLatin1String("zqwin") ? 40 : 30) + 110;
    for (int i = 0; i < count; ++i) {
        const auto &kind = kinds[i % 4];
        const QString name = QString::fromUtf8(kind.prefix) + QString::number(i / 4 + kind.first);
        spec.components << BuildTest::designComponent(kind.type, name, window.x + 10 + (i % 40) * 9,
                                                      top + (i / 40 % 50) * 3, 80, 24,
                                                      {{QStringLiteral("text"), name}});
    }
    return spec;
}

// The name of the last of `count` controls (复选框<count / 4> when count is a multiple of 4).
inline QString lastControlName(int count)
{
    static const char *const prefixes[] = {"按钮", "标签", "文本框", "复选框"};
    static const int firsts[] = {2, 1, 2, 1};
    const int i = count - 1;
    return QString::fromUtf8(prefixes[i % 4]) + QString::number(i / 4 + firsts[i % 4]);
}

} // namespace ManyControlsDesign
