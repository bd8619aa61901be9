#pragma once

// The code file of a secondary window names its controls by their default names ("按钮1"); the
// build qualifies those names with the window's name so that they reach that window's
// controls: "函数 按钮1.单击(" becomes "函数 设置窗口.按钮1.单击(", "x = 文本框2.文本" becomes
// "x = 设置窗口.文本框2.文本". Only a listed control type followed by digits, with a listed event,
// property or method, is touched. Safe to call from any thread.

#include <QString>
#include <QStringList>

namespace ZQ {

QString qualifyEventHandlerNames(const QString &text, const QString &windowName);

// The words it knows: default control names are one of these types followed by digits.
const QStringList &qualifierControlTypes();
const QStringList &qualifierEventNames();
const QStringList &qualifierPropertyNames();
const QStringList &qualifierMethodNames();

} // namespace ZQ
