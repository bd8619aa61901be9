#include "shellgeometry.h"

#include <algorithm>

namespace ZQ {

namespace {
constexpr int kBorder = 5;
constexpr int kSpare = 10;
} // namespace

Qt::Edges frameEdgesAt(QPoint local, QSize size, bool maximised)
{
    if (maximised)
        return {};
    const int x = local.x();
    const int y = local.y();
    const int w = size.width();
    const int h = size.height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return {};
    const bool top = y < kBorder;
    const bool left = x < kBorder;
    const bool right = x > w - kBorder;
    const bool bottom = y > h - kBorder;
    if (top && left)
        return Qt::TopEdge | Qt::LeftEdge;
    if (top && right)
        return Qt::TopEdge | Qt::RightEdge;
    if (left)
        return bottom ? (Qt::BottomEdge | Qt::LeftEdge) : Qt::Edges(Qt::LeftEdge);
    if (right)
        return bottom ? (Qt::BottomEdge | Qt::RightEdge) : Qt::Edges(Qt::RightEdge);
    if (top)
        return Qt::TopEdge;
    if (bottom)
        return Qt::BottomEdge;
    return {};
}

FittedGeometry fittedWindowGeometry(const QRect &current, const QRect &available, bool forceCentre)
{
    const QRect &a = available;
    const int maxW = std::max(a.width() - 20, 320);
    const int maxH = std::max(a.height() - 20, 240);
    const QSize minimum(std::min(maxW, 800), std::min(maxH, 600));
    const int w = std::max(minimum.width(), std::min(maxW, current.width()));
    const int h = std::max(minimum.height(), std::min(maxH, current.height()));

    int x = current.x();
    int y = current.y();
    const bool inside = x >= a.left() + kSpare && x + w <= a.right() - kSpare
        && y >= a.top() + kSpare && y + h <= a.bottom() - kSpare;
    const bool sameSize = w == current.width() && h == current.height();
    if (forceCentre || !inside || !sameSize) {
        x = a.left() + (a.width() - w) / 2;
        y = a.top() + (a.height() - h) / 2;
    }
    x = std::max(x, a.left() + kSpare);
    if (x + w > a.right() - kSpare)
        x = std::max(a.left() + kSpare, a.right() - w - kSpare);
    y = std::max(y, a.top() + kSpare);
    if (y + h > a.bottom() - kSpare)
        y = std::max(a.top() + kSpare, a.bottom() - h - kSpare);
    return {minimum, QRect(x, y, w, h)};
}

QColor titleBarTextColor(const QColor &base)
{
    const double luminance
        = (0.299 * base.red() + 0.587 * base.green() + 0.114 * base.blue()) / 255.0;
    return luminance > 0.5 ? QColor(30, 30, 30) : QColor(255, 255, 255);
}

} // namespace ZQ
