/*
 * Supplies the editing side with its word lists: fixed keywords, fixed built-in names, and a
 * record that joins the built-in names with those of the command catalogue file.
 * ensureBuiltinCommandCatalogue fills the one shared record on first need, and plainCommandNames
 * filters that record after making sure it is filled. catalogueConstantNames bypasses the record
 * and reads the catalogue directly. The record has no lock, so filling, reading and resetting it
 * belong on one thread.
 */
#include "namecatalogue.h"

#include "catalogue.h"
#include "sourcetext.h"

#include <QSet>

namespace {

// The editor's keywords; deliberately not the lexer's table (the editor also colours and
// completes words such as 常量 and 模块 that the lexer reads as plain names).
const char16_t *const keywordTable[] = {
    u"变量", u"常量",     u"整数",     u"长整数",   u"小数",     u"单浮点", u"双浮点", u"文本",
    u"逻辑", u"数组",     u"二维数组", u"三维数组", u"通用",     u"字节集", u"空",     u"如果",
    u"否则", u"否则如果", u"选择",     u"循环",     u"计次循环", u"当",     u"遍历",   u"跳出",
    u"继续", u"函数",     u"子程序",   u"返回",     u"类",       u"公开",   u"私有",   u"保护",
    u"真",   u"假",       u"空值",     u"并且",     u"或者",     u"非",     u"导入",   u"模块",
};

// Commands and constants the editor knows even without a catalogue file, grouped by theme.
// clang-format off
const char16_t *const builtinNameTable[] = {
    u"输出", u"输入", u"弹窗", u"信息框", u"询问框", u"警告框", u"提示框", u"错误框",
    u"确认框", u"到整数", u"到小数", u"到文本", u"到逻辑", u"文本转整数", u"文本转小数", u"到双浮点",
    u"到长整数", u"整数转文本", u"小数转文本", u"长整数转文本", u"单浮点转文本", u"双浮点转文本", u"取长度", u"文本长度",
    u"取文本长度", u"取长度Ex", u"取子文本", u"截取文本", u"文本替换", u"替换文本", u"文本分割", u"文本合并",
    u"文本查找", u"查找文本", u"去首尾空", u"去空格", u"转大写", u"转小写", u"取左边", u"取右边",
    u"取中间", u"文本包含", u"文本开头", u"取开头文本", u"文本结尾", u"取结尾文本", u"文本重复", u"文本填充",
    u"文本反转", u"置文本反转", u"取字符", u"字符编码", u"编码字符", u"文本统计", u"文本计数", u"取中间T",
    u"取左边T", u"取右边T", u"文本格式化", u"文本去左空", u"文本去右空", u"文本比较", u"文本是否数字", u"文本插入",
    u"文本删除", u"首字母大写", u"单词首大写", u"文本空判断", u"取倒数位置", u"查找全部", u"替换第一个", u"绝对值",
    u"取绝对值", u"最大值", u"取最大值", u"最小值", u"取最小值", u"四舍五入", u"随机数", u"取随机数",
    u"取整", u"取余", u"求余", u"幂运算", u"开方", u"向上取整", u"求幂", u"平方根",
    u"对数", u"自然对数", u"以10为底对数", u"正弦", u"余弦", u"正切", u"反正弦", u"反余弦",
    u"反正切", u"求和", u"求平均", u"求最大", u"求最小", u"求方差", u"求标准差", u"位与",
    u"位或", u"位异或", u"位非", u"左移", u"右移", u"位左移", u"位右移", u"取时间戳",
    u"格式化时间", u"取当前时间", u"取当前日期", u"取年份", u"取月份", u"取日", u"取小时", u"取分钟",
    u"取秒", u"取星期", u"取时间间隔", u"时间计算", u"时间格式化", u"时间戳转时间", u"时间转时间戳", u"延时",
    u"是否闰年", u"取月天数", u"取年第几天", u"取年第几周", u"时间比较", u"取月首日", u"取月末日", u"是否有效日期",
    u"取年龄", u"取季度", u"取季度首日", u"取季度末日", u"取年首日", u"取年末日", u"取周首日", u"取周末日",
    u"是否工作日", u"是否周末", u"取工作日", u"取工作日数", u"友好时间", u"是否今天", u"是否昨天", u"是否明天",
    u"解析时间", u"取文本", u"获取文本", u"设置文本", u"取标题", u"设置标题", u"取值", u"设置值",
    u"显示", u"隐藏", u"启用", u"禁用", u"刷新", u"关闭", u"读文件", u"写文件",
    u"追加文件", u"删除文件", u"复制文件", u"文件存在", u"取文件大小", u"目录存在", u"移动文件", u"重命名文件",
    u"创建目录", u"删除目录", u"取文件列表", u"取子目录列表", u"组合路径", u"取文件名", u"取目录路径", u"取文件扩展名",
    u"取文件修改时间", u"取文件创建时间", u"取当前目录", u"设置当前目录", u"取程序路径", u"取桌面路径", u"取文档路径", u"取临时目录",
    u"创建字节集", u"取字节集长度", u"取字节", u"置字节", u"文本到字节集", u"到字节集", u"字节集到文本", u"字节集到十六进制",
    u"十六进制到字节集", u"字节集到Base64", u"Base64到字节集", u"取子字节集", u"取左边字节集", u"合并字节集", u"字节集比较", u"字节集查找",
    u"字节集替换", u"字节集填充", u"字节集反转", u"读文件字节集", u"读文件字节数组", u"写文件字节集", u"写出字节集文件", u"取整数",
    u"置整数", u"取小数", u"置小数", u"字节集异或", u"字节集CRC32", u"字节集MD5", u"字节集SHA256", u"编码_UTF8",
    u"编码_GBK", u"编码_GB2312", u"编码_ANSI", u"编码_UNICODE", u"编码_自动", u"二维码_垂直", u"二维码_水平", u"换行符",
    u"制表符", u"空格", u"#秒", u"#分", u"#时", u"#日", u"#月", u"#年",
    u"写入模式", u"追加模式", u"只读模式", u"#信息", u"#警告", u"#错误", u"#询问", u"#确定",
    u"#确定取消", u"#是否", u"#是否取消", u"#换行符", u"#制表符", u"#空格", u"#圆周率", u"#PI",
    u"#自然常数", u"#E", u"#回车", u"#回车键", u"#Enter", u"#空格键", u"#退格", u"#退格键",
    u"#Tab", u"#制表符键", u"#Esc", u"#取消键", u"#删除", u"#Delete", u"#插入", u"#Insert",
    u"#Home", u"#End", u"#PageUp", u"#上页", u"#PageDown", u"#下页", u"#上", u"#下",
    u"#左", u"#右", u"#上键", u"#下键", u"#左键", u"#右键", u"#F1", u"#F2",
    u"#F3", u"#F4", u"#F5", u"#F6", u"#F7", u"#F8", u"#F9", u"#F10",
    u"#F11", u"#F12", u"#Shift", u"#Ctrl", u"#Alt", u"#Win", u"#CapsLock", u"#大写锁定",
    u"#NumLock", u"#数字锁定", u"#键0", u"#键1", u"#键2", u"#键3", u"#键4", u"#键5",
    u"#键6", u"#键7", u"#键8", u"#键9", u"#键A", u"#键B", u"#键C", u"#键D",
    u"#键E", u"#键F", u"#键G", u"#键H", u"#键I", u"#键J", u"#键K", u"#键L",
    u"#键M", u"#键N", u"#键O", u"#键P", u"#键Q", u"#键R", u"#键S", u"#键T",
    u"#键U", u"#键V", u"#键W", u"#键X", u"#键Y", u"#键Z", u"数组长度", u"取数组长度",
    u"数组添加", u"数组追加", u"数组删除", u"数组清空", u"数组插入", u"数组合并", u"合并数组", u"输出数组",
    u"数组查找", u"数组包含", u"数组排序", u"数组反转", u"数组去重", u"数组截取", u"数组连接", u"数组首元素",
    u"数组末元素", u"数组弹出", u"数组获取", u"数组设置", u"数组复制", u"数组填充", u"数组统计", u"数组求和",
    u"数组平均", u"数组最大", u"数组最小", u"数组过滤", u"数组映射", u"数组随机", u"数组打乱", u"数组交换",
    u"取地址", u"取数组地址", u"取数组内存大小", u"创建二维数组", u"取二维行数", u"取二维列数", u"取二维元素", u"置二维元素",
    u"取二维行", u"取二维列", u"置二维行", u"添加二维行", u"删除二维行", u"输出二维数组", u"创建三维数组", u"取三维尺寸",
    u"取三维元素", u"置三维元素", u"输入框", u"取类型", u"是否为空", u"取操作系统", u"取系统版本", u"取计算机名",
    u"取用户名", u"取CPU信息", u"取CPU核心数", u"取内存总量", u"取可用内存", u"取内存使用率", u"取屏幕宽度", u"取屏幕高度",
    u"取屏幕数量", u"取系统语言", u"取系统时区", u"取主机名", u"取MAC地址", u"取本机IP", u"取启动时间", u"取运行时长",
    u"取系统目录", u"取Windows目录", u"取System32目录", u"执行命令", u"执行程序", u"运行程序", u"取进程列表", u"结束进程",
    u"进程是否存在", u"取进程ID", u"取当前进程ID", u"取进程路径", u"取进程内存", u"挂起进程", u"恢复进程", u"启动进程",
    u"等待进程结束", u"取进程优先级", u"置进程优先级", u"取进程CPU占用", u"取进程窗口句柄", u"取所有进程ID", u"提升权限", u"检查权限",
    u"是否管理员", u"以管理员重启", u"#调试权限", u"#关机权限", u"#备份权限", u"#还原权限", u"#所有权权限", u"#加载驱动权限",
    u"#安全权限", u"#系统环境权限", u"#修改固件权限", u"#增加进程配额权限", u"#模拟客户端权限", u"#创建令牌权限", u"#指派主令牌权限", u"#写模式",
    u"#追加模式", u"#读模式", u"#注册表_默认视图", u"#注册表_64位视图", u"#注册表_32位视图", u"取剪贴板", u"置剪贴板", u"清空剪贴板",
    u"剪贴板是否有文本", u"剪贴板是否有图片", u"取剪贴板文本", u"设置剪贴板文本", u"取剪贴板图片", u"设置剪贴板图片", u"取剪贴板文件列表", u"设置剪贴板文件列表",
    u"剪贴板有文本", u"剪贴板有图片", u"剪贴板有文件", u"取剪贴板HTML", u"设置剪贴板HTML", u"监听剪贴板", u"停止监听剪贴板", u"取环境变量",
    u"置环境变量", u"取全部环境变量", u"删除环境变量", u"读注册表", u"读注册表Ex", u"写注册表", u"写注册表Ex", u"写注册表整数Ex",
    u"删注册表", u"注册表项存在", u"键是否存在", u"打开文件对话框", u"保存文件对话框", u"选择目录对话框", u"选择颜色对话框", u"选择字体对话框",
    u"多选文件对话框", u"取磁盘列表", u"取磁盘总容量", u"取磁盘可用空间", u"取磁盘已用空间", u"取磁盘使用率", u"取磁盘类型", u"取磁盘文件系统",
    u"取磁盘卷标", u"磁盘是否就绪", u"取主板序列号", u"取硬盘物理序列号", u"读配置项", u"写配置项", u"删除配置项", u"删除配置节",
    u"取配置节列表", u"取配置键列表", u"配置项是否存在", u"配置节是否存在", u"读JSON", u"写JSON", u"解析JSON", u"生成JSON",
    u"取JSON值", u"置JSON值", u"JSON是否有键", u"HTTP请求Ex字节", u"压缩文件", u"解压文件", u"压缩目录", u"取压缩包文件列表",
    u"添加到压缩包", u"从压缩包提取", u"MD5", u"MD5加密", u"SHA1加密", u"SHA256加密", u"Base64编码", u"Base64解码",
    u"URL编码", u"URL解码", u"AES加密", u"AES解密", u"取文件MD5", u"取文件SHA1", u"取文件CRC32", u"写屏幕文字",
    u"取窗口句柄", u"取窗口句柄Ex", u"取窗口标题", u"置窗口标题", u"取窗口位置", u"置窗口位置", u"取窗口大小", u"置窗口大小",
    u"窗口置顶", u"窗口最大化", u"窗口最小化", u"窗口还原", u"隐藏窗口", u"显示窗口", u"关闭窗口", u"窗口是否存在",
    u"窗口可见", u"取所有窗口", u"取所有已注册窗口", u"取桌面窗口", u"取桌面句柄", u"取前台窗口", u"取前景句柄", u"置前台窗口",
    u"鼠标移动", u"鼠标点击", u"鼠标双击", u"鼠标右击", u"鼠标滚轮", u"取鼠标位置", u"键盘按下", u"键盘弹起",
    u"键盘输入", u"发送文本", u"组合键", u"创建定时器", u"销毁定时器", u"启动定时器", u"停止定时器", u"取定时器状态",
    u"置定时器间隔", u"#鼠标左键", u"#鼠标右键", u"#鼠标中键", u"#鼠标滚轮上", u"#鼠标滚轮下", u"#小键盘0", u"#小键盘1",
    u"#小键盘2", u"#小键盘3", u"#小键盘4", u"#小键盘5", u"#小键盘6", u"#小键盘7", u"#小键盘8", u"#小键盘9",
    u"#小键盘加", u"#小键盘减", u"#小键盘乘", u"#小键盘除", u"#小键盘点", u"#小键盘回车", u"#红色", u"#绿色",
    u"#蓝色", u"#黄色", u"#青色", u"#品红", u"#紫色", u"#橙色", u"#粉色", u"#棕色",
    u"#白色", u"#黑色", u"#灰色", u"#浅灰", u"#深灰", u"#金色", u"#银色", u"#深红",
    u"#深绿", u"#深蓝", u"#透明", u"#左对齐", u"#右对齐", u"#居中对齐", u"#顶对齐", u"#底对齐",
    u"#垂直居中", u"#桌面目录", u"#文档目录", u"#下载目录", u"#音乐目录", u"#图片目录", u"#视频目录", u"#临时目录",
    u"#程序目录", u"#用户目录", u"#系统目录", u"#HKEY_CLASSES_ROOT", u"#HKEY_CURRENT_USER", u"#HKEY_LOCAL_MACHINE", u"#HKEY_USERS", u"#HKEY_CURRENT_CONFIG",
    u"#HKCR", u"#HKCU", u"#HKLM", u"#HKU", u"#REG_SZ", u"#REG_DWORD", u"#REG_QWORD", u"#REG_BINARY",
    u"#REG_MULTI_SZ", u"#REG_EXPAND_SZ", u"#UTF8", u"#GBK", u"#GB2312", u"#ANSI", u"#Unicode", u"#GET",
    u"#POST", u"#PUT", u"#DELETE", u"#调试", u"#信息级", u"#警告级", u"#错误级", u"#严重级",
    u"#类型整数", u"#类型长整数", u"#类型小数", u"#类型文本", u"#类型逻辑", u"#类型数组", u"#类型空值", u"#类型字节",
    u"#星期一", u"#星期二", u"#星期三", u"#星期四", u"#星期五", u"#星期六", u"#星期日", u"#一月",
    u"#二月", u"#三月", u"#四月", u"#五月", u"#六月", u"#七月", u"#八月", u"#九月",
    u"#十月", u"#十一月", u"#十二月", u"#只读文件", u"#隐藏文件", u"#系统文件", u"#目录文件", u"#普通文件",
    u"#升序", u"#降序", u"#最大整数", u"#最小整数", u"#最大小数", u"#最小小数", u"#无穷大", u"#负无穷",
    u"#正常窗口", u"#最大化", u"#最小化", u"#全屏",
};
// clang-format on

} // namespace

// The word list is built from the table on the first call and kept in a function-local static,
// whose initialisation C++ guards against concurrent first calls. Callers get an implicitly shared
// QStringList, so returning it by value costs little and changing the result does not touch the
// kept list.
QStringList languageKeywords()
{
    static const QStringList keywords = wordList(keywordTable);
    return keywords;
}

// Built once in the same way as languageKeywords. The order is that of the table, and
// ensureBuiltinCommandCatalogue relies on it to put these names ahead of the ones from the file.
QStringList builtinCommandNames()
{
    static const QStringList names = wordList(builtinNameTable);
    return names;
}

// Hands out a mutable reference to a static object that is created on the first call, which avoids
// any dependence on the start-up order of other globals. Calling this alone does not fill the
// record; a reader that needs the names calls ensureBuiltinCommandCatalogue first.
BuiltinNameCatalogue &builtinNameCatalogue()
{
    static BuiltinNameCatalogue catalogue;
    return catalogue;
}

// Starts the lists with the built-in names, then walks the catalogue file once and appends what is
// new, so the file can add names but not remove or reorder the built-in ones. A new "#名" goes to
// allNames and extraConstantNames; a new plain name goes to allNames, commandNames and, unless it
// is a keyword, extraCommandNames.
void ensureBuiltinCommandCatalogue()
{
    BuiltinNameCatalogue &catalogue = builtinNameCatalogue();
    if (catalogue.loaded)
        return;
    // Set first: a fill that finds no usable file is not retried.
    catalogue.loaded = true;

    const QStringList builtins = builtinCommandNames();
    // Both lists start out with the full built-in table, "#" constants included. That is why
    // plainCommandNames still has to filter out "#" names, although the loop below adds none to
    // commandNames.
    catalogue.allNames = builtins;
    catalogue.commandNames = builtins;

    // The sets exist for fast membership tests; the lists carry the order. Each output list gets
    // its own record of names seen, because the lists start from different contents and take
    // different names.
    const QSet<QString> builtinSet(builtins.cbegin(), builtins.cend());
    const QStringList keywords = languageKeywords();
    const QSet<QString> keywordSet(keywords.cbegin(), keywords.cend());
    // Seeding these two with the built-in names is what keeps a catalogue entry for a built-in
    // command from being appended a second time.
    QSet<QString> seenAll = builtinSet;
    QSet<QString> seenCommands = builtinSet;
    QSet<QString> seenExtraCommands;
    QSet<QString> seenConstants;

    // The same file the command library panel shows: one loader picks it for every reader.
    const BuiltinCommandCatalogue file = builtinCommandCatalogue();
    for (const BuiltinCommandRecord &record : file.records) {
        // Names are compared as whole trimmed strings, with no normalising: an entry written
        // "输出()" is a different name from the built-in "输出" and would be added beside it.
        const QString name = record.writtenName.trimmed();
        if (name.isEmpty())
            continue;
        if (!seenAll.contains(name)) {
            seenAll.insert(name);
            catalogue.allNames.append(name);
        }
        if (!name.startsWith(QLatin1Char('#'))) {
            // Keywords are not held back here. A catalogue entry "如果" enters allNames and
            // commandNames, but the next test keeps it out of extraCommandNames.
            if (!seenCommands.contains(name)) {
                seenCommands.insert(name);
                catalogue.commandNames.append(name);
            }
            // The third condition handles a name the file lists twice. The continue only ends the
            // work for this record, whose entries in the two main lists are already made.
            if (builtinSet.contains(name) || keywordSet.contains(name)
                || seenExtraCommands.contains(name))
                continue;
            seenExtraCommands.insert(name);
            catalogue.extraCommandNames.append(name);
        } else {
            if (seenConstants.contains(name))
                continue;
            // Marked as seen before the built-in test, so repeated records of a constant stop at
            // the check above whether or not the constant is built in.
            seenConstants.insert(name);
            if (!builtinSet.contains(name))
                catalogue.extraConstantNames.append(name);
        }
    }
}

// Returns a fresh list on each call, computed from the record as it stands; only the record itself
// is kept between calls.
QStringList plainCommandNames()
{
    ensureBuiltinCommandCatalogue();
    // The keyword test is needed because commandNames may hold keywords that the catalogue file
    // lists as commands.
    const QStringList keywords = languageKeywords();
    const QSet<QString> keywordSet(keywords.cbegin(), keywords.cend());
    QStringList names;
    // qAsConst keeps the range-for from detaching, and so copying, the shared list behind the
    // mutable reference.
    for (const QString &name : qAsConst(builtinNameCatalogue().commandNames)) {
        if (!name.startsWith(QLatin1Char('#')) && !keywordSet.contains(name))
            names.append(name);
    }
    return names;
}

// Unlike extraConstantNames, the result keeps constants that are also built in, since it describes
// the given catalogue and nothing else.
QStringList catalogueConstantNames(const BuiltinCommandCatalogue &catalogue)
{
    QStringList names;
    QSet<QString> seen;
    for (const BuiltinCommandRecord &record : catalogue.records) {
        const QString name = record.writtenName.trimmed();
        // An empty name has no leading "#", so this one test drops blank records as well as plain
        // commands.
        if (!name.startsWith(QLatin1Char('#')) || seen.contains(name))
            continue;
        seen.insert(name);
        names.append(name);
    }
    return names;
}

QStringList catalogueConstantNames()
{
    // Takes the catalogue straight from its loader and leaves the shared record alone, so it
    // neither needs nor triggers the fill.
    return catalogueConstantNames(builtinCommandCatalogue());
}

void resetBuiltinNameCatalogueForTests()
{
    // Assigning a default record sets loaded back to false, which lets the next fill run. The
    // object stays the same one, so references taken earlier remain valid but now see empty lists.
    builtinNameCatalogue() = BuiltinNameCatalogue();
}
