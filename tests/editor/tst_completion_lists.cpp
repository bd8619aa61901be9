// The plain-word and member completion lists, label by label and in order, for words that reach
// every way of gathering and ranking: prefixes, pinyin initials, a Chinese prefix with initials,
// "_" abbreviations, the fixed abbreviations, names in several sources at once, names that
// initials never match, and case. The expected lists are in data/completion_lists.txt, one
// block per case: a line "## <case>", then one label per line.

#include "autocompleter.h"
#include "completiontestsupport.h"
#include "editortestsupport.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QStringListModel>
#include <QTimer>

using EditorTest::Host;

namespace {

// Globals, a function with parameters and locals (the caret's), names with "_", a drawing
// command, a type with a member and a variable of it.
const char16_t documentText[] = u"整数 计数 = 0\n"
                                u"整数 计数全局 = 0\n"
                                u"文本 Ab = \"\"\n"
                                u"文本 ab_cd = \"\"\n"
                                u"整数 x_y = 1\n"
                                u"函数 计算(整数 计甲, 文本 js) {\n"
                                u"    整数 计乙 = 1\n"
                                u"    整数 jsq = 2\n"
                                u"    \n"
                                u"}\n"
                                u"函数 绘图_画线() {\n"
                                u"}\n"
                                u"函数 取文本长度2() {\n"
                                u"}\n"
                                u"类 学生 {\n"
                                u"    属性 整数 年龄\n"
                                u"}\n"
                                u"学生 小明\n";
constexpr int caretLine = 8;

QMap<QString, QStringList> expectedLists()
{
    QFile file(CompletionTest::dataPath(QStringLiteral("completion_lists.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QString, QStringList> lists;
    QString current;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("## "))) {
            current = line.mid(3);
            lists.insert(current, {});
        } else if (!current.isEmpty() && !line.isEmpty()) {
            lists[current].append(line);
        }
    }
    return lists;
}

} // namespace

class TestCompletionLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameListsAsBefore_data();
    void sameListsAsBefore();
    void keptLabelsFollowChanges();

private:
    QMap<QString, QStringList> expected;
};

void TestCompletionLists::initTestCase()
{
    CompletionTest::useFixtureCatalogue();
    CompletionTest::loadFixtureRegistry();
    expected = expectedLists();
    QVERIFY(!expected.isEmpty());
}

void TestCompletionLists::cleanupTestCase()
{
    CompletionTest::useCatalogue({});
}

void TestCompletionLists::sameListsAsBefore_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("oddNames");
    const char16_t *const cases[] = {
        u"计",     u"计数",        u"计s", u"j",  u"js",   u"JS",    u"jsq",    u"jx",
        u"ht",     u"绘图h",       u"a",   u"Ab", u"ab_c", u"x_y",   u"qwbcd",  u"xm",
        u"nl",     u"静",          u"jm",  u"zs", u"zsh",  u"小明.", u"小明.n", u"按钮1.w",
        u"按钮1.", u"整数 甲 = j", u"取",  u"bm", u"b",    u"xz",
    };
    for (const char16_t *typed : cases) {
        const QString text = QString::fromUtf16(typed);
        QTest::newRow(qPrintable(text)) << text << false;
    }
    // Project and component names that hold a "|" or begin with a marker, as labels do.
    for (const char16_t *typed : {u"计", u"j", u"js"}) {
        const QString text = QString::fromUtf16(typed);
        QTest::newRow(qPrintable(QStringLiteral("odd names, ") + text)) << text << true;
    }
}

void TestCompletionLists::sameListsAsBefore()
{
    QFETCH(QString, typed);
    QFETCH(bool, oddNames);
    Host host(QString::fromUtf16(documentText));
    CodeEditor *e = host.editor;
    // Names that several sources hold (计数, 计算), a component name with an owner, names with
    // ASCII letters only.
    e->projectGlobalNames = QStringList {"计全局1", "计数", "计划", "bm"};
    e->projectFunctionNames = QStringList {"计项目函数", "计算", "jsFunc"};
    e->componentNames = QStringList {"计时器A", "按钮1", "窗口.计时器C", "jsButton"};
    if (oddNames) {
        e->projectFunctionNames += QStringList {"★ 计星", "◇ 计算", "计数|js"};
        e->projectGlobalNames += QStringList {"● 计点", "○ 计数", "计|竖"};
        e->componentNames += QStringList {"○ 计乙", "◇ 计算", "计数|js"};
    }
    QTextCursor cursor(e->document()->findBlockByNumber(caretLine));
    cursor.movePosition(QTextCursor::EndOfBlock);
    e->setTextCursor(cursor);
    // The symbol scan that follows a pause has read the text.
    QTRY_VERIFY(!e->symbolScanTimer->isActive());
    host.type(typed);
    auto *model = qobject_cast<QStringListModel *>(e->completer->model());
    QVERIFY(model);
    const QStringList labels
        = e->completer->popup()->isVisible() ? model->stringList() : QStringList();
    const QString key = QString::fromUtf8(QTest::currentDataTag());
    QVERIFY2(expected.contains(key), qPrintable(key));
    QCOMPARE(labels, expected.value(key));
}

// What one keystroke keeps for the next (labels, initials) follows edits of the document, of
// the project's names and of the initials themselves.
void TestCompletionLists::keptLabelsFollowChanges()
{
    Host host(QStringLiteral("整数 计数 = 0\n函数 主() {\n    \n}\n"));
    CodeEditor *e = host.editor;
    QTextCursor cursor(e->document()->findBlockByNumber(2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    e->setTextCursor(cursor);
    QTRY_VERIFY(!e->symbolScanTimer->isActive());
    const auto labelsAfterTyping = [&] {
        host.type(QStringLiteral("计"));
        auto *model = qobject_cast<QStringListModel *>(e->completer->model());
        const QStringList labels = model ? model->stringList() : QStringList();
        QTest::keyClick(e, Qt::Key_Backspace);
        return labels;
    };
    const QStringList first = labelsAfterTyping();
    QVERIFY(first.contains(QStringLiteral("○ 计数|js")));
    QVERIFY(first.contains(QStringLiteral("○ 计数")));

    // A new global, read by the outline and by the scan after the pause.
    QTextCursor top(e->document());
    top.insertText(QStringLiteral("整数 计量 = 1\n"));
    QTRY_VERIFY(!e->symbolScanTimer->isActive());
    const QStringList second = labelsAfterTyping();
    QVERIFY(second.contains(QStringLiteral("○ 计量|jl")));
    QVERIFY(second.contains(QStringLiteral("○ 计量")));

    // Initials written into the cache, and a project name added.
    e->autoCompleter->pinyinCache.insert(QStringLiteral("计量"), QStringLiteral("zz"));
    e->projectGlobalNames = QStringList {QStringLiteral("计划")};
    const QStringList third = labelsAfterTyping();
    QVERIFY(third.contains(QStringLiteral("○ 计量|zz")));
    QVERIFY(!third.contains(QStringLiteral("○ 计量|jl")));
    QVERIFY(third.contains(QStringLiteral("● 计划")));
    QCOMPARE(third.size(), second.size() + 1);
}

QTEST_MAIN(TestCompletionLists)
#include "tst_completion_lists.moc"
