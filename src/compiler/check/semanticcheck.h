#pragma once

// The pre-generation semantic check: run on the parsed merged source of a build before any C++
// is generated. It returns the errors (a non-empty list stops the build) and appends warnings to
// `warnings` when that is not null. Every message begins with "第 %1 行：" and the line of the
// merged source; the caller maps it to the user's file and line.

#include "checkservices.h"
#include "parser.h"

#include <QString>
#include <QStringList>

namespace Semantic {

// The deepest expression nesting a build accepts. Chains of operators and members nest on their
// left side as deep as the source is long; the check refuses a tree deeper than this with
// expressionTooDeepMessage, and the translator, which follows such chains without recursion,
// stops at the same depth with the same message.
constexpr int maxExpressionDepth = 10000;

// "表达式嵌套过深（超过 10000 层）…", beginning with the line when `line` is at least 1.
QString expressionTooDeepMessage(int line);

QStringList runSemanticChecks(const Parser::ASTNode *root, QStringList *warnings,
                              const SemanticCheckServices &services);

// The same with the built-in command catalogue read from `cataloguePath` in place of the copy
// compiled into the program.
QStringList runSemanticChecks(const Parser::ASTNode *root, QStringList *warnings,
                              const SemanticCheckServices &services, const QString &cataloguePath);

} // namespace Semantic
