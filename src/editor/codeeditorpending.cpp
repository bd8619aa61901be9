// Handlers of the code editor whose features are not built yet: each keeps the base behaviour
// (or does nothing) until its feature lands.

#include "codeeditor.h"

void CodeEditor::onTextChanged() { }

void CodeEditor::insertCompletion(const QString &) { }

void CodeEditor::updateCompletions() { }

void CodeEditor::parseCurrentDocument() { }

void CodeEditor::updateParamHint() { }

QString CodeEditor::commandNameAtCursor() const
{
    return QString();
}

bool CodeEditor::checkVariableName(int, bool)
{
    return true;
}

void CodeEditor::normalizeLine(int, bool) { }

void CodeEditor::runSyntaxCheck() { }

void CodeEditor::updateInlineSuggestion() { }

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyPressEvent(event);
}

void CodeEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QPlainTextEdit::contextMenuEvent(event);
}

void CodeEditor::inputMethodEvent(QInputMethodEvent *event)
{
    QPlainTextEdit::inputMethodEvent(event);
}
