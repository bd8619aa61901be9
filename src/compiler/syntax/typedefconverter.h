#pragma once

// Converter of type-definition files (".zd") into Z++ class source.
//
// A ".zd" file holds "类型" blocks, each a list of typed fields, one per line:
//
//     类型 点 {
//         整数 x
//         文本 名字[20] = 无名
//     }
//
// Each block becomes a "类" block whose fields are "属性" declarations, so that the parse service
// can pre-register these types like any other user class. The conversion is a pure text function
// without state between calls, safe to call from any thread; it never fails: lines that cannot be
// converted are left out of the output.

#include <QString>
#include <QStringList>

// Converts the whole text of one ".zd" file. When `firstProblem` is given it receives the message
// of the first problem met in the file (empty when there was none); later problems do not replace
// it. The problems never stop the conversion.
QString convertTypeDefinitionFile(const QString &content, QString *firstProblem = nullptr);

namespace TypeDefinition {

// The type words a member line may begin with, in the order they are tried.
const QStringList &memberTypeWords();

// The line without its "//" comment (a "//" inside single or double quotes does not count),
// trimmed.
QString stripLineComment(const QString &line);

// True when `line` begins with a member type word followed by the end of the line, white space or
// "["; then `type` receives the word and `rest` the trimmed text after it.
bool splitMemberType(const QString &line, QString &type, QString &rest);

// One converted member line ("    属性 整数 x = 1") without its line feed; empty when the line is
// empty after comment removal or is rejected. A rejection's message goes to `problem` when given.
QString convertMemberLine(const QString &line, QString *problem = nullptr);

} // namespace TypeDefinition
