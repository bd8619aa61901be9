#pragma once

// The pieces of designer-to-code that need no window: the parameters and comments of a
// generated event handler, the search for an existing handler, and the light line scan that
// finds a source's top-level declarations.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace ZQ {

// The legacy component type of a native designer item's type (36 for an unknown one).
int legacyTypeOfZqwinType(int zqwinType);

// The parameter list a generated handler of `eventName` on a component of legacy type
// `componentType` declares ("" for none). Parameters are separated by ", ", as the parser
// demands; the names are those the event stubs of the runtime pass.
QString eventParameterList(int componentType, const QString &eventName);

// One or two tab-indented comment lines that explain the parameters, or "".
QString eventParameterComment(int componentType, const QString &eventName);

// Document position of the first line declaring componentName's handler of eventName
// ("函数" or "子程序", any spacing around the dot, any parameters); -1 when there is none.
int findEventHandlerLine(const QString &componentName, QPlainTextEdit *editor,
                         const QString &eventName);

// The type keywords a declaration line may start with, in the order they are tried.
const QStringList &declarationTypeKeywords();

// The leading run of letters, digits, "_" and CJK ideographs of `text`.
QString identifierRun(const QString &text);

// Names declared outside every function body of `text` with one of `keywords`, in order,
// duplicates kept.
QStringList collectTopLevelDeclarations(const QString &text, const QStringList &keywords);

// Top-level variables of a source: (name, type keyword) pairs in order, duplicates kept; a
// "全局" in front of the declaration is dropped first.
QList<QPair<QString, QString>> collectTopLevelGlobals(const QString &text);

} // namespace ZQ
