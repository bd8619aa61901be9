#pragma once

// The parameter hint shown above the caret while the user types the arguments of a call: the
// built-in table of parameter lists and the texts the hint is made of.

#include <QMap>
#include <QString>
#include <QStringList>

class StdlibLoader;

// The built-in table: a bare command or method name to its parameter descriptors ("文本 内容",
// "[逻辑 换行 = 真]"). Read from the editor's resources on the first call and kept; exact,
// case-sensitive keys. An empty list means the name is known without parameter text.
const QMap<QString, QStringList> &commandParamHints();
// Tests only: whether the table has been read yet.
bool commandParamHintsLoaded();

// The visible form of a descriptor: brackets kept, default and note dropped, two words at most.
QString paramDisplayText(const QString &descriptor);
// One parameter in the hint: bold blue when current, green when optional, escaped.
QString paramHintHtml(bool current, const QString &descriptor);
// " → type" in red, or empty for no return value.
QString returnTypeHintHtml(const QString &returnType);
// The descriptors between the first "(" and the last ")" of a signature, split at top-level
// commas (square brackets nest, parentheses do not).
QStringList splitSignatureParams(const QString &signature);
// The descriptors of a support-library command: its parameters, else its signature's.
QStringList stdlibCommandParams(StdlibLoader &registry, const QString &name);
