// The canvas paints antialiased; on whole pixels the components take solid fills for their
// backgrounds and for the selection's frame and handles. Those must leave every pixel as the
// antialiased fills and strokes leave it, on whole pixels and off them, and under a zoom.
// Painted over noise, so that every blend of a partly covered pixel shows.

#include "canvasfixture.h"
#include "componentfactory.h"
#include "componentwidget.h"
#include "previewstyle.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

QImage noise(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(20261218);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
    }
    return image;
}

// A painter as the canvas gives one to its items: antialiased, at the item's place and zoom.
struct CanvasPainter
{
    CanvasPainter(QImage *image, QPointF at, qreal zoom)
        : painter(image)
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(at);
        painter.scale(zoom, zoom);
    }
    QPainter painter;
};

// The first pixel where the images differ, or an empty text.
QString firstDifference(const QImage &actual, const QImage &expected)
{
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
        }
    }
    return {};
}

// The selection as antialiased strokes draw it: a 2-pixel bevel-joined frame inside the
// component (not on a window) and white handles outlined 1 pixel wide.
void strokeSelection(QPainter *painter, const QRectF &r, bool window)
{
    const QColor colour(42, 130, 218);
    if (!window) {
        painter->setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(1, 1, -1, -1));
    }
    painter->setBrush(Qt::white);
    painter->setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QVector<QPointF> points = window
        ? QVector<QPointF> {{x + w, y + h / 2}, {x + w, y + h}, {x + w / 2, y + h}}
        : QVector<QPointF> {{x, y},         {x + w / 2, y},     {x + w, y}, {x + w, y + h / 2},
                            {x + w, y + h}, {x + w / 2, y + h}, {x, y + h}, {x, y + h / 2}};
    for (const QPointF &p : points)
        painter->drawRect(QRectF(p.x() - 4, p.y() - 4, 8, 8));
}

} // namespace

class TestLegacyPainting : public QObject
{
    Q_OBJECT

private slots:
    void fillsAsAntialiased_data();
    void fillsAsAntialiased();
    void selectionAsStrokes_data();
    void selectionAsStrokes();
    void backgroundCoversTheViewport_data();
    void backgroundCoversTheViewport();
};

void TestLegacyPainting::fillsAsAntialiased_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QBrush>("brush");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<qreal>("zoom");
    const QBrush grey(QColor(240, 240, 240));
    const QBrush veil(QColor(128, 128, 128, 80));
    QLinearGradient gradient(0, 0, 0, 40);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(0, 120, 215));
    QTest::newRow("opaque, whole pixels") << QRectF(0, 0, 56, 44) << grey << QPointF(20, 48) << 1.0;
    QTest::newRow("translucent, whole pixels")
        << QRectF(3, 3, 50, 38) << veil << QPointF(20, 48) << 1.0;
    QTest::newRow("opaque, half pixels")
        << QRectF(0.5, 0, 56, 44) << grey << QPointF(20, 48) << 1.0;
    QTest::newRow("opaque, dragged off whole pixels")
        << QRectF(0, 0, 56, 44) << grey << QPointF(20.3, 48.3) << 1.0;
    QTest::newRow("translucent, zoomed") << QRectF(3, 3, 50, 38) << veil << QPointF(20, 48) << 1.2;
    QTest::newRow("gradient, whole pixels")
        << QRectF(0, 0, 56, 44) << QBrush(gradient) << QPointF(20, 48) << 1.0;
}

void TestLegacyPainting::fillsAsAntialiased()
{
    QFETCH(QRectF, rect);
    QFETCH(QBrush, brush);
    QFETCH(QPointF, at);
    QFETCH(qreal, zoom);
    const QImage background = noise(QSize(120, 120));
    QImage actual = background, expected = background;
    {
        CanvasPainter canvas(&actual, at, zoom);
        LegacyPreview::fillRect(&canvas.painter, rect, brush);
        // The painter keeps antialiasing for what follows.
        QVERIFY(canvas.painter.testRenderHint(QPainter::Antialiasing));
    }
    {
        CanvasPainter canvas(&expected, at, zoom);
        canvas.painter.fillRect(rect, brush);
    }
    QVERIFY2(actual == expected, qPrintable(firstDifference(actual, expected)));
}

void TestLegacyPainting::selectionAsStrokes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<qreal>("zoom");
    const QPointF whole(20, 48);
    QTest::newRow("button") << int(ZQ::Button) << QSizeF(56, 44) << whole << 1.0;
    QTest::newRow("panel, odd size: handles between pixels")
        << int(ZQ::Panel) << QSizeF(57, 45) << whole << 1.0;
    QTest::newRow("group box, smallest") << int(ZQ::GroupBox) << QSizeF(20, 20) << whole << 1.0;
    QTest::newRow("label, dragged off whole pixels")
        << int(ZQ::Label) << QSizeF(100, 30) << QPointF(30.3, 40.7) << 1.0;
    QTest::newRow("text box, zoomed") << int(ZQ::TextBox) << QSizeF(100, 30) << whole << 1.2;
    QTest::newRow("check box, zoomed out") << int(ZQ::CheckBox) << QSizeF(120, 30) << whole << 0.5;
    QTest::newRow("window") << int(ZQ::Window) << QSizeF(200, 150) << whole << 1.0;
    QTest::newRow("window, odd size") << int(ZQ::Window) << QSizeF(201, 151) << whole << 1.0;
}

void TestLegacyPainting::selectionAsStrokes()
{
    QFETCH(int, kind);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, at);
    QFETCH(qreal, zoom);
    std::unique_ptr<ComponentWidget> item(createComponent(kind));
    QVERIFY(item);
    item->setProperty(QStringLiteral("width"), size.width());
    item->setProperty(QStringLiteral("height"), size.height() - (kind == ZQ::Window ? 30 : 0));
    QCOMPARE(item->size(), size);
    const QImage background = noise(QSize(320, 260));

    QImage expected = background;
    {
        CanvasPainter canvas(&expected, at, zoom);
        item->paint(&canvas.painter, nullptr);
        strokeSelection(&canvas.painter, item->boundingRect(), kind == ZQ::Window);
    }
    item->setSelected(true);
    QImage actual = background;
    {
        CanvasPainter canvas(&actual, at, zoom);
        item->paint(&canvas.painter, nullptr);
    }
    QVERIFY2(actual == expected, qPrintable(firstDifference(actual, expected)));
}

void TestLegacyPainting::backgroundCoversTheViewport_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<QPoint>("scroll");
    QTest::newRow("as opened") << 1.0 << QPoint(0, 0);
    QTest::newRow("scrolled") << 1.0 << QPoint(37, 53);
    QTest::newRow("zoomed in, scrolled") << 1.2 << QPoint(101, 7);
    QTest::newRow("zoomed in far") << 5.0 << QPoint(333, 211);
    QTest::newRow("zoomed out") << 0.5 << QPoint(0, 0);
    QTest::newRow("zoomed out far") << 0.1 << QPoint(0, 0);
}

void TestLegacyPainting::backgroundCoversTheViewport()
{
    // The canvas skips Qt's fill of its viewport, as its own background covers every pixel:
    // what it shows over red is what it shows over the fill.
    QFETCH(qreal, zoom);
    QFETCH(QPoint, scroll);
    auto canvas = ZQTest::newCanvas(QSize(643, 487));
    ZQTest::addAt(*canvas, ZQ::Button, QPointF(52, 60))->setSelected(true);
    ZQTest::addAt(*canvas, ZQ::GroupBox, QPointF(200, 120));
    canvas->setZoomLevel(zoom);
    canvas->horizontalScrollBar()->setValue(scroll.x());
    canvas->verticalScrollBar()->setValue(scroll.y());
    QWidget *viewport = canvas->viewport();
    const auto shown = [viewport] {
        QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        viewport->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    QVERIFY(viewport->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage actual = shown();
    viewport->setAttribute(Qt::WA_OpaquePaintEvent, false);
    QVERIFY(viewport->autoFillBackground());
    const QImage expected = shown();
    QVERIFY2(actual == expected, qPrintable(firstDifference(actual, expected)));
}

QTEST_MAIN(TestLegacyPainting)
#include "tst_legacy_painting.moc"
