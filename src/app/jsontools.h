#pragma once

// What the JSON tool computes, apart from its window: validation, the indented layout with a
// chosen indent, the compact form, key sorting and the escape and unescape of text. Pure
// functions on texts, safe from any thread.

#include <QJsonDocument>
#include <QString>

namespace ZQ {

// The error text of every text that is no JSON document (no position or detail is given).
QString invalidJsonMessage();

struct JsonToolResult
{
    bool ok = false;
    QString text; // the result when ok
    QString error; // invalidJsonMessage() otherwise
};

// Reads text (as UTF-8) as a JSON document whose top level is an object or an array; a lone
// scalar is no document. On failure *error gets invalidJsonMessage().
bool parseJsonDocument(const QString &text, QJsonDocument *document, QString *error);

// The document in the indented layout: one member or element a line, each nesting level indented
// by `indent` spaces (clamped to 0..8), members in ascending key order, a line break at the end.
// At an indent of four this is the text of Qt's own writer. sizeHint: the expected length, so
// that a large document's text is not copied as it grows.
QString writeIndentedJson(const QJsonDocument &document, int indent, int sizeHint = 0);

// The operations of the tool, each on the text as the caller gives it.
JsonToolResult formatJson(const QString &text, int indent);
JsonToolResult compactJson(const QString &text);
// The members of every object in ascending key order (case-sensitive), four spaces a level.
JsonToolResult sortJsonKeys(const QString &text);

// Backspace, tab, line feed, form feed and carriage return as \b \t \n \f \r, the double quote
// and the backslash behind a backslash; every other character as it is (no \u sequences).
QString escapeJsonText(const QString &text);
// The reverse: a backslash is dropped and the character after it is read as b f n r t (the
// control characters), or as itself for any other character (\u0041 gives u0041). A backslash
// at the very end is dropped.
QString unescapeJsonText(const QString &text);

} // namespace ZQ
