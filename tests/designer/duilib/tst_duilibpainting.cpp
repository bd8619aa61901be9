// The previews of the Duilib controls, painted into images and probed away from text (the
// captions' font is whatever this machine substitutes), and the caption each painter chooses.

#include "duilibcomponentwidget.h"
#include "duilibdesigncanvas.h"
#include "duilibtesting.h"
#include "paintrecorder.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>

using namespace DuilibTest;

namespace {

// Paints the item straight into an image of its own size, with no scene or view: only what this
// item's paint() draws shows up, not child items. The default style option carries no selected or
// hover state, so a test has to set such state on the item itself.
QImage render(DuilibComponentWidget &item)
{
    // The pixels of a new QImage are uninitialised, hence the fill before painting. Whatever the
    // item leaves unpainted stays at alpha 0 and can be told from painted colour.
    QImage image(item.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option);
    // The painter has to let go of the image before it is returned; otherwise the return value
    // would be made while painting is still active on it.
    painter.end();
    return image;
}

// The accent blues of the previews; text is grey and never passes.
bool isBlue(QRgb pixel)
{
    // The difference between the channels decides, not the amount of blue: white gives 255 - 255 =
    // 0 and the slider's groove 60 - 55 = 5, so neither passes. The alpha limit drops unpainted
    // and faint pixels.
    return qAlpha(pixel) > 200 && qBlue(pixel) - qRed(pixel) > 100;
}

// The columns that hold a blue pixel in the rows top..bottom: first and last, -1 when none.
QPair<int, int> blueColumns(const QImage &image, int top, int bottom)
{
    // Both row bounds are inclusive and have to lie inside the image. Only the outermost columns
    // are kept, so a gap between them does not show in the result.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = top; y <= bottom; ++y) {
            if (isBlue(image.pixel(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                // One blue pixel settles the column; the scan goes on with the next x, which keeps
                // first the smallest and last the largest hit.
                break;
            }
        }
    }
    return {first, last};
}

// The bounding box of the blue pixels left of column right.
QRect blueBox(const QImage &image, int right)
{
    // A default QRect is null, and uniting it with a 1 x 1 rectangle gives that rectangle. The box
    // therefore grows from the first hit, and stays null when nothing is blue, which
    // checkBoxSquare() relies on for the unchecked state.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < right; ++x) {
            if (isBlue(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The horizontal centre of the white pixels (a slider's thumb face).
qreal whiteCentre(const QImage &image)
{
    // Averages the x of all white pixels, so a thumb that is drawn evenly gives its centre to a
    // fraction of a pixel, even when no column lies exactly there.
    qreal sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240) {
                // Pixel x covers x to x + 1, so its middle counts. A face over columns 4 to 11
                // averages to 8.0, the unit in which sliderThumb_data() states its centres;
                // without the half it would be 7.5.
                sum += x + 0.5;
                weight += 1;
            }
        }
    }
    // With no white pixel there is nothing to divide by; -1 lies outside every image and fails the
    // comparison in sliderThumb().
    return weight > 0 ? sum / weight : -1;
}

QRgb rgb(int r, int g, int b)
{
    return qRgb(r, g, b);
}

} // namespace

// Qt Test calls each private slot as a test and, where a slot of the same name ending in _data
// exists, runs that first and then the test once per row. Most tests set attributes on a fresh
// item, render() it and probe single pixels or use the scanning helpers above; captionFor() asks
// the item directly, and drawnTexts() records the text calls instead of pixels. No state is shared
// between tests, so their order is free.
class TestDuilibPainting : public QObject
{
    Q_OBJECT

private slots:
    void progressFill_data();
    void progressFill();
    void sliderThumb_data();
    void sliderThumb();
    void checkBoxSquare_data();
    void checkBoxSquare();
    void optionDot();
    void titleBarButton_data();
    void titleBarButton();
    void pushButtonFace();
    void groupTitleBand();
    void containerBorderWidth_data();
    void containerBorderWidth();
    void genericControl();
    void listRows();
    void selectionFrame();
    void captionFor_data();
    void captionFor();
    void drawnTexts_data();
    void drawnTexts();
};

void TestDuilibPainting::progressFill_data()
{
    QTest::addColumn<int>("width");
    // A null QString and "" are different cases here: the first leaves the attribute unset and
    // expects the half-full default, the second sets it to an empty value and expects no fill.
    QTest::addColumn<QString>("value"); // null: no attribute
    QTest::addColumn<int>("lastFilled"); // -1: no fill
    // The track runs from 2 to width - 2; the fill covers value percent of it.
    QTest::newRow("no value is half") << 120 << QString() << 60;
    // The track is 116 wide, 30 percent of it is 34.8, and from x = 2 the fill ends at 36.8, so 37
    // is the rounded edge. progressFill() allows one column either way.
    QTest::newRow("30") << 120 << "30" << 37;
    QTest::newRow("150 is full") << 120 << "150" << 118;
    QTest::newRow("empty is none") << 120 << "" << -1;
    QTest::newRow("letters are none") << 120 << "abc" << -1;
    QTest::newRow("negative is none") << 120 << "-20" << -1;
    // These three rows close in on the smallest fill that is drawn. Half of the track is 3 for
    // width 10 (6 / 2), 4 for width 12 (8 / 2) and 5 for width 14 (10 / 2); only the last one
    // shows, from 2 to 7.
    QTest::newRow("3 pixels, below the threshold") << 10 << "50" << -1;
    QTest::newRow("4 pixels, still below") << 12 << "50" << -1;
    QTest::newRow("5 pixels") << 14 << "50" << 7;
}

void TestDuilibPainting::progressFill()
{
    // QFETCH looks a column up by the variable's name and type, so both have to match the
    // addColumn calls in the _data slot.
    QFETCH(int, width);
    QFETCH(QString, value);
    QFETCH(int, lastFilled);
    DuilibComponentWidget item(DuilibControlType::Progress, nullptr);
    item.resize(width, 30);
    if (!value.isNull())
        item.setAttribute(QStringLiteral("value"), value);
    const QImage image = render(item);
    // The track is 4 pixels high, centred: rows 13 to 16.
    const QPair<int, int> filled = blueColumns(image, 13, 16);
    if (lastFilled < 0) {
        QCOMPARE(filled.first, -1);
    } else {
        QCOMPARE(filled.first, 2);
        // The fill's end may fall inside a pixel, and whether that blended column still counts as
        // blue depends on the antialiasing, hence the tolerance. The start at 2 is a whole pixel
        // and is compared exactly.
        QVERIFY2(qAbs(filled.second - lastFilled) <= 1, qPrintable(QString::number(filled.second)));
    }
    // The empty track shows where there is no fill.
    if (width >= 60 && lastFilled < width - 6)
        QCOMPARE(image.pixel(width - 4, 14), rgb(50, 50, 55));
    // Row 12 is left out of this check: it touches the track, which begins at row 13.
    QCOMPARE(blueColumns(image, 0, 11).first, -1); // nothing above the track
}

void TestDuilibPainting::sliderThumb_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qreal>("thumbCentre");
    QTest::addColumn<bool>("filled");
    // The groove runs from 8 to width - 8; the thumb sits at 8 + value percent of it.
    QTest::newRow("0 at the left end") << 300 << "0" << 8.0 << false;
    // The groove is 300 - 16 = 284 wide, so 1 percent moves the thumb by 2.84, from 8 to 10.84.
    // The thumb's position is expected to keep the fraction.
    QTest::newRow("1 on a narrow slider moves without fill") << 300 << "1" << 10.84 << false;
    QTest::newRow("no value is half") << 216 << QString() << 108.0 << true;
    // Values above 100 are limited: the groove is 216 - 16 = 200 wide, and the thumb stops at 8 +
    // 200 = 208 instead of leaving the item.
    QTest::newRow("200 is the right end") << 216 << "200" << 208.0 << true;
}

void TestDuilibPainting::sliderThumb()
{
    QFETCH(int, width);
    QFETCH(QString, value);
    QFETCH(qreal, thumbCentre);
    QFETCH(bool, filled);
    DuilibComponentWidget item(DuilibControlType::Slider, nullptr);
    item.resize(width, 22);
    if (!value.isNull())
        item.setAttribute(QStringLiteral("value"), value);
    const QImage image = render(item);
    // The tolerance of 0.3 is tighter than half a pixel, so a thumb rounded from 10.84 to 10 or
    // 10.5 would fail.
    QVERIFY2(qAbs(whiteCentre(image) - thumbCentre) < 0.3,
             qPrintable(QString::number(whiteCentre(image))));
    // Left of the thumb only the fill can be blue.
    const int leftOfThumb = int(thumbCentre) - 9;
    bool blueLeft = false;
    for (int x = 9; x < leftOfThumb; ++x)
        blueLeft = blueLeft || isBlue(image.pixel(x, 11));
    QCOMPARE(blueLeft, filled);
    // Skipped when the probe would lie past the groove's end: a thumb at 208 of 216 would give x =
    // 220, outside the image. At 108 the probe is x = 120, clear of the thumb.
    if (thumbCentre + 12 < width - 8)
        QCOMPARE(image.pixel(int(thumbCentre) + 12, 11), rgb(55, 55, 60)); // the groove beyond
}

void TestDuilibPainting::checkBoxSquare_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("box");
    // Side: the smaller of height - 6 and 16, 6 from the left, centred.
    QTest::newRow("30 high") << 30 << QRect(6, 7, 16, 16);
    // Here height - 6 = 6 is the smaller side, and (12 - 6) / 2 = 3 gives the top. At 30 high the
    // limit of 16 applies instead, with the top at (30 - 16) / 2 = 7.
    QTest::newRow("12 high") << 12 << QRect(6, 3, 6, 6);
    QTest::newRow("20 high") << 20 << QRect(6, 3, 14, 14);
}

void TestDuilibPainting::checkBoxSquare()
{
    QFETCH(int, height);
    QFETCH(QRect, box);
    DuilibComponentWidget item(DuilibControlType::CheckBox, nullptr);
    item.resize(140, height);
    item.setAttribute(QStringLiteral("checked"), QStringLiteral("true"));
    const QImage image = render(item);
    // Antialiased edges add at most one pixel on the far sides.
    const QRect found = blueBox(image, box.right() + 6);
    // The top left corner has to match exactly, since the square starts on whole pixels; only the
    // width and height below may be one larger.
    QCOMPARE(found.topLeft(), box.topLeft());
    QVERIFY2(found.width() - box.width() <= 1 && found.width() >= box.width(),
             qPrintable(QString::number(found.width())));
    QVERIFY(found.height() - box.height() <= 1 && found.height() >= box.height());

    // The same item is painted again, so this also shows that setting the attribute a second time
    // takes effect and that "false" counts as unchecked, not merely as present.
    item.setAttribute(QStringLiteral("checked"), QStringLiteral("false"));
    const QImage off = render(item);
    QVERIFY(blueBox(off, box.right() + 6).isNull());
    QCOMPARE(off.pixel(box.center()), rgb(32, 32, 36)); // the default background
}

void TestDuilibPainting::optionDot()
{
    DuilibComponentWidget item(DuilibControlType::Option, nullptr);
    item.resize(140, 30);
    // A pure green background lets the test tell bare background from both the blue dot and the
    // greys of the preview.
    item.setAttribute(QStringLiteral("bkcolor"), QStringLiteral("#FF00FF00"));
    const QImage off = render(item);
    QCOMPARE(off.pixel(14, 15), rgb(0, 255, 0)); // the circle's middle, no dot
    item.setAttribute(QStringLiteral("selected"), QStringLiteral("true"));
    const QImage on = render(item);
    QVERIFY(isBlue(on.pixel(14, 15)));
    // The circle's centre is x = 14. Pixel 9 ends at x = 10, still 4 away and so outside the
    // radius of 3.36; a dot that grew to fill the circle would fail here.
    QCOMPARE(on.pixel(9, 15), rgb(0, 255, 0)); // beyond the dot's radius of 3.36
}

void TestDuilibPainting::titleBarButton_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("glyph");
    QTest::newRow("closebtn without style") << "closebtn" << QString() << true;
    QTest::newRow("minbtn") << "minbtn" << QString() << true;
    // The style alone makes this a title-bar button, whatever its case, but the name picks the
    // glyph: "okbtn" has none, so the face is expected to stay empty.
    QTest::newRow("mixed-case style, other name") << "okbtn"
                                                  << "TitleBar" << false;
}

void TestDuilibPainting::titleBarButton()
{
    QFETCH(QString, name);
    QFETCH(QString, style);
    QFETCH(bool, glyph);
    DuilibComponentWidget item(DuilibControlType::Button, nullptr);
    item.resize(52, 38);
    item.setAttribute(QStringLiteral("name"), name);
    // The text is set on purpose: if a title-bar button drew its caption, the okbtn row would find
    // pixels that are not the face colour.
    item.setAttribute(QStringLiteral("text"), QStringLiteral("X"));
    if (!style.isNull())
        item.setAttribute(QStringLiteral("buttonstyle"), style);
    const QImage image = render(item);
    // Counts every pixel that differs from the flat face colour in other, and the brighter ones
    // among them in light. Without a glyph both have to be 0, so the whole image is one colour.
    int light = 0, other = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == rgb(50, 50, 54))
                continue;
            ++other;
            if (qRed(pixel) > 100)
                ++light;
        }
    }
    // The glyph's lines cross the centre; a title-bar button draws no caption.
    QCOMPARE(light > 0, glyph);
    QCOMPARE(other > 0, glyph);
    if (glyph)
        QVERIFY(qRed(image.pixel(26, 19)) > 100);
}

void TestDuilibPainting::pushButtonFace()
{
    DuilibComponentWidget item(DuilibControlType::Button, nullptr);
    item.resize(120, 30);
    item.setAttribute(QStringLiteral("bordercolor"), QStringLiteral("#FFFF0000"));
    // The colour strings are alpha first: #FF0000C0 is opaque with blue at 0xC0. The gradient's
    // ends are judged against that value, rows 3 and 26 being inside the border.
    item.setAttribute(QStringLiteral("bkcolor"), QStringLiteral("#FF0000C0"));
    const QImage image = render(item);
    QCOMPARE(image.pixel(60, 0), rgb(255, 0, 0)); // the border
    QCOMPARE(image.pixel(0, 15), rgb(255, 0, 0));
    // The face runs from the lighter background at the top to the darker one at the bottom.
    const int top = qBlue(image.pixel(10, 3)), bottom = qBlue(image.pixel(10, 26));
    QVERIFY2(top > 0xC0 && bottom < 0xC0, qPrintable(QStringLiteral("%1 %2").arg(top).arg(bottom)));
}

void TestDuilibPainting::groupTitleBand()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadXml(canvas, dir, QStringLiteral(R"(<Window size="400,300"><TabLayout>
  <Container name="g" width="200" height="100" bordercolor="#FFFF0000">
    <Label name="__group_title" text="组" bkcolor="#FF00FF00" />
  </Container>
</TabLayout></Window>)")));
    DuilibComponentWidget *group = findNamed(canvas, QStringLiteral("g"));
    DuilibComponentWidget *title = findNamed(canvas, QStringLiteral("__group_title"));
    QVERIFY(group && title);
    // An empty size makes the painter fall back to its default title size, which the numbers below
    // depend on.
    title->resize(0, 0);

    // 0 x 0 counts as 80 x 22: the band is 88 wide from x = 8, centred on the top border.
    const QImage image = render(*group);
    // Green is the title's own background, yet only the group is painted by render(), so a green
    // pixel proves that the group's painter draws the band from its title child.
    const QRgb green = rgb(0, 255, 0);
    QCOMPARE(image.pixel(9, 5), green);
    // The band covers x from 8 to 8 + 88 = 96, so 95 is its last column and 97 lies outside. Its
    // 22 rows are centred on the top border, so only the lower half is in the image: row 11 is
    // still green, row 13 is not.
    QCOMPARE(image.pixel(95, 5), green);
    QCOMPARE(image.pixel(90, 11), green);
    QVERIFY(image.pixel(97, 5) != green);
    QVERIFY(image.pixel(6, 5) != green);
    QVERIFY(image.pixel(90, 13) != green);

    // Without text no band is drawn, although the title child still exists, and the border is no
    // longer interrupted at x = 60.
    title->setAttribute(QStringLiteral("text"), QString());
    const QImage untitled = render(*group);
    QVERIFY(untitled.pixel(9, 5) != green);
    QCOMPARE(untitled.pixel(60, 0), rgb(255, 0, 0)); // the border runs through
}

void TestDuilibPainting::containerBorderWidth_data()
{
    QTest::addColumn<QString>("bordersize");
    QTest::addColumn<int>("columns");
    // Zero, negative, unreadable and missing sizes all fall back to a border of 1.
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("negative") << "-3" << 1;
    QTest::newRow("letters") << "wide" << 1;
    QTest::newRow("absent") << QString() << 1;
    // The line's centre is x = 0.5, so a pen of 3 reaches from -1 to 2 and the image keeps columns
    // 0 and 1. A pen of 1 reaches from 0 to 1 and fills column 0 alone.
    QTest::newRow("3") << "3" << 2; // a pen of 3 centred on the half-pixel line
}

void TestDuilibPainting::containerBorderWidth()
{
    QFETCH(QString, bordersize);
    QFETCH(int, columns);
    DuilibComponentWidget item(DuilibControlType::Container, nullptr);
    item.resize(100, 60);
    item.setAttribute(QStringLiteral("bordercolor"), QStringLiteral("#FFFF0000"));
    if (!bordersize.isNull())
        item.setAttribute(QStringLiteral("bordersize"), bordersize);
    const QImage image = render(item);
    // Counts the pure red columns from the left edge. Row 40 is clear of the top and bottom
    // borders, and the limit of 10 ends the loop even if the whole row were red.
    int red = 0;
    while (red < 10 && image.pixel(red, 40) == rgb(255, 0, 0))
        ++red;
    QCOMPARE(red, columns);
}

void TestDuilibPainting::genericControl()
{
    DuilibComponentWidget item(DuilibControlType::Control, nullptr);
    item.resize(100, 40);
    item.setAttribute(QStringLiteral("bkcolor"), QStringLiteral("#FF00FF00"));
    const QImage nameless = render(item);
    for (int y = 0; y < nameless.height(); ++y) {
        for (int x = 0; x < nameless.width(); ++x)
            QCOMPARE(nameless.pixel(x, y), rgb(0, 255, 0));
    }
    // With a name: the dotted frame, and the tag at the top left.
    item.setAttribute(QStringLiteral("name"), QStringLiteral("spacer"));
    const QImage named = render(item);
    int frame = 0;
    // Row 39 is the bottom edge of the 40 high item, away from the tag at the top left, so what
    // differs from green there is the frame.
    for (int x = 0; x < named.width(); ++x)
        frame += named.pixel(x, 39) != rgb(0, 255, 0) ? 1 : 0;
    QVERIFY(frame > 10 && frame < 90); // dots, not a line
    QCOMPARE(named.pixel(50, 25), rgb(0, 255, 0));
}

void TestDuilibPainting::listRows()
{
    // Rows of 18 every 20 from y = 6, while they end above the bottom edge less 4; the first
    // is tinted.
    DuilibComponentWidget item(DuilibControlType::List, nullptr);
    // Row n ends at 24 + 20n. With a height of 60 the limit is 56, so rows 0 and 1, ending at 24
    // and 44, are drawn, and the row ending at 64 is not.
    item.resize(200, 60);
    const QImage image = render(item);
    const QRgb background = image.pixel(190, 30);
    QCOMPARE(background, rgb(32, 32, 36));
    QVERIFY(image.pixel(190, 10) != background); // the tint of row 0, right of its text
    QCOMPARE(image.pixel(190, 28), background); // rows 1 and 2 are plain

    item.resize(200, 200);
    // The tint of the first row must not depend on how many rows fit.
    QCOMPARE(render(item).pixel(190, 10), image.pixel(190, 10));
}

void TestDuilibPainting::selectionFrame()
{
    DuilibComponentWidget item(DuilibControlType::Label, nullptr);
    item.resize(120, 30);
    // Selection is the item's own flag here, not the style option's state, which render() leaves
    // at its default.
    item.setComponentSelected(true);
    const QImage image = render(item);
    QCOMPARE(image.pixel(2, 2), rgb(255, 255, 255)); // inside handle 1
    QCOMPARE(image.pixel(60, 2), rgb(255, 255, 255)); // handle 2
    // The frame's probes lie between handles, x = 30 between the corner and the middle one at 60;
    // on a handle they would meet white.
    QVERIFY(isBlue(image.pixel(30, 0))); // the frame between the handles
    QVERIFY(isBlue(image.pixel(0, 8)));
}

void TestDuilibPainting::captionFor_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    // The control type travels through the table as an int and is cast back to the enum in
    // captionFor().
    const int button = int(DuilibControlType::Button);
    QTest::newRow("button text") << button << "b"
                                 << "确定"
                                 << "确定";
    QTest::newRow("button name") << button << "b"
                                 << ""
                                 << "b";
    // A button's caption is its text, else its name, else the type's word; these three rows take
    // one step each.
    QTest::newRow("button word") << button << ""
                                 << ""
                                 << "Button";
    QTest::newRow("text kind says Label") << int(DuilibControlType::Text) << ""
                                          << ""
                                          << "Label";
    QTest::newRow("rich edit name") << int(DuilibControlType::RichEdit) << "e"
                                    << ""
                                    << "e";
    // Unlike the button, this type goes from an empty text straight to its word, so the name "c"
    // must not appear.
    QTest::newRow("combo ignores its name") << int(DuilibControlType::Combo) << "c"
                                            << ""
                                            << "Combo";
    QTest::newRow("check box ignores its name") << int(DuilibControlType::CheckBox) << "c"
                                                << ""
                                                << "CheckBox";
    QTest::newRow("option text") << int(DuilibControlType::Option) << "o"
                                 << "甲"
                                 << "甲";
    QTest::newRow("progress draws none") << int(DuilibControlType::Progress) << "p"
                                         << ""
                                         << "";
}

void TestDuilibPainting::captionFor()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    DuilibComponentWidget item(DuilibControlType(type), nullptr);
    item.setAttribute(QStringLiteral("name"), name);
    item.setAttribute(QStringLiteral("text"), text);
    QCOMPARE(item.captionFor(), caption);
}

void TestDuilibPainting::drawnTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("attributes"); // name=value
    QTest::addColumn<QStringList>("texts");
    // Only the colour of the last text is compared. Rows that expect no text carry an invalid
    // QColor that is never looked at.
    QTest::addColumn<QColor>("lastColour");
    using T = DuilibControlType;
    QTest::newRow("button caption in its text colour")
        << int(T::Button) << QSize(120, 30) << QStringList {"name=okbtn", "textcolor=#FF102030"}
        << QStringList {"okbtn"} << QColor(0x10, 0x20, 0x30);
    QTest::newRow("title-bar button draws no caption")
        << int(T::Button) << QSize(52, 38) << QStringList {"name=closebtn", "text=关"}
        << QStringList() << QColor();
    // The order of the strings is the order of painting: the arrow comes first, so the colour
    // compared is that of the word.
    QTest::newRow("combo arrow, then its word")
        << int(T::Combo) << QSize(220, 34) << QStringList {"name=c"} << QStringList {"▾", "Combo"}
        << QColor(200, 200, 200);
    // At 70 high the rows must end above 66: those ending at 24, 44 and 64 fit, which gives three
    // texts.
    QTest::newRow("list rows while they fit")
        << int(T::List) << QSize(200, 70) << QStringList()
        << QStringList {"List", "项目 1", "项目 2"} << QColor(130, 130, 138);
    QTest::newRow("tree view, one row") << int(T::TreeView) << QSize(200, 30) << QStringList()
                                        << QStringList {"TreeView"} << QColor(100, 160, 230);
    QTest::newRow("progress value limited")
        << int(T::Progress) << QSize(120, 30) << QStringList {"value=150"} << QStringList {"100%"}
        << QColor(200, 200, 200);
    QTest::newRow("layout tag") << int(T::TabLayout) << QSize(200, 150) << QStringList()
                                << QStringList {"Tab"} << QColor(100, 149, 237, 180);
    QTest::newRow("container tag") << int(T::Container) << QSize(200, 150) << QStringList()
                                   << QStringList {"C"} << QColor(100, 149, 237, 180);
    QTest::newRow("named control shows its tag")
        << int(T::DateTime) << QSize(120, 32) << QStringList {"name=d"} << QStringList {"DateTime"}
        << QColor(100, 100, 110);
    QTest::newRow("nameless Control")
        << int(T::Control) << QSize(120, 32) << QStringList() << QStringList() << QColor();
    QTest::newRow("check box default colour")
        << int(T::CheckBox) << QSize(140, 28) << QStringList {"text=甲"} << QStringList {"甲"}
        << QColor(200, 200, 200);
}

void TestDuilibPainting::drawnTexts()
{
    QFETCH(int, type);
    QFETCH(QSize, size);
    QFETCH(QStringList, attributes);
    QFETCH(QStringList, texts);
    QFETCH(QColor, lastColour);
    DuilibComponentWidget item(DuilibControlType(type), nullptr);
    item.resize(size);
    // Splits at the first '=' only: section 0 is the name, and everything from section 1 on is the
    // value, so a value may itself contain '='.
    for (const QString &attribute : attributes)
        item.setAttribute(attribute.section(QLatin1Char('='), 0, 0),
                          attribute.section(QLatin1Char('='), 1));
    // The recorder stands in for an image as the paint device and keeps the strings and their
    // colours, so the test does not depend on the machine's fonts.
    ZQTest::PaintRecorder recorder;
    QPainter painter(&recorder);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option);
    painter.end();
    // Compares the whole list, so a missing, extra or reordered text fails, and last() below is
    // reached only when there is at least one entry.
    QCOMPARE(recorder.textStrings(), texts);
    if (!texts.isEmpty())
        QCOMPARE(recorder.texts.last().colour, lastColour);
}

// Supplies main() with the application object that fonts and text painting need. The .moc include
// has to follow the class, because a Q_OBJECT class defined in a .cpp gets its meta-object code
// from there.
QTEST_MAIN(TestDuilibPainting)
#include "tst_duilibpainting.moc"
