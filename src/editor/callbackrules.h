#pragma once

// Where completion offers "&" function references: the rules file callback_completion_rules.ini
// in the configuration folder names, per command, the zero-based argument positions that take a
// callback (启动线程=0). GUI thread only: the cache below is shared by every editor and not
// locked.

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

using CallbackCompletionRules = QHash<QString, QList<int>>;

// The rules, read again at most every 1200 ms. A file or group without keys first gets the four
// defaults (启动线程 0, 调用UI 0, 提交任务 1, 并行循环 2). Values are comma-separated positions;
// parts that are not non-negative integers are dropped, and a key left without any gives no
// rule. A read that yields no rule keeps the previous rules in use.
CallbackCompletionRules loadCallbackCompletionRules();

// The innermost call still open at the end of the line prefix: its name (the part after the
// last dot of the callee, 线程池.提交任务 -> 提交任务) and the zero-based index of the argument
// being written. False when no call is open or it has no name; the outputs are then "" and -1.
bool findCallArgument(const QString &linePrefix, QString &commandName, int &argumentIndex);

// The clock of the cache in milliseconds since the epoch (the system clock when empty).
void setCallbackRulesClockForTests(std::function<qint64()> clock);
// Forgets the cached rules and the time of the last read.
void resetCallbackRulesCacheForTests();
