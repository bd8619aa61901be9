#pragma once

// The output panel's palette, shared by its consoles and the error list.

#include <QColor>

namespace OutputColors {

inline QColor normal()
{
    return QColor(212, 212, 212);
}
inline QColor error()
{
    return QColor(255, 100, 100);
}
inline QColor warning()
{
    return QColor(255, 200, 100);
}
inline QColor success()
{
    return QColor(100, 255, 100);
}
inline QColor information()
{
    return QColor(100, 200, 255);
}

} // namespace OutputColors
