// The right-click menu designer: loading a document, where new rows go, editing, acceptance and
// the document it writes.

#include "menudialogdriver.h"
#include "scriptedpromptservice.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace MenuDialogTest;
using Prompts = ZQTest::ScriptedPromptService;

namespace {

// A separator and a sub-menu 编辑 around the items 内 (inside) and 外 (after it).
const char *const nestedMenu = R"({"version":1,"items":[{"kind":"separator"},
         {"kind":"submenu","text":"编辑","items":[{"kind":"separator"},
             {"kind":"item","text":"内","handler":"inner"}]},
         {"kind":"item","text":"外","handler":"outer"}]})";

} // namespace

// Each test hands a ContextMenuDesignerDialog a JSON document, works it through its widgets with
// the MenuDialogTest helpers, and compares the tree as describe() renders it and the JSON that
// accepted() returns. The _data slots supply the rows which the slot of the same name fetches.
// Prompts is constructed before the dialog each time, so questions are answered from the script
// and the service outlives the dialog. The tests share no state, so they can run in any order.
class TestContextMenuDialog : public QObject
{
    Q_OBJECT

private slots:
    void noMenuAcceptsAsAnEmptyDocument_data();
    void noMenuAcceptsAsAnEmptyDocument();
    void firstItemInPreOrderIsCurrent();
    void menuWithoutItemsOpensWithNoCurrentRow();
    void newRowsGo_data();
    void newRowsGo();
    void newItemOpensItsHandlerEditor();
    void removingASubmenuRemovesItsRows();
    void handlersKeptAsTyped();
    void acceptanceRefuses_data();
    void acceptanceRefuses();
    void unknownKindKeptAsABlankRow();
    void noIconModeKeepsAStoredBitmap_data();
    void noIconModeKeepsAStoredBitmap();
    void resourceToEmbedWaitsForAnImage();
    void editsOfKindAndIconColumnsChangeNothing();
    void scriptedDesignWritesTheDocument();

private:
    static QString accepted(ContextMenuDesignerDialog &dialog);
};

// Returns a marker that is not JSON when the dialog refuses, so the caller's QCOMPARE fails with a
// readable difference. QVERIFY cannot be used in here: on failure it returns without a value,
// which a function returning QString does not allow.
QString TestContextMenuDialog::accepted(ContextMenuDesignerDialog &dialog)
{
    // Both conditions are needed: the click also succeeds when the dialog refuses and stays open,
    // as acceptanceRefuses() shows, and only result() tells the two apart.
    if (!click(&dialog, QStringLiteral("确定")) || dialog.result() != QDialog::Accepted)
        return QStringLiteral("(not accepted)");
    return dialog.resultJson();
}

// Five inputs that yield no rows: no text, only white space, JSON cut off in the middle, an array
// at the top level (even though it holds a well-formed item), and an object without "items".
void TestContextMenuDialog::noMenuAcceptsAsAnEmptyDocument_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral(" \n ");
    QTest::newRow("broken") << QStringLiteral("{\"items\":[");
    QTest::newRow("array") << QStringLiteral("[{\"kind\":\"item\",\"handler\":\"a\"}]");
    QTest::newRow("empty object") << QStringLiteral("{}");
}

void TestContextMenuDialog::noMenuAcceptsAsAnEmptyDocument()
{
    QFETCH(QString, json);
    Prompts prompts;
    ContextMenuDesignerDialog dialog(QString(), QStringLiteral("按钮1"), json);
    QCOMPARE(tree(&dialog)->topLevelItemCount(), 0);
    // resultJson() stays empty until the dialog has been accepted, so it must not be read as the
    // document before then.
    QCOMPARE(dialog.resultJson(), QString());
    // Accepting writes a complete document even when nothing was loaded, with the version added.
    // QJsonObject keeps its keys sorted, which is why "items" comes before "version" in this and
    // the other expected strings.
    QCOMPARE(accepted(dialog), QStringLiteral(R"({"items":[],"version":1})"));
}

// The walk is depth first: separator 0, sub-menu 1, its separator 1/0, then the item 1/1. A search
// of the top level alone would have stopped at item 2 instead. Row paths such as "1/1" are
// zero-based indexes from the top level down.
void TestContextMenuDialog::firstItemInPreOrderIsCurrent()
{
    Prompts prompts;
    // Gives the inner item an embedded icon and leaves the outer one without. The replacement
    // depends on the exact text "handler":"inner" in nestedMenu; if that changes, nothing is
    // replaced and the comparisons below fail.
    const QString json
        = QString::fromUtf8(nestedMenu)
              .replace(QStringLiteral(R"("handler":"inner")"),
                       QStringLiteral(
                           R"("handler":"inner","icon":{"mode":"embed","embedId":301,)"
                           R"("fileName":"zq_cm_a_301.bmp","sourceResource":"images/in.png"})"));
    ContextMenuDesignerDialog dialog(QString(), QStringLiteral("按钮1"), json);
    QTreeWidget *menu = tree(&dialog);
    // The form describe() gives a tree: rows joined by |, children in square brackets, an item as
    // kind:text=handler{icon}. An embedded icon shows its source and id, a missing one a dash.
    QCOMPARE(describe(menu),
             QStringLiteral("分割线|子菜单:编辑[分割线|菜单项:内=inner{images/in.png "
                            "→ #301}]|菜单项:外=outer{—}"));
    QCOMPARE(menu->currentItem(), rowAt(menu, QStringLiteral("1/1")));
    QVERIFY(modeCombo(&dialog)->isEnabled());
    QCOMPARE(modeCombo(&dialog)->currentData().toString(), QStringLiteral("embed"));
    QCOMPARE(sourceEdit(&dialog)->text(), QStringLiteral("images/in.png"));

    // A separator current: no icon to choose.
    menu->setCurrentItem(rowAt(menu, QStringLiteral("0")));
    QVERIFY(!modeCombo(&dialog)->isEnabled());
    // The path of the previously current item must be cleared, not merely greyed out, or it would
    // seem to belong to the separator.
    QCOMPARE(sourceEdit(&dialog)->text(), QString());
}

// The sub-menu holds only a separator, so the search for a first item ends without a result and no
// other row is made current in its place.
void TestContextMenuDialog::menuWithoutItemsOpensWithNoCurrentRow()
{
    Prompts prompts;
    ContextMenuDesignerDialog dialog(
        QString(), QStringLiteral("按钮1"),
        QStringLiteral(R"({"items":[{"kind":"separator"},{"kind":"submenu","text":"s",)"
                       R"("items":[{"kind":"separator"}]}]})"));
    QCOMPARE(tree(&dialog)->currentItem(), nullptr);
    // Having no current row differs from having a separator current: here the mode box stays
    // enabled and shows the no-icon entry, while firstItemInPreOrderIsCurrent() finds it disabled
    // on a separator.
    QVERIFY(modeCombo(&dialog)->isEnabled());
    QCOMPARE(modeCombo(&dialog)->currentText(), QStringLiteral("无图标"));
    QCOMPARE(sourceEdit(&dialog)->text(), QString());
}

// The current row decides the parent: a sub-menu takes the new row as its last child, a row inside
// a sub-menu passes it to that sub-menu, and anything else sends it to the top level. The new row
// goes to the end of its parent, not next to the current row. "current" is a path before the
// click, "newRow" one after it.
void TestContextMenuDialog::newRowsGo_data()
{
    QTest::addColumn<QString>("current"); // path of the current row, "" for none
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("newRow");

    // nestedMenu has the top-level rows 0 to 2, so the appended separator is row 3.
    QTest::newRow("nothing current: end of the top level")
        << QString() << QStringLiteral("添加分割线")
        << QStringLiteral("分割线|子菜单:编辑[分割线|菜单项:内=inner{—}]|菜单项:外=outer{—}|分割线")
        << QStringLiteral("3");
    // The sub-menu already holds 1/0 and 1/1, so the new item becomes 1/2 and not 1/1, although
    // 1/0 is current. It starts with the text 菜单项 and the handler 项1.
    QTest::newRow("separator in a sub-menu: end of that sub-menu")
        << QStringLiteral("1/0") << QStringLiteral("添加菜单项")
        << QStringLiteral(
               "分割线|子菜单:编辑[分割线|菜单项:内=inner{—}|菜单项:菜单项=项1{—}]|菜单项:外="
               "outer{—}")
        << QStringLiteral("1/2");
    // The current sub-menu becomes the parent, not a sibling. The new sub-menu starts with the
    // text 子菜单 and no children, hence the empty brackets.
    QTest::newRow("sub-menu: its last child")
        << QStringLiteral("1") << QStringLiteral("添加子菜单")
        << QStringLiteral("分割线|子菜单:编辑[分割线|菜单项:内=inner{—}|子菜单:子菜单[]]|菜单项:外="
                          "outer{—}")
        << QStringLiteral("1/2");
    QTest::newRow("top-level item: end of the top level")
        << QStringLiteral("0") << QStringLiteral("添加菜单项")
        << QStringLiteral(
               "分割线|子菜单:编辑[分割线|菜单项:内=inner{—}]|菜单项:外=outer{—}|菜单项:菜单"
               "项=项1{—}")
        << QStringLiteral("3");
}

void TestContextMenuDialog::newRowsGo()
{
    QFETCH(QString, current);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    QFETCH(QString, newRow);
    Prompts prompts;
    ContextMenuDesignerDialog dialog(QString(), QStringLiteral("按钮1"),
                                     QString::fromUtf8(nestedMenu));
    QTreeWidget *menu = tree(&dialog);
    // Without this, a tree that opens expanded would satisfy the isExpanded() check at the end by
    // itself.
    menu->collapseAll();
    // The null pointer is set on purpose: loading made 1/1 current, so skipping the call for an
    // empty path would test a row inside the sub-menu instead of no row.
    menu->setCurrentItem(current.isEmpty() ? nullptr : rowAt(menu, current));
    QVERIFY(click(&dialog, button));
    QCOMPARE(describe(menu), expected);
    QTreeWidgetItem *added = rowAt(menu, newRow);
    // The new row has to become current, since later additions and the icon panel act on the
    // current row.
    QCOMPARE(menu->currentItem(), added);
    if (added->parent())
        QVERIFY(added->parent()->isExpanded());
}

// The editor that opens depends on the kind: column 2, the handler, for an item, and column 1, the
// text, for a sub-menu, which has no handler.
void TestContextMenuDialog::newItemOpensItsHandlerEditor()
{
    Prompts prompts;
    ContextMenuDesignerDialog dialog(QString(), QStringLiteral("按钮1"), QString());
    dialog.show();
    QTreeWidget *menu = tree(&dialog);
    QVERIFY(click(&dialog, QStringLiteral("添加菜单项")));
    QTreeWidgetItem *row = menu->currentItem();
    QVERIFY(row);
    QVERIFY(cellEditor(menu, row, 2));
    QVERIFY(!cellEditor(menu, row, 1));
    // Typing replaces the preset handler 项1, while the preset text 菜单项 is left alone and shows up
    // in the final comparison.
    QVERIFY(typeIntoCell(menu, row, 2, QStringLiteral("打开")));
    // The current row is a top-level item, so the sub-menu is added beside it and not below it.
    QVERIFY(click(&dialog, QStringLiteral("添加子菜单")));
    QVERIFY(cellEditor(menu, menu->currentItem(), 1));
    QVERIFY(typeIntoCell(menu, menu->currentItem(), 1, QStringLiteral("编辑")));
    QCOMPARE(describe(menu), QStringLiteral("菜单项:菜单项=打开{—}|子菜单:编辑[]"));
}

void TestContextMenuDialog::removingASubmenuRemovesItsRows()
{
    Prompts prompts;
    ContextMenuDesignerDialog dialog(QString(), QStringLiteral("按钮1"),
                                     QString::fromUtf8(nestedMenu));
    QTreeWidget *menu = tree(&dialog);
    menu->setCurrentItem(rowAt(menu, QStringLiteral("1")));
    // No answer is scripted, so this also establishes that removal asks for no confirmation, even
    // when the row has children.
    QVERIFY(click(&dialog, QStringLiteral("删除")));
    QCOMPARE(describe(menu), QStringLiteral("分割线|菜单项:外=outer{—}"));
    // Nothing current: nothing to remove.
    menu->setCurrentItem(nullptr);
    QVERIFY(click(&dialog, QStringLiteral("删除")));
    QCOMPARE(menu->topLevelItemCount(), 2);
    QCOMPARE(accepted(dialog),
             QStringLiteral(R"({"items":[{"kind":"separator"},{"handler":"outer","kind":"item",)"
                            R"("text":"外"}],"version":1})"));
}

// Blanks at either end do not make a handler invalid, and they are written out unchanged for both
// handler and text. Only the check made on acceptance disregards them; compare the row "dot,
// blanks around" in acceptanceRefuses_data().
void TestContextMenuDialog::handlersKeptAsTyped()
{
    Prompts prompts;
    ContextMenuDesignerDialog dialog(QString(), QStringLiteral("按钮1"), QString());
    dialog.show();
    QTreeWidget *menu = tree(&dialog);
    QVERIFY(click(&dialog, QStringLiteral("添加菜单项")));
    QVERIFY(typeIntoCell(menu, menu->currentItem(), 2, QStringLiteral("  打开 ")));
    QVERIFY(typeIntoCell(menu, menu->currentItem(), 1, QStringLiteral(" 打开… ")));
    QCOMPARE(accepted(dialog),
             QStringLiteral(R"({"items":[{"handler":"  打开 ","kind":"item","text":" 打开… "}],)"
                            R"("version":1})"));
}

// A handler with nothing but blanks counts as missing and gets the same message as an empty one.
// The others are quoted in the message without their outer blanks, so " x.y " is reported as x.y.
// Chinese characters count as letters: 打开 is accepted in other tests.
void TestContextMenuDialog::acceptanceRefuses_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank only") << QStringLiteral("   ")
                                << QStringLiteral("存在未填写「事件标识」的菜单项。");
    QTest::newRow("empty") << QString() << QStringLiteral("存在未填写「事件标识」的菜单项。");
    QTest::newRow("inner blank") << QStringLiteral(
        "打开 文件") << QStringLiteral("事件标识「打开 文件」只能由文字、数字和下划线组成。");
    QTest::newRow("hyphen") << QStringLiteral("a-b")
                            << QStringLiteral("事件标识「a-b」只能由文字、数字和下划线组成。");
    QTest::newRow("dot, blanks around")
        << QStringLiteral(" x.y ")
        << QStringLiteral("事件标识「x.y」只能由文字、数字和下划线组成。");
}

// The first offending item in pre-order becomes current and the dialog stays open; a document
// holding such an identifier still loads.
void TestContextMenuDialog::acceptanceRefuses()
{
    QFETCH(QString, handler);
    QFETCH(QString, message);
    // The valid first item becomes current on loading, so finding 0/1 current at the end proves
    // that the refusal moved the selection.
    QJsonArray inner {QJsonObject {{"kind", "item"}, {"text", "a"}, {"handler", "ok"}},
                      QJsonObject {{"kind", "item"}, {"text", "b"}, {"handler", handler}}};
    // The last item, c, is a second offender with a blank handler. Checking the top level before
    // the sub-menu would report c first, and reporting every offender would ask more than the one
    // scripted question.
    const QJsonObject document {
        {"items",
         QJsonArray {QJsonObject {{"kind", "submenu"}, {"text", "s"}, {"items", inner}},
                     QJsonObject {{"kind", "item"}, {"text", "c"}, {"handler", "   "}}}}};
    Prompts prompts;
    prompts.answerButton(QMessageBox::Ok);
    ContextMenuDesignerDialog dialog(
        QString(), QStringLiteral("按钮1"),
        QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact)));
    dialog.show();
    QTreeWidget *menu = tree(&dialog);
    // The cell shows the handler exactly as stored, outer blanks included; loading neither trims
    // nor rejects it.
    QCOMPARE(rowAt(menu, QStringLiteral("0/1"))->text(2), handler);
    QVERIFY(click(&dialog, QStringLiteral("确定")));
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().first().icon, QMessageBox::Warning);
    QCOMPARE(prompts.questions().first().title, QString());
    QCOMPARE(prompts.questions().first().text, message);
    QCOMPARE(menu->currentItem(), rowAt(menu, QStringLiteral("0/1")));
    QVERIFY(dialog.isVisible());
    // A refused acceptance must leave no partial document behind.
    QCOMPARE(dialog.resultJson(), QString());
}

void TestContextMenuDialog::unknownKindKeptAsABlankRow()
{
    Prompts prompts;
    // Four array entries give three rows: the number 3 is no object and is dropped, so the
    // separator ends up at path 1 + 1 = 2. The unknown kind keeps its row but loses its text,
    // handler and children.
    ContextMenuDesignerDialog dialog(
        QString(), QStringLiteral("按钮1"),
        QStringLiteral(R"({"items":[{"kind":"item","text":"a","handler":"a"},)"
                       R"({"kind":"gadget","text":"g","handler":"g","items":[{"kind":"item"}]},)"
                       R"(3,{"kind":"separator","text":"s"}]})"));
    QTreeWidget *menu = tree(&dialog);
    QTreeWidgetItem *gadget = rowAt(menu, QStringLiteral("1"));
    for (int column = 0; column < 4; ++column)
        QCOMPARE(gadget->text(column), QString());
    QCOMPARE(gadget->childCount(), 0);
    QVERIFY(!(gadget->flags() & Qt::ItemIsEditable));
    // The row has to stay selectable even though it cannot be edited.
    QVERIFY(gadget->flags() & Qt::ItemIsSelectable);
    QVERIFY(!(rowAt(menu, QStringLiteral("2"))->flags() & Qt::ItemIsEditable));
    // Only the kind of the unknown row is written back. The separator likewise loses the text it
    // came with, as a separator has none.
    QCOMPARE(accepted(dialog),
             QStringLiteral(R"({"items":[{"handler":"a","kind":"item","text":"a"},)"
                            R"({"kind":"gadget"},{"kind":"separator"}],"version":1})"));
}

// "icon" is the stored object, "mode" what the panel shows once the row is selected again,
// "column" the text of the icon column, and "written" the same icon with its keys sorted, because
// the documents are compared as text.
void TestContextMenuDialog::noIconModeKeepsAStoredBitmap_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("written");
    QTest::newRow("resource") << QStringLiteral(
        R"({"mode":"resource","fileName":"zq_cm_a_1a2b3c4d.bmp",)"
        R"("sourceResource":"images/a.png"})")
                              << QStringLiteral("resource") << QStringLiteral("images/a.png")
                              << QStringLiteral(
                                     R"({"fileName":"zq_cm_a_1a2b3c4d.bmp","mode":"resource",)"
                                     R"("sourceResource":"images/a.png"})");
    // There is no sourceResource here, so the column falls back to the bare id, 嵌入 #302, in place
    // of a path followed by an id.
    QTest::newRow("embed") << QStringLiteral(R"({"mode":"embed","fileName":"zq_cm_a_302.bmp",)"
                                             R"("embedId":302})")
                           << QStringLiteral("embed") << QStringLiteral("嵌入 #302")
                           << QStringLiteral(R"({"embedId":302,"fileName":"zq_cm_a_302.bmp",)"
                                             R"("mode":"embed"})");
}

// Choosing the no-icon entry does not discard an icon that already has a bitmap: column, mode and
// written document all stay as stored.
void TestContextMenuDialog::noIconModeKeepsAStoredBitmap()
{
    QFETCH(QString, icon);
    QFETCH(QString, mode);
    QFETCH(QString, column);
    QFETCH(QString, written);
    Prompts prompts;
    ContextMenuDesignerDialog dialog(
        QString(), QStringLiteral("a"),
        QStringLiteral(R"({"items":[{"kind":"item","text":"t","handler":"h","icon":%1}]})")
            .arg(icon));
    QComboBox *combo = modeCombo(&dialog);
    combo->setCurrentIndex(combo->findText(QStringLiteral("无图标")));
    QTreeWidgetItem *row = tree(&dialog)->currentItem();
    QCOMPARE(row->text(3), column);
    // The panel reads the mode the icon acts in.
    tree(&dialog)->setCurrentItem(nullptr);
    // Making the row current again refreshes the panel from the row; until then the box could
    // still show the entry picked above.
    tree(&dialog)->setCurrentItem(row);
    QCOMPARE(combo->currentData().toString(), mode);
    QCOMPARE(accepted(dialog),
             QStringLiteral(R"({"items":[{"handler":"h","icon":%1,"kind":"item","text":"t"}],)"
                            R"("version":1})")
                 .arg(written));
}

// Switching the mode changes the icon at once but assigns no id. That happens only when an image
// is chosen, so until then the bitmap name and source of the resource mode remain.
void TestContextMenuDialog::resourceToEmbedWaitsForAnImage()
{
    Prompts prompts;
    ContextMenuDesignerDialog dialog(
        QString(), QStringLiteral("a"),
        QStringLiteral(R"({"items":[{"kind":"item","text":"t","handler":"h","icon":)"
                       R"({"mode":"resource","fileName":"zq_cm_a_1a2b3c4d.bmp",)"
                       R"("sourceResource":"images/a.png"}}]})"));
    QComboBox *combo = modeCombo(&dialog);
    combo->setCurrentIndex(combo->findData(QStringLiteral("embed")));
    // #0 is how the column shows an icon without an id. The document below has no embedId key at
    // all, rather than one holding 0.
    QCOMPARE(tree(&dialog)->currentItem()->text(3), QStringLiteral("images/a.png → #0"));
    QCOMPARE(accepted(dialog),
             QStringLiteral(R"({"items":[{"handler":"h","icon":{"fileName":"zq_cm_a_1a2b3c4d.bmp",)"
                            R"("mode":"embed","sourceResource":"images/a.png"},"kind":"item",)"
                            R"("text":"t"}],"version":1})"));
}

// The cells accept the typing, but the dialog puts back what the row stands for. This covers kind
// and icon of an item as well as kind and handler of a sub-menu.
void TestContextMenuDialog::editsOfKindAndIconColumnsChangeNothing()
{
    Prompts prompts;
    ContextMenuDesignerDialog dialog(QString(), QStringLiteral("a"), QString::fromUtf8(nestedMenu));
    dialog.show();
    QTreeWidget *menu = tree(&dialog);
    const QString before = describe(menu);
    QTreeWidgetItem *item = rowAt(menu, QStringLiteral("2"));
    QTreeWidgetItem *submenu = rowAt(menu, QStringLiteral("1"));
    QVERIFY(typeIntoCell(menu, item, 0, QStringLiteral("分割线")));
    QVERIFY(typeIntoCell(menu, item, 3, QStringLiteral("images/x.png")));
    QVERIFY(typeIntoCell(menu, submenu, 2, QStringLiteral("h")));
    QVERIFY(typeIntoCell(menu, submenu, 0, QStringLiteral("菜单项")));
    QCOMPARE(describe(menu), before);
    // describe() prints no handler for a sub-menu, so the comparison above would not notice one
    // left in the cell.
    QCOMPARE(submenu->text(2), QString());
    QCOMPARE(accepted(dialog),
             QStringLiteral(R"({"items":[{"kind":"separator"},{"items":[{"kind":"separator"},)"
                            R"({"handler":"inner","kind":"item","text":"内"}],"kind":"submenu",)"
                            R"("text":"编辑"},{"handler":"outer","kind":"item","text":"外"}],)"
                            R"("version":1})"));
}

// The menu of the wine test, designed through the dialog: an item 打开 with an icon embedded
// from images/open.png, a separator, a sub-menu 编辑 holding 复制.
void TestContextMenuDialog::scriptedDesignWritesTheDocument()
{
    QTemporaryDir project;
    QVERIFY(project.isValid());
    QVERIFY(projectWithOpenImage(project.path()));
    Prompts prompts;
    prompts.answerListItem(0);
    // The last argument lists the project's image resources. The picker offers entries of this
    // list, and the scripted answer 0 takes the first.
    ContextMenuDesignerDialog dialog(project.path(), QStringLiteral("按钮1"), QString(), nullptr,
                                     {QStringLiteral("images/open.png")});
    dialog.show();
    QTreeWidget *menu = tree(&dialog);

    QVERIFY(click(&dialog, QStringLiteral("添加菜单项")));
    QVERIFY(typeIntoCell(menu, menu->currentItem(), 2, QStringLiteral("打开")));
    QVERIFY(typeIntoCell(menu, menu->currentItem(), 1, QStringLiteral("打开")));
    QComboBox *combo = modeCombo(&dialog);
    // The mode is set before browsing, so that choosing the image creates an embedded bitmap with
    // an id.
    combo->setCurrentIndex(combo->findText(QStringLiteral("嵌入 exe（编译进资源，需重新编译）")));
    QVERIFY(click(&dialog, QStringLiteral("浏览资源图片…")));
    QCOMPARE(sourceEdit(&dialog)->text(), QStringLiteral("images/open.png"));
    // The current item is at the top level, so the separator and then the sub-menu land there too.
    // The sub-menu is then current, which is why the next item goes inside it.
    QVERIFY(click(&dialog, QStringLiteral("添加分割线")));
    QVERIFY(click(&dialog, QStringLiteral("添加子菜单")));
    QVERIFY(typeIntoCell(menu, menu->currentItem(), 1, QStringLiteral("编辑")));
    QVERIFY(click(&dialog, QStringLiteral("添加菜单项")));
    QVERIFY(typeIntoCell(menu, menu->currentItem(), 2, QStringLiteral("复制")));
    QVERIFY(typeIntoCell(menu, menu->currentItem(), 1, QStringLiteral("复制")));
    QCOMPARE(describe(menu),
             QStringLiteral("菜单项:打开=打开{images/open.png → #301}|分割线|子菜单:"
                            "编辑[菜单项:复制=复制{—}]"));

    // The comparison is byte for byte, so the data file has to hold the compact form with sorted
    // keys and no newline at its end.
    QCOMPARE(accepted(dialog).toUtf8(),
             readFile(QStringLiteral(ZQ_TEST_DATA_DIR "/designedmenu.json")));
    // The bitmap the wine test compiles into its program is this one.
    const QImage bitmap(project.filePath(QStringLiteral("resource/zq_cm_按钮1_301.bmp")), "BMP");
    // The size is checked first because a file that cannot be read gives a null image, and two
    // null images compare equal.
    QCOMPARE(bitmap.size(), QSize(20, 20));
    QCOMPARE(bitmap, QImage(QStringLiteral(ZQ_TEST_DATA_DIR "/zq_cm_按钮1_301.bmp"), "BMP"));
}

// QTEST_MAIN supplies main(), which creates the application object and runs the private slots. The
// class is declared in a .cpp file, so its moc output is included below, after the class
// definition it needs.
QTEST_MAIN(TestContextMenuDialog)
#include "tst_contextmenudialog.moc"
