#pragma once

// The one place where a native-designer item is made for a kind: new controls, loaded designs
// and undo snapshots build their items here.

#include "zqwincomponentwidget.h"

// A new parentless item of the kind's class, in no scene and owned by the caller; null for a
// value outside 0 to 10.
ZQWinComponentWidget *createZqwinComponent(ZQWinControlType type);
