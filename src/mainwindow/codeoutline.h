#pragma once

// The outline of a code file: one item per 函数 or 子程序 declaration with the lines its block
// spans. The main window rebuilds it for the current editor (after a short pause in typing).

#include <QString>

class QTextDocument;
class QTreeWidget;

// The 1-based line of the brace that closes the block opened at or after line `start` (braces
// in strings and comments do not count); `start` itself when no block closes.
int findFunctionEndLine(const QString &text, int start);

// Makes `tree` list the declarations of `document` (its items updated in place, the range
// column fitted only when a range changed): column 0 the keyword, a blank and the signature
// (cut before a "{"), column 1 "first-last" or the single line, the declaration's line (its
// block's number plus one) in Qt::UserRole of column 0. What the document's lines hold is kept
// with the document from call to call and read again only where it changed since, and the tree
// is left alone when it already shows the document as it stands: a keystroke costs its own
// lines, not the file.
void fillCodeOutline(QTreeWidget *tree, QTextDocument *document);

// The same for a text, in a document of its own.
void fillCodeOutline(QTreeWidget *tree, const QString &text);
