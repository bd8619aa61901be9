#pragma once

// The icons of designed context menus that are embedded into a built program: the context-menu
// designer stores each as a bitmap in the project's resource folder and names it in the menu
// document by a positive embed id; the resource script gets one BITMAP line per id, which the
// generated menu code loads again by that id.

#include "buildrecords.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QTextStream;

// Embed id (> 0) to the absolute path of an existing bitmap, in ascending id.
using ContextMenuBitmaps = QMap<int, QString>;

// How a path is written inside a resource-script string.
enum class RcPathStyle {
    // Every "/" and "\" as a doubled backslash: what rc.exe and a Windows windres read.
    Backslashes,
    // "/" kept and a "\" doubled: windres off Windows reads "\\" as one backslash, which is no
    // separator there.
    ForwardSlashes,
};

// The path as the body of a quoted resource-script string ('"' doubled as well).
QString rcPathText(const QString &path, RcPathStyle style);
// The style of the MinGW tools of this host.
RcPathStyle hostMinGWPathStyle();

// Per embed id, every bitmap file that claimed it, in the order met, each once.
using ContextMenuBitmapClaims = QMap<int, QStringList>;

// The bitmaps of every component's menu, children depth first; none without a project path.
// With `warnings`, one build warning per id that two or more different bitmaps claim: the
// program holds one bitmap per id, so all but one of those icons would show another picture.
ContextMenuBitmaps collectDesignContextMenuBitmaps(const QList<ZQ::DesignComponent> &components,
                                                   const QString &projectPath,
                                                   QStringList *warnings = nullptr);
void collectComponentContextMenuBitmaps(const ZQ::DesignComponent &component,
                                        const QString &projectPath, ContextMenuBitmaps *bitmaps,
                                        ContextMenuBitmapClaims *claims = nullptr);
// The embedded icons of menu items, submenus at any depth; a later item replaces an earlier one
// of the same id. Only a plain file name is taken: one with a separator or ".." would reach
// files outside the resource folder.
void collectContextMenuItemBitmaps(const QJsonArray &items, const QString &projectPath,
                                   ContextMenuBitmaps *bitmaps,
                                   ContextMenuBitmapClaims *claims = nullptr);

// The warnings for the ids that more than one bitmap claims, in ascending id.
QStringList contextMenuBitmapClaimWarnings(const ContextMenuBitmapClaims &claims);

// "id|path|mtime-seconds;" per bitmap: changes when a bitmap is replaced.
QString designContextMenuBitmapsStamp(const ContextMenuBitmaps &bitmaps);

// The BITMAP lines of the resource script (nothing for no bitmaps), CR LF ended.
void writeDesignContextMenuBitmapsRc(QTextStream &out, const ContextMenuBitmaps &bitmaps,
                                     RcPathStyle style);
