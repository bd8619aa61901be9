// What an edit lays out and repaints in the code editor: an edit within a coloured line lays out
// that line again and repaints it alone, and the layout after a run of edits is the layout of the
// same text laid out afresh. The gutter's rows follow the caret and the marks on screen.

#include "codeeditor.h"
#include "editortestsupport.h"
#include "linenumberarea.h"

#include <QFile>
#include <QScreen>
#include <QTextBlock>
#include <QtTest>

using EditorTest::Host;

namespace {

QString sourceText()
{
    QFile file(QStringLiteral(ZQ_SOURCE_DIR "/tests/build/data/allkinds/main.zc"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The caret at the end of the first line that contains `anchor`.
void caretToEndOfLineWith(Host &host, const QString &anchor)
{
    const int at = host.text().indexOf(anchor);
    QVERIFY2(at >= 0, qPrintable(anchor));
    QTextCursor cursor(host.editor->document()->findBlock(at));
    cursor.movePosition(QTextCursor::EndOfBlock);
    host.editor->setTextCursor(cursor);
}

// Each block's number of lines and height, and the document's size.
QStringList layoutOf(CodeEditor *editor)
{
    QStringList rows;
    for (QTextBlock block = editor->document()->firstBlock(); block.isValid();
         block = block.next()) {
        const QRectF box = editor->document()->documentLayout()->blockBoundingRect(block);
        rows << QStringLiteral("%1: %2 lines, %3 high")
                    .arg(block.blockNumber())
                    .arg(block.layout()->lineCount())
                    .arg(box.height());
    }
    rows << QStringLiteral("size %1x%2")
                .arg(editor->document()->documentLayout()->documentSize().width())
                .arg(editor->document()->documentLayout()->documentSize().height());
    return rows;
}

QImage onScreen(QWidget *widget)
{
    return widget->screen()->grabWindow(widget->window()->winId()).toImage();
}

// The colour the gutter shows on screen beside the text line `block`.
QColor gutterColourOf(CodeEditor *editor, int block)
{
    const QTextCursor at(editor->document()->findBlockByNumber(block));
    const QPoint inGutter(editor->lineNumberArea->width() - 2, editor->cursorRect(at).center().y());
    const QPoint inWindow = editor->lineNumberArea->mapTo(editor->window(), inGutter);
    return onScreen(editor).pixelColor(inWindow);
}

} // namespace

class TestRepaint : public QObject
{
    Q_OBJECT

private slots:
    void editsMatchAFreshLayout_data();
    void editsMatchAFreshLayout();
    void keyInAColouredLineRepaintsThatLine_data();
    void keyInAColouredLineRepaintsThatLine();
    void typingLeavesTheWindowBehindAlone();
    void gutterFollowsTheCaretAndTheMarks();
};

void TestRepaint::editsMatchAFreshLayout_data()
{
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("wrap");

    // Keys typed at the end of the anchor's line: \r is Return, \b Backspace, \x7f Delete.
    QTest::newRow("characters in a call") << "输出(\"标签 \""
                                          << "+ 到文本(1) " << false;
    // Qt's highlighter colours the next line again after a deletion.
    QTest::newRow("backspaces at a line's end") << "标签1.文本 = \"标签乙\""
                                                << "\b\b\b\b" << false;
    QTest::newRow("a line break") << "复选框1.选中 = 真"
                                  << "\r如果 (真) {" << false;
    QTest::newRow("two lines joined") << "复选框1.选中 = 真"
                                      << "\x7f" << false;
    QTest::newRow("a comment opened") << "进度条1.设置范围(0, 200)"
                                      << " /* 到下面" << false;
    // Wrapped, the line grows by a line of its own: its height changes.
    QTest::newRow("a wrapped line grows")
        << "进度条1.增加(50)" << QStringLiteral("，很长的注释").repeated(12) << true;
    QTest::newRow("a wrapped line shrinks")
        << "下拉框1.查找项目(\"绿\")))" << QString(60, QLatin1Char('\b')) << true;
}

void TestRepaint::editsMatchAFreshLayout()
{
    QFETCH(QString, anchor);
    QFETCH(QString, keys);
    QFETCH(bool, wrap);
    const QString text = sourceText();
    QVERIFY(!text.isEmpty());
    const auto mode = wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;

    Host edited(text);
    edited.editor->setLineWrapMode(mode);
    QApplication::processEvents();
    caretToEndOfLineWith(edited, anchor);
    for (const QChar ch : keys) {
        if (ch == QLatin1Char('\r'))
            QTest::keyClick(edited.editor, Qt::Key_Return);
        else if (ch == QLatin1Char('\b'))
            QTest::keyClick(edited.editor, Qt::Key_Backspace);
        else if (ch == QChar(0x7f))
            QTest::keyClick(edited.editor, Qt::Key_Delete);
        else
            edited.type(QString(ch));
    }
    QApplication::processEvents();
    QVERIFY(edited.text() != text);

    Host fresh(edited.text());
    fresh.editor->setLineWrapMode(mode);
    QApplication::processEvents();
    QCOMPARE(layoutOf(edited.editor), layoutOf(fresh.editor));
}

void TestRepaint::keyInAColouredLineRepaintsThatLine_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");

    QTest::newRow("a character") << int(Qt::Key_unknown) << "x";
    QTest::newRow("a backspace") << int(Qt::Key_Backspace) << "";
}

void TestRepaint::keyInAColouredLineRepaintsThatLine()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    Host host(sourceText());
    QApplication::processEvents();
    caretToEndOfLineWith(host, QStringLiteral("滑块1.设置单步进(2)"));
    QApplication::processEvents();
    // The caret's line and the next (Qt's highlighter colours it again after a deletion).
    const QTextBlock caretBlock = host.editor->textCursor().block();
    const QRect line = host.editor->cursorRect(QTextCursor(caretBlock))
                           .united(host.editor->cursorRect(QTextCursor(caretBlock.next())))
                           .adjusted(0, -2, 0, 2);
    QSignalSpy requests(host.editor, &QPlainTextEdit::updateRequest);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QApplication::sendEvent(host.editor, &press);
    QVERIFY(!requests.isEmpty());
    for (const QList<QVariant> &request : qAsConst(requests)) {
        const QRect rect = request.at(0).toRect();
        QCOMPARE(request.at(1).toInt(), 0);
        QVERIFY2(rect.top() >= line.top() && rect.bottom() <= line.bottom(),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height())));
    }
}

void TestRepaint::typingLeavesTheWindowBehindAlone()
{
    Host host(sourceText());
    QApplication::processEvents();
    caretToEndOfLineWith(host, QStringLiteral("滑块1.设置单步进(2)"));
    QApplication::processEvents();

    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } behind;
    host.window.installEventFilter(&behind);
    host.type(QStringLiteral("x"));
    QTest::keyClick(host.editor, Qt::Key_Backspace);
    QApplication::processEvents();
    QCOMPARE(behind.paints, 0);

    // A translucent background lets the window show through again.
    SyntaxColors colors;
    colors.background = QColor(30, 30, 30, 128);
    host.editor->applySyntaxColors(colors);
    QApplication::processEvents();
    behind.paints = 0;
    host.type(QStringLiteral("x"));
    QApplication::processEvents();
    QVERIFY(behind.paints > 0);
}

void TestRepaint::gutterFollowsTheCaretAndTheMarks()
{
    Host host(QStringLiteral("整数 a = 1\n整数 b = 2\n整数 c = 3\n整数 d = 4"));
    CodeEditor *editor = host.editor;
    const QColor caretBox(20, 92, 170);
    const QColor errorBox(170, 35, 35);
    const QColor plain(45, 45, 45);
    host.setCaret(0);
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QTRY_COMPARE(gutterColourOf(editor, 0), caretBox);

    // The caret moves to line 3: the box moves with it.
    host.setCaret(editor->document()->findBlockByNumber(2).position() + 2);
    QTRY_COMPARE(gutterColourOf(editor, 2), caretBox);
    QCOMPARE(gutterColourOf(editor, 0), plain);

    // A compiler error on the caret's own line and on another, set as the main window sets
    // them (the caret stays where it is).
    editor->compileErrorLines = {2, 3};
    editor->highlightCurrentLine();
    QTRY_COMPARE(gutterColourOf(editor, 1), errorBox);
    QTRY_COMPARE(gutterColourOf(editor, 2), errorBox);

    // Typing clears the marks: the caret's box comes back.
    host.type(QStringLiteral("x"));
    QTRY_COMPARE(gutterColourOf(editor, 2), caretBox);
    QCOMPARE(gutterColourOf(editor, 1), plain);
}

QTEST_MAIN(TestRepaint)
#include "tst_repaint.moc"
