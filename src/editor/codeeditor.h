#pragma once

// The widget in which the user edits one Z++ source file: a plain-text editor with a line-number
// gutter, breakpoint and error marks, the current line, the bracket pair and the occurrences of
// a selected word laid over the text, a picture or colour behind it, and a completion pop-up fed
// by the completion engine.
//
// The main window creates one per code tab, pushes the user's settings in (font, tab width,
// colour scheme, background picture, current-line highlight, word wrap, gutter visibility),
// writes the project's symbol lists and follows the nine signals. Everything runs on the GUI
// thread.

#include "blockscan.h"
#include "documentsymbols.h"
#include "editortheme.h"
#include "ownnamelabels.h"
#include "sidefiles.h"
#include "sourcecheck.h"
#include "syntaxcolors.h"

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

class AutoCompleter;
class QAbstractItemModel;
class CompletionDelegate;
class LineNumberArea;
class QCompleter;
class QLabel;
class QMenu;
class QTextBlock;
class QTimer;
class SyntaxHighlighter;

// The kind markers that completion labels may begin with ("命 ", "◆ " …), in the order tried.
QStringList completionKindMarkers();
// The built-in commands that completion always completes with "()".
QStringList insertCompletionCommandNames();

// The first control kind word a name starts with (按钮3 -> 按钮), or empty.
QString controlTypeOfName(const QString &name);

// The type words of the outline scan: those that open a declaration (21), those that open a
// parameter (11), and the value types (9); none of them is ever recorded as a name.
const QStringList &outlineDeclarationTypeWords();
const QStringList &outlineParameterTypeWords();
const QStringList &outlineValueTypeWords();

class CodeEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    // The user function whose body holds the caret's line, or empty.
    QString enclosingFunctionName() const;

    // The outline's record of one block, kept from edit to edit.
    // What one line adds to the outline: a header (with or without a parameter list) or a
    // declaration, the latter owned by the function whose body holds it (empty: global).
    struct OutlineEntry
    {
        enum Kind { Header, NameOnlyHeader, Declaration } kind = Declaration;
        QString name;
        QString owner;
        QStringList descriptors;
        QStringList parameterNames;
        bool operator==(const OutlineEntry &other) const;
    };
    // The scan state between lines: the outline's brace depth and function, and the same for
    // the caret's function, which takes a header's name before it counts the braces.
    struct OutlineState
    {
        int depth = 0;
        QString function;
        int enclosingDepth = 0;
        QString enclosing;
        bool operator==(const OutlineState &other) const;
    };
    using OutlineBlocks = BlockScan<OutlineState, QVector<OutlineEntry>>;
    // One block's step of the caret's function, read from the block's text as it stands.
    static void scanEnclosingBlock(const QString &text, OutlineState &state);

    // The colour and optional picture painted behind the transparent text area.
    class EditorBgUnderlay : public QWidget
    {
    public:
        explicit EditorBgUnderlay(QWidget *parent);
        void setBackgroundColor(const QColor &color);
        // Scales the picture to cover the underlay and picks the centred part to draw.
        void updateScaledPixmap();

        QColor backgroundColor {30, 30, 30};
        QString imagePath;
        QPixmap sourcePixmap;
        QPixmap scaledPixmap;
        int sourceX = 0;
        int sourceY = 0;
        int sourceWidth = 0;
        int sourceHeight = 0;
        double opacity = 0.35;

    protected:
        void paintEvent(QPaintEvent *event) override;
        void resizeEvent(QResizeEvent *event) override;
    };

    explicit CodeEditor(QWidget *parent = nullptr);
    // The platform's Replace key, or Ctrl+H where the platform has none (X11).
    static QKeySequence replaceShortcut();
    ~CodeEditor() override;

    // --- what the main window calls ---
    QString filePath() const { return m_filePath; }
    // Stores the path, forgets the normalised-line cache and emits filePathChanged, always.
    void setFilePath(const QString &path);
    // Marks the document unmodified and emits modificationChanged(false).
    void markSaved();
    // Puts the caret at the start of a 1-based line and centres it; nothing for a missing line.
    void goToLine(int line);
    void applySyntaxColors(const SyntaxColors &colors);
    void setEditorFont(const QFont &font);
    void zoomIn();
    void zoomOut();
    void toggleBookmark();
    // Toggles a 1-based line (the caret's line for a negative value).
    void toggleBreakpoint(int line = -1);
    // "// " before the caret's line or every non-empty selected line, or removed again.
    void toggleLineComment();
    // A copy of the caret's line below it, or of the selection right after it.
    void duplicateLine();
    // Tidies every line as the caret leaving it would, then re-indents the whole text by brace
    // depth (reindentText). One undo step; a text that is already formatted is left untouched,
    // without an undo step and with its modified flag. The caret stays on its line and column.
    void formatDocument();
    // The right-click menu as it would be shown (a child of the editor; the caller deletes it).
    QMenu *buildContextMenu();
    void clearErrorMarks();
    void setBackgroundImage(const QString &path, int opacityPercent);
    int lineNumberAreaWidth() const;
    void lineNumberAreaPaintEvent(QPaintEvent *event);
    // The caret's line, the bracket pair at the caret and the occurrences of the selected word.
    void highlightCurrentLineAndBrackets();
    // Finds the partner of the bracket before or after the caret into bracketPos and
    // matchingBracketPos; true when both were found.
    bool findMatchingBracket();

    // --- configuration, written by the main window ---
    int fontPointSize = 12;
    int tabWidth = 4;
    bool wordWrapEnabled = false;
    bool highlightCurrentLineEnabled = true;
    EditorTheme theme;

    // --- marks (1-based lines) ---
    QList<int> bookmarks;
    QList<int> breakpoints;
    QSet<int> compileErrorLines;
    QSet<int> syntaxIssueLines;
    QString selectedWord;
    int bracketPos = -1;
    int matchingBracketPos = -1;

    // --- outline of the document ---
    QStringList globalVariables;
    QStringList userFunctionNames;
    QMap<QString, QStringList> functionLocals;
    QMap<QString, QStringList> userFunctionParams;
    QMap<QString, QList<QStringList>> userFunctionOverloads;
    // The labels of the names above and of the project's, kept while those lists stay the same.
    OwnNameLabels ownNameLabels;

    // --- symbols handed in by the main window ---
    QStringList projectFunctionNames;
    QStringList projectGlobalNames;
    QMap<QString, QString> projectGlobalTypes;
    QStringList projectConstantNames;
    QStringList componentNames;
    QStringList qualifiedComponentNames;
    QString mainWindowName;

    // --- line tracking and guards (0-based block numbers) ---
    int lastCursorLine = -1;
    // Where the caret's handling last ran: line, column, the line's revision and the
    // selection's extent. An edit elsewhere moves the caret's offset in the document, not its
    // place, and a replacement of thousands of words moved it as often.
    struct CaretPlace
    {
        int line = -1;
        int column = -1;
        int revision = -1;
        int selection = 0;
        bool operator==(const CaretPlace &other) const
        {
            return line == other.line && column == other.column && revision == other.revision
                && selection == other.selection;
        }
    };
    CaretPlace lastCaretPlace;
    // What the gutter showed when it was last painted: its rows change only with these (and
    // with scrolling or a new layout, which repaint it whole).
    struct GutterMarks
    {
        int caretLine = -1;
        int lineCount = -1;
        QList<int> breakpoints;
        QSet<int> compileErrorLines;
        QSet<int> syntaxIssueLines;
        bool operator==(const GutterMarks &other) const
        {
            return caretLine == other.caretLine && lineCount == other.lineCount
                && breakpoints == other.breakpoints && compileErrorLines == other.compileErrorLines
                && syntaxIssueLines == other.syntaxIssueLines;
        }
    };
    GutterMarks paintedGutterMarks;
    // The line whose layout keeps its shaped glyphs (-1 for none).
    int shapedCaretLine = -1;
    void keepCaretLineShaped(const QTextBlock &caretBlock);
    GutterMarks currentGutterMarks() const;
    bool normalizeInProgress = false;
    bool undoRedoInProgress = false;
    QMap<int, QString> normalizedLineCache;
    int lastNameWarningLine = -1;
    QString lastNameWarningText;

    // --- parameter hint and inline suggestion ---
    QString lastHintCommand;
    QString inlineSuggestionText;
    int inlineSuggestionReplaceLength = 0;
    QString inlineSuggestionReplacement;
    // Where the suggestion was computed: the caret position and the prefix left of it. Accepting
    // is only allowed while both still hold.
    int inlineSuggestionAnchor = -1;
    QString inlineSuggestionPrefix;
    // Where Escape dismissed a suggestion (block, column and the block's text): none comes back
    // there until the caret moves or that line changes, whatever restarts the computation.
    int dismissedSuggestionBlock = -1;
    int dismissedSuggestionColumn = -1;
    QString dismissedSuggestionLine;

    QColor occurrenceColor {70, 70, 40, 150};
    QColor currentOccurrenceColor {75, 125, 175, 180};

    // --- owned objects (Qt children) ---
    LineNumberArea *lineNumberArea = nullptr;
    SyntaxHighlighter *highlighter = nullptr;
    AutoCompleter *autoCompleter = nullptr;
    QCompleter *completer = nullptr;
    CompletionDelegate *completionDelegate = nullptr; // a child of the completer
    // The typed word the shown completions replace. The completer is given it only when a
    // label begins with it (its row is then made current): most labels begin with a kind
    // marker, and the completer read every row through the model looking for one (some 7 ms
    // for 90,000 rows) at each keystroke.
    QString completionWord;
    EditorBgUnderlay *backgroundUnderlay = nullptr;
    QLabel *paramHintLabel = nullptr;
    QLabel *inlineSuggestionLabel = nullptr;
    QTimer *inlineSuggestionTimer = nullptr;
    // Single-shot, 100 ms: the symbol scan (and the outline's reading) after the text has
    // rested.
    QTimer *symbolScanTimer = nullptr;
    // The side files of the symbol scan, read again only when they change.
    SideFileCache sideFiles;

signals:
    void cursorPositionInfo(int line, int column);
    void modificationChanged(bool modified);
    void filePathChanged(const QString &path);
    void breakpointToggled(int line, bool enabled);
    void commandAtCursor(const QString &commandName);
    void commandHelpRequested(const QString &commandName);
    void findRequested();
    void replaceRequested();
    void editorSyntaxDiagnostics(const QString &filePath, const QList<ZqSyntaxIssue> &issues);

public slots:
    void highlightCurrentLine();

private slots:
    void updateLineNumberAreaWidth(int newBlockCount);
    void updateLineNumberArea(const QRect &rect, int dy);
    void onTextChanged();
    void onCursorPositionChanged();
    void insertCompletion(const QString &completion);
    void updateCompletions();
    void parseCurrentDocument();
    // The live check of the text, reported through editorSyntaxDiagnostics.
    void runSyntaxCheck();
    void updateParamHint();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void setupAppearance();
    void setupCompleter();
    // Installs a model of completion labels. QCompleter gives its pop-up a delegate of its own on
    // every model change, so the row drawing is installed again each time.
    void setCompletionModel(QAbstractItemModel *model);
    void updateSelectedWord();
    void restackUnderlay();
    void appendOccurrenceSelections(QList<QTextEdit::ExtraSelection> &selections) const;
    // Marks the occurrences of the new screen after a scroll or resize.
    void repeatLastRefresh();

    // --- completion ---
    void presentCompletions(const QStringList &labels, const QString &prefix, bool lowered);
    void hideCompletions();
    void presentConstantCompletions(const QString &word);
    void presentPlainWordCompletions(const QString &word, const QString &contextText);
    // The member contexts (object name and dot); false when none applies.
    bool updateMemberCompletions(const QString &linePrefix);
    // 主窗口, a name beginning with 窗口, or the project's main window.
    bool isWindowObjectName(const QString &name) const;
    // The names of the window's own components (none nested deeper), each once.
    QStringList windowComponentsOf(const QString &window) const;
    // The type the document or the project declares for an object, or empty.
    QString memberObjectType(const QString &object) const;
    // After an object and a dot: a window's components, else the object's members.
    void presentObjectMembers(const QString &object);
    // After an object, a dot and the start of a member name.
    void presentPartialMembers(const QString &object, const QString &partial);
    // Function references after "&", in the argument positions the callback rules name.
    void updateCallbackCompletions(const QString &linePrefix, const QString &word);
    // Inserts the label of the pop-up's current (or first) row; false when there is none.
    bool acceptCurrentCompletion();
    void clearInlineSuggestion();
    // Inserts the held suggestion when the caret and the prefix it was computed for are still in
    // place; otherwise forgets it. True when text was inserted.
    bool acceptInlineSuggestion();

    // --- keys ---
    void indentSelectedLines();
    void unindentLines();
    void tabAtCaret();
    void returnPressed();
    // Automatic pairs, stepping over closers, else the base handler and the refreshes.
    void typeCharacter(QKeyEvent *event);
    void hideParamHint();
    // Picks the source of the hint for a called name and shows or hides the label.
    void buildParamHintText(const QString &commandName, int argIndex);
    // Shows the label above the caret (below it near the screen's top); a non-empty command that
    // differs from the last one is announced through commandAtCursor.
    void showParamHint(const QString &html, const QString &announcedCommand);

    // --- features of the editor that plug into the handlers above ---
    // The command name under the caret, for the help panel.
    QString commandNameAtCursor() const;
    // The keyword-as-variable-name check of a line; may warn once per line and text.
    bool checkVariableName(int blockNumber, bool showWarning);
    // Tidies a line the caret has left (or any line with `force`).
    void normalizeLine(int blockNumber, bool force);
    // The block-comment and raw-string state where a line starts.
    struct CommentScan
    {
        bool inBlockComment = false;
        bool inRawString = false;
        QString rawTerminator;
    };
    // Advances `scan` over one line; true when the line starts inside, opens or ends inside a
    // block comment or a raw string literal that spans lines (such lines are never tidied).
    static bool stepCommentScan(const QString &text, CommentScan &scan);
    // normalizeLine for a block whose starting state the caller carries; `scan` leaves it at the
    // next block's start. `declared` (the names never taken for abbreviations) is gathered from
    // the outline when null. The rewrite is an undo step of its own, or with `joinPreviousStep`
    // part of the document's last one. True when it rewrote the line.
    bool normalizeBlock(const QTextBlock &block, bool force, CommentScan &scan,
                        const QSet<QString> *declared, bool joinPreviousStep);
    // The document's and the project's own names.
    QSet<QString> declaredNames();
    // Gives a block the text, editing only what lies between the common start and end, so that
    // the document reports (and the highlighter colours again) that line alone; an undo step of
    // its own, or with `joinPreviousStep` part of the document's last one.
    static void replaceLineText(const QTextBlock &block, const QString &text,
                                bool joinPreviousStep);
    // The completion engine's symbols of the project's side files and the document: the side
    // text and the blocks an edit touched are read again, the others keep what they yielded.
    void scanDocumentSymbols();
    // Recomputes the grey inline suggestion after the caret or the text rested.
    void updateInlineSuggestion();

    QString m_filePath;
    bool lastRefreshHadBrackets = false;
    bool acceptingInlineSuggestion = false;
    // Edits counted since construction, and the count the outline was built at: completion asks
    // for the outline on nearly every key press, and a 20,000-line scan costs several ms.
    quint64 textGeneration = 0;
    quint64 outlineGeneration = quint64(-1);

    // --- the outline kept per block (its records are declared public) ---
    // Reads the blocks an edit made stale. Also when the text rests, so that the first key
    // press after opening a large file does not read all of it; the lists wait for the next
    // parseCurrentDocument.
    void readOutlineBlocks();
    // Rebuilds the lists from the blocks' entries, in document order.
    void rebuildOutlineLists();
    // Gathers an edit since the last live check into one replaced range.
    void noteLiveCheckChange(int position, int removed, int added);

    OutlineBlocks outlineBlocks;
    // Whether a block's entries changed since the lists were rebuilt.
    bool outlineListsStale = false;

    // Whether the lines before block commentWalkBlock (starting at commentWalkStart) leave a
    // block comment open, for completion; -1 once an edit reached before it.
    int commentWalkBlock = -1;
    int commentWalkStart = 0;
    bool commentWalkOpen = false;

    // --- the completion engine's symbol scan kept per block ---
    using SymbolBlocks = BlockScan<DocumentSymbolScanner::State, DocumentSymbolScanner::Records>;
    SymbolBlocks symbolBlocks;
    // The side text the last scan read, what it yielded and the state it ends in (the state the
    // document's first block starts in).
    bool symbolSideRead = false;
    QString symbolSideText;
    DocumentSymbolScanner::Records symbolSideRecords;
    DocumentSymbolScanner::State symbolSideEnd;
    // The engine's types the blocks were read with, and the maps the last gathering left: a
    // change to either from elsewhere makes the scan read everything again, or gather again.
    QStringList symbolScanTypes;
    QMap<QString, QString> gatheredVariables;
    QMap<QString, QString> gatheredFunctions;

    // --- the live check kept from call to call ---
    SourceChecker liveChecker;
    // The range replaced since the last check, in the text of that check; pendingWhole when the
    // edits cannot be told as one range.
    int pendingCheckPosition = -1;
    int pendingCheckRemoved = 0;
    int pendingCheckAdded = 0;
    bool pendingWholeCheck = true;
};
