// Member access: window-qualified control properties, window handles, engine state, "#"
// constants, container sizes, control properties through the runtime's getters, and the
// last-resort forms (timer members, engine properties, object "." member).

#include "memberaccess.h"
#include "codegenerator.h"
#include "propertysetters.h"

#include "identifiers.h"
#include "sourcetext.h"

#include <QVector>

namespace {

using Node = Parser::ASTNode;

// One property word of controls and windows: its words in NFKC form, their escaped forms (as
// sanitizeIdentifier writes them), the trimmed members that count as the word ("X", "x") and
// the getter, "%1" standing for the object.
struct PropertyWord
{
    QStringList words;
    QStringList escaped;
    QStringList letters;
    QString text;
};

const QVector<PropertyWord> &propertyWords()
{
    struct Row
    {
        const char *words;
        const char *escaped;
        const char *letters;
        const char *text;
    };
    static const Row rows[] = {
        {"选中状态", "_u9009_u4e2d_u72b6", "", "ZQ_GetCheckState(%1)"},
        {"三态", "_u4e09_u6001", "", "ZQ_IsCheckBoxThreeState(%1)"},
        {"选中", "_u9009_u4e2d", "", "ZQ_IsChecked(%1)"},
        {"项目数 取项目数", "_u9879_u76ee_u6570", "", "ZQ_GetItemCount(%1)"},
        {"确保可见", "_u786e_u4fdd_u53ef_u89c1", "", "ZQ_ListView_GetEnsureVisible(%1)"},
        {"文本", "_u6587_u672c", "", "ZQ_GetText(%1)"},
        {"标题", "_u6807_u9898", "", "ZQ_GetText(%1)"},
        {"内容", "_u5185_u5bb9", "", "ZQ_GetText(%1)"},
        {"左边", "_u5de6_u8fb9", "X x", "ZQ_GetX(%1)"},
        {"顶边", "_u9876_u8fb9", "Y y", "ZQ_GetY(%1)"},
        {"宽度", "_u5bbd_u5ea6", "", "ZQ_GetWidth(%1)"},
        {"高度", "_u9ad8_u5ea6", "", "ZQ_GetHeight(%1)"},
        {"可见", "_u53ef_u89c1", "", "ZQ_IsVisible(%1)"},
        {"启用", "_u542f_u7528", "", "ZQ_IsEnabled(%1)"},
        {"抗锯齿", "_u6297_u952f_u9f7f", "", "ZQ_DrawCanvas_GetAntialias(%1)"},
        {"是否最大化", "_u662f_u5426_u6700_u5927_u5316", "", "(bool)IsZoomed(%1)"},
        {"是否最小化", "_u662f_u5426_u6700_u5c0f_u5316", "", "(bool)IsIconic(%1)"},
        {"是否全屏", "_u662f_u5426_u5168_u5c4f", "",
         "(bool)(GetWindowLongW(%1, GWL_STYLE) == WS_POPUP && IsZoomed(%1))"},
        {"是否置顶", "_u662f_u5426_u7f6e_u9876", "",
         "(bool)(GetWindowLongW(%1, GWL_EXSTYLE) & WS_EX_TOPMOST)"},
        {"是否可见", "_u662f_u5426_u53ef_u89c1", "", "(bool)IsWindowVisible(%1)"},
        {"值 当前值", "_u503c", "", "ZQ_GetValue(%1)"},
        {"选中项索引 选中索引", "_u9009_u4e2d_u9879_u7d22_u5f15 _u9009_u4e2d_u7d22_u5f15", "",
         "ZQ_GetSelectedIndex(%1)"},
        {"当前索引", "_u5f53_u524d_u7d22_u5f15", "", "ZQ_GetSelectedIndex(%1)"},
        {"当前文本", "_u5f53_u524d_u6587_u672c", "",
         "ZQ_GetComboOrListItemText(%1, ZQ_GetSelectedIndex(%1))"},
        {"选中项 当前选中项", "_u9009_u4e2d_u9879 _u5f53_u524d_u9009", "",
         "ZQ_GetSelectedIndex(%1)"},
        {"行数", "_u884c_u6570", "", "ZQ_GetLineCount(%1)"},
        {"最小值", "_u6700_u5c0f_u503c", "", "ZQ_GetMinValue(%1)"},
        {"最大值", "_u6700_u5927_u503c", "", "ZQ_GetMaxValue(%1)"},
        {"步长 步进值", "_u6b65_u957f _u6b65_u8fdb_u503c", "", "ZQ_GetStep(%1)"},
        // The names the editor offers for the properties the runtime keeps (whole names).
        {"字体名称 字体名", "", "", "ZQ_GetFontName(%1)"},
        {"字体大小 字号", "", "", "ZQ_GetFontSize(%1)"},
        {"粗体", "", "", "ZQ_IsFontBold(%1)"},
        {"提示文本 提示", "", "", "ZQ_GetTooltip(%1)"},
        {"背景色 背景颜色", "", "", "ZQ_GetBgColor(%1)"},
        {"文字颜色 前景色", "", "", "ZQ_GetTextColor(%1)"},
        {"透明度", "", "", "ZQ_GetWindowOpacity(%1)"},
        {"置顶", "", "", "(bool)(GetWindowLongW(%1, GWL_EXSTYLE) & WS_EX_TOPMOST)"},
        {"背景图片 背景图 图片路径", "", "", "ZQ_GetControlBackgroundImage(%1)"},
        {"背景显示 缩放模式", "", "", "ZQ_GetWindowBackgroundMode(%1)"},
        {"只读", "", "", "(bool)(GetWindowLongW(%1, GWL_STYLE) & ES_READONLY)"},
        {"密码模式", "", "", "ZQ_GetPasswordMode(%1)"},
        {"密码字符", "", "", "ZQ_GetPasswordChar(%1)"},
        {"提示横幅 占位文本 占位符", "", "", "ZQ_Edit_GetCueBanner(%1)"},
        {"注释文本 备解", "", "", "ZQ_Button_GetNote(%1)"},
        {"复选框位置", "", "", "ZQ_GetCheckAlign(%1)"},
    };
    static const QVector<PropertyWord> table = [] {
        const auto split = [](const char *text) {
            return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        QVector<PropertyWord> words;
        for (const Row &row : rows) {
            PropertyWord word;
            for (const QString &w : split(row.words))
                word.words << nfkc(w);
            word.escaped = split(row.escaped);
            word.letters = split(row.letters);
            word.text = QString::fromUtf8(row.text);
            words << word;
        }
        return words;
    }();
    return table;
}

// The object expression is a window's or a control's handle variable.
bool isHandleLike(const QString &object)
{
    return object.contains(QLatin1String("g_hWnd_")) || object.contains(QLatin1String("hWnd_"))
        || object.contains(QLatin1String("hwnd_")) || object.startsWith(QLatin1String("hwnd"))
        || object == QLatin1String("g_hWndMain");
}

// The getter of a property word, matched by the whole member: its word, one of its letters, or
// its escaped form as the whole sanitised member. A member that merely contains a word (文本颜色,
// 文本框1) is no property read.
QString propertyWordText(const QString &trimmed, const QString &normalised,
                         const QString &sanitised, const QString &object)
{
    for (const PropertyWord &row : propertyWords()) {
        if (row.letters.contains(trimmed) || row.escaped.contains(sanitised)
            || row.escaped.contains(trimmed) || row.words.contains(normalised))
            return QString(row.text).replace(QLatin1String("%1"), object);
    }
    return QString();
}

} // namespace

bool isTimerClassName(const QString &name)
{
    static const QString timer = nfkc(QStringLiteral("定时器类"));
    return !name.isEmpty() && nfkc(name) == timer;
}

QString timerMemberCppName(const QString &member)
{
    if (member.isEmpty())
        return QString();
    static const QString start = nfkc(QStringLiteral("启动"));
    static const QString stop = nfkc(QStringLiteral("停止"));
    static const QString running = nfkc(QStringLiteral("是否运行"));
    const QString form = nfkc(member);
    if (form == start)
        return QStringLiteral("start");
    if (form == stop)
        return QStringLiteral("stop");
    if (form == running)
        return QStringLiteral("isRunning");
    return QString();
}

bool equalsNormalizedUtf8(const QString &text, const char *utf8)
{
    return text == nfkc(QString::fromUtf8(utf8));
}

const Parser::ASTNode *CodeGenerator::memberAccessSpineChild(const Parser::ASTNode *node) const
{
    const Node *object = node->child(0);
    if (!object || object->type == Parser::NodeIdentifier)
        return nullptr;
    return windowQualifiedPropertyRead(node).isEmpty() ? object : nullptr;
}

QString CodeGenerator::translateMemberAccess(const Parser::ASTNode *node)
{
    return node && node->type == Parser::NodeMember ? translateExpression(node) : QString();
}

QString CodeGenerator::translateMemberAccessOn(const Parser::ASTNode *node,
                                               const QString &spineText)
{
    return memberAccessText(node, memberAccessSpineChild(node) ? &spineText : nullptr);
}

QString CodeGenerator::windowQualifiedPropertyRead(const Parser::ASTNode *node) const
{
    const Node *inner = node->child(0);
    if (!inner || inner->type != Parser::NodeMember || inner->children.isEmpty())
        return QString();
    const Node *window = inner->child(0);
    if (!window || window->type != Parser::NodeIdentifier)
        return QString();
    const QString handle = resolveControlHandle(window->text.trimmed(), inner->text.trimmed());
    if (handle.isEmpty())
        return QString();
    const QString own = kindPropertyRead(handle, node->text);
    return own.isEmpty() ? translatePropertyRead(handle, node->text) : own;
}

QString CodeGenerator::kindPropertyRead(const QString &handle, const QString &member) const
{
    const ZQ::DesignComponent *designed = designComponentOfHandle(handle);
    const KindProperty *own
        = designed ? findKindProperty(designed->type, nfkc(member.trimmed())) : nullptr;
    if (!own || own->read.isEmpty())
        return QString();
    return QLatin1Char('(') + QString(own->read).replace(QLatin1String("%1"), handle)
        + QLatin1Char(')');
}

QString CodeGenerator::memberAccessText(const Parser::ASTNode *node, const QString *objectText)
{
    if (!node || node->children.isEmpty())
        return QString();
    const QString qualified = windowQualifiedPropertyRead(node);
    if (!qualified.isEmpty())
        return qualified;

    const Node *objectNode = node->child(0);
    const QString object = objectText ? *objectText : translateExpression(objectNode);
    const QString &written = node->text;
    const QString normalised = nfkc(written.trimmed());
    const bool named = objectNode && objectNode->type == Parser::NodeIdentifier;

    // The handle of a window or control.
    const bool handleMember = normalised == QStringLiteral("句柄")
        || written.compare(QLatin1String("handle"), Qt::CaseInsensitive) == 0
        || written.compare(QLatin1String("hwnd"), Qt::CaseInsensitive) == 0;
    if (handleMember) {
        const bool handle = object.startsWith(QLatin1String("hwnd_"))
            || object.startsWith(QLatin1String("hWnd_"))
            || object.startsWith(QLatin1String("g_hWnd_")) || object == QLatin1String("g_hWndMain");
        const bool control = node->children.size() == 1 && named
            && (controlHandleNames.contains(objectNode->text.trimmed())
                || controlHandleNames.contains(sanitizeIdentifier(objectNode->text.trimmed())));
        if (handle || control)
            return QStringLiteral("(intptr_t)(") + object + QLatin1Char(')');
    }

    // The state of a JavaScript engine object.
    if (named) {
        const QString t = objectNode->text.trimmed();
        const QString s = sanitizeIdentifier(t);
        QString classWord;
        for (const QString &word :
             {classInstanceTypes.value(t), classInstanceTypes.value(s), varTypes.value(t),
              varTypes.value(nfkc(t)), varTypes.value(s)}) {
            if (!word.isEmpty()) {
                classWord = word;
                break;
            }
        }
        if (!classWord.isEmpty()) {
            // The first class in key order whose key has the word's NFKC form or whose C++
            // name is the word.
            const ClassRegistryIndex &index = classRegistryIndex();
            const QString byForm = index.keyByForm.value(nfkc(classWord));
            const QString byCppName = index.keyByCppName.value(classWord);
            const QString &key = byForm.isEmpty()
                ? byCppName
                : (byCppName.isEmpty() || byForm < byCppName ? byForm : byCppName);
            const QString cppClass = key.isEmpty() ? QString() : classRegistry.value(key).cppName;
            const auto engine = [](const QString &c) {
                return c == QLatin1String("ZQ_JSES_Engine") || c == QLatin1String("ZQ_JSEngine");
            };
            if (engine(cppClass) || engine(classWord)) {
                static const QHash<QString, QString> getters {
                    {QStringLiteral("版本"), QStringLiteral(".getVersion()")},
                    {QStringLiteral("错误信息"), QStringLiteral(".getError()")},
                    {QStringLiteral("是否有效"), QStringLiteral(".isValid()")},
                    {QStringLiteral("内存使用"), QStringLiteral(".getMemoryUsage()")},
                };
                const auto getter = getters.constFind(normalised);
                if (getter != getters.constEnd())
                    return object + *getter;
            }
        }
    }

    // A "#" constant of the name table: appended when it is a member text, else in place.
    if (written.startsWith(QLatin1Char('#'))) {
        if (const QString *constant = findCommandName(written))
            return constant->startsWith(QLatin1Char('.')) ? object + *constant : *constant;
    }

    // The length of a container.
    if (named) {
        const QString lower = written.toLower();
        if (lower == QLatin1String("size") || lower == QLatin1String("length")
            || lower == QLatin1String("count"))
            return object + QStringLiteral(".size()");
    }

    return controlMemberText(node, object);
}

QString CodeGenerator::controlMemberText(const Parser::ASTNode *node, const QString &object) const
{
    const QString trimmed = node->text.trimmed();
    const QString normalised = nfkc(trimmed);
    const QString sanitised = sanitizeIdentifier(trimmed);
    if (isHandleLike(object)) {
        const QString own = kindPropertyRead(object, trimmed);
        if (!own.isEmpty())
            return own;
        const QString getter = propertyWordText(trimmed, normalised, sanitised, object);
        if (!getter.isEmpty())
            return getter;
        // What the design gave the control: its name and its context menu, as texts.
        const ZQ::DesignComponent *designed = designComponentOfHandle(object);
        if (designed && normalised == QStringLiteral("名称")) {
            QString name = designed->id;
            if (name.isEmpty())
                name = designed->properties.value(QStringLiteral("name")).toString();
            if (name.isEmpty() && designed->type == ZQ::Window) {
                const Node *objectNode = node->child(0);
                name = objectNode ? objectNode->text.trimmed() : QString();
            }
            return QStringLiteral("std::wstring(L\"%1\")").arg(escapeWideText(name));
        }
        if (designed && normalised == QStringLiteral("设计右键菜单"))
            return QStringLiteral("std::wstring(L\"%1\")")
                .arg(escapeWideText(
                    designed->properties.value(QStringLiteral("designContextMenu")).toString()));
    }

    // A property of a library-class instance, which the parser resolved to its getter: the
    // runtime classes read their properties through these member functions.
    const QString getter = node->attributes.value(QStringLiteral("cppGetter")).trimmed();
    if (node->attributes.value(QStringLiteral("isClassProperty")) == QLatin1String("true")
        && !getter.isEmpty()) {
        const QString key = classRegistryKey(node->attributes.value(QStringLiteral("className")));
        if (!key.isEmpty()
            && !classRegistry.value(key).cppName.startsWith(QLatin1String("ZQ_User_")))
            return object + QLatin1Char('.') + sanitizeNonAsciiIdentifier(getter)
                + QStringLiteral("()");
    }

    const Node *objectNode = node->child(0);
    if (objectNode && objectNode->type == Parser::NodeIdentifier) {
        const QString name = objectNode->text.trimmed();
        const QString className
            = classInstanceTypes.value(sanitizeIdentifier(name), classInstanceTypes.value(name));
        // A property of a JavaScript engine object, read through its accessor.
        const QString key = className.isEmpty() ? QString() : classRegistryKey(className);
        if (!key.isEmpty()) {
            const Parser::ClassInfo info = classRegistry.value(key);
            if (info.cppName == QLatin1String("ZQ_JSEngine")
                || info.cppName == QLatin1String("ZQ_JSES_Engine")) {
                Parser::ClassInfo properties;
                properties.properties = info.properties;
                const QString property = resolveClassMemberName(properties, trimmed);
                if (!property.isEmpty() && info.properties.contains(property))
                    return object + QLatin1Char('.') + info.properties.value(property).cppName
                        + QStringLiteral("()");
            }
        }
        // A timer's members by their C++ names.
        if (isTimerClassName(className)) {
            const QString timerMember = timerMemberCppName(trimmed);
            if (!timerMember.isEmpty())
                return object + QLatin1Char('.') + timerMember;
        }
        // A member of a library object has the name its class gives it, not a user's name.
        if (!key.isEmpty()
            && !classRegistry.value(key).cppName.startsWith(QLatin1String("ZQ_User_")))
            return object + QLatin1Char('.') + sanitizeNonAsciiIdentifier(trimmed);
    }
    // Nor is a member of a window or control handle a user's name.
    if (isHandleLike(object) && !trimmed.isEmpty())
        return object + QLatin1Char('.') + sanitizeNonAsciiIdentifier(trimmed);
    return object + QLatin1Char('.') + sanitised;
}
