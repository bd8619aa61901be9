#pragma once

// The project dock's tree, built from the project model: one root per open project with its
// source files, its windows (design and code file under each) and its resource folder mirrored
// from disk. The roles and kind strings below are what every reader of tree items relies on
// (clicks, double clicks, the context menus, the selection that follows the current file); the
// item key lets the expansion of items survive a rebuild.

#include <QSet>
#include <QString>
#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

namespace ZQ {
struct ProjectInfo;
}

namespace ProjectTree {

enum Role {
    PathRole = Qt::UserRole, // absolute path of the file or folder (the project folder on a root)
    KindRole = Qt::UserRole + 1, // one of the kind strings below
    ExtraRole = Qt::UserRole + 2, // window base name, or ":" / ":/relative" on resource items
};

inline const char *const kindProjectRoot = "project_root";
inline const char *const kindSourceFile = "source_file";
inline const char *const kindWindowFolder = "window_folder";
inline const char *const kindWindowGroup = "window_group";
inline const char *const kindWindowFile = "window_file";
inline const char *const kindWindowCode = "window_code";
inline const char *const kindResourceFolder = "resource_folder";
inline const char *const kindResourceFile = "resource_file";

// The file name a file item's text shows: the text before its first " [" (a label such as
// " [全局变量]" follows it), or the whole text when there is none or it starts the text.
QString fileNameOfItemText(const QString &text);

// The resource folder is walked on every rebuild: past this many items the rest is left out
// and one item says so.
constexpr int maxResourceItems = 5000;
QString resourceOverflowText(); // "……（其余文件未列出）"

// Adds one project root (and everything below it) to `tree`. `active` gives the root the
// active style; `markActive` (two or more projects open) adds "✩" to an active root's name.
// Nothing for a record without a path. Creates the project's resource folder when missing.
QTreeWidgetItem *addProjectRoot(QTreeWidget *tree, const ZQ::ProjectInfo &info, bool active,
                                bool markActive);

} // namespace ProjectTree

// The identity of an item across rebuilds: kind|cleaned path|extra, or, for an item without
// any of the three, "text|" and the texts from the root down joined by "/".
QString projectTreeItemKey(const QTreeWidgetItem *item);
// Adds the keys of the expanded items of the subtree of `item` (itself included).
void collectExpandedItems(const QTreeWidgetItem *item, QSet<QString> &keys);
// Expands every item of the subtree whose key is in `keys`; collapses nothing.
void restoreExpandedItems(QTreeWidgetItem *item, const QSet<QString> &keys);
// Fills `item` with the sub-folders (recursively, a folder link listed but never entered) and
// then the files of `folder`, relative paths taken from `resourceRoot`. `budget` counts the
// items still allowed; at 0 one overflow item ends the walk.
void addResourceItems(QTreeWidgetItem *item, const QString &folder, const QString &resourceRoot,
                      int *budget);
// The first item below `parent` (depth-first, `parent` itself not tested) whose path names the
// same file as `path` (ZQ::sameFilePath), or nullptr.
QTreeWidgetItem *findProjectTreeItemByPath(QTreeWidgetItem *parent, const QString &path);
