// The native property panel at work on its target: loading every editor with its fall-backs,
// the edit slots' commands, the restore buttons, the table dialog, the commit pass with its
// trace, and what the panel refuses to write (names that are no names, values nobody edited,
// another control's values).

#include "applog.h"
#include "listviewitemsdialog.h"
#include "panelfixture.h"
#include "scriptedpromptservice.h"
#include "zqwincomponentwidget.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

using ZQTest::PanelFixture;
using ZQTest::ScriptedPromptService;

namespace {

// The panel's trace lines since the last startSaveTraceSession, without their timestamps.
QList<QByteArray> panelTrace()
{
    QList<QByteArray> messages;
    QFile file(ZQ::saveTracePath());
    // A trace file that can't be opened gives an empty list, so a test that compares the list with
    // expected lines fails on that comparison.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Everything before the marker is cut off and lines without it are dropped, among them the
        // empty piece that split leaves after a final newline.
        const int at = line.indexOf("zqwin_panel:");
        if (at >= 0)
            messages << line.mid(at);
    }
    return messages;
}

// What an editor shows: a line edit's text, "on"/"off" for a check box, a combo's text.
QString shown(QWidget *row)
{
    // qobject_cast accepts a null pointer and returns null, so these three casts may run before
    // the null check below. That check has to stay ahead of the findChild calls, which dereference
    // the row.
    if (auto *edit = qobject_cast<QLineEdit *>(row))
        return edit->text();
    if (auto *box = qobject_cast<QCheckBox *>(row))
        return box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    if (auto *combo = qobject_cast<QComboBox *>(row))
        return combo->currentText();
    if (!row)
        return QStringLiteral("<no row>");
    // A row that is a container is shown through the editor inside it, by calling shown again on
    // the child found. An editable combo owns an inner line edit, so a row around one is read
    // through that line edit.
    if (auto *edit = row->findChild<QLineEdit *>())
        return shown(edit);
    if (auto *combo = row->findChild<QComboBox *>())
        return shown(combo);
    // findChild may find nothing here. The call then runs with a null pointer and ends at "<no
    // row>", so the recursion stops.
    return shown(row->findChild<QCheckBox *>());
}

// Acts on an editor as the user would: types and leaves a line edit, picks a combo entry by
// its text, sets a check box "on" or "off".
void act(QWidget *row, const QString &input)
{
    // Unlike shown, this looks for a combo before it looks for a nested line edit. An editable
    // combo contains a line edit, and with the order swapped the input would be typed into it
    // instead of picking an entry. The row must not be null, since findChild is called on it.
    if (auto *edit = qobject_cast<QLineEdit *>(row)) {
        PanelFixture::finish(edit, input);
    } else if (auto *combo = row->findChild<QComboBox *>()) {
        // findText returns -1 for a text that is not in the list, and setCurrentIndex(-1) then
        // leaves the combo without a selection. A name outside the list therefore can't be entered
        // this way; slotCommands handles the font combo itself for that reason.
        combo->setCurrentIndex(combo->findText(input));
    } else if (auto *edit = row->findChild<QLineEdit *>()) {
        PanelFixture::finish(edit, input);
    } else if (auto *box = qobject_cast<QCheckBox *>(row)) {
        // setChecked emits toggled only when the state really changes, so asking for the state the
        // box already has causes no edit.
        box->setChecked(input == QLatin1String("on"));
    } else if (auto *inner = row->findChild<QCheckBox *>()) {
        inner->setChecked(input == QLatin1String("on"));
    }
}

// Finds a button by its exact text at any depth below the row, for example the "默认" button next to
// an editor, and returns null when there is none.
QPushButton *buttonIn(QWidget *row, const QString &text)
{
    for (QPushButton *button : row->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// Qt Test runs initTestCase first and then the other private slots as tests. A slot ending in
// _data is not a test itself: it fills the table for the slot of the same name, which runs once
// for each row. Tests that need a canvas build their own PanelFixture, so undo steps and
// selections don't carry over. The trace file lies outside the fixture, which is why a test that
// reads it starts a new session first.
class TestNativePanelEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void targetAndClear();
    void refreshFallbacks_data();
    void refreshFallbacks();
    void unknownFontGoesToTheEditField();
    void refreshPushesNothing();
    void slotCommands_data();
    void slotCommands();
    void restoreWidth();
    void restoreVerticalAlignCountsEmptyAsDefault();
    void tableDialog();
    void tableDialogWithBrokenHeaders();
    void passWritesPendingEditsOnce();
    void passLeavesUntouchedRowsAlone_data();
    void passLeavesUntouchedRowsAlone();
    void passClampsAndKeepsGoing();
    void passWritesPictureTooltip();
    void passWithoutTargetWritesNothing();
    void passWithoutCanvas();
    void nameRefused_data();
    void nameRefused();
    void nameTrimmed();
    void pickedImagePath();
    void tableOptionRunsThePass();
};

void TestNativePanelEdit::initTestCase()
{
    // Registers the pointer type with Qt's meta-type system before any test runs. Queued signals
    // need such a registration to carry an argument of this type.
    qRegisterMetaType<ZQWinComponentWidget *>();
}

void TestNativePanelEdit::targetAndClear()
{
    PanelFixture f;
    ZQWinComponentWidget *button = f.add(ZQWinControlType::Button);
    button->setId(QStringLiteral("按钮7"));
    f.panel->setTarget(button);
    QCOMPARE(f.panel->target(), button);
    QCOMPARE(qobject_cast<QLabel *>(f.field("类型"))->text(), QStringLiteral("按钮"));
    QCOMPARE(f.line("ID")->text(), QStringLiteral("按钮7"));
    // The button was added without a position, so 40 is the X the fixture gives it by default.
    QCOMPARE(f.line("X")->text(), QStringLiteral("40"));

    // The target's own changes show at once; after clearTarget they no longer do.
    button->setProperty(QStringLiteral("text"), QStringLiteral("确定"));
    QCOMPARE(f.line("文本 / 标题")->text(), QStringLiteral("确定"));
    f.panel->clearTarget();
    QVERIFY(!f.panel->target());
    QVERIFY(!f.panel->emptyLabel()->isHidden());
    QVERIFY(f.panel->editorPage()->isHidden());
    // The editor keeps its last text instead of being emptied. The old "确定" is thus the evidence
    // that the panel no longer follows the button; the hidden page alone would not show it.
    button->setProperty(QStringLiteral("text"), QStringLiteral("取消"));
    QCOMPARE(f.line("文本 / 标题")->text(), QStringLiteral("确定"));

    f.panel->setTarget(button);
    // Passing a null target has to end in the same visible state as clearTarget: the empty label
    // showing and the editor page hidden.
    f.panel->setTarget(nullptr);
    QVERIFY(!f.panel->emptyLabel()->isHidden());
    QVERIFY(f.panel->editorPage()->isHidden());

    // A deleted target leaves the panel inert.
    f.panel->setTarget(button);
    f.canvas->removeComponentNow(button);
    // Objects given to deleteLater are destroyed by the event loop, which doesn't run inside a
    // test function. Sending the DeferredDelete events by hand, with a null receiver meaning all
    // objects, destroys the control now, so the checks below meet a panel whose target is really
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.panel->target());
    // Counted after the removal, so that only what follows is measured. The three ways into the
    // panel are then tried in turn: a finished line edit, a toggled check box and the commit pass.
    // None may add a step.
    const int steps = f.undo()->count();
    PanelFixture::finish(f.line("文本 / 标题"), QStringLiteral("x"));
    f.check("可见")->toggle();
    f.panel->syncToTarget();
    QCOMPARE(f.undo()->count(), steps);
}

// Each row puts one stored value on a fresh control and names the text its editor must show. The
// type is the number cast to ZQWinControlType. The group separates rows that share a label: "边框宽度"
// is looked up with an empty group for a label but under "图片框" for a picture.
void TestNativePanelEdit::refreshFallbacks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored"); // invalid: the property is missing
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("expected");
    const QVariant missing;
    QTest::newRow("visible missing") << 1 << "visible" << missing << "可见"
                                     << ""
                                     << "on";
    QTest::newRow("enabled missing") << 7 << "enabled" << missing << "启用"
                                     << ""
                                     << "on";
    QTest::newRow("enabled false") << 7 << "enabled" << QVariant(false) << "启用"
                                   << ""
                                   << "off";
    QTest::newRow("header missing") << 9 << "headerVisible" << missing << "显示表头"
                                    << "表格"
                                    << "on";
    QTest::newRow("grid missing") << 9 << "gridLines" << missing << "网格线"
                                  << "表格"
                                  << "on";
    QTest::newRow("full row missing") << 9 << "fullRowSelect" << missing << "整行选择"
                                      << "表格"
                                      << "on";
    // Multiple selection falls back to off, while the header, grid and full row options above fall
    // back to on. The table's check boxes have no common default.
    QTest::newRow("multi missing") << 9 << "multiSelect" << missing << "多选"
                                   << "表格"
                                   << "off";
    // The fall-back for the same key depends on the control type: a missing wordWrap shows as on
    // for type 6 and as off for type 2 in the next row.
    QTest::newRow("wrap text area") << 6 << "wordWrap" << missing << "自动换行"
                                    << ""
                                    << "on";
    QTest::newRow("wrap label") << 2 << "wordWrap" << missing << "自动换行"
                                << ""
                                << "off";
    // A stored width of 15 is not shown but replaced by 40, just as a missing one is, while 20 is
    // shown as it stands. The smallest accepted width is thus above 15 and at most 20.
    QTest::newRow("row header 15") << 9 << "rowHeaderWidth" << QVariant(15) << "行号列宽度"
                                   << "表格"
                                   << "40";
    QTest::newRow("row header missing") << 9 << "rowHeaderWidth" << missing << "行号列宽度"
                                        << "表格"
                                        << "40";
    QTest::newRow("row header 20") << 9 << "rowHeaderWidth" << QVariant(20) << "行号列宽度"
                                   << "表格"
                                   << "20";
    QTest::newRow("picture border missing") << 10 << "pictureBorderWidth" << missing << "边框宽度"
                                            << "图片框"
                                            << "1";
    // A stored 0 is a real value and must not be taken for a missing one: it shows "0", where the
    // missing property above shows "1".
    QTest::newRow("picture border 0") << 10 << "pictureBorderWidth" << QVariant(0) << "边框宽度"
                                      << "图片框"
                                      << "0";
    QTest::newRow("picture border colour")
        << 10 << "pictureBorderColor" << QVariant("") << "边框颜色"
        << "图片框"
        << "#505058";
    QTest::newRow("scale mode empty") << 10 << "imageScaleMode" << QVariant("") << "缩放模式"
                                      << "图片框"
                                      << "缩放（保持比例）";
    // Lengths of 0 and -5 both show as an empty editor; a positive one such as 8 shows as its
    // number.
    QTest::newRow("max length 0") << 3 << "maxLength" << QVariant(0) << "最大长度"
                                  << ""
                                  << "";
    QTest::newRow("max length -5") << 6 << "maxLength" << QVariant(-5) << "最大长度"
                                   << ""
                                   << "";
    QTest::newRow("max length 8") << 3 << "maxLength" << QVariant(8) << "最大长度"
                                  << ""
                                  << "8";
    QTest::newRow("tab order -1") << 1 << "tabOrder" << QVariant(-1) << "Tab 顺序"
                                  << "按钮扩展"
                                  << "";
    QTest::newRow("tab order missing") << 1 << "tabOrder" << missing << "Tab 顺序"
                                       << "按钮扩展"
                                       << "";
    // Zero is a tab position of its own and shows as "0". Only -1 and a missing property leave the
    // editor empty, so a test for "not positive" would be wrong here.
    QTest::newRow("tab order 0") << 1 << "tabOrder" << QVariant(0) << "Tab 顺序"
                                 << "按钮扩展"
                                 << "0";
    // An empty vertical alignment shows as "居中" for type 2 but as "上" for type 3 in the next row,
    // so this fall-back also hangs on the type.
    QTest::newRow("vertical label") << 2 << "verticalAlign" << QVariant("") << "垂直对齐"
                                    << ""
                                    << "居中";
    QTest::newRow("vertical text box") << 3 << "verticalAlign" << QVariant("") << "垂直对齐"
                                       << ""
                                       << "上";
    QTest::newRow("text align empty") << 1 << "textAlign" << QVariant("") << "文字对齐"
                                      << ""
                                      << "居中";
    QTest::newRow("password char") << 3 << "passwordChar" << QVariant("") << "密码字符"
                                   << "文本框扩展"
                                   << "*";
    QTest::newRow("font size missing") << 8 << "fontSize" << missing << "字号"
                                       << ""
                                       << "0";
    QTest::newRow("check state") << 4 << "checkState" << QVariant("不确定") << "三态取值"
                                 << "复选 / 单选"
                                 << "不确定";
}

void TestNativePanelEdit::refreshFallbacks()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, label);
    QFETCH(QString, group);
    QFETCH(QString, expected);
    PanelFixture f;
    ZQWinComponentWidget *comp = f.add(ZQWinControlType(type));
    // Set before the target, so the panel meets the value while it loads. An invalid variant takes
    // away whatever default the new control came with.
    comp->setProperty(key, stored);
    f.panel->setTarget(comp);
    QCOMPARE(shown(f.field(label, group)), expected);
    // Showing a fall-back stores nothing.
    QCOMPARE(comp->getProperty(key), stored);
}

void TestNativePanelEdit::unknownFontGoesToTheEditField()
{
    PanelFixture f;
    ZQWinComponentWidget *label = f.add(ZQWinControlType::Label);
    label->setProperty(QStringLiteral("fontName"), QStringLiteral("No Such Family 42"));
    f.panel->setTarget(label);
    // Index -1 together with a non-empty text means that no list entry is selected and the name
    // stands only in the combo's edit field.
    QCOMPARE(f.combo("字体")->currentIndex(), -1);
    QCOMPARE(f.combo("字体")->currentText(), QStringLiteral("No Such Family 42"));
    label->setProperty(QStringLiteral("fontName"), QStringLiteral("SimSun"));
    // This rests on "SimSun" being the fourth entry of the font list. Adding or moving entries
    // ahead of it changes the number expected here.
    QCOMPARE(f.combo("字体")->currentIndex(), 3);
}

// Filling the editors changes combos and check boxes, and those changes emit the same signals as a
// user's edit. The test checks that the panel doesn't turn them into undo commands or mark the
// canvas as modified.
void TestNativePanelEdit::refreshPushesNothing()
{
    PanelFixture f;
    ZQWinComponentWidget *label = f.add(ZQWinControlType::Label);
    // Values that move every combo and check box of the label away from its first entry.
    const QList<QPair<QString, QVariant>> values {{"alignment", "右对齐"},
                                                  {"verticalAlign", "下"},
                                                  {"borderStyle", "点虚线"},
                                                  {"wordWrap", true},
                                                  {"ellipsis", true},
                                                  {"fontBold", true},
                                                  {"visible", false},
                                                  {"enabled", false},
                                                  {"gradientPreset", "紫粉渐变（垂直）"},
                                                  {"gradientDirection", "垂直"},
                                                  {"borderSides", "左右"},
                                                  {"fontUnderline", true},
                                                  {"textShadow", true},
                                                  {"text3D", true},
                                                  {"fontName", "KaiTi"}};
    for (const auto &value : values)
        label->setProperty(value.first, value.second);
    const int steps = f.undo()->count();
    f.canvas->setModified(false);
    f.panel->setTarget(label);
    // Loading a button in between gives the shared editors other values, so loading the label
    // again has to change them back and sets off their signals once more.
    f.panel->setTarget(f.add(ZQWinControlType::Button, QPointF(200, 60)));
    f.panel->setTarget(label);
    QCOMPARE(f.combo("边框样式")->currentText(), QStringLiteral("点虚线"));
    QCOMPARE(f.combo("渐变预设", "标签扩展")->currentText(), QStringLiteral("紫粉渐变（垂直）"));
    QCOMPARE(f.undo()->count(), steps + 1); // the button's addition only
    QVERIFY(f.canvas->isModified());
    // The button's addition has set the modified flag. It is cleared and the label loaded again so
    // that the flag can be checked for loading alone.
    f.canvas->setModified(false);
    f.panel->setTarget(label);
    QVERIFY(!f.canvas->isModified());
}

// Each row gives a starting value, what the user enters, what must then be stored and what one
// undo must bring back. The rows cover unchanged, clamped, empty and unreadable input, and
// properties that were missing at the start.
void TestNativePanelEdit::slotCommands_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QVariant>("after"); // invalid: no command
    QTest::addColumn<QVariant>("undone"); // the value the undo brings back
    const QVariant none;
    QTest::newRow("font size same") << 1 << "fontSize" << QVariant(12) << "字号"
                                    << ""
                                    << "12" << none << none;
    QTest::newRow("font size clamped") << 1 << "fontSize" << QVariant(12) << "字号"
                                       << ""
                                       << "200" << QVariant(96) << QVariant(12);
    // What an empty editor means depends on the property. Here it is ignored and 12 stays; further
    // down, an empty border width or row header width stores 0 and an empty tab order stores -1.
    QTest::newRow("font size empty") << 1 << "fontSize" << QVariant(12) << "字号"
                                     << ""
                                     << "" << none << none;
    // Text that is only partly a number is refused as a whole: "1x" is not read as 1.
    QTest::newRow("font size not a number") << 1 << "fontSize" << QVariant(12) << "字号"
                                            << ""
                                            << "1x" << none << none;
    QTest::newRow("border width cleared") << 2 << "borderWidth" << QVariant(2) << "边框宽度"
                                          << ""
                                          << "" << QVariant(0) << QVariant(2);
    // The property was missing, yet the undo brings back "居中", the fall-back a label shows, and
    // does not make the property missing again. The picture border row below works alike: from
    // missing to 3, then back to 1.
    QTest::newRow("vertical from missing") << 2 << "verticalAlign" << none << "垂直对齐"
                                           << ""
                                           << "下" << QVariant("下") << QVariant("居中");
    // Here the value brought back for a missing property is an empty string, so the old value has
    // to be known for each key.
    QTest::newRow("alignment from missing") << 2 << "alignment" << none << "对齐"
                                            << ""
                                            << "居中" << QVariant("居中") << QVariant("");
    QTest::newRow("visible unchecked") << 1 << "visible" << none << "可见"
                                       << ""
                                       << "off" << QVariant(false) << QVariant(true);
    QTest::newRow("row header width empty") << 9 << "rowHeaderWidth" << QVariant(60) << "行号列宽度"
                                            << "表格"
                                            << "" << QVariant(0) << QVariant(60);
    QTest::newRow("shadow offset clamped")
        << 2 << "textShadowOffsetX" << QVariant(2) << "阴影偏移 X"
        << "标签扩展"
        << "-100" << QVariant(-64) << QVariant(2);
    // The text in the combo is not what gets stored: picking "缩放（保持比例）" writes the shorter "缩放".
    QTest::newRow("scale mode value") << 10 << "imageScaleMode" << QVariant("拉伸") << "缩放模式"
                                      << "图片框"
                                      << "缩放（保持比例）" << QVariant("缩放") << QVariant("拉伸");
    QTest::newRow("picture border from missing") << 10 << "pictureBorderWidth" << none << "边框宽度"
                                                 << "图片框"
                                                 << "3" << QVariant(3) << QVariant(1);
    QTest::newRow("tab order empty") << 1 << "tabOrder" << QVariant(5) << "Tab 顺序"
                                     << "按钮扩展"
                                     << "" << QVariant(-1) << QVariant(5);
    QTest::newRow("tab order clamped") << 1 << "tabOrder" << QVariant(5) << "Tab 顺序"
                                       << "按钮扩展"
                                       << "20000" << QVariant(10000) << QVariant(5);
    QTest::newRow("tab order letters") << 1 << "tabOrder" << QVariant(5) << "Tab 顺序"
                                       << "按钮扩展"
                                       << "abc" << none << none;
    QTest::newRow("max length") << 3 << "maxLength" << QVariant(0) << "最大长度"
                                << ""
                                << "99999" << QVariant(32767) << QVariant(0);
    // Blanks around a font name are trimmed. The next row shows that the text property keeps them,
    // since there " b " is stored as typed.
    QTest::newRow("font typed") << 1 << "fontName" << QVariant("SimSun") << "字体"
                                << ""
                                << " My Font " << QVariant("My Font") << QVariant("SimSun");
    QTest::newRow("text as typed") << 1 << "text" << QVariant("a") << "文本 / 标题"
                                   << ""
                                   << " b " << QVariant(" b ") << QVariant("a");
    QTest::newRow("combo items") << 7 << "items" << QVariant("x") << "选项"
                                 << "下拉框"
                                 << "x;y" << QVariant("x;y") << QVariant("x");
}

void TestNativePanelEdit::slotCommands()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, label);
    QFETCH(QString, group);
    QFETCH(QString, input);
    QFETCH(QVariant, after);
    QFETCH(QVariant, undone);
    PanelFixture f;
    ZQWinComponentWidget *comp = f.add(ZQWinControlType(type));
    comp->setProperty(key, stored);
    f.panel->setTarget(comp);
    // Counted once the control is added and loaded, so that the comparisons below see only the
    // command caused by the input.
    const int steps = f.undo()->count();
    QWidget *row = f.field(label, group);
    QVERIFY(row);
    // The typed name need not be in the list, so it can't be picked through act. setEditText
    // doesn't emit editingFinished, which is why the signal is emitted by hand to stand for
    // leaving the field.
    if (label == QStringLiteral("字体")) {
        QComboBox *fonts = f.combo(label);
        fonts->setEditText(input);
        emit fonts->lineEdit()->editingFinished();
    } else {
        act(row, input);
    }
    if (!after.isValid()) {
        QCOMPARE(f.undo()->count(), steps);
        QCOMPARE(comp->getProperty(key), stored);
        return;
    }
    // Exactly one step is allowed, also for clamped input: a font size of 200 must give one
    // command holding 96, not one for 200 and another for the correction.
    QCOMPARE(f.undo()->count(), steps + 1);
    QCOMPARE(f.undo()->undoText(), QStringLiteral("修改属性"));
    QCOMPARE(comp->getProperty(key), after);
    f.undo()->undo();
    QCOMPARE(comp->getProperty(key), undone);
}

void TestNativePanelEdit::restoreWidth()
{
    PanelFixture f;
    ZQWinComponentWidget *button = f.add(ZQWinControlType::Button);
    f.panel->setTarget(button);
    PanelFixture::finish(f.line("宽度"), QStringLiteral("150"));
    QCOMPARE(button->size().width(), 150.0);
    const int steps = f.undo()->count();
    QPushButton *restore = buttonIn(f.field("宽度"), QStringLiteral("默认"));
    QCOMPARE(restore->toolTip(), QStringLiteral("恢复默认值"));
    restore->click();
    QCOMPARE(f.undo()->count(), steps + 1);
    // 100 is the button's default width. The item's size, the "width" property and the editor must
    // all agree on it after the restore.
    QCOMPARE(button->size().width(), 100.0);
    QCOMPARE(button->getProperty("width").toInt(), 100);
    QCOMPARE(f.line("宽度")->text(), QStringLiteral("100"));
    // The width already is the default, so a second click must not push another command.
    restore->click();
    QCOMPARE(f.undo()->count(), steps + 1);
}

void TestNativePanelEdit::restoreVerticalAlignCountsEmptyAsDefault()
{
    PanelFixture f;
    ZQWinComponentWidget *label = f.add(ZQWinControlType::Label);
    // The empty value stands for the label's default alignment, so restoring has nothing to change
    // and must not add a step.
    label->setProperty(QStringLiteral("verticalAlign"), QString());
    f.panel->setTarget(label);
    const int steps = f.undo()->count();
    buttonIn(f.field("垂直对齐"), QStringLiteral("默认"))->click();
    QCOMPARE(f.undo()->count(), steps);
    // A label has no default background: nothing to restore.
    label->setProperty(QStringLiteral("backColor"), QStringLiteral("#123456"));
    buttonIn(f.field("背景色"), QStringLiteral("默认"))->click();
    QCOMPARE(f.undo()->count(), steps);
    buttonIn(f.field("前景色"), QStringLiteral("默认"))->click();
    QCOMPARE(label->getProperty("foreColor").toString(), QStringLiteral("#cccccc"));
}

void TestNativePanelEdit::tableDialog()
{
    PanelFixture f;
    ZQWinComponentWidget *table = f.add(ZQWinControlType::TableView);
    // The JSON is compact with its keys in alphabetical order, the form in which QJsonDocument
    // writes an object. Accepting the dialog with this content unchanged must not add an undo
    // step.
    table->setProperty(QStringLiteral("listViewHeaders"),
                       QStringLiteral("[{\"alignment\":1,\"title\":\"姓名\",\"width\":80}]"));
    table->setProperty(QStringLiteral("listViewItems"), QStringLiteral("[[\"张三\"]]"));
    f.panel->setTarget(table);
    int runs = 0;
    QList<ListViewHeader> seen;
    // The panel calls runDialog with the dialog it has prepared, so the test can inspect or fill
    // it without a modal window and decide the result by the returned code. The cast relies on
    // this button opening a ListViewItemsDialog.
    f.panel->runDialog = [&](QDialog &dialog) {
        ++runs;
        seen = static_cast<ListViewItemsDialog &>(dialog).headers();
        return int(QDialog::Accepted);
    };
    const int steps = f.undo()->count();
    f.canvas->setModified(false);
    f.editor<QPushButton>("数据", "表格")->click();
    QCOMPARE(runs, 1);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, QStringLiteral("姓名"));
    QCOMPARE(seen.first().alignment, 1);
    QCOMPARE(f.undo()->count(), steps);
    // Accepting marks the canvas as modified even though nothing changed and no step was added.
    // Rejecting, tested at the end, does neither.
    QVERIFY(f.canvas->isModified());

    f.panel->runDialog = [&](QDialog &dialog) {
        auto &items = static_cast<ListViewItemsDialog &>(dialog);
        // Two rows of one cell each replace the single old row. The change must arrive as one undo
        // step and be stored as compact JSON.
        items.setItems({{QStringLiteral("李四")}, {QStringLiteral("王五")}});
        return int(QDialog::Accepted);
    };
    f.editor<QPushButton>("数据", "表格")->click();
    QCOMPARE(f.undo()->count(), steps + 1);
    QCOMPARE(table->getProperty("listViewItems").toString(),
             QStringLiteral("[[\"李四\"],[\"王五\"]]"));

    f.panel->runDialog = [](QDialog &) { return int(QDialog::Rejected); };
    f.canvas->setModified(false);
    f.editor<QPushButton>("数据", "表格")->click();
    QCOMPARE(f.undo()->count(), steps + 1);
    QVERIFY(!f.canvas->isModified());
}

void TestNativePanelEdit::tableDialogWithBrokenHeaders()
{
    PanelFixture f;
    ZQWinComponentWidget *table = f.add(ZQWinControlType::TableView);
    table->setProperty(QStringLiteral("listViewHeaders"), QStringLiteral("{not json"));
    table->setProperty(QStringLiteral("listViewItems"), QStringLiteral("[]"));
    f.panel->setTarget(table);
    // Starts at -1 so that a dialog that never ran can't be mistaken for one that opened with no
    // columns.
    int columns = -1;
    f.panel->runDialog = [&](QDialog &dialog) {
        columns = static_cast<ListViewItemsDialog &>(dialog).headers().size();
        return int(QDialog::Accepted);
    };
    f.editor<QPushButton>("数据", "表格")->click();
    QCOMPARE(columns, 0);
    // Accepting replaces the unreadable header text with an empty JSON array, so the old text is
    // not kept.
    QCOMPARE(table->getProperty("listViewHeaders").toString(), QStringLiteral("[]"));
}

void TestNativePanelEdit::passWritesPendingEditsOnce()
{
    PanelFixture f;
    ZQWinComponentWidget *button = f.add(ZQWinControlType::Button);
    button->setProperty(QStringLiteral("text"), QStringLiteral("旧"));
    f.panel->setTarget(button);
    const int steps = f.undo()->count();
    // setText changes the editor without emitting editingFinished, so the new text stays pending
    // and only the pass below can write it.
    f.line("文本 / 标题")->setText(QStringLiteral("新"));
    // Started directly before the pass, so that the trace compared below holds the lines of this
    // pass alone.
    ZQ::startSaveTraceSession();
    f.panel->syncToTarget();
    QCOMPARE(f.undo()->count(), steps + 1);
    QCOMPARE(f.undo()->undoText(), QStringLiteral("修改属性"));
    QCOMPARE(button->getProperty("text").toString(), QStringLiteral("新"));
    QCOMPARE(panelTrace(),
             (QList<QByteArray> {"zqwin_panel: sync enter",
                                 "zqwin_panel: after setBlocked(false), skip refreshFromTarget "
                                 "before save"}));
    // The editors now match the target, so a second pass must find nothing to write.
    f.panel->syncToTarget();
    QCOMPARE(f.undo()->count(), steps + 1);
    f.undo()->undo();
    QCOMPARE(button->getProperty("text").toString(), QStringLiteral("旧"));
    // The undo has to reach the editor too, so the panel must still follow its target after a
    // pass.
    QCOMPARE(f.line("文本 / 标题")->text(), QStringLiteral("旧"));
}

void TestNativePanelEdit::passLeavesUntouchedRowsAlone_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("removed"); // a property the control is stripped of first
    for (int type = 0; type <= 10; ++type)
        QTest::addRow("type %d", type) << type << QString();
    // These controls lack a property for which the editor shows a fall-back. The pass must not
    // take that for an edit: a picture without a border width shows 1 but has to stay without the
    // property.
    QTest::newRow("button without fontSize") << 1 << "fontSize";
    QTest::newRow("picture without border width") << 10 << "pictureBorderWidth";
    QTest::newRow("text box without password char") << 3 << "passwordChar";
    QTest::newRow("table without row header width") << 9 << "rowHeaderWidth";
}

void TestNativePanelEdit::passLeavesUntouchedRowsAlone()
{
    QFETCH(int, type);
    QFETCH(QString, removed);
    PanelFixture f;
    // Type 0 is the main window, which the canvas already owns, so it is fetched and not added.
    ZQWinComponentWidget *comp
        = type == 0 ? f.canvas->mainWindowItem() : f.add(ZQWinControlType(type));
    if (!removed.isEmpty())
        comp->setProperty(removed, QVariant());
    // Taken before the panel sees the control, so the final comparison covers loading as well as
    // the pass.
    const auto before = comp->properties();
    f.panel->setTarget(comp);
    const int steps = f.undo()->count();
    f.canvas->setModified(false);
    f.panel->syncToTarget();
    QCOMPARE(f.undo()->count(), steps);
    QVERIFY(!f.canvas->isModified());
    QCOMPARE(comp->properties(), before);
}

void TestNativePanelEdit::passClampsAndKeepsGoing()
{
    PanelFixture f;
    ZQWinComponentWidget *label = f.add(ZQWinControlType::Label, QPointF(40, 60));
    f.panel->setTarget(label);
    const QRectF geometry = label->geometry();
    // Three edits are pending at once. The unreadable width must be skipped without ending the
    // pass: the offset is still clamped from -100 to -64, the colour is still written, and the
    // width editor returns to the real width.
    f.line("宽度")->setText(QStringLiteral("abc"));
    f.line("阴影偏移 X", "标签扩展")->setText(QStringLiteral("-100"));
    f.line("边框颜色")->setText(QStringLiteral("#ABCDEF"));
    f.panel->syncToTarget();
    QCOMPARE(label->geometry(), geometry);
    QCOMPARE(label->getProperty("textShadowOffsetX").toInt(), -64);
    QCOMPARE(label->getProperty("borderColor").toString(), QStringLiteral("#ABCDEF"));
    QCOMPARE(f.line("宽度")->text(), QString::number(qRound(geometry.width())));

    // The window keeps its place whatever its X editor holds.
    ZQWinComponentWidget *window = f.canvas->mainWindowItem();
    f.panel->setTarget(window);
    const QPointF pos = window->pos();
    // Both edits go through the same pass, yet only the width may take effect. The X editor must
    // afterwards show the window's real position again and not 300.
    f.line("X")->setText(QStringLiteral("300"));
    f.line("宽度")->setText(QStringLiteral("800"));
    f.panel->syncToTarget();
    QCOMPARE(window->pos(), pos);
    QCOMPARE(window->size().width(), 800.0);
    QCOMPARE(f.line("X")->text(), QString::number(qRound(pos.x())));
}

void TestNativePanelEdit::passWritesPictureTooltip()
{
    PanelFixture f;
    ZQWinComponentWidget *picture = f.add(ZQWinControlType::PictureBox);
    f.panel->setTarget(picture);
    // The text is only set and never finished, so it must be the pass that carries the tooltip
    // into the property.
    f.line("工具提示")->setText(QStringLiteral("logo"));
    f.panel->syncToTarget();
    QCOMPARE(picture->getProperty("tooltip").toString(), QStringLiteral("logo"));
}

void TestNativePanelEdit::passWithoutTargetWritesNothing()
{
    PanelFixture f;
    ZQWinComponentWidget *first = f.add(ZQWinControlType::Button, QPointF(40, 60));
    ZQWinComponentWidget *second = f.add(ZQWinControlType::Button, QPointF(200, 60));
    first->setProperty(QStringLiteral("text"), QStringLiteral("一"));
    second->setProperty(QStringLiteral("text"), QStringLiteral("二"));
    first->setProperty(QStringLiteral("backColor"), QStringLiteral("#111111"));
    f.panel->setTarget(first);
    f.line("文本 / 标题")->setText(QStringLiteral("typed"));
    f.canvas->selectComponent(first, false);
    // The main window has not yet moved the target: the removed control is still pending
    // deletion while the second is selected alone.
    f.canvas->deleteSelectedComponents();
    f.canvas->selectComponent(second, false);
    const auto before = second->properties();
    const int steps = f.undo()->count();
    ZQ::startSaveTraceSession();
    // The editors still hold the first button's values. If the pass took the selected control in
    // place of the lost target, "typed" and the colour #111111 would overwrite the second button.
    f.panel->syncToTarget();
    QCOMPARE(second->properties(), before);
    QCOMPARE(f.undo()->count(), steps);
    QCOMPARE(panelTrace(),
             (QList<QByteArray> {"zqwin_panel: sync enter",
                                 "zqwin_panel: sync skip (no target and no single selection)"}));
}

void TestNativePanelEdit::passWithoutCanvas()
{
    // A panel built without a canvas must leave the pass early, after tracing its entry and the
    // reason for the skip.
    ZQWinPropertyPanel panel(nullptr);
    ZQ::startSaveTraceSession();
    panel.syncToTarget();
    QCOMPARE(panelTrace(),
             (QList<QByteArray> {"zqwin_panel: sync enter", "zqwin_panel: sync skip (no canvas)"}));
}

void TestNativePanelEdit::nameRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString invalid = QStringLiteral("不是有效的名称：须以字母、下划线或汉字开头，只含字母、"
                                           "数字、下划线和汉字，且不能是关键字。");
    QTest::newRow("blank inside") << "a b"
                                  << "名称错误" << QStringLiteral("组件名称 \"a b\" ") + invalid;
    QTest::newRow("empty") << ""
                           << "名称错误" << QStringLiteral("组件名称 \"\" ") + invalid;
    QTest::newRow("digit first") << "1a"
                                 << "名称错误" << QStringLiteral("组件名称 \"1a\" ") + invalid;
    // A name must differ from the ids of other controls as well as from their names: this row uses
    // the other button's id, the next one its name. There the blanks around "确定" are trimmed
    // before the comparison, and the message quotes the trimmed form.
    QTest::newRow("id of another") << "按钮1"
                                   << "名称冲突"
                                   << "组件名称 \"按钮1\" 已存在，请使用其他名称！";
    QTest::newRow("name of another") << " 确定 "
                                     << "名称冲突"
                                     << "组件名称 \"确定\" 已存在，请使用其他名称！";
}

void TestNativePanelEdit::nameRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, title);
    QFETCH(QString, text);
    PanelFixture f;
    ZQWinComponentWidget *other = f.add(ZQWinControlType::Button, QPointF(40, 60));
    other->setOriginalName(QStringLiteral("确定"));
    ZQWinComponentWidget *comp = f.add(ZQWinControlType::Button, QPointF(200, 60));
    // Guards the row that types "按钮1": the clash exists only while the fixture gives the first
    // button that id.
    QCOMPARE(other->id(), QStringLiteral("按钮1"));
    const QString name = comp->originalName();
    f.panel->setTarget(comp);
    const int steps = f.undo()->count();
    // Must be in place with its answer before the name is entered, because the message box comes
    // up while finish is still running.
    ScriptedPromptService prompts;
    prompts.answerButton(QMessageBox::Ok);
    PanelFixture::finish(f.line("名称"), typed);
    // One refusal may ask only once. Putting the old name back into the editor must not set off a
    // second check and a second message.
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().at(0).title, title);
    QCOMPARE(prompts.questions().at(0).text, text);
    QCOMPARE(comp->originalName(), name);
    QCOMPARE(f.line("名称")->text(), name);
    QCOMPARE(f.undo()->count(), steps);
    // The restored editor holds nothing to commit.
    f.panel->syncToTarget();
    QCOMPARE(f.undo()->count(), steps);
}

void TestNativePanelEdit::nameTrimmed()
{
    PanelFixture f;
    ZQWinComponentWidget *comp = f.add(ZQWinControlType::Button);
    f.panel->setTarget(comp);
    const int steps = f.undo()->count();
    PanelFixture::finish(f.line("名称"), QStringLiteral("  确定按钮 "));
    QCOMPARE(comp->originalName(), QStringLiteral("确定按钮"));
    QCOMPARE(f.undo()->count(), steps + 1);
    QCOMPARE(f.line("名称")->text(), QStringLiteral("确定按钮"));
}

void TestNativePanelEdit::pickedImagePath()
{
    PanelFixture f;
    ZQWinComponentWidget *picture = f.add(ZQWinControlType::PictureBox);
    f.panel->setTarget(picture);
    QPushButton *pick = buttonIn(f.field("图片路径", "图片框"), QStringLiteral("…"));
    QCOMPARE(pick->toolTip(), QStringLiteral("选择图片文件"));
    const int steps = f.undo()->count();
    ScriptedPromptService prompts;
    // The answers are used in order. The empty path stands for a cancelled picker, which must
    // change neither the property nor the editor; the second click gets the real path.
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, QString());
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile,
                       QStringLiteral("/home/u/图片/logo.png"));
    pick->click();
    QCOMPARE(f.undo()->count(), steps);
    QCOMPARE(f.line("图片路径", "图片框")->text(), QString());
    pick->click();
    QCOMPARE(f.undo()->count(), steps + 1);
    QCOMPARE(picture->getProperty("imagePath").toString(), QStringLiteral("/home/u/图片/logo.png"));
    // The property keeps forward slashes, while the editor shows the path with the platform's own
    // separators. The two texts therefore differ on Windows.
    QCOMPARE(f.line("图片路径", "图片框")->text(),
             QDir::toNativeSeparators(QStringLiteral("/home/u/图片/logo.png")));
    // An unsaved design opens the picker in the current folder.
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("选择图片"));
    QCOMPARE(prompts.questions().at(0).initial, QDir::currentPath());
}

void TestNativePanelEdit::tableOptionRunsThePass()
{
    PanelFixture f;
    ZQWinComponentWidget *table = f.add(ZQWinControlType::TableView);
    f.panel->setTarget(table);
    const int steps = f.undo()->count();
    // Left pending on purpose. Toggling the grid lines runs the whole commit pass, so this title
    // is written as well and the count rises by two: one step for the option and one for the
    // title.
    f.line("行号列标题", "表格")->setText(QStringLiteral("序号"));
    ZQ::startSaveTraceSession();
    f.check("网格线", "表格")->setChecked(false);
    QCOMPARE(table->getProperty("gridLines"), QVariant(false));
    QCOMPARE(table->getProperty("rowHeaderTitle").toString(), QStringLiteral("序号"));
    QCOMPARE(f.undo()->count(), steps + 2);
    QCOMPARE(panelTrace().value(0), QByteArray("zqwin_panel: sync enter"));
    // Two lines are what a single complete pass traces, as in passWritesPendingEditsOnce, so the
    // toggle must run the pass once and not once for each change.
    QCOMPARE(panelTrace().size(), 2);
}

// QTEST_MAIN supplies a main function with the application object that widgets need. The moc file
// is included after it because the class with Q_OBJECT is declared in this source file and not in
// a header.
QTEST_MAIN(TestNativePanelEdit)
#include "tst_native_panel_edit.moc"
