#pragma once

// The row that the layout tests lay out, as the flexbox engine computes it here: three boxes
// 80, 60 and 80 wide and 30 high, the middle one growing, 8 apart (before the second and the
// third), items at the start, inside a padding of 10. What a program under wine shows for it is
// compared with these boxes, as "left,top,right,bottom" texts rounded like the program rounds.

#include "flexnode.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <memory>

namespace ZQTest {

inline QStringList flexRowBoxes(int clientWidth, int clientHeight)
{
    ZQFlex::Node root;
    root.setDirection(ZQFlex::Direction::Row);
    root.setAlignItems(ZQFlex::Align::Start);
    for (ZQFlex::Edge edge : {ZQFlex::Left, ZQFlex::Top, ZQFlex::Right, ZQFlex::Bottom})
        root.setPadding(edge, 10);
    const float widths[] = {80, 60, 80};
    for (int i = 0; i < 3; ++i) {
        auto node = std::make_unique<ZQFlex::Node>();
        node->setWidth(widths[i]);
        node->setHeight(30);
        if (i == 1)
            node->setGrow(1);
        if (i > 0)
            node->setMargin(ZQFlex::Left, 8);
        root.insertChild(std::move(node), root.childCount());
    }
    root.calculateLayout(float(clientWidth), float(clientHeight));
    QStringList boxes;
    for (int i = 0; i < 3; ++i) {
        const ZQFlex::Node *node = root.child(std::size_t(i));
        const long left = std::lround(node->left());
        const long top = std::lround(node->top());
        boxes << QStringLiteral("%1,%2,%3,%4")
                     .arg(left)
                     .arg(top)
                     .arg(left + std::lround(node->width()))
                     .arg(top + std::lround(node->height()));
    }
    return boxes;
}

} // namespace ZQTest
