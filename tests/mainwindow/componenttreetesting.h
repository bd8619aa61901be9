#pragma once

// Reading the component list dock's tree as a user sees it.

#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace ZQTest {

// The tree as indented lines: two blanks per level, "*" after a selected row.
inline QStringList treeLines(QTreeWidget *tree)
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            ++depth;
        lines << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0)
                + ((*it)->isSelected() ? QStringLiteral(" *") : QString());
    }
    return lines;
}

} // namespace ZQTest
