// What the code editor draws besides the text: the gutter, the decorations laid over the text
// (current line, error lines, bracket pair, occurrences of the selected word) and the background
// underlay, with the geometry that keeps them in place.

#include "codeeditor.h"

#include "bracketbalance.h"
#include "linenumberarea.h"
#include "syntaxhighlighter.h"

#include <QFileInfo>
#include <QPainter>
#include <QResizeEvent>
#include <QTextBlock>

namespace {

// The colour spans the line's full width because FullWidthSelection applies to a cursor without a
// selection. clearSelection() works on the copy held in the result, so the caller's cursor keeps
// its selection.
QTextEdit::ExtraSelection fullWidthSelection(const QTextCursor &at, const QColor &background)
{
    QTextEdit::ExtraSelection selection;
    selection.format.setBackground(background);
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.cursor = at;
    selection.cursor.clearSelection();
    return selection;
}

bool isOpeningBracket(QChar ch)
{
    return ch == QLatin1Char('(') || ch == QLatin1Char('[') || ch == QLatin1Char('{');
}

bool isClosingBracket(QChar ch)
{
    return ch == QLatin1Char(')') || ch == QLatin1Char(']') || ch == QLatin1Char('}');
}

// Expects one of the six bracket characters. The default branch stands for '}', so any other
// character would also come back as '{'; callers test the character first.
QChar partnerOf(QChar ch)
{
    switch (ch.unicode()) {
    case '(':
        return QLatin1Char(')');
    case ')':
        return QLatin1Char('(');
    case '[':
        return QLatin1Char(']');
    case ']':
        return QLatin1Char('[');
    case '{':
        return QLatin1Char('}');
    default:
        return QLatin1Char('{');
    }
}

// Reads through the block that holds the position, so the cost does not grow into building the
// whole plain text for one character. The position must lie within the document.
QChar characterAt(const QTextDocument *document, int position)
{
    const QTextBlock block = document->findBlock(position);
    const int offset = position - block.position();
    const QString text = block.text();
    // The position after a block's last character is its line break.
    return offset < text.size() ? text.at(offset) : QChar(QLatin1Char('\n'));
}

// The partner of the bracket at `index`, walking the document block by block (line breaks are
// never brackets, so this equals a walk over the whole plain text); -1 when the walk runs out.
// Lines whose bracket balance shows that the depth cannot reach 0 inside them are stepped over
// whole.
int searchPartner(const QTextDocument *document, int index, bool forwards)
{
    const QChar bracket = characterAt(document, index);
    const QChar partner = partnerOf(bracket);
    const int pair = bracketPairIndex(bracket);
    // The bracket at the index counts as the first open one and is not scanned again. The lambda
    // below changes this depth by reference, so the count carries over from line to line.
    int depth = 1;
    const QTextBlock start = document->findBlock(index);
    const auto scan = [&](const QTextBlock &block, int from) -> int {
        const QString text = block.text();
        if (forwards) {
            for (int i = from; i < text.size(); ++i) {
                const QChar ch = text.at(i);
                if (ch == bracket)
                    ++depth;
                else if (ch == partner && --depth == 0)
                    return block.position() + i;
            }
        } else {
            // The start is cut to the last character because the caller passes block.length(),
            // which also counts the line break. In an empty line the start becomes -1 and the loop
            // does not run.
            for (int i = qMin(from, text.size() - 1); i >= 0; --i) {
                const QChar ch = text.at(i);
                if (ch == bracket)
                    ++depth;
                else if (ch == partner && --depth == 0)
                    return block.position() + i;
            }
        }
        return -1;
    };
    const int offset = index - start.position();
    // Starts beside the bracket, not on it. A bracket in the first column gives -1 backwards, one
    // in the last column gives the text's size forwards; both make an empty scan, and the search
    // moves on to the neighbouring lines.
    const int found = scan(start, forwards ? offset + 1 : offset - 1);
    if (found >= 0)
        return found;
    QTextBlock block = forwards ? start.next() : start.previous();
    while (block.isValid()) {
        // The cast is unchecked, so user data attached to this document's blocks has to be a
        // BracketBalance. A block without a record is scanned character by character.
        const auto *balance = static_cast<const BracketBalance *>(block.userData());
        if (balance) {
            // Forwards the opening bracket counts +1, backwards the closing one.
            const bool staysOpen = forwards ? depth + balance->minPrefix[pair] > 0
                                            : depth - balance->maxSuffix[pair] > 0;
            // Forwards, the line "a) (b" has a lowest running balance of -1 and a total of 0. At
            // depth 2 it leaves 2 - 1 = 1, so the line is skipped and the depth stays 2; at depth
            // 1 it reaches 0, so the line is scanned and the partner found. The skipped line's
            // total must still be added, or later lines would be judged at a wrong depth.
            if (staysOpen) {
                depth += forwards ? balance->delta[pair] : -balance->delta[pair];
                block = forwards ? block.next() : block.previous();
                continue;
            }
        }
        const int hit = scan(block, forwards ? 0 : block.length());
        if (hit >= 0)
            return hit;
        block = forwards ? block.next() : block.previous();
    }
    return -1;
}

} // namespace

// --- gutter ---

int CodeEditor::lineNumberAreaWidth() const
{
    // Dividing by ten counts the digits: 120 lines go 120, 12, 1 and give 3. The extra 20 pixels
    // leave room for the breakpoint dot on the left and the gap on the right.
    int count = qMax(1, blockCount());
    int digits = 1;
    while (count >= 10) {
        count /= 10;
        ++digits;
    }
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 20;
}

void CodeEditor::updateLineNumberAreaWidth(int)
{
    // Setting the margins lays the viewport and the scroll bars out again even when they stay
    // as they are, and every edit's repaint of the whole viewport comes here.
    const int width = lineNumberAreaWidth();
    if (viewportMargins() != QMargins(width, 0, 0, 0))
        setViewportMargins(width, 0, 0, 0);
}

// The values are given by position, so their order has to follow that of GutterMarks. The caret
// line counts from 0, whereas the line lists hold numbers from 1.
CodeEditor::GutterMarks CodeEditor::currentGutterMarks() const
{
    return {textCursor().blockNumber(), blockCount(), breakpoints, compileErrorLines,
            syntaxIssueLines};
}

void CodeEditor::updateLineNumberArea(const QRect &rect, int dy)
{
    // A scroll moves the pixels already painted and leaves just the uncovered strip to paint.
    // Without a scroll, the gutter is repainted when the whole viewport is, or when the marks
    // differ from those recorded at the last paint.
    if (dy != 0)
        lineNumberArea->scroll(0, dy);
    else if (rect.contains(viewport()->rect()) || !(currentGutterMarks() == paintedGutterMarks))
        lineNumberArea->update(0, rect.y(), lineNumberArea->width(), rect.height());
    // Otherwise a part of the text is repainted (the caret blinking, a keystroke within a line)
    // and the gutter beside it would come out as it is: the same numbers and marks.
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void CodeEditor::lineNumberAreaPaintEvent(QPaintEvent *event)
{
    QPainter painter(lineNumberArea);
    painter.setFont(font());
    painter.fillRect(event->rect(), theme.gutterBackground);

    // Recorded at paint time so that updateLineNumberArea() can compare against what was drawn. A
    // new kind of mark painted here has to join this record, or a change of it would not trigger a
    // repaint from there.
    paintedGutterMarks = currentGutterMarks();
    const int current = paintedGutterMarks.caretLine;
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber() + 1;
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int width = lineNumberArea->width();

    // Walks down from the first visible block, the bottom of one line being the top of the next,
    // and stops below the rectangle to be painted. Hidden blocks are not drawn but still advance
    // the number, so the lines after them keep their document numbers.
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int h = qRound(blockBoundingRect(block).height());
            if (breakpoints.contains(number)) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(220, 50, 47));
                // The radius follows the line height up to 14 pixels: a height of 20 gives 14 / 2
                // - 1 = 6, a height of 10 gives 4. Small lines thus keep the dot within their own
                // row.
                const int r = qMin(h, 14) / 2 - 1;
                painter.drawEllipse(QPoint(8, top + h / 2), r, r);
                painter.setBrush(QColor(255, 100, 90, 100));
                painter.drawEllipse(QPoint(7, top + h / 2 - 1), r / 2, r / 2);
                painter.restore();
            }
            QFont numberFont = font();
            // Errors come before the caret line, so a faulty line stays red while the caret stands
            // on it. These lists are looked up with the number from 1, the caret test below with
            // the block number from 0.
            if (compileErrorLines.contains(number) || syntaxIssueLines.contains(number)) {
                painter.fillRect(QRect(0, top, width, h), QColor(170, 35, 35));
                painter.setPen(QColor(255, 245, 245));
                numberFont.setBold(true);
            } else if (block.blockNumber() == current) {
                painter.fillRect(QRect(0, top, width, h), QColor(20, 92, 170));
                painter.setPen(QColor(255, 255, 255));
                numberFont.setBold(true);
            } else {
                numberFont.setBold(false);
                painter.setPen(theme.lineNumber);
            }
            painter.setFont(numberFont);
            painter.drawText(QRect(0, top, width - 3, h), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(number));
        }
        block = block.next();
        top = bottom;
        bottom = top + (block.isValid() ? qRound(blockBoundingRect(block).height()) : 0);
        ++number;
    }
}

void CodeEditor::toggleBookmark()
{
    const int line = textCursor().blockNumber() + 1;
    if (!bookmarks.contains(line))
        bookmarks.append(line);
    else
        bookmarks.removeAll(line);
    lineNumberArea->update();
}

// A negative line means the caret's line. The list is changed before the signal goes out, so a
// directly connected slot that reads the breakpoints finds the new state.
void CodeEditor::toggleBreakpoint(int line)
{
    if (line < 0)
        line = textCursor().blockNumber() + 1;
    if (!breakpoints.contains(line)) {
        breakpoints.append(line);
        emit breakpointToggled(line, true);
    } else {
        breakpoints.removeAll(line);
        emit breakpointToggled(line, false);
    }
    lineNumberArea->update();
}

// --- decorations over the text ---

void CodeEditor::highlightCurrentLine()
{
    // The list is built anew because setExtraSelections() replaces the previous one as a whole; a
    // decoration left out here disappears from the screen.
    QList<QTextEdit::ExtraSelection> selections;
    if (!isReadOnly() && highlightCurrentLineEnabled && !textCursor().hasSelection())
        selections.append(fullWidthSelection(textCursor(), theme.currentLine));
    for (const int line : qAsConst(compileErrorLines)) {
        if (line <= 0)
            continue;
        // Error lines count from 1 and blocks from 0. A number past the document's end, as after
        // lines were deleted, gives an invalid block and is passed over.
        const QTextBlock block = document()->findBlockByNumber(line - 1);
        if (block.isValid())
            selections.append(fullWidthSelection(QTextCursor(block), QColor(100, 30, 30)));
    }
    appendOccurrenceSelections(selections);
    setExtraSelections(selections);
    // Tells repeatLastRefresh() which of the two refresh methods to run again after the view has
    // moved.
    lastRefreshHadBrackets = false;
}

void CodeEditor::highlightCurrentLineAndBrackets()
{
    QList<QTextEdit::ExtraSelection> selections;
    const QTextCursor caret = textCursor();
    if (!isReadOnly() && highlightCurrentLineEnabled && !caret.hasSelection())
        selections.append(fullWidthSelection(caret, theme.currentLineWithBrackets));

    // Without a highlighter the caret counts as outside a comment. Inside one the search is not
    // run at all, and the positions from an earlier search stay in the fields unused.
    const bool inComment = highlighter && highlighter->isInComment(caret.position());
    if (!inComment && findMatchingBracket()) {
        for (const int position : {bracketPos, matchingBracketPos}) {
            if (position < 0)
                continue;
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(document());
            mark.cursor.setPosition(position);
            // Moving one character on with the anchor kept selects exactly the bracket.
            mark.cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            mark.format.setBackground(QColor(255, 215, 0));
            mark.format.setForeground(QColor(0, 0, 0));
            mark.format.setFontWeight(QFont::Bold);
            selections.append(mark);
        }
    }
    appendOccurrenceSelections(selections);
    setExtraSelections(selections);
    lastRefreshHadBrackets = true;
}

// The character before the caret wins over the one after it. In "(a)" with the caret at 3, the ')'
// at 2 is taken and the backward search finds 0, which is a valid partner. Rely on the two
// position fields after a true result: the early return leaves them as they were.
bool CodeEditor::findMatchingBracket()
{
    const int pos = textCursor().position();
    const int length = document()->characterCount() - 1; // without the final paragraph mark
    if (pos <= 0 || pos > length)
        return false;
    const QTextDocument *doc = document();
    const QChar before = characterAt(doc, pos - 1);
    // At the end of the text there is no following character; the null QChar matches no bracket.
    const QChar after = pos < length ? characterAt(doc, pos) : QChar();

    int index = -1;
    bool forwards = false;
    if (isClosingBracket(before)) {
        index = pos - 1;
    } else if (isOpeningBracket(before)) {
        index = pos - 1;
        forwards = true;
    } else if (isOpeningBracket(after)) {
        index = pos;
        forwards = true;
    } else if (isClosingBracket(after)) {
        index = pos;
    } else {
        bracketPos = -1;
        matchingBracketPos = -1;
        return false;
    }
    // A bracket without a partner leaves its own position here and -1 in the other field. The
    // result is then false, so the caller marks neither.
    bracketPos = index;
    matchingBracketPos = searchPartner(doc, index, forwards);
    return matchingBracketPos >= 0;
}

// The occurrences are marked in the blocks on screen only (a word may occur thousands of times in
// a large file); scrolling and resizing repeat the last refresh, so what the screen shows is the
// same as marking every occurrence of the document.
void CodeEditor::appendOccurrenceSelections(QList<QTextEdit::ExtraSelection> &selections) const
{
    // The guard also keeps the loop below finite: an empty word would match at the same place
    // again and the search would not advance.
    if (selectedWord.isEmpty())
        return;
    const QTextCursor caret = textCursor();
    const int selectionStart = caret.selectionStart();
    const int selectionEnd = caret.selectionEnd();
    const qreal viewportBottom = viewport()->height();
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (blockBoundingGeometry(block).translated(offset).top() > viewportBottom)
            break;
        if (!block.isVisible())
            continue;
        const QString text = block.text();
        // Matches are plain substrings regardless of case, so "int" is also marked inside "Print".
        int at = text.indexOf(selectedWord, 0, Qt::CaseInsensitive);
        while (at >= 0) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(block);
            mark.cursor.setPosition(block.position() + at);
            mark.cursor.setPosition(block.position() + at + selectedWord.size(),
                                    QTextCursor::KeepAnchor);
            // The match that coincides exactly with the caret's selection gets its own colour,
            // which sets the selected occurrence apart from the others.
            const bool isCurrent = mark.cursor.selectionStart() == selectionStart
                && mark.cursor.selectionEnd() == selectionEnd;
            mark.format.setBackground(isCurrent ? currentOccurrenceColor : occurrenceColor);
            selections.append(mark);
            // The search resumes behind the match, so marks do not overlap: "aa" in "aaaa" is
            // found at 0 and 2, not at 1.
            at = text.indexOf(selectedWord, at + selectedWord.size(), Qt::CaseInsensitive);
        }
    }
}

void CodeEditor::repeatLastRefresh()
{
    // With no selected word the decorations do not depend on which blocks are on screen, so there
    // is nothing to renew.
    if (selectedWord.isEmpty())
        return;
    if (lastRefreshHadBrackets)
        highlightCurrentLineAndBrackets();
    else
        highlightCurrentLine();
}

// --- geometry and stacking ---

void CodeEditor::restackUnderlay()
{
    // Each raise() puts its widget on top of its siblings, so the order of the calls gives
    // underlay, text, gutter from bottom to top. The underlay must exist; callers check it.
    backgroundUnderlay->lower();
    viewport()->raise();
    lineNumberArea->raise();
}

void CodeEditor::resizeEvent(QResizeEvent *event)
{
    // The base class goes first because it lays out the viewport, whose new height the occurrence
    // marks at the end depend on.
    QPlainTextEdit::resizeEvent(event);
    if (backgroundUnderlay)
        backgroundUnderlay->setGeometry(rect());
    const QRect cr = contentsRect();
    // The gutter stands in the left margin that updateLineNumberAreaWidth() reserves; both take
    // the width from lineNumberAreaWidth(), so text and gutter do not overlap.
    lineNumberArea->setGeometry(QRect(cr.left(), cr.top(), lineNumberAreaWidth(), cr.height()));
    if (backgroundUnderlay)
        restackUnderlay();
    repeatLastRefresh();
}

void CodeEditor::showEvent(QShowEvent *event)
{
    QPlainTextEdit::showEvent(event);
    if (backgroundUnderlay)
        restackUnderlay();
}

// --- background underlay ---

void CodeEditor::setBackgroundImage(const QString &path, int opacityPercent)
{
    if (!backgroundUnderlay)
        return;
    backgroundUnderlay->imagePath = path.trimmed();
    const QString &trimmed = backgroundUnderlay->imagePath;
    // An empty path, a missing file or an image that cannot be read ends in a null pixmap, and the
    // underlay then shows its plain colour.
    if (!trimmed.isEmpty() && QFileInfo::exists(trimmed))
        backgroundUnderlay->sourcePixmap = QPixmap::fromImage(QImage(trimmed));
    else
        backgroundUnderlay->sourcePixmap = QPixmap();
    backgroundUnderlay->updateScaledPixmap();
    backgroundUnderlay->update();
    // The percentage is clamped before it becomes a fraction: 35 gives 0.35, 150 gives 1.0.
    // update() just queues a repaint, so the paint that follows already sees this value.
    backgroundUnderlay->opacity = qBound(0, opacityPercent, 100) / 100.0;
    backgroundUnderlay->update();
}

CodeEditor::EditorBgUnderlay::EditorBgUnderlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Passing the field to its own setter looks idle but sets the opaque-paint attribute to match
    // the initial colour.
    setBackgroundColor(backgroundColor);
}

void CodeEditor::EditorBgUnderlay::setBackgroundColor(const QColor &color)
{
    backgroundColor = color;
    // An opaque colour covers everything behind the editor: a repaint of the text (each caret
    // blink, each keystroke) then stops here instead of painting the main window, its splitters
    // and tab widgets under the same rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent, color.alpha() == 255);
    update();
}

// Keeps a scaled copy so that painting need not scale. The image covers the widget and its excess
// is cropped evenly: 1000x500 in a widget of 800x600 becomes 1200x600, and sourceX is (1200 - 800)
// / 2 = 200 with sourceY 0. Call it whenever the source or the size changes.
void CodeEditor::EditorBgUnderlay::updateScaledPixmap()
{
    const int w = width();
    const int h = height();
    if (sourcePixmap.isNull() || w <= 0 || h <= 0) {
        scaledPixmap = QPixmap();
        sourceX = sourceY = sourceWidth = sourceHeight = 0;
        return;
    }
    scaledPixmap
        = sourcePixmap.scaled(w, h, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    sourceWidth = qMin(w, scaledPixmap.width());
    sourceHeight = qMin(h, scaledPixmap.height());
    sourceX = qMax(0, (scaledPixmap.width() - sourceWidth) / 2);
    sourceY = qMax(0, (scaledPixmap.height() - sourceHeight) / 2);
}

// The fill has to cover the whole event rectangle: with an opaque colour Qt is told not to paint
// what lies behind, so a gap would show stale pixels.
void CodeEditor::EditorBgUnderlay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Only the part repainted (a caret's width while it blinks), not the whole editor.
    painter.fillRect(event->rect(), backgroundColor);
    if (!sourcePixmap.isNull() && !scaledPixmap.isNull()) {
        // The opacity applies to the image alone, blending it with the colour already filled in at
        // full strength.
        painter.setOpacity(opacity);
        painter.drawPixmap(QPoint(0, 0), scaledPixmap,
                           QRect(sourceX, sourceY, sourceWidth, sourceHeight));
        painter.setOpacity(1.0);
    }
}

void CodeEditor::EditorBgUnderlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scaled copy and its crop fit one widget size, so they are made again here.
    updateScaledPixmap();
}
