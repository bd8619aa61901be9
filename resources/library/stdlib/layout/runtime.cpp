// Runtime of the layout support library (布局库): flexbox layout nodes for programs, on the
// flexbox engine that the designer lays out its flex windows with (ZQFlex::Node, pasted in
// front of this text), so a program computes the same boxes the designer shows.
//
// A node is known by a number the module counts up. A node that is no one's child is a root:
// the module owns it, and destroying it destroys its children. Adding a root as a child hands it
// to its new parent; a node has one parent. A node may name a control; applying a root to a
// window lays the root out in the window's client area and moves every named control to its
// node's box. Call the functions from one thread (the window's).

namespace {

struct ZQ_LayoutEntry
{
    ZQFlex::Node *node = nullptr;
    intptr_t parent = 0; // 0 for a root
    HWND control = NULL;
};

struct ZQ_LayoutState
{
    std::map<intptr_t, ZQ_LayoutEntry> nodes;
    std::map<intptr_t, std::unique_ptr<ZQFlex::Node>> roots;
    intptr_t next = 1;
};

ZQ_LayoutState &ZQ_Layouts()
{
    static ZQ_LayoutState state;
    return state;
}

ZQFlex::Node *ZQ_LayoutNode(intptr_t id)
{
    auto it = ZQ_Layouts().nodes.find(id);
    return it == ZQ_Layouts().nodes.end() ? nullptr : it->second.node;
}

template<typename Change> bool ZQ_LayoutChange(intptr_t id, Change change)
{
    ZQFlex::Node *node = ZQ_LayoutNode(id);
    if (!node)
        return false;
    change(*node);
    return true;
}

// Forgets a node and its descendants (the engine frees them with their root).
void ZQ_LayoutForget(intptr_t id)
{
    ZQ_LayoutState &s = ZQ_Layouts();
    std::vector<intptr_t> children;
    for (const auto &entry : s.nodes) {
        if (entry.second.parent == id)
            children.push_back(entry.first);
    }
    for (intptr_t child : children)
        ZQ_LayoutForget(child);
    s.nodes.erase(id);
}

// The position of the node's box relative to its root's.
void ZQ_LayoutAbsolute(intptr_t id, float *left, float *top)
{
    *left = 0;
    *top = 0;
    ZQ_LayoutState &s = ZQ_Layouts();
    for (auto it = s.nodes.find(id); it != s.nodes.end() && it->second.parent != 0;
         it = s.nodes.find(it->second.parent)) {
        *left += it->second.node->left();
        *top += it->second.node->top();
    }
}

ZQFlex::Justify ZQ_LayoutJustify(intptr_t value)
{
    static const ZQFlex::Justify values[]
        = {ZQFlex::Justify::Start, ZQFlex::Justify::Center, ZQFlex::Justify::End,
           ZQFlex::Justify::SpaceBetween, ZQFlex::Justify::SpaceAround};
    return values[value >= 0 && value < 5 ? value : 0];
}

ZQFlex::Align ZQ_LayoutAlign(intptr_t value)
{
    static const ZQFlex::Align values[]
        = {ZQFlex::Align::Start, ZQFlex::Align::Center, ZQFlex::Align::End, ZQFlex::Align::Stretch};
    return values[value >= 0 && value < 4 ? value : 3];
}

} // namespace

// A new root node (row direction, items stretched across, no size set).
intptr_t ZQ_Layout_CreateNode()
{
    ZQ_LayoutState &s = ZQ_Layouts();
    const intptr_t id = s.next++;
    std::unique_ptr<ZQFlex::Node> node(new ZQFlex::Node());
    ZQ_LayoutEntry entry;
    entry.node = node.get();
    s.nodes[id] = entry;
    s.roots[id] = std::move(node);
    return id;
}

// Destroys a root with all its children; false for a child (its root owns it) or an unknown
// number.
bool ZQ_Layout_FreeNode(intptr_t id)
{
    ZQ_LayoutState &s = ZQ_Layouts();
    auto root = s.roots.find(id);
    if (root == s.roots.end())
        return false;
    ZQ_LayoutForget(id);
    s.roots.erase(root);
    return true;
}

// Makes a root the child of another node at a position (-1 or past the end: last). False when
// the child already has a parent or would contain its parent.
bool ZQ_Layout_InsertChild(intptr_t parent, intptr_t child, intptr_t index = -1)
{
    ZQ_LayoutState &s = ZQ_Layouts();
    ZQFlex::Node *node = ZQ_LayoutNode(parent);
    auto root = s.roots.find(child);
    if (!node || root == s.roots.end() || parent == child)
        return false;
    for (intptr_t up = parent; up != 0; up = s.nodes[up].parent) {
        if (up == child)
            return false;
    }
    const std::size_t at = index < 0 ? node->childCount() : static_cast<std::size_t>(index);
    node->insertChild(std::move(root->second), at);
    s.roots.erase(root);
    s.nodes[child].parent = parent;
    return true;
}

bool ZQ_Layout_SetWidth(intptr_t id, double width)
{
    return ZQ_LayoutChange(id, [&](ZQFlex::Node &n) { n.setWidth(static_cast<float>(width)); });
}

bool ZQ_Layout_SetHeight(intptr_t id, double height)
{
    return ZQ_LayoutChange(id, [&](ZQFlex::Node &n) { n.setHeight(static_cast<float>(height)); });
}

// Lower limits of the size; 0 for none.
bool ZQ_Layout_SetMinSize(intptr_t id, double width, double height)
{
    return ZQ_LayoutChange(id, [&](ZQFlex::Node &n) {
        n.setMinWidth(static_cast<float>(width));
        n.setMinHeight(static_cast<float>(height));
    });
}

// Upper limits of the size; 0 or less for none.
bool ZQ_Layout_SetMaxSize(intptr_t id, double width, double height)
{
    return ZQ_LayoutChange(id, [&](ZQFlex::Node &n) {
        n.setMaxWidth(width > 0 ? static_cast<float>(width) : -1.f);
        n.setMaxHeight(height > 0 ? static_cast<float>(height) : -1.f);
    });
}

// 0 lays the children out in a row, 1 in a column.
bool ZQ_Layout_SetDirection(intptr_t id, intptr_t direction)
{
    return ZQ_LayoutChange(id, [&](ZQFlex::Node &n) {
        n.setDirection(direction == 1 ? ZQFlex::Direction::Column : ZQFlex::Direction::Row);
    });
}

// Along the direction: 0 start, 1 centre, 2 end, 3 space between, 4 space around.
bool ZQ_Layout_SetJustify(intptr_t id, intptr_t justify)
{
    return ZQ_LayoutChange(
        id, [&](ZQFlex::Node &n) { n.setJustifyContent(ZQ_LayoutJustify(justify)); });
}

// Across the direction: 0 start, 1 centre, 2 end, 3 stretch.
bool ZQ_Layout_SetAlignItems(intptr_t id, intptr_t align)
{
    return ZQ_LayoutChange(id, [&](ZQFlex::Node &n) { n.setAlignItems(ZQ_LayoutAlign(align)); });
}

bool ZQ_Layout_SetWrap(intptr_t id, bool wrap)
{
    return ZQ_LayoutChange(id, [&](ZQFlex::Node &n) { n.setWrap(wrap); });
}

bool ZQ_Layout_SetPadding(intptr_t id, double top, double right, double bottom, double left)
{
    return ZQ_LayoutChange(id, [&](ZQFlex::Node &n) {
        n.setPadding(ZQFlex::Top, static_cast<float>(top));
        n.setPadding(ZQFlex::Right, static_cast<float>(right));
        n.setPadding(ZQFlex::Bottom, static_cast<float>(bottom));
        n.setPadding(ZQFlex::Left, static_cast<float>(left));
    });
}

bool ZQ_Layout_SetMargin(intptr_t id, double top, double right, double bottom, double left)
{
    return ZQ_LayoutChange(id, [&](ZQFlex::Node &n) {
        n.setMargin(ZQFlex::Top, static_cast<float>(top));
        n.setMargin(ZQFlex::Right, static_cast<float>(right));
        n.setMargin(ZQFlex::Bottom, static_cast<float>(bottom));
        n.setMargin(ZQFlex::Left, static_cast<float>(left));
    });
}

bool ZQ_Layout_SetGrow(intptr_t id, double grow)
{
    return ZQ_LayoutChange(id, [&](ZQFlex::Node &n) { n.setGrow(static_cast<float>(grow)); });
}

bool ZQ_Layout_SetShrink(intptr_t id, double shrink)
{
    return ZQ_LayoutChange(id, [&](ZQFlex::Node &n) { n.setShrink(static_cast<float>(shrink)); });
}

// Lays out a root (a child: its root) for an available size.
bool ZQ_Layout_Calculate(intptr_t id, double width, double height)
{
    ZQ_LayoutState &s = ZQ_Layouts();
    while (s.nodes.count(id) && s.nodes[id].parent != 0)
        id = s.nodes[id].parent;
    auto root = s.roots.find(id);
    if (root == s.roots.end())
        return false;
    root->second->calculateLayout(static_cast<float>(width), static_cast<float>(height));
    return true;
}

// The computed box relative to the parent: left, top, width, height (numbers); empty for an
// unknown node.
std::vector<ZQ_Any> ZQ_Layout_GetBox(intptr_t id)
{
    std::vector<ZQ_Any> box;
    ZQFlex::Node *node = ZQ_LayoutNode(id);
    if (node) {
        for (float v : {node->left(), node->top(), node->width(), node->height()})
            box.push_back(ZQ_Any(static_cast<double>(v)));
    }
    return box;
}

// The control that applying the node's root moves to the node's box (0: none).
bool ZQ_Layout_BindWindow(intptr_t id, intptr_t control)
{
    ZQ_LayoutState &s = ZQ_Layouts();
    auto it = s.nodes.find(id);
    HWND hwnd = reinterpret_cast<HWND>(control);
    if (it == s.nodes.end() || (hwnd && !IsWindow(hwnd)))
        return false;
    it->second.control = hwnd;
    return true;
}

// Lays a root out in the window's client area and moves the bound controls of its nodes there
// (their boxes rounded to whole pixels). False for an unknown root or a missing window.
bool ZQ_Layout_ApplyToWindow(intptr_t id, intptr_t window)
{
    HWND hwnd = reinterpret_cast<HWND>(window);
    RECT client;
    if (!hwnd || !IsWindow(hwnd) || !GetClientRect(hwnd, &client)
        || !ZQ_Layout_Calculate(id, client.right, client.bottom))
        return false;
    ZQ_LayoutState &s = ZQ_Layouts();
    intptr_t root = id;
    while (s.nodes[root].parent != 0)
        root = s.nodes[root].parent;
    for (const auto &entry : s.nodes) {
        HWND control = entry.second.control;
        if (!control || !IsWindow(control))
            continue;
        intptr_t up = entry.first;
        while (s.nodes[up].parent != 0)
            up = s.nodes[up].parent;
        if (up != root)
            continue;
        float left = 0;
        float top = 0;
        ZQ_LayoutAbsolute(entry.first, &left, &top);
        const ZQFlex::Node *node = entry.second.node;
        POINT at = {static_cast<LONG>(std::lround(left)), static_cast<LONG>(std::lround(top))};
        // The control's parent may be a child of the window.
        MapWindowPoints(hwnd, GetParent(control), &at, 1);
        MoveWindow(control, at.x, at.y, static_cast<int>(std::lround(node->width())),
                   static_cast<int>(std::lround(node->height())), TRUE);
    }
    return true;
}
