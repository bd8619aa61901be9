#pragma once

// The right-click menu document: the JSON text a designed component keeps in its property
// "designContextMenu". The menu designer writes it; the designers' canvas menus, the translator
// and the build's resource step read it, all through the functions here where they ask the same
// question.
//
//   {"items":[{"handler":"打开","icon":{"embedId":301,"fileName":"zq_cm_按钮1_301.bmp",
//     "mode":"embed","sourceResource":"images/open.png"},"kind":"item","text":"打开"},
//     {"kind":"separator"},{"items":[...],"kind":"submenu","text":"编辑"}],"version":1}
//
// A blank text, one that is no JSON, or whose top level is no object, holds no menu; "items"
// that is missing or no array is an empty menu. An item's "handler" names its event: the item
// with handler 打开 of component 按钮1 raises 按钮1.右键菜单_打开. Readers trim it and skip an
// item whose handler is blank.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

namespace ZQ {

// The first embed id a menu hands out is one above this.
inline constexpr int contextMenuEmbedIdBase = 300;
// Bitmap resource ids are 16-bit; the designer never counts past this.
inline constexpr int contextMenuEmbedIdMax = 32767;

// The document's top-level "items" (empty when it is missing or no array); false when the text
// holds no menu at all.
bool contextMenuItems(const QString &json, QJsonArray *items);

// True when the document holds at least one top-level node (a separator alone counts).
bool contextMenuJsonHasItems(const QString &json);

// (menu path, handler) of every item with a non-blank handler, depth first in document order.
// The path is the sub-menus' texts, each followed by " > ", then the item's text; an item
// without text is shown by its handler. The handler is trimmed.
using ContextMenuHandlerList = QList<QPair<QString, QString>>;
ContextMenuHandlerList collectContextMenuHandlers(const QString &json);

// The text as part of a file name: letters, digits (Unicode) and "_" stay, every other
// character becomes "_"; "c" for an empty text; at most 48 characters.
QString sanitizeContextMenuName(const QString &text);

// An item's "icon" object and the designer's icon map (the keys above; "sourcePath" only in
// the map). Keys missing from the source stay missing, except "mode", which is "none" then.
QVariantMap contextMenuIconFromJson(const QJsonObject &icon);
QJsonObject contextMenuIconToJson(const QVariantMap &icon);

// The mode the icon acts in: its own unless that is "none" or empty while it still holds an
// embed id (then "embed") or a bitmap file ("resource").
QString contextMenuIconMode(const QVariantMap &icon);

// The designer's icon column: the source image or bitmap of a resource icon, "%1 → #%2" or
// "嵌入 #%1" for an embedded one, "—" for none.
QString contextMenuIconDisplayText(const QVariantMap &icon);

// A raster image usable as a menu icon, by its suffix (png, jpg, jpeg, bmp, gif, webp, ico in
// any case).
bool isMenuIconImageFile(const QString &path);

// An event identifier that can end a Z++ function name (组件名.右键菜单_<identifier>): not
// blank, and after trimming only name characters (letters, digits, "_", and what is above
// U+007F apart from the full-width operator marks).
bool isZppEventIdentifier(const QString &identifier);

// "zq_cm_<name>_<part>.bmp", the name of a menu bitmap in the project's "resource" folder.
QString contextMenuBitmapFileName(const QString &safeName, const QString &part);

// The largest embed id that a file "zq_cm_<any>_<n>.bmp" in the folder carries (n of three to
// five digits, 301 to 32767), or 0 when there is none. Menus count their ids by themselves, but
// a built program holds one bitmap per id, so a new embedded icon takes an id above every
// bitmap of the project.
int highestContextMenuBitmapId(const QString &resourceFolder);

} // namespace ZQ
