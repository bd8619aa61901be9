// The kinds' display names, the process-wide running numbers of default names, and each kind's
// default event.

#include "componentwidget.h"

#include <QHash>

namespace {

int normalisedKind(int type)
{
    return type < 0 || type > ZQ::Unset ? int(ZQ::Unset) : type;
}

// Kind to the last running number used; GUI thread only, shared by every canvas.
QHash<int, int> &counters()
{
    static QHash<int, int> numbers;
    return numbers;
}

} // namespace

QString ComponentWidget::typeDisplayName(int type)
{
    switch (normalisedKind(type)) {
    case ZQ::Window:
        return QStringLiteral("窗口");
    case ZQ::GroupBox:
        return QStringLiteral("分组框");
    case ZQ::TabWidget:
        return QStringLiteral("选项卡");
    case ZQ::Panel:
        return QStringLiteral("面板");
    case ZQ::Button:
        return QStringLiteral("按钮");
    case ZQ::Label:
        return QStringLiteral("标签");
    case ZQ::TextBox:
        return QStringLiteral("文本框");
    case ZQ::TextArea:
        return QStringLiteral("多行文本框");
    case ZQ::RichEdit:
        return QStringLiteral("富文本框");
    case ZQ::SuperTextBox:
        return QStringLiteral("超级文本框");
    case ZQ::CheckBox:
        return QStringLiteral("复选框");
    case ZQ::RadioButton:
        return QStringLiteral("单选框");
    case ZQ::ComboBox:
        return QStringLiteral("下拉框");
    case ZQ::ListBox:
        return QStringLiteral("列表框");
    case ZQ::ProgressBar:
        return QStringLiteral("进度条");
    case ZQ::Slider:
        return QStringLiteral("滑块");
    case ZQ::TreeView:
        return QStringLiteral("树形视图");
    case ZQ::ListView:
        return QStringLiteral("列表视图");
    case ZQ::DrawingCanvas:
        return QStringLiteral("画布");
    case ZQ::PictureBox:
        return QStringLiteral("图片框");
    case ZQ::HorizontalLayout:
        return QStringLiteral("水平布局");
    case ZQ::VerticalLayout:
        return QStringLiteral("垂直布局");
    case ZQ::GridLayout:
        return QStringLiteral("网格布局");
    case ZQ::HorizontalSpacer:
        return QStringLiteral("水平弹簧");
    case ZQ::VerticalSpacer:
        return QStringLiteral("垂直弹簧");
    default: // 16, 17, 20 (the native table), 23 to 25, 31 to 36
        return QStringLiteral("未知");
    }
}

QString ComponentWidget::generateDefaultName()
{
    const int number = ++counters()[normalisedKind(m_type)];
    return typeDisplayName() + QString::number(number);
}

void ComponentWidget::clearDefaultNameCounters()
{
    counters().clear();
}

void ComponentWidget::raiseDefaultNameCounter(int type, int number)
{
    int &counter = counters()[normalisedKind(type)];
    counter = qMax(counter, number);
}

int ComponentWidget::defaultNameCounter(int type)
{
    return counters().value(normalisedKind(type));
}

QString ComponentWidget::defaultEventName(int type)
{
    switch (type) {
    case ZQ::Window:
        return QStringLiteral("创建完毕");
    case ZQ::TabWidget:
        return QStringLiteral("选项卡切换");
    case ZQ::Label:
    case ZQ::ListBox:
    case ZQ::ListView:
        return QStringLiteral("双击");
    case ZQ::TextBox:
    case ZQ::TextArea:
    case ZQ::RichEdit:
    case ZQ::SuperTextBox:
        return QStringLiteral("文本改变");
    case ZQ::CheckBox:
    case ZQ::RadioButton:
    case ZQ::ProgressBar:
    case ZQ::Slider:
    case 16:
        return QStringLiteral("值改变");
    case ZQ::ComboBox:
        return QStringLiteral("选择改变");
    case ZQ::TreeView:
        return QStringLiteral("双击项目");
    default:
        return QStringLiteral("单击");
    }
}
