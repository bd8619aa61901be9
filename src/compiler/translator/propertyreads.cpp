// Reads of control properties written window.control.property: one runtime getter call each.

#include "codegenerator.h"

#include "sourcetext.h"

namespace {

struct PropertyGetter
{
    const char *chinese; // names compared in NFKC form, separated by blanks
    const char *english; // compared exactly, separated by blanks
    const char *getter; // "%1" stands for the handle
    const char *anyCase = ""; // English names compared ignoring case
};

const PropertyGetter propertyGetters[] = {
    {"内容 文本 标题", "text content title", "ZQ_GetText(%1)"},
    {"句柄", "", "(intptr_t)(%1)", "handle hwnd"},
    {"宽度", "width", "ZQ_GetWidth(%1)"},
    {"高度", "height", "ZQ_GetHeight(%1)"},
    {"", "X x left", "ZQ_GetX(%1)"},
    {"", "Y y top", "ZQ_GetY(%1)"},
    {"可见", "visible", "ZQ_IsVisible(%1)"},
    {"启用", "enabled", "ZQ_IsEnabled(%1)"},
    {"选中", "checked", "ZQ_IsChecked(%1)"},
    {"选中状态", "checkState", "ZQ_GetCheckState(%1)"},
    {"项目数", "itemCount count", "ZQ_GetItemCount(%1)"},
};

bool namedIn(const QString &property, const char *names,
             Qt::CaseSensitivity sensitivity = Qt::CaseSensitive)
{
    const QStringList list = QString::fromUtf8(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return list.contains(property, sensitivity);
}

} // namespace

QString CodeGenerator::translatePropertyRead(const QString &handle, const QString &property)
{
    const QString name = nfkc(property.trimmed());
    if (name.isEmpty())
        return QString();
    for (const PropertyGetter &row : propertyGetters) {
        if (namedIn(name, row.chinese) || namedIn(name, row.english)
            || namedIn(name, row.anyCase, Qt::CaseInsensitive))
            return QString::fromLatin1(row.getter).replace(QLatin1String("%1"), handle);
    }
    return QString();
}
