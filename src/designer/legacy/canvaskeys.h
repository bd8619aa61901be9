#pragma once

// What the design canvas, its mouse editing, its flex layout and its undo commands share: the
// property keys of container membership and small tests on components and positions.

#include "componentwidget.h"

#include <QPointF>
#include <QString>

namespace CanvasKeys {

inline const QString parentGroupBox = QStringLiteral("_parentGroupBox");
inline const QString parentLayout = QStringLiteral("_parentLayout");
inline const QString parentTabWidget = QStringLiteral("_parentTabWidget");
inline const QString tabPageIndex = QStringLiteral("_tabPageIndex");

// A horizontal or vertical layout: the kinds that can be flex containers besides a window.
inline bool isFlowLayout(const ComponentWidget *component)
{
    return component->componentType() == ZQ::HorizontalLayout
        || component->componentType() == ZQ::VerticalLayout;
}

// The kinds whose text starts as their generated name.
inline bool textDefaultsToName(int type)
{
    return type == ZQ::Window || type == ZQ::GroupBox || type == ZQ::Button || type == ZQ::Label
        || type == ZQ::CheckBox || type == ZQ::RadioButton;
}

inline const QString isMainWindow = QStringLiteral("isMainWindow");

// Equal within Qt's fuzzy comparison (also near 0).
inline bool samePoint(const QPointF &a, const QPointF &b)
{
    return qFuzzyCompare(a.x() + 1, b.x() + 1) && qFuzzyCompare(a.y() + 1, b.y() + 1);
}

} // namespace CanvasKeys
