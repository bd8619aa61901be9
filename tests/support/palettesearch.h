#pragma once

// What the tests of the designers' palettes share: the rows a search leaves shown, an entry by
// its category and text, and waiting for the search box's clear button.

#include <QLineEdit>
#include <QStringList>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace ZQTest {

// Lets the search box's clear button finish fading in (text) or out (none): Qt deletes the fade
// animation only once it has run, so a palette destroyed before would leave it behind.
inline void waitForClearButtonFade(const QLineEdit *searchEdit)
{
    const qreal shown = searchEdit->text().isEmpty() ? 0.0 : 1.0;
    const auto buttons = searchEdit->findChildren<QToolButton *>();
    for (QToolButton *button : buttons)
        QTRY_COMPARE(button->property("opacity").toReal(), shown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The shown category rows of a palette's tree, and its shown entries as "category/entry".
inline QStringList shownTreeEntries(const QTreeWidget *tree)
{
    QStringList shown;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *category = tree->topLevelItem(i);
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

// The entry of that text under the category of that name; null when there is none.
inline QTreeWidgetItem *treeEntry(const QTreeWidget *tree, const QString &category,
                                  const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *parent = tree->topLevelItem(i);
        if (parent->text(0) != category)
            continue;
        for (int j = 0; j < parent->childCount(); ++j) {
            if (parent->child(j)->text(0) == text)
                return parent->child(j);
        }
    }
    return nullptr;
}

} // namespace ZQTest
