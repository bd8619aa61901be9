#pragma once

// Finding an item of the command library tree by its column texts, shared by the panel tests and
// the demo program.

#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

// The item reached by following `path` (the texts from the top level down); null when a step of
// it is missing.
inline QTreeWidgetItem *treeItemAt(QTreeWidget *tree, const QStringList &path)
{
    QTreeWidgetItem *item = nullptr;
    for (const QString &text : path) {
        QTreeWidgetItem *next = nullptr;
        const int count = item ? item->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = item ? item->child(i) : tree->topLevelItem(i);
            if (candidate->text(0) == text)
                next = candidate;
        }
        if (!next)
            return nullptr;
        item = next;
    }
    return item;
}
