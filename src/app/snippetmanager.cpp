#include "snippetmanager.h"
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStandardPaths>

namespace {

enum class ReadResult { Unreadable, NotArray, Array };

ReadResult readSnippetArray(const QString &path, QJsonArray *array)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isArray())
        return ReadResult::NotArray;
    *array = doc.array();
    return ReadResult::Array;
}

// The named records of an array, in array order; elements that are not objects read as objects
// without members and so are skipped with the nameless ones.
QList<CodeSnippet> namedSnippets(const QJsonArray &array)
{
    QList<CodeSnippet> list;
    for (const QJsonValue &value : array) {
        const CodeSnippet snippet = CodeSnippet::fromJson(value.toObject());
        if (!snippet.name.isEmpty())
            list.append(snippet);
    }
    return list;
}

void warnWithPath(const char *message, const QString &path)
{
    qWarning("%s %s", message, qUtf8Printable(path));
}

bool writeSnippetArray(const QString &path, const QList<CodeSnippet> &snippets,
                       const char *openFailure)
{
    QJsonArray array;
    for (const CodeSnippet &snippet : snippets)
        array.append(snippet.toJson());
    if (!ZQ::saveFileWhole(path, QJsonDocument(array).toJson(QJsonDocument::Indented))) {
        warnWithPath(openFailure, path);
        return false;
    }
    return true;
}

// A file that exists and holds text which is not a JSON array may be the user's damaged
// snippets: it is left alone. An empty file holds nothing to keep.
bool holdsSomethingElse(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = file.readAll();
    return !bytes.trimmed().isEmpty() && !QJsonDocument::fromJson(bytes).isArray();
}

CodeSnippet builtIn(const QString &name, const QString &category, const QString &description,
                    const QString &content)
{
    CodeSnippet s;
    s.name = name;
    s.content = content;
    s.category = category;
    s.description = description;
    s.isBuiltIn = true;
    return s;
}

} // namespace

SnippetManager::SnippetManager(QObject *parent)
    : QObject(parent)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    open(folder + QStringLiteral("/snippets.json"));
}

SnippetManager::SnippetManager(const QString &filePath, QObject *parent)
    : QObject(parent)
{
    open(filePath);
}

void SnippetManager::open(const QString &filePath)
{
    m_filePath = filePath;
    if (!m_filePath.isEmpty())
        loadSnippets(m_filePath);
    addBuiltInSnippets();
}

bool SnippetManager::persist()
{
    return m_filePath.isEmpty() || saveSnippets(m_filePath);
}

bool SnippetManager::loadSnippets(const QString &filePath)
{
    QJsonArray array;
    switch (readSnippetArray(filePath, &array)) {
    case ReadResult::Unreadable:
        return false;
    case ReadResult::NotArray:
        warnWithPath("Invalid snippets file format:", filePath);
        return false;
    case ReadResult::Array:
        break;
    }
    for (const CodeSnippet &snippet : namedSnippets(array))
        m_snippets.insert(snippet.name, snippet);
    return true;
}

bool SnippetManager::saveSnippets(const QString &filePath)
{
    if (holdsSomethingElse(filePath)) {
        warnWithPath("Snippets file does not hold a snippet array, not overwritten:", filePath);
        return false;
    }
    QList<CodeSnippet> user;
    for (const CodeSnippet &snippet : qAsConst(m_snippets)) {
        if (!snippet.isBuiltIn)
            user.append(snippet);
    }
    return writeSnippetArray(filePath, user, "Failed to open file for writing:");
}

QList<CodeSnippet> SnippetManager::builtInSnippets()
{
    static const QList<CodeSnippet> list = {
        builtIn(QStringLiteral("for循环"), QStringLiteral("常用"),
                QStringLiteral("标准的for循环模板"),
                QStringLiteral("循环 (整数 i = 0, i < 10, i++) {\n    \n}")),
        builtIn(QStringLiteral("while循环"), QStringLiteral("常用"),
                QStringLiteral("while循环模板"),
                QStringLiteral("整数 条件 = 真\n当 (条件) {\n    \n}")),
        builtIn(QStringLiteral("if判断"), QStringLiteral("常用"), QStringLiteral("if-else判断模板"),
                QStringLiteral("如果 (条件) {\n    \n} 否则 {\n    \n}")),
        builtIn(QStringLiteral("函数定义"), QStringLiteral("常用"), QStringLiteral("函数定义模板"),
                QStringLiteral("函数 函数名() {\n    \n}")),
        builtIn(QStringLiteral("启动线程模板"), QStringLiteral("线程"),
                QStringLiteral("启动线程的完整模板"),
                QStringLiteral("函数 工作任务() {\n    // TODO: 任务逻辑\n}\n\n"
                               "整数 线程句柄 = 启动线程(&工作任务)\n等待线程(线程句柄)")),
        builtIn(
            QStringLiteral("提交任务模板"), QStringLiteral("线程"),
            QStringLiteral("线程池任务提交模板"),
            QStringLiteral("// 方式1：单个任务（带1个参数）\n"
                           "函数 任务函数(整数 n) {\n    输出(\"任务=\" + 到文本(n))\n}\n\n"
                           "整数 池 = 创建线程池(4)\n提交任务(池, &任务函数, 100)\n\n"
                           "// 方式2：批量提交（循环传不同参数）\n"
                           "循环 (整数 i = 0, i < 10, i++) {\n    提交任务(池, &任务函数, i)\n}\n\n"
                           "// 方式3：无参任务\n"
                           "函数 收尾任务() {\n    输出(\"全部任务已提交\")\n}\n"
                           "提交任务(池, &收尾任务)\n\n等待线程池(池)\n销毁线程池(池)")),
        builtIn(QStringLiteral("定时器模板"), QStringLiteral("线程"),
                QStringLiteral("定时器周期任务模板"),
                QStringLiteral("定时器类 计时器\n函数 周期任务() {\n    输出(\"tick\")\n}\n"
                               "整数 任务ID = 计时器.启动(1000, &周期任务)")),
        builtIn(QStringLiteral("HTTP下载模板"), QStringLiteral("网络"),
                QStringLiteral("HTTP带进度下载模板"),
                QStringLiteral("函数 下载进度(整数 已下载, 整数 总大小) {\n"
                               "    如果 (总大小 > 0) {\n"
                               "        输出(\"进度=\" + 到文本(已下载 * 100 / 总大小) + \"%\")\n"
                               "    }\n}\n\n"
                               "逻辑 成功 = HTTP下载带进度(\"https://example.com/file.zip\", "
                               "\"D:/下载/file.zip\", &下载进度)")),
        builtIn(QStringLiteral("取文本"), QStringLiteral("界面"), QStringLiteral("获取文本框内容"),
                QStringLiteral("文本框1.文本")),
        builtIn(QStringLiteral("设置文本"), QStringLiteral("界面"),
                QStringLiteral("设置文本框内容"), QStringLiteral("文本框1.文本 = \"内容\"")),
        builtIn(QStringLiteral("数组遍历"), QStringLiteral("常用"), QStringLiteral("数组遍历模板"),
                QStringLiteral("整数 索引 = 0\n通用 元素 = \"\"\n"
                               "遍历(数组名, 索引, 元素) {\n    输出(元素)\n}")),
        builtIn(QStringLiteral("区域截图模板"), QStringLiteral("图形"),
                QStringLiteral("区域截图完整模板"),
                QStringLiteral("字节集 图1 = 区域截图()\n"
                               "字节集 图2 = 区域截图(\"D:/截图/区域.png\", 100, 100, 740, 460)\n"
                               "整数 x1 = 取鼠标X()\n整数 y1 = 取鼠标Y()\n// ... 记录右下坐标 ...\n"
                               "整数 x2 = 取鼠标X()\n整数 y2 = 取鼠标Y()\n"
                               "字节集 图3 = 区域截图(\"D:/截图/鼠标区域.jpg\", x1, y1, x2, y2)")),
    };
    return list;
}

bool SnippetManager::addBuiltInSnippets()
{
    for (const CodeSnippet &snippet : builtInSnippets()) {
        m_snippets.insert(snippet.name, snippet);
        emit snippetsChanged();
    }
    return persist();
}

bool SnippetManager::addSnippet(const CodeSnippet &snippet)
{
    if (snippet.name.isEmpty())
        return false;
    m_snippets.insert(snippet.name, snippet);
    persist();
    emit snippetsChanged();
    return true;
}

bool SnippetManager::updateSnippet(const QString &name, const CodeSnippet &snippet)
{
    if (!m_snippets.contains(name) || snippet.name.isEmpty())
        return false;
    if (snippet.name != name) {
        if (m_snippets.contains(snippet.name))
            return false;
        m_snippets.remove(name);
    }
    m_snippets.insert(snippet.name, snippet);
    persist();
    emit snippetsChanged();
    return true;
}

bool SnippetManager::removeSnippet(const QString &name)
{
    const auto it = m_snippets.constFind(name);
    if (it == m_snippets.constEnd() || it->isBuiltIn)
        return false;
    m_snippets.remove(name);
    persist();
    emit snippetsChanged();
    return true;
}

CodeSnippet SnippetManager::snippet(const QString &name) const
{
    return m_snippets.value(name);
}

QList<CodeSnippet> SnippetManager::allSnippets() const
{
    return m_snippets.values();
}

QStringList SnippetManager::categories() const
{
    QSet<QString> set;
    for (const CodeSnippet &snippet : m_snippets) {
        if (!snippet.category.isEmpty())
            set.insert(snippet.category);
    }
    return set.values();
}

QList<CodeSnippet> SnippetManager::searchSnippets(const QString &keyword) const
{
    const QString needle = keyword.toLower();
    QList<CodeSnippet> found;
    for (const CodeSnippet &s : m_snippets) {
        if (s.name.toLower().contains(needle) || s.content.toLower().contains(needle)
            || s.description.toLower().contains(needle) || s.category.toLower().contains(needle)) {
            found.append(s);
        }
    }
    return found;
}

bool SnippetManager::importSnippets(const QString &filePath)
{
    QJsonArray array;
    switch (readSnippetArray(filePath, &array)) {
    case ReadResult::Unreadable:
        warnWithPath("Failed to open file for import:", filePath);
        return false;
    case ReadResult::NotArray:
        warnWithPath("Invalid snippets file format for import:", filePath);
        return false;
    case ReadResult::Array:
        break;
    }
    const QList<CodeSnippet> imported = namedSnippets(array);
    if (imported.isEmpty())
        return false;
    for (CodeSnippet snippet : imported) {
        snippet.isBuiltIn = false;
        m_snippets.insert(snippet.name, snippet);
    }
    persist();
    emit snippetsChanged();
    return true;
}

bool SnippetManager::exportSnippets(const QString &filePath, const QStringList &names)
{
    QList<CodeSnippet> chosen;
    if (names.isEmpty()) {
        for (const CodeSnippet &snippet : qAsConst(m_snippets)) {
            if (!snippet.isBuiltIn)
                chosen.append(snippet);
        }
    } else {
        for (const QString &name : names) {
            const auto it = m_snippets.constFind(name);
            if (it != m_snippets.constEnd())
                chosen.append(*it);
        }
    }
    if (chosen.isEmpty())
        return false;
    return writeSnippetArray(filePath, chosen, "Failed to open file for export:");
}
