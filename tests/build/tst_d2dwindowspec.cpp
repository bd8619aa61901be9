// The Direct2D window file as the generated program reads it: the window's size, title and
// colours, the buttons, labels and text boxes with their ids, and where a broken file stops.

#include "d2dwindowfiles.h"
#include "d2dwindowspec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One line per component: "id name kind x,y w×h text".
QStringList describe(const D2DWindowSpec &spec)
{
    // One readable line per component makes a failed list comparison show the differing component
    // directly. The kind prints as its number: 1 for Button, 2 for Label, 3 for Edit.
    QStringList lines;
    for (const D2DComponentSpec &c : spec.components)
        lines << QStringLiteral("%1 %2 %3 %4,%5 %6x%7 %8")
                     .arg(c.id, c.name)
                     .arg(c.kind)
                     .arg(c.x)
                     .arg(c.y)
                     .arg(c.width)
                     .arg(c.height)
                     .arg(c.properties.value(QStringLiteral("text"), QStringLiteral("-")));
    return lines;
}

} // namespace

// Writes window files into temporary projects and checks what readD2DWindowSpec returns, with
// components flattened to lines by describe. The well-formed cases come from a table; a file that
// breaks off and a file saved by the canvas have tests of their own.
class TestD2DWindowSpec : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void brokenFileKeepsWhatCameBefore();
    void readsTheCanvasFile();
};

void TestD2DWindowSpec::reads_data()
{
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("window"); // "w×h title back bar"
    QTest::addColumn<QStringList>("components");
    QTest::addColumn<QStringList>("skipped");

    QTest::newRow("no file") << false << QByteArray()
                             << QStringLiteral("800x600 高级自绘窗口 #2D2D30 #3C3C3C")
                             << QStringList() << QStringList();
    // The empty title shows as two spaces in a row in the expected text. The bar colour is not
    // given and keeps its default.
    QTest::newRow("size and empty title")
        << true << BuildTest::d2dWindowFile("size=\"1024,768\" text=\"\" backColor=\"#102030\"")
        << QStringLiteral("1024x768  #102030 #3C3C3C") << QStringList() << QStringList();
    // A size must have exactly two parts. With three, as with one in the next row, both defaults
    // stay, and the first number is not used by itself.
    QTest::newRow("size of three parts")
        << true << BuildTest::d2dWindowFile("size=\"1024,768,5\"")
        << QStringLiteral("800x600 高级自绘窗口 #2D2D30 #3C3C3C") << QStringList() << QStringList();
    QTest::newRow("size of one part")
        << true << BuildTest::d2dWindowFile("size=\"1024\"")
        << QStringLiteral("800x600 高级自绘窗口 #2D2D30 #3C3C3C") << QStringList() << QStringList();
    QTest::newRow("size 0,0") << true
                              << BuildTest::d2dWindowFile("size=\"0,0\" titleBarColor=\"#ABCDEF\"")
                              << QStringLiteral("0x0 高级自绘窗口 #2D2D30 #ABCDEF") << QStringList()
                              << QStringList();
    // Fractions round to the nearest whole number, 12.6 to 13 and 40.4 to 40, and the space after
    // the comma does no harm.
    QTest::newRow("fractional size rounds")
        << true << BuildTest::d2dWindowFile("size=\"12.6, 40.4\"")
        << QStringLiteral("13x40 高级自绘窗口 #2D2D30 #3C3C3C") << QStringList() << QStringList();
    // Each kind has its own counter, which gives both the id and the name of an unnamed component.
    // An empty name counts as none, so the second button becomes btn_2 with a numbered name. A
    // part that is not a number reads as 0 while the other part is kept: "x,9" gives 0x9.
    QTest::newRow("unnamed buttons and a label")
        << true
        << BuildTest::d2dWindowFile(
               "size=\"640,480\" text=\"T\"",
               "<Button pos=\"1,2\" size=\"3,4\"/>\n"
               "<Label pos=\"5,6\" size=\"7,8\" text=\"L\"/>\n"
               "<Button name=\"\" pos=\"12.6,40.4\" size=\"x,9\" text=\"B\"/>\n")
        << QStringLiteral("640x480 T #2D2D30 #3C3C3C")
        << QStringList {QStringLiteral("btn_1 按钮1 1 1,2 3x4 -"),
                        QStringLiteral("lbl_1 标签1 2 5,6 7x8 L"),
                        QStringLiteral("btn_2 按钮2 1 13,40 0x9 B")}
        << QStringList();
    // The id comes from the counter even when the file gives a name. A position of one part is
    // dropped as a whole, so pos="1" gives 0,0 and not 1,0.
    QTest::newRow("named button keeps btn_1; missing pos and size")
        << true
        << BuildTest::d2dWindowFile("size=\"640,480\"",
                                    "<Button name=\"确定\"/>\n<Edit name=\"输入\" pos=\"1\"/>\n")
        << QStringLiteral("640x480 高级自绘窗口 #2D2D30 #3C3C3C")
        << QStringList {QStringLiteral("btn_1 确定 1 0,0 0x0 -"),
                        QStringLiteral("txt_1 输入 3 0,0 0x0 -")}
        << QStringList();
    // The skipped elements are listed in file order as name and element. The button inside the
    // group box is still read and takes btn_1, so the one after the picture box becomes btn_2.
    QTest::newRow("six other kinds advance no counter")
        << true
        << BuildTest::d2dWindowFile(
               "size=\"640,480\"",
               "<CheckBox name=\"复选框1\"/><Radio name=\"单选框1\"/><TextArea name=\"多行1\"/>"
               "<ComboBox name=\"组合框1\"/><GroupBox name=\"分组框1\"><Button/></GroupBox>"
               "<PictureBox name=\"图片框1\"/><Button/><Label/><Edit/>\n")
        << QStringLiteral("640x480 高级自绘窗口 #2D2D30 #3C3C3C")
        << QStringList {QStringLiteral("btn_1 按钮1 1 0,0 0x0 -"),
                        QStringLiteral("btn_2 按钮2 1 0,0 0x0 -"),
                        QStringLiteral("lbl_1 标签1 2 0,0 0x0 -"),
                        QStringLiteral("txt_1 文本框1 3 0,0 0x0 -")}
        << QStringList {
               QStringLiteral("复选框1（CheckBox）"), QStringLiteral("单选框1（Radio）"),
               QStringLiteral("多行1（TextArea）"),   QStringLiteral("组合框1（ComboBox）"),
               QStringLiteral("分组框1（GroupBox）"), QStringLiteral("图片框1（PictureBox）")};
}

void TestD2DWindowSpec::reads()
{
    QFETCH(bool, hasFile);
    QFETCH(QByteArray, file);
    QFETCH(QString, window);
    QFETCH(QStringList, components);
    QFETCH(QStringList, skipped);

    QTemporaryDir dir;
    const QString project = BuildTest::d2dProject(dir, hasFile ? &file : nullptr);
    // Stops here when there is no project path, so the reader is not run on an empty one.
    QVERIFY(!project.isEmpty());
    D2DReadProblem problem;
    const D2DWindowSpec spec = readD2DWindowSpec(project, &problem);
    // Applies to the row without a file too: a missing window file gives the defaults and does not
    // count as broken.
    QVERIFY2(!problem.broken, qPrintable(problem.text));
    QCOMPARE(QStringLiteral("%1x%2 %3 %4 %5")
                 .arg(spec.width)
                 .arg(spec.height)
                 .arg(spec.title, spec.backColor, spec.titleBarColor),
             window);
    QCOMPARE(describe(spec), components);
    QCOMPARE(spec.skippedElements, skipped);
}

// The bare ampersand in the second button's name makes the file malformed. The window's attributes
// and the first button were complete by then and are kept. The second button is dropped as a
// whole, and the label after it is not reached.
void TestD2DWindowSpec::brokenFileKeepsWhatCameBefore()
{
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<Window size=\"640,480\" text=\"前\">\n"
                            "    <Button name=\"甲\" pos=\"1,2\" size=\"3,4\"/>\n"
                            "    <Button name=\"A&B\" pos=\"5,6\"/>\n"
                            "    <Label name=\"后\"/>\n"
                            "</Window>\n";
    QTemporaryDir dir;
    const QString project = BuildTest::d2dProject(dir, &file);
    D2DReadProblem problem;
    const D2DWindowSpec spec = readD2DWindowSpec(project, &problem);
    QVERIFY(problem.broken);
    QCOMPARE(problem.line, 4);
    // The reader stops after the reference name that the ampersand begins ("&B").
    QCOMPARE(problem.column, 22);
    QVERIFY(!problem.text.isEmpty());
    QCOMPARE(spec.width, 640);
    QCOMPARE(spec.title, QStringLiteral("前"));
    QCOMPARE(describe(spec), QStringList {QStringLiteral("btn_1 甲 1 1,2 3x4 -")});

    // Without the out-parameter the same file still reads as far as it goes.
    QCOMPARE(describe(readD2DWindowSpec(project)), describe(spec));
}

// The file the Direct2D canvas saved in its own tests: what the canvas wrote reads back here.
void TestD2DWindowSpec::readsTheCanvasFile()
{
    QFile canvasFile(QStringLiteral(ZQ_TEST_DATA_DIR "/../../designer/direct2d/data/window.xml"));
    // Without this check an unreadable file would give empty bytes, and the failure would appear
    // later as a parsing problem.
    QVERIFY(canvasFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = canvasFile.readAll();
    QTemporaryDir dir;
    const QString project = BuildTest::d2dProject(dir, &bytes);
    D2DReadProblem problem;
    const D2DWindowSpec spec = readD2DWindowSpec(project, &problem);
    QVERIFY(!problem.broken);
    QCOMPARE(spec.width, 800);
    QCOMPARE(spec.height, 600);
    QCOMPARE(spec.title, QStringLiteral("演示窗口"));
    // The parentheses around the list are needed: the preprocessor does not treat braces as
    // grouping, so the commas between the strings would split it into extra macro arguments.
    QCOMPARE(describe(spec),
             (QStringList {QStringLiteral("btn_1 按钮1 1 20,40 100x32 按钮1"),
                           QStringLiteral("lbl_1 标签1 2 20,90 80x24 标签1"),
                           QStringLiteral("txt_1 文本框1 3 20,130 150x28 文本框1")}));
    // The comparison above leaves the test on failure, so index 2 is known to exist here.
    // Attributes without a field of their own, such as placeholder, are kept in properties.
    QCOMPARE(spec.components.at(2).properties.value(QStringLiteral("placeholder")),
             QStringLiteral("请输入..."));
    QCOMPARE(spec.skippedElements,
             (QStringList {QStringLiteral("复选框1（CheckBox）"),
                           QStringLiteral("分组框1（GroupBox）")}));
}

QTEST_GUILESS_MAIN(TestD2DWindowSpec)
#include "tst_d2dwindowspec.moc"
