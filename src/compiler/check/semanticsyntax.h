#pragma once

// Readers of command syntax texts and the property-kind table of the pre-generation check.
//
// A syntax text is the signature that the built-in catalogue and the support libraries give for a
// command: one written form per line, each a name followed by a parenthesised, comma-separated
// parameter list; a parameter is a type word and a name, optional ones stand in "[" "]", "..."
// marks a variadic tail and a callback is typed 函数 or written "&name". All functions here are
// pure functions of their arguments.

#include <QList>
#include <QString>
#include <QStringList>

namespace Semantic {

// Kind of value a control property takes.
enum class PropertyValueKind { None = 0, Text = 1, Numeric = 2, Logical = 3 };

// One parameter read from a syntax text.
struct SyntaxParameter
{
    QString type;
    QString name;
    bool optional = false;

    bool operator==(const SyntaxParameter &other) const
    {
        return optional == other.optional && type == other.type && name == other.name;
    }
};

// Kind of a property by its name (already trimmed and NFKC-normalised); exact comparison. The
// build check and the editor's live check judge property literals by this one table.
PropertyValueKind propertyValueKind(const QString &name);

// One piece of the parameter list of a syntax text's first form, as calls are checked and
// translated against it: the list runs from the form's first "(" to its last ")", every comma
// splits (inside brackets too) and empty pieces count. Pieces are trimmed.
struct SignaturePiece
{
    QString type; // the word before the first blank after the first character ("[" dropped)
    QString name; // the text after it, without "&", a default or "]"; empty when there is no blank
    bool optional = false; // begins with "[" or contains "="
    bool callback = false; // typed 函数, or written "&..." with 函数 in it
    bool variadic = false; // begins with "...": a variadic tail, no parameter
};

// The pieces of a syntax text's first form, in order; empty when the form has no parameter list
// or only blanks between its parentheses.
QList<SignaturePiece> signaturePieces(const QString &syntax);

// Positions (from 0, counting every piece) of the callback parameters in the first form of a
// syntax text.
QList<int> callbackParameterIndexes(const QString &syntax);

// Splits a parameter-list text at the commas outside square brackets; pieces are trimmed and a
// trailing comma yields a final empty piece.
QStringList splitTopLevelArguments(const QString &text);

// Replaces every backslash followed by "n" with a line feed.
QString expandEscapedNewlines(const QString &text);

// Loosest argument range over every form of a syntax text; variadic when any form has "...".
void syntaxArgumentRange(const QString &syntax, int *minimum, int *maximum, bool *variadic);

// The parameters of the first form of a syntax text (default values dropped).
QList<SyntaxParameter> parseSyntaxParameters(const QString &syntax);

// "参数一" .. "参数十", then "参数11" and so on.
QString ordinalParameterName(int n);

} // namespace Semantic
