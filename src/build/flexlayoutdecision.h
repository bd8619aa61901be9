#pragma once

// Whether a built program uses flex layout, so that the build compiles the flexbox kit into it
// (and defines TAITANK_AVAILABLE for the framework's flex section). Both tool-chain drivers ask
// the same question: the main window's design decides first, the generated units of the build
// folder second.
//
// Free functions without state; they read the build folder and write nothing.

#include "buildrecords.h"

#include <QList>
#include <QString>

namespace FlexLayoutDecision {

// The component records decide: a horizontal or vertical layout record (types 26 and 27) at
// once; any other record when the first of its properties "flexLayout", "启用布局" and
// "启用Flex" that it has converts to true. Only the top-level records are looked at.
bool componentsUseFlexLayout(const QList<ZQ::DesignComponent> &components);

// Whether a generated unit calls the flex layout without being the one that defines it: it holds
// "ZQ_ApplyFlexLayout(" but not "void ZQ_ApplyFlexLayout(", or the same for
// "ZQ_EnableFlexLayout(". The runtime that defines both also calls them inside itself; a unit
// that defines one and calls it does not count.
bool unitCallsFlexLayout(const QString &unitText);

// The names of the generated units read, in order: "main.cpp", "generated_framework.cpp",
// "generated_framework_controls.cpp".
const QStringList &flexLayoutUnitNames();

// The whole decision: the records of the main window, else the first unit of the build folder
// (read as UTF-8; missing ones passed over) that calls the flex layout.
bool programUsesFlexLayout(const QList<ZQ::DesignComponent> &mainWindowComponents,
                           const QString &buildFolder);

} // namespace FlexLayoutDecision
