#pragma once

// What the palette's tests share offscreen and under x11: the visible entries of the tree.

#include "toolbox.h"

#include <QLineEdit>
#include <QStringList>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QtTest>

namespace ZQTest {

// Lets the search box's clear button finish fading in (text) or out (none): Qt deletes the fade
// animation only once it has run, so a palette destroyed before would leave it behind.
inline void waitForClearButtonFade(const ToolBox &palette)
{
    const qreal shown = palette.searchEdit()->text().isEmpty() ? 0.0 : 1.0;
    const auto buttons = palette.searchEdit()->findChildren<QToolButton *>();
    for (QToolButton *button : buttons)
        QTRY_COMPARE(button->property("opacity").toReal(), shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The shown category names, and the shown entries as "category/entry".
inline QStringList shownEntries(const ToolBox &palette)
{
    QStringList shown;
    QTreeWidget *tree = palette.tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = tree->topLevelItem(i);
        if (category->isHidden())
            continue;
        shown << category->text(0);
        for (int j = 0; j < category->childCount(); ++j) {
            if (!category->child(j)->isHidden())
                shown << category->text(0) + QLatin1Char('/') + category->child(j)->text(0);
        }
    }
    return shown;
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
