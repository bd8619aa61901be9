#pragma once

// A small flexbox engine: one node per box, laid out the way the CSS Flexible Box Layout
// algorithm lays out a flex container and its items, restricted to the settings below. Plain
// C++17 without Qt, so that the same source can be compiled into generated Win32 programs.
//
// Settings not offered here take their CSS initial values: flex-basis is the style size (auto),
// grow 0, shrink 1, align-content stretch (normal), no gap property (callers use margins), no
// auto margins, no aspect ratio, no absolute positioning; a box without children has no content,
// so its content size is 0. Style sizes, limits, paddings and margins are pixels; style sizes
// and available sizes below 1 (or not finite) count as 1.

#include <memory>
#include <vector>

namespace ZQFlex {

enum class Direction { Row, Column };
enum class Justify { Start, Center, End, SpaceBetween, SpaceAround };
enum class Align { Start, Center, End, Stretch };
enum Edge { Left = 0, Top = 1, Right = 2, Bottom = 3 };

class Node
{
public:
    Node();
    ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    // Style size; unset (auto) until set. An unset cross size of an item in a stretching
    // container fills its line.
    void setWidth(float width);
    void setHeight(float height);
    void setMinWidth(float value);
    void setMaxWidth(float value);
    void setMinHeight(float value);
    void setMaxHeight(float value);

    void setDirection(Direction direction);
    void setJustifyContent(Justify justify);
    void setAlignItems(Align align);
    void setWrap(bool wrap);
    void setPadding(Edge edge, float value);
    void setMargin(Edge edge, float value);
    void setGrow(float grow);
    void setShrink(float shrink);

    // Takes ownership; an index past the end appends.
    void insertChild(std::unique_ptr<Node> child, std::size_t index);
    std::size_t childCount() const { return m_children.size(); }
    Node *child(std::size_t index) const { return m_children.at(index).get(); }

    // Lays out this node as the root for the available size: the root's style size where set,
    // else the available size, within its limits.
    void calculateLayout(float availableWidth, float availableHeight);

    // The computed box, relative to the parent's box (the root's at (0, 0)).
    float left() const { return m_left; }
    float top() const { return m_top; }
    float width() const { return m_width; }
    float height() const { return m_height; }

private:
    struct Item;

    void layoutChildren(); // lays out the children inside this node's computed size
    float contentSize(bool horizontal) const; // the size the children ask for, padding included
    float styleSize(bool horizontal) const { return horizontal ? m_styleWidth : m_styleHeight; }
    float clampSize(bool horizontal, float value) const;

    std::vector<std::unique_ptr<Node>> m_children;
    float m_styleWidth = -1; // negative: unset
    float m_styleHeight = -1;
    float m_minWidth = 0;
    float m_maxWidth = -1; // negative: none
    float m_minHeight = 0;
    float m_maxHeight = -1;
    Direction m_direction = Direction::Row;
    Justify m_justify = Justify::Start;
    Align m_align = Align::Stretch;
    bool m_wrap = false;
    float m_padding[4] = {0, 0, 0, 0};
    float m_margin[4] = {0, 0, 0, 0};
    float m_grow = 0;
    float m_shrink = 1;

    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
};

} // namespace ZQFlex
