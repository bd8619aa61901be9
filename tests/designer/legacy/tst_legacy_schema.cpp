// The legacy property panel's rows per component kind: their keys in order, and the fields the
// panel and its editors depend on (read-only rows, bounds, defaults, choices, tool tips).

#include "propertyeditor.h"

#include <QColor>
#include <QtTest>

namespace {

// Joins the row names with single spaces in list order, so one string comparison checks both which
// keys are there and their sequence. Rows x, y, width give "x y width"; swapping two of them or
// repeating one changes the text.
QString keys(const QList<PropertyDefinition> &rows)
{
    QStringList names;
    for (const PropertyDefinition &row : rows)
        names << row.name;
    return names.join(QLatin1Char(' '));
}

// Returns a pointer into the caller's list, not a copy, so the list has to outlive the pointer and
// stay unmodified while it is used. The first match wins, and an unknown key gives nullptr. The
// tests that dereference the result directly rely on the key being among that kind's rows in
// rowsInOrder_data.
const PropertyDefinition *rowOf(const QList<PropertyDefinition> &rows, const QString &key)
{
    for (const PropertyDefinition &row : rows) {
        if (row.name == key)
            return &row;
    }
    return nullptr;
}

// The kinds with a row set of their own, kept as plain ints and cast back to ZQ::ComponentType at
// each use. onlyWindowPositionIsReadOnly and fontSizeRanges sweep this list, so a new kind with
// its own rows must be added here as well as to rowsInOrder_data, or those two tests pass it by.
const QList<int> listedKinds {ZQ::Window,       ZQ::GroupBox,      ZQ::TabWidget,   ZQ::Button,
                              ZQ::Label,        ZQ::TextBox,       ZQ::TextArea,    ZQ::RichEdit,
                              ZQ::SuperTextBox, ZQ::CheckBox,      ZQ::RadioButton, ZQ::ComboBox,
                              ZQ::ListBox,      ZQ::ProgressBar,   ZQ::Slider,      ZQ::TreeView,
                              ZQ::ListView,     ZQ::DrawingCanvas, ZQ::PictureBox};

} // namespace

// Qt Test finds the private slots by introspection and runs them in declaration order, with
// rowsInOrder_data feeding rowsInOrder. The class has no fields: each test fetches the definitions
// it needs, so none depends on what another left behind.
class TestLegacySchema : public QObject
{
    Q_OBJECT

private slots:
    void rowsInOrder_data();
    void rowsInOrder();
    void onlyWindowPositionIsReadOnly();
    void fontSizeRanges();
    void bounds();
    void defaultsAndChoices();
    void callsReturnIndependentCopies();
    void tooltipsAndDescriptions();
};

// Each entry gives a kind, its number of rows and its keys separated by single spaces. Adding,
// removing or moving a row of a kind means changing both the number and the key string here.
void TestLegacySchema::rowsInOrder_data()
{
    // The columns are filled by position, and each streamed value must have exactly the declared
    // type. That is why the kinds are wrapped in int(): the bare enum value would not match an int
    // column.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("window")
        << int(ZQ::Window) << 29
        << QStringLiteral(
               "name text isMainWindow isStartupWindow x y width height minWidth minHeight "
               "maxWidth maxHeight visible enabled contextMenuEnabled resizable minimizeBox "
               "maximizeBox showInTaskbar topMost borderless borderResizable opacity startPosition "
               "windowState backColor backgroundImage backgroundMode icon");
    QTest::newRow("group box") << int(ZQ::GroupBox) << 14
                               << QStringLiteral(
                                      "name text tooltip x y width height fontName fontSize "
                                      "foreColor backColor visible enabled flatStyle");
    // The tab widget has neither a text row nor colour rows; its captions are edited through the
    // single tabTitles row.
    QTest::newRow("tab widget")
        << int(ZQ::TabWidget) << 24
        << QStringLiteral(
               "name tooltip x y width height fontName fontSize visible enabled tabPosition "
               "tabStyle hotTrack multiLine fixedWidth rightJustify showTooltips tabCount "
               "tabTitles currentIndex tabPaddingX tabPaddingY tabMinWidth contextMenuEnabled");
    QTest::newRow("button")
        << int(ZQ::Button) << 24
        << QStringLiteral("name text tooltip icon x y width height fontName fontSize fontBold "
                          "textAlign foreColor backColor visible enabled isDefault isCancel "
                          "flatStyle cursor buttonType note dropDownMenu tabOrder");
    // Adjacent literals are glued together without a separator, so each piece except the last has
    // to end in a space. Without the one after backColor, the first two pieces would yield the
    // single key "backColorgradientPreset".
    QTest::newRow("label")
        << int(ZQ::Label) << 42
        << QStringLiteral(
               "name text tooltip x y width height fontName fontSize fontBold foreColor backColor "
               "gradientPreset backColor2 gradientDirection backImage visible enabled autoSize "
               "wordWrap textAlign verticalAlign borderStyle borderColor borderWidth borderRadius "
               "borderSides ellipsis padding textShadow textShadowColor textShadowOffsetX "
               "textShadowOffsetY textShadowBlur textStroke textStrokeColor textStrokeWidth text3D "
               "text3DDepth textGlow textGlowColor textGlowSize");
    QTest::newRow("text box")
        << int(ZQ::TextBox) << 24
        << QStringLiteral(
               "name text placeholder cueBanner cueBannerFocused tooltip x y width height fontName "
               "fontSize foreColor backColor visible enabled readOnly passwordMode passwordChar "
               "maxLength textAlign verticalAlign charCase borderStyle");
    QTest::newRow("text area")
        << int(ZQ::TextArea) << 21
        << QStringLiteral("name text placeholder tooltip x y width height fontName fontSize "
                          "foreColor backColor visible enabled readOnly wordWrap scrollBars "
                          "maxLength acceptTab acceptReturn borderStyle");
    QTest::newRow("rich edit")
        << int(ZQ::RichEdit) << 17
        << QStringLiteral("name text tooltip x y width height fontName fontSize fontBold foreColor "
                          "backColor visible enabled readOnly wordWrap contextMenuEnabled");
    QTest::newRow("super text box")
        << int(ZQ::SuperTextBox) << 20
        << QStringLiteral("name text tooltip x y width height fontName fontSize fontBold foreColor "
                          "backColor visible enabled showLineNumbers readOnly syntaxHighlight "
                          "wordWrap tabWidth contextMenuEnabled");
    QTest::newRow("check box")
        << int(ZQ::CheckBox) << 17
        << QStringLiteral("name text tooltip x y width height fontName fontSize foreColor visible "
                          "enabled checked threeState checkAlign checkState autoSize");
    QTest::newRow("radio button")
        << int(ZQ::RadioButton) << 16
        << QStringLiteral("name text tooltip x y width height fontName fontSize foreColor visible "
                          "enabled checked groupName checkAlign autoSize");
    // Unlike the list box, the combo box has a width row but no height row.
    QTest::newRow("combo box")
        << int(ZQ::ComboBox) << 18
        << QStringLiteral(
               "name items selectedText tooltip x y width fontName fontSize foreColor backColor "
               "visible enabled selectedIndex editable sorted dropDownStyle maxDropDownItems");
    QTest::newRow("list box")
        << int(ZQ::ListBox) << 20
        << QStringLiteral("name items tooltip x y width height fontName fontSize foreColor "
                          "backColor visible enabled selectedIndex selectionMode sorted "
                          "horizontalScroll itemHeight columnWidth borderStyle");
    // There are no font rows here, even though showText and textFormat exist, so fontSizeRanges
    // skips this kind. The same goes for the window, slider, drawing canvas and picture box.
    QTest::newRow("progress bar")
        << int(ZQ::ProgressBar) << 21
        << QStringLiteral(
               "name tooltip x y width height foreColor backColor visible enabled value min max "
               "step style orientation showText textFormat marquee marqueeSpeed state");
    QTest::newRow("slider")
        << int(ZQ::Slider) << 19
        << QStringLiteral(
               "name tooltip x y width height visible enabled value min max step largeChange "
               "orientation tickStyle tickFrequency showValue inverted tracking");
    QTest::newRow("tree view") << int(ZQ::TreeView) << 19
                               << QStringLiteral(
                                      "name tooltip x y width height fontName fontSize foreColor "
                                      "backColor visible enabled showLines showButtons rootLines "
                                      "checkBoxes autoSyncCheckbox editLabels fullRowSelect");
    QTest::newRow("list view")
        << int(ZQ::ListView) << 21
        << QStringLiteral("name tooltip x y width height fontName fontSize foreColor backColor "
                          "visible enabled viewMode iconWidth iconHeight gridLines fullRowSelect "
                          "checkBoxes headerVisible multiSelect editLabels");
    QTest::newRow("drawing canvas")
        << int(ZQ::DrawingCanvas) << 10
        << QStringLiteral(
               "name x y width height visible enabled contextMenuEnabled backColor antialias");
    // The tooltip row comes near the end here, whereas the other kinds that have one list it
    // before x. The order is compared literally, so it can't be moved to match them without
    // changing this entry.
    QTest::newRow("picture box")
        << int(ZQ::PictureBox) << 14
        << QStringLiteral(
               "name x y width height imagePath imageScaleMode backColor pictureBorderWidth "
               "pictureBorderColor visible enabled tooltip contextMenuEnabled");
    // From here on the kinds have no rows of their own and share the same eight generic ones. They
    // are absent from listedKinds for that reason.
    QTest::newRow("panel") << int(ZQ::Panel) << 8
                           << QStringLiteral("name text x y width height visible enabled");
    QTest::newRow("horizontal layout")
        << int(ZQ::HorizontalLayout) << 8
        << QStringLiteral("name text x y width height visible enabled");
    QTest::newRow("vertical layout")
        << int(ZQ::VerticalLayout) << 8
        << QStringLiteral("name text x y width height visible enabled");
    QTest::newRow("grid layout") << int(ZQ::GridLayout) << 8
                                 << QStringLiteral("name text x y width height visible enabled");
    QTest::newRow("spacer") << int(ZQ::VerticalSpacer) << 8
                            << QStringLiteral("name text x y width height visible enabled");
    QTest::newRow("table") << int(ZQ::Table) << 8
                           << QStringLiteral("name text x y width height visible enabled");
    QTest::newRow("unset") << int(ZQ::Unset) << 8
                           << QStringLiteral("name text x y width height visible enabled");
    // A raw number instead of a named kind: it too must yield the eight generic rows, not an empty
    // list.
    QTest::newRow("minus one") << int(-1) << 8
                               << QStringLiteral("name text x y width height visible enabled");
}

// Runs once per entry of rowsInOrder_data. A failed check returns from the function, which ends
// that entry only; the remaining kinds are still tested.
void TestLegacySchema::rowsInOrder()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(QString, expected);
    const QList<PropertyDefinition> rows
        = PropertyEditor::propertyDefinitions(ZQ::ComponentType(kind));
    // The number catches what the joined string can't: a single key containing a space would read
    // like two keys there, but would count as one row here.
    QCOMPARE(rows.size(), count);
    QCOMPARE(keys(rows), expected);
    for (const PropertyDefinition &row : rows) {
        // The checks in this loop pass the row's key as the message, so a failure tells which row
        // of the kind broke the rule.
        QVERIFY2(!row.displayName.isEmpty(), qPrintable(row.name));
        QVERIFY2(row.group.isEmpty(), qPrintable(row.name));
        // Reads as "if the row is an Enum, it has options". A Color row with no options passes on
        // the first half; an Enum row with none fails, since its editor would have nothing to
        // offer.
        QVERIFY2(row.type != int(PropertyType::Enum) || !row.options.isEmpty(),
                 qPrintable(row.name));
    }
}

// Gathers the read-only rows of all listed kinds before comparing, so an extra one fails the test
// just as a lost one does. Besides x and y, the window's isMainWindow row is expected too.
void TestLegacySchema::onlyWindowPositionIsReadOnly()
{
    QStringList readOnly;
    for (int kind : listedKinds) {
        for (const PropertyDefinition &row :
             PropertyEditor::propertyDefinitions(ZQ::ComponentType(kind))) {
            // Entries take the form kind number, dot, key. ZQ::Window is 0, hence "0.x"; a
            // read-only row of any other kind would add a further entry and break the comparison.
            if (row.readOnly)
                readOnly << QStringLiteral("%1.%2").arg(kind).arg(row.name);
        }
    }
    QCOMPARE(readOnly, (QStringList {"0.isMainWindow", "0.x", "0.y"}));
}

void TestLegacySchema::fontSizeRanges()
{
    for (int kind : listedKinds) {
        const QList<PropertyDefinition> rows
            = PropertyEditor::propertyDefinitions(ZQ::ComponentType(kind));
        const PropertyDefinition *size = rowOf(rows, QStringLiteral("fontSize"));
        // Kinds without font rows are passed over, so this test won't notice a fontSize row that
        // disappears; the key lists in rowsInOrder do.
        if (!size)
            continue;
        QCOMPARE(size->type, int(PropertyType::FontSize));
        QCOMPARE(size->defaultValue, QVariant(9));
        // The tree view and list view carry the same default of 9 but no limits. An invalid
        // QVariant marks a missing bound, which differs from a bound of 0.
        if (kind == ZQ::TreeView || kind == ZQ::ListView) {
            QVERIFY(!size->minValue.isValid());
            QVERIFY(!size->maxValue.isValid());
        } else {
            QCOMPARE(size->minValue, QVariant(6));
            QCOMPARE(size->maxValue, QVariant(72));
        }
    }
}

// Each list is stored in a local first because rowOf returns a pointer into it.
void TestLegacySchema::bounds()
{
    const auto combo = PropertyEditor::propertyDefinitions(ZQ::ComboBox);
    // The combo box accepts -1, one below its first item, while the tab widget's currentIndex
    // stops at 0. Neither has an upper bound: definitions are requested by kind alone, so the
    // number of items or pages isn't known to them.
    QCOMPARE(rowOf(combo, QStringLiteral("selectedIndex"))->minValue, QVariant(-1));
    QVERIFY(!rowOf(combo, QStringLiteral("selectedIndex"))->maxValue.isValid());
    const auto tabs = PropertyEditor::propertyDefinitions(ZQ::TabWidget);
    QCOMPARE(rowOf(tabs, QStringLiteral("currentIndex"))->minValue, QVariant(0));
    QVERIFY(!rowOf(tabs, QStringLiteral("currentIndex"))->maxValue.isValid());
    const auto button = PropertyEditor::propertyDefinitions(ZQ::Button);
    QCOMPARE(rowOf(button, QStringLiteral("tabOrder"))->minValue, QVariant(0));
    QCOMPARE(rowOf(button, QStringLiteral("tabOrder"))->maxValue, QVariant(32767));
    const auto window = PropertyEditor::propertyDefinitions(ZQ::Window);
    QCOMPARE(rowOf(window, QStringLiteral("opacity"))->maxValue, QVariant(100));
}

// Choices are compared as the stored texts, in order, and a default is one of those texts rather
// than an index. Rewording a choice therefore means changing its default along with it.
void TestLegacySchema::defaultsAndChoices()
{
    const auto textBox = PropertyEditor::propertyDefinitions(ZQ::TextBox);
    const PropertyDefinition *vertical = rowOf(textBox, QStringLiteral("verticalAlign"));
    QCOMPARE(vertical->options, (QStringList {"上", "居中", "下"}));
    QCOMPARE(vertical->defaultValue, QVariant(QStringLiteral("居中")));
    // The same key offers different choices per kind: three here, starting with the sunken border,
    // and seven for the label, starting with none. A position in one list means something else in
    // the other.
    QCOMPARE(rowOf(textBox, QStringLiteral("borderStyle"))->options,
             (QStringList {"3D凹陷", "单线", "无"}));

    const auto label = PropertyEditor::propertyDefinitions(ZQ::Label);
    QCOMPARE(rowOf(label, QStringLiteral("borderStyle"))->options,
             (QStringList {"无", "单线", "3D凹陷", "3D凸起", "虚线", "点线", "点虚线"}));
    QCOMPARE(rowOf(label, QStringLiteral("backColor"))->displayName, QStringLiteral("背景色"));
    QCOMPARE(rowOf(label, QStringLiteral("backColor"))->type, int(PropertyType::Color));

    // Colour defaults: a colour value for the button, a colour text for the picture box.
    const auto button = PropertyEditor::propertyDefinitions(ZQ::Button);
    QCOMPARE(rowOf(button, QStringLiteral("backColor"))->defaultValue,
             QVariant(QColor(242, 242, 242)));
    const auto picture = PropertyEditor::propertyDefinitions(ZQ::PictureBox);
    // This default stays a string; as a colour it would be red 45, green 45, blue 48. Code that
    // reads colour defaults has to cope with both forms.
    QCOMPARE(rowOf(picture, QStringLiteral("backColor"))->defaultValue,
             QVariant(QStringLiteral("#2D2D30")));
    QCOMPARE(rowOf(picture, QStringLiteral("imagePath"))->type, int(PropertyType::File));
    QCOMPARE(rowOf(picture, QStringLiteral("contextMenuEnabled"))->defaultValue, QVariant(true));

    const auto tabs = PropertyEditor::propertyDefinitions(ZQ::TabWidget);
    // All titles travel in one string separated by semicolons, so this default stands for two
    // pages.
    QCOMPARE(rowOf(tabs, QStringLiteral("tabTitles"))->defaultValue,
             QVariant(QStringLiteral("页面1;页面2")));
    const auto window = PropertyEditor::propertyDefinitions(ZQ::Window);
    QCOMPARE(rowOf(window, QStringLiteral("text"))->displayName, QStringLiteral("标题"));
}

// Edits one returned list and asks again, which would expose a row table shared between calls. The
// last check covers the same risk across kinds: marking x read-only for the window must not leak
// into the button's x.
void TestLegacySchema::callsReturnIndependentCopies()
{
    QList<PropertyDefinition> first = PropertyEditor::propertyDefinitions(ZQ::Window);
    // Index 0 is the name row, the first key of the window's list. It isn't a choice row, so its
    // options start out empty and the appended "x" would be visible in the second list.
    first[0].displayName = QStringLiteral("changed");
    first[0].options << QStringLiteral("x");
    const QList<PropertyDefinition> second = PropertyEditor::propertyDefinitions(ZQ::Window);
    QCOMPARE(second.at(0).displayName, QStringLiteral("名称"));
    QVERIFY(second.at(0).options.isEmpty());
    // The window's read-only x stays the window's.
    QVERIFY(!rowOf(PropertyEditor::propertyDefinitions(ZQ::Button), QStringLiteral("x"))->readOnly);
}

void TestLegacySchema::tooltipsAndDescriptions()
{
    const auto window = PropertyEditor::propertyDefinitions(ZQ::Window);
    QCOMPARE(rowOf(window, QStringLiteral("isStartupWindow"))->tooltip,
             QStringLiteral("设为启动窗口后，程序运行时首先显示此窗口。\n适用于登录窗口等需要先于主"
                            "窗口显示的场景。\n"
                            "非启动窗口默认隐藏，需通过代码控制显示。"));
    // Pins only the number of lines, not the wording: four parts mean three line breaks. A
    // trailing newline would add an empty fifth part and fail.
    QCOMPARE(
        rowOf(window, QStringLiteral("backgroundMode"))->tooltip.split(QLatin1Char('\n')).size(),
        4);
    QCOMPARE(rowOf(window, QStringLiteral("borderless"))->tooltip,
             QStringLiteral("无边框窗口，可通过代码实现自定义标题栏"));
    const auto button = PropertyEditor::propertyDefinitions(ZQ::Button);
    // The help for this row sits in description, not in tooltip, and tells the user the same
    // semicolon format that tabTitles uses.
    QCOMPARE(rowOf(button, QStringLiteral("dropDownMenu"))->description,
             QStringLiteral(
                 "分割按钮的下拉菜单项，用分号(;)分隔多个菜单项，例如：\"选项1;选项2;选项3\""));
    const auto picture = PropertyEditor::propertyDefinitions(ZQ::PictureBox);
    QCOMPARE(rowOf(picture, QStringLiteral("imagePath"))->tooltip,
             QStringLiteral("PNG / JPEG / BMP 等；运行时使用 GDI+ 加载。"));
}

// Generates main(), so this source builds into a test program of its own. The moc output has to be
// included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLegacySchema)
#include "tst_legacy_schema.moc"
