#pragma once

// The context menus of the output panel's pages share one form: entries that show their
// standard shortcut, enabled by the state at opening, in a menu that opens at the pointer and
// deletes itself after it closes.

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <utility>

namespace PanelMenu {

inline QMenu *create(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

template<typename Slot>
QAction *add(QMenu *menu, const QString &text, const QKeySequence &shortcut, bool enabled,
             Slot &&slot)
{
    QAction *action = menu->addAction(text);
    // Shown in the menu only: the page's own key handling does the work outside it.
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, menu, std::forward<Slot>(slot));
    return action;
}

} // namespace PanelMenu
