#pragma once

// The one place where a legacy-designer item is made for a kind: drops from the palette,
// pastes, loaded designs and undone removals all build their items here.

#include "componentwidget.h"

// A new item of the kind's class, in no scene and owned by the caller; null for a kind without
// a class (16, 17, 23 to 25, 31 and above, negative values). Kind 20, the native designer's
// table, is built as a list view (kind 19).
ComponentWidget *createComponent(int type);
