/*
 * Types a dot, or a dot and the start of a name, behind an object in the editor and checks what
 * the completion pop-up offers. Each row of the table gives the text already present, the keys
 * typed and the expected list, and contexts() builds a fresh Host for it. Component names, global
 * types and the emptied member list are set before typing, since the keystrokes make the pop-up. A
 * second test covers a pop-up still open from another line.
 */
#include "autocompleter.h"
#include "editortestsupport.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>

using EditorTest::Host;

namespace {

// QCompleter::model() is the source model, before the completer's own filtering, so rows with a
// partial member see what the editor itself put in the list. Any other kind of model gives an
// empty list.
QStringList modelLabels(CodeEditor *editor)
{
    auto *model = qobject_cast<QStringListModel *>(editor->completer->model());
    return model ? model->stringList() : QStringList();
}

// Splits at commas; blanks belong to the labels, as in "● 名称|mc". The part behind the bar is what
// the rows with initials match.
QStringList labels(const char16_t *spaceSeparated)
{
    return QString::fromUtf16(spaceSeparated).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The members the completion engine offers when it knows nothing of an object's kind, in its
// list's order.
const char16_t genericLabels[]
    = u"● 名称|mc,● 文本|wb,● 标题|bt,● 宽度|kd,● 高度|gd,● 左边|zb,● 顶边|db,● 可见|kj,"
      u"● 启用|qy,● 背景色|bjs,● 背景颜色|bjys,● 文字颜色|wzys,● 字体名称|ztmc,● 字体大小|ztdx,"
      u"● 粗体|ct,● 提示文本|tswb";

// The editor's own fifteen, for an engine without that list.
const char16_t defaultLabels[]
    = u"● 名称|mc,● 句柄|jb,● 左边|zb,● 顶边|db,● 宽度|kd,● 高度|gd,● 可见|kj,● 启用|qy,"
      u"● 背景色|bjs,● 背景颜色|bjys,● 前景色|qjs,● 文字颜色|wzys,● 字体名称|ztmc,"
      u"● 字体大小|ztdx,● 提示文本|tswb";

} // namespace

class TestMemberCompletion : public QObject
{
    Q_OBJECT

private slots:
    void contexts_data();
    void contexts();
    void emptyKindListHidesAnOpenPopup();
};

void TestMemberCompletion::contexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mainWindow");
    // The engine's list for objects of unknown kind emptied.
    QTest::addColumn<bool>("noCommonMembers");
    // When false, only the hidden pop-up is checked and the columns after this one are not used.
    QTest::addColumn<bool>("shown");
    // With `exact` the pop-up's labels equal `expected`; otherwise they hold each of them.
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("prefix");

    const QStringList none;
    QTest::newRow("main window's components")
        << "x = 主窗口"
        << "."
        << "" << false << true << true << QStringList {"按钮1", "标签1"} << none << "";
    // 按钮2 comes from 窗口1.按钮2 and follows the components listed under 主窗口 itself.
    QTest::newRow("main window's file name adds its components")
        << "主窗口"
        << "."
        << "窗口1" << false << true << true << QStringList {"按钮1", "标签1", "按钮2"} << none
        << "";
    QTest::newRow("a window beginning with 窗口")
        << "窗口2"
        << "."
        << "" << false << true << true << QStringList {"复选框1"} << none << "";
    // No component is listed under 窗口3, and the pop-up stays closed instead of falling back to
    // general members.
    QTest::newRow("a window without components")
        << "窗口3"
        << "."
        << "" << false << false << true << none << none << "";
    // This name neither is 主窗口 nor begins with 窗口, so it counts as a window only through
    // mainWindowName. The components under 主窗口 are not added in this direction.
    QTest::newRow("the main window by its file name")
        << "登录窗"
        << "."
        << "登录窗" << false << true << true << QStringList {"按钮9"} << none << "";
    QTest::newRow("component members by kind")
        << "主窗口.按钮1"
        << "."
        << "" << false << true << false
        << QStringList {"● 名称|mc", "● 文本|wb", "▸ 设置焦点|szjd", "▸ 刷新|sx"}
        << QStringList {"按钮1"} << "";
    QTest::newRow("a kind the name table lacks is generic")
        << "主窗口.图片框1"
        << "."
        << "" << false << true << true << labels(genericLabels) << none << "";
    QTest::newRow("object of unknown kind")
        << "计数器"
        << "."
        << "" << false << true << false << labels(genericLabels) << none << "";
    QTest::newRow("object of unknown kind without common members")
        << "计数器"
        << "."
        << "" << true << true << true << labels(defaultLabels) << none << "";
    // 确定 is found through projectGlobalTypes as a Button; 默认按钮 is not in the generic list, so the
    // type must have been used.
    QTest::newRow("project global's type")
        << "确定"
        << "."
        << "" << false << true << false << QStringList {"● 默认按钮|mran", "▸ 设置焦点|szjd"}
        << none << "";
    QTest::newRow("partial member by its start")
        << "按钮1"
        << ".标"
        << "" << false << true << true << QStringList {"● 标题|bt"} << none << "标";
    // The generic list also has 背景颜色|bjys, which begins with bj too. A single match fits the
    // button's own list.
    QTest::newRow("partial member by pinyin initials")
        << "按钮1"
        << ".bj"
        << "" << false << true << true << QStringList {"● 背景色|bjs"} << none << "bj";
    QTest::newRow("partial after a window picks its components")
        << "主窗口"
        << ".按"
        << "" << false << true << true << QStringList {"按钮1"} << none << "按";
    // Component names carry no initials behind a bar, yet bq has to find 标签1.
    QTest::newRow("partial after a window by initials")
        << "主窗口"
        << ".bq"
        << "" << false << true << true << QStringList {"标签1"} << none << "bq";
    QTest::newRow("inside a balanced call")
        << "输出(\"a\", 主窗口"
        << "."
        << "" << false << true << true << QStringList {"按钮1", "标签1"} << none << "";
    // An unterminated string before the object: the open call cannot be found, so the line reads
    // as an object and an empty partial member.
    QTest::newRow("unbalanced quotes in a call list the window's members")
        << "输出(\"文本, 主窗口"
        << "."
        << "" << false << true << false << QStringList {"● 名称|mc", "● 标题|bt"}
        << QStringList {"按钮1", "标签1"} << "";
    QTest::newRow("typed object with an empty list after a dot")
        << "空对象"
        << "."
        << "" << true << true << true << labels(defaultLabels) << none << "";
    // 名称 in the default list would match, but with a partial member the pop-up stays hidden; the
    // row above gets those defaults after a bare dot.
    QTest::newRow("typed object with an empty list and a partial")
        << "空对象"
        << ".名"
        << "" << true << false << true << none << none << "";
    QTest::newRow("typed object with an empty list in an unbalanced call")
        << "输出(\"文本, 空对象"
        << "."
        << "" << true << false << true << none << none << "";
}

void TestMemberCompletion::contexts()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QString, mainWindow);
    QFETCH(bool, noCommonMembers);
    QFETCH(bool, shown);
    QFETCH(bool, exact);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    QFETCH(QString, prefix);

    Host host(text);
    CodeEditor *e = host.editor;
    // 主窗口.按钮1 is listed twice and must be offered once. 主窗口.面板1.按钮3 lies one level deeper and must
    // not appear among the window's own components.
    e->qualifiedComponentNames
        = QStringList {"主窗口.按钮1",  "主窗口.标签1", "窗口1.按钮2", "主窗口.面板1.按钮3",
                       "窗口2.复选框1", "登录窗.按钮9", "主窗口.按钮1"};
    e->mainWindowName = mainWindow;
    e->projectGlobalTypes = {{"确定", "Button"}, {"空对象", "空类"}};
    if (noCommonMembers)
        e->autoCompleter->genericMembers.clear();
    host.caretToEnd();
    EditorTest::typeInto(e, typed);

    // Checked without waiting: the pop-up has to be up, or gone, by the time typeInto returns.
    QCOMPARE(e->completer->popup()->isVisible(), shown);
    if (!shown)
        return;
    const QStringList labels = modelLabels(e);
    // QCOMPARE also fixes the order of the labels, while the other branch accepts further labels
    // in any order.
    if (exact) {
        QCOMPARE(labels, expected);
    } else {
        for (const QString &label : expected)
            QVERIFY2(labels.contains(label), qPrintable(label));
    }
    for (const QString &label : absent)
        QVERIFY2(!labels.contains(label), qPrintable(label));
    QCOMPARE(e->completionWord, prefix);
}

void TestMemberCompletion::emptyKindListHidesAnOpenPopup()
{
    Host host(QStringLiteral("信\n主窗口.图片框1"));
    CodeEditor *e = host.editor;
    // Leaves 图片框1 without members. Unlike 计数器 in the table, a component does not get the default
    // fifteen then.
    e->autoCompleter->genericMembers.clear();
    host.setCaret(1);
    EditorTest::typeInto(e, QStringLiteral("息"));
    // Makes sure that a pop-up is open; otherwise the last check would pass without anything
    // having been hidden.
    QVERIFY(e->completer->popup()->isVisible());
    // A component kind without members: the list of the other line must not stay up.
    host.caretToEnd();
    EditorTest::typeInto(e, QStringLiteral("."));
    QVERIFY(!e->completer->popup()->isVisible());
}

QTEST_MAIN(TestMemberCompletion)
#include "tst_member_completion.moc"
