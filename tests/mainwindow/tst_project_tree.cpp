// The project tree built from project records: roots, windows with their tags, resource items,
// expansion across rebuilds, and the resource walk on hostile folders.

#include "projectinfo.h"
#include "projecttree.h"

#include "hostilefiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace ProjectTree;

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QTreeWidgetItem *childWithText(QTreeWidgetItem *parent, const QString &text)
{
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

QStringList childTexts(QTreeWidgetItem *parent)
{
    QStringList texts;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        texts << parent->child(i)->text(0);
    return texts;
}

QString kindOf(QTreeWidgetItem *item)
{
    return item ? item->data(0, KindRole).toString() : QStringLiteral("<none>");
}

} // namespace

class TestProjectTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rootStyles();
    void windowsWithTagsAndTheirCodeFiles();
    void xmlWindowFile();
    void resourceItemsAndTheFolderCreated();
    void expansionSurvivesARebuild();
    void aLinkToTheParentIsNotEntered();
    void aHugeResourceFolderStopsAtTheCap();
    void searchByPath();

private:
    ZQ::ProjectInfo project(const QString &name);
    QTemporaryDir m_dir;
    QTreeWidget m_tree;
};

void TestProjectTree::init()
{
    QVERIFY(m_dir.isValid());
    m_tree.clear();
}

ZQ::ProjectInfo TestProjectTree::project(const QString &name)
{
    ZQ::ProjectInfo info;
    info.name = name;
    info.path = m_dir.filePath(name);
    QDir().mkpath(info.path);
    info.sourceFiles
        = QStringList {QStringLiteral("source/globals.zc"), QStringLiteral("source/constants.zc"),
                       QStringLiteral("source/main.zc"), QStringLiteral("source/主窗口.zc")};
    info.globalVarsFile = QStringLiteral("source/globals.zc");
    info.globalConstFile = QStringLiteral("source/constants.zc");
    info.windowFiles = QStringList {QStringLiteral("ui/主窗口.zui")};
    info.mainWindowFile = QStringLiteral("ui/主窗口.zui");
    return info;
}

void TestProjectTree::rootStyles()
{
    QTreeWidgetItem *a = addProjectRoot(&m_tree, project(QStringLiteral("A")), true, true);
    QTreeWidgetItem *b = addProjectRoot(&m_tree, project(QStringLiteral("B")), false, true);
    QCOMPARE(a->text(0), QStringLiteral("A✩"));
    QVERIFY(a->font(0).bold());
    QCOMPARE(a->foreground(0).color(), QColor(255, 200, 50));
    QCOMPARE(a->background(0).color(), QColor(50, 70, 100));
    QCOMPARE(b->text(0), QStringLiteral("B"));
    QVERIFY(!b->font(0).bold());
    QCOMPARE(b->foreground(0).color(), QColor(150, 150, 150));
    QCOMPARE(kindOf(a), QStringLiteral("project_root"));
    QCOMPARE(a->data(0, PathRole).toString(), m_dir.filePath(QStringLiteral("A")));

    m_tree.clear();
    ZQ::ProjectInfo single = project(QStringLiteral("A"));
    single.encryptSource = true;
    single.encryptLevel = 2;
    QTreeWidgetItem *only = addProjectRoot(&m_tree, single, true, false);
    QCOMPARE(only->text(0), QStringLiteral("A"));
    QCOMPARE(only->toolTip(0), QStringLiteral("源代码保护: 中等加密"));

    ZQ::ProjectInfo pathless;
    pathless.name = QStringLiteral("X");
    QCOMPARE(addProjectRoot(&m_tree, pathless, true, false), nullptr);
    QCOMPARE(m_tree.topLevelItemCount(), 1);
}

void TestProjectTree::windowsWithTagsAndTheirCodeFiles()
{
    ZQ::ProjectInfo info = project(QStringLiteral("Demo"));
    info.windowFiles = QStringList {QStringLiteral("ui/主窗口.zui"), QStringLiteral("ui/关于.zui"),
                                    QStringLiteral("ui/设置.zui")};
    info.startupWindowFile = QStringLiteral("ui/关于.zui");
    touch(info.path + QStringLiteral("/source/关于.zc")); // on disk only, not listed
    QTreeWidgetItem *root = addProjectRoot(&m_tree, info, true, false);

    QCOMPARE(
        childTexts(root),
        (QStringList {QStringLiteral("源代码"), QStringLiteral("窗口"), QStringLiteral("资源")}));
    QTreeWidgetItem *sources = root->child(0);
    QCOMPARE(kindOf(sources), QString());
    // The window's code file sits under its window only.
    QCOMPARE(childTexts(sources),
             (QStringList {QStringLiteral("globals.zc [全局变量]"),
                           QStringLiteral("constants.zc [全局常量]"), QStringLiteral("main.zc")}));
    QCOMPARE(sources->child(0)->toolTip(0),
             QStringLiteral("全局变量文件 - 自动引用，无需手动导入"));
    QCOMPARE(sources->child(2)->data(0, PathRole).toString(),
             info.path + QStringLiteral("/source/main.zc"));
    QCOMPARE(kindOf(sources->child(2)), QStringLiteral("source_file"));

    QTreeWidgetItem *windows = root->child(1);
    QCOMPARE(kindOf(windows), QStringLiteral("window_folder"));
    QCOMPARE(childTexts(windows),
             (QStringList {QStringLiteral("主窗口 [主窗]"), QStringLiteral("关于 [启动]"),
                           QStringLiteral("设置")}));
    QTreeWidgetItem *main = windows->child(0);
    QCOMPARE(kindOf(main), QStringLiteral("window_group"));
    QCOMPARE(main->data(0, ExtraRole).toString(), QStringLiteral("主窗口"));
    QVERIFY(main->data(0, PathRole).toString().isEmpty());
    QCOMPARE(main->toolTip(0), QStringLiteral("主窗口 - 程序的主界面"));
    QCOMPARE(windows->child(1)->toolTip(0), QStringLiteral("启动窗口 - 程序启动时首先显示"));
    QCOMPARE(childTexts(main),
             (QStringList {QStringLiteral("主窗口.zui"), QStringLiteral("主窗口.zc")}));
    QCOMPARE(kindOf(main->child(0)), QStringLiteral("window_file"));
    QCOMPARE(main->child(0)->data(0, PathRole).toString(),
             info.path + QStringLiteral("/ui/主窗口.zui"));
    QCOMPARE(main->child(0)->toolTip(0), QStringLiteral("双击打开界面设计器"));
    QCOMPARE(kindOf(main->child(1)), QStringLiteral("window_code"));
    QCOMPARE(main->child(1)->data(0, PathRole).toString(),
             info.path + QStringLiteral("/source/主窗口.zc"));
    QCOMPARE(main->child(1)->data(0, ExtraRole).toString(), QStringLiteral("主窗口"));
    // 关于.zc exists on disk; 设置 has no code file anywhere.
    QCOMPARE(childTexts(windows->child(1)),
             (QStringList {QStringLiteral("关于.zui"), QStringLiteral("关于.zc")}));
    QCOMPARE(childTexts(windows->child(2)), QStringList {QStringLiteral("设置.zui")});
}

void TestProjectTree::xmlWindowFile()
{
    ZQ::ProjectInfo info = project(QStringLiteral("Dui"));
    info.windowFiles = QStringList {QStringLiteral("ui/a.xml")};
    info.mainWindowFile.clear();
    QTreeWidgetItem *root = addProjectRoot(&m_tree, info, true, false);
    QTreeWidgetItem *group
        = childWithText(childWithText(root, QStringLiteral("窗口")), QStringLiteral("a"));
    QVERIFY(group);
    QVERIFY(group->toolTip(0).isEmpty());
    QCOMPARE(group->child(0)->toolTip(0), QStringLiteral("双击用编辑器打开 XML"));
}

void TestProjectTree::resourceItemsAndTheFolderCreated()
{
    ZQ::ProjectInfo info = project(QStringLiteral("Res"));
    QVERIFY(!QFileInfo::exists(info.path + QStringLiteral("/resource")));
    addProjectRoot(&m_tree, info, true, false);
    QVERIFY(QFileInfo(info.path + QStringLiteral("/resource")).isDir());

    touch(info.path + QStringLiteral("/resource/img/logo.png"));
    touch(info.path + QStringLiteral("/resource/a.txt"));
    touch(info.path + QStringLiteral("/resource/.hidden"));
    m_tree.clear();
    QTreeWidgetItem *root = addProjectRoot(&m_tree, info, true, false);
    QTreeWidgetItem *resources = childWithText(root, QStringLiteral("资源"));
    QCOMPARE(resources->data(0, ExtraRole).toString(), QStringLiteral(":"));
    QCOMPARE(kindOf(resources), QStringLiteral("resource_folder"));
    // Folders first, then files; hidden ones left out.
    QCOMPARE(childTexts(resources), (QStringList {QStringLiteral("img"), QStringLiteral("a.txt")}));
    QTreeWidgetItem *img = resources->child(0);
    QCOMPARE(img->data(0, ExtraRole).toString(), QStringLiteral(":/img"));
    QCOMPARE(img->toolTip(0), QStringLiteral(":/img/"));
    QVERIFY(!img->isExpanded());
    QTreeWidgetItem *logo = img->child(0);
    QCOMPARE(kindOf(logo), QStringLiteral("resource_file"));
    QCOMPARE(logo->data(0, ExtraRole).toString(), QStringLiteral(":/img/logo.png"));
    QCOMPARE(logo->toolTip(0), QStringLiteral(":/img/logo.png"));
    QCOMPARE(logo->data(0, PathRole).toString(),
             info.path + QStringLiteral("/resource/img/logo.png"));
}

void TestProjectTree::expansionSurvivesARebuild()
{
    ZQ::ProjectInfo info = project(QStringLiteral("Exp"));
    touch(info.path + QStringLiteral("/resource/img/sub/x.png"));
    auto rebuild = [&] {
        QSet<QString> keys;
        for (int i = 0; i < m_tree.topLevelItemCount(); ++i)
            collectExpandedItems(m_tree.topLevelItem(i), keys);
        m_tree.clear();
        addProjectRoot(&m_tree, info, true, false);
        for (int i = 0; i < m_tree.topLevelItemCount(); ++i)
            restoreExpandedItems(m_tree.topLevelItem(i), keys);
    };
    addProjectRoot(&m_tree, info, true, false);
    QTreeWidgetItem *root = m_tree.topLevelItem(0);
    QTreeWidgetItem *img
        = childWithText(childWithText(root, QStringLiteral("资源")), QStringLiteral("img"));
    img->setExpanded(true);
    childWithText(root, QStringLiteral("源代码"))->setExpanded(false);
    rebuild();
    root = m_tree.topLevelItem(0);
    img = childWithText(childWithText(root, QStringLiteral("资源")), QStringLiteral("img"));
    QVERIFY(img->isExpanded());
    QVERIFY(!img->child(0)->isExpanded());
    // Collapsed folders open again: the rebuild expands them and restoring collapses nothing.
    QVERIFY(childWithText(root, QStringLiteral("源代码"))->isExpanded());

    // The source folder has neither kind, path nor extra: its key is its text path.
    QCOMPARE(projectTreeItemKey(childWithText(root, QStringLiteral("源代码"))),
             QStringLiteral("text|Exp/源代码"));
    QCOMPARE(projectTreeItemKey(img),
             QStringLiteral("resource_folder|%1/resource/img|:/img").arg(info.path));
}

void TestProjectTree::aLinkToTheParentIsNotEntered()
{
    ZQ::ProjectInfo info = project(QStringLiteral("Loop"));
    touch(info.path + QStringLiteral("/resource/img/logo.png"));
    if (!ZQTest::makeLink(info.path + QStringLiteral("/resource"),
                          info.path + QStringLiteral("/resource/img/back")))
        QSKIP("no symbolic links here");
    QTreeWidgetItem *root = addProjectRoot(&m_tree, info, true, false);
    QTreeWidgetItem *img
        = childWithText(childWithText(root, QStringLiteral("资源")), QStringLiteral("img"));
    QCOMPARE(childTexts(img), (QStringList {QStringLiteral("back"), QStringLiteral("logo.png")}));
    QTreeWidgetItem *back = img->child(0);
    QCOMPARE(kindOf(back), QStringLiteral("resource_folder"));
    QCOMPARE(back->data(0, ExtraRole).toString(), QStringLiteral(":/img/back"));
    QCOMPARE(back->childCount(), 0);
}

void TestProjectTree::aHugeResourceFolderStopsAtTheCap()
{
    ZQ::ProjectInfo info = project(QStringLiteral("Big"));
    const QString folder = info.path + QStringLiteral("/resource/many");
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < maxResourceItems + 10; ++i) {
        QFile file(folder + QStringLiteral("/%1.png").arg(i, 5, 10, QLatin1Char('0')));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    touch(info.path + QStringLiteral("/resource/z_after.txt"));
    QTreeWidgetItem *root = addProjectRoot(&m_tree, info, true, false);
    QTreeWidgetItem *resources = childWithText(root, QStringLiteral("资源"));
    QTreeWidgetItem *many = childWithText(resources, QStringLiteral("many"));
    // "many" takes one item of the budget, its files the rest, then one overflow item.
    QCOMPARE(many->childCount(), maxResourceItems);
    QCOMPARE(many->child(maxResourceItems - 1)->text(0), QStringLiteral("……（其余文件未列出）"));
    QCOMPARE(many->child(maxResourceItems - 2)->text(0), QStringLiteral("04998.png"));
    // The walk ended there.
    QCOMPARE(childTexts(resources), QStringList {QStringLiteral("many")});
}

void TestProjectTree::searchByPath()
{
    ZQ::ProjectInfo info = project(QStringLiteral("Find"));
    QTreeWidgetItem *root = addProjectRoot(&m_tree, info, true, false);
    QTreeWidgetItem *found = findProjectTreeItemByPath(
        root, QDir::cleanPath(info.path + QStringLiteral("/source/main.zc")));
    QVERIFY(found);
    QCOMPARE(found->text(0), QStringLiteral("main.zc"));
    // Depth-first: the window's code file is found below its group.
    found = findProjectTreeItemByPath(root, info.path + QStringLiteral("/source/主窗口.zc"));
    QVERIFY(found);
    QCOMPARE(kindOf(found), QStringLiteral("window_code"));
    QCOMPARE(findProjectTreeItemByPath(root, info.path), nullptr); // the root itself is not tested
    QCOMPARE(findProjectTreeItemByPath(root, info.path + QStringLiteral("/source/nope.zc")),
             nullptr);
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // Letter case makes another file on this file system.
    QCOMPARE(findProjectTreeItemByPath(root, info.path + QStringLiteral("/source/MAIN.zc")),
             nullptr);
#endif
}

QTEST_MAIN(TestProjectTree)
#include "tst_project_tree.moc"
