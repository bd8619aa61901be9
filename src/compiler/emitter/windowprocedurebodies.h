#pragma once

// Statements that the main window procedure and the secondary windows' procedures write alike
// (windowprocedure.cpp).

#include <QString>

namespace Win32Emitter {

// The WM_NOTIFY statements of a tree view, a list or table view, or a tab control, calling
// its event functions On_<prefix>_<event>; they test `nmhdr` and name the control by
// nmhdr->hwndFrom. Empty for the other kinds.
QString controlNotifyStatements(int type, const QString &prefix);

// The selection event of a list or combo box: the index, then the item's text read at its
// full length from the control (HWND)lParam, and the call On_<name>_<event>(index, text).
QString listSelectionStatements(const QString &name, const char *indexExpression,
                                const char *lengthMessage, const char *textMessage,
                                const char *index, const char *text, const char *event);

} // namespace Win32Emitter
