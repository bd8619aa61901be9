// The kinds' previews: what each draws for its properties, probed by pixels away from text and,
// where fonts decide the pixels, through a recording paint device. Also the gallery of every
// kind at its default size (written to $ZQ_KEEP_SCREENSHOTS when that is set).

#include "componentfactory.h"
#include "designerpictures.h"
#include "labeltext.h"
#include "paintrecorder.h"
#include "testpictures.h"

#include <QDir>
#include <QGraphicsScene>
#include <QPicture>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using ZQTest::PaintRecorder;

using ZQTest::writePng;

namespace {

std::unique_ptr<ComponentWidget> make(int type)
{
    return std::unique_ptr<ComponentWidget>(createComponent(type));
}

QImage paintItem(ComponentWidget *item, const QColor &background = Qt::transparent)
{
    QImage image(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    item->paint(&painter, nullptr);
    return image;
}

void record(ComponentWidget *item, PaintRecorder *recorder)
{
    QPainter painter(recorder);
    item->paint(&painter, nullptr);
}

bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

#define QCOMPARE_COLOUR(actual, expected)                                                          \
    QVERIFY2(                                                                                      \
        near(actual, expected),                                                                    \
        qPrintable(QStringLiteral("%1 instead of %2")                                              \
                       .arg((actual).name(QColor::HexArgb), (expected).name(QColor::HexArgb))))

// The solid lines of the given width, as "x1,y1-x2,y2".
QStringList solidLines(const PaintRecorder &recorder, qreal width)
{
    QStringList list;
    for (const ZQTest::RecordedLine &l : recorder.lines) {
        if (l.width == width && l.style == Qt::SolidLine)
            list << QStringLiteral("%1,%2-%3,%4")
                        .arg(l.line.x1())
                        .arg(l.line.y1())
                        .arg(l.line.x2())
                        .arg(l.line.y2());
    }
    return list;
}

int linesOfColour(const PaintRecorder &recorder, const QColor &colour)
{
    int count = 0;
    for (const ZQTest::RecordedLine &l : recorder.lines)
        count += l.colour == colour ? 1 : 0;
    return count;
}

} // namespace

class TestLegacyPreviews : public QObject
{
    Q_OBJECT

private slots:
    void init() { ZQDesigner::clearPictureCache(); }

    void windowCaptionAndBackground_data();
    void windowCaptionAndBackground();
    void windowTitleAndCaptionButtons();
    void windowBackgroundImage();
    void progressBlocksAndRatio();
    void progressText_data();
    void progressText();
    void spacerSprings();
    void sliderTicks_data();
    void sliderTicks();
    void pictureBoxBorder_data();
    void pictureBoxBorder();
    void pictureBoxModes();
    void buttonImages();
    void textBoxShownText_data();
    void textBoxShownText();
    void placeholders();
    void checkBoxStates_data();
    void checkBoxStates();
    void captionsStayReadable();
    void disabledVeil_data();
    void disabledVeil();

    void labelDefaults();
    void labelBorrowsTheWindowColour();
    void labelGradients();
    void labelBorders();
    void labelEffectCopies();
    void labelEffectLimits();
    void labelLayerMatchesLiteralDrawing_data();
    void labelLayerMatchesLiteralDrawing();

    void treeView_data();
    void treeView();
    void listViewReport();
    void listViewIcons();

    void gallery();

private:
    QTemporaryDir m_dir;
};

// --- window ---

void TestLegacyPreviews::windowCaptionAndBackground_data()
{
    QTest::addColumn<QVariant>("backColor");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("default") << QVariant() << QColor(0xF0, 0xF0, 0xF0);
    QTest::newRow("black") << QVariant(QColor(Qt::black)) << QColor(0xF0, 0xF0, 0xF0);
    QTest::newRow("no colour") << QVariant(QStringLiteral("深蓝")) << QColor(0xF0, 0xF0, 0xF0);
    QTest::newRow("red value") << QVariant(QColor(Qt::red)) << QColor(Qt::red);
    QTest::newRow("text") << QVariant(QStringLiteral("#336699")) << QColor(0x33, 0x66, 0x99);
}

void TestLegacyPreviews::windowCaptionAndBackground()
{
    QFETCH(QVariant, backColor);
    QFETCH(QColor, shown);
    auto window = make(ZQ::Window);
    if (backColor.isValid())
        window->setProperty("backColor", backColor);
    const QImage image = paintItem(window.get());
    const int w = image.width();
    QCOMPARE(image.size(), QSize(640, 510));
    QCOMPARE_COLOUR(image.pixelColor(320, 300), shown);
    // The 30-pixel caption band, between the title and the caption buttons.
    QCOMPARE_COLOUR(image.pixelColor(w - 145, 2), QColor(0x00, 0x78, 0xD7));
    QCOMPARE_COLOUR(image.pixelColor(w - 145, 29), QColor(0x00, 0x78, 0xD7));
    QCOMPARE_COLOUR(image.pixelColor(w - 145, 31), shown);
    // The close cell: #E81123 at alpha 80 over the band, away from its cross.
    QCOMPARE_COLOUR(image.pixelColor(w - 42, 4), QColor(73, 88, 158));
    // The grey border.
    QCOMPARE_COLOUR(image.pixelColor(0, 300), QColor(0xAD, 0xAD, 0xAD));
    QCOMPARE_COLOUR(image.pixelColor(w - 1, 300), QColor(0xAD, 0xAD, 0xAD));
}

void TestLegacyPreviews::windowTitleAndCaptionButtons()
{
    auto window = make(ZQ::Window);
    PaintRecorder recorder;
    record(window.get(), &recorder);
    QCOMPARE(recorder.textStrings(), QStringList {"主窗口"});
    QCOMPARE(recorder.texts.first().colour, QColor(Qt::white));

    // An empty text shows the component name; without minimize and maximize boxes only the
    // close cell is tinted and only the cross is drawn.
    window->setComponentName(QStringLiteral("设置窗口"));
    window->setProperty("text", QString());
    window->setProperty("minimizeBox", false);
    window->setProperty("maximizeBox", false);
    PaintRecorder plain;
    record(window.get(), &plain);
    QCOMPARE(plain.textStrings(), QStringList {"设置窗口"});
    const QImage image = paintItem(window.get());
    QCOMPARE_COLOUR(image.pixelColor(640 - 130, 4), QColor(0x00, 0x78, 0xD7));
    QCOMPARE_COLOUR(image.pixelColor(640 - 84, 4), QColor(0x00, 0x78, 0xD7));
    QCOMPARE(solidLines(plain, 1.5).size(), 2);
    QCOMPARE(solidLines(recorder, 1.5).size(), 3); // and the minimize bar
}

void TestLegacyPreviews::windowBackgroundImage()
{
    const QString wide
        = writePng(m_dir.filePath(QStringLiteral("wide.png")), QSize(20, 10), Qt::red);
    auto window = make(ZQ::Window);
    window->setProperty("backgroundImage", wide);
    window->setProperty("backgroundMode", QStringLiteral("缩放"));
    // Zoomed into the 640 × 480 client area: 640 × 320, centred from y = 110.
    QImage image = paintItem(window.get());
    QCOMPARE_COLOUR(image.pixelColor(320, 105), QColor(0xF0, 0xF0, 0xF0));
    QCOMPARE_COLOUR(image.pixelColor(320, 115), QColor(Qt::red));
    QCOMPARE_COLOUR(image.pixelColor(320, 425), QColor(Qt::red));
    QCOMPARE_COLOUR(image.pixelColor(320, 435), QColor(0xF0, 0xF0, 0xF0));

    window->setProperty("backgroundMode", QStringLiteral("居中"));
    image = paintItem(window.get());
    QCOMPARE_COLOUR(image.pixelColor(320, 270), QColor(Qt::red));
    QCOMPARE_COLOUR(image.pixelColor(335, 270), QColor(0xF0, 0xF0, 0xF0));

    // Stretched (also for an unknown mode) over the whole client area, not the caption.
    window->setProperty("backgroundMode", QStringLiteral("其他"));
    image = paintItem(window.get());
    QCOMPARE_COLOUR(image.pixelColor(5, 35), QColor(Qt::red));
    QCOMPARE_COLOUR(image.pixelColor(320, 15), QColor(0x00, 0x78, 0xD7));

    // A path that does not load shows the plain background.
    window->setProperty("backgroundImage", m_dir.filePath(QStringLiteral("missing.png")));
    image = paintItem(window.get());
    QCOMPARE_COLOUR(image.pixelColor(320, 270), QColor(0xF0, 0xF0, 0xF0));
}

// --- progress bar, spacers, slider ---

void TestLegacyPreviews::progressBlocksAndRatio()
{
    auto bar = make(ZQ::ProgressBar);
    bar->setProperty("value", 75);
    bar->setProperty("style", QStringLiteral("块状"));
    bar->setProperty("foreColor", QColor(Qt::red));
    QImage image = paintItem(bar.get());
    int blocks = 0;
    bool inBlock = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool red = near(image.pixelColor(x, 10), QColor(Qt::red));
        blocks += red && !inBlock ? 1 : 0;
        inBlock = red;
    }
    QCOMPARE(blocks, 15); // trunc(20 × 0.75)

    // With max equal to min: full above min, empty at or below it.
    bar->setProperty("style", QStringLiteral("连续"));
    bar->setProperty("min", 40);
    bar->setProperty("max", 40);
    bar->setProperty("value", 41);
    image = paintItem(bar.get());
    QCOMPARE_COLOUR(image.pixelColor(190, 10), QColor(Qt::red));
    bar->setProperty("value", 40);
    image = paintItem(bar.get());
    QCOMPARE_COLOUR(image.pixelColor(5, 10), QColor(0xE6, 0xE6, 0xE6));
}

void TestLegacyPreviews::progressText_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("shown");
    QTest::newRow("percent") << "%p%" << 50 << 100 << "50%";
    QTest::newRow("value and max") << "%v / %m" << 50 << 100 << "50 / 100";
    QTest::newRow("truncated percent") << "%p%" << 75 << 200 << "37%";
    QTest::newRow("above max") << "%p% (%v)" << 150 << 100 << "100% (150)";
}

void TestLegacyPreviews::progressText()
{
    QFETCH(QString, format);
    QFETCH(int, value);
    QFETCH(int, max);
    QFETCH(QString, shown);
    auto bar = make(ZQ::ProgressBar);
    bar->setProperty("showText", true);
    bar->setProperty("textFormat", format);
    bar->setProperty("value", value);
    bar->setProperty("max", max);
    PaintRecorder recorder;
    record(bar.get(), &recorder);
    QCOMPARE(recorder.textStrings().join(QString()), shown);
    bar->setProperty("showText", false);
    PaintRecorder hidden;
    record(bar.get(), &hidden);
    QVERIFY(hidden.texts.isEmpty());
}

void TestLegacyPreviews::spacerSprings()
{
    // The horizontal spring of a 40 × 20 spacer: m = 10, t = 6, b = 14, zigzag steps at 12, 20
    // and 28, closed from (32, t) to (36, m), with end marks.
    PaintRecorder horizontal;
    record(make(ZQ::HorizontalSpacer).get(), &horizontal);
    QCOMPARE(solidLines(horizontal, 2),
             (QStringList {"4,10-8,6", "8,6-12,14", "12,14-16,6", "16,6-20,14", "20,14-24,6",
                           "24,6-28,14", "28,14-32,6", "32,6-36,10", "4,7-4,13", "36,7-36,13"}));
    PaintRecorder vertical;
    record(make(ZQ::VerticalSpacer).get(), &vertical);
    QCOMPARE(solidLines(vertical, 2),
             (QStringList {"10,4-6,8", "6,8-14,12", "14,12-6,16", "6,16-14,20", "14,20-6,24",
                           "6,24-14,28", "14,28-6,32", "14,32-10,36", "7,4-13,4", "7,36-13,36"}));
    // Too short for a zigzag: only the ends.
    auto tiny = make(ZQ::HorizontalSpacer);
    tiny->resize(14, 20);
    PaintRecorder short_;
    record(tiny.get(), &short_);
    QCOMPARE(solidLines(short_, 2),
             (QStringList {"4,10-8,6", "6,6-10,10", "4,7-4,13", "10,7-10,13"}));
}

void TestLegacyPreviews::sliderTicks_data()
{
    QTest::addColumn<QString>("tickStyle");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("tickLines");
    QTest::newRow("both sides") << "两侧" << 0 << 100 << 10 << 22;
    QTest::newRow("above") << "上方/左侧" << 0 << 100 << 10 << 11;
    QTest::newRow("below") << "下方/右侧" << 0 << 100 << 25 << 5;
    QTest::newRow("none") << "无" << 0 << 100 << 10 << 0;
    QTest::newRow("frequency 0") << "两侧" << 0 << 100 << 0 << 0;
    QTest::newRow("max equal to min") << "两侧" << 50 << 50 << 10 << 0;
    QTest::newRow("max below min") << "两侧" << 60 << 50 << 10 << 0;
    // Ticks closer than a pixel are drawn one per pixel of the 180-pixel track.
    QTest::newRow("two billion ticks") << "上方/左侧" << -2000000000 << 2000000000 << 2 << 181;
}

void TestLegacyPreviews::sliderTicks()
{
    QFETCH(QString, tickStyle);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, frequency);
    QFETCH(int, tickLines);
    auto slider = make(ZQ::Slider);
    slider->setProperty("tickStyle", tickStyle);
    slider->setProperty("min", min);
    slider->setProperty("max", max);
    slider->setProperty("tickFrequency", frequency);
    PaintRecorder recorder;
    record(slider.get(), &recorder);
    QCOMPARE(linesOfColour(recorder, QColor(0x80, 0x80, 0x80)), tickLines);
    // The handle at the value's place: value 50 of 0 … 100 is the middle of the track.
    if (min == 0 && max == 100)
        QCOMPARE(recorder.ellipses.value(0), QRectF(92, 7, 16, 16));
}

// --- picture box, button ---

void TestLegacyPreviews::pictureBoxBorder_data()
{
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("drawnWidth");
    QTest::addColumn<QColor>("border");
    QTest::newRow("100 drawn 32 wide") << QVariant(100) << "#ff0000" << 32 << QColor(Qt::red);
    QTest::newRow("4") << QVariant(4) << "#00ff00" << 4 << QColor(Qt::green);
    QTest::newRow("no colour") << QVariant(6) << "深灰" << 6 << QColor(80, 80, 88);
    QTest::newRow("empty colour") << QVariant(6) << "  " << 6 << QColor(0x50, 0x50, 0x58);
    QTest::newRow("negative") << QVariant(-3) << "#ff0000" << 0 << QColor();
}

void TestLegacyPreviews::pictureBoxBorder()
{
    QFETCH(QVariant, width);
    QFETCH(QString, colour);
    QFETCH(int, drawnWidth);
    QFETCH(QColor, border);
    auto box = make(ZQ::PictureBox);
    box->setProperty("pictureBorderWidth", width);
    box->setProperty("pictureBorderColor", colour);
    const QImage image = paintItem(box.get());
    const QColor back(45, 45, 48);
    if (drawnWidth == 0) {
        QCOMPARE_COLOUR(image.pixelColor(0, 60), back);
        return;
    }
    // Inside the item: from the edge to drawnWidth - 1, then the background.
    QCOMPARE_COLOUR(image.pixelColor(0, 60), border);
    QCOMPARE_COLOUR(image.pixelColor(drawnWidth - 1, 60), border);
    QCOMPARE_COLOUR(image.pixelColor(drawnWidth, 60), back);
    QCOMPARE_COLOUR(image.pixelColor(119, 60), border);
}

void TestLegacyPreviews::pictureBoxModes()
{
    const QString small
        = writePng(m_dir.filePath(QStringLiteral("small.png")), QSize(50, 50), QColor(Qt::blue));
    const QString large
        = writePng(m_dir.filePath(QStringLiteral("large.png")), QSize(300, 300), QColor(Qt::blue));
    auto box = make(ZQ::PictureBox);
    const auto drawsFor = [&](const QString &path, const QString &mode) {
        box->setProperty("imagePath", QStringLiteral("  ") + path + QStringLiteral(" "));
        box->setProperty("imageScaleMode", mode);
        PaintRecorder recorder;
        record(box.get(), &recorder);
        return recorder.images;
    };
    QCOMPARE(drawsFor(small, QStringLiteral("平铺")), 9); // rows and columns at 0, 50 and 100
    QCOMPARE(drawsFor(large, QStringLiteral("平铺")), 1); // one clipped tile
    QCOMPARE(drawsFor(large, QStringLiteral("居中")), 1);
    QCOMPARE(drawsFor(m_dir.filePath(QStringLiteral("none.png")), QStringLiteral("缩放")), 0);

    // Centred and clipped to the box; fitted keeps the aspect ratio.
    box->setProperty("imagePath", large);
    box->setProperty("imageScaleMode", QStringLiteral("居中"));
    QImage image = paintItem(box.get(), Qt::white);
    QCOMPARE_COLOUR(image.pixelColor(0, 0), QColor(Qt::blue));
    const QString tall
        = writePng(m_dir.filePath(QStringLiteral("tall.png")), QSize(10, 40), QColor(Qt::blue));
    box->setProperty("imagePath", tall);
    box->setProperty("imageScaleMode", QStringLiteral("缩放"));
    image = paintItem(box.get());
    QCOMPARE_COLOUR(image.pixelColor(59, 60), QColor(Qt::blue));
    QCOMPARE_COLOUR(image.pixelColor(20, 60), QColor(45, 45, 48));
    box->setProperty("imageScaleMode", QStringLiteral("拉伸"));
    image = paintItem(box.get());
    QCOMPARE_COLOUR(image.pixelColor(2, 60), QColor(Qt::blue));
}

void TestLegacyPreviews::buttonImages()
{
    const QString back
        = writePng(m_dir.filePath(QStringLiteral("back.png")), QSize(8, 8), QColor(Qt::green));
    const QString icon
        = writePng(m_dir.filePath(QStringLiteral("icon.png")), QSize(16, 16), QColor(Qt::red));
    auto button = make(ZQ::Button);
    PaintRecorder plain;
    record(button.get(), &plain);
    QCOMPARE(plain.textStrings(), QStringList {"按钮1"});

    // "backgroundImage" serves when "backImage" is empty: stretched, no grey border.
    button->setProperty("backgroundImage", back);
    QImage image = paintItem(button.get());
    QCOMPARE_COLOUR(image.pixelColor(0, 0), QColor(Qt::green));
    // The icon replaces the caption, centred: s = min(80, 28) - 4 = 24.
    button->setProperty("backImage", back);
    button->setProperty("icon", icon);
    PaintRecorder withIcon;
    record(button.get(), &withIcon);
    QVERIFY(withIcon.texts.isEmpty());
    QCOMPARE(withIcon.images, 2);
    image = paintItem(button.get());
    QCOMPARE_COLOUR(image.pixelColor(40, 14), QColor(Qt::red));
    QCOMPARE_COLOUR(image.pixelColor(27, 14), QColor(Qt::green));
    QCOMPARE_COLOUR(image.pixelColor(28, 14), QColor(Qt::red));
    // A 4-pixel-high button has no room for the icon, and shows no caption either.
    button->setProperty("height", 4);
    PaintRecorder flat;
    record(button.get(), &flat);
    QVERIFY(flat.texts.isEmpty());
    QCOMPARE(flat.images, 1);
}

// --- text kinds, check box, radio button ---

void TestLegacyPreviews::textBoxShownText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("passwordChar");
    QTest::addColumn<QString>("charCase");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first password character") << "abc" << true << "●★"
                                              << "正常"
                                              << "●●●";
    QTest::newRow("empty password character") << "abc" << true << ""
                                              << "正常"
                                              << "***";
    QTest::newRow("empty text") << "" << true << "●"
                                << "正常"
                                << "";
    QTest::newRow("全大写") << "aBc" << false << ""
                            << "全大写"
                            << "ABC";
    QTest::newRow("大写") << "aBc" << false << ""
                          << "大写"
                          << "ABC";
    QTest::newRow("全小写") << "aBc" << false << ""
                            << "全小写"
                            << "abc";
    QTest::newRow("小写") << "aBc" << false << ""
                          << "小写"
                          << "abc";
    QTest::newRow("正常") << "aBc" << false << ""
                          << "正常"
                          << "aBc";
}

void TestLegacyPreviews::textBoxShownText()
{
    QFETCH(QString, text);
    QFETCH(bool, password);
    QFETCH(QString, passwordChar);
    QFETCH(QString, charCase);
    QFETCH(QString, shown);
    auto box = make(ZQ::TextBox);
    box->setProperty("text", text);
    box->setProperty("passwordMode", password);
    box->setProperty("passwordChar", passwordChar);
    box->setProperty("charCase", charCase);
    PaintRecorder recorder;
    record(box.get(), &recorder);
    QCOMPARE(recorder.textStrings().join(QString()), shown);
}

void TestLegacyPreviews::placeholders()
{
    const auto texts = [](int type, const QString &text) {
        auto item = make(type);
        if (!text.isNull())
            item->setProperty("text", text);
        PaintRecorder recorder;
        record(item.get(), &recorder);
        return recorder.textStrings().join(QLatin1Char('|'));
    };
    QCOMPARE(texts(ZQ::TextBox, QString()), QString()); // only the frame
    QCOMPARE(texts(ZQ::TextArea, QString()), QString()); // no placeholder
    QCOMPARE(texts(ZQ::RichEdit, QString()), QStringLiteral("富文本"));
    QVERIFY(texts(ZQ::SuperTextBox, QString()).startsWith(QStringLiteral("超级文本|")));
    QVERIFY(texts(ZQ::SuperTextBox, QString())
                .remove(QLatin1Char('|'))
                .endsWith(QStringLiteral("(50MB+秒开)")));
    QCOMPARE(texts(ZQ::RichEdit, QStringLiteral("正文")), QStringLiteral("正文"));
    QCOMPARE(texts(ZQ::TextArea, QStringLiteral("正文")), QStringLiteral("正文"));
    QCOMPARE(texts(ZQ::SuperTextBox, QStringLiteral("正文")), QStringLiteral("正文"));

    // The text box's sunken frame: grey top and left, white bottom and right (antialiased: the
    // grey lines on the pixel edge cover half of the white pixel).
    const QImage image = paintItem(make(ZQ::TextBox).get());
    QCOMPARE_COLOUR(image.pixelColor(60, 0), QColor(191, 191, 191));
    QCOMPARE_COLOUR(image.pixelColor(0, 12), QColor(191, 191, 191));
    QCOMPARE_COLOUR(image.pixelColor(60, 23), QColor(Qt::white));
    QCOMPARE_COLOUR(image.pixelColor(60, 12), QColor(Qt::white));
}

void TestLegacyPreviews::checkBoxStates_data()
{
    QTest::addColumn<bool>("threeState");
    QTest::addColumn<QString>("checkState");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("blue");
    QTest::addColumn<bool>("tick");
    QTest::newRow("two states ignore checkState") << false << "不确定" << false << false << false;
    QTest::newRow("two states checked") << false << "未选中" << true << false << true;
    QTest::newRow("indeterminate whatever checked") << true << "不确定" << true << true << false;
    QTest::newRow("three states checked") << true << "选中" << false << false << true;
    QTest::newRow("three states unchecked") << true << "未选中" << true << false << false;
}

void TestLegacyPreviews::checkBoxStates()
{
    QFETCH(bool, threeState);
    QFETCH(QString, checkState);
    QFETCH(bool, checked);
    QFETCH(bool, blue);
    QFETCH(bool, tick);
    auto box = make(ZQ::CheckBox);
    box->setProperty("threeState", threeState);
    box->setProperty("checkState", checkState);
    box->setProperty("checked", checked);
    const QImage image = paintItem(box.get());
    // The box is 14 × 14 at (2, 3); its middle, where the blue square lies and the tick not.
    QCOMPARE(near(image.pixelColor(9, 9), QColor(0, 120, 215)), blue);
    PaintRecorder recorder;
    record(box.get(), &recorder);
    const QStringList tickLines {"5,10-9,14", "9,14-13,6"};
    QCOMPARE(solidLines(recorder, 2), tick ? tickLines : QStringList());
}

void TestLegacyPreviews::captionsStayReadable()
{
    // A light caption colour is drawn black on the check box and the radio button only.
    for (const int type : {int(ZQ::CheckBox), int(ZQ::RadioButton), int(ZQ::Button)}) {
        auto item = make(type);
        item->setProperty("foreColor", QColor(Qt::white));
        PaintRecorder recorder;
        record(item.get(), &recorder);
        QCOMPARE(recorder.texts.value(0).colour,
                 type == ZQ::Button ? QColor(Qt::white) : QColor(Qt::black));
    }
    // A right-aligned check box puts its box at the right edge.
    auto box = make(ZQ::CheckBox);
    box->setProperty("checkAlign", QStringLiteral("右侧"));
    box->setProperty("threeState", true);
    box->setProperty("checkState", QStringLiteral("不确定"));
    const QImage image = paintItem(box.get());
    QCOMPARE_COLOUR(image.pixelColor(100 - 9, 9), QColor(0, 120, 215));
}

void TestLegacyPreviews::disabledVeil_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("veiled");
    QTest::newRow("文本框") << int(ZQ::TextBox) << true;
    QTest::newRow("多行文本框") << int(ZQ::TextArea) << true;
    QTest::newRow("图片框") << int(ZQ::PictureBox) << true;
    QTest::newRow("复选框") << int(ZQ::CheckBox) << true;
    QTest::newRow("分组框") << int(ZQ::GroupBox) << true;
    QTest::newRow("按钮") << int(ZQ::Button) << false;
    QTest::newRow("富文本框") << int(ZQ::RichEdit) << false;
    QTest::newRow("超级文本框") << int(ZQ::SuperTextBox) << false;
    QTest::newRow("单选框") << int(ZQ::RadioButton) << false;
    QTest::newRow("面板") << int(ZQ::Panel) << false;
}

void TestLegacyPreviews::disabledVeil()
{
    QFETCH(int, type);
    QFETCH(bool, veiled);
    auto item = make(type);
    const QImage enabled = paintItem(item.get(), Qt::white);
    item->setProperty("enabled", false);
    const QImage disabled = paintItem(item.get(), Qt::white);
    QCOMPARE(enabled != disabled, veiled);
    if (veiled) {
        // rgba(128, 128, 128, 80) over what was there.
        const QColor before = enabled.pixelColor(item->size().width() / 2, 1);
        const QColor after = disabled.pixelColor(item->size().width() / 2, 1);
        QCOMPARE_COLOUR(after,
                        QColor((before.red() * 175 + 128 * 80) / 255,
                               (before.green() * 175 + 128 * 80) / 255,
                               (before.blue() * 175 + 128 * 80) / 255));
    }
}

// --- label ---

void TestLegacyPreviews::labelDefaults()
{
    auto label = make(ZQ::Label);
    QPicture picture;
    {
        QPainter painter(&picture);
        label->paint(&painter, nullptr);
    }
    PaintRecorder recorder;
    {
        QPainter painter(&recorder);
        picture.play(&painter);
    }
    QCOMPARE(recorder.textStrings(), QStringList {"标签"});
    QCOMPARE(recorder.texts.first().colour, QColor(Qt::black));
    QVERIFY(qAbs(recorder.texts.first().baseline.x() - 2) < 1); // left, inside the padding

    // The text rectangle, 2 pixels in, is filled with rgb(240, 240, 240) (no window below);
    // the margin stays unpainted.
    QImage image = paintItem(label.get());
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(1, 12).alpha(), 0);
    QCOMPARE_COLOUR(image.pixelColor(2, 2), QColor(240, 240, 240));
    QCOMPARE_COLOUR(image.pixelColor(77, 22), QColor(240, 240, 240));

    // An empty text shows "标签"; padding 0 fills to the edge, a negative one counts as 2.
    label->setProperty("text", QString());
    label->setProperty("padding", 0);
    PaintRecorder empty;
    record(label.get(), &empty);
    QCOMPARE(empty.textStrings(), QStringList {"标签"});
    QCOMPARE_COLOUR(paintItem(label.get()).pixelColor(0, 0), QColor(240, 240, 240));
    label->setProperty("padding", -5);
    QCOMPARE(paintItem(label.get()).pixelColor(1, 1).alpha(), 0);
}

void TestLegacyPreviews::labelBorrowsTheWindowColour()
{
    QGraphicsScene scene;
    auto *window = createComponent(ZQ::Window);
    scene.addItem(window);
    window->setProperty("backColor", QColor(200, 0, 0));
    auto *label = createComponent(ZQ::Label);
    scene.addItem(label);
    label->setPos(100, 100);
    label->setZValue(1);
    QCOMPARE_COLOUR(paintItem(label).pixelColor(77, 22), QColor(200, 0, 0));

    // A black window colour shows as rgb(240, 240, 240); so does a window above the label.
    window->setProperty("backColor", QColor(Qt::black));
    QCOMPARE_COLOUR(paintItem(label).pixelColor(77, 22), QColor(240, 240, 240));
    window->setProperty("backColor", QColor(0, 0, 200));
    window->setZValue(2);
    QCOMPARE_COLOUR(paintItem(label).pixelColor(77, 22), QColor(240, 240, 240));
    // Of two windows below, the higher one; a label away from every window borrows nothing.
    window->setZValue(0);
    auto *lower = createComponent(ZQ::Window);
    scene.addItem(lower);
    lower->setZValue(-1);
    lower->setProperty("backColor", QColor(0, 200, 0));
    QCOMPARE_COLOUR(paintItem(label).pixelColor(77, 22), QColor(0, 0, 200));
    label->setPos(2000, 2000);
    QCOMPARE_COLOUR(paintItem(label).pixelColor(77, 22), QColor(240, 240, 240));
    // A visible colour of its own is used as it is.
    label->setProperty("backColor", QColor(10, 20, 30));
    QCOMPARE_COLOUR(paintItem(label).pixelColor(0, 0), QColor(10, 20, 30));
}

void TestLegacyPreviews::labelGradients()
{
    auto label = make(ZQ::Label);
    label->setProperty("textAlign", QStringLiteral("右对齐"));
    // The preset replaces both colours and the direction.
    label->setProperty("gradientPreset", QStringLiteral("红橙渐变（垂直）"));
    label->setProperty("gradientDirection", QStringLiteral("水平"));
    QImage image = paintItem(label.get());
    QColor top = image.pixelColor(1, 0), bottom = image.pixelColor(1, 24);
    QCOMPARE(top.red(), 255);
    QCOMPARE(bottom.red(), 255);
    QVERIFY(top.green() < 75 && bottom.green() > 160);
    QCOMPARE(image.pixelColor(1, 12), image.pixelColor(30, 12)); // constant across
    QCOMPARE(image.pixelColor(1, 12).blue(), 0);

    label->setProperty("gradientPreset", QStringLiteral("蓝白渐变（水平）"));
    label->setProperty("gradientDirection", QStringLiteral("垂直"));
    image = paintItem(label.get());
    QCOMPARE_COLOUR(image.pixelColor(0, 1), QColor(65, 105, 225));
    QVERIFY(image.pixelColor(40, 1).red() > 140);

    // No preset: the direction from "gradientDirection"; an invalid start colour is white.
    label->setProperty("gradientPreset", QStringLiteral("无"));
    label->setProperty("backColor2", QColor(0, 0, 255));
    image = paintItem(label.get());
    QCOMPARE_COLOUR(image.pixelColor(1, 0), QColor(250, 250, 255));
    QVERIFY(image.pixelColor(1, 24).red() < 20);
    // An unknown preset name keeps the colours and takes the direction from its text.
    label->setProperty("backColor", QColor(255, 0, 0));
    label->setProperty("gradientPreset", QStringLiteral("自定义水平"));
    image = paintItem(label.get());
    QCOMPARE(image.pixelColor(1, 0), image.pixelColor(1, 24));
    QVERIFY(image.pixelColor(0, 1).red() > 240);
    QVERIFY(image.pixelColor(40, 1).blue() > 100);
}

void TestLegacyPreviews::labelBorders()
{
    auto label = make(ZQ::Label);
    label->setProperty("borderStyle", QStringLiteral("虚线"));
    label->setProperty("borderSides", QStringLiteral("上下"));
    PaintRecorder sides;
    record(label.get(), &sides);
    QStringList dashed;
    for (const ZQTest::RecordedLine &l : sides.lines) {
        if (l.style == Qt::DashLine)
            dashed << QStringLiteral("%1,%2-%3,%4")
                          .arg(l.line.x1())
                          .arg(l.line.y1())
                          .arg(l.line.x2())
                          .arg(l.line.y2());
    }
    QCOMPARE(dashed, (QStringList {"0,0-80,0", "0,25-80,25"}));

    // A radius draws the whole rounded outline, whatever the sides.
    label->setProperty("borderRadius", 6);
    PaintRecorder rounded;
    record(label.get(), &rounded);
    QVERIFY(rounded.lines.isEmpty());

    // "3D凹陷" draws the solid outline in the border colour, then the bevel over it.
    label->setProperty("borderRadius", 0);
    label->setProperty("borderSides", QStringLiteral("全部"));
    label->setProperty("borderStyle", QStringLiteral("3D凹陷"));
    label->setProperty("borderColor", QColor(Qt::red));
    label->setProperty("borderWidth", -4);
    const QImage image = paintItem(label.get());
    QCOMPARE_COLOUR(image.pixelColor(40, 0), QColor(128, 128, 128));
    QCOMPARE_COLOUR(image.pixelColor(79, 12), QColor(Qt::white));
    PaintRecorder bevel;
    record(label.get(), &bevel);
    QCOMPARE(linesOfColour(bevel, QColor(128, 128, 128)), 2);
    QCOMPARE(linesOfColour(bevel, QColor(Qt::white)), 2);
}

void TestLegacyPreviews::labelEffectCopies()
{
    auto label = make(ZQ::Label);
    const auto copies = [&label](const QVariantMap &effects) {
        label->setProperties(effects);
        const LabelTextStyle style
            = LabelTextStyle::fromProperties(label->properties(), label->boundingRect());
        QPicture picture;
        {
            QPainter painter(&picture);
            drawLabelTextLiteral(&painter, style);
        }
        auto recorder = std::make_shared<PaintRecorder>();
        QPainter painter(recorder.get());
        picture.play(&painter);
        return recorder;
    };
    // Stroke width 2: the 5 × 5 square of offsets without its centre, then the text.
    auto stroke = copies(
        {{"textStroke", true}, {"textStrokeWidth", 2}, {"textStrokeColor", QColor(Qt::blue)}});
    QCOMPARE(stroke->texts.size(), 25);
    QCOMPARE(stroke->texts.last().colour, QColor(Qt::black));
    int blue = 0;
    for (const ZQTest::RecordedText &t : stroke->texts)
        blue += t.colour == QColor(Qt::blue) ? 1 : 0;
    QCOMPARE(blue, 24);

    // Shadow with blur 3 at offsets (2, 2): copies at (2, 2), (3, 3) and (4, 4).
    auto shadow = copies({{"textStroke", false},
                          {"textShadow", true},
                          {"textShadowBlur", 3},
                          {"textShadowColor", QColor(Qt::green)}});
    QCOMPARE(shadow->texts.size(), 4);
    const QPointF text = shadow->texts.last().baseline;
    for (int k = 0; k < 3; ++k)
        QCOMPARE(shadow->texts[k].baseline - text, QPointF(2 + k, 2 + k));
    QCOMPARE(copies({{"textShadowBlur", 0}})->texts.size(), 1);

    // Glow 0 behaves as 1: a ring of five offsets, the centre included; 3D depth 4: four.
    auto glow = copies({{"textShadow", false}, {"textGlow", true}, {"textGlowSize", 0}});
    QCOMPARE(glow->texts.size(), 6);
    auto extruded = copies({{"textGlow", false}, {"text3D", true}, {"text3DDepth", 4}});
    QCOMPARE(extruded->texts.size(), 5);
    QCOMPARE(extruded->texts.first().colour, QColor(Qt::black).darker(150));
    QCOMPARE(extruded->texts[3].baseline - extruded->texts.last().baseline, QPointF(4, 4));
    // A stroke of width 0 adds no copies.
    QCOMPARE(
        copies({{"text3D", false}, {"textStroke", true}, {"textStrokeWidth", 0}})->texts.size(), 1);
}

void TestLegacyPreviews::labelEffectLimits()
{
    // Sizes a foreign design may hold paint like the largest the editors offer.
    const auto paintWith = [](const QVariantMap &effects) {
        auto label = make(ZQ::Label);
        label->setProperties(effects);
        return paintItem(label.get());
    };
    QCOMPARE(paintWith({{"textGlow", true}, {"textGlowSize", 99999}}),
             paintWith({{"textGlow", true}, {"textGlowSize", 32}}));
    QCOMPARE(paintWith({{"textStroke", true}, {"textStrokeWidth", 99999}}),
             paintWith({{"textStroke", true}, {"textStrokeWidth", 8}}));
    QCOMPARE(
        paintWith({{"textShadow", true}, {"textShadowBlur", 99999}, {"textShadowOffsetX", -500}}),
        paintWith({{"textShadow", true}, {"textShadowBlur", 32}, {"textShadowOffsetX", -64}}));
    QCOMPARE(paintWith({{"text3D", true}, {"text3DDepth", 99999}}),
             paintWith({{"text3D", true}, {"text3DDepth", 16}}));
    QCOMPARE(paintWith({{"text3D", true}, {"text3DDepth", -7}}),
             paintWith({{"text3D", true}, {"text3DDepth", 0}}));
    QVERIFY(paintWith({{"textGlow", true}, {"textGlowSize", 32}})
            != paintWith({{"textGlow", true}, {"textGlowSize", 31}}));
}

void TestLegacyPreviews::labelLayerMatchesLiteralDrawing_data()
{
    QTest::addColumn<QVariantMap>("effects");
    QTest::newRow("glow") << QVariantMap {{"textGlow", true}, {"textGlowSize", 4}};
    QTest::newRow("stroke") << QVariantMap {
        {"textStroke", true}, {"textStrokeWidth", 2}, {"textStrokeColor", QColor(0, 0, 255, 120)}};
    QTest::newRow("shadow and 3D") << QVariantMap {{"textShadow", true},
                                                   {"textShadowBlur", 3},
                                                   {"textShadowOffsetX", -3},
                                                   {"text3D", true},
                                                   {"text3DDepth", 3}};
    QTest::newRow("all, centred and large") << QVariantMap {{"textGlow", true},
                                                            {"textStroke", true},
                                                            {"textShadow", true},
                                                            {"text3D", true},
                                                            {"fontSize", 14},
                                                            {"textAlign", "居中"},
                                                            {"width", 120},
                                                            {"height", 40},
                                                            {"foreColor", QColor(Qt::red)},
                                                            {"textGlowSize", 6},
                                                            {"textGlowColor", QColor(0, 255, 255)}};
}

void TestLegacyPreviews::labelLayerMatchesLiteralDrawing()
{
    // The label renders its effects once into a layer; the result must be what drawing every
    // copy gives. They differ at glyph edges only: Qt blends anti-aliased text onto an opaque
    // pixel with a gamma curve, the layer blends linearly.
    QFETCH(QVariantMap, effects);
    auto label = make(ZQ::Label);
    label->setProperties(effects);
    label->setProperty("text", QStringLiteral("标签 Zq"));
    const QImage layered = paintItem(label.get(), Qt::white);

    QImage literal(layered.size(), QImage::Format_ARGB32_Premultiplied);
    literal.fill(Qt::white);
    {
        QPainter painter(&literal);
        const QRectF r = label->boundingRect();
        painter.fillRect(r.adjusted(2, 2, -2, -2), QColor(240, 240, 240));
        drawLabelTextLiteral(&painter, LabelTextStyle::fromProperties(label->properties(), r));
    }
    int worst = 0;
    qint64 total = 0;
    for (int y = 0; y < literal.height(); ++y) {
        for (int x = 0; x < literal.width(); ++x) {
            const QColor a = layered.pixelColor(x, y), b = literal.pixelColor(x, y);
            const int d = std::max(
                {qAbs(a.red() - b.red()), qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())});
            worst = qMax(worst, d);
            total += d;
        }
    }
    const double mean = double(total) / (literal.width() * literal.height());
    QVERIFY2(worst <= 64 && mean <= 2.0,
             qPrintable(QStringLiteral("differs by up to %1, %2 on average").arg(worst).arg(mean)));
}

// --- tree and list views ---

void TestLegacyPreviews::treeView_data()
{
    QTest::addColumn<QVariant>("items");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("lefts");
    const QStringList placeholder {"▶ 项目1", "▶ 项目2"};
    QTest::newRow("absent") << QVariant() << 150 << placeholder << QList<int> {20, 20};
    QTest::newRow("blank") << QVariant(QStringLiteral("  ")) << 150 << placeholder
                           << QList<int> {20, 20};
    QTest::newRow("malformed") << QVariant(QStringLiteral("[{\"text\":")) << 150 << placeholder
                               << QList<int> {20, 20};
    QTest::newRow("not an array") << QVariant(QStringLiteral("{\"text\":\"甲\"}")) << 150
                                  << placeholder << QList<int> {20, 20};
    QTest::newRow("empty text and skipped elements")
        << QVariant(QStringLiteral("[{\"text\":\"\"}, 5, {\"text\":7}, {\"text\":\"乙\"}]")) << 150
        << QStringList {"▶ 节点", "▶ 节点", "▶ 乙"} << QList<int> {8, 8, 8};
    QTest::newRow("three deep") << QVariant(QStringLiteral(
        "[{\"text\":\"根\",\"children\":[{\"text\":\"枝\",\"children\":[{\"text\":\"叶\"}]}]},"
        "{\"text\":\"二\",\"children\":\"不是数组\"}]"))
                                << 150 << QStringList {"▶ 根", "▶ 枝", "▶ 叶", "▶ 二"}
                                << QList<int> {8, 24, 40, 8};
    // Rows start at 6 and are 22 high: in 72 pixels rows at 6, 28 and 50 fit; the fourth
    // would end at 94 and stops every walk.
    QTest::newRow("bottom") << QVariant(
        QStringLiteral("[{\"text\":\"一\",\"children\":[{\"text\":\"二\"},{\"text\":\"三\"},"
                       "{\"text\":\"四\"}]},{\"text\":\"五\"}]"))
                            << 72 << QStringList {"▶ 一", "▶ 二", "▶ 三"} << QList<int> {8, 24, 24};
}

void TestLegacyPreviews::treeView()
{
    QFETCH(QVariant, items);
    QFETCH(int, height);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, lefts);
    auto tree = make(ZQ::TreeView);
    if (items.isValid())
        tree->setProperty("treeViewItems", items);
    tree->setProperty("height", height);
    PaintRecorder recorder;
    record(tree.get(), &recorder);
    QCOMPARE(recorder.textStrings(), texts);
    for (int i = 0; i < lefts.size(); ++i)
        QVERIFY2(
            qAbs(recorder.texts[i].baseline.x() - lefts[i]) < 1,
            qPrintable(
                QStringLiteral("row %1 starts at %2").arg(i).arg(recorder.texts[i].baseline.x())));
}

void TestLegacyPreviews::listViewReport()
{
    auto list = make(ZQ::ListView);
    list->setProperty("viewMode", QStringLiteral("详细"));
    const auto draw = [&list] {
        auto recorder = std::make_shared<PaintRecorder>();
        record(list.get(), recorder.get());
        return recorder;
    };
    const auto columnLines = [](const PaintRecorder &recorder) {
        QList<qreal> xs;
        for (const ZQTest::RecordedLine &l : recorder.lines) {
            if (l.colour == QColor(0xC8, 0xC8, 0xC8) && l.line.x1() == l.line.x2())
                xs << l.line.x1();
        }
        return xs;
    };
    // No usable headers: one column "列1", 100 wide.
    auto none = draw();
    QCOMPARE(none->textStrings(), QStringList {"列1"});
    QCOMPARE(columnLines(*none), QList<qreal> {100});
    list->setProperty("listViewHeaders", QStringLiteral("[]"));
    QCOMPARE(columnLines(*draw()), QList<qreal> {100});

    // A width of 10 is drawn 40 wide; a missing or fractional width reads as 100; a string
    // row stops the rows; cells past the last column are not drawn, nor is the fourth column,
    // which starts past the item's 200 pixels.
    list->setProperty("listViewHeaders",
                      QStringLiteral("[{\"title\":\"名称\",\"width\":10},{\"title\":\"值\"},"
                                     "{\"title\":\"备注\",\"width\":50.5}, 7]"));
    list->setProperty(
        "listViewItems",
        QStringLiteral("[[\"甲\",\"1\",\"x\",\"\",\"多余\"],[\"乙\",2],\"停\",[\"丙\"]]"));
    auto report = draw();
    QCOMPARE(columnLines(*report), (QList<qreal> {40, 140, 240}));
    QCOMPARE(report->textStrings(), (QStringList {"名称", "值", "备注", "甲", "1", "x", "乙"}));
    list->setProperty("viewMode", QStringLiteral("report"));
    QCOMPARE(draw()->textStrings(), report->textStrings());

    // Columns that start past the item's width are neither filled nor drawn: 200,000 of them
    // cost a second a repaint.
    QStringList many;
    for (int i = 0; i < 200000; ++i)
        many << QStringLiteral("{\"title\":\"列\",\"width\":100}");
    list->setProperty("listViewHeaders", QLatin1Char('[') + many.join(QLatin1Char(',')) + ']');
    list->setProperty("listViewItems", QStringLiteral("[]"));
    const qreal width = list->size().width();
    const QList<qreal> drawn = columnLines(*draw());
    QCOMPARE(drawn.size(), int(std::ceil(width / 100)));
    QVERIFY(drawn.last() < width + 100);
}

void TestLegacyPreviews::listViewIcons()
{
    auto list = make(ZQ::ListView);
    PaintRecorder band;
    record(list.get(), &band);
    QCOMPARE(band.textStrings(), QStringList {"列表视图"}); // icon mode without "viewMode"

    // A string, an array of two strings, a number and another string: the first string, the
    // array's first cell, nothing, the last string, at offsets 30, 52, 74 and 96.
    list->setProperty("listViewItems", QStringLiteral("[\"甲\", [\"乙\", \"丙\"], 3, \"丁\"]"));
    list->setProperty("viewMode", QStringLiteral("图标"));
    PaintRecorder recorder;
    record(list.get(), &recorder);
    QCOMPARE(recorder.textStrings(), (QStringList {"列表视图", "甲", "乙", "丁"}));
    QCOMPARE(recorder.texts[2].baseline.y() - recorder.texts[1].baseline.y(), 22.0);
    QCOMPARE(recorder.texts[3].baseline.y() - recorder.texts[1].baseline.y(), 66.0);
    QVERIFY(qAbs(recorder.texts[1].baseline.x() - 25) < 1);
    // Rows stop where one would pass the bottom: offset + 20 > height (52 + 20 > 71).
    list->setProperty("height", 71);
    PaintRecorder short_;
    record(list.get(), &short_);
    QCOMPARE(short_.textStrings(), (QStringList {"列表视图", "甲"}));
}

// --- gallery ---

void TestLegacyPreviews::gallery()
{
    // Every kind at its default size, plain on the left and selected on the right, one row each.
    const QList<int> kinds {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                            13, 14, 15, 18, 19, 21, 22, 26, 27, 28, 29, 30};
    QList<std::shared_ptr<ComponentWidget>> items;
    int width = 0, height = 0;
    for (const int kind : kinds) {
        items << std::shared_ptr<ComponentWidget>(createComponent(kind));
        width = qMax(width, int(items.last()->size().width()));
        height += int(items.last()->size().height()) + 10;
    }
    QImage gallery(2 * width + 30, height + 10, QImage::Format_ARGB32_Premultiplied);
    gallery.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&gallery);
    int y = 10;
    for (const auto &item : qAsConst(items)) {
        for (const bool selected : {false, true}) {
            item->setSelected(selected);
            painter.save();
            painter.translate(selected ? width + 20 : 10, y);
            item->paint(&painter, nullptr);
            painter.restore();
        }
        y += int(item->size().height()) + 10;
    }
    painter.end();
    // Each kind drew something of its own over the dark background.
    y = 10;
    for (const auto &item : qAsConst(items)) {
        const QSize size = item->size().toSize();
        QVERIFY2(gallery.copy(10, y, size.width(), size.height()) != QImage(size, gallery.format()),
                 qPrintable(item->typeDisplayName()));
        y += size.height() + 10;
    }
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        QVERIFY(gallery.save(QDir(keep).filePath(QStringLiteral("legacy_gallery.png"))));
    }
}

QTEST_MAIN(TestLegacyPreviews)
#include "tst_legacy_previews.moc"
