// The faces of the Direct2D items, painted into images and probed by colour. Text pixels are
// counted by their exact colour (glyph cores are fully covered); everything else is probed away
// from the text, since the designer's font is not installed here and Qt substitutes one.

#include "d2dcomponents.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

namespace {

constexpr int margin = 5; // room for the handles, which stick out of the item

// Calls paint() directly, so neither a scene nor a view is needed, and the image holds the item
// plus the margin on all sides: an 80 × 24 label gives 90 × 34 pixels.
QImage render(D2DComponentWidget *item)
{
    const QSize size = item->size().toSize() + QSize(2 * margin, 2 * margin);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Whatever the item leaves unpainted keeps alpha 0, which the tests for missing backgrounds
    // and handles look for.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Puts the item's origin at pixel (5, 5); at() adds the same offset when reading, so the two
    // must stay in step.
    painter.translate(margin, margin);
    QStyleOptionGraphicsItem option;
    item->paint(&painter, &option, nullptr);
    return image;
}

// The colour at an item point.
QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x + margin, y + margin);
}

int countColour(const QImage &image, const QColor &colour)
{
    int count = 0;
    // The match is exact, alpha included, so blended glyph edges do not count and a result of 0
    // means the colour was not used at full strength.
    const QRgb wanted = colour.rgba();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == wanted;
    }
    return count;
}

// Pixels that lean to the accent blue (0, 120, 215), antialiased edges included.
int countAccentLike(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The accent passes with 215 > 120 and 215 > 0 + 60. Half accent over the field colour
            // is about (26, 86, 135) and still passes, while white text fails because its red is
            // as high as its blue.
            count += c.alpha() > 0 && c.blue() > 120 && c.blue() > c.red() + 60;
        }
    }
    return count;
}

// Hover state comes only from hover events, as the pointer gives them.
// The item must be in the scene.
void hoverOver(D2DComponentWidget *item, QGraphicsScene *scene)
{
    // Sent straight to the item, so no view or pointer position is involved, and the item is
    // hovered as a whole.
    QGraphicsSceneHoverEvent event(QEvent::GraphicsSceneHoverEnter);
    scene->sendEvent(item, &event);
}

// Placeholder and real text differ in colour, which is how the tests tell them apart without
// reading glyphs.
const QColor placeholderGrey(128, 128, 128);
const QColor fieldText(220, 220, 220);
const QColor accent(0, 120, 215);

} // namespace

// There is no shared fixture. A test that needs hover puts its item in a local scene, which owns
// it; the others hold the item themselves and paint it without a scene.
class TestD2DPainting : public QObject
{
    Q_OBJECT

private slots:
    void textBoxShowsPlaceholderOrText_data();
    void textBoxShowsPlaceholderOrText();
    void buttonFace_data();
    void buttonFace();
    void mainWindowCaptionButtons_data();
    void mainWindowCaptionButtons();
    void marksShowAccentOnlyWhenChecked_data();
    void marksShowAccentOnlyWhenChecked();
    void emptyGroupBoxFrameStartsHalfALineDown();
    void facePixels_data();
    void facePixels();
    void handlesOnlyWhileSelected();
};

// Kind 3 is the text box and kind 6 the text area; both must follow the same rule.
void TestD2DPainting::textBoxShowsPlaceholderOrText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("showsPlaceholder");

    QTest::newRow("text box, empty") << 3 << "" << true;
    QTest::newRow("text box, with text") << 3 << "输入的文字 Text" << false;
    QTest::newRow("text area, empty") << 6 << "" << true;
    QTest::newRow("text area, with text") << 6 << "多行文字 Text" << false;
}

void TestD2DPainting::textBoxShowsPlaceholderOrText()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, showsPlaceholder);

    QScopedPointer<D2DComponentWidget> item(createD2DComponent(D2DControlType(kind)));
    // Set in every row, so the rows with text show that the text replaces the placeholder and is
    // not drawn over it.
    item->setProperty(QStringLiteral("placeholder"), QStringLiteral("请输入内容..."));
    item->setProperty(QStringLiteral("text"), text);
    const QImage image = render(item.data());
    QCOMPARE(at(image, 4, 4), QColor(51, 51, 55)); // the field, left of the text
    const int grey = countColour(image, placeholderGrey);
    const int bright = countColour(image, fieldText);
    if (showsPlaceholder) {
        QVERIFY2(grey > 0, "no placeholder pixels");
        // Each branch also requires the other colour to be absent, so drawing both texts would
        // fail.
        QCOMPARE(bright, 0);
    } else {
        QVERIFY2(bright > 0, "no text pixels");
        QCOMPARE(grey, 0);
    }
}

// Hovering lightens an enabled face by 25 per channel, (64, 64, 72) to (89, 89, 97). The disabled
// colour takes precedence over hover, and a bkcolor value leaves the face as it is.
void TestD2DPainting::buttonFace_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QString>("bkcolor");
    QTest::addColumn<QColor>("face");

    QTest::newRow("enabled") << true << false << "" << QColor(64, 64, 72);
    QTest::newRow("enabled, hovered") << true << true << "" << QColor(89, 89, 97);
    QTest::newRow("disabled") << false << false << "" << QColor(51, 51, 55);
    QTest::newRow("disabled, hovered keeps the grey") << false << true << "" << QColor(51, 51, 55);
    QTest::newRow("its colour does not paint") << true << false << "#FF0000" << QColor(64, 64, 72);
}

void TestD2DPainting::buttonFace()
{
    QFETCH(bool, enabled);
    QFETCH(bool, hovered);
    QFETCH(QString, bkcolor);
    QFETCH(QColor, face);

    QGraphicsScene scene;
    // Handed to the scene below, which deletes it at the end of the test.
    auto *button = new D2DButton;
    button->setProperty(QStringLiteral("text"), QStringLiteral("确定"));
    button->setProperty(QStringLiteral("enabled"), enabled);
    if (!bkcolor.isEmpty())
        button->setProperty(QStringLiteral("bkcolor"), bkcolor);
    scene.addItem(button);
    if (hovered)
        hoverOver(button, &scene);
    // Also holds for the disabled button, so its unchanged grey is not merely the result of a
    // hover event that never arrived.
    QCOMPARE(button->isHovered(), hovered);
    const QImage image = render(button);
    // This point and the next lie near opposite corners of the 100 × 32 face, inside the border
    // and away from the caption.
    QCOMPARE(at(image, 4, 4), face);
    QCOMPARE(at(image, 95, 27), face);
    QCOMPARE(at(image, 0, 16), QColor(100, 100, 110)); // the border
    // The caption has fully white pixels in the disabled rows too.
    QVERIFY(countColour(image, Qt::white) > 0); // the caption
}

// Idle caption buttons cannot be told from the title bar. Hovering the window lights all three at
// once, the third in red.
void TestD2DPainting::mainWindowCaptionButtons_data()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<QColor>("third");

    const QColor titleBar(60, 60, 60);
    const QColor lit(90, 90, 90);
    QTest::newRow("idle") << false << titleBar << titleBar << titleBar;
    QTest::newRow("hovered") << true << lit << lit << QColor(232, 17, 35);
}

void TestD2DPainting::mainWindowCaptionButtons()
{
    QFETCH(bool, hovered);
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(QColor, third);

    QGraphicsScene scene;
    auto *window = new D2DWindow;
    window->setProperty(QStringLiteral("text"), QStringLiteral("主窗口"));
    scene.addItem(window);
    if (hovered)
        hoverOver(window, &scene);
    QCOMPARE(window->isHovered(), hovered);
    const QImage image = render(window);
    // The 800-wide window: buttons at 665, 710 and 755, each 45 × 32; probed at a corner.
    QCOMPARE(at(image, 668, 3), first);
    // The probes sit near corners to miss the symbols: 710 + 3 across and 28 of 32 down here, 755
    // + 41 across for the third.
    QCOMPARE(at(image, 713, 28), second);
    QCOMPARE(at(image, 796, 3), third);
    // The title bar keeps its colour while the window is hovered; only the buttons change.
    QCOMPARE(at(image, 400, 16), QColor(60, 60, 60)); // the title bar between title and buttons
    QCOMPARE(at(image, 400, 300), QColor(45, 45, 48));
    QCOMPARE(at(image, 0, 300), QColor(100, 100, 100)); // the border
}

// The check box probe lies inside the box but off the mark, so it reads the field colour in both
// states and only the accent count tells them apart. The radio button probe is covered by the dot
// when checked.
void TestD2DPainting::marksShowAccentOnlyWhenChecked_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QPoint>("probe"); // inside the box or ring
    QTest::addColumn<QColor>("colour");

    const QColor field(51, 51, 55);
    QTest::newRow("check box") << 4 << false << QPoint(3, 6) << field;
    QTest::newRow("check box, checked") << 4 << true << QPoint(3, 6) << field;
    QTest::newRow("radio button") << 5 << false << QPoint(8, 12) << field;
    QTest::newRow("radio button, checked") << 5 << true << QPoint(8, 12) << accent;
}

void TestD2DPainting::marksShowAccentOnlyWhenChecked()
{
    QFETCH(int, kind);
    QFETCH(bool, checked);
    QFETCH(QPoint, probe);
    QFETCH(QColor, colour);

    QScopedPointer<D2DComponentWidget> item(createD2DComponent(D2DControlType(kind)));
    item->setProperty(QStringLiteral("text"), QStringLiteral("选项"));
    item->setProperty(QStringLiteral("checked"), checked);
    const QImage image = render(item.data());
    if (checked)
        QVERIFY(countAccentLike(image) > 0);
    else
        QCOMPARE(countAccentLike(image), 0);
    QCOMPARE(at(image, probe.x(), probe.y()), colour);
    // Checked in both states: the box outline keeps its grey when the mark appears.
    if (kind == 4)
        QCOMPARE(at(image, 0, 12), QColor(67, 67, 70)); // the box's left edge
    QVERIFY(countColour(image, Qt::white) > 0);
}

// The frame's top edge runs through the middle of the caption line, and it keeps that place when
// the caption is empty.
void TestD2DPainting::emptyGroupBoxFrameStartsHalfALineDown()
{
    D2DGroupBox box;
    QCOMPARE(box.getProperty(QStringLiteral("text")).toString(), QString());
    const QImage image = render(&box);
    // The line height of the 9-point face font on this image.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Measured on an image of the format render() uses, so that the resolution agrees. The
    // division drops the remainder: a height of 17 would give 8.
    const int halfLine
        = QFontMetrics(QFont(QStringLiteral("Microsoft YaHei UI"), 9), &probe).height() / 2;
    // Guards the loop below, which would pass without checking anything if the half line were 0.
    QVERIFY(halfLine > 2);
    const QColor frame(67, 67, 70);
    for (int y = 0; y < halfLine; ++y)
        QCOMPARE(at(image, 150, y).alpha(), 0);
    QCOMPARE(at(image, 150, halfLine), frame);
    // With the box 300 × 200, the remaining edges are probed at x = 0, x = 299 and y = 199, the
    // last pixels inside the item.
    QCOMPARE(at(image, 0, 100), frame);
    QCOMPARE(at(image, 299, 100), frame);
    QCOMPARE(at(image, 150, 199), frame);
    QCOMPARE(at(image, 150, 100), QColor(45, 45, 48)); // filled with the window background
    // An empty caption must leave no text pixels.
    QCOMPARE(countColour(image, Qt::white), 0);
}

// Points are item coordinates. The label row expects alpha 0: a label paints its text and nothing
// behind it.
void TestD2DPainting::facePixels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("text box border") << 3 << false << QPoint(0, 14) << QColor(67, 67, 70);
    QTest::newRow("selected text box border") << 3 << true << QPoint(0, 14) << accent;
    QTest::newRow("selected combo box border") << 7 << true << QPoint(75, 27) << accent;
    QTest::newRow("combo box arrow") << 7 << false << QPoint(139, 12) << QColor(Qt::white);
    QTest::newRow("combo box field") << 7 << false << QPoint(128, 5) << QColor(51, 51, 55);
    QTest::newRow("picture box face") << 9 << false << QPoint(10, 10) << QColor(60, 60, 65);
    QTest::newRow("picture box border") << 9 << false << QPoint(199, 75) << QColor(67, 67, 70);
    QTest::newRow("label has no background") << 2 << false << QPoint(78, 2) << QColor(0, 0, 0, 0);
}

void TestD2DPainting::facePixels()
{
    QFETCH(int, kind);
    QFETCH(bool, selected);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);

    QScopedPointer<D2DComponentWidget> item(createD2DComponent(D2DControlType(kind)));
    // Every kind gets a text, so the probes are placed to avoid it.
    item->setProperty(QStringLiteral("text"), QStringLiteral("文字"));
    item->setDesignSelected(selected);
    const QImage image = render(item.data());
    // Compared as 32-bit values with alpha, so an opaque black pixel would not pass for a
    // transparent one.
    QCOMPARE(at(image, point.x(), point.y()).rgba(), colour.rgba());
}

// Handles are centred on the item's edge and partly lie outside it. Pixel (80, 24) is already past
// the 80 × 24 label, so it can be painted only by a handle.
void TestD2DPainting::handlesOnlyWhileSelected()
{
    D2DLabel label;
    label.setProperty(QStringLiteral("text"), QStringLiteral("标签"));
    // Handle 5 is centred on the bottom-right corner (80, 24), handle 2 on (40, 0).
    QCOMPARE(at(render(&label), 80, 24).alpha(), 0);
    label.setDesignSelected(true);
    const QImage image = render(&label);
    QCOMPARE(at(image, 80, 24), accent);
    QCOMPARE(at(image, 40, 0), accent);
    // Four pixels left of the centre of handle 2 at (40, 0), where its fill gives way to the
    // outline.
    QCOMPARE(at(image, 36, 0), QColor(Qt::white)); // the handle's outline
    QCOMPARE(at(image, 0, 12), accent); // handle 8
}

// Creates the QApplication that fonts and text painting need before any test runs.
QTEST_MAIN(TestD2DPainting)
#include "tst_d2dpainting.moc"
