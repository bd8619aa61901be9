/*
 * Checks when the completion pop-up opens, which rows it offers and in which order. Each test puts
 * text into a Host editor, places the caret, types the last characters so that the editor reacts
 * as it does to a user, and then looks at the completer's pop-up and model. Project names are
 * written straight into the editor's lists, without a project being loaded. The application folder
 * is a temporary one for the whole run.
 */
#include "apppaths.h"
#include "editortestsupport.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>
#include <QTemporaryDir>

using EditorTest::Host;

namespace {

// Gives an empty list when the completer holds another kind of model, so a comparison fails with
// readable output in place of a crash.
QStringList modelLabels(CodeEditor *editor)
{
    auto *model = qobject_cast<QStringListModel *>(editor->completer->model());
    return model ? model->stringList() : QStringList();
}

bool popupShown(CodeEditor *editor)
{
    return editor->completer->popup()->isVisible();
}

} // namespace

class TestCompletionContext : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void sourceOrder();
    void hiddenOrShown_data();
    void hiddenOrShown();
    void memberPrefixListsTheObjectsMembers();
    void constants();
    void parameterOnlyInsideItsFunction();

private:
    // The callback context ("&") reads its rules file from the configuration folder.
    QTemporaryDir appDir;
};

void TestCompletionContext::initTestCase()
{
    QVERIFY(appDir.isValid());
    ZQ::setApplicationDirPathForTests(appDir.path());
}

void TestCompletionContext::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestCompletionContext::sourceOrder()
{
    // The function's brace is left open and the caret is at the end, so the parameter 计甲 and the
    // local 计乙 are both in scope.
    Host host(QStringLiteral("整数 计数全局 = 0\n函数 计算(整数 计甲) {\n    整数 计乙 = 1\n    "));
    CodeEditor *e = host.editor;
    // The third component is filtered out below because its full name does not begin with the
    // typed character; the dot does not start a new word for this match.
    e->componentNames = QStringList {"计时器A", "计时器B", "窗口.计时器C"};
    e->projectGlobalNames = QStringList {"计全局1", "计全局2"};
    e->projectFunctionNames = QStringList {"计项目函数"};
    host.caretToEnd();
    EditorTest::typeInto(e, QStringLiteral("计"));
    QVERIFY(popupShown(e));
    const QStringList labels = modelLabels(e);
    QStringList own;
    int firstEngine = -1;
    int lastEngine = -1;
    for (int i = 0; i < labels.size(); ++i) {
        // A "|" in the label marks the rows that came from the completion engine. The rows the
        // editor adds itself carry no short code here, which is how the two kinds are told apart.
        if (labels.at(i).contains(QLatin1Char('|'))) {
            firstEngine = firstEngine < 0 ? i : firstEngine;
            lastEngine = i;
        } else {
            own.append(labels.at(i));
        }
    }
    // Components and project globals come out in the reverse of the order they were given in: 计时器B
    // before 计时器A, 计全局2 before 计全局1.
    QCOMPARE(own,
             (QStringList {"计时器B", "计时器A", "● 计全局2", "● 计全局1", "◇ 计算", "○ 计数全局",
                           "○ 计乙", "○ 计甲", "◇ 计项目函数"}));
    // Eight of the nine own rows stand before the engine's rows and one after them. With the last
    // engine row at size - 2, the engine's rows must form one unbroken block.
    QVERIFY(firstEngine == 8);
    QCOMPARE(lastEngine, labels.size() - 2);
}

void TestCompletionContext::hiddenOrShown_data()
{
    QTest::addColumn<QString>("text"); // the caret at "|", else at the end
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("shown");
    QTest::newRow("plain word") << ""
                                << "信息" << true;
    QTest::newRow("line comment") << "a = b // "
                                  << "信" << false;
    // The slashes belong to a closed string literal, so they start no comment and completion stays
    // available.
    QTest::newRow("slashes in a string") << "文本 s = \"//\" + "
                                         << "信" << true;
    // The caret sits between the parentheses of a complete raw string. Without the closing part,
    // as in the next row, the text is not treated as a raw string.
    QTest::newRow("raw string") << "x = R\"(|)\""
                                << "信" << false;
    QTest::newRow("unterminated raw string is none") << "x = R\"("
                                                     << "信" << true;
    QTest::newRow("open block comment above") << "/* 开始\n中间\n"
                                              << "信" << false;
    QTest::newRow("closing and a new opening above counts as closed") << "/* a */ x /* b\n*/ /* c\n"
                                                                      << "信" << true;
    QTest::newRow("two slashes after a closed comment") << "/* a */ x // "
                                                        << "信" << false;
    QTest::newRow("closing then opening above") << "/* a\n*/ x /* b */\n"
                                                << "信" << true;
    QTest::newRow("Chinese quote suspends comments") << "输出(“注释/* "
                                                     << "信" << true;
    QTest::newRow("empty word") << "x"
                                << " " << false;
    QTest::newRow("assignment without a word") << "x"
                                               << " = " << false;
    QTest::newRow("assignment with a word") << "x = "
                                            << "信" << true;
    QTest::newRow("ampersand") << "启动线程("
                               << "&" << false;
}

void TestCompletionContext::hiddenOrShown()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, shown);
    // The position is taken before the mark is removed. As the mark is the only "|" in the text,
    // the index still fits afterwards.
    const int caret = text.indexOf(QLatin1Char('|'));
    Host host(QString(text).remove(QLatin1Char('|')));
    if (caret >= 0)
        host.setCaret(caret);
    else
        host.caretToEnd();
    EditorTest::typeInto(host.editor, typed);
    QCOMPARE(popupShown(host.editor), shown);
}

void TestCompletionContext::memberPrefixListsTheObjectsMembers()
{
    // The test registers no component; the name before the dot is all that it supplies for finding
    // the members.
    Host host(QStringLiteral("按钮1."));
    host.caretToEnd();
    EditorTest::typeInto(host.editor, QStringLiteral("文"));
    QVERIFY(popupShown(host.editor));
    QVERIFY(modelLabels(host.editor).contains(QStringLiteral("● 文本|wb")));
    // The stored word is only the part after the dot, so accepting a row replaces that part and
    // leaves the object name in place.
    QCOMPARE(host.editor->completionWord, QStringLiteral("文"));
}

void TestCompletionContext::constants()
{
    Host host(QStringLiteral("整数 计数 = 1\n"));
    CodeEditor *e = host.editor;
    e->projectConstantNames = QStringList {"最大值"};
    e->projectGlobalNames = QStringList {"总数"};
    host.caretToEnd();
    EditorTest::typeInto(e, QStringLiteral("#"));
    QVERIFY(popupShown(e));
    const QStringList labels = modelLabels(e);
    // Guards the four index accesses below.
    QVERIFY(labels.size() > 3);
    // The order is project constant, variable of the text, project global, then rows that start
    // with "#" and have no marker. The short code leaves out the "#": #最大值 has zdz.
    QCOMPARE(labels.at(0), QStringLiteral("◎ #最大值|zdz"));
    QCOMPARE(labels.at(1), QStringLiteral("○ #计数|js"));
    QCOMPARE(labels.at(2), QStringLiteral("○ #总数|zs"));
    QVERIFY(labels.at(3).startsWith(QLatin1Char('#')));
}

void TestCompletionContext::parameterOnlyInsideItsFunction()
{
    Host host(QStringLiteral("函数 求和(整数 总数) {\n    \n}\n"));
    // Block 1 is the indented line in the function body, and 4 steps over its blanks.
    host.setCaret(host.editor->document()->findBlockByNumber(1).position() + 4);
    EditorTest::typeInto(host.editor, QStringLiteral("总"));
    QVERIFY(modelLabels(host.editor).contains(QStringLiteral("○ 总数")));
    // The end of the text lies behind the closing brace, outside the function.
    host.caretToEnd();
    EditorTest::typeInto(host.editor, QStringLiteral("总"));
    // Hidden, or shown without the parameter (a hidden pop-up keeps its last model).
    QVERIFY(!popupShown(host.editor)
            || !modelLabels(host.editor).contains(QStringLiteral("○ 总数")));
}

QTEST_MAIN(TestCompletionContext)
#include "tst_completion_context.moc"
