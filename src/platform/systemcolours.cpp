#include "systemcolours.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ZQPlatform {

quint32 menuBackgroundRgb()
{
#ifdef Q_OS_WIN
    const COLORREF colour = GetSysColor(COLOR_MENU);
    return (quint32(GetRValue(colour)) << 16) | (quint32(GetGValue(colour)) << 8)
        | quint32(GetBValue(colour));
#else
    return 0xF0F0F0;
#endif
}

} // namespace ZQPlatform
