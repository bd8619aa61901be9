/*
 * Draws the designer's picture of a window and fills in the property values a new one starts with.
 * The constructor seeds the property bag and the item's size; painting then reads the bag afresh
 * on each call, so no second copy of a value has to be kept in step. The layers go on from back to
 * front: background colour, optional picture, caption band with title and buttons, and the outline
 * last. Picture and band meet at y = 30, so a change to the band's height has to reach both.
 */
#include "windowcomponent.h"

#include "designerpictures.h"
#include "previewstyle.h"

#include <QPainter>

using namespace LegacyPreview;

namespace {

// Expects an image that is not null: the tile loops step by its width and height, and a step of 0
// would never end. The two modes that can draw past the area set a clip and restore the painter
// afterwards; the other two fit their result into the area.
void drawBackgroundImage(QPainter *painter, const QImage &image, const QRectF &area,
                         const QString &mode)
{
    // Negative offsets are intended for a picture larger than the area: 800 wide in an area of 640
    // starts at x = -80, and the clip then cuts 80 from either side.
    const QPointF centred((area.width() - image.width()) / 2 + area.x(),
                          (area.height() - image.height()) / 2 + area.y());
    if (mode == QStringLiteral("平铺") || mode == QLatin1String("tile")) {
        painter->save();
        painter->setClipRect(area);
        // In an area of 640 x 450 at y = 30, a 100 x 100 picture starts tiles at x = 0 to 600 and
        // y = 30 to 430, which makes 7 columns and 5 rows, the last of them cut by the clip.
        for (int y = int(area.y()); y < area.y() + area.height(); y += image.height()) {
            for (int x = int(area.x()); x < area.x() + area.width(); x += image.width())
                painter->drawImage(QPoint(x, y), image);
        }
        painter->restore();
    } else if (mode == QStringLiteral("居中") || mode == QLatin1String("center")) {
        painter->save();
        painter->setClipRect(area);
        painter->drawImage(QPoint(int(centred.x()), int(centred.y())), image);
        painter->restore();
    } else if (mode == QStringLiteral("缩放") || mode == QLatin1String("zoom")) {
        // An 800 x 400 picture in a 640 x 450 area at y = 30 becomes 640 x 320 and starts at y =
        // (450 - 320) / 2 + 30 = 95.
        const QImage fitted = image.scaled(QSize(int(area.width()), int(area.height())),
                                           Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter->drawImage(QPoint(int((area.width() - fitted.width()) / 2 + area.x()),
                                  int((area.height() - fitted.height()) / 2 + area.y())),
                           fitted);
    } else { // "拉伸", "stretch" and anything else
        painter->drawImage(area.toRect(), image);
    }
}

} // namespace

WindowComponent::WindowComponent()
    : ComponentWidget(ZQ::Window)
{
    // A virtual call inside a constructor reaches this class's version, so a subclass with
    // defaults of its own has to call them from its own constructor.
    initDefaultProperties();
}

QColor WindowComponent::shownBackColor(const QVariant &backColor)
{
    const QColor c = toColour(backColor);
    // The comparison includes the alpha, so a half-transparent black is kept as it is.
    if (!c.isValid() || c == QColor(0, 0, 0))
        return QColor(0xF0, 0xF0, 0xF0);
    return c;
}

void WindowComponent::initDefaultProperties()
{
    // The base class goes first, so that the values below are the last ones written.
    ComponentWidget::initDefaultProperties();
    setComponentName(QStringLiteral("主窗口"));
    auto &b = bag();
    b.insert(QStringLiteral("name"), QStringLiteral("主窗口"));
    b.insert(QStringLiteral("text"), QStringLiteral("主窗口"));
    b.insert(QStringLiteral("visible"), true);
    b.insert(QStringLiteral("enabled"), true);
    b.insert(QStringLiteral("isMainWindow"), true);
    b.insert(QStringLiteral("x"), 10);
    b.insert(QStringLiteral("y"), 10);
    b.insert(QStringLiteral("width"), 640);
    b.insert(QStringLiteral("height"), 480);
    b.insert(QStringLiteral("minWidth"), 320);
    b.insert(QStringLiteral("minHeight"), 240);
    b.insert(QStringLiteral("maxWidth"), 0);
    b.insert(QStringLiteral("maxHeight"), 0);
    b.insert(QStringLiteral("resizable"), true);
    b.insert(QStringLiteral("minimizeBox"), true);
    b.insert(QStringLiteral("maximizeBox"), true);
    b.insert(QStringLiteral("showInTaskbar"), true);
    b.insert(QStringLiteral("topMost"), false);
    b.insert(QStringLiteral("opacity"), 100);
    b.insert(QStringLiteral("startPosition"), QStringLiteral("居中"));
    b.insert(QStringLiteral("windowState"), QStringLiteral("正常"));
    b.insert(QStringLiteral("icon"), QString());
    b.insert(QStringLiteral("backColor"), QColor(0xF0, 0xF0, 0xF0));
    b.insert(QStringLiteral("backgroundImage"), QString());
    b.insert(QStringLiteral("backgroundMode"), QStringLiteral("拉伸"));
    // "height" is the client height: the item adds the caption band.
    resize(640, 480 + windowCaptionHeight);
}

void WindowComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    const qreal w = r.width(), h = r.height();
    fillRect(painter, r, shownBackColor(value(p, QStringLiteral("backColor"))));

    const QString path = text(p, QStringLiteral("backgroundImage"));
    const QImage image = path.isEmpty() ? QImage() : ZQDesigner::loadPicture(path);
    if (!image.isNull())
        drawBackgroundImage(painter, image, QRectF(0, 30, w, h - 30),
                            text(p, QStringLiteral("backgroundMode"), QStringLiteral("拉伸")));

    fillRect(painter, QRectF(0, 0, w, 30), QColor(0x00, 0x78, 0xD7));
    QString title = text(p, QStringLiteral("text"));
    // A window without a title shows its component name, so the caption is not left blank.
    if (title.isEmpty())
        title = componentName();
    painter->setPen(pen(Qt::white));
    QFont font = painter->font();
    font.setPointSize(10);
    painter->setFont(font);
    // The text box ends at w - 150, 12 short of the minimise button, and keeps that width when the
    // buttons are hidden.
    painter->drawText(QRectF(10, 0, w - 160, 30), Qt::AlignLeft | Qt::AlignVCenter, title);

    const bool minimize = boolean(p, QStringLiteral("minimizeBox"));
    const bool maximize = boolean(p, QStringLiteral("maximizeBox"));
    // The three slots are fixed: at a width of 640 they start at 594, 548 and 502. Without a
    // maximise button its slot stays empty and the minimise button does not move up.
    const QRectF close(w - 46, 0, 46, 30), max(w - 92, 0, 46, 30), min(w - 138, 0, 46, 30);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0xE8, 0x11, 0x23, 80));
    painter->drawRect(close);
    painter->setBrush(QColor(255, 255, 255, 30));
    if (maximize)
        painter->drawRect(max);
    if (minimize)
        painter->drawRect(min);

    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen(Qt::white, 1.5));
    painter->setBrush(Qt::NoBrush);
    if (minimize) {
        const QPointF c = min.center();
        painter->drawLine(QPointF(c.x() - 5, c.y()), QPointF(c.x() + 5, c.y()));
    }
    if (maximize) {
        const QPointF c = max.center();
        painter->drawRect(QRectF(c.x() - 5, c.y() - 5, 10, 10));
    }
    const QPointF c = close.center();
    painter->drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
    painter->drawLine(QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() - 5, c.y() + 5));
    // Smoothing serves the button symbols only; the straight outline below is drawn without it.
    // The brush is still Qt::NoBrush here, without which the outline's rectangle would paint over
    // the whole window.
    painter->setRenderHint(QPainter::Antialiasing, false);

    painter->setPen(pen(QColor(0xAD, 0xAD, 0xAD)));
    painter->drawRect(outline(r));
}
