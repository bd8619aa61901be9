/*
 * Decides whether a program uses flex layout, from its design components and from the text of its
 * generated units. The components are asked first, and files are read only when they give no yes.
 * The units must therefore already be written to the build folder when the decision is made.
 */
#include "flexlayoutdecision.h"

#include <QFile>
#include <QStringList>

namespace FlexLayoutDecision {

bool componentsUseFlexLayout(const QList<ZQ::DesignComponent> &components)
{
    static const char *const switches[] = {"flexLayout", "启用布局", "启用Flex"};
    for (const ZQ::DesignComponent &component : components) {
        if (component.type == ZQ::HorizontalLayout || component.type == ZQ::VerticalLayout)
            return true;
        // The first switch a component has settles it: with flexLayout false and "启用布局" true, the
        // break below skips the second and the next component is tried.
        for (const char *name : switches) {
            const auto it = component.properties.constFind(QString::fromUtf8(name));
            if (it == component.properties.cend())
                continue;
            if (it->toBool())
                return true;
            break;
        }
    }
    return false;
}

bool unitCallsFlexLayout(const QString &unitText)
{
    for (const char *name : {"ZQ_ApplyFlexLayout(", "ZQ_EnableFlexLayout("}) {
        const QString call = QLatin1String(name);
        // A plain text search: "void " before the name marks a unit that declares or defines the
        // function, and such a unit does not count for that name.
        if (unitText.contains(call) && !unitText.contains(QStringLiteral("void ") + call))
            return true;
    }
    return false;
}

const QStringList &flexLayoutUnitNames()
{
    static const QStringList names {QStringLiteral("main.cpp"),
                                    QStringLiteral("generated_framework.cpp"),
                                    QStringLiteral("generated_framework_controls.cpp")};
    return names;
}

bool programUsesFlexLayout(const QList<ZQ::DesignComponent> &mainWindowComponents,
                           const QString &buildFolder)
{
    if (componentsUseFlexLayout(mainWindowComponents))
        return true;
    for (const QString &name : flexLayoutUnitNames()) {
        QFile unit(buildFolder + QLatin1Char('/') + name);
        // A unit that cannot be opened counts as one without calls.
        if (unit.open(QIODevice::ReadOnly)
            && unitCallsFlexLayout(QString::fromUtf8(unit.readAll())))
            return true;
    }
    return false;
}

} // namespace FlexLayoutDecision
