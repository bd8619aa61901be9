// The command library's search filter and its Ctrl+click link highlight.

#include "commandlibrary.h"

#include "pinyininitials.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

namespace {

const int commandKeyRole = Qt::UserRole;
// The text a leaf had before any search changed it.
const int savedTextRole = Qt::UserRole + 1;
// While an item is shown as a link: the name of the colour its text had before.
const int savedForegroundRole = Qt::UserRole + 50;

const QColor &linkColour()
{
    static const QColor colour(QStringLiteral("#FFEB3B"));
    return colour;
}

const QString &initialsOf(const QString &text, QHash<QString, QString> &cache)
{
    auto it = cache.find(text);
    if (it == cache.end())
        it = cache.insert(text, pinyinInitials(text));
    return it.value();
}

bool leafMatches(const QString &t, const QString &k, const QString &q,
                 const QMap<QString, CommandInfo> &commands, QHash<QString, QString> &initials)
{
    if (t.contains(q, Qt::CaseInsensitive) || k.contains(q, Qt::CaseInsensitive))
        return true;
    if (isAsciiLetterWord(q)
        && (matchesPinyinInitials(q, t, initialsOf(t, initials))
            || matchesPinyinInitials(q, k, initialsOf(k, initials))))
        return true;
    const auto record = commands.constFind(k);
    if (record != commands.constEnd() && record->description.contains(q, Qt::CaseInsensitive))
        return true;
    if (q.size() >= 2) {
        for (const QChar ch : q) {
            if (!t.contains(ch) && !k.contains(ch))
                return false;
        }
        return true;
    }
    return false;
}

} // namespace

void CommandLibrary::onSearchTextChanged(const QString &text)
{
    const QString query = text.trimmed();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (query.isEmpty())
            clearFilter(tree->topLevelItem(i));
        else
            filterItem(tree->topLevelItem(i), query, commands);
    }
}

int CommandLibrary::filterItem(QTreeWidgetItem *item, const QString &query,
                               const QMap<QString, CommandInfo> &commands)
{
    if (item->childCount() > 0) {
        int matches = 0;
        for (int i = 0; i < item->childCount(); ++i)
            matches += filterItem(item->child(i), query, commands);
        // Only changes reach the view: every call would make it lay its rows out again.
        if (item->isHidden() != (matches == 0))
            item->setHidden(matches == 0);
        if (matches > 0 && !item->isExpanded())
            item->setExpanded(true);
        return matches;
    }

    const QString text = item->text(0);
    const QString key = item->data(0, commandKeyRole).toString();
    QString original = item->data(0, savedTextRole).toString();
    if (original.isEmpty()) {
        item->setData(0, savedTextRole, text);
        original = text;
    }
    const bool match = leafMatches(text, key, query, commands, searchInitials);
    // A member shown without its class name gets the class back while it matches, so that
    // members of different classes can be told apart in the filtered tree.
    if (match && text != key && key.contains(QLatin1Char('.'))) {
        const QString shown
            = QStringLiteral("%1 (%2)").arg(original, key.left(key.indexOf(QLatin1Char('.'))));
        if (shown != text)
            item->setText(0, shown);
    }
    if (item->isHidden() != !match)
        item->setHidden(!match);
    return match ? 1 : 0;
}

void CommandLibrary::clearFilter(QTreeWidgetItem *item)
{
    if (item->isHidden())
        item->setHidden(false);
    if (item->isExpanded())
        item->setExpanded(false);
    const QString original = item->data(0, savedTextRole).toString();
    if (!original.isEmpty() && original != item->text(0))
        item->setText(0, original);
    for (int i = 0; i < item->childCount(); ++i)
        clearFilter(item->child(i));
}

bool CommandLibrary::eventFilter(QObject *watched, QEvent *event)
{
    if (tree && (watched == tree || watched == tree->viewport())) {
        if (event->type() == QEvent::FocusOut)
            clearLinkHighlight();
        if (watched == tree->viewport() && event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                if (mouse->modifiers() & Qt::ControlModifier) {
                    QTreeWidgetItem *item = tree->itemAt(mouse->pos());
                    if (item) {
                        // Centring now would move another item under the pointer before the
                        // tree handles this press and its release, and the click would select
                        // and publish that one; the item is centred once the click is over.
                        linkScrollPending = true;
                        highlightLinkItem(item);
                    } else {
                        clearLinkHighlight();
                    }
                } else {
                    clearLinkHighlight();
                }
            }
        }
        if (watched == tree->viewport() && event->type() == QEvent::MouseButtonRelease
            && linkScrollPending) {
            linkScrollPending = false;
            QTimer::singleShot(0, this, [this] {
                if (linkItem)
                    tree->scrollToItem(linkItem, QAbstractItemView::PositionAtCenter);
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CommandLibrary::highlightLinkItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    clearLinkHighlight();
    linkItem = item;
    if (!item->data(0, savedForegroundRole).isValid())
        item->setData(0, savedForegroundRole, item->foreground(0).color().name());
    linkItemHadForeground = item->data(0, Qt::ForegroundRole).isValid();
    item->setForeground(0, QBrush(linkColour()));
    QFont font = item->font(0);
    font.setUnderline(true);
    item->setFont(0, font);
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree->setCurrentItem(item);
    if (!linkScrollPending)
        tree->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    linkTimer->start();
}

void CommandLibrary::clearLinkHighlight()
{
    if (!linkItem)
        return;
    QFont font = linkItem->font(0);
    font.setUnderline(false);
    linkItem->setFont(0, font);
    const QVariant saved = linkItem->data(0, savedForegroundRole);
    linkItem->setData(0, savedForegroundRole, QVariant());
    if (saved.isValid() && saved.canConvert<QString>()) {
        const QString name = saved.toString();
        if (!linkItemHadForeground) {
            // The item had no colour of its own: drop the link colour so that the tree's text
            // colour applies again (a solid brush of the default brush's colour would be black).
            linkItem->setData(0, Qt::ForegroundRole, QVariant());
        } else if (!name.isEmpty()) {
            linkItem->setForeground(0, QBrush(QColor(name)));
        }
    } else {
        linkItem->setForeground(0, QBrush(QColor(QStringLiteral("#ffffff"))));
    }
    linkItem = nullptr;
    linkTimer->stop();
}

void CommandLibrary::onLinkTimerTimeout()
{
    if (!linkItem) {
        linkTimer->stop();
        return;
    }
    // Asked of the platform, not taken from the last input event: Ctrl may be released while
    // another window has the keyboard.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        return;
    clearLinkHighlight();
}
