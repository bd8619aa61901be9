// The previews of the Duilib controls: a dark sketch of each kind drawn from a few attributes,
// read from the map on every paint. Antialiasing is off on entry and left off.

#include "duilibcomponentwidget.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

const QString yaheiFamily = QStringLiteral("Microsoft YaHei UI");

QRectF insetHalfPixel(const QRectF &r)
{
    return r.adjusted(0.5, 0.5, -0.5, -0.5);
}

// The painter's current font at a pixel size (and family, when one is named).
void setPixelFont(QPainter *painter, int pixelSize, const QString &family = QString())
{
    QFont font = painter->font();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixelSize);
    painter->setFont(font);
}

QPen styledPen(const QColor &colour, Qt::PenStyle style)
{
    QPen pen(colour);
    pen.setStyle(style);
    return pen;
}

const Qt::Alignment leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment leftTop = Qt::AlignLeft | Qt::AlignTop;

} // namespace

QPainterPath DuilibComponentWidget::roundedRectPath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius, Qt::AbsoluteSize);
    return path;
}

QString DuilibComponentWidget::captionFor() const
{
    const QString ownText = text();
    if (!ownText.isEmpty())
        return ownText;
    auto nameOr = [this](const char *word) {
        const QString n = name();
        return n.isEmpty() ? QString::fromLatin1(word) : n;
    };
    switch (m_type) {
    case DuilibControlType::Button:
        return nameOr("Button");
    case DuilibControlType::Label:
    case DuilibControlType::Text:
        return nameOr("Label");
    case DuilibControlType::Edit:
    case DuilibControlType::RichEdit:
        return nameOr("Edit");
    case DuilibControlType::Combo:
        return QStringLiteral("Combo");
    case DuilibControlType::CheckBox:
        return QStringLiteral("CheckBox");
    case DuilibControlType::Option:
        return QStringLiteral("Option");
    default:
        return QString();
    }
}

void DuilibComponentWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    switch (m_type) {
    case DuilibControlType::Window:
        paintWindow(painter);
        break;
    case DuilibControlType::VerticalLayout:
    case DuilibControlType::HorizontalLayout:
    case DuilibControlType::TabLayout:
    case DuilibControlType::TileLayout:
    case DuilibControlType::ChildLayout:
    case DuilibControlType::Container:
        paintContainer(painter);
        break;
    case DuilibControlType::Button:
        paintButton(painter);
        break;
    case DuilibControlType::Label:
    case DuilibControlType::Text:
        paintLabel(painter);
        break;
    case DuilibControlType::Edit:
    case DuilibControlType::RichEdit:
        paintEdit(painter);
        break;
    case DuilibControlType::Progress:
        paintProgress(painter);
        break;
    case DuilibControlType::Slider:
        paintSlider(painter);
        break;
    case DuilibControlType::Combo:
        paintCombo(painter);
        break;
    case DuilibControlType::Option:
        paintOption(painter);
        break;
    case DuilibControlType::CheckBox:
        paintCheckBox(painter);
        break;
    case DuilibControlType::List:
    case DuilibControlType::TreeView:
        paintList(painter);
        break;
    default:
        paintGeneric(painter);
        break;
    }
    if (m_selected)
        paintSelection(painter);
}

void DuilibComponentWidget::paintSelection(QPainter *painter)
{
    const QColor accent(0, 120, 215);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(accent, 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(insetHalfPixel(boundingRect()));
    painter->setPen(QPen(accent, 1));
    painter->setBrush(Qt::white);
    for (int handle = 1; handle <= 8; ++handle)
        painter->drawRect(handleRect(handle));
}

namespace {

QColor colourOr(const DuilibComponentWidget *item, const char *name, const QColor &fallback)
{
    const QColor colour = DuilibComponentWidget::parseColor(item->attribute(QLatin1String(name)));
    return colour.isValid() ? colour : fallback;
}

QColor optionalColour(const DuilibComponentWidget *item, const char *name)
{
    return DuilibComponentWidget::parseColor(item->attribute(QLatin1String(name)));
}

// "value" of a Progress or Slider: 50 when absent, 0 when it does not read, within 0..100.
int rangeValue(const DuilibComponentWidget *item)
{
    const QString key = QStringLiteral("value");
    if (!item->attributes().contains(key))
        return 50;
    return qBound(0, item->attribute(key).toInt(), 100);
}

} // namespace

void DuilibComponentWidget::paintWindow(QPainter *painter)
{
    const QRectF r = boundingRect();
    painter->fillRect(r, colourOr(this, "bkcolor", QColor(32, 32, 36)));
    painter->setPen(QColor(60, 60, 64));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(insetHalfPixel(r));
}

void DuilibComponentWidget::paintContainer(QPainter *painter)
{
    const QRectF r = boundingRect();
    const QColor background = optionalColour(this, "bkcolor");
    if (background.isValid())
        painter->fillRect(r, background);

    if (m_type == DuilibControlType::Container) {
        const QColor border = colourOr(this, "bordercolor", QColor(95, 95, 105));
        const int borderWidth = qMax(1, attribute(QStringLiteral("bordersize")).toInt());
        painter->setPen(QPen(border, borderWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(insetHalfPixel(r));

        const DuilibComponentWidget *title = nullptr;
        for (const DuilibComponentWidget *child : qAsConst(m_children)) {
            if (child->controlType() == DuilibControlType::Label
                && child->name() == QLatin1String("__group_title")) {
                title = child;
                break;
            }
        }
        const QString titleText = title ? title->text() : QString();
        if (!titleText.isEmpty()) {
            qreal tw = title->size().width();
            qreal th = title->size().height();
            if (th <= 6)
                th = 22;
            if (tw <= 80)
                tw = 80;
            // The band sits centred on the top border line.
            const qreal top = r.y() + borderWidth / 2.0 - th / 2;
            QColor band = optionalColour(title, "bkcolor");
            if (!band.isValid())
                band = background.isValid() ? background : QColor(32, 32, 36);
            painter->save();
            painter->fillRect(QRectF(8, top, tw + 8, th), band);
            setPixelFont(painter, 12, yaheiFamily);
            painter->setPen(colourOr(title, "textcolor", QColor(220, 220, 225)));
            painter->drawText(QRectF(18, top, tw - 12, th), leftCentred, titleText);
            painter->restore();
        }
    } else {
        painter->setPen(styledPen(QColor(100, 149, 237, 120), Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(insetHalfPixel(r));
    }

    QString tag;
    switch (m_type) {
    case DuilibControlType::VerticalLayout:
        tag = QStringLiteral("V");
        break;
    case DuilibControlType::HorizontalLayout:
        tag = QStringLiteral("H");
        break;
    case DuilibControlType::TabLayout:
        tag = QStringLiteral("Tab");
        break;
    case DuilibControlType::TileLayout:
        tag = QStringLiteral("Tile");
        break;
    default:
        tag = QStringLiteral("C");
        break;
    }
    setPixelFont(painter, 10);
    painter->setPen(QColor(100, 149, 237, 180));
    painter->drawText(QRectF(r.x() + 3, r.y() + 1, r.width() - 3, r.height() - 1), leftTop, tag);
}

void DuilibComponentWidget::paintButton(QPainter *painter)
{
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (buttonStyle() == QLatin1String("titlebar")) {
        const QColor face(50, 50, 54);
        painter->setPen(Qt::NoPen);
        painter->setBrush(face);
        painter->drawRect(r);
        painter->setPen(QPen(QColor(200, 200, 200), 1.2));
        painter->setBrush(Qt::NoBrush);
        const qreal cx = r.x() + r.width() / 2, cy = r.y() + r.height() / 2;
        const qreal m = qMin(r.width(), r.height());
        const QString n = name();
        if (n == QLatin1String("closebtn")) {
            const qreal d = 0.22 * m;
            painter->drawLine(QPointF(cx - d, cy - d), QPointF(cx + d, cy + d));
            painter->drawLine(QPointF(cx - d, cy + d), QPointF(cx + d, cy - d));
        } else if (n == QLatin1String("maxbtn")) {
            const qreal d = 0.24 * m;
            painter->drawRect(QRectF(cx - d, cy - d, 2 * d, 2 * d));
        } else if (n == QLatin1String("restorebtn")) {
            const qreal d = 0.18 * m;
            painter->drawRect(QRectF(cx - d + 2, cy - d - 2, 2 * d, 2 * d));
            // The front square hides the part of the back one behind it.
            const QRectF front(cx - d - 2, cy - d + 2, 2 * d, 2 * d);
            painter->setBrush(face);
            painter->drawRect(front);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(front);
        } else if (n == QLatin1String("minbtn")) {
            const qreal d = 0.28 * m;
            painter->drawLine(QPointF(cx - d, cy), QPointF(cx + d, cy));
        }
        painter->setRenderHint(QPainter::Antialiasing, false);
        return;
    }

    const QColor background = colourOr(this, "bkcolor", QColor(240, 240, 240));
    const QColor textColour = colourOr(this, "textcolor", QColor(0, 0, 0));
    const QColor border = colourOr(this, "bordercolor", QColor(150, 150, 150));
    const QRectF q = insetHalfPixel(r);
    painter->setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient gradient(q.topLeft(), QPointF(q.left(), q.bottom()));
    gradient.setColorAt(0, background.lighter(112));
    gradient.setColorAt(1, background.darker(104));
    painter->setBrush(gradient);
    painter->setPen(border);
    painter->drawRect(q);
    const qreal left = q.x() + 1, top = q.y() + 1;
    const qreal right = q.x() + q.width() - 1, bottom = q.y() + q.height() - 1;
    painter->setPen(QColor(255, 255, 255, 120));
    painter->drawLine(QPointF(left, top), QPointF(right, top));
    painter->drawLine(QPointF(left, top), QPointF(left, bottom));
    painter->setPen(QColor(0, 0, 0, 50));
    painter->drawLine(QPointF(left, bottom), QPointF(right, bottom));
    painter->drawLine(QPointF(right, top), QPointF(right, bottom));
    setPixelFont(painter, 12, yaheiFamily);
    painter->setPen(textColour);
    painter->drawText(q, Qt::AlignCenter, captionFor());
}

void DuilibComponentWidget::paintLabel(QPainter *painter)
{
    const QRectF r = boundingRect();
    const QColor background = optionalColour(this, "bkcolor");
    if (background.isValid())
        painter->fillRect(r, background);
    const QColor textColour = colourOr(this, "textcolor", QColor(200, 200, 200));
    painter->setPen(styledPen(QColor(80, 80, 85, 80), Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(insetHalfPixel(r));
    setPixelFont(painter, 12);
    painter->setPen(textColour);
    painter->drawText(QRectF(r.x() + 4, r.y(), r.width() - 8, r.height()), leftCentred,
                      captionFor());
}

void DuilibComponentWidget::paintEdit(QPainter *painter)
{
    const QRectF r = boundingRect();
    painter->fillRect(r, colourOr(this, "bkcolor", QColor(255, 255, 255)));
    painter->setPen(colourOr(this, "bordercolor", QColor(150, 150, 150)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(insetHalfPixel(r));
    setPixelFont(painter, 12);
    painter->setPen(colourOr(this, "textcolor", QColor(0, 0, 0)));
    painter->drawText(QRectF(r.x() + 8, r.y(), r.width() - 16, r.height()), leftCentred,
                      captionFor());
}

void DuilibComponentWidget::paintProgress(QPainter *painter)
{
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const qreal trackTop = r.y() + r.height() / 2 - 2;
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(50, 50, 55));
    painter->drawPath(roundedRectPath(QRectF(r.x() + 2, trackTop, r.width() - 4, 4), 2));

    const int value = rangeValue(this);
    if (value > 0) {
        const qreal filled = value * (r.width() - 4) / 100;
        if (filled > 4) {
            const QRectF bar(r.x() + 2, trackTop, filled, 4);
            QLinearGradient gradient(bar.topLeft(), bar.topRight());
            gradient.setColorAt(0, QColor(0, 103, 192));
            gradient.setColorAt(1, QColor(0, 140, 230));
            painter->setBrush(gradient);
            painter->drawPath(roundedRectPath(bar, 2));
        }
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    setPixelFont(painter, 10);
    painter->setPen(QColor(200, 200, 200));
    painter->drawText(r, Qt::AlignCenter, QString::number(value) + QLatin1Char('%'));
}

void DuilibComponentWidget::paintSlider(QPainter *painter)
{
    const QRectF r = boundingRect();
    const QColor accent(0, 103, 192);
    painter->setPen(styledPen(QColor(80, 80, 85, 80), Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(insetHalfPixel(r));
    painter->setRenderHint(QPainter::Antialiasing, true);

    const qreal grooveTop = r.y() + r.height() / 2 - 1.5;
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(55, 55, 60));
    painter->drawPath(roundedRectPath(QRectF(r.x() + 8, grooveTop, r.width() - 16, 3), 1.5));

    const qreal filled = rangeValue(this) * (r.width() - 16) / 100;
    if (filled > 3) {
        painter->setBrush(accent);
        painter->drawPath(roundedRectPath(QRectF(r.x() + 8, grooveTop, filled, 3), 1.5));
    }
    const QPointF thumb(r.x() + 8 + filled, r.y() + r.height() / 2);
    painter->setBrush(Qt::white);
    painter->setPen(QPen(accent, 1.5));
    painter->drawEllipse(thumb, 7, 7);
    painter->setBrush(accent);
    painter->setPen(Qt::NoPen);
    painter->drawEllipse(thumb, 3, 3);
    painter->setRenderHint(QPainter::Antialiasing, false);
}

void DuilibComponentWidget::paintCombo(QPainter *painter)
{
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(QColor(42, 42, 46));
    painter->setPen(QColor(80, 80, 88));
    painter->drawPath(
        roundedRectPath(QRectF(r.x() + 1, r.y() + 1, r.width() - 2, r.height() - 2), 3));
    painter->setPen(QColor(140, 140, 150));
    setPixelFont(painter, 10);
    painter->drawText(QRectF(r.x() + r.width() - 24, r.y(), 24, r.height()), Qt::AlignCenter,
                      QStringLiteral("▾"));
    painter->setRenderHint(QPainter::Antialiasing, false);
    setPixelFont(painter, 12);
    painter->setPen(QColor(200, 200, 200));
    painter->drawText(QRectF(r.x() + 8, r.y(), r.width() - 32, r.height()), leftCentred,
                      captionFor());
}

namespace {

// The square of a check box's box or an option's circle: at most 16, 3 pixels clear of the top
// and bottom edges, 6 from the left, centred vertically.
QRectF checkSquare(const QRectF &r)
{
    const qreal side = qMin<qreal>(r.height() - 6, 16);
    return QRectF(r.x() + 6, r.y() + r.height() / 2 - side / 2, side, side);
}

const QColor checkAccent(0, 120, 215);

} // namespace

void DuilibComponentWidget::paintCheckCaption(QPainter *painter, qreal left)
{
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, false);
    setPixelFont(painter, 12, yaheiFamily);
    painter->setPen(colourOr(this, "textcolor", QColor(200, 200, 200)));
    painter->drawText(QRectF(left, r.y(), r.right() - left, r.height()), leftCentred, captionFor());
}

void DuilibComponentWidget::paintCheckBox(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    const bool checked = isChecked();
    const QRectF box = checkSquare(boundingRect());
    const qreal s = box.width(), bx = box.x(), by = box.y();
    painter->setBrush(checked ? checkAccent : colourOr(this, "bkcolor", QColor(32, 32, 36)));
    painter->setPen(
        QPen(checked ? checkAccent : colourOr(this, "bordercolor", QColor(150, 150, 150)), 1));
    painter->drawPath(roundedRectPath(box, 2));
    if (checked) {
        painter->setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF mark[] = {{bx + 0.22 * s, by + 0.52 * s},
                                {bx + 0.42 * s, by + 0.78 * s},
                                {bx + 0.82 * s, by + 0.26 * s}};
        painter->drawPolyline(mark, 3);
    }
    paintCheckCaption(painter, bx + s + 8);
}

void DuilibComponentWidget::paintOption(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    const bool checked = isChecked();
    const QRectF circle = checkSquare(boundingRect());
    painter->setBrush(colourOr(this, "bkcolor", QColor(32, 32, 36)));
    painter->setPen(
        QPen(checked ? checkAccent : colourOr(this, "bordercolor", QColor(150, 150, 150)), 1.2));
    painter->drawEllipse(circle);
    if (checked) {
        const qreal radius = 0.42 * circle.width() / 2;
        painter->setBrush(checkAccent);
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(circle.center(), radius, radius);
    }
    paintCheckCaption(painter, circle.x() + circle.width() + 8);
}

void DuilibComponentWidget::paintList(QPainter *painter)
{
    const QRectF r = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(QColor(32, 32, 36));
    painter->setPen(QColor(60, 60, 65));
    painter->drawPath(
        roundedRectPath(QRectF(r.x() + 1, r.y() + 1, r.width() - 2, r.height() - 2), 3));
    painter->setRenderHint(QPainter::Antialiasing, false);
    setPixelFont(painter, 11);
    for (int i = 0; i < 4; ++i) {
        const QRectF row(r.x() + 6, r.y() + 6 + 20 * i, r.width() - 12, 18);
        if (row.top() + 18 > r.y() + r.height() - 4)
            break;
        QString label;
        if (i == 0) {
            painter->fillRect(row, QColor(0, 103, 192, 40));
            painter->setPen(QColor(100, 160, 230));
            label = m_type == DuilibControlType::TreeView ? QStringLiteral("TreeView")
                                                          : QStringLiteral("List");
        } else {
            painter->setPen(QColor(130, 130, 138));
            label = QStringLiteral("项目 %1").arg(i);
        }
        painter->drawText(row, leftCentred, label);
    }
}

void DuilibComponentWidget::paintGeneric(QPainter *painter)
{
    const QRectF r = boundingRect();
    const QColor background = optionalColour(this, "bkcolor");
    if (background.isValid())
        painter->fillRect(r, background);
    // A nameless Control is a spacer: only its colour shows.
    if (m_type == DuilibControlType::Control && name().isEmpty())
        return;
    painter->setPen(styledPen(QColor(80, 80, 85, 100), Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(insetHalfPixel(r));
    setPixelFont(painter, 10);
    painter->setPen(QColor(100, 100, 110));
    painter->drawText(QRectF(r.x() + 3, r.y() + 1, r.width() - 3, r.height() - 1), leftTop,
                      typeName(m_type));
}
