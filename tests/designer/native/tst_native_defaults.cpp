// The native property panel's editing aids: the restorable default of a key per control type,
// the colour chooser with its preset swatches and its "其他颜色…" path through the prompt
// service, and the font families of the font row.

#include "scriptedpromptservice.h"
#include "zqwindefaults.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using ZQTest::ScriptedPromptService;

// Qt Test calls the private slots in declared order and runs defaultValue once for each row of
// defaultValue_data. The class has no fields, so no slot leaves state in it for a later one. The
// chooser is driven in two ways: built on the stack and shown, so that its buttons can be clicked
// directly, or through zqwinChooseColor, which blocks, so the click has to be queued beforehand
// with a zero timer. Prompt answers are likewise queued before the click that asks for them.
class TestNativeDefaults : public QObject
{
    Q_OBJECT

private slots:
    void defaultValue_data();
    void defaultValue();
    void swatchesInRowsOfEight();
    void swatchReturnsItsColour();
    void otherColourCancelledKeepsChooserOpen();
    void otherColourStartsAtWhiteForInvalidInitial();
    void cancelReturnsInvalid();
    void fontFamiliesPreferredFirstThenSorted();
};

void TestNativeDefaults::defaultValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    const QVariant none;
    QTest::newRow("label backColor none") << 2 << "backColor" << none;
    QTest::newRow("text area backColor none") << 6 << "backColor" << none;
    QTest::newRow("picture backColor transparent") << 10 << "backColor" << QVariant("#00000000");
    QTest::newRow("window backColor lower case") << 0 << "backColor" << QVariant("#202020");
    QTest::newRow("button backColor") << 1 << "backColor" << QVariant("#F2F2F2");
    // Colours are compared as text, so letter case counts: the label must give #cccccc and the
    // text box #CCCCCC, though both name the same colour.
    QTest::newRow("label foreColor lower case") << 2 << "foreColor" << QVariant("#cccccc");
    QTest::newRow("text box foreColor upper case") << 3 << "foreColor" << QVariant("#CCCCCC");
    QTest::newRow("window foreColor none") << 0 << "foreColor" << none;
    QTest::newRow("picture foreColor none") << 10 << "foreColor" << none;
    QTest::newRow("window titleBarColor") << 0 << "titleBarColor" << QVariant("#2d2d30");
    QTest::newRow("text box placeholder") << 3 << "placeholder" << QVariant("请输入文本...");
    QTest::newRow("text area placeholder") << 6 << "placeholder" << QVariant("多行文本…");
    QTest::newRow("combo placeholder none") << 7 << "placeholder" << none;
    QTest::newRow("text box cornerRadius") << 3 << "cornerRadius" << QVariant(3);
    QTest::newRow("text area cornerRadius") << 6 << "cornerRadius" << QVariant(3);
    QTest::newRow("window cornerRadius") << 0 << "cornerRadius" << QVariant(0);
    QTest::newRow("button cornerRadius") << 1 << "cornerRadius" << QVariant(0);
    QTest::newRow("table cornerRadius") << 9 << "cornerRadius" << QVariant(0);
    QTest::newRow("window fontSize") << 0 << "fontSize" << QVariant(10);
    QTest::newRow("label fontSize") << 2 << "fontSize" << QVariant(12);
    QTest::newRow("text area readOnly") << 6 << "readOnly" << QVariant(false);
    QTest::newRow("text box readOnly none") << 3 << "readOnly" << none;
    QTest::newRow("check box width") << 4 << "width" << QVariant(120);
    QTest::newRow("picture width") << 10 << "width" << QVariant(120);
    QTest::newRow("picture height") << 10 << "height" << QVariant(120);
    QTest::newRow("check box height") << 4 << "height" << QVariant(22);
    QTest::newRow("button tabOrder") << 1 << "tabOrder" << QVariant(-1);
    QTest::newRow("group box borderColor") << 8 << "borderColor" << QVariant("#505050");
    // A QVariant holding a text is valid whatever the text, so this row asks for a default that
    // exists, unlike the rows with none.
    QTest::newRow("label borderColor empty") << 2 << "borderColor" << QVariant(QString(""));
    QTest::newRow("table headerVisible") << 9 << "headerVisible" << QVariant(true);
    QTest::newRow("picture scale mode") << 10 << "imageScaleMode" << QVariant("缩放");
    QTest::newRow("key in other case") << 2 << "BackColor" << none;
    // The text box does have a default for foreColor, #CCCCCC, so this row shows that the key
    // lookup is case-sensitive.
    QTest::newRow("key in lower case") << 3 << "forecolor" << none;
    QTest::newRow("key without defaults") << 1 << "text" << none;
    QTest::newRow("unknown type") << 11 << "fontName" << none;
}

void TestNativeDefaults::defaultValue()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    const QVariant value = zqwinDefaultPropertyValue(type, key);
    QCOMPARE(value.isValid(), expected.isValid());
    if (expected.isValid()) {
        // A number must stay a number and a text a text: the panel compares QVariants.
        QCOMPARE(value.userType(), expected.userType());
        QCOMPARE(value, expected);
    }
}

// Finds the last swatch's cell through the layout of its parent widget, so the swatches must sit
// directly in that grid. With 20 swatches in rows of eight the last index is 19: row 19 / 8 = 2
// and column 19 % 8 = 3, both counted from 0.
void TestNativeDefaults::swatchesInRowsOfEight()
{
    ZQWinColorChooser chooser(QColor(Qt::red));
    QCOMPARE(chooser.swatches().size(), 20);
    QPushButton *last = chooser.swatches().last();
    auto *grid = qobject_cast<QGridLayout *>(last->parentWidget()->layout());
    QVERIFY(grid);
    // Starting at -1 keeps values that were never filled in from passing for a real cell.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(last), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(row, 2);
    QCOMPARE(column, 3);
    QCOMPARE(last->styleSheet(),
             QStringLiteral("background-color:#00ced1; border:1px solid #555;"));
    QCOMPARE(zqwinPresetColors().at(7), QColor(0x00, 0x7a, 0xcc));
}

void TestNativeDefaults::swatchReturnsItsColour()
{
    // The real modal path: the swatch of #FFFFFF clicked while zqwinChooseColor waits.
    bool clicked = false;
    // Queued first, because the call below returns only when the chooser closes; the timer fires
    // inside the dialog's own event loop. The reference to clicked stays valid since the lambda
    // runs before this function ends.
    QTimer::singleShot(0, [&clicked] {
        if (auto *chooser = qobject_cast<ZQWinColorChooser *>(QApplication::activeModalWidget())) {
            chooser->swatches().at(1)->click();
            clicked = true;
        }
    });
    const QColor chosen = zqwinChooseColor(nullptr, QColor(Qt::blue));
    QVERIFY(clicked);
    QCOMPARE(chosen, QColor(Qt::white));
}

// A cancelled prompt must leave the chooser open and without a colour, ready for a second try; a
// valid colour accepts and closes it.
void TestNativeDefaults::otherColourCancelledKeepsChooserOpen()
{
    ScriptedPromptService prompts;
    prompts.answerColour(QColor());
    prompts.answerColour(QColor(10, 20, 30));
    ZQWinColorChooser chooser(QColor(Qt::green));
    chooser.show();
    chooser.otherColorButton()->click();
    QVERIFY(chooser.isVisible());
    // Rejected is also the result of a dialog that has not finished yet, so this check means
    // something only together with the visibility check before it.
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
    QVERIFY(!chooser.chosenColor().isValid());
    QCOMPARE(prompts.questions().at(0).initial, QStringLiteral("#00ff00"));

    chooser.otherColorButton()->click();
    QVERIFY(!chooser.isVisible());
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.chosenColor(), QColor(10, 20, 30));
}

void TestNativeDefaults::otherColourStartsAtWhiteForInvalidInitial()
{
    ScriptedPromptService prompts;
    prompts.answerColour(QColor(Qt::red));
    // The braces are needed: with round brackets, chooser(QColor()) would be parsed as a function
    // declaration.
    ZQWinColorChooser chooser {QColor()};
    chooser.show();
    chooser.otherColorButton()->click();
    QCOMPARE(prompts.questions().size(), 1);
    // An invalid QColor names itself #000000, so the chooser has to pick white explicitly.
    QCOMPARE(prompts.questions().at(0).initial, QStringLiteral("#ffffff"));
    QCOMPARE(chooser.chosenColor(), QColor(Qt::red));
}

void TestNativeDefaults::cancelReturnsInvalid()
{
    // Rejects from inside the waiting call. The valid initial blue must not come back, because an
    // invalid colour is how the caller tells a cancel from a choice.
    QTimer::singleShot(0, [] {
        if (auto *chooser = qobject_cast<ZQWinColorChooser *>(QApplication::activeModalWidget()))
            chooser->reject();
    });
    QVERIFY(!zqwinChooseColor(nullptr, QColor(Qt::blue)).isValid());
}

// The thirteen preferred families lead in fixed order, whether or not the input has them. Consolas
// and 微软雅黑 belong to that block and are not listed again, the repeated Alpha Mono appears once,
// and the empty name and the one starting with a dot are dropped. Seven names in thus give 13 + 2
// = 15 out.
void TestNativeDefaults::fontFamiliesPreferredFirstThenSorted()
{
    const QStringList families = zqwinFontFamilyList(
        {QStringLiteral("Zeta Sans"), QStringLiteral("Consolas"), QStringLiteral(".Hidden UI"),
         QString(), QStringLiteral("Alpha Mono"), QStringLiteral("Alpha Mono"),
         QStringLiteral("微软雅黑")});
    const QStringList expected {QStringLiteral("Microsoft YaHei UI"),
                                QStringLiteral("微软雅黑"),
                                QStringLiteral("Segoe UI"),
                                QStringLiteral("SimSun"),
                                QStringLiteral("宋体"),
                                QStringLiteral("NSimSun"),
                                QStringLiteral("新宋体"),
                                QStringLiteral("KaiTi"),
                                QStringLiteral("楷体"),
                                QStringLiteral("FangSong"),
                                QStringLiteral("仿宋"),
                                QStringLiteral("Consolas"),
                                QStringLiteral("Courier New"),
                                QStringLiteral("Alpha Mono"),
                                QStringLiteral("Zeta Sans")};
    QCOMPARE(families, expected);
    // The system's own list starts with the preferred block as well.
    QCOMPARE(zqwinFontFamilyList().mid(0, 13), zqwinPreferredFontFamilies());
}

QTEST_MAIN(TestNativeDefaults)
#include "tst_native_defaults.moc"
