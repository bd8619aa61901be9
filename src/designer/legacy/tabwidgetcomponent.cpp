/*
 * Previews a tabbed container and keeps track of which child items belong to which page. The
 * titles, the per-page child lists and the current index describe the same pages, so methods that
 * change them also write the matching bag entries. Children of pages other than the current one
 * are hidden, not removed. The layout functions turn size, tab side and page count into tab
 * rectangles for painting; the top and bottom ones also serve tabAt, so a click finds the tab that
 * was drawn there. The child lists hold guarded pointers, which become null when an item is
 * deleted.
 */
#include "tabwidgetcomponent.h"

#include <algorithm>

#include "previewstyle.h"

#include <QGuiApplication>
#include <QPainter>

using namespace LegacyPreview;

namespace {

constexpr qreal barHeight = 25; // top and bottom tab bars
constexpr qreal sideWidth = 60; // left and right tab bars
// Height of one tab in a left or right bar.
constexpr qreal sideRow = 30;
// Length kept free at the end of the bar for the scroll arrows when the tabs do not fit.
constexpr int arrowBox = 26;
// A design file asks for its page count; more pages than this are not made (a foreign file's
// count of millions would fill the memory).
constexpr int maxPages = 1000;

// The first three names serve both the property bag and the map exchanged through tabData and
// setTabData. The last is a property of the child items, holding the number of their page.
const QString keyTabCount = QStringLiteral("tabCount");
const QString keyCurrentIndex = QStringLiteral("currentIndex");
const QString keyTabTitles = QStringLiteral("tabTitles");
const QString keyPageIndex = QStringLiteral("_tabPageIndex");

// Draws the rectangle's frame: (x, y, w - 1, h - 1) in #ADADAD.
void frame(QPainter *painter, const QRectF &r)
{
    painter->setPen(pen(QColor(0xAD, 0xAD, 0xAD)));
    painter->setBrush(Qt::NoBrush);
    // One less in width and height because a one-pixel outline is drawn past the right and bottom
    // edges of its rectangle.
    painter->drawRect(QRectF(r.x(), r.y(), r.width() - 1, r.height() - 1));
}

void filledPanel(QPainter *painter, const QRectF &r, const QColor &fill)
{
    // Filling comes first; the other way round the fill would cover the frame.
    fillRect(painter, r, fill);
    frame(painter, r);
}

// The text is centred in r but shortened to the separate width, which lets callers keep a margin.
// Very narrow tabs can make that width negative, hence the lower limit of 0.
void drawTitle(QPainter *painter, const QRectF &r, const QString &title, qreal width)
{
    painter->setPen(pen(Qt::black));
    const QString elided
        = painter->fontMetrics().elidedText(title, Qt::ElideRight, int(qMax<qreal>(width, 0)));
    painter->drawText(r, Qt::AlignCenter, elided);
}

} // namespace

TabWidgetComponent::TabWidgetComponent()
    : ComponentWidget(ZQ::TabWidget)
{
    initDefaultProperties();
}

void TabWidgetComponent::initDefaultProperties()
{
    ComponentWidget::initDefaultProperties();
    auto &b = bag();
    // The settings are stored under Chinese and English keys with the same starting values. The
    // methods below read and update the English ones.
    b.insert(QStringLiteral("标签位置"), QStringLiteral("上方"));
    b.insert(QStringLiteral("标签总数"), 2);
    b.insert(QStringLiteral("当前页索引"), 0);
    b.insert(QStringLiteral("标签可关闭"), false);
    b.insert(QStringLiteral("标签可移动"), false);
    b.insert(QStringLiteral("标签形状"), QStringLiteral("圆角"));
    b.insert(QStringLiteral("文档模式"), false);
    b.insert(QStringLiteral("标签栏自动隐藏"), false);
    b.insert(QStringLiteral("标签标题"), QStringLiteral("页面1;页面2"));
    b.insert(QStringLiteral("tabPosition"), QStringLiteral("上方"));
    b.insert(keyTabCount, 2);
    b.insert(keyCurrentIndex, 0);
    b.insert(QStringLiteral("tabClosable"), false);
    b.insert(QStringLiteral("tabMovable"), false);
    b.insert(QStringLiteral("tabShape"), QStringLiteral("圆角"));
    b.insert(QStringLiteral("documentMode"), false);
    b.insert(QStringLiteral("tabBarAutoHide"), false);
    b.insert(keyTabTitles, QStringLiteral("页面1;页面2"));
    b.insert(QStringLiteral("标签背景色"), QStringLiteral("#f0f0f0"));
    b.insert(QStringLiteral("选中标签背景色"), QStringLiteral("#ffffff"));
    b.insert(QStringLiteral("标签文字颜色"), QStringLiteral("#000000"));
    b.insert(QStringLiteral("选中标签文字颜色"), QStringLiteral("#0078d4"));
    b.insert(QStringLiteral("标签栏高度"), 30);
    b.insert(QStringLiteral("标签最小宽度"), 80);
    b.insert(QStringLiteral("标签最大宽度"), 200);
    resize(300, 200);
    // These members have to agree with the bag entries above: two pages, two titles, two empty
    // child lists, the first page current.
    m_currentIndex = 0;
    m_titles = QStringList {QStringLiteral("页面1"), QStringLiteral("页面2")};
    m_pageChildren = {{}, {}};
}

// --- pages ---

void TabWidgetComponent::setCurrentIndex(int index)
{
    // Selecting the page that is already current emits nothing, so a receiver that answers the
    // signal by setting the same index does not start a loop.
    if (index < 0 || index >= pageCount() || index == m_currentIndex)
        return;
    m_currentIndex = index;
    // The bag and the visibility are brought up to date before the signal, so receivers already
    // find the new page in place.
    bag().insert(keyCurrentIndex, index);
    updatePageVisibility();
    update();
    emit currentTabChanged(index);
}

void TabWidgetComponent::addTab(const QString &title)
{
    // A title and a child list are added together to keep the two lists in step. The current page
    // stays as it is.
    m_titles.append(title);
    m_pageChildren.append(QList<QPointer<ComponentWidget>>());
    bag().insert(keyTabCount, pageCount());
    syncTabTitlesProperty();
    update();
    emit tabAdded(pageCount() - 1);
}

void TabWidgetComponent::insertTab(int index, const QString &title)
{
    // Out-of-range positions are moved to the nearest end: -1 inserts at the front, and a too
    // large index appends.
    const int at = qBound(0, index, pageCount());
    // Limited again by the title list's own length, since inserting past a list's end is not
    // allowed.
    m_titles.insert(qMin(at, m_titles.size()), title);
    m_pageChildren.insert(at, QList<QPointer<ComponentWidget>>());
    bag().insert(keyTabCount, pageCount());
    // The page being shown moves up by one when the new page lands at or before it. With page 1
    // current, inserting at 1 makes the current index 2, so the same children stay visible and no
    // currentTabChanged is needed.
    if (m_currentIndex >= at) {
        ++m_currentIndex;
        bag().insert(keyCurrentIndex, m_currentIndex);
    }
    syncTabTitlesProperty();
    update();
    emit tabAdded(at);
}

// Takes a page out and hands its children to the caller. They are neither deleted nor given
// another parent here, so the caller decides what becomes of them. An empty list comes back for an
// invalid index and for the last remaining page, which is kept, but also for a page that had no
// children.
QList<ComponentWidget *> TabWidgetComponent::removeTab(int index)
{
    if (index < 0 || index >= pageCount() || pageCount() <= 1)
        return {};
    // Has to be collected before the page's list goes away.
    const QList<ComponentWidget *> removed = pageChildren(index);
    if (index < m_titles.size())
        m_titles.removeAt(index);
    m_pageChildren.removeAt(index);
    bag().insert(keyTabCount, pageCount());
    // With three pages and page 2 current, removing page 2 or page 0 leaves page 1 current.
    // Removing the current page from the middle keeps the index, which then names the page that
    // followed.
    if (m_currentIndex >= pageCount())
        m_currentIndex = pageCount() - 1;
    else if (index < m_currentIndex)
        --m_currentIndex;
    bag().insert(keyCurrentIndex, m_currentIndex);
    // The pages after the removed one moved down: their items' page numbers follow.
    for (int page = index; page < pageCount(); ++page) {
        for (ComponentWidget *child : pageChildren(page)) {
            // Only children that already carry the page number get a new one; the others are not
            // given the property.
            if (child->properties().contains(keyPageIndex))
                child->setProperty(keyPageIndex, page);
        }
    }
    syncTabTitlesProperty();
    // The current index may name a different page now, whose children have been hidden until this
    // point.
    updatePageVisibility();
    update();
    emit tabRemoved(index);
    return removed;
}

QString TabWidgetComponent::tabTitle(int index) const
{
    // An index out of range gives an empty string.
    return m_titles.value(index);
}

void TabWidgetComponent::setTabTitle(int index, const QString &title)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_titles[index] = title;
    syncTabTitlesProperty();
    update();
}

// Moves an item onto a page while keeping its place in the scene where possible. Bad arguments are
// turned away before anything changes, so the child then stays on its old page.
void TabWidgetComponent::addChildToPage(int page, ComponentWidget *child)
{
    if (page < 0 || page >= pageCount() || !child)
        return;
    // Taking the child off all pages first means it cannot be listed twice, even when it is added
    // again to the same page.
    for (auto &children : m_pageChildren)
        children.removeAll(child);
    // Read before the parent changes: setParentItem keeps the item's local position, which would
    // then count from the new parent and make the item jump.
    const QPointF scene = child->scenePos();
    m_pageChildren[page].append(child);
    child->setParentItem(this);
    QPointF local = mapFromScene(scene);
    const QRectF content = pageContentRect();
    // An item that would start under a top or left bar is moved 5 pixels into the page. With tabs
    // on top, a local y of 10 becomes 25 + 5 = 30. The right and bottom edges set no limit.
    if (local.x() < content.left())
        local.setX(content.x() + 5);
    if (local.y() < content.top())
        local.setY(content.y() + 5);
    child->setPos(local);
    child->setVisible(page == m_currentIndex);
}

// Only records that the child belongs to the page. Unlike addChildToPage it leaves parent,
// position and visibility alone and does not look for the child on other pages.
void TabWidgetComponent::appendPageChild(int page, ComponentWidget *child)
{
    if (page < 0 || page >= pageCount() || !child || m_pageChildren[page].contains(child))
        return;
    m_pageChildren[page].append(child);
}

void TabWidgetComponent::removeChildFromPages(const ComponentWidget *child)
{
    for (auto &children : m_pageChildren) {
        // Compares raw pointers because the argument is const. A null argument matches the entries
        // whose item has been deleted, and so clears those out.
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [child](const QPointer<ComponentWidget> &entry) {
                                          return entry.data() == child;
                                      }),
                       children.end());
    }
}

// Gives the first page that lists the child, or -1 when none does.
int TabWidgetComponent::pageOf(const ComponentWidget *child) const
{
    for (int page = 0; page < m_pageChildren.size(); ++page) {
        for (const QPointer<ComponentWidget> &entry : m_pageChildren.at(page)) {
            if (entry.data() == child)
                return page;
        }
    }
    return -1;
}

QList<ComponentWidget *> TabWidgetComponent::pageChildren(int page) const
{
    QList<ComponentWidget *> children;
    if (page < 0 || page >= pageCount())
        return children;
    for (const QPointer<ComponentWidget> &child : m_pageChildren[page]) {
        // Entries whose item has been deleted are skipped, so a place in this result need not be
        // the same place in the stored list.
        if (child)
            children.append(child.data());
    }
    return children;
}

void TabWidgetComponent::updatePageVisibility()
{
    for (int page = 0; page < pageCount(); ++page) {
        for (ComponentWidget *child : pageChildren(page))
            child->setVisible(page == m_currentIndex);
    }
}

void TabWidgetComponent::syncTabTitlesProperty()
{
    // The bag holds the titles as one string, such as "页面1;页面2", in the form the defaults use.
    bag().insert(keyTabTitles, m_titles.join(QLatin1Char(';')));
}

// Describes the pages for storing. The titles are a real list here, not the joined string of the
// bag, and the children are given by their ids. A page without children still adds an empty list,
// so a position in tabChildren is a page number.
QVariantMap TabWidgetComponent::tabData() const
{
    QVariantList children;
    for (int page = 0; page < pageCount(); ++page) {
        QStringList ids;
        for (const ComponentWidget *child : pageChildren(page))
            ids << child->componentId();
        children << ids;
    }
    return {{keyTabCount, pageCount()},
            {keyCurrentIndex, m_currentIndex},
            {keyTabTitles, m_titles},
            {QStringLiteral("tabChildren"), children}};
}

// Restores count, current page and titles from such a map. The tabChildren entry is not read here,
// so putting the children on their pages is left to the caller. No tab signal is emitted.
void TabWidgetComponent::setTabData(const QVariantMap &data)
{
    // A tab widget has at least one page (its last one cannot be removed), and its current
    // index names one of them: a file's 0 pages or index 7 would take children no page shows.
    const int count = qBound(1, data.value(keyTabCount, 2).toInt(), maxPages);
    // Depends on the count being limited first: with 3 pages, index 7 becomes 2.
    m_currentIndex = qBound(0, data.value(keyCurrentIndex, 0).toInt(), count - 1);
    m_titles = data.value(keyTabTitles).toStringList();
    // Pages are added or dropped at the end, so those that remain keep their children. Dropping a
    // list forgets its items without deleting them, as guarded pointers do not own what they point
    // to.
    while (m_pageChildren.size() < count)
        m_pageChildren.append(QList<QPointer<ComponentWidget>>());
    while (m_pageChildren.size() > count)
        m_pageChildren.removeLast();
    // Fills in missing titles by position: three pages with one stored title get "页面2" and "页面3"
    // for the rest.
    while (m_titles.size() < count)
        m_titles.append(QStringLiteral("页面%1").arg(m_titles.size() + 1));
    bag().insert(keyTabCount, count);
    bag().insert(keyCurrentIndex, m_currentIndex);
    syncTabTitlesProperty();
}

// --- tab bar layouts ---

TabWidgetComponent::Side TabWidgetComponent::side() const
{
    // The words mean top, bottom and left. Any other text, or a missing entry, counts as right.
    const QString position = properties().value(QStringLiteral("tabPosition")).toString();
    if (position == QStringLiteral("上方"))
        return Side::Top;
    if (position == QStringLiteral("下方"))
        return Side::Bottom;
    if (position == QStringLiteral("左侧"))
        return Side::Left;
    return Side::Right;
}

// The area the bar leaves free. At the default size of 300 by 200, tabs on top leave (0, 25, 300,
// 175) and tabs on the left leave (60, 0, 240, 200).
QRectF TabWidgetComponent::pageContentRect() const
{
    const qreal w = size().width(), h = size().height();
    switch (side()) {
    case Side::Top:
        return QRectF(0, barHeight, w, h - barHeight);
    case Side::Bottom:
        return QRectF(0, 0, w, h - barHeight);
    case Side::Left:
        return QRectF(sideWidth, 0, w - sideWidth, h);
    case Side::Right:
        break;
    }
    return QRectF(0, 0, w - sideWidth, h);
}

// One width per title: the text plus 16 for margins, and at least 40. A title 50 pixels wide gets
// a tab of 66.
QList<int> TabWidgetComponent::tabWidths(const QFont &font) const
{
    const QFontMetrics metrics(font);
    QList<int> widths;
    for (const QString &title : m_titles)
        widths << qMax(metrics.horizontalAdvance(title) + 16, 40);
    return widths;
}

TabWidgetComponent::BarLayout TabWidgetComponent::topLayout(const QFont &font) const
{
    BarLayout layout;
    const QList<int> widths = tabWidths(font);
    // Summed in 64 bits because a design file can bring many long titles.
    qint64 total = 0;
    for (const int w : widths)
        total += w;
    const qreal width = size().width();
    layout.overflow = total > int(width);
    // When the tabs do not fit, the arrow box takes its 26 pixels from the right end.
    layout.available = layout.overflow ? int(width - arrowBox) : int(width);
    int x = 0;
    for (int i = 0; i < pageCount(); ++i) {
        const int w = i < widths.size() ? widths[i] : 60;
        // The first tab that would cross the limit ends the row; tabs are not cut here. Five tabs
        // of 66 in a width of 300 need 330, so 274 is available: four fit, ending at 264, and
        // allFit becomes false.
        if (x + w > layout.available) {
            layout.allFit = false;
            break;
        }
        layout.tabs.append({QRectF(x, 0, w, barHeight), i});
        x += w;
    }
    return layout;
}

// Bottom tabs share the bar equally, whatever their titles. Overflow is judged at 80 per tab, but
// the width may then shrink to 30. Four pages in 300 overflow, leaving 274 and tabs of 68; two
// pages get 150 each.
TabWidgetComponent::BarLayout TabWidgetComponent::bottomLayout() const
{
    BarLayout layout;
    const qreal width = size().width(), height = size().height();
    const int count = pageCount();
    layout.overflow = qint64(count) * 80 > width;
    layout.available = layout.overflow ? int(width - arrowBox) : int(width);
    layout.tabWidth = count < 1 ? 80 : qMax(layout.available / count, 30);
    // Unlike the top row, the last tab is cut to fit. Twenty pages in a width of 300 get tabs of
    // 30, of which ten start before 274, the tenth being 4 wide.
    for (int i = 0; i < count && i * layout.tabWidth < layout.available; ++i) {
        const int x = i * layout.tabWidth;
        layout.tabs.append(
            {QRectF(x, height - barHeight, qMin(layout.tabWidth, layout.available - x), barHeight),
             i});
    }
    return layout;
}

// Rows of fixed height from the top down, the last one cut to fit. Seven pages in a height of 200
// need 210, so 174 is available and six rows are laid out, the sixth 24 high.
TabWidgetComponent::BarLayout TabWidgetComponent::sideLayout(Side side) const
{
    BarLayout layout;
    const qreal width = size().width(), height = size().height();
    const int count = pageCount();
    layout.overflow = qint64(count) * sideRow > height;
    layout.available = layout.overflow ? int(height - arrowBox) : int(height);
    const qreal x = side == Side::Left ? 0 : width - sideWidth;
    for (int i = 0; i < count && i * sideRow < layout.available; ++i) {
        const qreal y = i * sideRow;
        layout.tabs.append({QRectF(x, y, sideWidth, qMin(sideRow, layout.available - y)), i});
    }
    return layout;
}

// --- hit tests ---

bool TabWidgetComponent::isInTabBar(const QPointF &p) const
{
    const qreal w = size().width(), h = size().height();
    // A side bar counts as bar only as far down as its rows, and for at most ten of them, so 300
    // pixels.
    const qreal rows = qMin(pageCount(), 10) * sideRow;
    switch (side()) {
    case Side::Top:
        return p.y() >= 0 && p.y() <= barHeight && p.x() >= 0 && p.x() <= w;
    case Side::Bottom:
        return p.y() >= h - barHeight && p.y() <= h && p.x() >= 0 && p.x() <= w;
    case Side::Left:
        return p.x() >= 0 && p.x() <= sideWidth && p.y() >= 0 && p.y() <= rows;
    case Side::Right:
        break;
    }
    return p.x() >= w - sideWidth && p.x() <= w && p.y() >= 0 && p.y() <= rows;
}

// Gives the page whose tab lies under the point, or -1 when there is none.
int TabWidgetComponent::tabAt(const QPointF &p) const
{
    const qreal w = size().width(), h = size().height();
    const Side s = side();
    if (s == Side::Top) {
        if (p.y() < 0 || p.y() > barHeight)
            return -1;
        // Measured with the application's font, as the canvas has no painter at hand.
        const BarLayout layout = topLayout(QGuiApplication::font());
        // The strip from here on belongs to the arrow box, not to a tab.
        if (layout.overflow && p.x() >= layout.available)
            return -1;
        for (const Tab &tab : layout.tabs) {
            // The left edge belongs to the tab and the right edge does not, so a point on the line
            // between two tabs finds only the right-hand one.
            if (tab.rect.left() <= p.x() && p.x() < tab.rect.right())
                return tab.page;
        }
        return -1;
    }
    if (s == Side::Bottom) {
        if (p.y() < h - barHeight || p.y() > h)
            return -1;
        const BarLayout layout = bottomLayout();
        // Ruling out a zero width here protects the division below.
        if (p.x() < 0 || p.x() >= layout.available || layout.tabWidth <= 0)
            return -1;
        // Equal widths allow a division instead of a search: x = 150 with tabs of 68 is page 2.
        // Four such tabs end at 272, so x = 273 gives page 4, which does not exist, and the result
        // is -1.
        const int page = int(p.x() / layout.tabWidth);
        return page < pageCount() ? page : -1;
    }
    const qreal left = s == Side::Left ? 0 : w - sideWidth;
    if (p.x() < left || p.x() > left + sideWidth)
        return -1;
    // Rows are 30 high, so y = 95 falls in row 3. A row past the last page gives -1.
    const int page = int(p.y() / sideRow);
    return page >= 0 && page < pageCount() ? page : -1;
}

// --- painting ---

void TabWidgetComponent::paintSideTabs(QPainter *painter, const BarLayout &layout, qreal x)
{
    for (const Tab &tab : layout.tabs) {
        filledPanel(painter, tab.rect,
                    tab.page == m_currentIndex ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
        // A page without a title gets one with its number, counted from 1 for the reader.
        const QString title = tab.page < m_titles.size() ? m_titles[tab.page]
                                                         : QStringLiteral("页%1").arg(tab.page + 1);
        drawTitle(painter, tab.rect, title, sideWidth - 6);
    }
    // The arrow box follows the space given to the rows. The layout does not carry the bar's left
    // edge, so the caller passes it as x.
    if (layout.overflow)
        filledPanel(painter, QRectF(x, layout.available, sideWidth, arrowBox),
                    QColor(0xF0, 0xF0, 0xF0));
}

void TabWidgetComponent::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *)
{
    const QRectF r = boundingRect();
    const qreal w = r.width(), h = r.height();
    const QColor grey(0xF0, 0xF0, 0xF0);
    // The grey ground covers the whole widget first. What the tabs and the white page panel leave
    // open shows it.
    filledPanel(painter, r, grey);
    const auto titleOf = [this](int page) {
        return page < m_titles.size() ? m_titles[page] : QStringLiteral("页面%1").arg(page + 1);
    };

    switch (side()) {
    case Side::Top: {
        // Tab widths depend on the font. tabAt measures with the application's font, so drawn tabs
        // and clickable areas match as long as the painter uses the same one.
        const BarLayout layout = topLayout(painter->font());
        for (const Tab &tab : layout.tabs) {
            const bool current = tab.page == m_currentIndex;
            fillRect(painter, tab.rect, current ? QColor(Qt::white) : grey);
            // The current tab's blue line goes on before the frame, whose top edge then runs over
            // it.
            if (current) {
                painter->setPen(pen(QColor(0x00, 0x78, 0xD7), 2));
                painter->drawLine(QPoint(int(tab.rect.x() + 1), 1),
                                  QPoint(int(tab.rect.x() + tab.rect.width() - 1), 1));
            }
            frame(painter, tab.rect);
            drawTitle(painter, tab.rect, titleOf(tab.page), tab.rect.width() - 6);
        }
        if (properties().value(QStringLiteral("tabClosable")).toBool()) {
            painter->setPen(pen(QColor(0x80, 0x80, 0x80)));
            for (const Tab &tab : layout.tabs) {
                // The close cross is 10 by 10, stops 4 short of the tab's right edge and is
                // centred on the bar's middle, 12.5. It comes in a second pass, on top of the
                // titles.
                const qreal x0 = tab.rect.x() + tab.rect.width() - 14;
                painter->drawLine(QPointF(x0, 7.5), QPointF(x0 + 10, 17.5));
                painter->drawLine(QPointF(x0, 17.5), QPointF(x0 + 10, 7.5));
            }
        }
        if (layout.overflow) {
            filledPanel(painter, QRectF(layout.available, 0, arrowBox, barHeight), grey);
            const qreal cy = 12.5;
            const QColor dim(0xB4, 0xB4, 0xB4);
            painter->setPen(pen(dim, 1.5));
            // The 26-pixel box holds two arrows, centred in its halves at 6.5 and 19.5. The left
            // one is always dim because the layout always starts at page 0; the right one turns
            // dark when some tabs did not fit.
            qreal q = layout.available + 6.5;
            painter->drawLine(QPointF(q + 3, cy - 4), QPointF(q - 1, cy));
            painter->drawLine(QPointF(q - 1, cy), QPointF(q + 3, cy + 4));
            painter->setPen(pen(layout.allFit ? dim : QColor(0x28, 0x28, 0x28), 1.5));
            q = layout.available + 19.5;
            painter->drawLine(QPointF(q - 3, cy - 4), QPointF(q + 1, cy));
            painter->drawLine(QPointF(q + 1, cy), QPointF(q - 3, cy + 4));
        }
        filledPanel(painter, QRectF(0, barHeight, w, h - barHeight), Qt::white);
        break;
    }
    case Side::Bottom: {
        filledPanel(painter, QRectF(0, 0, w, h - barHeight), Qt::white);
        const BarLayout layout = bottomLayout();
        for (const Tab &tab : layout.tabs) {
            filledPanel(painter, tab.rect, tab.page == m_currentIndex ? QColor(Qt::white) : grey);
            drawTitle(painter, tab.rect, titleOf(tab.page), int(tab.rect.width()) - 6);
        }
        if (layout.overflow) {
            // Starts where the space for tabs ends, the same limit from which tabAt no longer
            // reports a page.
            const QRectF box(layout.available, h - barHeight, arrowBox, barHeight);
            filledPanel(painter, box, grey);
            painter->setPen(pen(QColor(0x50, 0x50, 0x50)));
            const int cx = int(box.center().x()), cy = int(box.center().y());
            painter->drawLine(cx - 4, cy, cx, cy - 4);
            painter->drawLine(cx, cy + 4, cx + 4, cy);
        }
        break;
    }
    case Side::Left:
        // The x given here has to match the one sideLayout uses for this side, or the arrow box
        // would not line up with the tabs.
        paintSideTabs(painter, sideLayout(Side::Left), 0);
        filledPanel(painter, QRectF(sideWidth, 0, w - sideWidth, h), Qt::white);
        break;
    case Side::Right:
        filledPanel(painter, QRectF(0, 0, w - sideWidth, h), Qt::white);
        paintSideTabs(painter, sideLayout(Side::Right), w - sideWidth);
        break;
    }
}
