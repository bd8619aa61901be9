/*
 * Checks a code editor widget, its gutter, highlighter and background underlay, and the delegate
 * that paints its completion rows. The editor tests build a host around a text, move the caret or
 * select through it, and then read the editor's fields, signals or extra selections. The delegate
 * tests need no editor: they paint one row into an image and probe pixels or count colours in it.
 * Expected values are exact colours, positions and sizes, so a change of a default in the editor
 * or the delegate has to be made here too. Lines of breakpoints, bookmarks and errors count from
 * 1, while text blocks and document positions count from 0.
 */
#include "apppaths.h"
#include "codeeditor.h"
#include "completiondelegate.h"
#include "editortestsupport.h"
#include "linenumberarea.h"
#include "namecatalogue.h"
#include "syntaxhighlighter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

// The shared host, with the bracket marks it shows.
struct Host : EditorTest::Host
{
    using EditorTest::Host::Host;

    // The one-character marks of the bracket pair, as document positions.
    QList<int> goldMarks() const
    {
        // The gold background is what tells bracket marks from current-line, error and occurrence
        // marks in the same list. The positions keep the order of that list, so the tests also fix
        // that the bracket at the caret comes before its partner.
        QList<int> positions;
        for (const QTextEdit::ExtraSelection &selection : editor->extraSelections()) {
            if (selection.format.background().color() == QColor(255, 215, 0))
                positions.append(selection.cursor.selectionStart());
        }
        return positions;
    }
};

// Whether some pixel of the rectangle has exactly this colour.
bool hasColor(const QImage &image, const QRect &area, const QColor &colour)
{
    // Clipping keeps every coordinate inside the image, and an area wholly outside it gives an
    // empty rectangle, so the loops do not run and the answer is false. The bounds are inclusive
    // because QRect::right() is left + width - 1. Comparing rgb() leaves the alpha of either
    // colour out.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                return true;
        }
    }
    return false;
}

// Counts the pixels that match exactly, for checks where a few stray text pixels of the same
// colour must not decide. It clips like hasColor, so an area outside the image counts 0.
int countColor(const QImage &image, const QRect &area, const QColor &colour)
{
    // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    }
    return count;
}

// Paints one completion row of 420 by 40 pixels with the delegate and returns the picture. The
// coordinates probed by the delegate tests refer to this size and to the 12 point font set on the
// painter, so changing either moves what they look for.
QImage paintRow(const QString &label, bool selected = false, const QPalette &palette = QPalette())
{
    QStringListModel model({label});
    CompletionDelegate delegate;
    QImage image(420, 40, QImage::Format_RGB32);
    // A new QImage has undefined contents. Filling it makes pixels that the delegate leaves alone
    // predictable, and black is none of the colours the tests look for.
    image.fill(Qt::black);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 420, 40);
    option.palette = palette;
    option.state = selected ? QStyle::State_Selected : QStyle::State_None;
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPointSize(12);
    painter.setFont(font);
    delegate.paint(&painter, option, model.index(0));
    // The painter has to let go of the image before the image is returned.
    painter.end();
    return image;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase first and
// cleanupTestCase last. A slot named like a test with _data added supplies that test's rows and is
// not a test of its own.
class TestCodeEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void construction();
    void monospaceFontAndTabStop();
    void initialCompletionModel();
    void popupSelectsItsFirstRow();
    void markSaved();
    void setFilePath();
    void goToLine_data();
    void goToLine();
    void zoom();
    void ctrlWheelZooms();
    void cursorPositionInfo();
    void selectedWord_data();
    void selectedWord();
    void occurrences();
    void brackets_data();
    void brackets();
    void bracketMarksAskWithADocumentPosition();
    void bracketPartnerFarAway_data();
    void bracketPartnerFarAway();
    void occurrencesFollowScrolling();
    void currentAndErrorLines();
    void clearErrorMarks();
    void gutterWidth();
    void gutterPainting();
    void gutterClick();
    void bookmarksAndBreakpoints();
    void underlay();
    void applySyntaxColors();
    void queuedDiagnosticsReachAReceiver();

    // The tests from here on work on completion labels, icons, colours and the delegate directly
    // and create no editor.
    void labelParts_data();
    void labelParts();
    void iconPaths_data();
    void iconPaths();
    void iconsLoad();
    void delegateSizeHint();
    void delegatePaintsCommandRow();
    void delegateBadges_data();
    void delegateBadges();
    void invalidMethodColourFallsBack();

private:
    // Lives as long as the test object, so the directory exists for all tests and is removed when
    // the object is destroyed.
    QTemporaryDir appDir;
};

void TestCodeEditor::initTestCase()
{
    // A failed check here makes Qt Test skip all test functions, so none runs without its own
    // application directory. The path is set before the first editor is created.
    QVERIFY(appDir.isValid());
    ZQ::setApplicationDirPathForTests(appDir.path());
    initEditorResources();
}

void TestCodeEditor::cleanupTestCase()
{
    // Runs while appDir still exists, so the override is replaced before its directory is deleted.
    ZQ::setApplicationDirPathForTests(QString());
}

// Pins the state of an editor nobody has touched: defaults, the set-up of its helper widgets and
// their stacking. Other tests start from these values, for example zoom from 12 points and
// gutterPainting from the gutter colour (45, 45, 45).
void TestCodeEditor::construction()
{
    Host host;
    CodeEditor *editor = host.editor;
    QCOMPARE(editor->fontPointSize, 12);
    QCOMPARE(editor->tabWidth, 4);
    QVERIFY(editor->highlightCurrentLineEnabled);
    QCOMPARE(editor->theme.background, QColor(30, 30, 30));
    QCOMPARE(editor->theme.gutterBackground, QColor(45, 45, 45));
    QCOMPARE(editor->bracketPos, -1);
    // Asks a separate editor without a host, because moving the caret changes this field:
    // cursorPositionInfo sees it become 1. The -1 matches no block number, so it stands for no
    // line seen yet.
    QCOMPARE(CodeEditor().lastCursorLine, -1);
    QVERIFY(editor->paramHintLabel->isHidden());
    QVERIFY(editor->paramHintLabel->windowFlags() & Qt::ToolTip);
    QCOMPARE(editor->inlineSuggestionLabel->parentWidget(), editor->viewport());
    QVERIFY(editor->inlineSuggestionTimer->isSingleShot());
    QCOMPARE(editor->inlineSuggestionTimer->interval(), 280);
    QCOMPARE(editor->highlighter->document(), editor->document());
    QCOMPARE(editor->backgroundUnderlay->opacity, 0.35);
    QCOMPARE(editor->completer->completionMode(), QCompleter::UnfilteredPopupCompletion);
    QCOMPARE(editor->completer->caseSensitivity(), Qt::CaseInsensitive);
    QVERIFY(dynamic_cast<CompletionDelegate *>(editor->completer->popup()->itemDelegate()));
    // Without focus the popup leaves the keyboard with the editor while it is open.
    QCOMPARE(editor->completer->popup()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(editor->completer->popup()->minimumWidth(), 420);
    QCOMPARE(editor->completer->popup()->maximumHeight(), 380);

    // Bottom to top: underlay, viewport, gutter.
    const QObjectList children = editor->children();
    // Qt stacks sibling widgets in the order of the children list, later ones on top. indexOf
    // returns -1 for a missing child, which would pass the comparisons below on its own, so the
    // lowest index is also checked against 0.
    const int underlay = children.indexOf(editor->backgroundUnderlay);
    const int viewport = children.indexOf(editor->viewport());
    const int gutter = children.indexOf(editor->lineNumberArea);
    QVERIFY(underlay >= 0 && underlay < viewport && viewport < gutter);
    QCOMPARE(editor->backgroundUnderlay->geometry(), editor->rect());
}

void TestCodeEditor::monospaceFontAndTabStop()
{
    Host host;
    const QFontMetricsF metrics(host.editor->font());
    // The narrowest and the widest Latin letter have the same advance only in a fixed-width font,
    // so this checks the font that was really loaded and not the one asked for.
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')),
             metrics.horizontalAdvance(QLatin1Char('W')));
    // The tab stop is a distance in pixels, not a number of characters: tabWidth, which is 4,
    // times the width of a blank in the current font.
    QCOMPARE(host.editor->tabStopDistance(), 4 * metrics.horizontalAdvance(QLatin1Char(' ')));
    QCOMPARE(host.editor->font().pointSize(), 12);
}

void TestCodeEditor::initialCompletionModel()
{
    Host host;
    auto *model = qobject_cast<QStringListModel *>(host.editor->completer->model());
    QVERIFY(model);
    const QStringList words = model->stringList();
    // The language keywords take the first 40 places in their own order, indexes 0 to 39. The
    // names of the catalogue may stand anywhere, so they are looked up in a set below.
    QCOMPARE(words.mid(0, 40), languageKeywords());
    QCOMPARE(words.first(), QStringLiteral("变量"));
    QCOMPARE(words.at(39), QStringLiteral("模块"));
    const QSet<QString> unique(words.cbegin(), words.cend());
    // A set drops duplicates, so equal sizes prove that no word is offered twice, even where
    // keywords and catalogue names could overlap.
    QCOMPARE(unique.size(), words.size());
    for (const QString &name : qAsConst(builtinNameCatalogue().allNames))
        QVERIFY2(unique.contains(name), qPrintable(name));
    for (const QString &name :
         {QStringLiteral("按钮"), QStringLiteral("关闭()"), QStringLiteral("滑块释放")})
        QVERIFY(unique.contains(name));
}

void TestCodeEditor::popupSelectsItsFirstRow()
{
    Host host;
    QCompleter *completer = host.editor->completer;
    // The completer is the model's parent and so deletes it.
    completer->setModel(new QStringListModel({"甲", "乙", "丙"}, completer));
    // Clears the current row first, so that row 0 below can only come from opening the popup. An
    // invalid index has row -1.
    completer->popup()->setCurrentIndex(QModelIndex());
    completer->complete(QRect(0, 0, 10, 10));
    QVERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->popup()->currentIndex().row(), 0);
    completer->popup()->hide();
}

void TestCodeEditor::markSaved()
{
    Host host;
    QSignalSpy spy(host.editor, &CodeEditor::modificationChanged);
    host.editor->markSaved();
    // The new document is already unmodified, so it reports no change itself. The one signal
    // therefore comes from markSaved, which emits even when nothing changes.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    host.editor->insertPlainText(QStringLiteral("x"));
    QCOMPARE(spy.count(), 2); // the document's own change to true
    spy.clear();
    host.editor->markSaved();
    // Two signals this time: the document's own change from true to false, and the one markSaved
    // emits in any case. Receivers must cope with hearing false twice.
    QCOMPARE(spy.count(), 2);
    QVERIFY(!host.editor->document()->isModified());
}

void TestCodeEditor::setFilePath()
{
    Host host;
    QSignalSpy spy(host.editor, &CodeEditor::filePathChanged);
    host.editor->setFilePath(QStringLiteral("/p/a.zc"));
    // The entry is put in between the two calls, so the second call, with an unchanged path, has
    // to be the one that empties the cache. The same call must also emit filePathChanged again,
    // which makes the count 2.
    host.editor->normalizedLineCache.insert(1, QStringLiteral("x"));
    host.editor->setFilePath(QStringLiteral("/p/a.zc"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("/p/a.zc"));
    QVERIFY(host.editor->normalizedLineCache.isEmpty());
    QCOMPARE(host.editor->filePath(), QStringLiteral("/p/a.zc"));
}

void TestCodeEditor::goToLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("expectedPosition");
    QTest::newRow("second line") << 2 << 4;
    QTest::newRow("last line") << 3 << 8;
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -3 << 1;
    QTest::newRow("beyond") << 4 << 1;
}

void TestCodeEditor::goToLine()
{
    QFETCH(int, line);
    QFETCH(int, expectedPosition);
    Host host(QStringLiteral("abc\ndef\nghi"));
    // Starts at 1 and not at 0, so that a caret left alone can be told from a jump to the start of
    // the first line.
    host.setCaret(1);
    host.editor->goToLine(line);
    QCOMPARE(host.editor->textCursor().position(), expectedPosition);
    QVERIFY(!host.editor->textCursor().hasSelection());
}

// One size drives the editor, the gutter and the inline suggestion label, while the popup keeps
// its own 14 points.
void TestCodeEditor::zoom()
{
    Host host;
    CodeEditor *editor = host.editor;
    const int popupSize = editor->completer->popup()->font().pointSize();
    QCOMPARE(popupSize, 14);
    editor->zoomIn();
    QCOMPARE(editor->fontPointSize, 13);
    QCOMPARE(editor->font().pointSize(), 13);
    QCOMPARE(editor->lineNumberArea->font().pointSize(), 13);
    QCOMPARE(editor->inlineSuggestionLabel->font().pointSize(), 13);
    QCOMPARE(editor->completer->popup()->font().pointSize(), popupSize);
    for (int i = 0; i < 20; ++i)
        editor->zoomOut();
    // Twenty steps down from 13 would end at -7. The size stops at 1, since Qt accepts no point
    // size of 0 or less.
    QCOMPARE(editor->fontPointSize, 1);
    QCOMPARE(editor->font().pointSize(), 1);

    // A font set from outside must carry its size into fontPointSize, or the next zoom step would
    // start from the old one. The tab stop is worked out again from the new blank width.
    QFont big = editor->font();
    big.setPointSize(20);
    editor->setEditorFont(big);
    QCOMPARE(editor->fontPointSize, 20);
    QCOMPARE(editor->tabStopDistance(),
             4 * QFontMetricsF(editor->font()).horizontalAdvance(QLatin1Char(' ')));
}

void TestCodeEditor::ctrlWheelZooms()
{
    Host host;
    // Sends a wheel event with a vertical angle of dy. It goes to the viewport, because that is
    // the widget that receives the wheel in a scroll area. One step only needs the sign: above 0
    // zooms in, anything else zooms out.
    const auto wheel = [&host](int dy, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, dy), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(host.editor->viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    QCOMPARE(host.editor->fontPointSize, 13);
    wheel(0, Qt::ControlModifier); // no vertical movement zooms out
    QCOMPARE(host.editor->fontPointSize, 12);
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(host.editor->fontPointSize, 11);
    // Without Ctrl the wheel must not touch the font, so the size stays at the 11 reached above.
    wheel(-120, Qt::NoModifier);
    QCOMPARE(host.editor->fontPointSize, 11);
}

void TestCodeEditor::cursorPositionInfo()
{
    Host host(QStringLiteral("ab\ncdef"));
    QSignalSpy info(host.editor, &CodeEditor::cursorPositionInfo);
    QSignalSpy command(host.editor, &CodeEditor::commandAtCursor);
    host.setCaret(6);
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toInt(), 2);
    QCOMPARE(info.at(0).at(1).toInt(), 4);
    QCOMPARE(command.count(), 1);
    QCOMPARE(host.editor->lastCursorLine, 1);
    // Moving the caret starts the single-shot timer of the inline suggestion, so the suggestion
    // waits until the caret rests.
    QVERIFY(host.editor->inlineSuggestionTimer->isActive());
}

// A selection counts as a word after trimming if it holds only letters, digits and underscores,
// CJK included, and is at most 100 characters long. Anything else gives an empty word, and the
// rows with 100 and 101 characters fix that limit from both sides.
void TestCodeEditor::selectedWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("word") << "abc"
                          << "abc";
    QTest::newRow("trimmed") << " 变量_1 "
                             << "变量_1";
    QTest::newRow("CJK extension A") << "㐀x"
                                     << "㐀x";
    QTest::newRow("blank inside") << "a b"
                                  << "";
    QTest::newRow("punctuation") << "a,"
                                 << "";
    QTest::newRow("100 characters")
        << QString(100, QLatin1Char('a')) << QString(100, QLatin1Char('a'));
    QTest::newRow("101 characters") << QString(101, QLatin1Char('a')) << "";
}

void TestCodeEditor::selectedWord()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Host host(text + QStringLiteral("\nrest"));
    // Selects just the first line, so the line break and "rest" stay out of the word.
    host.select(0, text.size());
    QCOMPARE(host.editor->selectedWord, expected);
}

// Selecting "abc" marks every occurrence without regard to case or word bounds: 0 is the selection
// itself in blue, 4 is "ABC", and 9 is the "abc" inside "xabcx", which starts at 8.
void TestCodeEditor::occurrences()
{
    Host host(QStringLiteral("abc ABC xabcx"));
    host.select(0, 3);
    QList<QPair<int, QColor>> marks;
    for (const QTextEdit::ExtraSelection &selection : host.editor->extraSelections()) {
        // A current-line mark has a cursor without a selection, so this filter keeps word marks
        // only.
        if (selection.cursor.hasSelection())
            marks.append(
                {selection.cursor.selectionStart(), selection.format.background().color()});
    }
    const QList<QPair<int, QColor>> expected {
        {0, QColor(75, 125, 175, 180)}, {4, QColor(70, 70, 40, 150)}, {9, QColor(70, 70, 40, 150)}};
    QCOMPARE(marks, expected);
    // No current line while a selection is held.
    for (const QTextEdit::ExtraSelection &selection : host.editor->extraSelections())
        QVERIFY(!selection.format.property(QTextFormat::FullWidthSelection).toBool());
}

// The character before the caret is tried first, then the one after it. In "(a)(b)" with the caret
// at 3, the ")" at 2 is taken and not the "(" at 3, and its partner is 0. A bracket without a
// partner keeps its position in bracketPos, has -1 as matchingPos and gets no marks.
void TestCodeEditor::brackets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("bracketPos");
    QTest::addColumn<int>("matchingPos");
    QTest::addColumn<QList<int>>("marks");

    QTest::newRow("closing before the caret wins") << "(a)(b)" << 3 << 2 << 0 << QList<int> {2, 0};
    QTest::newRow("inside an empty pair") << "()" << 1 << 0 << 1 << QList<int> {0, 1};
    QTest::newRow("opening after the caret") << "x(a)" << 1 << 1 << 3 << QList<int> {1, 3};
    QTest::newRow("closing after the caret") << "(a)" << 2 << 2 << 0 << QList<int> {2, 0};
    QTest::newRow("no partner") << "(a" << 1 << 0 << -1 << QList<int> {};
    QTest::newRow("nested") << "{[()]}" << 1 << 0 << 5 << QList<int> {0, 5};
    // The text is ( " ) " with the quotes as characters. The search counts brackets without regard
    // to strings, so the ")" at 2 inside the quotes closes the "(" at 0.
    QTest::newRow("string contents are not skipped")
        << "(\")\"" << 1 << 0 << 2 << QList<int> {0, 2};
    // A line break takes up one position: "{" is at 2, the line "  x" covers 4 to 6, and "}" is at
    // 8.
    QTest::newRow("over lines") << "a\n{\n  x\n}" << 3 << 2 << 8 << QList<int> {2, 8};
    QTest::newRow("backwards over lines") << "(\n\n)" << 4 << 3 << 0 << QList<int> {3, 0};
    QTest::newRow("caret in a comment") << "// (a)" << 4 << -1 << -1 << QList<int> {};
    QTest::newRow("full-width brackets") << "（a）" << 1 << -1 << -1 << QList<int> {};
}

void TestCodeEditor::brackets()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, bracketPos);
    QFETCH(int, matchingPos);
    QFETCH(QList<int>, marks);
    Host host(text);
    host.setCaret(caret);
    QCOMPARE(host.goldMarks(), marks);
    // For the row with a comment only the absence of marks is checked. Its two -1 columns are not
    // compared with the editor.
    if (!text.startsWith(QLatin1String("//"))) {
        QCOMPARE(host.editor->bracketPos, bracketPos);
        QCOMPARE(host.editor->matchingBracketPos, matchingPos);
    }
}

void TestCodeEditor::bracketMarksAskWithADocumentPosition()
{
    // Column 1 of the second line is a position inside the comment of the first line: asked with
    // the column, the pair would be taken for commented out.
    Host host(QStringLiteral("// c\n(a)"));
    // The first line covers 0 to 3 and its line break is 4, so "(" is at 5 and ")" at 7. Caret 6
    // stands just behind the "(".
    host.setCaret(6);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the comma inside the braces.
    QCOMPARE(host.goldMarks(), (QList<int> {5, 7}));
    host.setCaret(2);
    QCOMPARE(host.goldMarks(), QList<int> {});
    QVERIFY(host.editor->highlighter->isInComment(2));
    QVERIFY(!host.editor->highlighter->isInComment(6));
}

// The filler lines are blocks 1 to 300 and the last "}" is block 301. With "}{" on each line the
// first "{" closes in block 1 and the last "}" opens in block 300. With "{" alone there are 301
// opening brackets for a single closing one, so the first stays open. With "}" alone the last "}"
// is the one left over.
void TestCodeEditor::bracketPartnerFarAway_data()
{
    QTest::addColumn<QString>("filler"); // the 300 lines between "函数 f() {" and "}"
    QTest::addColumn<int>("forwardBlock"); // the block of the partner of the first "{", or -1
    QTest::addColumn<int>("backwardBlock"); // the block of the partner of the last "}", or -1
    QTest::newRow("balanced lines") << "x(a[b]){c}" << 301 << 0;
    QTest::newRow("closing and opening on one line") << "}{" << 1 << 300;
    QTest::newRow("opening lines") << "{" << -1 << 300;
    QTest::newRow("closing lines") << "}" << 1 << -1;
}

void TestCodeEditor::bracketPartnerFarAway()
{
    QFETCH(QString, filler);
    QFETCH(int, forwardBlock);
    QFETCH(int, backwardBlock);
    QStringList lines {QStringLiteral("函数 f() {")};
    for (int i = 0; i < 300; ++i)
        lines.append(filler);
    lines.append(QStringLiteral("}"));
    Host host(lines.join(QLatin1Char('\n')));
    const QTextDocument *document = host.editor->document();
    // Turns a position into its block number but keeps -1, so that a missing partner can be
    // compared like a block.
    const auto blockOf = [document](int position) {
        return position < 0 ? -1 : document->findBlock(position).blockNumber();
    };
    // Document positions and QString::size() both count UTF-16 units, so the length of the first
    // line is the caret position behind its last character.
    const int open = lines.first().size(); // after the "{"
    // The last line is just "}", so the start of its block is the position of the bracket, and the
    // caret goes one further.
    const int close = document->lastBlock().position();
    host.setCaret(open);
    QCOMPARE(host.editor->bracketPos, open - 1);
    QCOMPARE(blockOf(host.editor->matchingBracketPos), forwardBlock);
    host.setCaret(close + 1);
    QCOMPARE(host.editor->bracketPos, close);
    QCOMPARE(blockOf(host.editor->matchingBracketPos), backwardBlock);
    // The block alone does not show the column. In "}{" the partner must be the "{" at column 1,
    // which lastIndexOf finds. Rows that expect block 0 or no partner are checked by block number
    // alone.
    if (backwardBlock > 0) {
        const QTextBlock partner = document->findBlockByNumber(backwardBlock);
        QCOMPARE(host.editor->matchingBracketPos,
                 partner.position() + int(partner.text().lastIndexOf(QLatin1Char('{'))));
    }
}

void TestCodeEditor::occurrencesFollowScrolling()
{
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines.append(QStringLiteral("abc %1").arg(i));
    Host host(lines.join(QLatin1Char('\n')));
    host.select(0, 3);
    // Reads the marks afresh at each call, because scrolling replaces the editor's extra
    // selections. Block numbers are enough here, as "abc" stands once in each line.
    const auto markedBlocks = [&host] {
        QSet<int> blocks;
        for (const QTextEdit::ExtraSelection &selection : host.editor->extraSelections()) {
            if (selection.cursor.hasSelection())
                blocks.insert(selection.cursor.blockNumber());
        }
        return blocks;
    };
    QVERIFY(markedBlocks().contains(0));
    QVERIFY(markedBlocks().contains(5));
    // The selection stays in block 0 while the view jumps to the end, so marks on block 399 show
    // that scrolling alone refreshes them.
    host.editor->verticalScrollBar()->setValue(host.editor->verticalScrollBar()->maximum());
    QVERIFY(markedBlocks().contains(399));
    // Every block on screen is marked.
    const int first = host.editor->cursorForPosition(QPoint(0, 0)).blockNumber();
    // The view is at its very end, so all blocks from the topmost visible one to 399 are on screen
    // and none may lack its mark.
    for (int block = first; block < 400; ++block)
        QVERIFY2(markedBlocks().contains(block), qPrintable(QString::number(block)));
}

void TestCodeEditor::currentAndErrorLines()
{
    Host host(QStringLiteral("a\nb\nc"));
    CodeEditor *editor = host.editor;
    // Error lines count from 1: 2 colours block 1, while 0, -1 and 99 name no line of this text
    // and must be passed over.
    editor->compileErrorLines = {2, 0, -1, 99};
    editor->highlightCurrentLine();
    QList<QPair<int, QColor>> lines;
    for (const QTextEdit::ExtraSelection &selection : editor->extraSelections()) {
        QVERIFY(selection.format.property(QTextFormat::FullWidthSelection).toBool());
        lines.append({selection.cursor.blockNumber(), selection.format.background().color()});
    }
    // The order matters too: the current line comes first and the error line after it. In Qt a
    // later extra selection is drawn over an earlier one.
    QCOMPARE(lines,
             (QList<QPair<int, QColor>> {{0, QColor(40, 40, 40)}, {1, QColor(100, 30, 30)}}));

    // A caret refresh draws no error lines.
    host.setCaret(4);
    // The single mark left is that of the current line. The error list itself is kept, and the
    // next call of highlightCurrentLine draws it again.
    QCOMPARE(editor->extraSelections().size(), 1);

    editor->highlightCurrentLineEnabled = false;
    editor->highlightCurrentLine();
    QCOMPARE(editor->extraSelections().size(), 1); // the error line only
    editor->highlightCurrentLineEnabled = true;
    // A read-only editor shows no current line even with the option on. The error list is emptied
    // first, so that any mark left could only be the current line.
    editor->setReadOnly(true);
    editor->compileErrorLines.clear();
    editor->highlightCurrentLine();
    QVERIFY(editor->extraSelections().isEmpty());
}

// Any edit drops both lists, the compiler's errors and the findings of the live check, since their
// line numbers belong to the text before the edit.
void TestCodeEditor::clearErrorMarks()
{
    Host host(QStringLiteral("a\nb"));
    host.editor->compileErrorLines = {1};
    host.editor->syntaxIssueLines = {2};
    host.editor->insertPlainText(QStringLiteral("x"));
    QVERIFY(host.editor->compileErrorLines.isEmpty());
    QVERIFY(host.editor->syntaxIssueLines.isEmpty());
}

void TestCodeEditor::gutterWidth()
{
    Host host;
    const int nine = host.editor->fontMetrics().horizontalAdvance(QLatin1Char('9'));
    QCOMPARE(host.editor->lineNumberAreaWidth(), nine + 20);
    host.editor->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"));
    QCOMPARE(host.editor->lineNumberAreaWidth(), nine + 20);
    QCOMPARE(host.editor->lineNumberArea->sizeHint(), QSize(nine + 20, 0));
    host.editor->appendPlainText(QStringLiteral("10"));
    QCOMPARE(host.editor->lineNumberAreaWidth(), 2 * nine + 20);
    // The viewport starts behind the frame and the left margin, so without the frame its x is the
    // margin reserved for the gutter. It has to follow when the width grows, or text would lie
    // under the numbers.
    QCOMPARE(host.editor->viewport()->x() - host.editor->frameWidth(), 2 * nine + 20);
    host.editor->lineNumberArea->hide();
    // The width depends on the text and font only, not on whether the gutter is shown.
    QCOMPARE(host.editor->lineNumberAreaWidth(), 2 * nine + 20);
}

void TestCodeEditor::gutterPainting()
{
    Host host(QStringLiteral("a\nb\nc\nd"));
    CodeEditor *editor = host.editor;
    editor->breakpoints = {1, 2, 3};
    editor->syntaxIssueLines = {3};
    editor->compileErrorLines = {4};
    host.setCaret(2); // line 2
    // Lets pending layout and paint events finish before the gutter is grabbed, so the picture
    // shows the new lists and caret.
    QApplication::processEvents();
    const QImage image = editor->lineNumberArea->grab().toImage();

    // cursorRect gives viewport coordinates, and its y is used for the gutter as well because both
    // share the same top. The x of 8 lies inside the dot and the boxes.
    const auto lineCentre = [editor](int block) {
        const QTextCursor at(editor->document()->findBlockByNumber(block));
        return QPoint(8, editor->cursorRect(at).center().y());
    };
    // Line 1: the red dot (below its highlight) on the gutter colour.
    QCOMPARE(image.pixelColor(lineCentre(0) + QPoint(0, 3)).rgb(), QColor(220, 50, 47).rgb());
    QCOMPARE(image.pixelColor(QPoint(image.width() - 1, lineCentre(0).y())).rgb(),
             QColor(45, 45, 45).rgb());
    // Line 2, the caret's: the blue box covers the dot.
    QCOMPARE(image.pixelColor(lineCentre(1)).rgb(), QColor(20, 92, 170).rgb());
    // Line 3, a finding of the live check: the red box covers the dot.
    QCOMPARE(image.pixelColor(lineCentre(2)).rgb(), QColor(170, 35, 35).rgb());
    // Line 4, a compiler error.
    QCOMPARE(image.pixelColor(lineCentre(3)).rgb(), QColor(170, 35, 35).rgb());
    // The number is drawn in the box's pen colour.
    const QRect secondLine(0, lineCentre(1).y() - 6, image.width(), 12);
    QVERIFY(hasColor(image, secondLine, QColor(255, 255, 255)));
}

void TestCodeEditor::gutterClick()
{
    Host host(QStringLiteral("a\nb\nc"));
    CodeEditor *editor = host.editor;
    QSignalSpy toggled(editor, &CodeEditor::breakpointToggled);
    const QTextBlock third = editor->document()->findBlockByNumber(2);
    const int y = editor->cursorRect(QTextCursor(third)).center().y();
    // The right button must change neither breakpoints nor caret. It is tried first, while both
    // are still in their initial state.
    QTest::mouseClick(editor->lineNumberArea, Qt::RightButton, {}, QPoint(5, y));
    QCOMPARE(toggled.count(), 0);
    QCOMPARE(editor->textCursor().blockNumber(), 0);
    QTest::mouseClick(editor->lineNumberArea, Qt::LeftButton, {}, QPoint(5, y));
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.at(0).at(0).toInt(), 3);
    QCOMPARE(editor->textCursor().blockNumber(), 2);
    QCOMPARE(editor->textCursor().positionInBlock(), 0);
    QCOMPARE(editor->breakpoints, QList<int> {3});
}

void TestCodeEditor::bookmarksAndBreakpoints()
{
    Host host(QStringLiteral("a\nb"));
    CodeEditor *editor = host.editor;
    host.setCaret(2);
    editor->toggleBookmark();
    QCOMPARE(editor->bookmarks, QList<int> {2});
    editor->toggleBookmark();
    QVERIFY(editor->bookmarks.isEmpty());

    QSignalSpy toggled(editor, &CodeEditor::breakpointToggled);
    // Without an argument the line of the caret is meant, here 2, so the next call with an
    // explicit 2 turns the same breakpoint off again.
    editor->toggleBreakpoint();
    editor->toggleBreakpoint(2);
    editor->toggleBreakpoint(50); // beyond the document, kept as given
    QCOMPARE(toggled.count(), 3);
    // The signal carries the line and whether it now has a breakpoint.
    QCOMPARE(toggled.at(0), (QVariantList {2, true}));
    QCOMPARE(toggled.at(1), (QVariantList {2, false}));
    QCOMPARE(toggled.at(2), (QVariantList {50, true}));
    QCOMPARE(editor->breakpoints, QList<int> {50});
}

// Covers how a background picture is scaled and cut, how its opacity is limited, and what happens
// when the file cannot be loaded.
void TestCodeEditor::underlay()
{
    Host host;
    CodeEditor::EditorBgUnderlay *underlay = host.editor->backgroundUnderlay;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(path));

    // The size is fixed before the picture is set, since the scaled size and the offsets below
    // derive from it.
    underlay->resize(200, 200);
    // The blanks around the path must be trimmed. The second argument is a percentage, limited to
    // 0 to 100, so 150 becomes an opacity of 1.0 and the -5 further down becomes 0.0.
    host.editor->setBackgroundImage(QStringLiteral("  ") + path + QStringLiteral(" "), 150);
    QCOMPARE(underlay->imagePath, path);
    // The picture is scaled to cover the area with its proportions kept: 200/400 is 0.5 and
    // 200/100 is 2, so the larger factor 2 gives 800 by 200.
    QCOMPARE(underlay->scaledPixmap.size(), QSize(800, 200));
    // The overhang is cut evenly on both sides: (800 - 200) / 2 = 300. In height the picture fits
    // exactly, which leaves 0.
    QCOMPARE(underlay->sourceX, 300);
    QCOMPARE(underlay->sourceY, 0);
    QCOMPARE(underlay->sourceWidth, 200);
    QCOMPARE(underlay->sourceHeight, 200);
    QCOMPARE(underlay->opacity, 1.0);

    host.editor->setBackgroundImage(dir.filePath(QStringLiteral("missing.png")), -5);
    // A file that fails to load must also remove the picture shown before, while its path is kept
    // as given.
    QVERIFY(underlay->sourcePixmap.isNull());
    QVERIFY(underlay->scaledPixmap.isNull());
    QCOMPARE(underlay->sourceWidth, 0);
    QCOMPARE(underlay->opacity, 0.0);
    QCOMPARE(underlay->imagePath, dir.filePath(QStringLiteral("missing.png")));

    const QImage painted = underlay->grab().toImage();
    // With no picture the underlay still fills its area with the background colour of the theme.
    QCOMPARE(painted.pixelColor(100, 100).rgb(), QColor(30, 30, 30).rgb());
}

void TestCodeEditor::applySyntaxColors()
{
    Host host(QStringLiteral("如果"));
    SyntaxColors colors = colorSchemeByName(QStringLiteral("Dracula"));
    host.editor->applySyntaxColors(colors);
    QCOMPARE(host.editor->theme.background, QColor(0x28, 0x2A, 0x36));
    QCOMPARE(host.editor->theme.currentLineWithBrackets, QColor(0x44, 0x47, 0x5A));
    // The gutter colour is not part of what the scheme changes, so it keeps its default.
    QCOMPARE(host.editor->theme.gutterBackground, QColor(45, 45, 45));
    QCOMPARE(host.editor->backgroundUnderlay->backgroundColor, QColor(0x28, 0x2A, 0x36));
    QCOMPARE(host.editor->palette().color(QPalette::Text), QColor(0xF8, 0xF8, 0xF2));
    // The viewport lies above the underlay. An opaque base colour would hide the picture beneath
    // it, so the new palette must leave it transparent.
    QCOMPARE(host.editor->viewport()->palette().color(QPalette::Base), QColor(Qt::transparent));
    // A highlighter works through the layout's extra formats and not through the text's own
    // character formats, so these are read from the first block. The keyword is one run and gives
    // exactly one range.
    QVERIFY(host.editor->highlighter->colors == colors);
    const QVector<QTextLayout::FormatRange> formats
        = host.editor->document()->begin().layout()->formats();
    QCOMPARE(formats.size(), 1);
    QCOMPARE(formats.first().format.foreground().color(), QColor(0xFF, 0x79, 0xC6));
}

void TestCodeEditor::queuedDiagnosticsReachAReceiver()
{
    Host host;
    QList<ZqSyntaxIssue> received;
    QString receivedPath;
    // Declared after the two variables the lambda refers to, so it is destroyed before them. Its
    // end also cuts the connection, so no late call can reach a variable that is gone.
    QObject receiver;
    connect(
        host.editor, &CodeEditor::editorSyntaxDiagnostics, &receiver,
        [&](const QString &path, const QList<ZqSyntaxIssue> &issues) {
            receivedPath = path;
            received = issues;
        },
        Qt::QueuedConnection);
    emit host.editor->editorSyntaxDiagnostics(QStringLiteral("a.zc"),
                                              {{3, 2, QStringLiteral("括号不匹配")}});
    // A queued signal is delivered by the event loop, so nothing may have arrived yet.
    // QTRY_COMPARE then runs the loop until the call comes or its time is up.
    QVERIFY(received.isEmpty());
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(receivedPath, QStringLiteral("a.zc"));
    QCOMPARE(received.first().line, 3);
    QCOMPARE(received.first().message, QStringLiteral("括号不匹配"));
    // A queued connection copies the arguments and has to know their types by name. An
    // unregistered type would have the call dropped at run time with no more than a warning.
    QVERIFY(QMetaType::type("QList<ZqSyntaxIssue>") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("ZqSyntaxIssue") != QMetaType::UnknownType);
}

// A label reads as marker, blank, name, bar, secondary text. One character followed by a blank is
// taken as a marker, even a Latin letter, provided a name follows: "○ " stays whole as the name.
void TestCodeEditor::labelParts_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("secondary");
    QTest::addColumn<QString>("bareName");
    QTest::newRow("marker and initials") << "◆ 信息框|xxk"
                                         << "◆"
                                         << "信息框"
                                         << "xxk"
                                         << "信息框";
    QTest::newRow("marker alone") << "○ "
                                  << ""
                                  << "○ "
                                  << ""
                                  << "";
    QTest::newRow("two characters") << "ab"
                                    << ""
                                    << "ab"
                                    << ""
                                    << "ab";
    QTest::newRow("Latin marker") << "a b"
                                  << "a"
                                  << "b"
                                  << ""
                                  << "b";
    QTest::newRow("only a secondary") << "|abc"
                                      << ""
                                      << ""
                                      << "abc"
                                      << "";
    // The split takes off the leading "x " and leaves "○ 名" as the name. Only completionLabelName
    // removes the second prefix, so the two functions differ here.
    QTest::newRow("inner prefix removed once") << "x ○ 名|m"
                                               << "x"
                                               << "○ 名"
                                               << "m"
                                               << "名";
    // Only the first bar separates, so a later one stays in the secondary text.
    QTest::newRow("second bar kept") << "■ a|b|c"
                                     << "■"
                                     << "a"
                                     << "b|c"
                                     << "a";
}

void TestCodeEditor::labelParts()
{
    QFETCH(QString, label);
    QFETCH(QString, marker);
    QFETCH(QString, name);
    QFETCH(QString, secondary);
    QFETCH(QString, bareName);
    const CompletionLabelParts parts = splitCompletionLabel(label);
    QCOMPARE(parts.marker, marker);
    QCOMPARE(parts.name, name);
    QCOMPARE(parts.secondary, secondary);
    QCOMPARE(completionLabelName(label), bareName);
}

// Several markers share one icon, as a Chinese character or as a symbol. An empty marker and
// unknown ones such as "方" or "a" end at the icon "other" and do not fail.
void TestCodeEditor::iconPaths_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("file");
    const QList<QPair<QString, QString>> rows {
        {"", "other"},    {"⧉", "external"},   {"命", "fn"},       {"◆", "fn"},
        {"◇", "fn"},      {"★", "fn"},         {"▸", "method"},    {"属", "prop"},
        {"●", "prop"},    {"事", "event"},     {"⚡", "event"},     {"关", "keyword"},
        {"▶", "keyword"}, {"型", "type"},      {"■", "type"},      {"变", "var"},
        {"○", "var"},     {"件", "component"}, {"□", "component"}, {"段", "snippet"},
        {"✦", "snippet"}, {"常", "const"},     {"#", "const"},     {"◎", "const"},
        {"方", "other"},  {"a", "other"}};
    for (const auto &row : rows)
        QTest::newRow(qPrintable(row.first.isEmpty() ? QStringLiteral("empty") : row.first))
            << row.first << row.second;
}

void TestCodeEditor::iconPaths()
{
    QFETCH(QString, marker);
    QFETCH(QString, file);
    QCOMPARE(completionIconPath(marker), QStringLiteral(":/icons/completion/%1.svg").arg(file));
}

void TestCodeEditor::iconsLoad()
{
    // These are the file names that iconPaths expects, so together the two tests show that every
    // path handed out there leads to a picture that loads.
    const QStringList files {"fn",  "method",    "prop",    "event", "keyword",  "type",
                             "var", "component", "snippet", "const", "external", "other"};
    for (const QString &file : files) {
        QSvgRenderer renderer(QStringLiteral(":/icons/completion/%1.svg").arg(file));
        QVERIFY2(renderer.isValid(), qPrintable(file));
        // The external icon is drawn on a grid of 64 units and the others on 16. The delegate has
        // to scale by the view box and not by a fixed size.
        QCOMPARE(renderer.viewBox(),
                 file == QLatin1String("external") ? QRect(0, 0, 64, 64) : QRect(0, 0, 16, 16));
    }
}

// The delegate raises a row to at least 40 pixels: a height of 22 becomes 40, while 48 is kept.
// The width passes through unchanged.
void TestCodeEditor::delegateSizeHint()
{
    QStandardItemModel model;
    auto *small = new QStandardItem(QStringLiteral("a"));
    small->setData(QSize(100, 22), Qt::SizeHintRole);
    auto *tall = new QStandardItem(QStringLiteral("b"));
    tall->setData(QSize(100, 48), Qt::SizeHintRole);
    model.appendRow(small);
    model.appendRow(tall);
    CompletionDelegate delegate;
    const QStyleOptionViewItem option;
    QCOMPARE(delegate.sizeHint(option, model.index(0, 0)), QSize(100, 40));
    QCOMPARE(delegate.sizeHint(option, model.index(1, 0)), QSize(100, 48));
}

void TestCodeEditor::delegatePaintsCommandRow()
{
    // Colours taken from the settings are kept between calls, so they are reset to make the row
    // independent of what ran before.
    resetCompletionColorsForTests();
    const QImage image = paintRow(QStringLiteral("◆ 信息框|xxk"));
    // The blue kind box with the fn icon, the name in the command colour, the initials in grey at
    // the right, no badge.
    QCOMPARE(image.pixelColor(7, 20).rgb(), QColor(30, 100, 180).rgb());
    // The icon lies in the inner 18 by 18 pixels of the box, from x 11 to 28. The probe at x 7
    // above hits the box beside it.
    QVERIFY(hasColor(image, QRect(11, 11, 18, 18), QColor(0x7e, 0xc4, 0xff)));
    QFont font;
    font.setPointSize(12);
    // Measured with the 12 point font that paintRow uses. The search area ends with the name, so
    // the grey initials at the right cannot match.
    const int nameWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("信息框"));
    QVERIFY(hasColor(image, QRect(43, 0, nameWidth, 40), QColor(0x56, 0x9C, 0xD6)));
    QVERIFY(hasColor(image, QRect(360, 0, 52, 40), QColor(120, 120, 120)));
    QVERIFY(!hasColor(image, QRect(43, 0, 360, 40), QColor(60, 170, 180)));
    // Taken between name and initials near the top edge, where neither text nor box covers the
    // row's background. The selected row is probed at the same x.
    QCOMPARE(image.pixelColor(200, 2).rgb(), QColor(37, 37, 38).rgb());

    const QImage selected = paintRow(QStringLiteral("◆ 信息框|xxk"), true);
    QCOMPARE(selected.pixelColor(200, 0).rgb(), QColor(0, 90, 160).rgb());
}

void TestCodeEditor::delegateBadges_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("boxFill");
    QTest::addColumn<QColor>("badgeFill"); // invalid: no badge
    QTest::addColumn<QColor>("iconColour");
    QTest::newRow("method") << "▸ 关闭" << QColor(30, 120, 130) << QColor(45, 45, 48)
                            << QColor(0x7e, 0xe8, 0xdc);
    QTest::newRow("property") << "● 标题" << QColor(50, 130, 170) << QColor(45, 45, 48)
                              << QColor(0x9c, 0xe7, 0xff);
    QTest::newRow("event") << "⚡ 单击" << QColor(160, 130, 40) << QColor(45, 45, 48)
                           << QColor(0xff, 0xd6, 0x66);
    QTest::newRow("external") << "⧉ 外部命令" << QColor(70, 70, 70) << QColor(45, 45, 45)
                              << QColor(255, 255, 255);
    // The star shares the icon of the commands, as its icon colour shows, but has the neutral grey
    // box and no badge.
    QTest::newRow("star") << "★ 收藏" << QColor(80, 80, 80) << QColor() << QColor(0x7e, 0xc4, 0xff);
    QTest::newRow("Latin marker") << "a b" << QColor(80, 80, 80) << QColor()
                                  << QColor(0xb0, 0xb0, 0xb0);
}

void TestCodeEditor::delegateBadges()
{
    QFETCH(QString, label);
    QFETCH(QColor, boxFill);
    QFETCH(QColor, badgeFill);
    QFETCH(QColor, iconColour);
    const QImage image = paintRow(label);
    QCOMPARE(image.pixelColor(7, 20).rgb(), boxFill.rgb());
    QVERIFY(hasColor(image, QRect(11, 11, 18, 18), iconColour));
    // The badge's interior, right of the name (a few text pixels may share the colour).
    const QRect rightOfName(60, 0, 300, 40);
    // Both badge greys are counted together, so a row meant to have none fails with either of
    // them. More than 40 pixels count as a badge, which leaves room for smoothed text that happens
    // to hit the same grey.
    const int badgePixels = countColor(image, rightOfName, QColor(45, 45, 48))
        + countColor(image, rightOfName, QColor(45, 45, 45));
    QCOMPARE(badgePixels > 40, badgeFill.isValid());
    // Which of the two greys was painted is checked only now, since the sum above accepts both.
    if (badgeFill.isValid())
        QVERIFY(countColor(image, rightOfName, badgeFill) > 40);
}

void TestCodeEditor::invalidMethodColourFallsBack()
{
    {
        // The inner scope ends the life of the QSettings object, which writes the values to the
        // file before the colours are read again.
        QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Editor/completion_color_method"), QStringLiteral("kein"));
        settings.setValue(QStringLiteral("Editor/completion_color_variable"),
                          QStringLiteral("#102030"));
    }
    // From here on completionColors() answers with the values just written.
    resetCompletionColorsForTests();
    // "kein" names no colour, so the entry stays invalid and is not replaced while loading. The
    // fallback is left to the painting. Entries missing from the file keep their defaults, as the
    // command colour shows.
    QVERIFY(!completionColors().method.isValid());
    QCOMPARE(completionColors().variable, QColor(0x10, 0x20, 0x30));
    QCOMPARE(completionColors().command, QColor(0x56, 0x9C, 0xD6));

    QPalette palette;
    // A green that no completion colour uses, so finding it in the name proves that the palette's
    // text colour stands in for the invalid one. On a selected row the name turns white instead.
    palette.setColor(QPalette::Text, QColor(0, 255, 0));
    const QImage plain = paintRow(QStringLiteral("▸ 关闭关闭"), false, palette);
    QVERIFY(hasColor(plain, QRect(43, 0, 80, 40), QColor(0, 255, 0)));
    const QImage selected = paintRow(QStringLiteral("▸ 关闭关闭"), true, palette);
    QVERIFY(hasColor(selected, QRect(43, 0, 80, 40), QColor(255, 255, 255)));
    // The variable colour of the settings reaches a variable row.
    const QImage variable = paintRow(QStringLiteral("○ 计数器"));
    QVERIFY(hasColor(variable, QRect(43, 0, 80, 40), QColor(0x10, 0x20, 0x30)));
    // The file goes first and the reset follows, so that the next reading of the colours finds the
    // defaults again and not the values of this test.
    QFile::remove(ZQ::settingsIniPath());
    resetCompletionColorsForTests();
}

// Supplies a main with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestCodeEditor)
#include "tst_codeeditor.moc"
