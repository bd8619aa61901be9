#pragma once

// Declarations of the framework core for the declaration header of a split framework, in two
// passes over text. stripDefinitions walks the core once: struct and class definitions, inline
// functions, templates and namespace-scope constants are copied whole (every unit needs them
// whole), file-local ones are left out, and every other statement goes into a declaration
// text with its function body replaced by ";". splitStatements then cuts that text into
// statements and emitDeclarationForStatement writes a prototype, a type statement, a comment
// or directive line, or an extern declaration for each, dropping what cannot be declared.

#include <QSet>
#include <QString>
#include <QVector>

// A piece of the core in header order: declarations still to be filtered, or a definition
// copied whole (with its marker line) that goes into the header as it is.
struct DeclarationPiece
{
    enum Kind { Declarations, Copy };
    Kind kind = Declarations;
    QString text;
};

// The marker line before an inline function, template or constant copied whole.
inline constexpr char preservedDefinitionMarker[] = "// __ZQ_PRESERVED_DEFINITION__";

// Where the statement or definition that starts at `pos` ends: after its ";" at top level, or
// after the "}" that closes its outermost brace (and a ";" right after that); the text's length
// when neither comes.
int statementEnd(const QString &text, int pos);

// The core from `start` on as pieces, in order.
QVector<DeclarationPiece> stripDefinitionPieces(const QString &core, int start);

// The declaration text of the core from `start` on; the copied definitions are appended to
// `header` on the way.
QString stripDefinitions(const QString &core, int start, QString &header);

// The conditional groups the lines of a text open ("#if ", "#ifdef ", "#ifndef ") less those
// they close ("#endif"); "#elif", "#else" and "#if" without a blank after it do not count.
int conditionalBalance(const QString &text);

// Passes each statement of the declaration text (ended by a ";" or a closing "}" at top level)
// to emitDeclarationForStatement, and what is left after the last one.
void splitStatements(const QString &declarations, QString &header);

// Appends the declaration of one statement to `header`: its leading comment and directive
// lines on their own lines, then a prototype, a type statement or an extern declaration, or
// nothing for what cannot be declared (control flow, assignments, comparisons, file-local
// names, a lone word).
void emitDeclarationForStatement(const QString &statement, QString &header);

// Whether the statement assigns to a plain identifier ("x = 5;", not "x += 5" or "a == b").
bool isSimpleAssignment(const QString &statement);

// The prototype of a function definition (its head and ";"); the text trimmed otherwise.
QString makePrototypeFromDefinition(const QString &text);

// "name(type,type)" for a function declaration or definition: the name and the parameter
// types without parameter names, default arguments and blanks beside punctuation. Empty for
// anything else (templates, types, variables, directives).
QString functionDeclarationKey(const QString &declaration);

// The keys of every function a text declares or defines at top level.
QSet<QString> declaredFunctionKeys(const QString &text);
