// The native property panel's form: its rows and groups with their labels and placeholders,
// the rows each control type shows, the geometry editors' commit with its clamping and undo,
// "X 置 0", the number parser, the colour pick and the event menu.

#include "panelfixture.h"
#include "zqwincomponentwidget.h"

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using ZQTest::PanelFixture;

// Most tests start from a fresh PanelFixture, which supplies the panel, its canvas and the undo
// stack, and find editors by the caption of their row. A caption is therefore part of what is
// tested: renaming one breaks the lookups as well as the lists.
class TestNativePanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyStateAndMainRows();
    void groupRows_data();
    void groupRows();
    void placeholders_data();
    void placeholders();
    void visibleRows_data();
    void visibleRows();
    void checkGroupRowsByType();
    void geometryCommitClampsAndUndoes();
    void geometryTextThatIsNoNumberChangesNothing_data();
    void geometryTextThatIsNoNumberChangesNothing();
    void geometryRangesOfTheFreeCommit();
    void windowIgnoresPosition();
    void zeroButtonsAreOneStep();
    void parseClampedInt_data();
    void parseClampedInt();
    void pickColor();
    void eventMenu();

private:
    static QStringList formRows(QFormLayout *form, bool visibleOnly, QWidget *root);
};

void TestNativePanel::initTestCase()
{
    // QSignalSpy can record an argument of a custom type only if the meta-type system knows it.
    // eventMenu() reads this pointer out of a spy, and initTestCase() runs before the first test.
    qRegisterMetaType<ZQWinComponentWidget *>();
}

// Turns a form into a list of captions, top to bottom, with a group box written as its title in
// brackets. With visibleOnly set, rows hidden relative to root are left out, so the same walk
// serves both the complete layout and the rows of one control type.
QStringList TestNativePanel::formRows(QFormLayout *form, bool visibleOnly, QWidget *root)
{
    QStringList rows;
    for (int row = 0; row < form->rowCount(); ++row) {
        // An ordinary row has its caption in the label role. A group box spans both columns, so
        // that role is empty and the widget has to come from the spanning role.
        QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem *spanning = form->itemAt(row, QFormLayout::SpanningRole);
        QWidget *widget = label ? label->widget() : spanning ? spanning->widget() : nullptr;
        // isVisibleTo() tells whether the widget would show if root were shown, so the answer does
        // not depend on the panel being on screen. Only the caption's widget is asked;
        // visibleRows() checks a field against it separately.
        if (!widget || (visibleOnly && !widget->isVisibleTo(root)))
            continue;
        if (auto *group = qobject_cast<QGroupBox *>(widget))
            rows << QLatin1Char('[') + group->title() + QLatin1Char(']');
        else
            rows << qobject_cast<QLabel *>(widget)->text();
    }
    return rows;
}

void TestNativePanel::emptyStateAndMainRows()
{
    PanelFixture f;
    // No target has been set yet: the hint is showing, the editor page is hidden and the type
    // field holds a dash.
    QCOMPARE(f.panel->emptyLabel()->text(), QStringLiteral("在画布上选择一个组件以编辑属性"));
    QVERIFY(!f.panel->emptyLabel()->isHidden());
    QVERIFY(f.panel->editorPage()->isHidden());
    QCOMPARE(qobject_cast<QLabel *>(f.field("类型"))->text(), QStringLiteral("—"));

    auto *form = qobject_cast<QFormLayout *>(f.panel->editorPage()->widget()->layout());
    const QStringList expected {"类型",
                                "ID",
                                "名称",
                                "[事件]",
                                "X",
                                "Y",
                                "宽度",
                                "高度",
                                "文本 / 标题",
                                "背景色",
                                "前景色",
                                "标题栏色",
                                "圆角",
                                "字号",
                                "对齐",
                                "垂直对齐",
                                "占位符",
                                "密码",
                                "文字对齐",
                                "[按钮扩展]",
                                "可见",
                                "启用",
                                "工具提示",
                                "[复选 / 单选]",
                                "[下拉框]",
                                "[分组框]",
                                "[表格]",
                                "边框样式",
                                "自动换行",
                                "省略号",
                                "边框颜色",
                                "边框宽度",
                                "标签圆角",
                                "内边距",
                                "字体",
                                "粗体",
                                "斜体",
                                "最大长度",
                                "只读",
                                "滚动条",
                                "聚焦显示占位",
                                "[文本框扩展]",
                                "[标签扩展]",
                                "[图片框]"};
    // The form holds the rows of all control types at once and setTarget() only shows or hides
    // them, so the complete list can be read without a target.
    QCOMPARE(formRows(form, false, f.panel.get()), expected);
    // That is 35 captioned rows and nine group boxes.
    QCOMPARE(expected.size(), 44);

    QVERIFY(f.line("ID")->isReadOnly());
    QCOMPARE(f.combo("对齐")->count(), 3);
    QCOMPARE(f.combo("边框样式")->itemText(2), QStringLiteral("3D凹陷"));
    QCOMPARE(f.combo("滚动条")->itemText(0), QStringLiteral("默认（需要时自动显示）"));
    QVERIFY(f.combo("字体")->isEditable());
    QCOMPARE(f.combo("字体")->itemText(0), QStringLiteral("Microsoft YaHei UI"));
    QCOMPARE(f.combo("字体")->maxVisibleItems(), 40);
}

// Captions are unique only within their form: 边框颜色 occurs here in two groups and once more in the
// main form. That is why the fixture's lookups take a group title as well.
void TestNativePanel::groupRows_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("button") << "按钮扩展" << QStringList {"按钮类型",   "默认按钮", "副标题 (Note)",
                                                          "下拉菜单项", "图标路径", "Tab 顺序"};
    QTest::newRow("check") << "复选 / 单选"
                           << QStringList {"选中", "框位置", "三态", "三态取值", "组名"};
    QTest::newRow("combo") << "下拉框" << QStringList {"可编辑", "选项", "选中索引"};
    QTest::newRow("group box") << "分组框" << QStringList {"边框颜色"};
    QTest::newRow("table") << "表格"
                           << QStringList {"数据",       "显示表头", "网格线",     "整行选择",
                                           "多选",       "复选框",   "左侧行号列", "行号列宽度",
                                           "行号列标题", "表头背景", "表头文字"};
    QTest::newRow("text box") << "文本框扩展" << QStringList {"密码字符", "Cue 提示"};
    QTest::newRow("label") << "标签扩展"
                           << QStringList {
                                  "渐变预设", "背景色2（渐变）", "渐变方向",   "背景图片路径",
                                  "边框边",   "下划线",          "删除线",     "文字阴影",
                                  "阴影颜色", "阴影偏移 X",      "阴影偏移 Y", "阴影模糊",
                                  "文字描边", "描边颜色",        "描边宽度",   "发光",
                                  "发光颜色", "发光大小",        "3D 文字",    "3D 深度"};
    QTest::newRow("picture") << "图片框"
                             << QStringList {"图片路径", "缩放模式", "边框宽度", "边框颜色"};
}

void TestNativePanel::groupRows()
{
    QFETCH(QString, group);
    QFETCH(QStringList, rows);
    PanelFixture f;
    QGroupBox *box = nullptr;
    // findChildren() searches the whole widget tree below the panel, so the group is found even
    // while it is hidden, as it is without a target.
    for (QGroupBox *candidate : f.panel->findChildren<QGroupBox *>()) {
        if (candidate->title() == group)
            box = candidate;
    }
    QVERIFY(box);
    QCOMPARE(formRows(qobject_cast<QFormLayout *>(box->layout()), false, f.panel.get()), rows);
}

// An empty group column means the main form; otherwise the caption is looked up inside the group
// box of that title.
void TestNativePanel::placeholders_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("id") << ""
                        << "ID"
                        << "由设计器分配，勿改";
    QTest::newRow("back colour") << ""
                                 << "背景色"
                                 << "#202020";
    QTest::newRow("fore colour") << ""
                                 << "前景色"
                                 << "#FFFFFF";
    QTest::newRow("title bar") << ""
                               << "标题栏色"
                               << "#2D2D30";
    QTest::newRow("tooltip") << ""
                             << "工具提示"
                             << "鼠标悬停说明，可选";
    QTest::newRow("label border") << ""
                                  << "边框颜色"
                                  << "#666666";
    QTest::newRow("max length") << ""
                                << "最大长度"
                                << "0 表示不限制";
    QTest::newRow("note") << "按钮扩展"
                          << "副标题 (Note)"
                          << "命令链接用，可选";
    QTest::newRow("drop down") << "按钮扩展"
                               << "下拉菜单项"
                               << "分割按钮：项1;项2;项3";
    QTest::newRow("tab order") << "按钮扩展"
                               << "Tab 顺序"
                               << "空 = 不指定";
    QTest::newRow("radio group") << "复选 / 单选"
                                 << "组名"
                                 << "单选分组，可选";
    QTest::newRow("combo items") << "下拉框"
                                 << "选项"
                                 << "项1;项2;项3";
    // The same caption as in the "label border" row above, yet with #505050 instead of #666666;
    // only the group column keeps the two editors apart.
    QTest::newRow("group border") << "分组框"
                                  << "边框颜色"
                                  << "#505050";
    QTest::newRow("row header") << "表格"
                                << "行号列标题"
                                << "留空则无列标题";
    QTest::newRow("header back") << "表格"
                                 << "表头背景"
                                 << "默认 #2D2D30";
    QTest::newRow("cue") << "文本框扩展"
                         << "Cue 提示"
                         << "优先于占位符，与 EM_SETCUEBANNER 一致";
    QTest::newRow("back colour 2") << "标签扩展"
                                   << "背景色2（渐变）"
                                   << "#404040";
    QTest::newRow("picture") << "图片框"
                             << "图片路径"
                             << "支持 PNG / JPEG / BMP / GIF / WebP";
}

void TestNativePanel::placeholders()
{
    QFETCH(QString, group);
    QFETCH(QString, label);
    QFETCH(QString, placeholder);
    PanelFixture f;
    QLineEdit *edit = f.line(label, group);
    // A caption that is not found ends the row here, before the pointer is used.
    QVERIFY(edit);
    QCOMPARE(edit->placeholderText(), placeholder);
}

// The type column holds the enum's number, with 0 for the window. Each list follows the order of
// the form, so the common rows come after the text and colour rows and before most of the groups.
void TestNativePanel::visibleRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("rows");
    // The opening rows of every type except the window, which has no X and Y and so spells out its
    // own list.
    const QStringList head {"类型", "ID", "名称", "X", "Y", "宽度", "高度"};
    const QStringList common {"可见", "启用", "工具提示"};
    // The window is the only type with the event group and the title bar colour, and the only one
    // without the visible, enabled and tool tip rows.
    QTest::newRow("window") << 0 << QStringList {"类型", "ID",          "名称",   "[事件]",  "宽度",
                                                 "高度", "文本 / 标题", "背景色", "标题栏色"};
    // The button's group precedes the common rows, unlike the groups of the other types, because
    // the form places it there.
    QTest::newRow("button") << 1
                            << head + QStringList {"文本 / 标题", "背景色",   "前景色",    "圆角",
                                                   "字号",        "文字对齐", "[按钮扩展]"}
            + common + QStringList {"字体", "粗体", "斜体"};
    QTest::newRow("label") << 2
                           << head
            + QStringList {"文本 / 标题", "背景色", "前景色", "字号", "对齐", "垂直对齐"} + common
            + QStringList {"边框样式", "自动换行", "省略号", "边框颜色", "边框宽度",  "标签圆角",
                           "内边距",   "字体",     "粗体",   "斜体",     "[标签扩展]"};
    QTest::newRow("text box") << 3
                              << head + QStringList {"文本 / 标题", "背景色",   "前景色", "圆角",
                                                     "字号",        "垂直对齐", "占位符", "密码"}
            + common + QStringList {"字体", "最大长度", "只读", "聚焦显示占位", "[文本框扩展]"};
    // Check box and radio button show the same main rows; they differ only inside their shared
    // group, which checkGroupRowsByType() covers.
    const QStringList choice = head + QStringList {"文本 / 标题", "前景色", "字号"} + common
        + QStringList {"[复选 / 单选]", "字体"};
    QTest::newRow("check box") << 4 << choice;
    QTest::newRow("radio button") << 5 << choice;
    QTest::newRow("text area") << 6
                               << head
            + QStringList {"文本 / 标题", "背景色", "前景色", "圆角", "字号", "占位符"} + common
            + QStringList {"自动换行", "字体", "最大长度", "只读", "滚动条"};
    QTest::newRow("combo box") << 7
                               << head + QStringList {"背景色", "前景色", "字号"} + common
            + QStringList {"[下拉框]", "字体"};
    QTest::newRow("group box") << 8
                               << head + QStringList {"文本 / 标题", "背景色", "前景色", "字号"}
            + common + QStringList {"[分组框]", "字体"};
    // Neither the table nor the picture box has a text, fore colour or font row in the main form;
    // their backgrounds are the only colours there.
    QTest::newRow("table") << 9 << head + QStringList {"背景色"} + common + QStringList {"[表格]"};
    QTest::newRow("picture box") << 10
                                 << head + QStringList {"背景色"} + common
            + QStringList {"[图片框]"};
}

void TestNativePanel::visibleRows()
{
    QFETCH(int, type);
    QFETCH(QStringList, rows);
    PanelFixture f;
    // The main window is already on the canvas, so it is fetched, while any other type has to be
    // added first.
    ZQWinComponentWidget *target
        = type == 0 ? f.canvas->mainWindowItem() : f.add(ZQWinControlType(type));
    f.panel->setTarget(target);
    QVERIFY(f.panel->emptyLabel()->isHidden());
    QVERIFY(!f.panel->editorPage()->isHidden());
    auto *form = qobject_cast<QFormLayout *>(f.panel->editorPage()->widget()->layout());
    // Comparing the whole list catches a row that shows by mistake as well as one that is missing.
    QCOMPARE(formRows(form, true, f.panel.get()), rows);
    // A row's label and field go together.
    QCOMPARE(f.field("X")->isVisibleTo(f.panel.get()), type != 0);
    // For the window the X editor is not only hidden but disabled.
    QCOMPARE(f.line("X")->isEnabled(), type != 0);
}

void TestNativePanel::checkGroupRowsByType()
{
    PanelFixture f;
    // The tri-state field is a direct child of the group box, so its parent leads to the form to
    // be read.
    QGroupBox *group = qobject_cast<QGroupBox *>(f.field("三态", "复选 / 单选")->parentWidget());
    auto *form = qobject_cast<QFormLayout *>(group->layout());
    f.panel->setTarget(f.add(ZQWinControlType::CheckBox));
    QCOMPARE(formRows(form, true, f.panel.get()),
             (QStringList {"选中", "框位置", "三态", "三态取值"}));
    f.panel->setTarget(f.add(ZQWinControlType::RadioButton, QPointF(40, 160)));
    // The same form is read again after the target changed: the two tri-state rows are gone and
    // the group name has appeared, so setTarget() has to recompute rows inside a group, not just
    // whole groups.
    QCOMPARE(formRows(form, true, f.panel.get()), (QStringList {"选中", "框位置", "组名"}));
}

void TestNativePanel::geometryCommitClampsAndUndoes()
{
    PanelFixture f;
    ZQWinComponentWidget *button = f.add(ZQWinControlType::Button);
    f.panel->setTarget(button);
    // Taken after the control was added, so the comparison below counts only what the commit
    // pushes. The modified flag is cleared for the same reason.
    const int steps = f.undo()->count();
    f.canvas->setModified(false);
    // 5 is raised to 10, and a button keeps its smallest size of 40 on the canvas.
    PanelFixture::finish(f.line("宽度"), QStringLiteral("5"));
    QCOMPARE(button->size().width(), 40.0);
    // Item size, stored property and editor text have to agree on the corrected 40, not on the
    // typed 5 or the intermediate 10.
    QCOMPARE(button->getProperty("width").toInt(), 40);
    QCOMPARE(f.line("宽度")->text(), QStringLiteral("40"));
    // Both corrections belong to the same commit, so a single undo leads straight back to the old
    // width.
    QCOMPARE(f.undo()->count(), steps + 1);
    QCOMPARE(f.undo()->undoText(), QStringLiteral("移动或调整大小"));
    QVERIFY(f.canvas->isModified());

    f.undo()->undo();
    QCOMPARE(button->size().width(), 100.0);
    // The editor follows the undo by itself; the test does not set the target again.
    QCOMPARE(f.line("宽度")->text(), QStringLiteral("100"));

    // Inside its window a control is kept in: a huge size and a far position come back in.
    PanelFixture::finish(f.line("X"), QStringLiteral("-200000"));
    // The editor's own range would only raise -200000 to -100000, as
    // geometryRangesOfTheFreeCommit() shows. The 2 comes from the margin that the window keeps
    // around its controls.
    QCOMPARE(button->pos().x(), 2.0);
    QCOMPARE(f.line("X")->text(), QStringLiteral("2"));
}

void TestNativePanel::geometryTextThatIsNoNumberChangesNothing_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("width letters") << "宽度"
                                   << "abc";
    // An empty geometry editor is no number, although parseClampedInt() accepts empty text as 0.
    // Taking it as 0 would shrink the control to its smallest size.
    QTest::newRow("width empty") << "宽度"
                                 << "";
    // Leading digits are not enough: the text is refused as a whole and not read as 12.
    QTest::newRow("height mixed") << "高度"
                                  << "12px";
    QTest::newRow("x letters") << "X"
                               << "x";
}

void TestNativePanel::geometryTextThatIsNoNumberChangesNothing()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    PanelFixture f;
    ZQWinComponentWidget *button = f.add(ZQWinControlType::Button);
    f.panel->setTarget(button);
    // The whole rectangle is kept, because a commit for one editor must not move or resize the
    // control through the other three either.
    const QRectF before = button->geometry();
    const int steps = f.undo()->count();
    f.canvas->setModified(false);
    PanelFixture::finish(f.line(label), text);
    QCOMPARE(button->geometry(), before);
    QCOMPARE(f.undo()->count(), steps);
    QVERIFY(!f.canvas->isModified());
    // The refused text stays in the editor, so what was typed can still be corrected.
    QCOMPARE(f.line(label)->text(), text);
}

void TestNativePanel::geometryRangesOfTheFreeCommit()
{
    // An item outside any scene keeps what the editors give it, so the ranges show themselves.
    ZQWinDesignCanvas canvas;
    // The item is never added to the canvas, which serves here only for its undo stack and its
    // modified flag.
    ZQWinComponentWidget item(ZQWinControlType::Button);
    QLineEdit x, y, width, height;
    x.setText(QStringLiteral("-200000"));
    y.setText(QStringLiteral(" 200000 "));
    width.setText(QStringLiteral("200000"));
    height.setText(QStringLiteral("5"));
    // One call reads all four editors. Positions are limited to -100000..100000, and the blanks
    // around the second text are ignored. Sizes end at 100000 above and 10 below, so 200000
    // becomes 100000 and 5 becomes 10. No 40-pixel minimum applies without a scene.
    applyGeometryEditors(&canvas, &item, &x, &y, &width, &height);
    QCOMPARE(item.pos(), QPointF(-100000, 100000));
    QCOMPARE(item.size(), QSizeF(100000, 10));
    QCOMPARE(item.getProperty("width").toInt(), 100000);
    // Position and size go into one step, though all four values changed.
    QCOMPARE(canvas.undoStack()->count(), 1);
    QVERIFY(canvas.isModified());
    // The editors are the caller's: they keep what was typed.
    QCOMPARE(width.text(), QStringLiteral("200000"));
}

void TestNativePanel::windowIgnoresPosition()
{
    PanelFixture f;
    ZQWinComponentWidget *window = f.canvas->mainWindowItem();
    f.panel->setTarget(window);
    const QPointF pos = window->pos();
    // The X text is set without being committed. The commit of the width that follows has to
    // ignore it for a window, while the width itself still takes effect.
    f.line("X")->setText(QStringLiteral("300"));
    PanelFixture::finish(f.line("宽度"), QStringLiteral("700"));
    QCOMPARE(window->pos(), pos);
    QCOMPARE(window->size().width(), 700.0);

    // Counted again, because the width commit above has already pushed a step.
    const int steps = f.undo()->count();
    f.field("X")->findChild<QPushButton *>()->click();
    QCOMPARE(window->pos(), pos);
    QCOMPARE(f.undo()->count(), steps);
}

void TestNativePanel::zeroButtonsAreOneStep()
{
    PanelFixture f;
    ZQWinComponentWidget *button = f.add(ZQWinControlType::Button, QPointF(40, 60));
    f.panel->setTarget(button);
    // The zero button sits inside the row's field widget next to the editor, so it is reached
    // through the field.
    QPushButton *zeroX = f.field("X")->findChild<QPushButton *>();
    QCOMPARE(zeroX->toolTip(), QStringLiteral("X 置 0"));
    QCOMPARE(f.field("Y")->findChild<QPushButton *>()->toolTip(), QStringLiteral("Y 置 0"));
    const int steps = f.undo()->count();
    zeroX->click();
    // Zero lies outside the window's 2-pixel margin, but the step puts the item exactly there.
    QCOMPARE(button->pos(), QPointF(0, 60));
    // The editor shows the new position at once, without a commit of its own.
    QCOMPARE(f.line("X")->text(), QStringLiteral("0"));
    QCOMPARE(f.undo()->count(), steps + 1);
    zeroX->click();
    // The control is already at 0, so the second click must not push an empty step that would cost
    // the user an extra undo.
    QCOMPARE(f.undo()->count(), steps + 1);
    f.undo()->undo();
    // Only X was changed by the step, and Y is 60 throughout.
    QCOMPARE(button->pos(), QPointF(40, 60));
    QCOMPARE(f.line("X")->text(), QStringLiteral("40"));
}

void TestNativePanel::parseClampedInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("accepted");
    // Empty or blank text is accepted and gives 0, even though 0 lies outside the test's range of
    // 20 to 200. Clamping applies only to text that holds a number.
    QTest::newRow("empty") << "" << 0 << true;
    QTest::newRow("blank") << "   " << 0 << true;
    // The blanks are trimmed first, then 300 is cut to the upper limit of 200; in the next row 5
    // is raised to 20.
    QTest::newRow("above with blanks") << " 300 " << 200 << true;
    QTest::newRow("below") << "5" << 20 << true;
    QTest::newRow("inside") << "64" << 64 << true;
    // Refused text also gives 0, so the value alone does not tell it from empty text; only the
    // flag does.
    QTest::newRow("letter") << "a" << 0 << false;
    QTest::newRow("number and letters") << "12px" << 0 << false;
}

void TestNativePanel::parseClampedInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, accepted);
    // Starts as the opposite of the expected answer, so the last check passes only if the parser
    // really writes the flag.
    bool ok = !accepted;
    // The leading colons are needed because the test slot of the same name hides the free
    // function.
    QCOMPARE(::parseClampedInt(text, 20, 200, &ok), value);
    QCOMPARE(ok, accepted);
}

void TestNativePanel::pickColor()
{
    PanelFixture f;
    ZQWinComponentWidget *button = f.add(ZQWinControlType::Button);
    button->setProperty("foreColor", QStringLiteral("#FFFFFF"));
    f.panel->setTarget(button);
    QColor answer = Qt::white;
    QList<QColor> asked;
    // Replaces the chooser, so no dialog opens and waits for input. The lambda captures by
    // reference: assigning answer later changes the next reply, and asked collects the colour each
    // call started from.
    f.panel->setColorChooser([&](QWidget *, const QColor &initial) {
        asked << initial;
        return answer;
    });
    QPushButton *pick = nullptr;
    // The field may hold other buttons, so the right one is recognised by its text. The loop
    // variable hides the component called button only inside the loop.
    for (QPushButton *button : f.field("前景色")->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("…"))
            pick = button;
    }
    QVERIFY(pick);
    const int steps = f.undo()->count();
    pick->click();
    // The chooser returned the colour already set, so there is no step, and the property keeps its
    // upper-case spelling.
    QCOMPARE(f.undo()->count(), steps);
    QCOMPARE(button->getProperty("foreColor").toString(), QStringLiteral("#FFFFFF"));

    answer = QColor(255, 0, 0);
    pick->click();
    QCOMPARE(f.undo()->count(), steps + 1);
    QCOMPARE(f.undo()->undoText(), QStringLiteral("修改属性"));
    // A new colour is stored the way QColor::name() spells it, in lower case.
    QCOMPARE(button->getProperty("foreColor").toString(), QStringLiteral("#ff0000"));
    QCOMPARE(f.line("前景色")->text(), QStringLiteral("#ff0000"));

    // Text that names no colour starts the chooser at white.
    f.line("前景色")->setText(QStringLiteral("not a colour"));
    // An invalid colour is what a cancelled chooser returns, so this click must change nothing.
    answer = QColor();
    pick->click();
    // The property is #ff0000 by now, so white shows that the start colour is taken from the
    // editor's text and falls back when that text cannot be read. The first two calls got white
    // from #FFFFFF itself.
    QCOMPARE(asked.last(), QColor(Qt::white));
    QCOMPARE(asked.first(), QColor(Qt::white));
    QCOMPARE(asked.at(1), QColor(Qt::white));
    QCOMPARE(f.undo()->count(), steps + 1);
}

void TestNativePanel::eventMenu()
{
    PanelFixture f;
    f.panel->setTarget(f.canvas->mainWindowItem());
    QStringList texts;
    for (QAction *action : f.panel->eventMenu()->actions())
        texts << action->text();
    // Order matters as well as text, since the entries are triggered by index below.
    QCOMPARE(texts,
             (QStringList {"创建完毕", "关闭", "关闭询问", "尺寸改变", "大小改变", "位置改变",
                           "按键按下", "按键释放", "鼠标按下", "鼠标按住", "鼠标松开", "鼠标移动",
                           "滚轮滚动", "定时器", "获得焦点", "失去焦点", "激活"}));
    QSignalSpy spy(f.panel.get(), &ZQWinPropertyPanel::zqwinEditEventRequested);
    // Index 8 counts from zero and is the ninth entry, 鼠标按下, which the signal has to carry as its
    // second argument.
    f.panel->eventMenu()->actions().at(8)->trigger();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).value<ZQWinComponentWidget *>(), f.canvas->mainWindowItem());
    QCOMPARE(spy.first().at(1).toString(), QStringLiteral("鼠标按下"));

    f.panel->clearTarget();
    f.panel->eventMenu()->actions().at(0)->trigger();
    // Without a target there is no component to name in the signal, so triggering an entry emits
    // nothing and the count stays at 1.
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestNativePanel)
#include "tst_native_panel.moc"
