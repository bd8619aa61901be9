#pragma once

// The checks the build pipeline makes itself before and after code generation, as free
// functions that return what they find; the controller reports the findings with files and
// lines. Lines are lines of the merged source.

#include "parser.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct PipelineFinding
{
    int line = 0; // merged-source line
    QString message;
};

// The line a message names ("第 3 行", "Line 3"); 0 when it names none.
int messageLineNumber(const QString &message);

// The message with the number of the line reference messageLineNumber reads replaced by
// `fileLine`, its wording kept ("第 19 行" becomes "第 8 行"): the text then names the line of the
// file the message is shown for. Unchanged when it names no line or fileLine is below 1.
QString withFileLine(const QString &message, int fileLine);

// The first unclosed quote or raw string of the merged source, skipping comments (two slashes
// or two division signs start one, as do a slash or division sign before an asterisk).
// `messageLine` gives the line a message shows for a merged line (the file's own line of a
// project); the finding's `line` stays the merged one.
std::optional<PipelineFinding> lexicalPreCheck(const QString &text,
                                               const std::function<int(int)> &messageLine = {});

// A function defined inside another: one finding per top-level definition at most, for its
// outermost nesting. Walks with an explicit stack, so a deep tree costs no thread stack.
QList<PipelineFinding> checkNestedFunctions(const Parser::ASTNode *root);

// Event functions (object.event, window.control.event) naming a window or control that the
// build's windows do not have. Also walks with an explicit stack.
QList<PipelineFinding>
checkEventFunctionTargets(const Parser::ASTNode *root,
                          const QMap<QString, QSet<QString>> &windowControlNames);

// Whether a control of some window answers to the trimmed name or its NFKC form.
bool isKnownControlName(const QString &name,
                        const QMap<QString, QSet<QString>> &windowControlNames);

// Whether the program names user structs ("ZQ_User_") without defining any ("struct
// ZQ_User_..._t {"): a program that defines them needs no placeholder, and one would define
// the struct a second time.
bool needsUserClassPlaceholders(const QString &program);

// The program with placeholder structs of the user classes it names before the code that uses
// them: `structs` when not empty, else one empty struct per distinct "ZQ_User_..._t" name.
// Unchanged when it needs none (needsUserClassPlaceholders).
QString insertUserClassPlaceholders(const QString &program, const QString &structs);

// Warnings for removed encryption and compression functions and for database use.
QStringList removedFeatureWarnings(const QString &program);
