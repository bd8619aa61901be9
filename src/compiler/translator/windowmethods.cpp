// The method entries of windows: operations on any window handle (centre, maximise ... full
// screen) with the canvas drawing entries between them, background images and files loaded
// into text controls with a picture box's own image methods, and the operations of the
// multi-window runtime. The member name alone selects an entry, except where the design
// record's kind of the object is asked for.

#include "methodcalls.h"

#include "buildrecords.h"
#include "identifiers.h"

namespace MethodEntries {

namespace {

// The quotes are part of the text, so this stands as a real argument in the generated code. The
// lambdas below can use it without a capture because it has static storage duration.
const QString emptyText = QStringLiteral("L\"\"");

// For calls on the object alone. The overload below writes a comma after the object in each case,
// so it cannot stand in for this one.
QString call(const char *function, const MethodCall &c)
{
    return QLatin1String(function) + QLatin1Char('(') + c.object + QLatin1Char(')');
}

QString call(const char *function, const MethodCall &c, const QStringList &arguments)
{
    // The list must hold at least one argument: an empty one would give function(h, ), which does
    // not compile. An entry whose arguments are all optional therefore has to supply a fallback
    // before it calls this.
    return QLatin1String(function) + QLatin1Char('(') + c.object + QStringLiteral(", ")
        + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// One setter call per argument, in order, as one expression.
QString placement(const MethodCall &c, const QVector<const char *> &setters)
{
    QStringList calls;
    // The loop ends with the shorter of the two lists. Four setters with the arguments 10 and 20
    // give (ZQ_SetX(h, 10), ZQ_SetY(h, 20)), leaving width and height alone; arguments beyond the
    // last setter are dropped.
    for (int i = 0; i < setters.size() && i < c.texts.size(); ++i)
        calls << call(setters.at(i), c, {c.texts.at(i)});
    // The parentheses let the comma expression stand inside an argument list. Without a single
    // argument the text would be (), which is no expression, so the entries that use this ask for
    // two.
    return QLatin1Char('(') + calls.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

// Entries with optional arguments give methodEntry a count of 0, or the number of leading
// arguments they cannot do without, and fill the rest through argumentOr. The generated call then
// has the same number of arguments however much the source wrote.
QVector<MethodEntry> windowHandles()
{
    const bool asWritten = false;
    const bool normalised = true;
    return {
        methodEntry("居中", "center", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_CenterWindow", c); }),
        methodEntry("最大化", "maximize", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_MaximizeWindow", c); }),
        methodEntry("最小化", "minimize", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_MinimizeWindow", c); }),
        methodEntry("还原", "restore", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_RestoreWindow", c); }),
        methodEntry("关闭", "close", asWritten, 0, -1,
                    [](const MethodCall &c) {
                        // Without an argument the text is ZQ_Window_Close(h, true); whatever the
                        // source writes takes the place of true.
                        return call("ZQ_Window_Close", c,
                                    {argumentOr(c, 0, QStringLiteral("true"))});
                    }),
        methodEntry(
            "隐藏", "hide", asWritten, 0, -1,
            [](const MethodCall &c) { return call("ShowWindow", c, {QStringLiteral("SW_HIDE")}); }),
        methodEntry(
            "显示", "show", asWritten, 0, -1,
            [](const MethodCall &c) { return call("ShowWindow", c, {QStringLiteral("SW_SHOW")}); }),
        methodEntry("激活", "activate", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("SetForegroundWindow", c); }),
        methodEntry("开始拖动", "startDrag beginDragMove", normalised, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_StartWindowDrag", c); }),
        methodEntry("刷新", "refresh", asWritten, 0, -1,
                    [](const MethodCall &c) {
                        // InvalidateRect with NULL marks the whole client area and TRUE has the
                        // background erased. UpdateWindow then paints at once and does not wait
                        // for the message queue. It does nothing when no area is marked, so the
                        // order matters. The single arg() fills both places of %1.
                        return QStringLiteral("(InvalidateRect(%1, NULL, TRUE), UpdateWindow(%1))")
                            .arg(c.object);
                    }),
        // Drawing on a canvas.
        methodEntry("图片", "setImageFromBytes", normalised, 1, -1,
                    [](const MethodCall &c) {
                        return call("ZQ_SetWindowBackgroundFromBytes", c, {c.texts.at(0)});
                    }),
        methodEntry("重画", "redraw", normalised, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_DrawCanvas_Invalidate", c); }),
        // The text comes first in the source, the position first in the runtime.
        methodEntry("写文字", "drawText", normalised, 3, -1,
                    [](const MethodCall &c) {
                        // The source arguments "hi", 10, 20 become ZQ_DrawCanvas_AddText(h, 10,
                        // 20, "hi", RGB(0,0,0), 12). The colour is the fourth argument and the
                        // size the fifth, so a source call that sets the size has to give the
                        // colour too.
                        return call("ZQ_DrawCanvas_AddText", c,
                                    {c.texts.at(1), c.texts.at(2), c.texts.at(0),
                                     argumentOr(c, 3, QStringLiteral("RGB(0,0,0)")),
                                     argumentOr(c, 4, QStringLiteral("12"))});
                    }),
        methodEntry("清空绘制", "clearOverlay", normalised, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_DrawCanvas_ClearOverlay", c); }),
        methodEntry("全屏", "fullscreen", asWritten, 0, -1,
                    [](const MethodCall &c) {
                        // Entering and leaving full screen share one runtime function and differ
                        // just in this literal; an argument in the source is not read.
                        return call("ZQ_SetFullscreen", c, {QStringLiteral("true")});
                    }),
        methodEntry("退出全屏", "exitFullscreen", asWritten, 0, -1,
                    [](const MethodCall &c) {
                        return call("ZQ_SetFullscreen", c, {QStringLiteral("false")});
                    }),
    };
}

QVector<MethodEntry> imagesAndFiles()
{
    const bool normalised = true;
    MethodEntry loadPicture
        = methodEntry("加载图片", "", normalised, 1, -1, [](const MethodCall &c) {
              // argumentOr inserts its fallback as source text, so the default mode is built as a
              // complete wide literal, with the prefix and quotes added around the escaped
              // characters.
              return call("ZQ_SetWindowBackground", c,
                          {c.texts.at(0),
                           argumentOr(c, 1,
                                      QStringLiteral("L\"") + escapeWideText(QStringLiteral("缩放"))
                                          + QLatin1Char('"'))});
          });
    // The kind is set after construction because methodEntry takes no kind. It confines the entry
    // to objects whose design record says picture box.
    loadPicture.objectKind = ZQ::PictureBox;
    // A picture box empties its image, where a text control empties its text.
    MethodEntry clearPicture
        = methodEntry("清空", "clear", normalised, 0, -1, [](const MethodCall &c) {
              // Clearing is setting the background image to the empty literal, the same call that
              // setBackgroundImage below makes when it has no argument.
              return call("ZQ_SetControlBackgroundImage", c, {emptyText});
          });
    // Needed because the tree view table in valuemethods.cpp has an entry for the same names,
    // which decides by its own predicate.
    clearPicture.objectKind = ZQ::PictureBox;
    return {
        methodEntry(
            "设置背景图片", "setBackgroundImage", normalised, 0, -1,
            [](const MethodCall &c) {
                // The number of arguments picks the runtime function. Two or more go to
                // ZQ_SetWindowBackground with the first two; one or none goes to
                // ZQ_SetControlBackgroundImage, with the empty literal when there is none. The
                // required count is 0 so that all these forms reach this choice.
                if (c.texts.size() >= 2)
                    return call("ZQ_SetWindowBackground", c, {c.texts.at(0), c.texts.at(1)});
                return call("ZQ_SetControlBackgroundImage", c, {argumentOr(c, 0, emptyText)});
            }),
        methodEntry("加载文件", "loadFile", normalised, 0, -1,
                    [](const MethodCall &c) {
                        // The empty case needs its own branch because call() must not be given an
                        // empty list. Otherwise one or two arguments pass as written, and a third
                        // is cut off.
                        return call("ZQ_LoadFile", c,
                                    c.texts.isEmpty() ? QStringList {emptyText}
                                                      : c.texts.mid(0, 2));
                    }),
        methodEntry("加载RTF", "loadRTF", normalised, 0, -1,
                    [](const MethodCall &c) {
                        return call("ZQ_LoadRTF", c, {argumentOr(c, 0, emptyText)});
                    }),
        loadPicture,
        clearPicture,
    };
}

QVector<MethodEntry> windowObjects()
{
    const bool asWritten = false;
    return {
        methodEntry("模态显示", "showModal", asWritten, 0, -1,
                    [](const MethodCall &c) {
                        // The default is the name of a global variable, not a value, so g_hWndMain
                        // has to be declared wherever the generated call is placed.
                        return call("ZQ_Window_ShowModal", c,
                                    {argumentOr(c, 0, QStringLiteral("g_hWndMain"))});
                    }),
        methodEntry("结束模态", "endModal", asWritten, 0, -1,
                    [](const MethodCall &c) {
                        // The argument is the result handed to the runtime, 0 when the source
                        // names none.
                        return call("ZQ_Window_EndModal", c,
                                    {argumentOr(c, 0, QStringLiteral("0"))});
                    }),
        methodEntry("切换到", "switchTo", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_Window_SwitchTo", c); }),
        methodEntry("发送事件", "sendEvent", asWritten, 1, -1,
                    [](const MethodCall &c) {
                        // The event is required and the two values after it are filled with 0. The
                        // single argument 5 gives ZQ_Window_SendEvent(h, 5, 0, 0).
                        return call("ZQ_Window_SendEvent", c,
                                    {c.texts.at(0), argumentOr(c, 1, QStringLiteral("0")),
                                     argumentOr(c, 2, QStringLiteral("0"))});
                    }),
        methodEntry("异步发送事件", "postEvent", asWritten, 1, -1,
                    [](const MethodCall &c) {
                        // Takes the same arguments and defaults as sendEvent, so that a source
                        // call can switch between the two by its name alone. Change them together.
                        return call("ZQ_Window_PostEvent", c,
                                    {c.texts.at(0), argumentOr(c, 1, QStringLiteral("0")),
                                     argumentOr(c, 2, QStringLiteral("0"))});
                    }),
        methodEntry(
            "发送文本", "sendText", asWritten, 1, -1,
            [](const MethodCall &c) { return call("ZQ_Window_SendText", c, {c.texts.at(0)}); }),
        methodEntry("设置置顶", "setTopMost", asWritten, 0, -1,
                    [](const MethodCall &c) {
                        // No argument means on; to take a window down again the source has to
                        // write false.
                        return call("ZQ_Window_SetTopMost", c,
                                    {argumentOr(c, 0, QStringLiteral("true"))});
                    }),
        methodEntry(
            "设置透明度", "setOpacity", asWritten, 1, -1,
            [](const MethodCall &c) { return call("ZQ_Window_SetOpacity", c, {c.texts.at(0)}); }),
        methodEntry("是否可见", "isVisible", asWritten, 0, -1,
                    [](const MethodCall &c) { return call("ZQ_Window_IsVisible", c); }),
        // The editor's size and position methods of windows and controls, through the setters
        // of 左边, 顶边, 宽度 and 高度.
        methodEntry("设置大小", "", asWritten, 2, -1,
                    [](const MethodCall &c) {
                        // The width is set before the height, in two separate calls. Arguments 300
                        // and 200 give (ZQ_SetWidth(h, 300), ZQ_SetHeight(h, 200)).
                        return placement(c, {"ZQ_SetWidth", "ZQ_SetHeight"});
                    }),
        methodEntry("设置位置", "", asWritten, 2, -1,
                    [](const MethodCall &c) {
                        return placement(c, {"ZQ_SetX", "ZQ_SetY"});
                    }),
        methodEntry("移动", "", asWritten, 2, -1,
                    [](const MethodCall &c) {
                        // Two arguments are required though there are four setters: placement()
                        // stops at the last argument given, so the size is optional and a third
                        // argument alone changes the width.
                        return placement(c, {"ZQ_SetX", "ZQ_SetY", "ZQ_SetWidth", "ZQ_SetHeight"});
                    }),
    };
}

} // namespace MethodEntries
