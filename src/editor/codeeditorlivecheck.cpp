// What the editor does with its text after a change: the completion engine's symbol scan of the
// document behind the project's side files, and the live check that marks lines with findings
// and reports them to the main window. The check is kept from call to call and examines again
// only the range the edits since the last one replaced.

#include "codeeditor.h"

#include "autocompleter.h"
#include "linenumberarea.h"
#include "sidefiles.h"
#include "sourcecheck.h"

#include <QTimer>

void CodeEditor::onTextChanged()
{
    const int caretLine = textCursor().blockNumber();
    for (auto it = normalizedLineCache.lowerBound(caretLine); it != normalizedLineCache.end();)
        it = normalizedLineCache.erase(it);
    // The scan waits for typing to rest: it reads the side files and walks the whole text.
    if (autoCompleter && symbolScanTimer)
        symbolScanTimer->start();
    if (inlineSuggestionTimer)
        inlineSuggestionTimer->start();
}

void CodeEditor::scanDocumentSymbols()
{
    if (!autoCompleter)
        return;
    autoCompleter->variables.clear();
    autoCompleter->userFunctions.clear();
    const QString side = autoIncludeText(m_filePath, sideFiles);
    autoCompleter->scanDocumentSymbols(side + toPlainText());
}

void CodeEditor::noteLiveCheckChange(int position, int removed, int added)
{
    if (pendingWholeCheck)
        return;
    // A range past the text's end (the whole document set anew) is not told as an edit.
    if (position < 0 || removed < 0 || added < 0
        || position + added > document()->characterCount() - 1) {
        pendingWholeCheck = true;
        return;
    }
    if (pendingCheckPosition < 0) {
        pendingCheckPosition = position;
        pendingCheckRemoved = removed;
        pendingCheckAdded = added;
        return;
    }
    // The gathered range spans [pendingCheckPosition, +pendingCheckAdded) of the text before
    // this edit; the union of both, told in the text of the last check.
    const int start = qMin(pendingCheckPosition, position);
    const int end = qMax(pendingCheckPosition + pendingCheckAdded, position + removed);
    pendingCheckRemoved = end - start - pendingCheckAdded + pendingCheckRemoved;
    pendingCheckAdded = end - start + added - removed;
    pendingCheckPosition = start;
}

void CodeEditor::runSyntaxCheck()
{
    parseCurrentDocument();
    const QString text = toPlainText();
    const QStringList names = userFunctionNames + projectFunctionNames;
    // Only the lines of the edits since the last check are examined again; the checker itself
    // falls back to the whole text when the names, the kind of file or the range do not fit.
    const QList<ZqSyntaxIssue> issues = pendingWholeCheck
        ? liveChecker.check(names, m_filePath, text)
        : liveChecker.checkChange(names, m_filePath, text, qMax(0, pendingCheckPosition),
                                  pendingCheckRemoved, pendingCheckAdded);
    pendingWholeCheck = false;
    pendingCheckPosition = -1;
    pendingCheckRemoved = 0;
    pendingCheckAdded = 0;
    syntaxIssueLines.clear();
    for (const ZqSyntaxIssue &issue : issues) {
        if (issue.line > 0)
            syntaxIssueLines.insert(issue.line);
    }
    if (lineNumberArea)
        lineNumberArea->update();
    emit editorSyntaxDiagnostics(m_filePath.isEmpty() ? QStringLiteral("(未保存)") : m_filePath,
                                 issues);
}
