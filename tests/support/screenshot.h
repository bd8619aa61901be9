#pragma once

// What a person sees of a program's window: the picture the inspector's screenshot step wrote,
// read back with the places of the client area, for checks on what is drawn where the look is
// the point. Tests compare areas with each other and with the window's background, never with
// pixel values a font moves.
//
//     const ZQTest::Inspection seen = ZQTest::inspect({..., "screenshot", "file=" + shot, ...});
//     const ZQTest::Screenshot picture(shotFile, seen.step(n));
//     QVERIFY(ZQTest::colourCount(picture.area(buttonRect)) > 2);

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>

namespace ZQTest {

struct Screenshot
{
    QImage image; // the window rectangle, as the screen showed it
    QPoint client; // where the client area's origin lies in the image

    Screenshot() = default;
    // The file the step wrote and the step's report (its "client" origin). Under
    // ZQ_KEEP_SCREENSHOTS the file is copied to that folder too, for a person to look at.
    Screenshot(const QString &file, const QJsonObject &step)
        : image(QImage(file).convertToFormat(QImage::Format_RGB32))
    {
        const QJsonArray origin = step.value(QStringLiteral("client")).toArray();
        client = QPoint(origin.at(0).toInt(), origin.at(1).toInt());
        const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
        if (!keep.isEmpty()) {
            const QString copy = QDir(keep).filePath(QFileInfo(file).fileName());
            QFile::remove(copy);
            QFile::copy(file, copy);
        }
    }

    bool isNull() const { return image.isNull(); }
    // A rectangle in client coordinates (as the children step reports them), inside the image.
    QImage area(const QRect &clientRect) const
    {
        return image.copy(clientRect.translated(client).intersected(image.rect()));
    }
};

// A rectangle as the inspector reports it ([left, top, right, bottom]).
inline QRect inspectorRect(const QJsonArray &r)
{
    return QRect(QPoint(r.at(0).toInt(), r.at(1).toInt()),
                 QPoint(r.at(2).toInt() - 1, r.at(3).toInt() - 1));
}

// How many colours an area holds: 1 for a flat box, more where something is drawn on it.
inline int colourCount(const QImage &area)
{
    QSet<QRgb> colours;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            colours.insert(area.pixel(x, y) & 0xFFFFFF);
    return colours.size();
}

// The colour most of an area shows (its background).
inline QRgb commonColour(const QImage &area)
{
    QHash<QRgb, int> counts;
    QRgb best = 0;
    int bestCount = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QRgb colour = area.pixel(x, y) & 0xFFFFFF;
            const int count = ++counts[colour];
            if (count > bestCount) {
                bestCount = count;
                best = colour;
            }
        }
    }
    return best;
}

// Whether two areas of one size show the same pixels.
inline bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size()
        && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace ZQTest
