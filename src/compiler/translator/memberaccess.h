#pragma once

// Names of member access shared with the call and assignment translations.

#include <QString>

// Whether a class name, in NFKC form, is 定时器类.
bool isTimerClassName(const QString &name);
// The C++ member of a timer's member name (启动, 停止, 是否运行 in NFKC form): "start", "stop",
// "isRunning"; empty for any other name.
QString timerMemberCppName(const QString &member);
// Whether a text already in NFKC form equals a UTF-8 literal in NFKC form.
bool equalsNormalizedUtf8(const QString &text, const char *utf8);
