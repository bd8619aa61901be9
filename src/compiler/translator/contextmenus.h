#pragma once

// Designed right-click menus in the generated Win32 program. A component's menu is the JSON text
// of its "designContextMenu" property (entries of kind "item", "separator" and "submenu", the
// latter nested to any depth). For each component with a menu the program gets a factory that
// builds the menu once through the runtime's context-menu functions, a WM_CONTEXTMENU case in
// its window procedure that shows the menu of the control under the click, and a line in the
// window's binding function that attaches the menu to the control.
//
// Every item with a handler gets a command id from one counter shared by the whole program; its
// callback On_<owner>_Ctx_<id> runs the handler. The emitter collects the handlers of every menu
// first (that fixes the ids), then writes the pieces at their places. Free functions without
// state; malformed JSON is no error, it simply gives no menu.

#include "buildrecords.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class QTextStream;

// The first command id of a program's menus, and the first one no longer handed out (the ids
// above it belong to the system): 8175 menu items in all.
constexpr int firstContextMenuCommandId = 0xE001;
constexpr int contextMenuCommandIdLimit = 0xFFF0;

// The items of one menu that have a handler, in depth-first order: (command id, handler name).
using ContextMenuHandlers = QList<QPair<int, QString>>;
// (window position in the registered list, component position in that window's list).
using WindowComponentKey = QPair<int, int>;
// Handler lists of the main window's components by component position, and of the other
// windows' components by window and component position.
using MainContextMenus = QMap<int, ContextMenuHandlers>;
using SubWindowContextMenus = QMap<WindowComponentKey, ContextMenuHandlers>;
// The variable stem of each control (the unique sanitised name its handle variable is made of).
using MainControlStems = QMap<int, QString>;
using SubWindowControlStems = QMap<WindowComponentKey, QString>;

// Whether the text parses to a JSON object whose "items" is a non-empty array: the designers'
// test (ZQ::contextMenuJsonHasItems), so a program gets a menu exactly where a designer shows one.
bool menuJsonHasItems(const QString &json);

// The handler list of one menu. Each item whose trimmed handler is not empty takes the counter's
// value and advances it; ids from contextMenuCommandIdLimit on are not handed out (the item is
// left out) although the counter still advances.
ContextMenuHandlers collectMenuHandlers(const QString &json, int &nextCommandId);

// Writes the calls that add `entries` to the menu in `parentVariable`. `position` walks the
// handler list in step with the items that have a handler; an item past the list's end (its id
// was not handed out) is not written.
void generateContextMenu(QTextStream &out, const QJsonArray &entries, const QString &parentVariable,
                         const QString &owner, const ContextMenuHandlers &handlers, int &position);

// A static function `factoryName` that builds the menu on its first call and returns the same
// root menu afterwards (0 while creation fails). Nothing for a text that is no JSON object.
void generateContextMenuFactory(QTextStream &out, const QString &factoryName, const QString &json,
                                const QString &owner, const ContextMenuHandlers &handlers);

// Factory names: "ZQ_DesignCtx_Main_<i>" and "ZQ_DesignCtx_S<w>_<c>".
QString mainContextMenuFactoryName(int componentIndex);
QString subWindowContextMenuFactoryName(int windowIndex, int componentIndex);

// The WM_CONTEXTMENU case of the main window procedure; nothing when no component has a menu.
void generateMainContextMenuCase(QTextStream &out, const QList<ZQ::DesignComponent> &components,
                                 const MainControlStems &stems, const MainContextMenus &menus);
// The same for window `windowIndex` (identifier `windowId`); nothing when none of its
// components has a menu.
void generateSubWindowContextMenuCase(QTextStream &out,
                                      const QList<ZQ::DesignComponent> &components, int windowIndex,
                                      const QString &windowId, const SubWindowControlStems &stems,
                                      const SubWindowContextMenus &menus);

// ZQ_ApplyDesignContextMenuBinds_Main(HWND hwndMain): binds each control's menu; multi-line and
// rich text boxes are first given the framework's subclass procedure. Written even when empty.
void generateMainContextMenuBinds(QTextStream &out, const QList<ZQ::DesignComponent> &components,
                                  const MainControlStems &stems, const MainContextMenus &menus);
// ZQ_ApplyDesignContextMenuBinds_Sub_<windowId>(HWND hwndSub) for window `windowIndex`.
void generateSubWindowContextMenuBinds(QTextStream &out,
                                       const QList<ZQ::DesignComponent> &components,
                                       int windowIndex, const QString &windowId,
                                       const SubWindowControlStems &stems,
                                       const SubWindowContextMenus &menus);
