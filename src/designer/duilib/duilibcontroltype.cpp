#include "duilibcontroltype.h"

namespace {

struct TagEntry
{
    const char *tag;
    DuilibControlType type;
};

// Searched in this order; both directions of the mapping read it. The empty entry ends it.
const TagEntry tagTable[] = {
    {"Window", DuilibControlType::Window},
    {"VerticalLayout", DuilibControlType::VerticalLayout},
    {"HorizontalLayout", DuilibControlType::HorizontalLayout},
    {"TabLayout", DuilibControlType::TabLayout},
    {"TileLayout", DuilibControlType::TileLayout},
    {"ChildLayout", DuilibControlType::ChildLayout},
    {"Container", DuilibControlType::Container},
    {"Button", DuilibControlType::Button},
    {"Label", DuilibControlType::Label},
    {"Text", DuilibControlType::Text},
    {"Edit", DuilibControlType::Edit},
    {"RichEdit", DuilibControlType::RichEdit},
    {"Progress", DuilibControlType::Progress},
    {"Slider", DuilibControlType::Slider},
    {"Combo", DuilibControlType::Combo},
    {"Option", DuilibControlType::Option},
    {"CheckBox", DuilibControlType::CheckBox},
    {"List", DuilibControlType::List},
    {"TreeView", DuilibControlType::TreeView},
    {"ScrollBar", DuilibControlType::ScrollBar},
    {"Control", DuilibControlType::Control},
    {"ActiveX", DuilibControlType::ActiveX},
    {"GifAnim", DuilibControlType::GifAnim},
    {"DateTime", DuilibControlType::DateTime},
    {nullptr, DuilibControlType::None},
};

} // namespace

DuilibControlType duilibTypeFromName(const QString &tag)
{
    for (const TagEntry *entry = tagTable; entry->tag; ++entry) {
        if (tag.compare(QLatin1String(entry->tag), Qt::CaseInsensitive) == 0)
            return entry->type;
    }
    return DuilibControlType::None;
}

QString duilibTypeName(DuilibControlType type)
{
    for (const TagEntry *entry = tagTable; entry->tag; ++entry) {
        if (entry->type == type)
            return QLatin1String(entry->tag);
    }
    return QStringLiteral("Control");
}
