// The property setter table and the dispatch that picks a row for an assigned member.

#include "propertysetters.h"

#include "codegenerator.h"
#include "identifiers.h"
#include "semantictree.h"
#include "sourcetext.h"

#include <initializer_list>

namespace {

using Kind = Semantic::PropertyValueKind;

PropertySetter row(std::initializer_list<const char *> names, Kind check, const char *result)
{
    PropertySetter setter;
    for (const char *name : names)
        setter.names << nfkc(QString::fromUtf8(name));
    setter.check = check;
    setter.result = QString::fromUtf8(result);
    return setter;
}

PropertySetter containing(PropertySetter setter, PropertySetter::Containment containment,
                          const char *text)
{
    setter.containment = containment;
    setter.containedText = QString::fromUtf8(text);
    return setter;
}

QVector<PropertySetter> buildTable()
{
    const Kind none = Kind::None;
    const Kind text = Kind::Text;
    const Kind numeric = Kind::Numeric;
    const Kind logical = Kind::Logical;
    return {
        row({"追加", "append", "appendText"}, text, "ZQ_AppendText(%1, %2)"),
        row({"内容", "标题", "文本", "text", "title", "content"}, text,
            "ZQ_SetTextStr(%1, std::wstring(%2))"),
        row({"左边", "X", "x", "left"}, numeric, "ZQ_SetX(%1, %2)"),
        row({"顶边", "Y", "y", "top"}, numeric, "ZQ_SetY(%1, %2)"),
        row({"宽度", "width"}, numeric, "ZQ_SetWidth(%1, %2)"),
        row({"高度", "height"}, numeric, "ZQ_SetHeight(%1, %2)"),
        row({"可见", "visible"}, logical, "(ZQ_SetVisible(%1, %2), ZQ_IsVisible(%1))"),
        row({"启用", "enabled"}, logical, "ZQ_SetEnabled(%1, %2)"),
        row({"选中", "checked"}, logical, "(ZQ_SetChecked(%1, %2), ZQ_IsChecked(%1))"),
        row({"三态", "threeState", "triState"}, logical, "ZQ_SetCheckBoxThreeState(%1, %2)"),
        // Any name holding 三态 (启用三态 ...), without a check.
        containing(row({}, none, "ZQ_SetCheckBoxThreeState(%1, %2)"),
                   PropertySetter::Containment::WrittenName, "_u4e09_u6001"),
        row({"选中状态", "checkState"}, none, "ZQ_SetCheckState(%1, %2)"),
        row({"对齐", "checkAlign"}, none, "ZQ_SetCheckAlign(%1, %2)"),
        containing(row({"图标", "icon"}, none, "ZQ_SetControlIcon(%1, %2)"),
                   PropertySetter::Containment::NormalizedName, "_u56fe_u6807"),
        row({"透明度", "opacity"}, none, "ZQ_SetWindowOpacity(%1, %2)"),
        row({"置顶", "topMost"}, none, "ZQ_SetWindowTopmost(%1, %2)"),
        row({"背景色", "背景颜色", "backgroundColor", "bgColor"}, none, "ZQ_SetBgColor(%1, %2)"),
        row({"前景色", "文字颜色", "foreColor", "textColor"}, none, "ZQ_SetTextColor(%1, %2)"),
        row({"抗锯齿", "antialias"}, logical, "ZQ_DrawCanvas_SetAntialias(%1, %2 ? TRUE : FALSE)"),
        row({"显示在任务栏", "showInTaskbar"}, none, "ZQ_SetShowInTaskbar(%1, %2)"),
        row({"字体名", "字体名称", "fontName"}, none, "ZQ_SetFontName(%1, %2)"),
        row({"字号", "字体大小", "fontSize"}, none, "ZQ_SetFontSize(%1, %2)"),
        row({"粗体", "fontBold", "bold"}, none, "ZQ_SetFontBold(%1, %2)"),
        row({"斜体", "fontItalic", "italic"}, none, "ZQ_SetFontItalic(%1, %2)"),
        row({"提示", "提示文本", "tooltip"}, none, "ZQ_SetTooltip(%1, %2)"),
        row({"align", "textAlign"}, none, "ZQ_SetTextAlign(%1, %2)"),
        row({"自动换行", "wordWrap"}, none, "ZQ_SetWordWrap(%1, %2)"),
        row({"自动大小", "autoSize"}, none, "ZQ_SetAutoSize(%1, %2)"),
        row({"只读", "readOnly"}, none, "ZQ_SetReadOnly(%1, %2)"),
        row({"密码模式", "passwordMode"}, none, "ZQ_SetPasswordMode(%1, %2)"),
        row({"密码字符", "passwordChar"}, none, "ZQ_SetPasswordChar(%1, %2)"),
        row({"选中索引", "选中项索引", "当前索引", "selectedIndex", "currentIndex"}, none,
            "ZQ_SetSelectedIndex(%1, %2)"),
        row({"确保可见", "ensureVisible"}, none, "ZQ_ListView_SetEnsureVisible(%1, %2)"),
        row({"可编辑", "editable"}, none, "/* set editable */ (void)0"),
        row({"图片路径", "imagePath"}, text, "ZQ_SetControlBackgroundImage(%1, %2)"),
        row({"图片", "imageBytes"}, none, "ZQ_SetWindowBackgroundFromBytes(%1, %2)"),
        row({"缩放模式", "imageScaleMode"}, text, "ZQ_SetWindowBackgroundScaleMode(%1, %2)"),
        row({"背景显示"}, none, "ZQ_SetWindowBackgroundScaleMode(%1, %2)"),
        row({"背景图", "背景图片", "backgroundImage", "backImage"}, none,
            "ZQ_SetControlBackgroundImage(%1, %2)"),
        row({"背景模式", "backgroundMode"}, none, "/* backgroundMode */ (void)0"),
        row({"值", "当前值", "value", "currentValue"}, none, "ZQ_SetValue(%1, %2)"),
        row({"最小值", "min", "minimum"}, none, "ZQ_SetMinValue(%1, %2)"),
        row({"最大值", "max", "maximum"}, none, "ZQ_SetMaxValue(%1, %2)"),
        row({"步长", "步进值", "step"}, none, "ZQ_SetStep(%1, %2)"),
        row({"页步长", "pageStep"}, none, "SendMessageW(%1, TBM_SETPAGESIZE, 0, %2)"),
        row({"单步长", "singleStep", "lineSize"}, none, "SendMessageW(%1, TBM_SETLINESIZE, 0, %2)"),
        row({"刻度间隔", "tickInterval", "tickFrequency"}, none,
            "SendMessageW(%1, TBM_SETTICFREQ, %2, 0)"),
        row({"条形颜色", "barColor"}, none, "ZQ_ProgressBar_SetBarColor(%1, %2)"),
        row({"状态", "state"}, none, "ZQ_ProgressBar_SetState(%1, %2)"),
        row({"占位符", "占位文本", "提示横幅", "cueBanner", "placeholder"}, none,
            "ZQ_Edit_SetCueBanner(%1, %2, false)"),
        row({"提示获得焦点时", "cueBannerFocused"}, none,
            "ZQ_Edit_SetCueBanner(%1, ZQ_Edit_GetCueBanner(%1), %2)"),
        row({"自动同步复选框", "autoSyncCheckbox"}, none,
            "ZQ_TreeView_SetAutoSyncCheckbox(%1, %2)"),
        row({"备解", "注释文本", "note"}, none, "ZQ_Button_SetNote(%1, %2)"),
        row({"复选框位置"}, none, "ZQ_SetCheckAlign(%1, %2)"),
        row({"当前标签", "currentTab"}, none, "ZQ_Tab_SetCurrentTab(%1, %2)"),
    };
}

bool rowMatches(const PropertySetter &setter, const QString &property, const QString &writtenName)
{
    if (setter.names.contains(property))
        return true;
    switch (setter.containment) {
    case PropertySetter::Containment::None:
        return false;
    case PropertySetter::Containment::WrittenName:
        return sanitizeIdentifier(writtenName).contains(setter.containedText);
    case PropertySetter::Containment::NormalizedName:
        return sanitizeIdentifier(property).contains(setter.containedText);
    }
    return false;
}

// The word naming a rejected literal in the message, or an empty text when the literal fits.
QString rejectedLiteralWord(Kind check, const QString &literalType)
{
    if (literalType.isEmpty())
        return QString();
    const bool isInt = literalType == QLatin1String("int");
    const bool isDouble = literalType == QLatin1String("double");
    const bool isString = literalType == QLatin1String("string");
    const bool isBool = literalType == QLatin1String("bool");
    switch (check) {
    case Kind::Text:
        if (isInt)
            return QStringLiteral("整数");
        if (isDouble)
            return QStringLiteral("小数");
        if (isBool)
            return QStringLiteral("真/假");
        break;
    case Kind::Numeric:
        if (isString)
            return QStringLiteral("文本");
        if (isBool)
            return QStringLiteral("真/假");
        break;
    case Kind::Logical:
        if (!isBool)
            return isString ? QStringLiteral("文本") : QStringLiteral("数值");
        break;
    case Kind::None:
        break;
    }
    return QString();
}

QString literalMessage(Kind check, int line, const QString &path, const QString &word)
{
    switch (check) {
    case Kind::Text:
        return QStringLiteral(
                   "第 %1 "
                   "行：「%2」为文本类属性，不能使用%3字面量赋值（请使用引号字符串或表达式）。")
            .arg(QString::number(line), path, word);
    case Kind::Numeric:
        return QStringLiteral("第 %1 行：「%2」为数值类位置/尺寸属性，不能赋值为%3。")
            .arg(QString::number(line), path, word);
    case Kind::Logical:
        return QStringLiteral("第 %1 行：「%2」为逻辑类属性，只能使用 真 或 假（当前为%3）。")
            .arg(QString::number(line), path, word);
    case Kind::None:
        break;
    }
    return QString();
}

} // namespace

const QVector<PropertySetter> &propertySetterTable()
{
    static const QVector<PropertySetter> table = buildTable();
    return table;
}

const PropertySetter *findPropertySetter(const QString &property, const QString &writtenName)
{
    for (const PropertySetter &setter : propertySetterTable()) {
        if (rowMatches(setter, property, writtenName))
            return &setter;
    }
    return nullptr;
}

std::optional<QString> CodeGenerator::translatePropertySetter(
    const QString &property, const QString &writtenName, const QString &handle,
    const QString &value, const Parser::ASTNode *target, const Parser::ASTNode *valueNode, int line)
{
    // Only a value written as a literal is judged; an expression or an omitted value passes.
    const bool literal = valueNode && valueNode->type == Parser::NodeLiteral
        && valueNode->attribute(QStringLiteral("isEmpty")) != QLatin1String("true");
    const auto rejected = [&](Kind check) {
        const QString word = rejectedLiteralWord(
            check, literal ? valueNode->attribute(QStringLiteral("literalType")) : QString());
        if (word.isEmpty())
            return false;
        errors.append(literalMessage(check, line, Semantic::memberAccessPath(target), word));
        return true;
    };

    // A property of the designed kind first: its own row decides.
    const ZQ::DesignComponent *designed = designComponentOfHandle(handle);
    if (const KindProperty *own = designed ? findKindProperty(designed->type, property) : nullptr) {
        if (own->write.isEmpty()) {
            errors.append(QStringLiteral("第 %1 行：「%2」是只读属性，不能赋值。")
                              .arg(QString::number(line), Semantic::memberAccessPath(target)));
            return QString();
        }
        if (rejected(own->check))
            return QString();
        return QString(own->write)
            .replace(QLatin1String("%1"), handle)
            .replace(QLatin1String("%2"), QLatin1Char('(') + value + QLatin1Char(')'));
    }

    const PropertySetter *setter = findPropertySetter(property, writtenName);
    if (!setter)
        return std::nullopt;
    if (rejected(setter->check))
        return QString();
    // The no-op rows write neither the handle nor the value.
    if (!setter->result.contains(QLatin1String("%1")))
        return setter->result;
    return setter->result.arg(handle, value);
}
