// What the editor does with its text after a change: the completion engine's symbol scan of the
// document behind the project's side files, and the live check that marks lines with findings
// and reports them to the main window.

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

void CodeEditor::runSyntaxCheck()
{
    parseCurrentDocument();
    const QString text = toPlainText();
    const QList<ZqSyntaxIssue> issues
        = checkSource(userFunctionNames + projectFunctionNames, m_filePath, text);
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
