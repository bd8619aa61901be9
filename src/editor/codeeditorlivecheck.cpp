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
    AutoCompleter &engine = *autoCompleter;
    const QString side = autoIncludeText(m_filePath, sideFiles);
    using Scanner = DocumentSymbolScanner;
    // The blocks' records depend on the types known when they were read.
    bool readAll = !symbolSideRead
        || (!engine.types.isSharedWith(symbolScanTypes) && engine.types != symbolScanTypes);
    bool gather = false;
    // A type found on the way changes how the lines before it read (学生 小明 declares a
    // variable once 学生 is a type): one more pass over everything. The types a pass finds do
    // not depend on the types known, so the second pass finds none.
    for (int pass = 0; pass < 3; ++pass) {
        Scanner scanner(engine);
        if (readAll) {
            symbolBlocks.invalidate();
            symbolSideRead = false;
        }
        if (!symbolSideRead || side != symbolSideText) {
            // The scan text is the side text, whose parts each end with a line feed, then the
            // document.
            Scanner::State state;
            Scanner::Records records;
            if (!side.isEmpty()) {
                const QVector<QStringRef> lines
                    = side.leftRef(side.size() - 1).split(QLatin1Char('\n'));
                for (const QStringRef &line : lines)
                    scanner.scanLine(line, state, records);
            }
            symbolSideRead = true;
            symbolSideText = side;
            symbolSideRecords = records;
            symbolSideEnd = state;
            gather = true;
        }
        const auto scanBlock
            = [&scanner](const QString &text, Scanner::State &state, Scanner::Records &records) {
                  forEachPlainLine(
                      text, [&](const QString &line) { scanner.scanLine(line, state, records); });
              };
        if (symbolBlocks.update(document(), symbolSideEnd, scanBlock))
            gather = true;
        if (!scanner.addedTypes())
            break;
        readAll = true;
    }
    symbolScanTypes = engine.types;

    // The maps hold the records in text order, a later record of a name replacing an earlier
    // one; they are gathered again when a record changed, or when someone else changed them.
    if (!gather && engine.variables.isSharedWith(gatheredVariables)
        && engine.userFunctions.isSharedWith(gatheredFunctions))
        return;
    // Released first, so that the maps are not copied on the first change.
    gatheredVariables = {};
    gatheredFunctions = {};
    engine.variables.clear();
    engine.userFunctions.clear();
    Scanner::apply(symbolSideRecords, engine);
    for (const SymbolBlocks::Block &block : symbolBlocks.blocks())
        Scanner::apply(block.entries, engine);
    gatheredVariables = engine.variables;
    gatheredFunctions = engine.userFunctions;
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
