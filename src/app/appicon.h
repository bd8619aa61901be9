#pragma once

#include <QIcon>

namespace ZQ {

// The icon of the application, its windows and message boxes: "zelqora.ico" beside the program
// when there is one, else "zq.ico" there, else the built-in images of 16 to 256 pixels.
QIcon applicationIcon();

// The window icon of the IDE's dialogs and message boxes: the application's window icon, or
// applicationIcon() while none is set.
QIcon dialogWindowIcon();

} // namespace ZQ
