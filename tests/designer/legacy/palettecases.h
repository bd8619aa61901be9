#pragma once

// What the palette's tests share offscreen and under x11: the visible entries of the tree.

#include "palettesearch.h"
#include "toolbox.h"

#include <QTreeWidgetItem>

namespace ZQTest {

inline void waitForClearButtonFade(const ToolBox &palette)
{
    waitForClearButtonFade(palette.searchEdit());
}

inline QStringList shownEntries(const ToolBox &palette)
{
    return shownTreeEntries(palette.tree());
}

inline QTreeWidgetItem *entry(const ToolBox &palette, const QString &category, const QString &text)
{
    QTreeWidgetItem *parent = palette.categoryItem(category);
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

} // namespace ZQTest
