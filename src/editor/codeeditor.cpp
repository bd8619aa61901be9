/*
 * Builds the editor widget and reacts to the caret, text, focus, wheel and scrolling. The
 * constructor installs the document first, then the helper objects, and connects signals last, so
 * that no slot meets a missing helper. From then on the caret handler does much of the work: it
 * compares the new place with the remembered one, checks and tidies the line just left, and
 * restarts the suggestion timer. Scans and suggestions run from single-shot timers, so that typing
 * does not wait for them. Colours and fonts are held in several widgets at once, and the setters
 * here keep them in step.
 */
#include "codeeditor.h"

#include "autocompleter.h"
#include "completiondelegate.h"
#include "editordocumentlayout.h"
#include "editornamelists.h"
#include "linenumberarea.h"
#include "namecatalogue.h"
#include "syntaxhighlighter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

namespace {

void registerEditorMetaTypes()
{
    // The initialiser of a function-local static runs once per process, so further editors skip
    // the registration. Qt needs the types registered by name to carry the issue list of
    // editorSyntaxDiagnostics through a queued connection.
    static const bool registered = [] {
        qRegisterMetaType<ZqSyntaxIssue>("ZqSyntaxIssue");
        qRegisterMetaType<QList<ZqSyntaxIssue>>("QList<ZqSyntaxIssue>");
        return true;
    }();
    Q_UNUSED(registered);
}

bool isSelectableWordChar(QChar ch)
{
    const ushort code = ch.unicode();
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || (code >= 0x3400 && code <= 0x4DBF)
        || (code >= 0x4E00 && code <= 0x9FFF);
}

} // namespace

CodeEditor::CodeEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    registerEditorMetaTypes();
    auto *textDocument = new QTextDocument(this);
    // QPlainTextEdit works only with a document whose layout is a plain-text one, so the layout is
    // installed before setDocument. The highlighter and the document connections below attach to
    // this document, which is why it comes ahead of them.
    textDocument->setDocumentLayout(new EditorDocumentLayout(textDocument));
    setDocument(textDocument);
    lineNumberArea = new LineNumberArea(this);
    highlighter = new SyntaxHighlighter(document());
    autoCompleter = new AutoCompleter(this);
    autoCompleter->loadCompletionSources();
    autoCompleter->rebuildPinyinCache();

    // This needs lineNumberArea, which it raises, and it creates backgroundUnderlay.
    // setupCompleter follows because the pop-up's font is derived from the editor font set here.
    setupAppearance();
    setupCompleter();

    paramHintLabel = new QLabel(this);
    paramHintLabel->setWindowFlags(Qt::ToolTip);
    paramHintLabel->setTextFormat(Qt::RichText);
    paramHintLabel->setStyleSheet(
        QStringLiteral("QLabel { background-color: #3C3C3C; color: #D4D4D4; border: 1px solid "
                       "#555; padding: 4px 8px; border-radius: 3px; }"));
    paramHintLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    paramHintLabel->setFocusPolicy(Qt::NoFocus);
    paramHintLabel->hide();

    symbolScanTimer = new QTimer(this);
    symbolScanTimer->setSingleShot(true);
    symbolScanTimer->setInterval(100);
    connect(symbolScanTimer, &QTimer::timeout, this, [this] {
        scanDocumentSymbols();
        readOutlineBlocks();
    });

    // Each start() begins the 280 ms again, so a run of caret moves ends in one computation, after
    // the last of them.
    inlineSuggestionTimer = new QTimer(this);
    inlineSuggestionTimer->setSingleShot(true);
    inlineSuggestionTimer->setInterval(280);
    connect(inlineSuggestionTimer, &QTimer::timeout, this, &CodeEditor::updateInlineSuggestion);

    // As a child of the viewport the label is positioned in the same coordinates as the text. It
    // ignores the mouse, so a click on the grey text still reaches the editor and places the
    // caret.
    inlineSuggestionLabel = new QLabel(viewport());
    inlineSuggestionLabel->setFont(font());
    inlineSuggestionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    inlineSuggestionLabel->setFocusPolicy(Qt::NoFocus);
    inlineSuggestionLabel->setStyleSheet(
        QStringLiteral("color: #6B6B6B; background: transparent;"));
    inlineSuggestionLabel->hide();

    // A scroll moves the text away from under the label, so a shown suggestion is computed again.
    // Without one, scrolling starts no work.
    const auto restartSuggestionOnScroll = [this](int) {
        if (!inlineSuggestionText.isEmpty())
            inlineSuggestionTimer->start();
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, restartSuggestionOnScroll);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CodeEditor::repeatLastRefresh);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, restartSuggestionOnScroll);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            &CodeEditor::onCursorPositionChanged);
    connect(this, &QPlainTextEdit::selectionChanged, this, &CodeEditor::updateSelectedWord);
    // Slots run in the order of connection: the old error marks are gone before onTextChanged
    // handles the edit.
    connect(this, &QPlainTextEdit::textChanged, this, &CodeEditor::clearErrorMarks);
    connect(this, &QPlainTextEdit::textChanged, this, &CodeEditor::onTextChanged);
    // Every edit makes the blocks it touched stale; the outline reads them again only when
    // someone asks for it, and the live check examines the gathered range.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                // The outline remembers the generation it was built at, so comparing the two
                // numbers tells whether the text has changed since.
                ++textGeneration;
                outlineBlocks.noteChange(document(), position, added);
                symbolBlocks.noteChange(document(), position, added);
                // The remembered comment state covers only the text before commentWalkStart. With
                // a start of 500, an edit at 120 discards it, while one at 500 or later leaves it
                // valid.
                if (position < commentWalkStart)
                    commentWalkBlock = -1;
                noteLiveCheckChange(position, removed, added);
            });
    connect(document(), &QTextDocument::modificationChanged, this,
            &CodeEditor::modificationChanged);

    // The left margin keeps the text clear of the gutter, which is drawn beside the viewport and
    // not in it.
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
    highlightCurrentLine();
    if (backgroundUnderlay) {
        backgroundUnderlay->setGeometry(rect());
        restackUnderlay();
    }
}

CodeEditor::~CodeEditor() = default;

void CodeEditor::setupAppearance()
{
    QFont editorFont(QStringLiteral("Consolas"), fontPointSize);
    // Consolas is missing on most systems other than Windows: the hint picks a monospace family
    // in its place.
    editorFont.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    editorFont.setFixedPitch(true);
    setFont(editorFont);
    // The tab stop is a distance in pixels, not a number of columns: 4 columns of an 8-pixel space
    // give 32. It must therefore be computed again whenever the font changes, as setEditorFont
    // does.
    setTabStopDistance(tabWidth * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));

    theme.background = QColor(30, 30, 30);
    theme.text = QColor(212, 212, 212);
    theme.gutterBackground = QColor(45, 45, 45);
    theme.lineNumber = QColor(133, 133, 133);
    theme.currentLine = QColor(40, 40, 40);
    theme.currentLineWithBrackets = QColor(40, 40, 40);

    backgroundUnderlay = new EditorBgUnderlay(this);
    backgroundUnderlay->setBackgroundColor(theme.background);
    backgroundUnderlay->lower();

    // The editor and its viewport must not fill their own background, and the Base colour below is
    // transparent, or they would cover the underlay that paints the colour and picture.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);

    QPalette viewportPalette = viewport()->palette();
    viewportPalette.setColor(QPalette::Base, Qt::transparent);
    viewportPalette.setColor(QPalette::Text, theme.text);
    viewport()->setPalette(viewportPalette);
    QPalette editorPalette = palette();
    editorPalette.setColor(QPalette::Text, theme.text);
    setPalette(editorPalette);

    // Stacking from bottom to top is now underlay, viewport, gutter. The underlay was lowered
    // above, and raising the gutter last keeps it over the viewport.
    viewport()->raise();
    lineNumberArea->raise();
}

void CodeEditor::setupCompleter()
{
    completer = new QCompleter(this);
    completer->setWidget(this);
    // The completer shows the rows of its model as they are, without matching them against a
    // prefix. Whoever installs a model has to choose and order its labels beforehand.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completionDelegate = new CompletionDelegate(completer);
    completer->popup()->setItemDelegate(completionDelegate);

    ensureBuiltinCommandCatalogue();
    QStringList words = languageKeywords();
    words += builtinNameCatalogue().allNames;
    words += controlTypeNameList();
    words += propertyNameList();
    words += eventNameList();
    // The same word may occur in several of these lists; it keeps the place of its first
    // appearance.
    words.removeDuplicates();
    setCompletionModel(new QStringListModel(words, completer));

    connect(completer, QOverload<const QString &>::of(&QCompleter::activated), this,
            &CodeEditor::insertCompletion);

    if (QAbstractItemView *view = completer->popup()) {
        view->setFocusPolicy(Qt::NoFocus);
        if (auto *list = qobject_cast<QListView *>(view)) {
            QFont popupFont = font();
            // A font sized in pixels reports a point size of -1, hence the fallbacks. Otherwise
            // the pop-up is two points larger than the editor but at least 12: an editor at 12
            // gives 14, one at 8 gives 12.
            if (popupFont.pointSize() > 0)
                popupFont.setPointSize(qMax(popupFont.pointSize() + 2, 12));
            else if (popupFont.pointSizeF() > 0)
                popupFont.setPointSizeF(qMax(popupFont.pointSizeF() + 1.5, 12.0));
            else
                popupFont.setPointSize(12);
            list->setFont(popupFont);
            // With uniform sizes the view measures one row and applies its height to the rest,
            // which matters for long lists.
            list->setUniformItemSizes(true);
            list->setMinimumWidth(420);
            list->setMinimumHeight(36);
            list->setMaximumHeight(380);
        }
    }
    // The pop-up must not take the focus, or typing would stop reaching the editor. The event
    // filter lets eventFilter see when it is shown.
    completer->popup()->setFocusPolicy(Qt::NoFocus);
    completer->popup()->installEventFilter(this);
}

void CodeEditor::setCompletionModel(QAbstractItemModel *model)
{
    completer->setModel(model);
    completer->popup()->setItemDelegate(completionDelegate);
}

void CodeEditor::setFilePath(const QString &path)
{
    m_filePath = path;
    normalizedLineCache.clear();
    emit filePathChanged(path);
}

void CodeEditor::markSaved()
{
    // Qt reports a change of the flag only when it really changes, and the constructor forwards
    // that. The explicit signal below also reaches listeners when the document was already
    // unmodified; after a real change they hear it twice.
    document()->setModified(false);
    emit modificationChanged(false);
}

void CodeEditor::goToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line < 1 || !block.isValid())
        return;
    QTextCursor cursor(block);
    setTextCursor(cursor);
    centerCursor();
}

void CodeEditor::setEditorFont(const QFont &newFont)
{
    setFont(newFont);
    // Zooming counts on from this size, so it has to follow a font set from outside. The gutter
    // and the suggestion label are given the font as well, to keep their rows and glyphs level
    // with the text.
    fontPointSize = newFont.pointSize();
    setTabStopDistance(tabWidth * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));
    if (lineNumberArea)
        lineNumberArea->setFont(newFont);
    if (inlineSuggestionLabel)
        inlineSuggestionLabel->setFont(newFont);
}

void CodeEditor::zoomIn()
{
    fontPointSize += 1;
    QFont zoomed = font();
    zoomed.setPointSize(fontPointSize);
    setEditorFont(zoomed);
}

void CodeEditor::zoomOut()
{
    // One point is the smallest size, since Qt rejects a point size of 0 or less.
    if (fontPointSize <= 1)
        return;
    fontPointSize -= 1;
    QFont zoomed = font();
    zoomed.setPointSize(fontPointSize);
    setEditorFont(zoomed);
}

void CodeEditor::applySyntaxColors(const SyntaxColors &colors)
{
    if (backgroundUnderlay)
        backgroundUnderlay->setBackgroundColor(colors.background);
    QPalette editorPalette = palette();
    editorPalette.setColor(QPalette::Text, colors.text);
    setPalette(editorPalette);
    QPalette viewportPalette = viewport()->palette();
    // Base stays transparent here too; the scheme's background reaches the screen through the
    // underlay alone.
    viewportPalette.setColor(QPalette::Base, Qt::transparent);
    viewportPalette.setColor(QPalette::Text, colors.text);
    viewport()->setPalette(viewportPalette);

    theme.background = colors.background;
    theme.text = colors.text;
    theme.currentLine = colors.currentLine;
    theme.currentLineWithBrackets = colors.currentLine;

    // The order matters: the formats are derived from the colours, and rehighlight then applies
    // those formats to the whole document.
    highlighter->colors = colors;
    highlighter->applyColorsToFormats();
    highlighter->rehighlight();

    // The current-line bar holds the colour it was made with, so it is rebuilt from the updated
    // theme.
    highlightCurrentLine();
    lineNumberArea->update();
}

void CodeEditor::onCursorPositionChanged()
{
    const QTextCursor cursor = textCursor();
    // The last field is the signed extent of the selection: anchor 10 and caret 14 give -4, no
    // selection gives 0. Extending a selection thus counts as a new place even where line and
    // column agree.
    const CaretPlace place {cursor.blockNumber(), cursor.positionInBlock(),
                            cursor.block().revision(), cursor.anchor() - cursor.position()};
    if (place == lastCaretPlace)
        return;
    lastCaretPlace = place;
    emit cursorPositionInfo(cursor.blockNumber() + 1, cursor.columnNumber() + 1);
    updateParamHint();
    emit commandAtCursor(commandNameAtCursor());

    const int current = cursor.blockNumber();
    // lastCursorLine is -1 until the first call, when no line has been left yet. Moves within one
    // line skip the check and the tidying.
    if (lastCursorLine >= 0 && lastCursorLine != current) {
        const int left = lastCursorLine;
        checkVariableName(left, true);
        const auto mayNormalize = [this] {
            return !normalizeInProgress && !undoRedoInProgress && document()->isUndoRedoEnabled();
        };
        if (mayNormalize()) {
            // The tidying edits the text, so it waits until this caret signal has been handled.
            // The conditions are tested again after 50 ms, because an undo or another tidying may
            // have begun meanwhile.
            QTimer::singleShot(50, this, [this, left, mayNormalize] {
                if (mayNormalize())
                    normalizeLine(left, false);
            });
        }
    }
    lastCursorLine = current;
    keepCaretLineShaped(cursor.block());
    highlightCurrentLineAndBrackets();
    // A suggestion belongs to the caret place it was computed for.
    if (!acceptingInlineSuggestion && !inlineSuggestionText.isEmpty())
        clearInlineSuggestion();
    inlineSuggestionTimer->start();
}

void CodeEditor::keepCaretLineShaped(const QTextBlock &caretBlock)
{
    // Qt shapes a line anew for each drawing and drops the glyphs after it; the caret's line is
    // drawn at every blink of the caret and after every key, and measured for the caret's place
    // as often. Its layout keeps its glyphs until the caret leaves it (the line left is found by
    // number: its block may have gone with an edit).
    if (caretBlock.blockNumber() == shapedCaretLine)
        return;
    // The number is -1 at first and may lie past the end after a deletion; both give an invalid
    // block, and there is no cache to switch off.
    const QTextBlock left = document()->findBlockByNumber(shapedCaretLine);
    if (left.isValid() && left.layout())
        left.layout()->setCacheEnabled(false);
    if (caretBlock.layout())
        caretBlock.layout()->setCacheEnabled(true);
    shapedCaretLine = caretBlock.blockNumber();
}

void CodeEditor::updateSelectedWord()
{
    const QString text = textCursor().selectedText().trimmed();
    selectedWord.clear();
    // Blanks around the word are tolerated, but not inside it. A selection across lines holds
    // paragraph separators, which are no word characters, so it marks nothing; neither does one
    // above 100 characters.
    if (!text.isEmpty() && text.size() <= 100
        && std::all_of(text.cbegin(), text.cend(), isSelectableWordChar))
        selectedWord = text;
    highlightCurrentLineAndBrackets();
}

void CodeEditor::clearErrorMarks()
{
    // This runs at each text change, so without marks it returns before rebuilding the highlights
    // and repainting the gutter.
    if (compileErrorLines.isEmpty() && syntaxIssueLines.isEmpty())
        return;
    compileErrorLines.clear();
    syntaxIssueLines.clear();
    highlightCurrentLine();
    lineNumberArea->update();
}

bool CodeEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The first row is made current as the pop-up appears, so that a row is selected from the
    // start. The event is only observed and still goes on to the base class.
    if (completer && watched == completer->popup() && event->type() == QEvent::Show) {
        QAbstractItemModel *model = completer->completionModel();
        if (model && model->rowCount() > 0) {
            const QModelIndex first = model->index(0, completer->completionColumn());
            if (first.isValid())
                completer->popup()->setCurrentIndex(first);
        }
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void CodeEditor::mousePressEvent(QMouseEvent *event)
{
    if (!isReadOnly() && event->button() == Qt::LeftButton) {
        // Focus already held by the editor or a child of it is left alone. Otherwise the editor
        // takes it before the base class handles the press and places the caret.
        QWidget *focused = QApplication::focusWidget();
        if (focused != this && !isAncestorOf(focused))
            setFocus(Qt::MouseFocusReason);
    }
    QPlainTextEdit::mousePressEvent(event);
}

void CodeEditor::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomIn();
        else
            zoomOut();
        // Accepting and returning keeps the same wheel turn from scrolling the text as well.
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

void CodeEditor::focusInEvent(QFocusEvent *event)
{
    if (completer)
        completer->setWidget(this);
    QPlainTextEdit::focusInEvent(event);
    // Losing the focus hid the hint, so it is worked out again for the caret shortly after the
    // focus returns.
    QTimer::singleShot(50, this, &CodeEditor::updateParamHint);
}

void CodeEditor::focusOutEvent(QFocusEvent *event)
{
    const int block = textCursor().blockNumber();
    // The second argument suppresses the warning here, unlike when the caret moves to another
    // line.
    checkVariableName(block, false);
    // The user left the line only when the focus moved within this window. Another window
    // taking the focus (the program just started by Run, a dialog of another application) or a
    // menu leaves the line as it is: tidied then, a saved file would turn modified out of sight
    // and the IDE would ask to save it on exit.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        normalizeLine(block, false);
    // The zero delay lets the check run once this event has been handled, so it reads the text as
    // normalizeLine left it.
    QTimer::singleShot(0, this, &CodeEditor::runSyntaxCheck);
    if (paramHintLabel)
        paramHintLabel->hide();
    clearInlineSuggestion();
    QPlainTextEdit::focusOutEvent(event);
}

void CodeEditor::paintEvent(QPaintEvent *event)
{
    // Nothing is drawn in addition to the base class: the background comes from the underlay, a
    // widget that paints itself.
    QPlainTextEdit::paintEvent(event);
}
