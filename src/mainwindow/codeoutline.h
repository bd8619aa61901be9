#pragma once

// The outline of a code file: one item per 函数 or 子程序 declaration with the lines its block
// spans. The main window rebuilds it for the current editor (after a short pause in typing).

#include <QString>

class QTreeWidget;

// The 1-based line of the brace that closes the block opened at or after line `start` (braces
// in strings and comments do not count); `start` itself when no block closes.
int findFunctionEndLine(const QString &text, int start);

// Makes `tree` list the declarations of `text` (its items updated in place, the range column
// fitted only when a range changed): column 0 the keyword, a blank and the
// signature (cut before a "{"), column 1 "first-last" or the single line, the declaration's
// line in Qt::UserRole of column 0.
void fillCodeOutline(QTreeWidget *tree, const QString &text);
