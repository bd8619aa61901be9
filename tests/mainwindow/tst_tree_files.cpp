// The project tree's file operations, reached through its right-click menu with the questions
// answered by the scripted prompts: resource files and folders made and copied in, source files
// renamed, removed and deleted with their tabs, and the output folder emptied.

#include "mainwindowfixture.h"
#include "projecttreetesting.h"
#include "testfiles.h"

#include "codeeditor.h"
#include "designcanvas.h"
#include "hostilefiles.h"
#include "projectmanager.h"

#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

using namespace ProjectTree;
using namespace ZQTest;
using Kind = ScriptedPromptService::Kind;

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newResourceFiles();
    void newResourceFolders();
    void resourcesCopiedIn();
    void renamingASourceFile();
    void renamingAResource();
    void removingKeepsTheFileDeletingDoesNot();
    void aNodeStoringItsFolderDeletesTheFileOfItsText();
    void cleaningTheOutputFolder();
    void windowsRenamedAndDeleted();
    void filesOutsideTheProjectAreRefused();
    void renamesRefuseControlCharacters_data();
    void renamesRefuseControlCharacters();

private:
    QTreeWidget *tree() const { return m_window->m_projectTree; }
    QTreeWidgetItem *node(const QStringList &texts) const
    {
        return treeNode(treeRoot(tree(), m_project.path), texts);
    }
    // Triggers the entry of the node's right-click menu.
    void choose(QTreeWidgetItem *item, const QStringList &entry);
    QString file(const QString &relative) const
    {
        return m_project.path + QLatin1Char('/') + relative;
    }
    CodeEditor *tabOf(const QString &path) const
    {
        return codeTabOf(m_window->m_editorTabWidget, path);
    }
    QList<ScriptedPromptService::Question> asked() const
    {
        return m_fixture->prompts().questions();
    }
    void refresh() { m_window->refreshProjectTree(m_window->m_projectManager->currentProject()); }

    std::unique_ptr<MainWindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
    ZQ::ProjectInfo m_project;
};

void MainWindowTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_window = m_fixture->create();
    QVERIFY(m_window);
    m_window->leaveWelcomePage();
    QVERIFY(m_window->m_projectManager->createProject(
        treeTestProject(m_fixture->scratchPath(u("p")), u("Demo"))));
    m_project = m_window->m_projectManager->currentProject();
}

void MainWindowTest::cleanup()
{
    m_fixture.reset();
    m_window = nullptr;
}

void MainWindowTest::choose(QTreeWidgetItem *item, const QStringList &entry)
{
    QVERIFY(item);
    tree()->setCurrentItem(item);
    const std::unique_ptr<QMenu> menu(m_window->buildProjectContextMenu(QPoint(-1, -1)));
    QVERIFY(menu);
    QAction *action = menuPath(menu.get(), entry);
    QVERIFY2(action, qPrintable(entry.join(QLatin1Char('/'))));
    action->trigger();
}

void MainWindowTest::newResourceFiles()
{
    QTreeWidgetItem *resources = node({u("资源")});
    // The folder went after the tree was built: it is made again, even when the name is not given.
    QVERIFY(QDir(file(u("resource"))).removeRecursively());
    m_fixture->prompts().cancelText();
    choose(resources, {u("新建文件...")});
    QVERIFY(QFileInfo(file(u("resource"))).isDir());
    QCOMPARE(asked().last().title, u("新建文件"));
    QCOMPARE(asked().last().text, u("文件名:"));
    QCOMPARE(asked().last().initial, u("new.txt"));

    // The default name makes new.txt; a name with a separator or of an existing file is refused.
    m_fixture->prompts().answerText(u(" new.txt "));
    choose(node({u("资源")}), {u("新建文件...")});
    QVERIFY(QFileInfo(file(u("resource/new.txt"))).isFile());
    QVERIFY(node({u("资源"), u("new.txt")}));
    for (const QString &name : {u("sub/x.txt"), u("..\\x.txt")}) {
        m_fixture->prompts().answerText(name);
        m_fixture->prompts().answerButton(QMessageBox::Ok);
        choose(node({u("资源")}), {u("新建文件...")});
        QCOMPARE(asked().last().title, u("新建失败"));
        QCOMPARE(asked().last().text, u("文件名不能包含路径分隔符"));
    }
    writeTestFile(file(u("resource/kept.txt")), "old");
    m_fixture->prompts().answerText(u("kept.txt"));
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(node({u("资源")}), {u("新建文件...")});
    QCOMPARE(asked().last().text, u("文件已存在: ") + file(u("resource/kept.txt")));
    QCOMPARE(contentOf(file(u("resource/kept.txt"))), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(m_project.path + u("/x.txt")));
}

void MainWindowTest::newResourceFolders()
{
    m_fixture->prompts().answerText(u("img"));
    choose(node({u("资源")}), {u("新建目录...")});
    QVERIFY(QFileInfo(file(u("resource/img"))).isDir());
    // Inside the new folder, and once more with the name of one that exists: both succeed.
    m_fixture->prompts().answerText(u("icons"));
    choose(node({u("资源"), u("img")}), {u("新建目录...")});
    QVERIFY(QFileInfo(file(u("resource/img/icons"))).isDir());
    m_fixture->prompts().answerText(u("img"));
    choose(node({u("资源")}), {u("新建目录...")});
    m_fixture->prompts().answerText(u("../out"));
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(node({u("资源")}), {u("新建目录...")});
    QCOMPARE(asked().last().text, u("目录名不能包含路径分隔符"));
    QVERIFY(!QFileInfo::exists(m_project.path + u("/out")));
}

void MainWindowTest::resourcesCopiedIn()
{
    const QString inside = writeTestFile(file(u("resource/logo.png")), "inside");
    const QString elsewhere
        = writeTestFile(m_fixture->scratchPath(u("other")) + u("/logo.png"), "replacement");
    const QString alone = writeTestFile(m_fixture->scratchPath(u("other")) + u("/a.wav"), "wav");

    // The file already in the folder stays as it is; a new one is copied in.
    m_fixture->prompts().answerPaths({inside, alone});
    choose(node({u("资源")}), {u("添加资源文件...")});
    QCOMPARE(asked().last().kind, Kind::OpenFiles);
    QCOMPARE(asked().last().title, u("添加资源文件"));
    QCOMPARE(asked().last().filter,
             u("所有文件(*.*);;图片文件 (*.png *.jpg *.jpeg *.ico *.bmp *.gif *.webp);;"
               "音频文件 (*.wav *.mp3)"));
    QCOMPARE(contentOf(inside), QByteArray("inside"));
    QCOMPARE(contentOf(file(u("resource/a.wav"))), QByteArray("wav"));
    QVERIFY(node({u("资源"), u("a.wav")}));

    // A source that cannot be read leaves the file of its name alone.
    m_fixture->prompts().answerPaths({m_fixture->scratchPath(u("gone")) + u("/logo.png")});
    choose(node({u("资源")}), {u("添加资源文件...")});
    QCOMPARE(contentOf(inside), QByteArray("inside"));

    // Another file of the name replaces it, without a question.
    m_fixture->prompts().answerPaths({elsewhere});
    choose(node({u("资源")}), {u("添加资源文件...")});
    QCOMPARE(contentOf(inside), QByteArray("replacement"));
    QCOMPARE(QDir(file(u("resource"))).entryList(QDir::Files | QDir::Hidden),
             (QStringList {u("a.wav"), u("logo.png")}));
}

void MainWindowTest::renamingASourceFile()
{
    const QString util = writeTestFile(file(u("source/util.zc")), "输出(1)\n");
    QVERIFY(m_window->m_projectManager->addFile(util));
    m_window->openFile(util);
    QVERIFY(tabOf(util));

    // A name with a separator would move the file: refused, nothing changes.
    m_fixture->prompts().answerText(u("../x.zc"));
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(node({u("源代码"), u("util.zc")}), {u("重命名...")});
    QCOMPARE(asked().first().initial, u("util.zc"));
    QCOMPARE(asked().last().title, u("重命名失败"));
    QCOMPARE(asked().last().text, u("文件名不能包含路径分隔符"));
    QVERIFY(QFileInfo::exists(util));
    QVERIFY(!QFileInfo::exists(file(u("x.zc"))));

    // The unchanged name does nothing; a new one moves the file, the record and the tab.
    m_fixture->prompts().answerText(u("util.zc"));
    choose(node({u("源代码"), u("util.zc")}), {u("重命名...")});
    m_fixture->prompts().answerText(u("工具.zc"));
    choose(node({u("源代码"), u("util.zc")}), {u("重命名...")});
    const QString renamed = file(u("source/工具.zc"));
    QVERIFY(QFileInfo::exists(renamed));
    QVERIFY(!QFileInfo::exists(util));
    QVERIFY(m_window->m_projectManager->currentProject().sourceFiles.contains(u("source/工具.zc")));
    QVERIFY(node({u("源代码"), u("工具.zc")}));
    CodeEditor *editor = tabOf(renamed);
    QVERIFY(editor);
    QCOMPARE(m_window->m_editorTabWidget->tabText(m_window->m_editorTabWidget->indexOf(editor)),
             u("工具.zc"));
    // Its next save writes the new file and brings back no old one.
    editor->appendPlainText(u("输出(2)"));
    m_window->m_editorTabWidget->setCurrentWidget(editor);
    m_window->onSave();
    QVERIFY(contentOf(renamed).contains("输出(2)"));
    QVERIFY(!QFileInfo::exists(util));
}

void MainWindowTest::renamingAResource()
{
    writeTestFile(file(u("resource/a.txt")), "a");
    writeTestFile(file(u("resource/b.txt")), "b");
    refresh();
    m_fixture->prompts().answerText(u("b.txt"));
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(node({u("资源"), u("a.txt")}), {u("重命名...")});
    QCOMPARE(asked().last().text, u("目标文件已存在"));
    QCOMPARE(contentOf(file(u("resource/b.txt"))), QByteArray("b"));

    m_fixture->prompts().answerText(u(" c.txt "));
    choose(node({u("资源"), u("a.txt")}), {u("重命名...")});
    QCOMPARE(contentOf(file(u("resource/c.txt"))), QByteArray("a"));
    QVERIFY(node({u("资源"), u("c.txt")}));

    m_fixture->prompts().answerButton(QMessageBox::Yes);
    choose(node({u("资源"), u("c.txt")}), {u("删除文件")});
    QCOMPARE(asked().last().title, u("删除资源"));
    QCOMPARE(asked().last().text, u("确定要删除该资源文件吗？\n") + file(u("resource/c.txt")));
    QCOMPARE(asked().last().defaultButton, QMessageBox::No);
    QVERIFY(!QFileInfo::exists(file(u("resource/c.txt"))));
    QVERIFY(!node({u("资源"), u("c.txt")}));
}

void MainWindowTest::removingKeepsTheFileDeletingDoesNot()
{
    const QString a = writeTestFile(file(u("source/a.zc")), "输出(1)\n");
    const QString b = writeTestFile(file(u("source/b.zc")), "输出(2)\n");
    QVERIFY(m_window->m_projectManager->addFile(a));
    QVERIFY(m_window->m_projectManager->addFile(b));
    m_window->openFile(a);
    m_window->openFile(b);

    m_fixture->prompts().answerButton(QMessageBox::Yes);
    choose(node({u("源代码"), u("a.zc")}), {u("从项目中移除")});
    QCOMPARE(asked().last().title, u("移除文件"));
    QCOMPARE(asked().last().defaultButton, QMessageBox::No);
    QVERIFY(QFileInfo::exists(a));
    QVERIFY(!m_window->m_projectManager->currentProject().sourceFiles.contains(u("source/a.zc")));
    QVERIFY(!node({u("源代码"), u("a.zc")}));
    QVERIFY(!tabOf(a));

    // Declined, and with the file gone meanwhile: the tab stays.
    m_fixture->prompts().answerButton(QMessageBox::No);
    choose(node({u("源代码"), u("b.zc")}), {u("删除文件")});
    QVERIFY(QFileInfo::exists(b));
    QVERIFY(tabOf(b));
    QTreeWidgetItem *stale = node({u("源代码"), u("b.zc")});
    QVERIFY(QFile::rename(b, file(u("source/b.zc.moved"))));
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(stale, {u("删除文件")});
    QCOMPARE(asked().last().title, u("删除失败"));
    QCOMPARE(asked().last().text, u("文件不存在: ") + b);
    QVERIFY(tabOf(b));

    QVERIFY(QFile::rename(file(u("source/b.zc.moved")), b));
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    choose(node({u("源代码"), u("b.zc")}), {u("删除文件")});
    QCOMPARE(asked().last().text, u("确定要永久删除此文件吗？\n%1\n\n此操作不可恢复。").arg(b));
    QVERIFY(!QFileInfo::exists(b));
    QVERIFY(!tabOf(b));
    QVERIFY(!m_window->m_projectManager->currentProject().sourceFiles.contains(u("source/b.zc")));
    QCOMPARE(m_window->statusBar()->currentMessage(), u("已删除文件: b.zc"));
}

void MainWindowTest::aNodeStoringItsFolderDeletesTheFileOfItsText()
{
    const QString util = writeTestFile(file(u("source/util.zc")), "输出(1)\n");
    const QString beside = writeTestFile(file(u("util.zc")), "输出(2)\n");
    auto *item = new QTreeWidgetItem(node({u("源代码")}));
    item->setText(0, u("util.zc [工具]"));
    item->setData(0, PathRole, m_project.path);
    item->setData(0, KindRole, QStringLiteral("source_file"));
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    choose(item, {u("删除文件")});
    QVERIFY(!QFileInfo::exists(util));
    QVERIFY(QFileInfo::exists(beside));
    QVERIFY(QFileInfo(m_project.path).isDir());
}

void MainWindowTest::cleaningTheOutputFolder()
{
    const QString output = file(u("output"));
    QVERIFY(QDir(output).removeRecursively());
    choose(treeRoot(tree(), m_project.path), {u("构建"), u("清理输出文件")});
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(asked().isEmpty());
    QVERIFY(m_window->statusBar()->currentMessage() != u("已清理输出目录"));

    writeTestFile(output + u("/x64/release/Demo.exe"), "exe");
    writeTestFile(output + u("/.hidden"), "h");
    choose(treeRoot(tree(), m_project.path), {u("构建"), u("清理输出文件")});
    QVERIFY(QFileInfo(output).isDir());
    QVERIFY(
        QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    QCOMPARE(m_window->statusBar()->currentMessage(), u("已清理输出目录"));

    // "output" as a link to a folder elsewhere: that folder keeps its files.
    const QString outside = m_fixture->scratchPath(u("elsewhere"));
    writeTestFile(outside + u("/one.txt"), "1");
    writeTestFile(outside + u("/two.txt"), "2");
    QVERIFY(QDir(output).removeRecursively());
    QVERIFY(QFile::link(outside, output));
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(treeRoot(tree(), m_project.path), {u("构建"), u("清理输出文件")});
    QCOMPARE(asked().last().title, u("清理失败"));
    QCOMPARE(asked().last().text, u("输出目录不是项目内的普通文件夹，未清理: ") + output);
    QCOMPARE(QDir(outside).entryList(QDir::Files), (QStringList {u("one.txt"), u("two.txt")}));
    QVERIFY(QFileInfo(output).isSymLink());
}

void MainWindowTest::windowsRenamedAndDeleted()
{
    ProjectManager *model = m_window->m_projectManager;
    QVERIFY(model->addNewWindow(u("关于")));
    refresh();
    // The designer showing the window follows its new file.
    m_window->openFile(file(u("source/关于.zc")));
    QVERIFY(tabOf(file(u("source/关于.zc"))));
    m_window->openUiFileInDesigner(file(u("ui/关于.zui")));
    m_fixture->prompts().answerText(u("说明"));
    choose(node({u("窗口"), u("关于")}), {u("重命名...")});
    QCOMPARE(asked().last().title, u("重命名窗口"));
    QCOMPARE(asked().last().initial, u("关于"));
    QVERIFY(model->currentProject().windowFiles.contains(u("ui/说明.zui")));
    QVERIFY(node({u("窗口"), u("说明")}));
    QCOMPARE(m_window->m_designCanvas->filePath(), file(u("ui/说明.zui")));
    // The window keeps its handlers: its code file, project entry and open tab take the name.
    QVERIFY(QFileInfo::exists(file(u("source/说明.zc"))));
    QVERIFY(!QFileInfo::exists(file(u("source/关于.zc"))));
    QVERIFY(model->currentProject().sourceFiles.contains(u("source/说明.zc")));
    QVERIFY(!model->currentProject().sourceFiles.contains(u("source/关于.zc")));
    QVERIFY(tabOf(file(u("source/说明.zc"))));
    QVERIFY(!tabOf(file(u("source/关于.zc"))));

    m_fixture->prompts().answerButton(QMessageBox::No);
    choose(node({u("窗口"), u("说明")}), {u("删除窗口")});
    QCOMPARE(asked().last().text,
             u("确定要删除窗口 \"说明\" 吗？\n\n这将同时删除界面文件和代码文件，此操作不可恢复。"));
    QVERIFY(QFileInfo::exists(file(u("ui/说明.zui"))));
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    choose(node({u("窗口"), u("说明")}), {u("删除窗口")});
    QVERIFY(!QFileInfo::exists(file(u("ui/说明.zui"))));
    QVERIFY(!node({u("窗口"), u("说明")}));
    // Its tab closes and the designer forgets the file: a later save or build writes neither
    // back.
    QVERIFY(!tabOf(file(u("source/说明.zc"))));
    QCOMPARE(m_window->m_designCanvas->filePath(), file(u("ui/主窗口.zui")));
    QVERIFY(m_window->saveAllFiles(false, false));
    QVERIFY(!QFileInfo::exists(file(u("ui/说明.zui"))));
    QVERIFY(!QFileInfo::exists(file(u("source/说明.zc"))));
}

// A source file the project file lists outside the project and a resource folder that links
// elsewhere: every operation of the tree refuses to touch them, and says why.
void MainWindowTest::filesOutsideTheProjectAreRefused()
{
    const QString victim
        = writeTestFile(m_fixture->scratchPath(u("victim")) + u("/important.zc"), "重要\n");
    QVERIFY(m_window->m_projectManager->addFile(victim));
    const QString elsewhere = m_fixture->scratchPath(u("elsewhere"));
    const QString linkedFile = writeTestFile(elsewhere + u("/logo.txt"), "logo");
    QVERIFY(QDir(file(u("resource"))).removeRecursively());
    QVERIFY(ZQTest::makeLink(elsewhere, file(u("resource"))));
    refresh();
    const QString refusal = u(" 不在项目文件夹内，为免改动项目以外的文件，已拒绝");

    // Deleting: the question names the file, then the refusal.
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(node({u("源代码"), u("important.zc")}), {u("删除文件")});
    QCOMPARE(asked().first().text,
             u("确定要永久删除此文件吗？\n%1\n\n此操作不可恢复。")
                 .arg(QDir::toNativeSeparators(victim)));
    QCOMPARE(asked().last().title, u("删除失败"));
    QVERIFY2(asked().last().text.endsWith(refusal), qPrintable(asked().last().text));
    QCOMPARE(contentOf(victim), QByteArray("重要\n"));

    m_fixture->prompts().answerText(u("moved.zc"));
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(node({u("源代码"), u("important.zc")}), {u("重命名...")});
    QCOMPARE(asked().last().title, u("重命名失败"));
    QVERIFY(asked().last().text.endsWith(refusal));
    QVERIFY(QFileInfo::exists(victim));

    // The linked resource folder: its file is neither deleted nor renamed, nothing is made there.
    QTreeWidgetItem *logo = node({u("资源"), u("logo.txt")});
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(logo, {u("删除文件")});
    QVERIFY(asked().last().text.endsWith(refusal));
    m_fixture->prompts().answerText(u("other.txt"));
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(node({u("资源"), u("logo.txt")}), {u("重命名...")});
    QVERIFY(asked().last().text.endsWith(refusal));
    const int before = asked().size();
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(node({u("资源")}), {u("新建文件...")});
    QCOMPARE(asked().size(), before + 1); // the refusal, no name asked
    QCOMPARE(asked().last().title, u("新建失败"));
    QVERIFY(asked().last().text.endsWith(refusal));
    QCOMPARE(QDir(elsewhere).entryList(QDir::Files), QStringList {u("logo.txt")});
    QCOMPARE(contentOf(linkedFile), QByteArray("logo"));
}

void MainWindowTest::renamesRefuseControlCharacters_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tab") << u("a\tb.zc");
    QTest::newRow("line end") << u("a\nb.zc");
    QTest::newRow("escape") << (u("a") + QChar(0x1b) + u(".zc"));
}

void MainWindowTest::renamesRefuseControlCharacters()
{
    QFETCH(QString, name);
    const QString util = writeTestFile(file(u("source/util.zc")), "输出(1)\n");
    QVERIFY(m_window->m_projectManager->addFile(util));
    writeTestFile(file(u("resource/a.txt")), "a");
    refresh();
    const QStringList sources = QDir(file(u("source"))).entryList(QDir::Files);
    m_fixture->prompts().answerText(name);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(node({u("源代码"), u("util.zc")}), {u("重命名...")});
    QCOMPARE(asked().last().title, u("重命名失败"));
    QCOMPARE(asked().last().text, u("文件名不能包含控制字符"));
    m_fixture->prompts().answerText(name);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    choose(node({u("资源"), u("a.txt")}), {u("重命名...")});
    QCOMPARE(asked().last().text, u("文件名不能包含控制字符"));
    QCOMPARE(QDir(file(u("source"))).entryList(QDir::Files), sources);
    QCOMPARE(QDir(file(u("resource"))).entryList(QDir::Files), QStringList {u("a.txt")});
}

QTEST_MAIN(MainWindowTest)
#include "moc_projecttreetesting.cpp"
#include "tst_tree_files.moc"
