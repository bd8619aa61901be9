// The method entries of keyboard focus (a window's, a tab item's), balloon tips and cue
// banners of edit controls, notes of command-link buttons and the drop-down part of split
// buttons. The balloon tip reports a call that gives it no text.

#include "methodcalls.h"

namespace MethodEntries {

namespace {

QString call(const char *function, const MethodCall &c, const QString &arguments = QString())
{
    return QLatin1String(function) + QLatin1Char('(') + c.object
        + (arguments.isEmpty() ? QString() : QStringLiteral(", ") + arguments) + QLatin1Char(')');
}

bool omitted(const MethodCall &c, int index)
{
    const Parser::ASTNode *argument = c.arguments.value(index);
    return argument && argument->attribute(QStringLiteral("isEmpty")) == QLatin1String("true");
}

// The balloon tip's argument: an omitted one as `absent`.
QString balloonArgument(const MethodCall &c, int index, const char *absent)
{
    return omitted(c, index) ? QLatin1String(absent) : c.texts.at(index);
}

void report(const MethodCall &c, const char *numbered, const char *plain)
{
    if (!c.errors)
        return;
    int line = c.node ? c.node->line : 0;
    if (line < 1 && c.node && c.node->child(0))
        line = c.node->child(0)->line;
    c.errors->append(line >= 1 ? QString::fromUtf8(numbered).arg(line) : QString::fromUtf8(plain));
}

QString balloonTip(const MethodCall &c)
{
    const int n = c.texts.size();
    if (n == 0) {
        report(c, "第 %1 行：显示气球提示() 至少需要「内容」参数。",
               "显示气球提示() 至少需要「内容」参数。");
        return QStringLiteral("(void)0");
    }
    if (n == 1 && omitted(c, 0)) {
        report(c, "第 %1 行：显示气球提示() 第一个参数为空时应省略写或填正文，或用单参数格式。",
               "显示气球提示() 第一个参数不可为空。");
        return QStringLiteral("(void)0");
    }
    if (n == 1)
        return call("ZQ_Edit_ShowBalloonTip", c,
                    QStringLiteral("std::wstring(), %1, 1").arg(c.texts.at(0)));
    const QString title = balloonArgument(c, 0, "std::wstring()");
    const QString text = balloonArgument(c, 1, "std::wstring()");
    const QString icon = n >= 3 ? balloonArgument(c, 2, "1") : QStringLiteral("1");
    return call("ZQ_Edit_ShowBalloonTip", c,
                QStringList {title, text, icon}.join(QStringLiteral(", ")));
}

} // namespace

QVector<MethodEntry> focusAndNotes()
{
    const bool asWritten = false;
    const bool normalised = true;
    return {
        // setFocus with an index focuses a tab item, without one the window.
        methodEntry("设置焦点页", "setFocus", asWritten, 1, -1,
                    [](const MethodCall &c) { return call("ZQ_Tab_SetFocus", c, c.texts.at(0)); }),
        methodEntry("设置焦点", "", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("SetFocus", c); }),
        methodEntry("", "setFocus", asWritten, 0, 0,
                    [](const MethodCall &c) { return call("SetFocus", c); }),
        methodEntry("取焦点页", "getFocus", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_Tab_GetFocus", c); }),
        methodEntry("显示气球提示", "showBalloonTip", normalised, 0, -1, balloonTip),
        methodEntry("隐藏气球提示", "hideBalloonTip", normalised, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_Edit_HideBalloonTip", c); }),
        methodEntry("设置提示横幅", "setCueBanner", asWritten, 1, -1,
                    [](const MethodCall &c) {
                        return call("ZQ_Edit_SetCueBanner", c,
                                    c.texts.at(0) + QStringLiteral(", ")
                                        + argumentOr(c, 1, QStringLiteral("false")));
                    }),
        methodEntry("取提示横幅", "getCueBanner", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_Edit_GetCueBanner", c); }),
        methodEntry(
            "设置注释", "setNote", asWritten, 1, -1,
            [](const MethodCall &c) { return call("ZQ_Button_SetNote", c, c.texts.at(0)); }),
        methodEntry("取注释", "getNote", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_Button_GetNote", c); }),
        // A split button's menu is the design's: at run time the call does nothing.
        methodEntry("设置下拉菜单", "setDropDownMenu", asWritten, 1, -1,
                    [](const MethodCall &) {
                        return QStringLiteral(
                            "/* the drop-down menu is the design's, shown on BCN_DROPDOWN */ "
                            "(void)0");
                    }),
        methodEntry("显示下拉菜单", "showDropDown", asWritten, 0, -1,
                    [](const MethodCall &c) {
                        return call("ZQ_Button_SetDropDownState", c, QStringLiteral("true"));
                    }),
    };
}

} // namespace MethodEntries
