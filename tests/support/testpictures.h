#pragma once

// Picture files for the tests of previews that draw a file: a PNG of one colour.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace ZQTest {

// Writes a PNG of `size` filled with `colour` to `path` and returns the path.
inline QString writePng(const QString &path, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

} // namespace ZQTest
