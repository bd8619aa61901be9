#pragma once

// What the legacy property panel offers for each component kind: ordered rows with their
// labels, editor kinds, choices, bounds, initial values and tool tips. The rows are data
// (resources/designer/legacyproperties.json); their keys and Enum choices are the vocabulary
// of the design files and the translator.

#include "buildrecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The editor a row gets; the panel gives codes 11, 12 and any code above 13 the text editor.
enum class PropertyType {
    String = 0,
    Int = 1,
    Float = 2,
    Bool = 3,
    Color = 4,
    Font = 5,
    FontName = 6,
    FontSize = 7,
    Enum = 8,
    Size = 9,
    Point = 10,
    File = 13,
};

struct PropertyDefinition
{
    QString name; // the key in the component's property bag
    QString displayName;
    int type = int(PropertyType::String); // a PropertyType code
    QVariant defaultValue; // invalid: the editor kind's zero value
    QVariant minValue;
    QVariant maxValue;
    QStringList options; // Enum choices in display order
    QString description;
    QString tooltip;
    QString group;
    bool readOnly = false;
};

namespace ZQDesigner {

// A fresh list on every call, never empty: kinds without a list of their own get the generic
// eight rows (PropertyEditor::propertyDefinitions).
QList<PropertyDefinition> legacyPropertyDefinitions(ZQ::ComponentType type);

} // namespace ZQDesigner
