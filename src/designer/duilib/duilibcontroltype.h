#pragma once

// The kinds of element a Duilib window design holds, by XML tag. The numbers are what an item
// stores; None is what an unknown tag maps to (the loader makes a "Control" of it).

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

enum class DuilibControlType : qint32 {
    Window = 0,
    VerticalLayout = 1,
    HorizontalLayout = 2,
    TabLayout = 3,
    TileLayout = 4,
    ChildLayout = 5,
    Container = 6,
    Button = 7,
    Label = 8,
    Text = 9,
    Edit = 10,
    RichEdit = 11,
    Progress = 12,
    Slider = 13,
    Combo = 14,
    Option = 15,
    CheckBox = 16,
    List = 17,
    TreeView = 18,
    ScrollBar = 19,
    Control = 20,
    ActiveX = 21,
    GifAnim = 22,
    DateTime = 23,
    None = 24,
};

Q_DECLARE_METATYPE(DuilibControlType)

inline uint qHash(DuilibControlType type, uint seed = 0)
{
    return ::qHash(qint32(type), seed);
}

// The Window, the five layouts and the Container hold other elements; the rest are controls.
inline bool isDuilibContainerType(DuilibControlType type)
{
    return qint32(type) >= 0 && qint32(type) <= qint32(DuilibControlType::Container);
}

// The kind of a tag, compared ignoring letter case; None for a tag outside the table.
DuilibControlType duilibTypeFromName(const QString &tag);
// The tag of a kind; "Control" for a value outside the table (None included).
QString duilibTypeName(DuilibControlType type);
