#include "projecttree.h"

#include "filepaths.h"
#include "projectinfo.h"

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QTreeWidget>

namespace ProjectTree {

QString resourceOverflowText()
{
    return QStringLiteral("……（其余文件未列出）");
}

QString fileNameOfItemText(const QString &text)
{
    const int label = text.indexOf(QLatin1String(" ["));
    return label > 0 ? text.left(label) : text;
}

namespace {

// One icon per resource path for every tree built: a new QIcon reads and parses its image file
// again, once per item, and a project of twenty windows has a hundred items.
QIcon resourceIconOf(const QString &path)
{
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(path);
    if (found == icons.constEnd())
        found = icons.insert(path, QIcon(path));
    return *found;
}

QTreeWidgetItem *addChild(QTreeWidgetItem *parent, const QString &text, const QString &icon)
{
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, text);
    item->setIcon(0, resourceIconOf(icon));
    return item;
}

void setRoles(QTreeWidgetItem *item, const QString &path, const char *kind,
              const QString &extra = QString())
{
    if (!path.isEmpty())
        item->setData(0, PathRole, path);
    item->setData(0, KindRole, QString::fromLatin1(kind));
    if (!extra.isEmpty())
        item->setData(0, ExtraRole, extra);
}

QString encryptLevelText(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("基础加密");
    case 2:
        return QStringLiteral("中等加密");
    case 3:
        return QStringLiteral("高级加密");
    default:
        return QStringLiteral("未知");
    }
}

// The window's code file: source/<b>.zc, else src/<b>.zc, found on disk or in the record.
QString windowCodeEntry(const ZQ::ProjectInfo &info, const QString &base)
{
    for (const char *folder : {"source/", "src/"}) {
        const QString entry = QLatin1String(folder) + base + QStringLiteral(".zc");
        if (QFileInfo::exists(info.path + QLatin1Char('/') + entry)
            || info.sourceFiles.contains(entry))
            return entry;
    }
    return QString();
}

QString windowTags(const ZQ::ProjectInfo &info, const QString &entry)
{
    QStringList tags;
    const bool isMain = entry == info.mainWindowFile;
    if (isMain)
        tags << QStringLiteral("主窗");
    if (!isMain && entry == info.startupWindowFile)
        tags << QStringLiteral("启动");
    return tags.isEmpty()
        ? QString()
        : QStringLiteral(" [") + tags.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

QTreeWidgetItem *addProjectRoot(QTreeWidget *tree, const ZQ::ProjectInfo &info, bool active,
                                bool markActive)
{
    if (!tree || info.path.isEmpty())
        return nullptr;
    auto *root = new QTreeWidgetItem(tree);
    root->setText(0, active && markActive ? info.name + QStringLiteral("✩") : info.name);
    root->setIcon(0, resourceIconOf(QStringLiteral(":/icons/file_zqproj.svg")));
    setRoles(root, info.path, kindProjectRoot);
    if (active) {
        QFont font = root->font(0);
        font.setBold(true);
        root->setFont(0, font);
        root->setForeground(0, QColor(255, 200, 50));
        root->setBackground(0, QColor(50, 70, 100));
    } else {
        root->setForeground(0, QColor(150, 150, 150));
    }
    root->setExpanded(true);

    const QStringList windows = info.effectiveWindowFiles();
    QSet<QString> windowCodeNames;
    for (const QString &entry : windows) {
        const QString base = ZQ::windowNameOfFile(entry);
        windowCodeNames << QStringLiteral("source/") + base + QStringLiteral(".zc")
                        << QStringLiteral("src/") + base + QStringLiteral(".zc");
    }

    if (!info.sourceFiles.isEmpty()) {
        QTreeWidgetItem *sources
            = addChild(root, QStringLiteral("源代码"), QStringLiteral(":/icons/code.png"));
        sources->setExpanded(true);
        for (const QString &entry : info.sourceFiles) {
            if (windowCodeNames.contains(entry))
                continue;
            QString text = QFileInfo(entry).fileName();
            QString tip;
            if (entry == info.globalVarsFile) {
                text += QStringLiteral(" [全局变量]");
                tip = QStringLiteral("全局变量文件 - 自动引用，无需手动导入");
            } else if (entry == info.globalConstFile) {
                text += QStringLiteral(" [全局常量]");
                tip = QStringLiteral("全局常量文件 - 自动引用，无需手动导入");
            }
            QTreeWidgetItem *file = addChild(sources, text, QStringLiteral(":/icons/file_zc.svg"));
            setRoles(file, info.path + QLatin1Char('/') + entry, kindSourceFile);
            if (!tip.isEmpty())
                file->setToolTip(0, tip);
        }
    }

    if (!windows.isEmpty()) {
        QTreeWidgetItem *folder
            = addChild(root, QStringLiteral("窗口"), QStringLiteral(":/icons/design.png"));
        setRoles(folder, QString(), kindWindowFolder);
        folder->setExpanded(true);
        for (const QString &entry : windows) {
            const QString base = ZQ::windowNameOfFile(entry);
            QTreeWidgetItem *group = addChild(folder, base + windowTags(info, entry),
                                              QStringLiteral(":/icons/design.png"));
            setRoles(group, QString(), kindWindowGroup, base);
            if (entry == info.mainWindowFile)
                group->setToolTip(0, QStringLiteral("主窗口 - 程序的主界面"));
            else if (entry == info.startupWindowFile)
                group->setToolTip(0, QStringLiteral("启动窗口 - 程序启动时首先显示"));
            group->setExpanded(true);

            const bool xml = entry.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
            QTreeWidgetItem *design = addChild(group, QFileInfo(entry).fileName(),
                                               xml ? QStringLiteral(":/icons/code.png")
                                                   : QStringLiteral(":/icons/file_zui.svg"));
            setRoles(design, info.path + QLatin1Char('/') + entry, kindWindowFile, base);
            design->setToolTip(0,
                               xml ? QStringLiteral("双击用编辑器打开 XML")
                                   : QStringLiteral("双击打开界面设计器"));

            const QString code = windowCodeEntry(info, base);
            if (!code.isEmpty()) {
                QTreeWidgetItem *codeItem = addChild(group, base + QStringLiteral(".zc"),
                                                     QStringLiteral(":/icons/file_zc.svg"));
                setRoles(codeItem, info.path + QLatin1Char('/') + code, kindWindowCode, base);
                codeItem->setToolTip(0, QStringLiteral("双击打开代码编辑"));
            }
        }
    }

    const QString resourceRoot = QDir(info.path).absoluteFilePath(QStringLiteral("resource"));
    if (!QFileInfo::exists(resourceRoot))
        QDir().mkpath(resourceRoot);
    QTreeWidgetItem *resources
        = addChild(root, QStringLiteral("资源"), QStringLiteral(":/icons/open_file.png"));
    setRoles(resources, resourceRoot, kindResourceFolder, QStringLiteral(":"));
    resources->setToolTip(
        0, QStringLiteral("项目资源目录：代码中使用 :/相对路径访问，例如 :/image/demo.png"));
    resources->setExpanded(true);
    int budget = maxResourceItems;
    addResourceItems(resources, resourceRoot, resourceRoot, &budget);

    if (info.encryptSource)
        root->setToolTip(0,
                         QStringLiteral("源代码保护: %1").arg(encryptLevelText(info.encryptLevel)));
    return root;
}

} // namespace ProjectTree

using namespace ProjectTree;

QString projectTreeItemKey(const QTreeWidgetItem *item)
{
    if (!item)
        return QString();
    const QString kind = item->data(0, KindRole).toString();
    QString path = item->data(0, PathRole).toString();
    if (!path.isEmpty())
        path = QDir::cleanPath(path);
    const QString extra = item->data(0, ExtraRole).toString();
    if (!kind.isEmpty() || !path.isEmpty() || !extra.isEmpty())
        return kind + QLatin1Char('|') + path + QLatin1Char('|') + extra;
    QStringList texts;
    for (const QTreeWidgetItem *at = item; at; at = at->parent())
        texts.prepend(at->text(0));
    return QStringLiteral("text|") + texts.join(QLatin1Char('/'));
}

void collectExpandedItems(const QTreeWidgetItem *item, QSet<QString> &keys)
{
    if (!item)
        return;
    if (item->isExpanded())
        keys.insert(projectTreeItemKey(item));
    for (int i = 0; i < item->childCount(); ++i)
        collectExpandedItems(item->child(i), keys);
}

void restoreExpandedItems(QTreeWidgetItem *item, const QSet<QString> &keys)
{
    if (!item)
        return;
    if (keys.contains(projectTreeItemKey(item)))
        item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        restoreExpandedItems(item->child(i), keys);
}

void addResourceItems(QTreeWidgetItem *item, const QString &folder, const QString &resourceRoot,
                      int *budget)
{
    if (!item || *budget < 0)
        return;
    const QDir root(resourceRoot);
    auto relative = [&root](const QString &path) {
        return root.relativeFilePath(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    };
    // Past the budget one item says the rest is missing, and the walk ends (budget -1).
    auto take = [&]() {
        if (*budget > 0) {
            --*budget;
            return true;
        }
        auto *more = new QTreeWidgetItem(item);
        more->setText(0, resourceOverflowText());
        *budget = -1;
        return false;
    };
    const QDir dir(folder);
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &sub : folders) {
        if (!take())
            return;
        const QString rel = relative(sub.absoluteFilePath());
        QTreeWidgetItem *child
            = addChild(item, sub.fileName(), QStringLiteral(":/icons/open_project.png"));
        setRoles(child, sub.absoluteFilePath(), kindResourceFolder, QStringLiteral(":/") + rel);
        child->setToolTip(0, QStringLiteral(":/") + rel + QLatin1Char('/'));
        // A folder link is listed but never entered: a link to the folder itself, or to one
        // above it, would recurse without end.
        if (!sub.isSymLink())
            addResourceItems(child, sub.absoluteFilePath(), resourceRoot, budget);
        if (*budget < 0)
            return;
    }
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!take())
            return;
        const QString rel = relative(file.absoluteFilePath());
        QTreeWidgetItem *child
            = addChild(item, file.fileName(), QStringLiteral(":/icons/open_file.png"));
        setRoles(child, file.absoluteFilePath(), kindResourceFile, QStringLiteral(":/") + rel);
        child->setToolTip(0, QStringLiteral(":/") + rel);
    }
}

QTreeWidgetItem *findProjectTreeItemByPath(QTreeWidgetItem *parent, const QString &path)
{
    if (!parent || path.isEmpty())
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        const QString childPath = child->data(0, PathRole).toString();
        if (!childPath.isEmpty() && ZQ::sameFilePath(QDir::cleanPath(childPath), path))
            return child;
        if (QTreeWidgetItem *below = findProjectTreeItemByPath(child, path))
            return below;
    }
    return nullptr;
}
