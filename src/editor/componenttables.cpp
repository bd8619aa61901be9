/*
 * Supplies the built-in member and event names of the component types, and the mappings between
 * their English type names and Chinese kind names. The tables hold names as space-separated
 * literals; loading splits them, puts the common names in front where an entry asks for it, and
 * stores the resulting list under each of the entry's keys, English and Chinese alike. The two
 * load methods fill the per-type maps of the AutoCompleter and also set its lists that belong to
 * no single type. Loading replaces whatever a key held, so names registered under a component key
 * have to be added after it.
 */
#include "autocompleter.h"

#include "completiontext.h"
#include "editornamelists.h"

namespace {

// One list of the tables below: the keys it is stored under, whether it begins with the common
// members (or events), and the names that follow, separated by single spaces.
struct ComponentList
{
    // Separated by single spaces as well. Every key gets the same list, so a type can be looked up
    // by its English name or by any Chinese name given here.
    const char16_t *keys;
    // When false, the entry has to spell out every name itself. The member list of ComboBox does
    // so and leaves out 高度, which the common members would have added.
    bool common;
    // Names are stored exactly as written, so an entry such as 重画() keeps its parentheses.
    const char16_t *names;
};

// Splits a zero-terminated UTF-16 literal into its words. Empty parts are skipped, so a doubled or
// trailing space never yields an empty name.
QStringList spaceSeparated(const char16_t *words)
{
    return QString::fromUtf16(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// clang-format off
const ComponentList memberLists[] = {
    {u"Window 窗口 主窗口", false,
     u"名称 标题 左边 顶边 宽度 高度 可见 启用 设计右键菜单 句柄 图标 背景色 背景图片 背景显示 透明度 置顶 无边框 无边框可调整 可调整大小 最小化按钮 最大化按钮 控制按钮 任务栏显示 最小宽度 最小高度 最大宽度 最大高度 启动位置 窗口状态 是否最大化 是否最小化 是否全屏 是否置顶 是否可见 居中 关闭 隐藏 显示 激活 刷新 最大化 最小化 还原 全屏 退出全屏 设置背景图片 设置大小 设置位置 移动 开始拖动"},
    {u"Button 按钮", true,
     u"文本 标题 图标 提示文本 字体名称 字体大小 粗体 文字颜色 背景色 文字对齐 默认按钮 取消按钮 扁平样式 鼠标样式 Tab顺序 按钮类型 注释文本 下拉菜单 单击 设置焦点 刷新 设置注释 取注释 设置下拉菜单 显示下拉菜单"},
    {u"Label 标签", true,
     u"文本 标题 提示文本 字体名称 字体大小 粗体 文字颜色 背景色 背景颜色 背景颜色2 背景图片 对齐 边框 边框样式 边框颜色 边框宽度 自动大小 自动换行"},
    {u"TextBox 文本框", true,
     u"文本 占位文本 提示文本 字体名称 字体大小 文字颜色 背景颜色 对齐 垂直对齐 大小写 最大长度 只读 密码模式 密码字符 选择起始 选择长度 选中文本 提示横幅 横幅始终显示 清空 全选 复制 剪切 粘贴 撤销 设置焦点 选择文本 显示气球提示 隐藏气球提示 设置提示横幅"},
    {u"TextArea 多行文本框", true,
     u"文本 内容 占位文本 提示文本 字体名称 字体大小 文字颜色 背景颜色 滚动条 最大长度 只读 自动换行 接受Tab 接受回车 行数 选择起始 选择长度 选中文本 清空 追加 追加内容 滚动到底部 滚动到顶部 全选 复制 剪切 粘贴 撤销 设置焦点 取行数 取行文本 跳转行 选择文本"},
    {u"RichEdit 富文本框", true,
     u"文本 提示文本 字体名称 字体大小 粗体 文字颜色 背景颜色 内容 加载文件 加载RTF 取行数 查找 查找下一个 清空 滚动到底部 滚动到顶部 跳转行 追加内容 高亮行"},
    {u"VirtualTextBox 超级文本框", true,
     u"文本 提示文本 字体名称 字体大小 粗体 文字颜色 背景颜色 内容 只读 显示行号 语法高亮 总行数 加载文件 跳转行 查找 查找上一个 查找下一个 高亮行 清空 清除高亮 滚动到底部 滚动到顶部 取行数 取行文本 取当前行 取当前列 取选中文本 设置光标 设置只读 设置文字颜色 设置背景颜色 设置行号宽度 设置高亮颜色 追加内容 全选 复制 剪切 粘贴"},
    {u"CheckBox 复选框", true,
     u"文本 标题 提示文本 字体名称 字体大小 文字颜色 选中 三态 复选框位置 选中状态 自动大小"},
    {u"RadioButton 单选框 单选按钮", true,
     u"文本 提示文本 字体名称 字体大小 选中 标题"},
    {u"ComboBox 下拉框 下拉列表", false,
     u"名称 左边 顶边 宽度 可见 启用 文本 提示文本 字体名称 字体大小 选中索引 选中文本 项目数 可编辑 句柄 排序 下拉状态 最大下拉项数 添加项目 插入项目 删除项目 清空 取项目文本 查找项目 精确查找 展开下拉 收起下拉 设置焦点"},
    {u"ListBox 列表框", false,
     u"名称 左边 顶边 宽度 高度 可见 启用 提示文本 字体名称 字体大小 选中索引 项目数 句柄 选择模式 排序 顶部索引 添加项目 插入项目 删除项目 清空 取项目文本 是否选中 设置选中 查找项目 取选中项目 设置焦点 确保可见"},
    {u"ProgressBar 进度条", false,
     u"名称 左边 顶边 宽度 高度 可见 启用 当前值 最小值 最大值 步进值 进度样式 方向 进度颜色 背景颜色 显示文本 跑马灯模式 状态 正常颜色 暂停颜色 错误颜色 步进 设置范围 增加 减少 开始跑马灯 停止跑马灯 设置颜色 设置背景色 取百分比 设置状态 设置正常状态 设置暂停状态 设置错误状态"},
    {u"Slider 滑块", false,
     u"名称 左边 顶边 宽度 高度 可见 启用 当前值 最小值 最大值 步长 大步长 方向 刻度样式 刻度间隔 显示当前值 设置范围 设置刻度间隔 清除刻度 添加刻度 设置页步进 取页步进 设置单步进 取单步进 设置选择范围 清除选择 取百分比"},
    {u"GroupBox 分组框", true,
     u"文本 字体名称 字体大小"},
    {u"Panel 面板", true,
     u"背景颜色"},
    {u"DrawingCanvas 画布", true,
     u"背景颜色 背景色 抗锯齿 写文字() 清空绘制() 重画()"},
    {u"PictureBox 图片框", true,
     u"图片路径 缩放模式 背景颜色 边框宽度 边框颜色 加载图片() 清空()"},
    {u"TreeView 树形视图", true,
     u"显示连接线 根节点连接线 显示展开按钮 显示复选框 自动同步复选框 可编辑标签 整行选择 选中节点 添加根节点 添加子节点 插入节点 删除节点 清空 展开节点 折叠节点 切换展开 展开全部 折叠全部 取节点文本 设置节点文本 取节点图标 设置节点图标 取父节点 取根节点 取第一个子节点 取下一个兄弟节点 取上一个兄弟节点 取选中节点 是否根节点 是否展开 取子节点数 设置焦点 确保可见 开始编辑 取选中状态 设置选中状态 取所有选中节点 全部选中 全部取消选中"},
    {u"ListView 列表视图", true,
     u"视图模式 图标宽度 图标高度 显示网格线 显示列头 显示复选框 整行选择 多选 可编辑标签 选中索引 项目数 创建图像列表 添加图标 添加项目 添加项目Ex 添加列 删除列 设置列宽 添加行 添加行Ex 急速插入 虚拟加载 导入csv 设置子项 取行数据 取列数 设置视图模式 取项目文本 取选中文本 删除项目 清空 设置焦点 确保可见 取选中项目数 取选中项目 选择项目 取消选择 全选 取消全选 排序 开始编辑 调试信息"},
    {u"TabWidget 选项卡", true,
     u"选项卡位置 选中索引 当前选项卡 选项卡标题 选项卡数量 标签水平内边距 标签垂直内边距 标签最小宽度 可关闭 可移动 选项卡形状 添加页 插入页 删除页 清空页 取当前页 设置当前页 取页数 取页标题 设置页标题 启用页 取页面板 设置页图标 设置页提示 设置高亮 是否高亮 设置页大小 设置间距 设置最小宽度 设置焦点页 取焦点页"},
    {u"DatePicker 日期选择器", true,
     u"日期 格式 最小日期 最大日期 显示今天按钮"},
    {u"TimePicker 时间选择器", true,
     u"时间 格式 显示秒 24小时制"},
};

// One entry can serve several types: TextBox, TextArea and RichEdit share theirs through six keys.
// A type without an entry here, such as Panel or PictureBox, gets no list of its own from this
// table.
const ComponentList eventLists[] = {
    {u"Window 窗口 主窗口", true,
     u"创建完毕 窗口加载 首次显示 即将销毁 关闭询问 窗口关闭 大小改变 位置改变 获得激活 失去激活 绘制 最小化 最大化 还原"},
    {u"Button 按钮", true,
     u"下拉菜单"},
    {u"Label 标签", true,
     u""},
    {u"TextBox 文本框 TextArea 多行文本框 RichEdit 富文本框", true,
     u"内容改变 回车"},
    {u"VirtualTextBox 超级文本框", true,
     u"内容改变 回车 滚动"},
    {u"CheckBox 复选框 RadioButton 单选框 单选按钮", true,
     u"选中改变"},
    {u"ComboBox 下拉框 下拉列表", true,
     u"选择改变 项目双击 下拉展开 下拉关闭 文本改变"},
    {u"ListBox 列表框", true,
     u"选择改变 项目双击"},
    {u"TreeView 树形视图", true,
     u"选择改变 项目双击 展开前 展开后 折叠前 折叠后 开始编辑 结束编辑 复选框状态改变"},
    {u"ListView 列表视图", true,
     u"选择改变 项目双击 列头点击 开始编辑 结束编辑 项目选中状态改变"},
    {u"Slider 滑块", true,
     u"值改变 滑块移动 滑块按下 滑块释放"},
    {u"ProgressBar 进度条", true,
     u"值改变"},
    {u"TabWidget 选项卡", true,
     u"选项卡切换 选项改变 页改变 切换 选项卡切换前"},
};

// clang-format on

void storeLists(QMap<QString, QStringList> &target, const ComponentList &list,
                const QStringList &common)
{
    // The common names go first and the type's own names follow in table order. Nothing removes
    // duplicates, so a table entry marked as common should not repeat a common name.
    QStringList names = list.common ? common : QStringList();
    names += spaceSeparated(list.names);
    // QMap::insert replaces the value of an existing key. The stored lists share their data only
    // until one is changed, so a name appended later under 按钮 does not appear under Button by
    // itself.
    for (const QString &key : spaceSeparated(list.keys))
        target.insert(key, names);
}

} // namespace

// Split once on the first call; later calls return a cheap, implicitly shared copy. The names are
// put in front of each member list whose entry is marked as common.
QStringList commonMemberNames()
{
    static const QStringList names
        = spaceSeparated(u"名称 左边 顶边 宽度 高度 可见 启用 设计右键菜单 句柄");
    return names;
}

QStringList commonEventNames()
{
    // The two literals are joined by the compiler, so the space that ends the first one is needed
    // to keep 键盘按下 and 键盘弹起 apart.
    static const QStringList names
        = spaceSeparated(u"单击 双击 鼠标进入 鼠标离开 鼠标按下 鼠标弹起 鼠标移动 键盘按下 "
                         u"键盘弹起 获得焦点 失去焦点");
    return names;
}

// Maps Chinese kind names to the English type name, several to one where a type has synonyms: 下拉框
// and 下拉列表 both give ComboBox. 密码框, 滑动条, 树形框 and 日历 are not keys of the tables above, so only
// their alias leads to a list stored from them. English names are not keys here, and looking one
// up gives an empty string.
const QMap<QString, QString> &componentTypeAliases()
{
    static const QMap<QString, QString> aliases = {
        {QStringLiteral("窗口"), QStringLiteral("Window")},
        {QStringLiteral("按钮"), QStringLiteral("Button")},
        {QStringLiteral("标签"), QStringLiteral("Label")},
        {QStringLiteral("文本框"), QStringLiteral("TextBox")},
        {QStringLiteral("密码框"), QStringLiteral("TextBox")},
        {QStringLiteral("多行文本框"), QStringLiteral("TextArea")},
        {QStringLiteral("富文本框"), QStringLiteral("RichEdit")},
        {QStringLiteral("超级文本框"), QStringLiteral("VirtualTextBox")},
        {QStringLiteral("复选框"), QStringLiteral("CheckBox")},
        {QStringLiteral("单选按钮"), QStringLiteral("RadioButton")},
        {QStringLiteral("单选框"), QStringLiteral("RadioButton")},
        {QStringLiteral("下拉框"), QStringLiteral("ComboBox")},
        {QStringLiteral("下拉列表"), QStringLiteral("ComboBox")},
        {QStringLiteral("列表框"), QStringLiteral("ListBox")},
        {QStringLiteral("进度条"), QStringLiteral("ProgressBar")},
        {QStringLiteral("滑块"), QStringLiteral("Slider")},
        {QStringLiteral("滑动条"), QStringLiteral("Slider")},
        {QStringLiteral("分组框"), QStringLiteral("GroupBox")},
        {QStringLiteral("面板"), QStringLiteral("Panel")},
        {QStringLiteral("画布"), QStringLiteral("DrawingCanvas")},
        {QStringLiteral("图片框"), QStringLiteral("PictureBox")},
        {QStringLiteral("树形视图"), QStringLiteral("TreeView")},
        {QStringLiteral("树形框"), QStringLiteral("TreeView")},
        {QStringLiteral("列表视图"), QStringLiteral("ListView")},
        {QStringLiteral("选项卡"), QStringLiteral("TabWidget")},
        {QStringLiteral("日期选择器"), QStringLiteral("DatePicker")},
        {QStringLiteral("日历"), QStringLiteral("DatePicker")},
        {QStringLiteral("时间选择器"), QStringLiteral("TimePicker")},
    };
    return aliases;
}

void AutoCompleter::loadComponentMembers()
{
    // Assigned over earlier lists of the same key: a support-library class named like a
    // component type gives way to the component list.
    const QStringList common = commonMemberNames();
    // An entry with the keys "Button 按钮" ends up as two map entries, each holding the nine common
    // members followed by the button's own names.
    for (const ComponentList &list : memberLists)
        storeLists(typeMembers, list, common);
    // Belongs to no type, and is assigned as a whole, so a repeated load does not pile up names.
    // Here too the space at the end of the first literal separates two names.
    genericMembers = spaceSeparated(u"名称 文本 标题 宽度 高度 左边 顶边 可见 启用 背景色 背景颜色 "
                                    u"文字颜色 字体名称 字体大小 粗体 提示文本");
}

// Works like the member loading, but every entry of the event table asks for the common events, so
// each stored list begins with them.
void AutoCompleter::loadComponentEvents()
{
    const QStringList common = commonEventNames();
    for (const ComponentList &list : eventLists)
        storeLists(typeEvents, list, common);
    // Taken from the shared name list instead of being gathered from the table above, so an event
    // added to the table does not reach this list through the loading.
    events = eventNameList();
}

// Gives exactly one Chinese name for each type in the member table, so it is not a full inverse of
// the aliases: 单选按钮 leads to RadioButton, which leads back to 单选框. A type added to the member
// table needs its own entry here.
const QMap<QString, QString> &componentKindOfType()
{
    static const QMap<QString, QString> kinds = {
        {QStringLiteral("Window"), QStringLiteral("窗口")},
        {QStringLiteral("Button"), QStringLiteral("按钮")},
        {QStringLiteral("Label"), QStringLiteral("标签")},
        {QStringLiteral("TextBox"), QStringLiteral("文本框")},
        {QStringLiteral("TextArea"), QStringLiteral("多行文本框")},
        {QStringLiteral("RichEdit"), QStringLiteral("富文本框")},
        {QStringLiteral("VirtualTextBox"), QStringLiteral("超级文本框")},
        {QStringLiteral("CheckBox"), QStringLiteral("复选框")},
        {QStringLiteral("RadioButton"), QStringLiteral("单选框")},
        {QStringLiteral("ComboBox"), QStringLiteral("下拉框")},
        {QStringLiteral("ListBox"), QStringLiteral("列表框")},
        {QStringLiteral("ProgressBar"), QStringLiteral("进度条")},
        {QStringLiteral("Slider"), QStringLiteral("滑块")},
        {QStringLiteral("GroupBox"), QStringLiteral("分组框")},
        {QStringLiteral("Panel"), QStringLiteral("面板")},
        {QStringLiteral("DrawingCanvas"), QStringLiteral("画布")},
        {QStringLiteral("PictureBox"), QStringLiteral("图片框")},
        {QStringLiteral("TreeView"), QStringLiteral("树形视图")},
        {QStringLiteral("ListView"), QStringLiteral("列表视图")},
        {QStringLiteral("TabWidget"), QStringLiteral("选项卡")},
        {QStringLiteral("DatePicker"), QStringLiteral("日期选择器")},
        {QStringLiteral("TimePicker"), QStringLiteral("时间选择器")},
    };
    return kinds;
}
