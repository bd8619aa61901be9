/*
 * Computes the pixel boxes of a tree of flex nodes. Setters only store sanitised settings;
 * calculateLayout sizes the root from its style or the available space, and layoutChildren then
 * works down the tree. For each container it gathers base sizes, breaks the children into lines,
 * resolves main sizes, finds cross sizes, and finally places each child and recurses into it. The
 * order matters: a child's width and height must be written before its own children are laid out,
 * because they are read as the container size. contentSize is the upward counterpart, asking
 * descendants how much room they want when no style size is set.
 */
#include "flexnode.h"

#include <algorithm>
#include <cmath>

namespace ZQFlex {

namespace {

// NaN and infinity become 1, as does 0.4, so a size that passed through here can't be confused
// with the negative "unset" marker.
float atLeastOne(float value)
{
    return std::isfinite(value) && value >= 1 ? value : 1;
}

float nonNegative(float value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

} // namespace

// One child during its container's layout, in main and cross terms.
struct Node::Item
{
    Node *node = nullptr;
    float base = 0; // flex base size
    float hypothetical = 0; // base within the main-axis limits
    float target = 0; // main size being resolved
    float unclamped = 0; // this round's share before the limits
    float marginMain = 0; // both main-axis margins
    float cross = 0; // used cross size
    // Once true, target is final: free space then counts target instead of base, and later rounds
    // skip the item.
    bool frozen = false;
    float outerHypothetical() const { return hypothetical + marginMain; }
};

Node::Node() = default;
Node::~Node() = default;

void Node::setWidth(float width)
{
    m_styleWidth = atLeastOne(width);
}
void Node::setHeight(float height)
{
    m_styleHeight = atLeastOne(height);
}
void Node::setMinWidth(float value)
{
    m_minWidth = nonNegative(value);
}
void Node::setMaxWidth(float value)
{
    // A stored limit is 0 or more, while the absence of a limit is the initial negative value.
    // Setting 0 is therefore a real cap of 0, not a way to remove the limit.
    m_maxWidth = nonNegative(value);
}
void Node::setMinHeight(float value)
{
    m_minHeight = nonNegative(value);
}
void Node::setMaxHeight(float value)
{
    m_maxHeight = nonNegative(value);
}
void Node::setDirection(Direction direction)
{
    m_direction = direction;
}
void Node::setJustifyContent(Justify justify)
{
    m_justify = justify;
}
void Node::setAlignItems(Align align)
{
    m_align = align;
}
void Node::setWrap(bool wrap)
{
    m_wrap = wrap;
}
void Node::setPadding(Edge edge, float value)
{
    m_padding[edge] = nonNegative(value);
}
void Node::setMargin(Edge edge, float value)
{
    m_margin[edge] = nonNegative(value);
}
void Node::setGrow(float grow)
{
    m_grow = nonNegative(grow);
}
void Node::setShrink(float shrink)
{
    m_shrink = nonNegative(shrink);
}

void Node::insertChild(std::unique_ptr<Node> child, std::size_t index)
{
    if (!child)
        return;
    // Clamping keeps the iterator at or before end(), so an oversized index appends.
    index = std::min(index, m_children.size());
    m_children.insert(m_children.begin() + std::ptrdiff_t(index), std::move(child));
}

float Node::clampSize(bool horizontal, float value) const
{
    // CSS: max first, then min (min wins when they conflict).
    const float max = horizontal ? m_maxWidth : m_maxHeight;
    // The minimum is 0 unless set, so the result is not negative. With min 50 and max 30, a value
    // of 40 goes to 30 and then up to 50.
    const float min = horizontal ? m_minWidth : m_minHeight;
    if (max >= 0)
        value = std::min(value, max);
    return std::max(value, min);
}

// Recurses until it meets a style size or a childless node, which yields just its padding. The
// node's own limits and margins are left out; the caller applies them, as the loop does for each
// child. A row with children 30 and 50 wide, no margins and padding 5 on each side asks for 90 in
// width.
float Node::contentSize(bool horizontal) const
{
    const bool row = m_direction == Direction::Row;
    float size = 0;
    for (const auto &child : m_children) {
        float childSize = child->styleSize(horizontal);
        if (childSize < 0)
            childSize = child->contentSize(horizontal);
        childSize = child->clampSize(horizontal, childSize);
        childSize += horizontal ? child->m_margin[Left] + child->m_margin[Right]
                                : child->m_margin[Top] + child->m_margin[Bottom];
        // Along the main axis the children add up (one line); across it the largest counts.
        if (horizontal == row)
            size += childSize;
        else
            size = std::max(size, childSize);
    }
    return size
        + (horizontal ? m_padding[Left] + m_padding[Right] : m_padding[Top] + m_padding[Bottom]);
}

// The root's margins play no part here. Changing a setting or inserting a child leaves old results
// in place until this runs again, which overwrites the boxes from the root down.
void Node::calculateLayout(float availableWidth, float availableHeight)
{
    m_left = 0;
    m_top = 0;
    m_width = clampSize(true, m_styleWidth >= 0 ? m_styleWidth : atLeastOne(availableWidth));
    m_height = clampSize(false, m_styleHeight >= 0 ? m_styleHeight : atLeastOne(availableHeight));
    layoutChildren();
}

// Needs m_width and m_height to be final for this node. Positions are written relative to this
// node's box, so padding is added to them here.
void Node::layoutChildren()
{
    // Beyond this point there is at least one item and so at least one line, which the division by
    // lines.size() relies on.
    if (m_children.empty())
        return;
    const bool row = m_direction == Direction::Row;
    const Edge mainStart = row ? Left : Top;
    const Edge mainEnd = row ? Right : Bottom;
    const Edge crossStart = row ? Top : Left;
    const Edge crossEnd = row ? Bottom : Right;
    // Padding larger than the box leaves an inner size of 0 rather than a negative one.
    const float innerMain
        = std::max(0.f, (row ? m_width : m_height) - m_padding[mainStart] - m_padding[mainEnd]);
    const float innerCross
        = std::max(0.f, (row ? m_height : m_width) - m_padding[crossStart] - m_padding[crossEnd]);

    // Flex base and hypothetical main sizes (9.2, step 3).
    std::vector<Item> items;
    // The Item entries live for this call and borrow the nodes; ownership stays in m_children.
    items.reserve(m_children.size());
    for (const auto &child : m_children) {
        Item item;
        item.node = child.get();
        const float style = child->styleSize(row);
        item.base = style >= 0 ? style : child->contentSize(row);
        item.hypothetical = child->clampSize(row, item.base);
        item.marginMain = child->m_margin[mainStart] + child->m_margin[mainEnd];
        items.push_back(item);
    }

    // Lines (9.3): without wrap one line; with wrap as many items per line as fit, at least one.
    std::vector<std::pair<std::size_t, std::size_t>> lines; // [first, end)
    std::size_t first = 0;
    // Starting end at first + 1 puts an oversized item on a line of its own and guarantees
    // progress. With wrap, an inner size of 100 and outer sizes 40, 40 and 30, the first line
    // takes 80 and the third item starts a new line, since 110 would not fit.
    while (first < items.size()) {
        std::size_t end = first + 1;
        float used = items[first].outerHypothetical();
        while (end < items.size()
               && (!m_wrap || used + items[end].outerHypothetical() <= innerMain)) {
            used += items[end].outerHypothetical();
            ++end;
        }
        lines.emplace_back(first, end);
        first = end;
    }

    // Resolving the flexible lengths of each line (9.7).
    for (const auto &line : lines) {
        float outerSum = 0;
        for (std::size_t i = line.first; i < line.second; ++i)
            outerSum += items[i].outerHypothetical();
        // Decided once per line from the hypothetical sizes, so a line either grows or shrinks and
        // does not switch between rounds. An exact fit counts as shrinking, with nothing to
        // remove.
        const bool growing = outerSum < innerMain;
        for (std::size_t i = line.first; i < line.second; ++i) {
            Item &item = items[i];
            const float factor = growing ? item.node->m_grow : item.node->m_shrink;
            item.target = item.hypothetical;
            // Items that can't flex keep their hypothetical size: those with a zero factor, and
            // those whose limits already pushed them against the line's direction, such as a base
            // of 80 capped to 50 on a growing line.
            item.frozen = factor <= 0 || (growing && item.base > item.hypothetical)
                || (!growing && item.base < item.hypothetical);
        }
        // Unfrozen items count with their base size, not their last target, because each round
        // hands out the space afresh.
        auto freeSpace = [&] {
            float used = 0;
            for (std::size_t i = line.first; i < line.second; ++i)
                used += (items[i].frozen ? items[i].target : items[i].base) + items[i].marginMain;
            return innerMain - used;
        };
        // Taken after the inflexible items are frozen and before any round; the fractional-factor
        // rule below needs this starting value.
        const float initialFree = freeSpace();
        // Each round freezes at least one item, so the loop ends: a nonzero violation has some
        // item deviating in its direction, and a zero one freezes the rest.
        for (;;) {
            bool anyUnfrozen = false;
            float factorSum = 0;
            float scaledShrinkSum = 0;
            for (std::size_t i = line.first; i < line.second; ++i) {
                if (items[i].frozen)
                    continue;
                anyUnfrozen = true;
                factorSum += growing ? items[i].node->m_grow : items[i].node->m_shrink;
                // Shrinking is weighted by base size so that large items give up more. Bases 200
                // and 100 with shrink 1 in an inner size of 200 must lose 100: the first loses
                // 200/300 of it, about 66.7, and the second about 33.3.
                scaledShrinkSum += items[i].node->m_shrink * items[i].base;
            }
            if (!anyUnfrozen)
                break;
            float remaining = freeSpace();
            // Factors adding up to less than 1 claim just that fraction of the space. A lone item
            // with grow 0.5 and 100 free takes 50; dividing by factorSum alone would give it the
            // full 100.
            if (factorSum < 1 && std::fabs(initialFree * factorSum) < std::fabs(remaining))
                remaining = initialFree * factorSum;
            float violation = 0;
            for (std::size_t i = line.first; i < line.second; ++i) {
                Item &item = items[i];
                if (item.frozen)
                    continue;
                item.unclamped = item.base;
                if (growing && factorSum > 0)
                    item.unclamped += remaining * item.node->m_grow / factorSum;
                else if (!growing && scaledShrinkSum > 0)
                    item.unclamped
                        -= std::fabs(remaining) * item.node->m_shrink * item.base / scaledShrinkSum;
                item.target = item.node->clampSize(row, std::max(item.unclamped, 0.f));
                // Positive when minimums added size, negative when maximums removed it. Two items
                // of base 0 and grow 1 share 300, the first capped at 100: both get 150, the
                // violation is -50 and the first freezes at 100. The next round gives the second
                // the remaining 200.
                violation += item.target - item.unclamped;
            }
            // Freeze what overshot its limits (everything when nothing did) and go round again.
            for (std::size_t i = line.first; i < line.second; ++i) {
                Item &item = items[i];
                if (item.frozen)
                    continue;
                if (violation == 0 || (violation > 0 && item.target > item.unclamped)
                    || (violation < 0 && item.target < item.unclamped))
                    item.frozen = true;
            }
        }
    }

    // Cross sizes (9.4): hypothetical cross sizes, line sizes, align-content stretch, then
    // align-items stretch for items without a cross size.
    std::vector<float> lineCross(lines.size(), 0);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
            Node *node = items[i].node;
            const float style = node->styleSize(!row);
            // Measured from style or content, independent of the main size just resolved.
            // Stretching comes later because it needs the finished line sizes.
            items[i].cross = node->clampSize(!row, style >= 0 ? style : node->contentSize(!row));
            lineCross[l]
                = std::max(lineCross[l],
                           items[i].cross + node->m_margin[crossStart] + node->m_margin[crossEnd]);
        }
    }
    if (lines.size() == 1 && !m_wrap) {
        // Without wrap the single line spans the container even if an item is larger. A wrapping
        // container takes the other branch even with one line, so that line can stay larger than
        // the inner size.
        lineCross[0] = innerCross;
    } else {
        float sum = 0;
        for (float size : lineCross)
            sum += size;
        if (sum < innerCross) {
            // Lines share the spare room equally, whatever their size: lines of 20 and 40 in 100
            // become 40 and 60. Overfull lines are not reduced.
            const float extra = (innerCross - sum) / float(lines.size());
            for (float &size : lineCross)
                size += extra;
        }
    }

    // Main-axis and cross-axis alignment, then the children's own children.
    float lineOffset = m_padding[crossStart];
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::size_t count = lines[l].second - lines[l].first;
        float used = 0;
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i)
            used += items[i].target + items[i].marginMain;
        // Can be negative when items can't shrink enough. End and Center then shift the line out
        // past its start edge, while SpaceBetween falls back to the start.
        const float free = innerMain - used;
        float offset = 0;
        float between = 0;
        switch (m_justify) {
        case Justify::Start:
            break;
        case Justify::End:
            offset = free;
            break;
        case Justify::Center:
            offset = free / 2;
            break;
        case Justify::SpaceBetween:
            if (free > 0 && count > 1)
                between = free / float(count - 1);
            break;
        case Justify::SpaceAround:
            if (free > 0 && count > 1) {
                // Each item gets half a gap on both sides: 30 free among three items gives gaps of
                // 10 and an offset of 5 at each end. A single or overflowing line is centred
                // instead.
                between = free / float(count);
                offset = between / 2;
            } else {
                offset = free / 2;
            }
            break;
        }
        float cursor = m_padding[mainStart] + offset;
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
            Item &item = items[i];
            Node *node = item.node;
            const float marginCross = node->m_margin[crossStart] + node->m_margin[crossEnd];
            // Limits still apply, so a stretched item with a maximum can stay smaller than its
            // line; crossPos then remains 0 and it sits at the start.
            if (m_align == Align::Stretch && node->styleSize(!row) < 0)
                item.cross = node->clampSize(!row, std::max(0.f, lineCross[l] - marginCross));
            const float room = lineCross[l] - item.cross - marginCross;
            float crossPos = 0;
            if (m_align == Align::End)
                crossPos = room;
            else if (m_align == Align::Center)
                crossPos = room / 2;
            const float mainPos = cursor + node->m_margin[mainStart];
            const float crossAt = lineOffset + crossPos + node->m_margin[crossStart];
            node->m_left = row ? mainPos : crossAt;
            node->m_top = row ? crossAt : mainPos;
            node->m_width = row ? item.target : item.cross;
            node->m_height = row ? item.cross : item.target;
            // Must follow the four assignments above, since the child reads its new width and
            // height as its container size.
            node->layoutChildren();
            cursor += item.target + item.marginMain + between;
        }
        lineOffset += lineCross[l];
    }
}

} // namespace ZQFlex
