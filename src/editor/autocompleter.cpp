#include "autocompleter.h"

#include "catalogue.h"
#include "editornamelists.h"
#include "namecatalogue.h"
#include "pinyininitials.h"
#include "snippetmanager.h"
#include "sourcetext.h"
#include "stdlibloader.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// clang-format off
// The constants every program may use, whatever the catalogue file holds.
const char16_t *const builtinConstants[] = {
    // text encodings and characters
    u"#编码_UTF8", u"#编码_GBK", u"#编码_GB2312", u"#编码_ANSI", u"#编码_UNICODE", u"#换行符",
    u"#制表符", u"#空格",
    // message box icons and button sets
    u"#信息", u"#警告", u"#错误", u"#询问", u"#确定", u"#确定取消", u"#是否", u"#是否取消",
    // time units
    u"#秒", u"#分", u"#时", u"#日", u"#月", u"#年",
    // message box flags
    u"#MB_OK", u"#MB_OKCANCEL", u"#MB_YESNO", u"#MB_YESNOCANCEL", u"#MB_RETRYCANCEL",
    u"#MB_ABORTRETRYIGNORE", u"#MB_ICONINFORMATION", u"#MB_ICONWARNING", u"#MB_ICONERROR",
    u"#MB_ICONQUESTION", u"#MB_DEFBUTTON1", u"#MB_DEFBUTTON2", u"#MB_DEFBUTTON3", u"#MB_TOPMOST",
    // show-window commands
    u"#SW_HIDE", u"#SW_SHOWNORMAL", u"#SW_SHOWMINIMIZED", u"#SW_SHOWMAXIMIZED",
    u"#SW_SHOWNOACTIVATE", u"#SW_SHOW", u"#SW_MINIMIZE", u"#SW_SHOWMINNOACTIVE", u"#SW_SHOWNA",
    u"#SW_RESTORE",
    // window styles
    u"#WS_OVERLAPPED", u"#WS_POPUP", u"#WS_CHILD", u"#WS_MINIMIZE", u"#WS_VISIBLE",
    u"#WS_DISABLED", u"#WS_CLIPSIBLINGS", u"#WS_CLIPCHILDREN", u"#WS_MAXIMIZE", u"#WS_CAPTION",
    u"#WS_BORDER", u"#WS_DLGFRAME", u"#WS_VSCROLL", u"#WS_HSCROLL", u"#WS_SYSMENU",
    u"#WS_THICKFRAME", u"#WS_MINIMIZEBOX", u"#WS_MAXIMIZEBOX", u"#WS_OVERLAPPEDWINDOW",
    u"#WS_POPUPWINDOW",
    // extended window styles
    u"#WS_EX_DLGMODALFRAME", u"#WS_EX_NOPARENTNOTIFY", u"#WS_EX_TOPMOST", u"#WS_EX_ACCEPTFILES",
    u"#WS_EX_TRANSPARENT", u"#WS_EX_TOOLWINDOW", u"#WS_EX_APPWINDOW", u"#WS_EX_LAYERED",
    u"#WS_EX_CLIENTEDGE",
    // window positioning flags
    u"#SWP_NOSIZE", u"#SWP_NOMOVE", u"#SWP_NOZORDER", u"#SWP_NOREDRAW", u"#SWP_NOACTIVATE",
    u"#SWP_FRAMECHANGED", u"#SWP_SHOWWINDOW", u"#SWP_HIDEWINDOW", u"#SWP_NOCOPYBITS",
    u"#SWP_NOOWNERZORDER", u"#SWP_NOSENDCHANGING",
    // system metrics
    u"#SM_CXSCREEN", u"#SM_CYSCREEN", u"#SM_CXVSCROLL", u"#SM_CYHSCROLL", u"#SM_CYCAPTION",
    // colours
    u"#红色", u"#绿色", u"#蓝色", u"#黄色", u"#黑色", u"#白色", u"#青色", u"#品红", u"#紫色",
    u"#橙色", u"#灰色",
    // alignment
    u"#左对齐", u"#右对齐", u"#居中",
    // mathematical constants
    u"#圆周率", u"#PI", u"#自然常数", u"#E",
};

const char16_t *const builtinTypes[] = {
    u"整数", u"长整数", u"小数", u"单浮点", u"双浮点", u"文本", u"逻辑", u"数组", u"二维数组",
    u"三维数组", u"字节集", u"通用", u"空", u"变量",
};

// Tried in this order; the first verb a name starts with decides.
const char16_t *const methodVerbs[] = {
    u"添加", u"删除", u"清空", u"创建", u"插入", u"开始", u"确保", u"排序", u"移动", u"刷新",
    u"关闭", u"隐藏", u"显示", u"激活", u"居中", u"最大化", u"最小化", u"还原", u"全屏",
    u"退出全屏", u"退出", u"选择", u"取消选择", u"全选", u"取消全选", u"调试", u"是否展开",
    u"是否根", u"是否选中", u"加载", u"保存", u"查找", u"跳转", u"滚动", u"复制", u"剪切", u"粘贴",
    u"撤销", u"展开", u"收起", u"高亮", u"清除", u"追加", u"设置", u"取",
};

const char16_t builtinTraversal[] =
    u"整数 索引 = 0\n通用 元素 = \"\"\n遍历(数组名, 索引, 元素) {\n    输出(元素)\n}";
const char16_t builtinCountedLoop[] = u"整数 计数 = 0\n循环(10, 计数) {\n    输出(计数)\n}";
const char16_t builtinIfElse[] = u"如果 (条件) {\n    \n} 否则 {\n    \n}";

const struct
{
    const char16_t *name;
    const char16_t *body;
} builtinSnippets[] = {
    {u"如果", builtinIfElse},
    {u"如果否则", builtinIfElse},
    {u"循环", builtinCountedLoop},
    {u"循环范围", u"整数 计数 = 0\n循环(计数, 1, 10) {\n    输出(计数)\n}"},
    {u"计次循环", builtinCountedLoop},
    {u"当", u"当 (条件) {\n    \n}"},
    {u"遍历", builtinTraversal},
    {u"函数", u"函数 名称() {\n    \n}"},
    {u"事件函数", u"函数 组件名.单击() {\n    \n}"},
    {u"弹窗", u"弹窗(\"内容\")"},
    {u"取文本", u"文本框1.文本"},
    {u"设置文本", u"文本框1.文本 = \"内容\""},
    {u"数组", u"数组 名称[] = [\"元素1\", \"元素2\"]"},
    {u"数组遍历", builtinTraversal},
    {u"启动线程模板",
     u"函数 工作任务() {\n    // TODO: 任务逻辑\n}\n\n整数 线程句柄 = 启动线程(&工作任务)\n"
     u"等待线程(线程句柄)"},
    {u"提交任务模板",
     u"// 方式1：单个任务（带1个参数）\n函数 任务函数(整数 n) {\n    输出(\"任务=\" + 到文本(n))\n}\n\n"
     u"整数 池 = 创建线程池(4)\n提交任务(池, &任务函数, 100)\n\n// 方式2：批量提交（循环传不同参数）\n"
     u"循环 (整数 i = 0, i < 10, i++) {\n    提交任务(池, &任务函数, i)\n}\n\n// 方式3：无参任务\n"
     u"函数 收尾任务() {\n    输出(\"全部任务已提交\")\n}\n提交任务(池, &收尾任务)\n\n等待线程池(池)\n"
     u"销毁线程池(池)"},
    {u"定时器模板",
     u"定时器类 计时器\n函数 周期任务() {\n    输出(\"tick\")\n}\n"
     u"整数 任务ID = 计时器.启动(1000, &周期任务)"},
    {u"区域截图模板",
     u"字节集 图1 = 区域截图()\n字节集 图2 = 区域截图(\"D:/截图/区域.png\", 100, 100, 740, 460)\n"
     u"整数 x1 = 取鼠标X()\n整数 y1 = 取鼠标Y()\n// ... 记录右下坐标 ...\n整数 x2 = 取鼠标X()\n"
     u"整数 y2 = 取鼠标Y()\n字节集 图3 = 区域截图(\"D:/截图/鼠标区域.jpg\", x1, y1, x2, y2)"},
    {u"HTTP下载模板",
     u"函数 下载进度(整数 已下载, 整数 总大小) {\n    如果 (总大小 > 0) {\n"
     u"        输出(\"进度=\" + 到文本(已下载 * 100 / 总大小) + \"%\")\n    }\n}\n\n"
     u"逻辑 成功 = HTTP下载带进度(\"https://example.com/download/file.zip\", "
     u"\"D:/下载/file.zip\", &下载进度)"},
};
// clang-format on

// Appends the names that `list` does not hold yet; `seen` mirrors the list.
void appendNew(QStringList &list, QSet<QString> &seen, const QStringList &names)
{
    for (const QString &name : names) {
        if (seen.contains(name))
            continue;
        seen.insert(name);
        list.append(name);
    }
}

void appendNew(QStringList &list, const QStringList &names)
{
    QSet<QString> seen(list.cbegin(), list.cend());
    appendNew(list, seen, names);
}

// A support-library name as completion offers it: cut before its parameter list.
QString withoutParameterList(const QString &name)
{
    const int paren = name.indexOf(QLatin1Char('('));
    return paren < 0 ? name : name.left(paren);
}

} // namespace

AutoCompleter::AutoCompleter(QObject *parent)
    : QObject(parent)
{
}

void AutoCompleter::loadCompletionSources(const SnippetManager *snippetStore)
{
    keywords = languageKeywords();

    // The record's command names hold the built-in "#" constants as well; they belong to
    // `constants` only, so that a constant is never offered, marked or resolved as a command.
    ensureBuiltinCommandCatalogue();
    functions.clear();
    for (const QString &name : qAsConst(builtinNameCatalogue().commandNames)) {
        if (!name.startsWith(QLatin1Char('#')))
            functions.append(name);
    }
    QSet<QString> knownFunctions(functions.cbegin(), functions.cend());

    appendNew(constants, wordList(builtinConstants));
    loadCatalogueConstants();

    StdlibLoader &loader = StdlibLoader::instance();
    if (!loader.isLoaded())
        loader.loadAll(QString());
    // One snapshot: a reload on another thread cannot mix two registries into the lists.
    const std::shared_ptr<const StdlibRegistry> registry = loader.snapshot();
    noPinyinNames.clear();
    externalNames.clear();
    for (const QString &recordName : registry->completionCommandNames()) {
        const StdlibCommandInfo info = registry->commandInfo(recordName);
        if (info.type == QLatin1String("class"))
            continue;
        const QString name = withoutParameterList(recordName);
        QStringList aliases;
        for (const QString &alias : info.aliases) {
            const QString cut = withoutParameterList(alias);
            if (!cut.isEmpty())
                aliases.append(cut);
        }
        if (info.noPinyinCompletion) {
            if (!name.isEmpty())
                noPinyinNames.insert(name);
            for (const QString &alias : qAsConst(aliases))
                noPinyinNames.insert(alias);
        }
        if (!name.isEmpty() && !knownFunctions.contains(name)) {
            knownFunctions.insert(name);
            functions.append(name);
        }
        const bool external = info.library.startsWith(QLatin1String("ext_"))
            || info.category == QStringLiteral("外部定义库");
        if (external) {
            if (!name.isEmpty())
                externalNames.insert(name);
            for (const QString &alias : qAsConst(aliases))
                externalNames.insert(alias);
        }
    }

    componentTypes = controlTypeNameList();
    QSet<QString> knownTypes(types.cbegin(), types.cend());
    appendNew(types, knownTypes, wordList(builtinTypes));

    for (const QString &className : registry->classNames()) {
        appendNew(types, knownTypes, {className});
        const QString ownPrefix = className + QLatin1Char('.');
        QStringList members;
        for (QString member : registry->classMemberNames(className)) {
            if (member.startsWith(ownPrefix))
                member.remove(0, ownPrefix.size());
            members.append(member);
        }
        if (!members.isEmpty())
            typeMembers.insert(className, members);
    }

    loadComponentMembers();
    loadComponentEvents();
    loadBuiltinSnippets();
    // The user's store comes last: its text wins over a built-in snippet of the same name.
    if (snippetStore) {
        for (const CodeSnippet &snippet : snippetStore->allSnippets())
            snippets.insert(snippet.name, snippet.content);
    }
    // A followed store is merged again on top of the snippets just loaded.
    m_storeSnippetNames.clear();
    m_coveredSnippets.clear();
    if (m_snippetStore)
        mergeSnippetStore();
}

void AutoCompleter::setSnippetStore(const SnippetManager *store)
{
    if (m_snippetStoreConnection)
        disconnect(m_snippetStoreConnection);
    m_snippetStore = store;
    if (store) {
        m_snippetStoreConnection = connect(store, &SnippetManager::snippetsChanged, this,
                                           &AutoCompleter::mergeSnippetStore);
    }
    mergeSnippetStore();
}

void AutoCompleter::mergeSnippetStore()
{
    // Take back what the last merge put in, so that a record the store dropped is withdrawn and
    // the built-in snippet under the same name comes back.
    for (const QString &name : qAsConst(m_storeSnippetNames)) {
        const auto covered = m_coveredSnippets.constFind(name);
        if (covered != m_coveredSnippets.cend())
            snippets.insert(name, covered.value());
        else
            snippets.remove(name);
    }
    m_storeSnippetNames.clear();
    m_coveredSnippets.clear();
    if (!m_snippetStore)
        return;
    for (const CodeSnippet &snippet : m_snippetStore->allSnippets()) {
        if (snippet.name.isEmpty())
            continue;
        const auto existing = snippets.constFind(snippet.name);
        if (existing != snippets.cend() && !m_storeSnippetNames.contains(snippet.name))
            m_coveredSnippets.insert(snippet.name, existing.value());
        snippets.insert(snippet.name, snippet.content);
        m_storeSnippetNames.insert(snippet.name);
        if (!pinyinCache.contains(snippet.name))
            initialsCachingMissing(snippet.name);
    }
}

void AutoCompleter::loadCatalogueConstants()
{
    // The process-wide catalogue, never a file of its own choosing: a loose catalogue in the
    // folder the IDE happens to be started from must not feed completion.
    appendNew(constants, catalogueConstantNames());
}

bool AutoCompleter::readCatalogueConstants(const QString &path)
{
    BuiltinCommandCatalogue catalogue;
    if (!parseBuiltinCommandsJson(path, catalogue))
        return false;
    appendNew(constants, catalogueConstantNames(catalogue));
    return true;
}

void AutoCompleter::loadBuiltinSnippets()
{
    for (const auto &snippet : builtinSnippets)
        snippets.insert(QString::fromUtf16(snippet.name), QString::fromUtf16(snippet.body));
}

QString AutoCompleter::cachedInitials(const QString &name) const
{
    const QString cached = pinyinCache.value(name);
    return cached.isEmpty() ? pinyinInitials(name) : cached;
}

QString AutoCompleter::initialsCachingMissing(const QString &name)
{
    // Read first: a write would drop the initials kept for whole candidate lists.
    const auto known = pinyinCache.constFind(name);
    if (known != pinyinCache.constEnd() && !known->isEmpty())
        return *known;
    const QString initials = pinyinInitials(name);
    pinyinCache.insert(name, initials);
    return initials;
}

bool isMethodMember(const QString &name)
{
    if (name.contains(QLatin1Char('(')) || name.contains(QChar(0xFF08)))
        return true;
    static const QStringList verbs = wordList(methodVerbs);
    for (const QString &verb : verbs) {
        if (!name.startsWith(verb))
            continue;
        // 取值 reads a value; 取文本 and longer names fetch something.
        if (verb == QStringLiteral("取"))
            return name.size() > 2;
        return true;
    }
    return false;
}

void splitMembersByKind(const QStringList &members, QStringList &properties, QStringList &methods)
{
    properties.clear();
    methods.clear();
    for (const QString &member : members)
        (isMethodMember(member) ? methods : properties).append(member);
}

int levenshteinDistance(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b.size();
    if (b.isEmpty())
        return a.size();
    // Two rows; names are short, so they live on the stack.
    QVarLengthArray<int, 64> first(b.size() + 1);
    QVarLengthArray<int, 64> second(b.size() + 1);
    int *previous = first.data();
    int *row = second.data();
    for (int j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int substitution = previous[j - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, substitution});
        }
        std::swap(previous, row);
    }
    return previous[b.size()];
}
