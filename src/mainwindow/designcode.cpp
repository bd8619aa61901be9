#include "designcode.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>

#include <functional>

namespace ZQ {

int legacyTypeOfZqwinType(int zqwinType)
{
    static const int table[] = {0, 4, 5, 6, 10, 11, 7, 12, 1, 20, 22};
    if (zqwinType < 0 || zqwinType >= int(sizeof(table) / sizeof(table[0])))
        return 36;
    return table[zqwinType];
}

namespace {

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *candidate : names) {
        if (name == QString::fromUtf8(candidate))
            return true;
    }
    return false;
}

const char *const mouseParameters = "整数 横坐标, 整数 纵坐标, 整数 按钮";
const char *const keyParameters = "整数 键码";

} // namespace

QString eventParameterList(int type, const QString &event)
{
    const auto text = [](const char *utf8) { return QString::fromUtf8(utf8); };
    if (event.startsWith(QStringLiteral("右键菜单_")))
        return QString();
    if (type == 19) {
        if (isOneOf(event, {"双击", "单击", "选择改变"}))
            return text("整数 行索引, 整数 列索引");
        if (event == QStringLiteral("表头单击"))
            return text("整数 列索引");
        return QString();
    }
    if (type == 18) {
        if (isOneOf(event,
                    {"双击", "项目双击", "单击", "选择改变", "即将展开", "即将折叠", "即将收起",
                     "已展开", "已折叠", "展开", "折叠"}))
            return text("整数 节点");
        return QString();
    }
    if (type == 12) {
        if (isOneOf(event, {"项目改变", "选择改变"}))
            return text("整数 当前索引, 文本 当前文本");
        return QString();
    }
    if (type == 13) {
        if (isOneOf(event, {"选择改变", "双击"}))
            return text("整数 当前索引, 文本 当前文本");
        return QString();
    }
    if (type >= 4 && type <= 9) {
        if (isOneOf(event, {"鼠标按下", "鼠标释放", "鼠标弹起", "鼠标移动"}))
            return text(mouseParameters);
        if (isOneOf(event, {"键盘按下", "键盘弹起"}))
            return text(keyParameters);
    }
    if ((type == 14 || type == 15) && event == QStringLiteral("值改变"))
        return text("整数 当前值");
    if (type == 0) {
        if (isOneOf(event, {"尺寸改变", "大小改变"}))
            return text("整数 宽度, 整数 高度");
        if (event == QStringLiteral("位置改变"))
            return text("整数 左边, 整数 顶边");
        if (isOneOf(event, {"按键按下", "按键释放"}))
            return text(keyParameters);
        if (isOneOf(event, {"鼠标按下", "鼠标释放", "鼠标移动"}))
            return text(mouseParameters);
        if (event == QStringLiteral("滚轮滚动"))
            return text("整数 横坐标, 整数 纵坐标, 整数 滚动量");
        if (event == QStringLiteral("自定义事件"))
            return text("整数 事件编号, 整数 参数1, 整数 参数2");
        // The received text's parameter cannot be called 文本: that is the type's own word.
        if (event == QStringLiteral("接收文本"))
            return text("文本 内容");
        return QString();
    }
    if (type >= 6 && type <= 9 && isOneOf(event, {"按键按下", "按键释放", "键盘按下", "键盘弹起"}))
        return text(keyParameters);
    return QString();
}

QString eventParameterComment(int type, const QString &event)
{
    const auto text = [](const char *utf8) { return QString::fromUtf8(utf8); };
    if (type == 19) {
        if (event == QStringLiteral("双击"))
            return text(
                "\t// 参数说明: 行索引 = 被双击的行索引 列索引 = 被双击的列索引\n"
                "\t// 示例: 输出(\"双击了第\" + 到文本(行索引) + \"行第\" + 到文本(列索引) + "
                "\"列\")\n");
        if (event == QStringLiteral("单击"))
            return text(
                "\t// 参数说明: 行索引 = 被点击的行索引 列索引 = 被点击的列索引\n"
                "\t// 示例: 输出(\"点击了第\" + 到文本(行索引) + \"行第\" + 到文本(列索引) + "
                "\"列\")\n");
        if (event == QStringLiteral("选择改变"))
            return text("\t// 参数说明: 行索引 = 当前选中的行索引, 列索引 = 当前选中的列索引\n");
        return QString();
    }
    if (type == 18) {
        if (isOneOf(event, {"双击", "单击"}))
            return text("\t// 参数说明: 节点 = 被操作的节点句柄\n"
                        "\t// 可以使用 树形视图.取节点文本(节点) 获取节点文本\n");
        if (event == QStringLiteral("选择改变"))
            return text("\t// 参数说明: 节点 = 当前选中的节点句柄\n");
        if (isOneOf(event, {"即将展开", "即将折叠"}))
            return text("\t// 参数说明: 节点 = 即将操作的节点句柄\n");
        return QString();
    }
    if (type == 12 && isOneOf(event, {"项目改变", "选择改变"}))
        return text("\t// 参数说明: 当前索引 = 选中项索引 当前文本 = 选中项文本\n"
                    "\t// 示例: 输出(\"选择了索引\" + 到文本(当前索引) + \": \" + 当前文本)\n");
    if (type == 13 && isOneOf(event, {"选择改变", "双击"}))
        return text("\t// 参数说明: 当前索引 = 选中项索引 当前文本 = 选中项文本\n"
                    "\t// 示例: 输出(\"当前项: \" + 到文本(当前索引) + \" -> \" + 当前文本)\n");
    if (type == 15 && event == QStringLiteral("值改变"))
        return text("\t// 参数说明: 当前值 = 滑块当前的数值\n");
    return QString();
}

int findEventHandlerLine(const QString &componentName, QPlainTextEdit *editor,
                         const QString &eventName)
{
    if (!editor)
        return -1;
    const QString component = componentName.normalized(QString::NormalizationForm_C).trimmed();
    const QString event = eventName.normalized(QString::NormalizationForm_C).trimmed();
    if (component.isEmpty() || event.isEmpty())
        return -1;
    const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:函数|子程序)\\s+([^\\s.]+)\\s*\\.\\s*%1\\s*\\([^)]*\\)")
            .arg(QRegularExpression::escape(event)),
        QRegularExpression::UseUnicodePropertiesOption);
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text().trimmed();
        if (line.isEmpty() || line.startsWith(QStringLiteral("//")))
            continue;
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch()
            && match.captured(1).normalized(QString::NormalizationForm_C).trimmed() == component)
            return block.position();
    }
    return -1;
}

const QStringList &declarationTypeKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("变量"),        QStringLiteral("整数"),     QStringLiteral("长整数"),
        QStringLiteral("小数"),        QStringLiteral("单浮点"),   QStringLiteral("双浮点"),
        QStringLiteral("文本"),        QStringLiteral("逻辑"),     QStringLiteral("常量"),
        QStringLiteral("二维数组"),    QStringLiteral("三维数组"), QStringLiteral("通用"),
        QStringLiteral("数组"),        QStringLiteral("字节集"),   QStringLiteral("HTTP类"),
        QStringLiteral("JSON类"),      QStringLiteral("TCP类"),    QStringLiteral("UDP类"),
        QStringLiteral("WebSocket类"), QStringLiteral("对象类"),   QStringLiteral("定时器类"),
        QStringLiteral("拖放类"),
    };
    return keywords;
}

QString identifierRun(const QString &text)
{
    int end = 0;
    while (end < text.size()) {
        const QChar c = text.at(end);
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')
              || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)))
            break;
        ++end;
    }
    return text.left(end);
}

namespace {

// Walks the lines outside function bodies; `declaration` turns a trimmed line into the text
// whose leading keyword is tried, `found` takes every (name, keyword).
void scanTopLevel(const QString &text, const QStringList &keywords,
                  const std::function<QString(const QString &)> &declaration,
                  const std::function<void(const QString &, const QString &)> &found)
{
    bool inFunction = false;
    int depth = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith(QStringLiteral("//")))
            continue;
        if (t.startsWith(QStringLiteral("函数")) && t.contains(QLatin1Char('(')))
            inFunction = true;
        for (const QChar c : t) {
            if (c == QLatin1Char('{')) {
                ++depth;
            } else if (c == QLatin1Char('}')) {
                if (--depth <= 0) {
                    depth = 0;
                    inFunction = false;
                }
            }
        }
        if (inFunction || depth != 0)
            continue;
        const QString declared = declaration(t);
        for (const QString &keyword : keywords) {
            if (declared.startsWith(keyword + QLatin1Char(' '))
                || declared.startsWith(keyword + QLatin1Char('\t'))) {
                found(identifierRun(declared.mid(keyword.size()).trimmed()), keyword);
                break;
            }
        }
    }
}

} // namespace

QStringList collectTopLevelDeclarations(const QString &text, const QStringList &keywords)
{
    QStringList names;
    scanTopLevel(
        text, keywords, [](const QString &t) { return t; },
        [&](const QString &name, const QString &) {
            if (!name.isEmpty())
                names << name;
        });
    return names;
}

QList<QPair<QString, QString>> collectTopLevelGlobals(const QString &text)
{
    QList<QPair<QString, QString>> globals;
    scanTopLevel(
        text, declarationTypeKeywords(),
        [](const QString &t) {
            if (t.startsWith(QStringLiteral("全局 ")) || t.startsWith(QStringLiteral("全局\t")))
                return t.mid(2).trimmed();
            return t;
        },
        [&](const QString &name, const QString &keyword) {
            if (!name.isEmpty())
                globals.append({name, keyword});
        });
    return globals;
}

} // namespace ZQ
