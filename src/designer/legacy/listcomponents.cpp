/*
 * Draws simplified previews of the four item controls. Each constructor sets the defaults, and
 * paintContent then draws the shared frame first and its details over it, partly with the pen and
 * brush the frame left set. The tree and list views parse their JSON text again at each paint and
 * draw rows until the next would cross the bottom edge. Without usable item data the tree shows
 * two sample nodes and the list view only its header.
 */
#include "listcomponents.h"

#include "previewstyle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cmath>

using namespace LegacyPreview;

namespace {

// The property's JSON text as an array; false when it is empty, malformed or no array.
bool jsonArray(const Bag &p, const QString &key, QJsonArray *array)
{
    // An empty array counts as success, so callers can tell an emptied list from missing data; on
    // failure *array stays as it was.
    const QString source = text(p, key).trimmed();
    if (source.isEmpty())
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(source.toUtf8());
    if (!document.isArray())
        return false;
    *array = document.array();
    return true;
}

// The rounded white frame of the item kinds.
void drawItemFrame(QPainter *painter, const QRectF &r, const QColor &fill, const QColor &frame,
                   qreal radius)
{
    // Leaves antialiasing on, the frame pen set and the brush off, which callers rely on. The fill
    // goes first, or it would cover the outline.
    painter->setRenderHint(QPainter::Antialiasing, true);
    fillRect(painter, r, fill);
    painter->setPen(pen(frame));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(outline(r), radius, radius);
}

// Draws the nodes of one level from row `y` on; false once the rows reached the bottom.
bool drawNodes(QPainter *painter, const QJsonArray &nodes, int depth, qreal width, qreal height,
               qreal *y)
{
    // Depth first, with one y shared by all levels, so children take the rows right below their
    // parent. At height 150 and a start of 6, rows begin at 6, 28, 50, 72, 94 and 116; one at 138
    // would end at 160.
    for (const QJsonValue &element : nodes) {
        if (*y + 22 > height)
            return false;
        // An entry that is no object takes no row and leaves no gap.
        if (!element.isObject())
            continue;
        const QJsonObject node = element.toObject();
        QString label = node.value(QLatin1String("text")).toString();
        if (label.isEmpty())
            label = QStringLiteral("节点");
        // Depth 2 starts at 40, and in a width of 200 its text gets 152.
        const qreal indent = depth * 16 + 8;
        painter->drawText(QRectF(indent, *y, width - indent - 8, 22),
                          Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("▶ ") + label);
        *y += 22;
        // A false from a deeper level ends the loops above it too, since later siblings would lie
        // lower still.
        const QJsonValue children = node.value(QLatin1String("children"));
        if (children.isArray()
            && !drawNodes(painter, children.toArray(), depth + 1, width, height, y))
            return false;
    }
    return true;
}

struct Column
{
    QString title;
    int width = 100;
};

// The columns that start inside a preview `width` wide: the rest would be filled and drawn
// outside the item on every repaint.
QList<Column> listColumns(const Bag &p, qreal width)
{
    QList<Column> columns;
    QJsonArray headers;
    if (jsonArray(p, QStringLiteral("listViewHeaders"), &headers)) {
        // Advances by the same minimum of 40 that paintContent draws with; the two must agree. In
        // a preview 200 wide with widths of 100, columns start at 0 and 100, and a third at 200 is
        // left out.
        qreal x = 0;
        for (const QJsonValue &element : qAsConst(headers)) {
            if (x >= width)
                break;
            const QJsonObject header = element.toObject();
            Column column;
            column.title = header.value(QLatin1String("title")).toString();
            // Hides the parameter of the same name from here on; the check at the loop's top still
            // uses the parameter. A missing, non-numeric or fractional width such as 80.5 keeps
            // the default 100, and the 1e9 bound keeps the conversion to int in range.
            const QJsonValue width = header.value(QLatin1String("width"));
            const double w = width.toDouble(-1);
            if (width.isDouble() && w == std::floor(w) && std::abs(w) < 1e9)
                column.width = int(w);
            columns << column;
            x += qMax(column.width, 40);
        }
    }
    // Covers unusable headers and an empty array alike, so the caller can count on at least one
    // column.
    if (columns.isEmpty())
        columns << Column {QStringLiteral("列1"), 100};
    return columns;
}

} // namespace

// --- combo box ---

ComboBoxComponent::ComboBoxComponent()
    : ComponentWidget(ZQ::ComboBox)
{
    // During construction a virtual call goes no deeper than the class being constructed, so the
    // base constructor could not reach this override.
    initDefaultProperties();
}

void ComboBoxComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    resize(120, 24);
}

void ComboBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const QRectF r = boundingRect();
    const qreal w = r.width(), h = r.height();
    drawItemFrame(painter, r, Qt::white, QColor(0xC8, 0xC8, 0xC8), 3);
    fillRect(painter, QRectF(w - 20, 0, 20, h), QColor(0xE1, 0xE1, 0xE1));
    painter->drawLine(QPoint(int(w - 20), 0), QPoint(int(w - 20), int(h)));
    painter->setPen(pen(Qt::black));
    // The brush is still off from drawItemFrame, so the arrow is an outline. At 120 by 24 its
    // corners are (106, 10), (114, 10) and (110, 15).
    const qreal cx = w - 10, cy = h / 2;
    const QPointF triangle[] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 3}};
    painter->drawPolygon(triangle, 3, Qt::OddEvenFill);
}

// --- list box ---

ListBoxComponent::ListBoxComponent()
    : ComponentWidget(ZQ::ListBox)
{
    initDefaultProperties();
}

void ListBoxComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    resize(120, 100);
}

void ListBoxComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    drawItemFrame(painter, boundingRect(), Qt::white, QColor(0xDC, 0xDC, 0xDC), 4);
}

// --- tree view ---

TreeViewComponent::TreeViewComponent()
    : ComponentWidget(ZQ::TreeView)
{
    initDefaultProperties();
}

void TreeViewComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    resize(200, 150);
}

void TreeViewComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const QRectF r = boundingRect();
    const qreal w = r.width(), h = r.height();
    drawItemFrame(painter, r, QColor(0xFC, 0xFC, 0xFC), QColor(0xDC, 0xDC, 0xDC), 4);
    painter->setPen(pen(QColor(0x32, 0x32, 0x32)));
    QJsonArray nodes;
    // A stored empty array also ends here and leaves the frame blank; the sample nodes below stand
    // for missing or malformed data.
    if (jsonArray(properties(), QStringLiteral("treeViewItems"), &nodes)) {
        qreal y = 6;
        drawNodes(painter, nodes, 0, w, h, &y);
        return;
    }
    painter->drawText(QRectF(20, 5, w - 20, h - 5), QStringLiteral("▶ 项目1"));
    painter->drawText(QRectF(20, 25, w - 20, h - 25), QStringLiteral("▶ 项目2"));
}

// --- list view ---

ListViewComponent::ListViewComponent()
    : ComponentWidget(ZQ::ListView)
{
    initDefaultProperties();
}

void ListViewComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    resize(200, 150);
}

void ListViewComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const Bag &p = properties();
    const QRectF r = boundingRect();
    const qreal w = r.width(), h = r.height();
    drawItemFrame(painter, r, Qt::white, QColor(0xDC, 0xDC, 0xDC), 4);
    QString mode = text(p, QStringLiteral("viewMode"));
    if (mode.isEmpty())
        mode = QStringLiteral("图标");
    // Any mode but these three spellings gets the plain list at the end.
    const bool report = mode == QStringLiteral("详细") || mode == QLatin1String("report")
        || mode == QLatin1String("Report");
    QJsonArray rows;
    const bool haveRows = jsonArray(p, QStringLiteral("listViewItems"), &rows);

    if (report) {
        const QList<Column> columns = listColumns(p, w);
        QList<qreal> widths;
        qreal x = 0;
        for (const Column &column : columns) {
            // The raised width is stored too, so cells line up with their headers even when a
            // header gives 0 or a negative number.
            const qreal cw = qMax(column.width, 40);
            widths << cw;
            fillRect(painter, QRectF(x, 0, cw, 26), QColor(0xF8, 0xF8, 0xF8));
            painter->setPen(pen(Qt::black));
            painter->drawText(QRectF(x + 4, 0, cw - 8, 26), Qt::AlignLeft | Qt::AlignVCenter,
                              column.title);
            painter->setPen(pen(QColor(0xC8, 0xC8, 0xC8)));
            painter->drawLine(QPoint(int(x + cw), 0), QPoint(int(x + cw), int(h)));
            x += cw;
        }
        painter->drawLine(QPoint(0, 26), QPoint(int(w), 26));
        if (!haveRows)
            return;
        qreal top = 26;
        for (const QJsonValue &element : qAsConst(rows)) {
            // The first entry that is no array ends the table. At height 150 rows start at 26, 50,
            // 74, 98 and 122; one at 146 would end at 170.
            if (!element.isArray() || top + 24 > h)
                break;
            const QJsonArray cells = element.toArray();
            qreal cx = 0;
            // Cells beyond the columns are dropped, and a short row leaves its last columns blank.
            for (int i = 0; i < cells.size() && i < widths.size(); ++i) {
                painter->setPen(pen(Qt::black));
                painter->drawText(QRectF(cx + 4, top, widths[i] - 8, 24),
                                  Qt::AlignLeft | Qt::AlignVCenter, cells[i].toString());
                cx += widths[i];
            }
            painter->setPen(pen(QColor(0xE6, 0xE6, 0xE6)));
            painter->drawLine(QPoint(0, int(top + 24)), QPoint(int(w), int(top + 24)));
            top += 24;
        }
        return;
    }

    fillRect(painter, QRectF(0, 0, w, 25), QColor(0xF0, 0xF0, 0xF0));
    painter->setPen(pen(QColor(0xDC, 0xDC, 0xDC)));
    painter->drawLine(QPoint(0, 25), QPoint(int(w), 25));
    painter->setPen(pen(Qt::black));
    painter->drawText(QRectF(5, 0, w - 5, 25), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("列表视图"));
    if (!haveRows)
        return;
    qreal offset = 30;
    for (const QJsonValue &element : qAsConst(rows)) {
        if (offset + 20 > h)
            break;
        // An array, the form the column view reads, shows its first cell. An entry without text
        // still takes up its 22 units, so a gap marks its place.
        QString shown;
        if (element.isString())
            shown = element.toString();
        else if (element.isArray() && !element.toArray().isEmpty())
            shown = element.toArray().first().toString();
        if (!shown.isEmpty())
            painter->drawText(QRectF(25, offset, w - 30, 20), Qt::AlignLeft | Qt::AlignVCenter,
                              shown);
        offset += 22;
    }
}
