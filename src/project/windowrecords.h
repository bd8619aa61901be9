#pragma once

// The build records of a saved legacy (.zui) window file, and the reading of any JSON window
// file a build takes records from. Qt Core only: the build road reads saved windows without
// the GUI. The live canvases give their records through their items; the files give them here.

#include "buildrecords.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace ZQ {

enum class WindowFileStatus {
    Ok, // a JSON object
    Missing, // no such file
    Unreadable, // exists but cannot be read (not a regular file, too large, no permission)
    Empty, // nothing but a byte-order mark or no bytes at all
    JsonError, // not JSON
    NotObject, // JSON, but an array or a plain value
};

struct WindowFileContents
{
    WindowFileStatus status = WindowFileStatus::Missing;
    QJsonObject design; // set for Ok
    QString jsonError; // the parser's text for JsonError
};

// Reads the window file at path (links followed, regular files only, as every project file).
WindowFileContents readWindowFile(const QString &path);

// The records of a legacy design object, in the order of its "components" array, with their
// tab membership resolved: a record whose "_parentTabWidget" (or, when that is blank,
// "_parentId") names a tab control of the file gets "_parentTabWidget" and "_tabPageIndex"; a
// missing page index is found in the tab control's "tabData" "tabChildren" lists.
QList<DesignComponent> legacyWindowRecords(const QJsonObject &design);

// The kind name the build output lists a record under: "窗口", "选项卡", "按钮", "标签",
// "文本框", "图片框", else "类型<n>".
QString windowRecordKindName(int type);

// "id(kind), id(kind), ..." for the file-loaded line; an empty id reads "未命名".
QString windowRecordsSummary(const QList<DesignComponent> &records);

} // namespace ZQ
