#pragma once

// Statements that the main window procedure and the secondary windows' procedures write alike
// (windowprocedure.cpp).

#include <QString>

namespace Win32Emitter {

// The WM_NOTIFY statements of a tree view, a list or table view, or a tab control, calling
// its event functions On_<prefix>_<event>; they test `nmhdr` and name the control by
// nmhdr->hwndFrom. Empty for the other kinds.
QString controlNotifyStatements(int type, const QString &prefix);

// The selection events of a combo box and a list box and a list box's double click: the index,
// then the item's text read at its full length from the control (HWND)lParam, and the call
// On_<name>_SelectChange or _DoubleClick with both; `index` names the double click's index.
QString comboBoxSelectionStatements(const QString &name);
QString listBoxSelectionStatements(const QString &name);
QString listBoxDoubleClickStatements(const QString &name, const char *index);

} // namespace Win32Emitter
