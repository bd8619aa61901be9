#pragma once

// Z++ calls of built-in commands built from the catalogue's syntax lines, for tests that
// translate and compile what the catalogue promises.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace CatalogueCalls {

struct Parameter
{
    QString type;
    bool optional = false;
};

// The parameters of one written form "名称(类型 名, [类型 名 = 默认], ...)"; *open tells a
// trailing "...".
QList<Parameter> parametersOf(const QString &form, bool *open);

// A call of `name` with `count` arguments, one of each parameter's type (the last parameter
// repeats for an open list). Arrays are the variables 列表, 表格 (two dimensions) and 立体
// (three), byte sets the variable 字节: the calling function declares them.
QString callText(const QString &name, const QList<Parameter> &parameters, int count,
                 const QString &cppFunction);

// How many of the parameters a call must pass.
int requiredCount(const QList<Parameter> &parameters);

// The first column of a pending list; *ok tells whether it could be read.
QSet<QString> pendingCalls(const QString &path, bool *ok);

// The declarations of the variables the calls take, one Z++ line each.
QString callVariables();

// The name of the messages of no call.
QString outsideTheCalls();

// What the compiler says about each call when `cpp` is checked for x86 and x64: architecture ->
// call -> messages. `cpp` holds the runtime, then `#line 1 "calls.cpp"` and the calls, each on a
// line of its own; callOfLine gives the call written on a line of calls.cpp (empty for a line
// of no call). Messages of no call, or a failed check without messages, go under
// outsideTheCalls(). *archs gets the architectures checked.
QHash<QString, QHash<QString, QString>>
compileCalls(const QString &cpp, const std::function<QString(int)> &callOfLine, QStringList *archs);

// What is wrong with one call and what the compiler said about it (empty when nothing is): a
// call must compile, unless it is pending, when it must still fail. pendingFile names the list
// a call that compiles now is to be taken off.
QString callProblem(const QString &call, const QString &errors, bool pending,
                    const QString &pendingFile);

} // namespace CatalogueCalls
