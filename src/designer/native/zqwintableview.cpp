/*
 * Draws a table preview from the item's property bag and supplies the two parsers that turn its
 * JSON texts into captions and cells. The constructor fills the bag with a new table's defaults;
 * paintControl reads the bag afresh on each paint and keeps no parsed data between paints.
 * Painting runs back to front: body and frame, row-header band, header, striped rows with their
 * texts, then the grid. The captions alone decide the number of columns, the height alone the
 * number of rows, and the cells are fitted into that raster.
 */
#include "zqwintableview.h"

#include "zqwinpreviewstyle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

using namespace ZQWinPreview;

namespace {

QJsonArray jsonArray(const QString &json)
{
    if (json.isEmpty())
        return {};
    // Text that does not parse gives a null document, which is no array, so broken JSON ends up as
    // an empty array just like valid JSON of another kind.
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    return document.isArray() ? document.array() : QJsonArray();
}

const QColor gridColour(70, 70, 76);
// The grid offset 21.5 in paintControl is this height less half a pixel; the two have to change
// together.
constexpr qreal rowHeight = 22;

} // namespace

QStringList parseTableHeaderTitles(const QString &json)
{
    QStringList titles;
    // A skipped element leaves no gap: an object titled A, a number and an object titled B give
    // the captions A and B, so B becomes the second column.
    for (const QJsonValue &column : jsonArray(json)) {
        if (column.isObject())
            titles << column.toObject().value(QLatin1String("title")).toString();
    }
    return titles;
}

QList<QStringList> parseTableRows(const QString &json)
{
    QList<QStringList> rows;
    for (const QJsonValue &row : jsonArray(json)) {
        // As with the captions, later rows move up over a skipped element, and the painted row
        // numbers follow the resulting list.
        if (!row.isArray())
            continue;
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString(); // empty for anything but a string
        rows << cells;
    }
    return rows;
}

ZQWinTableView::ZQWinTableView()
    : ZQWinComponentWidget(ZQWinControlType::TableView)
{
    resize(360, 220);
    // The stored width and height repeat the size set by resize, so the two pairs must be kept
    // equal. The selection and check box switches are stored here but have no effect on the
    // painting below.
    auto &b = bag();
    b.insert(QStringLiteral("width"), 360);
    b.insert(QStringLiteral("height"), 220);
    b.insert(QStringLiteral("headerVisible"), true);
    b.insert(QStringLiteral("gridLines"), true);
    b.insert(QStringLiteral("fullRowSelect"), true);
    b.insert(QStringLiteral("multiSelect"), false);
    b.insert(QStringLiteral("checkBoxes"), false);
    b.insert(QStringLiteral("rowHeaderVisible"), false);
    b.insert(QStringLiteral("rowHeaderWidth"), 40);
    b.insert(QStringLiteral("rowHeaderTitle"), QString());
    b.insert(QStringLiteral("headerBackColor"), QString());
    b.insert(QStringLiteral("headerForeColor"), QString());
    b.insert(QStringLiteral("listViewHeaders"), QString());
    b.insert(QStringLiteral("listViewItems"), QString());
}

void ZQWinTableView::paintControl(QPainter *painter)
{
    const Bag &b = properties();
    const qreal w = size().width(), h = size().height();
    // The body and its one-pixel frame as plain fills: the same pixels as a stroked rectangle,
    // without stroking the whole table on every repaint.
    painter->fillRect(QRectF(1, 1, w - 2, h - 2),
                      trimmedColour(b, QStringLiteral("backColor"), QColor(32, 32, 36)));
    hairRect(painter, QRectF(0.5, 0.5, w - 1, h - 1), gridColour);

    const bool headerVisible = boolean(b, QStringLiteral("headerVisible"), true);
    const bool gridLines = boolean(b, QStringLiteral("gridLines"), true);
    const bool rowHeaderVisible = boolean(b, QStringLiteral("rowHeaderVisible"));
    int rowHeaderWidth = integer(b, QStringLiteral("rowHeaderWidth"), 40);
    // A width under 20 is replaced, not raised to the limit: 10 becomes 40, while 20 stays 20.
    if (rowHeaderWidth < 20)
        rowHeaderWidth = 40;
    QStringList titles = parseTableHeaderTitles(text(b, QStringLiteral("listViewHeaders")));
    // Without captions three sample columns are shown, so the division by the number of columns
    // below has at least one to work with.
    if (titles.isEmpty())
        titles = QStringList {QStringLiteral("列1"), QStringLiteral("列2"), QStringLiteral("列3")};
    const QList<QStringList> rows = parseTableRows(text(b, QStringLiteral("listViewItems")));

    QFont font(text(b, QStringLiteral("fontName"), QStringLiteral("Microsoft YaHei UI")));
    font.setPointSize(
        ZQDesigner::fontPointSize(qMax(integer(b, QStringLiteral("fontSize"), 11), 9)));
    painter->setFont(font);

    const int columns = qMax(int(titles.size()), 1);
    const qreal headerH = headerVisible ? 26 : 0;
    // The band grows with the table: its width is given for a table 360 pixels wide.
    const qreal rhw = rowHeaderVisible ? w / 360 * rowHeaderWidth : 0;
    // The columns share what the band leaves. A table 720 pixels wide with a row-header width of
    // 40 has a band of 80, and three columns then take 640 / 3, about 213 pixels each.
    const qreal dataX = rhw, dataW = w - rhw;
    const qreal colW = dataW / columns;
    const bool band = rowHeaderVisible && rhw > 1;
    if (band) {
        painter->fillRect(QRectF(0, headerH, rhw, h - headerH), QColor(0x28, 0x28, 0x2C));
        hairline(painter, QPointF(rhw - 0.5, headerH), QPointF(rhw - 0.5, h), gridColour);
    }
    // Empty texts draw nothing and are passed over.
    const auto drawCell = [painter](const QRectF &rect, int flags, const QString &cell) {
        if (!cell.isEmpty())
            painter->drawText(rect, flags, cell);
    };

    if (headerVisible) {
        // Filled after the frame and the body, the header covers the frame's edges in the top 26
        // pixels. That 26 is also the headerH used to place the rows.
        painter->fillRect(QRectF(0, 0, w, 26),
                          trimmedColour(b, QStringLiteral("headerBackColor"), QColor(45, 45, 48)));
        painter->setPen(trimmedColour(b, QStringLiteral("headerForeColor"), QColor(210, 210, 215)));
        if (band)
            drawCell(QRectF(4, 0, rhw - 8, 26), Qt::AlignCenter,
                     text(b, QStringLiteral("rowHeaderTitle")));
        for (int i = 0; i < columns; ++i)
            drawCell(QRectF(dataX + i * colW + 6, 0, colW - 12, 26),
                     Qt::AlignLeft | Qt::AlignVCenter, titles.value(i));
        hairline(painter, QPointF(0, 25.5), QPointF(w, 25.5), gridColour);
    }

    // Only whole rows, however many the data holds. The grid goes last: the column lines of
    // the rows meet, so each column gets one line over all rows.
    const QColor cellColour(0xBE, 0xBE, 0xC3);
    QVector<QLineF> grid;
    int r = 0;
    // A row is drawn if its bottom edge still fits. At a height of 220 with the header, 8 rows end
    // at 26 + 176 = 202 and a ninth would end at 224; without the header exactly 10 fit.
    for (; headerH + rowHeight * (r + 1) <= h; ++r) {
        const qreal y = headerH + rowHeight * r;
        const bool odd = r % 2 == 1;
        // The stripe is a nearly transparent white, so a body colour set by the user shows through
        // it.
        if (odd)
            painter->fillRect(QRectF(dataX, y, dataW, rowHeight), QColor(255, 255, 255, 6));
        if (band) {
            if (odd)
                painter->fillRect(QRectF(0, y, rhw, rowHeight), QColor(255, 255, 255, 4));
            painter->setPen(QColor(0xAF, 0xAF, 0xB4));
            painter->drawText(QRectF(2, y, rhw - 4, rowHeight), Qt::AlignCenter,
                              QString::number(r + 1));
        }
        // Rows past the end of the data come back as an empty list and missing cells as empty
        // texts, so short data leaves blank cells; cells beyond the last column are not drawn.
        const QStringList cells = rows.value(r);
        painter->setPen(cellColour);
        for (int c = 0; c < columns; ++c)
            drawCell(QRectF(dataX + c * colW + 6, y, colW - 12, rowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, cells.value(c));
        // The half pixel puts the line on the centre of the row's last pixel line, in the manner
        // of the other hairlines.
        if (gridLines)
            grid << QLineF(dataX, y + 21.5, dataX + dataW, y + 21.5);
    }
    // Here r is the number of rows drawn, which sets the length of the column lines. With r at 0
    // they would have no length, so they are left out.
    if (gridLines && r > 0) {
        for (int c = 0; c < columns; ++c) {
            // Each line lies on the last pixel of its column: three columns over 360 pixels give
            // 119.5, 239.5 and 359.5.
            const qreal x = dataX + (c + 1) * colW - 0.5;
            grid << QLineF(x, headerH, x, headerH + rowHeight * r);
        }
        for (const QLineF &line : qAsConst(grid))
            hairline(painter, line.p1(), line.p2(), gridColour);
    }
}
