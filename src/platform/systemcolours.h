#pragma once

#include <QtGlobal>

namespace ZQPlatform {

// The background of Windows menus as 0xRRGGBB, which the icons of designed menus are laid on:
// the system's menu colour on Windows; elsewhere the built programs run on a Windows of some
// other machine, so the Windows default (240, 240, 240) stands in.
quint32 menuBackgroundRgb();

} // namespace ZQPlatform
