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

QStringList runSemanticChecks(const Parser::ASTNode *root, QStringList *warnings,
                              const SemanticCheckServices &services);

// The same with the built-in command catalogue read from `cataloguePath` in place of the copy
// compiled into the program.
QStringList runSemanticChecks(const Parser::ASTNode *root, QStringList *warnings,
                              const SemanticCheckServices &services, const QString &cataloguePath);

} // namespace Semantic
