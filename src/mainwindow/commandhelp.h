#pragma once

// The command help the main window shows for the command library and the editors: the look-up
// of a name (the command library first, then the support libraries, then the member part of
// "object.member") and the rich-text hint and tool tip. Every inserted text is escaped: names,
// syntax lines and descriptions come from library files a user may have been sent.

#include "catalogue.h"

#include <QString>

class CommandLibrary;

// The record of `name`, or false when neither library knows it. `library` may be null.
bool lookUpCommandInfo(const CommandLibrary *library, const QString &name, CommandInfo *info);

// The record shown for a name no library knows.
CommandInfo customFunctionInfo(const QString &name);

// The one-line hint: the name in blue, " - ", the description, and " | 位置: " + the category
// in grey when it has one.
QString commandHintHtml(const CommandInfo &info);
// The hint for a name no library knows: the name in grey with "(自定义函数)".
QString customFunctionHintHtml(const QString &name);
// The hint's tool tip: name, syntax (name + "()" when there is none), category, description.
QString commandHintToolTip(const CommandInfo &info);
