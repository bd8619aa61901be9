#pragma once

// The tab control: a container item with pages, each with a title and the items placed on it;
// only the current page's items are visible. The canvas switches pages on a click into the tab
// bar, offers the page commands in its own menu and attaches items to the page under them, all
// through the operations here; the design-file writer and reader keep the pages through
// tabData and setTabData.

#include "componentwidget.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class TabWidgetComponent : public ComponentWidget
{
    Q_OBJECT

public:
    TabWidgetComponent();

    int pageCount() const { return m_pageChildren.size(); }
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    void addTab(const QString &title);
    void insertTab(int index, const QString &title);
    // Removes the page (not the last one) and returns the items that were on it, still child
    // items of the tab widget: the caller removes them. Items of later pages move down one
    // page, and their "_tabPageIndex" follows.
    QList<ComponentWidget *> removeTab(int index);
    QString tabTitle(int index) const;
    void setTabTitle(int index, const QString &title);
    QStringList tabTitles() const { return m_titles; }

    void addChildToPage(int page, ComponentWidget *child);
    QList<ComponentWidget *> pageChildren(int page) const;
    // For the design-file reader, which re-attaches loaded items itself: appends the item to
    // the page's list unless it is there already.
    void appendPageChild(int page, ComponentWidget *child);
    // Drops the item from every page's list (its parent item stays as it is).
    void removeChildFromPages(const ComponentWidget *child);
    // The page whose list holds the item, -1 when none.
    int pageOf(const ComponentWidget *child) const;

    // The page area for the current "tabPosition", in item coordinates.
    QRectF pageContentRect() const;
    bool isInTabBar(const QPointF &point) const;
    // The page whose tab lies under the point, -1 when none.
    int tabAt(const QPointF &point) const;

    // "tabCount", "currentIndex", "tabTitles" and "tabChildren" (per page the componentId of
    // every item on it).
    QVariantMap tabData() const;
    void setTabData(const QVariantMap &data);

signals:
    void currentTabChanged(int index);
    void tabAdded(int index);
    void tabRemoved(int index);

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option) override;
    void initDefaultProperties() override;

private:
    enum class Side { Top, Bottom, Left, Right };
    struct Tab
    {
        QRectF rect;
        int page = 0;
    };
    struct BarLayout
    {
        QList<Tab> tabs;
        bool overflow = false; // the 26-pixel arrow box is reserved
        int available = 0; // width (top, bottom) or height (sides) the tabs may use
        int tabWidth = 0; // bottom: the width of every tab
        bool allFit = true; // top: every page's tab fits
    };

    Side side() const;
    QList<int> tabWidths(const QFont &font) const;
    BarLayout topLayout(const QFont &font) const;
    BarLayout bottomLayout() const;
    BarLayout sideLayout(Side side) const;
    void updatePageVisibility();
    void syncTabTitlesProperty();
    void paintSideTabs(QPainter *painter, const BarLayout &layout, qreal x);

    int m_currentIndex = 0;
    QStringList m_titles;
    // Guarded: an item the canvas deleted drops out of its page.
    QList<QList<QPointer<ComponentWidget>>> m_pageChildren;
};
