#include "handlernames.h"

#include <QRegularExpression>
#include <QStringList>

namespace ZQ {

const QStringList &qualifierControlTypes()
{
    static const QStringList list
        = QStringLiteral("按钮 标签 文本框 多行文本框 富文本框 超级文本框 复选框 单选框 "
                         "下拉框 列表框 分组框 进度条 滑块 树形视图 表格 选项卡 图片框 "
                         "日期选择框 时间选择框")
              .split(QLatin1Char(' '));
    return list;
}

const QStringList &qualifierEventNames()
{
    static const QStringList list
        = QStringLiteral("单击 双击 鼠标进入 鼠标离开 鼠标按下 鼠标释放 鼠标移动 文本改变 "
                         "内容改变 选择改变 获得焦点 失去焦点 按键按下 按键释放 创建完毕 "
                         "值改变 项目单击 项目双击 标签页切换 页切换 选项卡切换")
              .split(QLatin1Char(' '));
    return list;
}

const QStringList &qualifierPropertyNames()
{
    static const QStringList list
        = QStringLiteral("标题 内容 文本 宽度 高度 左边 顶边 可见 禁止 字体 字号 粗体 斜体 "
                         "背景颜色 前景颜色 选中 位置 最大值 最小值 值 项目数 选中索引 焦点 "
                         "text title content width height left top visible enabled font "
                         "fontSize bold italic backgroundColor foregroundColor checked "
                         "value position maximum minimum count selectedIndex")
              .split(QLatin1Char(' '));
    return list;
}

const QStringList &qualifierMethodNames()
{
    static const QStringList list
        = QStringLiteral("添加项目 删除项目 清空 取项目 设置项目 选中项目 加载文件 保存文件 "
                         "刷新 显示 隐藏 设置焦点 滚动条 addItem removeItem clear getItem "
                         "setItem selectItem loadFile saveFile refresh show hide setFocus "
                         "scrollTo")
              .split(QLatin1Char(' '));
    return list;
}

namespace {

QString alternatives(const QStringList &words)
{
    QStringList escaped;
    for (const QString &word : words)
        escaped << QRegularExpression::escape(word);
    return QStringLiteral("(?:") + escaped.join(QLatin1Char('|')) + QLatin1Char(')');
}

// One expression per phase stands for the pattern of every pair of list entries: the
// alternatives match exactly where one of the pair patterns would, and a replacement puts a
// "." before the control name, which no later match can start from. A method's "(" is only
// looked at, so that it can stand before the next control name of an argument list.
const QRegularExpression &handlerDefinition()
{
    static const QRegularExpression re = [] {
        QRegularExpression r(
            QStringLiteral("(函数\\s+)(%1\\d+)\\.(%2)\\s*\\(")
                .arg(alternatives(qualifierControlTypes()), alternatives(qualifierEventNames())));
        r.optimize();
        return r;
    }();
    return re;
}

const QRegularExpression &memberUse()
{
    static const QRegularExpression re = [] {
        QRegularExpression r(
            QStringLiteral(
                "(^|[\\s=,\\(\\[])(%1\\d+)\\.(?:(%2)(?=[\\s=,\\)\\]\\r\\n]|$)|(%3)\\s*(?=\\())")
                .arg(alternatives(qualifierControlTypes()), alternatives(qualifierPropertyNames()),
                     alternatives(qualifierMethodNames())),
            QRegularExpression::MultilineOption);
        r.optimize();
        return r;
    }();
    return re;
}

// Replaces every match; the window name goes in as written (a "\1" in it stays "\1").
template<typename Build>
QString replaceAll(const QString &text, const QRegularExpression &re, Build build)
{
    QString out;
    int last = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.midRef(last, m.capturedStart() - last);
        out += build(m);
        last = m.capturedEnd();
    }
    if (last == 0)
        return text;
    out += text.midRef(last);
    return out;
}

} // namespace

QString qualifyEventHandlerNames(const QString &text, const QString &windowName)
{
    const QString prefix = windowName + QLatin1Char('.');
    const QString defined
        = replaceAll(text, handlerDefinition(), [&](const QRegularExpressionMatch &m) {
              return m.captured(1) + prefix + m.captured(2) + QLatin1Char('.') + m.captured(3)
                  + QLatin1Char('(');
          });
    return replaceAll(defined, memberUse(), [&](const QRegularExpressionMatch &m) {
        const bool isMethod = m.capturedStart(4) >= 0;
        return m.captured(1) + prefix + m.captured(2) + QLatin1Char('.')
            + (isMethod ? m.captured(4) : m.captured(3));
    });
}

} // namespace ZQ
