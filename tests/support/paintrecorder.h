#pragma once

// A paint device that records what is drawn on it instead of rasterising: texts with their
// baseline position and pen colour, lines with their pen, rectangles and ellipses. Previews
// painted onto it (directly, or recorded into a QPicture and played back) can be checked for
// what they draw where pixels would be font-dependent.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace ZQTest {

// One drawn text: runs that Qt hands over one by one (a change of script or font within one
// drawText) are joined again when each starts where the last ended.
struct RecordedText
{
    QString text;
    QPointF baseline;
    QColor colour;
    qreal width = 0;
};

struct RecordedLine
{
    QLineF line;
    QColor colour;
    qreal width;
    Qt::PenStyle style;
};

class PaintRecorder : public QPaintDevice
{
public:
    explicit PaintRecorder(QSize size = QSize(1000, 1000))
        : m_size(size)
        , m_engine(this)
    {
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }

    QList<RecordedText> texts;
    QList<RecordedLine> lines;
    QList<QRectF> rects;
    QList<QRectF> ellipses;
    int images = 0;

    QStringList textStrings() const
    {
        QStringList list;
        for (const RecordedText &t : texts)
            list << t.text;
        return list;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PaintRecorder *device)
            : QPaintEngine(AllFeatures)
            , m_device(device)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyPen)
                m_pen = state.pen();
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override
        {
            ++m_device->images;
        }
        void drawImage(const QRectF &, const QImage &, const QRectF &,
                       Qt::ImageConversionFlags) override
        {
            ++m_device->images;
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QPointF at = m_transform.map(p);
            QList<RecordedText> &texts = m_device->texts;
            if (!texts.isEmpty() && texts.last().colour == m_pen.color()
                && qAbs(texts.last().baseline.y() - at.y()) < 0.01
                && qAbs(texts.last().baseline.x() + texts.last().width - at.x()) < 0.5) {
                texts.last().text += item.text();
                texts.last().width += item.width();
                return;
            }
            texts.append({item.text(), at, m_pen.color(), item.width()});
        }
        void drawLines(const QLineF *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_device->lines.append(
                    {m_transform.map(lines[i]), m_pen.color(), m_pen.widthF(), m_pen.style()});
        }
        void drawLines(const QLine *lines, int count) override
        {
            for (int i = 0; i < count; ++i) {
                const QLineF line(lines[i]);
                drawLines(&line, 1);
            }
        }
        void drawRects(const QRectF *rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_device->rects.append(m_transform.mapRect(rects[i]));
        }
        void drawRects(const QRect *rects, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_device->rects.append(m_transform.mapRect(QRectF(rects[i])));
        }
        void drawEllipse(const QRectF &r) override
        {
            m_device->ellipses.append(m_transform.mapRect(r));
        }
        void drawPath(const QPainterPath &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }

    private:
        PaintRecorder *m_device;
        QPen m_pen;
        QTransform m_transform;
    };

    QSize m_size;
    mutable Engine m_engine;
};

} // namespace ZQTest
