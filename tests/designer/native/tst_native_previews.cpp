// The native designer's control previews: every kind's default properties, and what each
// picture draws for its properties, probed by pixels away from text and, where fonts decide
// the pixels, through a recording paint device.

#include "designerpictures.h"
#include "hostilefiles.h"
#include "nativescene.h"
#include "paintrecorder.h"
#include "testpictures.h"
#include "zqwinbutton.h"
#include "zqwinchoicecontrols.h"
#include "zqwincomponentfactory.h"
#include "zqwingroupbox.h"
#include "zqwinlabel.h"
#include "zqwinpicturebox.h"
#include "zqwintableview.h"
#include "zqwintextcontrols.h"
#include "zqwinwindow.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using ZQTest::NativeScene;
using ZQTest::PaintRecorder;

using ZQTest::writePng;

namespace {

QImage paintItem(ZQWinComponentWidget *item, const QColor &background = Qt::transparent)
{
    QImage image(item->size().toSize(), QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    item->paint(&painter, nullptr);
    return image;
}

void record(ZQWinComponentWidget *item, PaintRecorder *recorder)
{
    QPainter painter(recorder);
    item->paint(&painter, nullptr);
}

QStringList paintedTexts(ZQWinComponentWidget *item)
{
    PaintRecorder recorder;
    record(item, &recorder);
    return recorder.textStrings();
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

#define QCOMPARE_COLOUR(actual, expected, tolerance)                                               \
    QVERIFY2(                                                                                      \
        near(actual, expected, tolerance),                                                         \
        qPrintable(QStringLiteral("%1 instead of %2")                                              \
                       .arg((actual).name(QColor::HexArgb), (expected).name(QColor::HexArgb))))

// The bag as "key=type:value" entries, sorted; types s, i and b.
QStringList describe(const QMap<QString, QVariant> &bag)
{
    QStringList entries;
    for (auto it = bag.cbegin(); it != bag.cend(); ++it) {
        const int type = it.value().userType();
        const QString letter = type == QMetaType::QString ? QStringLiteral("s")
            : type == QMetaType::Int                      ? QStringLiteral("i")
            : type == QMetaType::Bool                     ? QStringLiteral("b")
                                      : QString::fromLatin1(it.value().typeName());
        entries << it.key() + QLatin1Char('=') + letter + QLatin1Char(':') + it.value().toString();
    }
    return entries;
}

// Solid lines of the given width, as "x1,y1-x2,y2".
QStringList linesOfWidth(const PaintRecorder &recorder, qreal width)
{
    QStringList list;
    for (const ZQTest::RecordedLine &l : recorder.lines) {
        if (l.width == width)
            list << QStringLiteral("%1,%2-%3,%4")
                        .arg(l.line.x1())
                        .arg(l.line.y1())
                        .arg(l.line.x2())
                        .arg(l.line.y2());
    }
    return list;
}

const ZQTest::RecordedText *findText(const PaintRecorder &recorder, const QString &text)
{
    for (const ZQTest::RecordedText &t : recorder.texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

// A button whose bag lacks a key, as a design written before the key existed.
class ButtonWithout : public ZQWinButton
{
public:
    explicit ButtonWithout(const QString &key) { bag().remove(key); }
};

std::unique_ptr<ZQWinComponentWidget> make(ZQWinControlType type)
{
    return std::unique_ptr<ZQWinComponentWidget>(createZqwinComponent(type));
}

} // namespace

class TestNativePreviews : public QObject
{
    Q_OBJECT

private slots:
    void init() { ZQDesigner::clearPictureCache(); }

    void defaultMaps_data();
    void defaultMaps();

    void windowTitleBarAndClientArea();
    void windowDropHint_data();
    void windowDropHint();
    void pressedButtonFace();
    void buttonCornerRadius_data();
    void buttonCornerRadius();
    void buttonCornerBackground_data();
    void buttonCornerBackground();
    void buttonTextAlign_data();
    void buttonTextAlign();
    void commandLinkNote();
    void labelGradients_data();
    void labelGradients();
    void textBoxShownText_data();
    void textBoxShownText();
    void pictureBoxMessages();
    void pictureBoxPicture();
    void pictureBoxBorder_data();
    void pictureBoxBorder();

    void checkMarks_data();
    void checkMarks();
    void radioDot();
    void textAreaScrollBars_data();
    void textAreaScrollBars();
    void comboShownText_data();
    void comboShownText();
    void groupBoxFrameColour_data();
    void groupBoxFrameColour();
    void tableData_data();
    void tableData();
    void tableCaptionsAndCells();
    void tableRowHeaderBand_data();
    void tableRowHeaderBand();
    void tableRowsThatFit_data();
    void tableRowsThatFit();

private:
    QTemporaryDir m_dir;
};

// --- defaults ---

void TestNativePreviews::defaultMaps_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("entries");
    const QStringList base
        = {"enabled=b:true", "visible=b:true", "fontName=s:Microsoft YaHei UI", "fontSize=i:12"};
    QTest::newRow("window") << 0 << base + QStringList {"text=s:ZQ窗口",
                                                        "width=i:640",
                                                        "height=i:480",
                                                        "backColor=s:#202020",
                                                        "titleBarColor=s:#2d2d30",
                                                        "borderless=b:true",
                                                        "borderResizable=b:true"};
    QTest::newRow("button") << 1
                            << base + QStringList {"text=s:按钮",         "width=i:100",
                                                   "height=i:32",         "cornerRadius=i:0",
                                                   "backColor=s:#C0C0C0", "foreColor=s:#000000",
                                                   "textAlign=s:居中"};
    QTest::newRow("label") << 2
                           << base
            + QStringList {"text=s:标签",           "width=i:80",
                           "height=i:24",           "foreColor=s:#cccccc",
                           "alignment=s:左对齐",    "borderStyle=s:无",
                           "borderWidth=i:0",       "borderRadius=i:0",
                           "padding=i:0",           "verticalAlign=s:居中",
                           "gradientPreset=s:无",   "gradientDirection=s:水平",
                           "borderSides=s:全部",    "textShadowOffsetX=i:2",
                           "textShadowOffsetY=i:2", "textShadowBlur=i:2",
                           "textStrokeWidth=i:1",   "textGlowSize=i:3",
                           "text3DDepth=i:2"};
    QTest::newRow("text box") << 3
                              << base
            + QStringList {"text=s:",
                           "placeholder=s:请输入文本...",
                           "width=i:160",
                           "height=i:28",
                           "cornerRadius=i:3",
                           "password=b:false",
                           "verticalAlign=s:居中",
                           "maxLength=i:0",
                           "readOnly=b:false",
                           "cueBannerFocused=b:false"};
    QTest::newRow("check box")
        << 4
        << QStringList {"enabled=b:true",    "visible=b:true",      "fontName=s:Microsoft YaHei UI",
                        "text=s:复选框",     "width=i:120",         "height=i:22",
                        "checked=b:false",   "threeState=b:false",  "checkState=s:未选中",
                        "checkAlign=s:左侧", "foreColor=s:#CCCCCC", "fontSize=i:12"};
    QTest::newRow("radio button")
        << 5
        << QStringList {"enabled=b:true",  "visible=b:true",    "fontName=s:Microsoft YaHei UI",
                        "text=s:单选框",   "width=i:120",       "height=i:22",
                        "checked=b:false", "checkAlign=s:左侧", "foreColor=s:#CCCCCC",
                        "fontSize=i:12",   "groupName=s:"};
    QTest::newRow("text area") << 6
                               << base
            + QStringList {"text=s:",
                           "width=i:200",
                           "height=i:80",
                           "cornerRadius=i:3",
                           "readOnly=b:false",
                           "maxLength=i:0",
                           "placeholder=s:多行文本…",
                           "scrollBars=s:默认（需要时自动显示）",
                           "wordWrap=b:true"};
    QTest::newRow("combo box") << 7
                               << QStringList {"enabled=b:true",
                                               "visible=b:true",
                                               "fontName=s:Microsoft YaHei UI",
                                               "text=s:",
                                               "width=i:180",
                                               "height=i:30",
                                               "editable=b:false",
                                               "items=s:项1;项2;项3",
                                               "selectedIndex=i:0",
                                               "foreColor=s:#CCCCCC",
                                               "fontSize=i:12"};
    QTest::newRow("group box") << 8 << QStringList {"enabled=b:true",
                                                    "visible=b:true",
                                                    "fontName=s:Microsoft YaHei UI",
                                                    "text=s:分组框",
                                                    "width=i:320",
                                                    "height=i:180",
                                                    "borderColor=s:#505050",
                                                    "foreColor=s:#CCCCCC",
                                                    "fontSize=i:12"};
    QTest::newRow("table") << 9
                           << base
            + QStringList {"text=s:",
                           "width=i:360",
                           "height=i:220",
                           "headerVisible=b:true",
                           "gridLines=b:true",
                           "fullRowSelect=b:true",
                           "multiSelect=b:false",
                           "checkBoxes=b:false",
                           "rowHeaderVisible=b:false",
                           "rowHeaderWidth=i:40",
                           "rowHeaderTitle=s:",
                           "headerBackColor=s:",
                           "headerForeColor=s:",
                           "listViewHeaders=s:",
                           "listViewItems=s:"};
    QTest::newRow("picture box") << 10
                                 << base
            + QStringList {"text=s:",
                           "width=i:120",
                           "height=i:120",
                           "imagePath=s:",
                           "imageScaleMode=s:缩放",
                           "backColor=s:#00000000",
                           "pictureBorderWidth=i:0",
                           "pictureBorderColor=s:#505058"};
}

void TestNativePreviews::defaultMaps()
{
    QFETCH(int, type);
    QFETCH(QStringList, entries);
    auto item = make(ZQWinControlType(type));
    QStringList actual = describe(item->properties());
    std::sort(actual.begin(), actual.end());
    std::sort(entries.begin(), entries.end());
    QCOMPARE(actual, entries);
    // The item starts at the size its bag gives, the window below every control.
    QCOMPARE(item->size(),
             QSizeF(item->getProperty(QStringLiteral("width")).toInt(),
                    item->getProperty(QStringLiteral("height")).toInt()));
    QCOMPARE(item->zValue(), type == 0 ? -1000.0 : 0.0);
    QVERIFY(!item->parentItem());
}

// --- window ---

void TestNativePreviews::windowTitleBarAndClientArea()
{
    ZQWinWindow window;
    QImage image = paintItem(&window);
    // Away from the title text and the caption buttons: the bar's gradient, lighter at the top.
    QCOMPARE_COLOUR(image.pixelColor(400, 1), QColor(50, 50, 54), 2);
    QCOMPARE_COLOUR(image.pixelColor(400, 38), QColor(45, 45, 48), 2);
    QCOMPARE(image.pixelColor(20, 460), QColor(0x20, 0x20, 0x20));
    QCOMPARE(image.pixelColor(600, 300), QColor(0x20, 0x20, 0x20));
    // The close cell is tinted red; the minimise cell is not.
    const QColor close = image.pixelColor(640 - 4, 35);
    QVERIFY2(close.red() > close.green() + 10, qPrintable(close.name()));
    QCOMPARE_COLOUR(image.pixelColor(640 - 134, 35), QColor(45, 45, 48), 3);

    window.setProperty(QStringLiteral("titleBarColor"), QStringLiteral("#336699"));
    window.setProperty(QStringLiteral("backColor"), QStringLiteral("#804020"));
    image = paintItem(&window);
    QCOMPARE_COLOUR(image.pixelColor(400, 38), QColor(0x33, 0x66, 0x99), 3);
    QCOMPARE(image.pixelColor(20, 460), QColor(0x80, 0x40, 0x20));

    // The drop shadow reaches 4 pixels beyond the window, darker nearer to it.
    QImage shadow(648, 488, QImage::Format_ARGB32);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    painter.translate(4, 4);
    window.paint(&painter, nullptr);
    painter.end();
    QVERIFY(shadow.pixelColor(1, 240).alpha() > 0);
    QVERIFY(shadow.pixelColor(3, 240).alpha() > shadow.pixelColor(1, 240).alpha());
}

void TestNativePreviews::windowDropHint_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("shown");
    QTest::newRow("201 × 121") << QSizeF(201, 121) << true;
    QTest::newRow("200 × 120") << QSizeF(200, 120) << false;
    QTest::newRow("201 × 120") << QSizeF(201, 120) << false;
    QTest::newRow("200 × 121") << QSizeF(200, 121) << false;
    QTest::newRow("640 × 480") << QSizeF(640, 480) << true;
}

void TestNativePreviews::windowDropHint()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, shown);
    ZQWinWindow window;
    window.resize(size);
    const QStringList texts = paintedTexts(&window);
    QCOMPARE(texts.contains(QStringLiteral("拖放组件到此处")), shown);
    QVERIFY(texts.contains(QStringLiteral("ZQ窗口")));

    // A control dropped on the window hides the hint; taking it away brings it back.
    auto *control = new ZQWinButton;
    control->setParentItem(&window);
    QVERIFY(!paintedTexts(&window).contains(QStringLiteral("拖放组件到此处")));
    control->setParentItem(nullptr);
    QCOMPARE(paintedTexts(&window).contains(QStringLiteral("拖放组件到此处")), shown);
    delete control;
}

// --- button ---

void TestNativePreviews::pressedButtonFace()
{
    NativeScene design;
    ZQWinComponentWidget *button = design.add(ZQWinControlType::Button, QPointF(100, 100));
    button->setProperty(QStringLiteral("backColor"), QString());
    PaintRecorder idle;
    record(button, &idle);

    ZQTest::SceneMouse mouse(&design.scene);
    mouse.press(button->mapToScene(QPointF(50, 16)));
    QVERIFY(button->isPressed());
    const QImage image = paintItem(button);
    // 160 × 85 / 100, drawn flat.
    QCOMPARE(image.pixelColor(4, 16), QColor(136, 136, 136));
    QCOMPARE(image.pixelColor(95, 5), QColor(136, 136, 136));
    PaintRecorder pressed;
    record(button, &pressed);
    const ZQTest::RecordedText *before = findText(idle, QStringLiteral("按钮"));
    const ZQTest::RecordedText *after = findText(pressed, QStringLiteral("按钮"));
    QVERIFY(before && after);
    QCOMPARE(after->baseline - before->baseline, QPointF(1, 1));

    mouse.release(button->mapToScene(QPointF(50, 16)));
    QVERIFY(!button->isPressed());
    QVERIFY(paintItem(button).pixelColor(4, 16) != QColor(136, 136, 136));
}

void TestNativePreviews::buttonCornerRadius_data()
{
    QTest::addColumn<QVariant>("radius"); // invalid: the key is absent
    QTest::addColumn<int>("drawnAs");
    QTest::newRow("100 is drawn as 64") << QVariant(100) << 64;
    QTest::newRow("-3 is drawn square") << QVariant(-3) << 0;
    QTest::newRow("missing is drawn as 4") << QVariant() << 4;
    QTest::newRow("a text converts") << QVariant(QStringLiteral("12")) << 12;
}

void TestNativePreviews::buttonCornerRadius()
{
    QFETCH(QVariant, radius);
    QFETCH(int, drawnAs);
    NativeScene design(QSizeF(800, 600));
    design.window->setProperty(QStringLiteral("backColor"), QStringLiteral("#00FF00"));
    auto *button = new ButtonWithout(QStringLiteral("cornerRadius"));
    button->setParentItem(design.window);
    button->resize(300, 300);
    if (radius.isValid())
        button->setProperty(QStringLiteral("cornerRadius"), radius);
    ZQWinComponentWidget *reference = design.add(ZQWinControlType::Button, QPointF(0, 0));
    reference->resize(300, 300);
    reference->setProperty(QStringLiteral("cornerRadius"), drawnAs);
    const QImage image = paintItem(button);
    QCOMPARE(image, paintItem(reference));

    // The corners show the window's colour only where the body is rounded away.
    const QColor green(0, 255, 0);
    QCOMPARE(image.pixelColor(0, 0) == green, drawnAs >= 1);
    // A point inside a corner of radius 64 but outside one of radius 100.
    if (drawnAs == 64)
        QVERIFY(image.pixelColor(24, 24) != green);
}

void TestNativePreviews::buttonCornerBackground_data()
{
    QTest::addColumn<bool>("inWindow");
    QTest::addColumn<QString>("windowBack");
    QTest::addColumn<QColor>("corner");
    QTest::newRow("green window") << true << "#00FF00" << QColor(0, 255, 0);
    QTest::newRow("empty: the window's default") << true << "" << QColor(0x20, 0x20, 0x20);
    QTest::newRow("blank: the window's default") << true << "   " << QColor(0x20, 0x20, 0x20);
    QTest::newRow("no colour") << true << "不是颜色" << QColor(192, 192, 192);
    QTest::newRow("no window") << false << "" << QColor(192, 192, 192);
}

void TestNativePreviews::buttonCornerBackground()
{
    QFETCH(bool, inWindow);
    QFETCH(QString, windowBack);
    QFETCH(QColor, corner);
    NativeScene design;
    design.window->setProperty(QStringLiteral("backColor"), windowBack);
    ZQWinComponentWidget *button = design.add(ZQWinControlType::Button, QPointF(50, 50));
    if (!inWindow)
        button->setParentItem(nullptr);
    button->setProperty(QStringLiteral("cornerRadius"), 8);
    QCOMPARE(paintItem(button).pixelColor(0, 0), corner);
}

void TestNativePreviews::buttonTextAlign_data()
{
    QTest::addColumn<QString>("align");
    QTest::addColumn<int>("side"); // -1 left, 0 centred, 1 right
    QTest::newRow("左") << "左" << -1;
    QTest::newRow("右") << "右" << 1;
    QTest::newRow("居中") << "居中" << 0;
    QTest::newRow("左对齐 is the legacy word: centred") << "左对齐" << 0;
    QTest::newRow("右对齐 is the legacy word: centred") << "右对齐" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestNativePreviews::buttonTextAlign()
{
    QFETCH(QString, align);
    QFETCH(int, side);
    ZQWinButton button;
    button.setProperty(QStringLiteral("textAlign"), align);
    PaintRecorder recorder;
    record(&button, &recorder);
    const ZQTest::RecordedText *caption = findText(recorder, QStringLiteral("按钮"));
    QVERIFY(caption);
    const qreal left = caption->baseline.x();
    const qreal right = 100 - (left + caption->width);
    if (side < 0)
        QVERIFY2(left < 1, qPrintable(QString::number(left)));
    else if (side > 0)
        QVERIFY2(right < 1, qPrintable(QString::number(right)));
    else
        QVERIFY2(qAbs(left - right) < 1.5,
                 qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
}

void TestNativePreviews::commandLinkNote()
{
    ZQWinButton button;
    button.resize(200, 60);
    button.setProperty(QStringLiteral("buttonType"), QStringLiteral("命令链接"));
    PaintRecorder plain;
    record(&button, &plain);
    QCOMPARE(plain.textStrings(), QStringList {"按钮"}); // no note: an ordinary button

    button.setProperty(QStringLiteral("note"), QStringLiteral("打开设置"));
    button.setProperty(QStringLiteral("foreColor"), QStringLiteral("#FF0000"));
    PaintRecorder link;
    record(&button, &link);
    const ZQTest::RecordedText *caption = findText(link, QStringLiteral("按钮"));
    const ZQTest::RecordedText *note = findText(link, QStringLiteral("打开设置"));
    QVERIFY(caption && note);
    QVERIFY(caption->baseline.y() < findText(plain, QStringLiteral("按钮"))->baseline.y());
    QVERIFY(note->baseline.y() > caption->baseline.y());
    QCOMPARE(caption->colour, QColor(255, 0, 0));
    QVERIFY(note->colour.red() < 255 && note->colour.red() > 200);
}

// --- label ---

void TestNativePreviews::labelGradients_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("back2");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QColor>("end");
    QTest::newRow("蓝白…垂直") << "蓝白渐变（垂直）"
                               << ""
                               << "" << true << QColor(0x41, 0x69, 0xE1) << QColor(Qt::white);
    QTest::newRow("绿青 alone: horizontal")
        << "绿青"
        << ""
        << "" << false << QColor(0x32, 0xCD, 0x32) << QColor(0x00, 0xCE, 0xD1);
    QTest::newRow("a colour word anywhere")
        << "我的红橙色（垂直）"
        << ""
        << "" << true << QColor(0xFF, 0x45, 0x00) << QColor(0xFF, 0xA5, 0x00);
    QTest::newRow("no colour word: the two colours")
        << "彩虹"
        << "#000080"
        << "#FF0000" << false << QColor(0, 0, 0x80) << QColor(255, 0, 0);
    QTest::newRow("backColor2 red, backColor empty")
        << "无"
        << ""
        << "#FF0000" << false << QColor(48, 48, 48) << QColor(255, 0, 0);
    QTest::newRow("backColor no colour")
        << ""
        << "不是颜色"
        << " #0000FF " << false << QColor(48, 48, 48) << QColor(0, 0, 255);
    QTest::newRow("no backColor2: plain backColor")
        << "无"
        << "#112233"
        << "" << false << QColor(0x11, 0x22, 0x33) << QColor(0x11, 0x22, 0x33);
}

void TestNativePreviews::labelGradients()
{
    QFETCH(QString, preset);
    QFETCH(QString, back);
    QFETCH(QString, back2);
    QFETCH(bool, vertical);
    QFETCH(QColor, start);
    QFETCH(QColor, end);
    ZQWinLabel label;
    label.resize(200, 60);
    label.setProperty(QStringLiteral("text"), QString());
    label.setProperty(QStringLiteral("gradientPreset"), preset);
    label.setProperty(QStringLiteral("backColor"), back);
    label.setProperty(QStringLiteral("backColor2"), back2);
    const QImage image = paintItem(&label);
    // 3 pixels in from the ends of the gradient's axis, in the middle of the other.
    const QPoint first = vertical ? QPoint(100, 3) : QPoint(3, 30);
    const QPoint last = vertical ? QPoint(100, 56) : QPoint(196, 30);
    QCOMPARE_COLOUR(image.pixelColor(first), start, 12);
    QCOMPARE_COLOUR(image.pixelColor(last), end, 12);
    // Across the axis the colour does not change.
    const QPoint across = vertical ? QPoint(10, 3) : QPoint(3, 50);
    QCOMPARE_COLOUR(image.pixelColor(across), image.pixelColor(first), 1);
}

// --- text box ---

void TestNativePreviews::textBoxShownText_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty: the placeholder") << QVariantMap {} << "请输入文本...";
    QTest::newRow("cue banner trimmed")
        << QVariantMap {{"cueBanner", "  请输入用户名 "}} << "请输入用户名";
    QTest::newRow("blank cue banner") << QVariantMap {{"cueBanner", "   "}} << "请输入文本...";
    QTest::newRow("text") << QVariantMap {{"text", "张三"}} << "张三";
    QTest::newRow("password of five")
        << QVariantMap {{"text", "abcde"}, {"password", true}} << "•••••";
    QTest::newRow("first character of passwordChar")
        << QVariantMap {{"text", "密码12"}, {"password", true}, {"passwordChar", "*#"}} << "****";
    QTest::newRow("a character beyond 16 bits stays whole")
        << QVariantMap {{"text", "ab"}, {"password", true}, {"passwordChar", "😀x"}} << "😀😀";
}

void TestNativePreviews::textBoxShownText()
{
    QFETCH(QVariantMap, properties);
    QFETCH(QString, shown);
    ZQWinTextBox box;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        box.setProperty(it.key(), it.value());
    QCOMPARE(paintedTexts(&box), QStringList {shown});
}

// --- picture box ---

void TestNativePreviews::pictureBoxMessages()
{
    ZQWinPictureBox box;
    QCOMPARE(paintedTexts(&box), (QStringList {"图片框", "属性中设置「图片路径」"}));

    const QString fifo = m_dir.filePath(QStringLiteral("picture.png"));
    if (!ZQTest::makeFifo(fifo))
        QSKIP("no FIFOs here");
    // A FIFO would block a plain file read until someone writes to it: the paint returns.
    box.setProperty(QStringLiteral("imagePath"), QStringLiteral("  ") + fifo);
    box.setProperty(QStringLiteral("pictureBorderWidth"), 3);
    box.resize(300, 120);
    PaintRecorder recorder;
    record(&box, &recorder);
    QVERIFY2(recorder.textStrings().join(QString()).startsWith(QStringLiteral("无法加载图片")),
             qPrintable(recorder.textStrings().join(QLatin1Char('|'))));
    QVERIFY(recorder.textStrings().join(QString()).contains(fifo));
    QCOMPARE(recorder.texts.first().colour, QColor(232, 17, 35));
    QCOMPARE(recorder.images, 0);
    // The border is drawn as ever.
    QCOMPARE(paintItem(&box).pixelColor(1, 60), QColor(0x50, 0x50, 0x58));
}

void TestNativePreviews::pictureBoxPicture()
{
    const QString path
        = writePng(m_dir.filePath(QStringLiteral("wide.png")), QSize(40, 20), Qt::red);
    ZQWinPictureBox box;
    box.setProperty(QStringLiteral("imagePath"), path);
    // "缩放": scaled to 120 × 60, centred.
    QImage image = paintItem(&box);
    QCOMPARE(image.pixelColor(60, 60), QColor(Qt::red));
    QCOMPARE(image.pixelColor(60, 20).alpha(), 0);
    // "居中": natural size in the middle.
    box.setProperty(QStringLiteral("imageScaleMode"), QStringLiteral("居中"));
    image = paintItem(&box);
    QCOMPARE(image.pixelColor(60, 60), QColor(Qt::red));
    QCOMPARE(image.pixelColor(30, 60).alpha(), 0);
    // "拉伸": over the whole box.
    box.setProperty(QStringLiteral("imageScaleMode"), QStringLiteral("拉伸"));
    QCOMPARE(paintItem(&box).pixelColor(2, 2), QColor(Qt::red));
}

void TestNativePreviews::pictureBoxBorder_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("50 is 32") << 50 << "#505058" << 32 << QColor(0x50, 0x50, 0x58);
    QTest::newRow("5 in red") << 5 << " #FF0000 " << 5 << QColor(255, 0, 0);
    QTest::newRow("empty colour") << 4 << "" << 4 << QColor(0x50, 0x50, 0x58);
    QTest::newRow("no colour: grey") << 4 << "不是颜色" << 4 << QColor(128, 128, 128);
    QTest::newRow("negative: none") << -4 << "#FF0000" << 0 << QColor();
}

void TestNativePreviews::pictureBoxBorder()
{
    QFETCH(int, width);
    QFETCH(QString, colour);
    QFETCH(int, drawn);
    QFETCH(QColor, expected);
    // A missing file: the red message lies across the middle, so the box is tall and the probes
    // stay near its top, on the left edge and just inside it.
    ZQWinPictureBox box;
    box.resize(120, 300);
    box.setProperty(QStringLiteral("imagePath"), m_dir.filePath(QStringLiteral("missing.png")));
    box.setProperty(QStringLiteral("pictureBorderWidth"), width);
    box.setProperty(QStringLiteral("pictureBorderColor"), colour);
    const QImage image = paintItem(&box);
    const int y = qMax(drawn, 0) + 3;
    if (drawn > 0)
        QCOMPARE(image.pixelColor(drawn - 1, y), expected);
    QCOMPARE(image.pixelColor(drawn + 1, y).alpha(), 0);
}

// --- check box, radio button ---

void TestNativePreviews::checkMarks_data()
{
    QTest::addColumn<bool>("threeState");
    QTest::addColumn<QString>("checkState");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("checkAlign");
    QTest::addColumn<QStringList>("marks");
    const QStringList tick = {"5,11-8,14", "8,14-13,7"};
    QTest::newRow("checked") << false << "" << true << "左侧" << tick;
    QTest::newRow("two states ignore checkState")
        << false << "选中" << false << "左侧" << QStringList();
    QTest::newRow("three states ignore checked: empty state")
        << true << "" << true << "左侧" << QStringList();
    QTest::newRow("three states: 不确定")
        << true << "不确定" << false << "左侧" << QStringList {"6,11-12,11"};
    QTest::newRow("three states: 选中") << true << "选中" << false << "左侧" << tick;
    QTest::newRow("右侧: the box at W − 16")
        << false << "" << true << "右侧" << QStringList {"107,11-110,14", "110,14-115,7"};
    QTest::newRow("右 keeps it left") << false << "" << true << "右" << tick;
}

void TestNativePreviews::checkMarks()
{
    QFETCH(bool, threeState);
    QFETCH(QString, checkState);
    QFETCH(bool, checked);
    QFETCH(QString, checkAlign);
    QFETCH(QStringList, marks);
    ZQWinCheckBox box;
    box.setProperty(QStringLiteral("threeState"), threeState);
    box.setProperty(QStringLiteral("checkState"), checkState);
    box.setProperty(QStringLiteral("checked"), checked);
    box.setProperty(QStringLiteral("checkAlign"), checkAlign);
    PaintRecorder recorder;
    record(&box, &recorder);
    QCOMPARE(linesOfWidth(recorder, 2), marks);
    const ZQTest::RecordedText *caption = findText(recorder, QStringLiteral("复选框"));
    QVERIFY(caption);
    if (checkAlign == QStringLiteral("右侧"))
        QVERIFY(caption->baseline.x() + caption->width > 95); // right-aligned before the box
    else
        QCOMPARE(caption->baseline.x(), 22.0);
}

void TestNativePreviews::radioDot()
{
    ZQWinRadioButton radio;
    PaintRecorder clear;
    record(&radio, &clear);
    QCOMPARE(clear.ellipses, QList<QRectF> {QRectF(3, 5, 12, 12)});
    radio.setProperty(QStringLiteral("checked"), true);
    radio.setProperty(QStringLiteral("checkAlign"), QStringLiteral("右侧"));
    PaintRecorder checked;
    record(&radio, &checked);
    QCOMPARE(checked.ellipses, (QList<QRectF> {QRectF(105, 5, 12, 12), QRectF(108, 8, 6, 6)}));
}

// --- text area ---

void TestNativePreviews::textAreaScrollBars_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");
    QTest::newRow("无: none") << "无" << false << false;
    QTest::newRow("两者: both, shortened") << "两者" << true << true;
    QTest::newRow("两者 with blanks") << " 两者 " << true << true;
    QTest::newRow("the default") << "默认（需要时自动显示）" << true << false;
    QTest::newRow("自动") << "自动" << true << false;
    QTest::newRow("empty") << "" << true << false;
    QTest::newRow("垂直") << "垂直" << true << false;
    QTest::newRow("纵向") << "纵向" << true << false;
    QTest::newRow("水平") << "水平" << false << true;
    QTest::newRow("横向") << "横向" << false << true;
    QTest::newRow("any other text") << "其他" << false << false;
}

void TestNativePreviews::textAreaScrollBars()
{
    QFETCH(QString, mode);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontal);
    ZQWinTextArea area; // 200 × 80
    area.setProperty(QStringLiteral("scrollBars"), mode);
    const QImage image = paintItem(&area);
    const QColor bar(0x30, 0x30, 0x34), back(0x33, 0x33, 0x37);
    QCOMPARE(image.pixelColor(194, 30), vertical ? bar : back);
    QCOMPARE(image.pixelColor(100, 74), horizontal ? bar : back);
    // Two bars leave the corner free; one bar runs through it.
    QCOMPARE(image.pixelColor(194, 74), vertical != horizontal ? bar : back);
}

// --- combo box ---

void TestNativePreviews::comboShownText_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the default") << "项1;项2;项3" << 0 << "项1";
    QTest::newRow("5 past the end of two: the last") << "甲;;乙" << 5 << "乙";
    QTest::newRow("-3: the first") << "甲;;乙" << -3 << "甲";
    QTest::newRow("only semicolons") << ";;;" << 0 << "（空）";
    QTest::newRow("empty") << "" << 2 << "（空）";
}

void TestNativePreviews::comboShownText()
{
    QFETCH(QString, items);
    QFETCH(int, index);
    QFETCH(QString, shown);
    ZQWinComboBox combo;
    combo.setProperty(QStringLiteral("items"), items);
    combo.setProperty(QStringLiteral("selectedIndex"), index);
    QCOMPARE(paintedTexts(&combo), (QStringList {shown, "▾"}));
}

// --- group box ---

void TestNativePreviews::groupBoxFrameColour_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QColor>("frame");
    QTest::newRow("the stored default") << "#505050" << QColor(0x50, 0x50, 0x50);
    QTest::newRow("no colour") << "不是颜色" << QColor(0x50, 0x50, 0x58);
    QTest::newRow("trimmed") << " #FF0000 " << QColor(255, 0, 0);
}

void TestNativePreviews::groupBoxFrameColour()
{
    QFETCH(QString, colour);
    QFETCH(QColor, frame);
    ZQWinGroupBox group;
    group.setProperty(QStringLiteral("borderColor"), colour);
    const QImage image = paintItem(&group);
    // The 1-pixel frame at x = 1 covers half of pixels 0 and 1.
    QColor left = image.pixelColor(1, 150);
    QVERIFY(left.alpha() > 60);
    left.setAlpha(255);
    QCOMPARE_COLOUR(left, frame, 3);
    QCOMPARE(paintedTexts(&group), (QStringList {"分组框", "（分组内容区域）"}));
}

// --- table ---

void TestNativePreviews::tableData_data()
{
    QTest::addColumn<QString>("headers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("empty") << "" << QStringList() << "" << QList<QStringList>();
    QTest::newRow("as the table editor writes them")
        << R"([{"title":"姓名","width":80,"alignment":0},{"title":"年龄","width":60,"alignment":2}])"
        << QStringList {"姓名", "年龄"} << R"([["张三","30"],["李四","25"]])"
        << QList<QStringList> {{"张三", "30"}, {"李四", "25"}};
    QTest::newRow("skipped elements and empty texts")
        << R"([{"title":"甲"},5,{"width":80},{"title":3}])" << QStringList {"甲", "", ""}
        << R"([["a",2,null],"x",[]])" << QList<QStringList> {{"a", "", ""}, {}};
    QTest::newRow("numbers only") << "[1, 2]" << QStringList() << "[1, 2]" << QList<QStringList>();
    QTest::newRow("not an array") << R"({"title":"甲"})" << QStringList() << "不是JSON"
                                  << QList<QStringList>();
}

void TestNativePreviews::tableData()
{
    QFETCH(QString, headers);
    QFETCH(QStringList, titles);
    QFETCH(QString, items);
    QFETCH(QList<QStringList>, rows);
    QCOMPARE(parseTableHeaderTitles(headers), titles);
    QCOMPARE(parseTableRows(items), rows);
}

void TestNativePreviews::tableCaptionsAndCells()
{
    ZQWinTableView table;
    QCOMPARE(paintedTexts(&table), (QStringList {"列1", "列2", "列3"}));
    // Numbers only: no columns, the default captions again.
    table.setProperty(QStringLiteral("listViewHeaders"), QStringLiteral("[1,2]"));
    QCOMPARE(paintedTexts(&table), (QStringList {"列1", "列2", "列3"}));

    table.setProperty(QStringLiteral("listViewHeaders"),
                      QStringLiteral(R"([{"title":"姓名"},{"title":"年龄"}])"));
    table.setProperty(QStringLiteral("listViewItems"),
                      QStringLiteral(R"([["张三",30],["李四","25","多余"]])"));
    table.setProperty(QStringLiteral("rowHeaderVisible"), true);
    table.setProperty(QStringLiteral("rowHeaderTitle"), QStringLiteral("序号"));
    // Header band title, captions, then per row its number and cells (8 rows fit in 220).
    QStringList expected {"序号", "姓名", "年龄", "1", "张三", "2", "李四", "25"};
    for (int row = 3; row <= 8; ++row)
        expected << QString::number(row);
    QCOMPARE(paintedTexts(&table), expected);
}

void TestNativePreviews::tableRowHeaderBand_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rowHeaderWidth");
    QTest::addColumn<int>("band");
    QTest::newRow("360 wide") << 360 << 10 << 40;
    QTest::newRow("720 wide") << 720 << 10 << 80;
    QTest::newRow("60 at 360") << 360 << 60 << 60;
    QTest::newRow("60 at 540") << 540 << 60 << 90;
}

void TestNativePreviews::tableRowHeaderBand()
{
    QFETCH(int, width);
    QFETCH(int, rowHeaderWidth);
    QFETCH(int, band);
    ZQWinTableView table;
    table.resize(width, 220);
    table.setProperty(QStringLiteral("rowHeaderVisible"), true);
    table.setProperty(QStringLiteral("rowHeaderWidth"), rowHeaderWidth);
    const QImage image = paintItem(&table);
    // Row 0 (not striped), away from its number.
    QCOMPARE(image.pixelColor(band - 4, 37), QColor(0x28, 0x28, 0x2C));
    QCOMPARE(image.pixelColor(band + 3, 37), QColor(0x20, 0x20, 0x24));
}

void TestNativePreviews::tableRowsThatFit_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("header");
    QTest::addColumn<int>("rows");
    QTest::newRow("40 high") << 40 << true << 0;
    QTest::newRow("40 high without header") << 40 << false << 1;
    QTest::newRow("47 high") << 47 << true << 0;
    QTest::newRow("48 high") << 48 << true << 1;
    QTest::newRow("220 high") << 220 << true << 8;
    QTest::newRow("220 high without header") << 220 << false << 10;
}

void TestNativePreviews::tableRowsThatFit()
{
    QFETCH(int, height);
    QFETCH(bool, header);
    QFETCH(int, rows);
    ZQWinTableView table;
    table.resize(360, height);
    table.setProperty(QStringLiteral("headerVisible"), header);
    // More rows of data than fit.
    table.setProperty(QStringLiteral("listViewItems"),
                      QStringLiteral(R"([["1"],["2"],["3"],["4"],["5"],["6"],["7"],["8"],)"
                                     R"(["9"],["10"],["11"],["12"]])"));
    // Each drawn row shows its first cell.
    PaintRecorder recorder;
    record(&table, &recorder);
    QCOMPARE(recorder.textStrings().size(), (header ? 3 : 0) + rows);
    // Each drawn row ends in a grid line in its last pixel row.
    const QImage image = paintItem(&table);
    const int top = header ? 26 : 0;
    for (int r = 0; r < rows; ++r)
        QCOMPARE(image.pixelColor(50, top + 22 * r + 21), QColor(70, 70, 76));
}

QTEST_MAIN(TestNativePreviews)
#include "tst_native_previews.moc"
