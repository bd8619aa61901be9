#pragma once

// What the call forms that wrap a user function into a lambda share: the function named by a
// callback argument and the connection classes, whose instances move instead of being copied.

#include "parser.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The function-name text of a callback argument: the text trimmed and without one leading "&"
// (trimmed again); a text without "&" unchanged, blanks included.
QString functionReferenceText(const QString &argument);
// Whether a class name is TCP类, UDP类 or WebSocket类.
bool isNetworkClassName(const QString &className);
// "[](intptr_t __a, intptr_t __b){ F(…); }": F called with the first `count` of the two
// parameters (none, __a, or both; the second as int where `intSecond` says so).
QString twoParameterCallbackAdapter(const QString &function, int count, bool intSecond);
// "[](intptr_t __a, intptr_t __b, intptr_t __c){ F(…); }": an HTTP request's progress callback
// F called with the first `count` of the three parameters (1 or 2; all three for any other).
QString httpCallbackAdapter(const QString &function, int count);
// "[](intptr_t){ F(); }": a drop callback calling a function without parameters.
QString dropCallbackAdapter(const QString &function);
// Whether a text is a callback adapter: it holds both "[]" and "intptr_t".
bool isCallbackAdapterText(const QString &text);

// The whole call of the byte-array HTTP request (valueforms.cpp) from its argument texts and
// the argument nodes they came from (fewer where defaults were appended): the request with the
// byte count as an out-parameter, then the byte array of the memory it returns. A callback
// named by its function gets the adapter of the parameter count `arity` gives for the name.
QString httpByteRequestText(const QStringList &texts,
                            const QList<const Parser::ASTNode *> &arguments,
                            const std::function<int(const QString &)> &arity);
