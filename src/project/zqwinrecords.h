#pragma once

// The build records of a native (zqwin) window. A build takes them from the open native canvas
// (its items' records, in scene positions) or from the saved .zqwin file; either list is then
// made window-local and completed with the native designer's defaults, so the translator finds
// every key it reads. Qt Core only: a build reads a saved native design without the GUI.

#include "buildrecords.h"

#include <QJsonObject>
#include <QList>

namespace ZQ {

// Set on every record read from a file: the native control kind (an int).
inline constexpr char zqwinTypeKey[] = "_zqwin_type";
// Transient: the file's "coordSpace", on the first window record only until the positions are
// made window-local.
inline constexpr char zqwinCoordSpaceKey[] = "_zqwin_coordSpace";

// The records of a .zqwin file's root object, in the order of its "components" array. An
// element without a whole, non-negative "_zqwin_type" gives no record; kinds above 10 give
// records of kind Unset that keep their native kind.
QList<DesignComponent> zqwinJsonToDesignComponents(const QJsonObject &root);

// Makes the positions relative to the first window record, which moves to (0, 0): its
// "_zqwin_coordSpace" being "local" means the controls are window-local already. Other
// windows keep their positions. Removes every "_zqwin_coordSpace"; a list without a window is
// left as it is.
void makeZqwinCoordinatesWindowLocal(QList<DesignComponent> &records);

// Window-local positions, then every default of the native designer a record lacks (a present
// key counts whatever its value, even an empty text).
void applyZqwinDefaultProperties(QList<DesignComponent> &records);

} // namespace ZQ
