// The project tree's double-click and right-click menu on projects made through the project
// model: what a node opens and where, which project becomes active, the picture previews, the
// entries each kind of node offers, and what the entries hand to the desktop.

#include "buildrecorder.h"
#include "mainwindowfixture.h"
#include "projecttreetesting.h"
#include "testfiles.h"

#include "codeeditor.h"
#include "designcanvas.h"
#include "projectmanager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QtEndian>
#include <QtTest>

using namespace ProjectTree;
using namespace ZQTest;

namespace {

// Works bit by bit with the reflected polynomial that PNG uses, starting from all ones and
// inverting at the end. PNG readers check each chunk against this sum, so a change here makes the
// pictures below unreadable rather than merely different.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise be
        // sign-extended and flip the upper 24 bits of the sum as well.
        crc ^= quint8(byte);
        // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The layout is length, type, data, CRC. The length counts the data alone, while the CRC covers
// type and data, which is why both are joined first. IHDR with its 13 data bytes gives 4 + 4 + 13
// + 4 = 25 bytes, and IEND with no data gives 12. Both numbers are big-endian, as PNG demands.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray typed = QByteArray(type) + data;
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += typed;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(typed), crc.data());
    return chunk + crc;
}

// A valid black-and-white PNG of width x height: one bit per pixel keeps the file small (the
// rows compress to almost nothing), while decoding it asks for width x height pixels.
QByteArray blackAndWhitePng(quint32 width, quint32 height)
{
    // The zero fill already sets the last three bytes (compression, filter method, interlace) to
    // their plain values, so only size, depth and colour type are written.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 0; // grey
    // Rounding up to whole bytes keeps a width that is no multiple of 8 correct. A width of 200
    // gives 1 + 25 = 26 bytes, and 20000 gives 2501, so 20000 rows take 50,020,000 bytes, which
    // still fits an int. The zero fill means filter type none and black pixels in every row.
    const int rowBytes = 1 + int((width + 7) / 8); // the filter byte, then the pixels
    const QByteArray rows(rowBytes * int(height), '\0');
    const QByteArray zlib = qCompress(rows).mid(4); // without Qt's length prefix
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib)
        + pngChunk("IEND", QByteArray());
}

// Creates the missing folders first, because QImage does not do so when saving. A failing QVERIFY
// leaves only this helper: the test is marked as failed, but the calling test function runs on.
void writePicture(const QString &path, const QSize &size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path, "PNG"));
}

} // namespace

// Each private slot is a test of its own, and Qt Test calls init() and cleanup() around each one,
// and around each data row, so no window or project carries over. Most tests build projects with
// create(), find a tree item with node(), and then either double-click it through the window's
// slot or build its menu with menuFor() and trigger entries.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowGroupsOpenTheirDesign();
    void sourceFolderChildWithoutPath_data();
    void sourceFolderChildWithoutPath();
    void extensionsIgnoreCase();
    void aFileOfAnotherProjectActivatesIt();
    void aRelativePathIsResolvedAgainstTheOpenProjects();
    void onePreviewTabPerPicture();
    void aHugePictureIsRefused();
    void anUnsavedLegacyDesignIsSavedBeforeCode();

    void rootMenus();
    void theNodeUnderThePointerOrTheCurrentOne();
    void globalFilesOnlyOpen();
    void aResourceNamedLikeCodeGetsTheSourceMenu();
    void windowGroupEntries();
    void buildEntriesActOnTheActiveProject();
    void shellEntriesActOnTheClickedProject();
    void fileAndResourceEntriesReachTheDesktop();

private:
    // All projects go into this one folder unless create() is given another, so they lie side by
    // side. The test with Proj and Project2 needs that, since one path must begin with the text of
    // the other.
    QString scratch() { return m_fixture->scratchPath(QStringLiteral("p")); }
    ZQ::ProjectInfo create(const QString &name, const QString &folder = QString());
    QTreeWidget *tree() const { return m_window->m_projectTree; }
    QTreeWidgetItem *root(const QString &projectPath) const
    {
        return treeRoot(tree(), projectPath);
    }
    QTreeWidgetItem *node(const QString &projectPath, const QStringList &texts) const
    {
        return treeNode(root(projectPath), texts);
    }
    // The menu of the item as a right-click on it builds it.
    std::unique_ptr<QMenu> menuFor(QTreeWidgetItem *item);
    QString currentEditorFile() const;
    int previewTabs() const;

    // The order of these members matters: they are destroyed in reverse, so the fixture goes
    // before the sandbox even without cleanup(). m_window is a plain pointer that this class never
    // deletes.
    std::unique_ptr<BuildTesting::RuntimeDirSandbox> m_runtime;
    std::unique_ptr<MainWindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
};

// The sandbox and the recording compiler are set up before the window is created, so the window
// starts with both in place; the build test later gets its recorder from the window's own
// m_compiler. The window is shown at a fixed, large size because the menu tests work with real
// positions in the tree's viewport.
void MainWindowTest::init()
{
    m_runtime = std::make_unique<BuildTesting::RuntimeDirSandbox>();
    m_fixture = std::make_unique<MainWindowFixture>();
    RecordingCompiler::install();
    m_window = m_fixture->create();
    QVERIFY(m_window);
    m_window->resize(1400, 1000);
    m_window->show();
    m_window->leaveWelcomePage();
}

// Runs after a failed test too. The window's fixture goes before the sandbox it ran in, and the
// pointer is cleared so that nothing can use the old window.
void MainWindowTest::cleanup()
{
    m_fixture.reset();
    m_runtime.reset();
    m_window = nullptr;
}

// Returns the model's current project rather than the info passed in, so callers see the project
// as the model holds it. The tests rely on the newest project being the active one. QVERIFY cannot
// be used in a function that returns a value, so a failure only warns, and the result is then
// whatever project is current.
ZQ::ProjectInfo MainWindowTest::create(const QString &name, const QString &folder)
{
    const ZQ::ProjectInfo info
        = treeTestProject(folder.isEmpty() ? scratch() : folder, name, QStringLiteral("win32"));
    if (!m_window->m_projectManager->createProject(info))
        qWarning("the project %s was not created", qPrintable(name));
    return m_window->m_projectManager->currentProject();
}

// The item is scrolled into view before its rectangle is read, since an item under a collapsed
// parent has no rectangle and its centre would point elsewhere; scrolling also expands the
// parents. The result is null for a null item, so a failed node lookup ends here, and also when
// the window offers no menu. The caller owns the menu, and its actions die with it.
std::unique_ptr<QMenu> MainWindowTest::menuFor(QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    tree()->setCurrentItem(item);
    tree()->scrollToItem(item);
    return std::unique_ptr<QMenu>(
        m_window->buildProjectContextMenu(tree()->visualItemRect(item).center()));
}

// Gives an empty string when the current tab is no code editor, for instance a picture preview, so
// a comparison with a path then fails cleanly.
QString MainWindowTest::currentEditorFile() const
{
    auto *editor = qobject_cast<CodeEditor *>(m_window->m_editorTabWidget->currentWidget());
    return editor ? editor->filePath() : QString();
}

// Recognises a preview by its zq_tab_key property: a property that was never set reads back as an
// invalid QVariant, so ordinary editor tabs are not counted.
int MainWindowTest::previewTabs() const
{
    int count = 0;
    for (int i = 0; i < m_window->m_editorTabWidget->count(); ++i) {
        if (m_window->m_editorTabWidget->widget(i)->property("zq_tab_key").isValid())
            ++count;
    }
    return count;
}

// --- double-click ---

void MainWindowTest::windowGroupsOpenTheirDesign()
{
    const ZQ::ProjectInfo project = create(u("Demo"));
    QVERIFY(m_window->m_projectManager->addNewWindow(u("设置")));
    // The local project is a copy taken before the window was added, so the tree is refreshed from
    // the model's current state instead.
    m_window->refreshProjectTree(m_window->m_projectManager->currentProject());
    // Starting on page 0, the code page, makes the later check for page 1 prove that the
    // double-click switched pages.
    m_window->m_centralTabWidget->setCurrentIndex(0);

    m_window->onProjectItemDoubleClicked(node(project.path, {u("窗口"), u("设置")}), 0);
    QCOMPARE(m_window->m_designCanvas->filePath(), project.path + u("/ui/设置.zui"));
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 1);

    // A group whose design file is not listed below it opens nothing.
    auto *bare = new QTreeWidgetItem(node(project.path, {u("窗口")}));
    bare->setText(0, u("空"));
    bare->setData(0, KindRole, QStringLiteral("window_group"));
    bare->setData(0, ExtraRole, u("空"));
    m_window->m_centralTabWidget->setCurrentIndex(0);
    // With the page, the tab count and the design on the canvas all known beforehand, the three
    // checks below show that the double-click changed none of them.
    const int tabs = m_window->m_editorTabWidget->count();
    m_window->onProjectItemDoubleClicked(bare, 0);
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 0);
    QCOMPARE(m_window->m_designCanvas->filePath(), project.path + u("/ui/设置.zui"));
    QCOMPARE(m_window->m_editorTabWidget->count(), tabs);
}

// One row for each place where a bare file name is looked up: the source folder, and the project
// folder itself.
void MainWindowTest::sourceFolderChildWithoutPath_data()
{
    QTest::addColumn<bool>("inSourceFolder");
    QTest::newRow("source/globals.zc") << true;
    QTest::newRow("globals.zc beside the project file") << false;
}

void MainWindowTest::sourceFolderChildWithoutPath()
{
    QFETCH(bool, inSourceFolder);
    const ZQ::ProjectInfo project = create(u("Demo"));
    QString expected = project.path + u("/source/globals.zc");
    // A new project already has source/globals.zc. It must be removed for the second row, or the
    // file in the source folder would still be there to be found.
    if (!inSourceFolder) {
        QVERIFY(QFile::remove(expected));
        expected = writeTestFile(project.path + u("/globals.zc"), "// 全局\n");
    }
    // A node that names its file by its text only, the label cut off.
    auto *item = new QTreeWidgetItem(node(project.path, {u("源代码")}));
    item->setText(0, u("globals.zc [全局变量]"));
    m_window->onProjectItemDoubleClicked(item, 0);
    QCOMPARE(currentEditorFile(), expected);
    QCOMPARE(m_window->statusBar()->currentMessage(), u("已加载代码: globals.zc"));
}

void MainWindowTest::extensionsIgnoreCase()
{
    const ZQ::ProjectInfo project = create(u("Demo"));
    writeTestFile(project.path + u("/resource/MAIN.ZC"), "输出(1)\n");
    // Copying the project's own design gives a file that can really be loaded, so only the
    // upper-case extension differs from the usual case.
    QFile::copy(project.path + u("/ui/主窗口.zui"), project.path + u("/resource/Form.ZUI"));
    m_window->refreshProjectTree(project);

    // The page is set to the opposite of the expected one. The second double-click then starts
    // from page 0, so both directions are tested.
    m_window->m_centralTabWidget->setCurrentIndex(1);
    m_window->onProjectItemDoubleClicked(node(project.path, {u("资源"), u("MAIN.ZC")}), 0);
    QCOMPARE(currentEditorFile(), project.path + u("/resource/MAIN.ZC"));
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 0);

    m_window->onProjectItemDoubleClicked(node(project.path, {u("资源"), u("Form.ZUI")}), 0);
    QCOMPARE(m_window->m_designCanvas->filePath(), project.path + u("/resource/Form.ZUI"));
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 1);
}

void MainWindowTest::aFileOfAnotherProjectActivatesIt()
{
    ProjectManager *model = m_window->m_projectManager;
    {
        // With one project open nothing is activated, whatever the node names.
        const ZQ::ProjectInfo only = create(u("Only"), scratch() + u("/one"));
        // The spy is made after create(), so the activation that comes with a new project is not
        // counted.
        QSignalSpy switched(model, &ProjectManager::activeProjectChanged);
        m_window->onProjectItemDoubleClicked(node(only.path, {u("源代码"), u("main.zc")}), 0);
        QCOMPARE(switched.count(), 0);
        QVERIFY(model->closeAllProjects());
    }
    // /T/Proj is no prefix of /T/Project2/source/main.zc: the file's own project is found.
    const ZQ::ProjectInfo second = create(u("Project2"));
    const ZQ::ProjectInfo first = create(u("Proj"));
    QVERIFY(model->isActiveProject(first.path));
    m_window->onProjectItemDoubleClicked(node(second.path, {u("源代码"), u("main.zc")}), 0);
    QVERIFY(model->isActiveProject(second.path));
    QCOMPARE(currentEditorFile(), second.path + u("/source/main.zc"));

    m_window->onProjectItemDoubleClicked(node(first.path, {u("源代码"), u("main.zc")}), 0);
    QVERIFY(model->isActiveProject(first.path));
}

void MainWindowTest::aRelativePathIsResolvedAgainstTheOpenProjects()
{
    ProjectManager *model = m_window->m_projectManager;
    const ZQ::ProjectInfo a = create(u("A"));
    const ZQ::ProjectInfo b = create(u("B"));
    // B was created last and would already be active. Making A active first lets the check below
    // prove a real change.
    QVERIFY(model->setActiveProject(a.path));
    writeTestFile(b.path + u("/notes/b.zc"), "输出(2)\n");
    // The item hangs below A's source node whatever its path says, so its place in the tree speaks
    // for A and only the search for the file can lead to B. The tree owns each item made here.
    const auto relativeNode = [this, &a](const QString &path) {
        auto *item = new QTreeWidgetItem(node(a.path, {u("源代码")}));
        item->setText(0, QFileInfo(path).fileName());
        item->setData(0, PathRole, path);
        item->setData(0, KindRole, QStringLiteral("source_file"));
        return item;
    };
    // Found in B only: B becomes active.
    m_window->onProjectItemDoubleClicked(relativeNode(u("notes/b.zc")), 0);
    QCOMPARE(currentEditorFile(), b.path + u("/notes/b.zc"));
    QVERIFY(model->isActiveProject(b.path));

    // Found nowhere: the active project's folder, without a change of project (and the file
    // that is missing is reported by opening it).
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->onProjectItemDoubleClicked(relativeNode(u("gone/x.zc")), 0);
    QVERIFY(model->isActiveProject(b.path));
    const auto asked = m_fixture->prompts().questions();
    // Exactly one question also shows that the first double-click, which found its file in B,
    // raised no message.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.last().title, u("错误"));
    QVERIFY2(asked.last().text.startsWith(u("无法打开文件")), qPrintable(asked.last().text));
}

void MainWindowTest::onePreviewTabPerPicture()
{
    const ZQ::ProjectInfo project = create(u("Demo"));
    writePicture(project.path + u("/resource/a.png"), QSize(30, 20));
    writePicture(project.path + u("/resource/img/b.png"), QSize(8, 6));
    m_window->refreshProjectTree(project);

    const int tabs = m_window->m_editorTabWidget->count();
    // The second round must find the tab of the first, so the count grows by one and not by two.
    for (int i = 0; i < 2; ++i)
        m_window->onProjectItemDoubleClicked(node(project.path, {u("资源"), u("a.png")}), 0);
    QCOMPARE(previewTabs(), 1);
    QCOMPARE(m_window->m_editorTabWidget->count(), tabs + 1);
    auto *page = qobject_cast<QScrollArea *>(m_window->m_editorTabWidget->currentWidget());
    QVERIFY(page);
    // The key holds the full path, not just the file name, so pictures of the same name in
    // different folders get separate tabs.
    QCOMPARE(page->property("zq_tab_key").toString(),
             u("resource-preview:") + project.path + u("/resource/a.png"));
    QCOMPARE(page->toolTip(), project.path + u("/resource/a.png\n30 x 20"));
    QCOMPARE(m_window->m_editorTabWidget->tabText(m_window->m_editorTabWidget->currentIndex()),
             u("a.png"));
    QCOMPARE(m_window->statusBar()->currentMessage(), u("已预览资源图片: a.png"));

    m_window->onProjectItemDoubleClicked(node(project.path, {u("资源"), u("img"), u("b.png")}), 0);
    QCOMPARE(previewTabs(), 2);
    // Back on the first picture: its tab is chosen again.
    m_window->onProjectItemDoubleClicked(node(project.path, {u("资源"), u("a.png")}), 0);
    QCOMPARE(previewTabs(), 2);
    QCOMPARE(m_window->m_editorTabWidget->currentWidget(), page);
    // Closing the tab lets the page go.
    QPointer<QScrollArea> gone(page);
    m_window->onTabCloseRequested(m_window->m_editorTabWidget->currentIndex());
    QTRY_VERIFY(!gone);
}

void MainWindowTest::aHugePictureIsRefused()
{
    const ZQ::ProjectInfo project = create(u("Demo"));
    // 20000 x 20000 is 400 million pixels: about 1.6 GB at 32 bits per pixel, from a file that is
    // tiny on disk. A check of the file size would therefore not catch it.
    const QString huge
        = writeTestFile(project.path + u("/resource/huge.png"), blackAndWhitePng(20000, 20000));
    // The reader takes the size from the header without decoding. This shows that the file is a
    // readable PNG, so the refusal below is not due to a broken header.
    QCOMPARE(QImageReader(huge).size(), QSize(20000, 20000));
    // The same file in a size that may be shown is a picture indeed.
    writeTestFile(project.path + u("/resource/small.png"), blackAndWhitePng(200, 100));
    QCOMPARE(QImageReader(project.path + u("/resource/small.png")).read().size(), QSize(200, 100));
    m_window->refreshProjectTree(project);
    const int tabs = m_window->m_editorTabWidget->count();
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->onProjectItemDoubleClicked(node(project.path, {u("资源"), u("huge.png")}), 0);
    const auto asked = m_fixture->prompts().questions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, u("提示"));
    QCOMPARE(asked.first().text, u("无法预览该图片：") + huge);
    QCOMPARE(m_window->m_editorTabWidget->count(), tabs);
}

void MainWindowTest::anUnsavedLegacyDesignIsSavedBeforeCode()
{
    const ZQ::ProjectInfo project = create(u("Demo"));
    DesignCanvas *canvas = m_window->m_designCanvas;
    // The new project's main window is already on the canvas, so the test can edit it without
    // opening it first.
    QCOMPARE(canvas->filePath(), project.path + u("/ui/主窗口.zui"));
    QVERIFY(canvas->addComponent(ZQ::Button, QPoint(120, 140)));
    QVERIFY(canvas->isModified());

    m_window->onProjectItemDoubleClicked(node(project.path, {u("源代码"), u("main.zc")}), 0);
    QVERIFY(!canvas->isModified());
    // The file is read back from disk because a cleared modified flag alone would not prove that
    // anything was written. The two components are the button added above and the one the design
    // had before.
    QFile file(project.path + u("/ui/主窗口.zui"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray components
        = QJsonDocument::fromJson(file.readAll()).object().value(u("components")).toArray();
    QCOMPARE(components.size(), 2);
    QCOMPARE(currentEditorFile(), project.path + u("/source/main.zc"));
}

// --- the right-click menu ---

void MainWindowTest::rootMenus()
{
    const ZQ::ProjectInfo a = create(u("A"));
    // With a single project open there is no entry for making it active. It appears, as the first
    // entry, once B is open as well.
    std::unique_ptr<QMenu> menu = menuFor(root(a.path));
    QVERIFY(menu);
    QCOMPARE(menuTexts(menu.get()),
             (QStringList {u("刷新"), u("添加"), u("构建"), u("保存项目"), u("项目属性..."),
                           u("在资源管理器中打开"), u("复制项目路径"), u("在终端中打开"),
                           u("关闭项目")}));
    QCOMPARE(menuTexts(menuPath(menu.get(), {u("添加")})->menu()),
             (QStringList {u("新建窗口..."), u("新建代码文件..."), u("添加现有文件...")}));
    QCOMPARE(menuTexts(menuPath(menu.get(), {u("构建")})->menu()),
             (QStringList {u("编译"), u("运行"), u("调试"), u("清理输出文件")}));

    const ZQ::ProjectInfo b = create(u("B"));
    menu = menuFor(root(b.path));
    QCOMPARE(menuTexts(menu.get()).first(), u("设为活动项目"));
    QAction *activate = menu->actions().first();
    QVERIFY(!activate->isEnabled());
    QCOMPARE(activate->toolTip(), u("当前已是活动项目"));

    // Assigning the new menu destroys the old one together with its actions, so activate must be
    // fetched again before it is used.
    menu = menuFor(root(a.path));
    activate = menu->actions().first();
    QVERIFY(activate->isEnabled());
    activate->trigger();
    QVERIFY(m_window->m_projectManager->isActiveProject(a.path));
    QCOMPARE(m_window->statusBar()->currentMessage(), u("已切换活动项目: A"));
}

void MainWindowTest::theNodeUnderThePointerOrTheCurrentOne()
{
    // Without a project the empty area offers a new or an existing project.
    std::unique_ptr<QMenu> menu(m_window->buildProjectContextMenu(QPoint(5, 5)));
    QVERIFY(menu);
    QCOMPARE(menuTexts(menu.get()), (QStringList {u("新建项目..."), u("打开项目...")}));

    const ZQ::ProjectInfo project = create(u("Demo"));
    // With a current item, a click on the empty area would give that item's menu, as the next step
    // shows. Clearing it leaves the project's general entries.
    tree()->setCurrentItem(nullptr);
    // Two pixels above the lower edge of the viewport lies below the last item only as long as the
    // tree does not fill the view, hence the check on itemAt().
    const QPoint below(10, tree()->viewport()->height() - 2);
    QVERIFY(!tree()->itemAt(below));
    menu.reset(m_window->buildProjectContextMenu(below));
    QCOMPARE(menuTexts(menu.get()),
             (QStringList {u("新建窗口..."), u("新建代码文件..."), u("添加现有文件...")}));

    tree()->setCurrentItem(node(project.path, {u("源代码"), u("main.zc")}));
    menu.reset(m_window->buildProjectContextMenu(below));
    QCOMPARE(menuTexts(menu.get()).first(), u("打开"));
    QVERIFY(menuTexts(menu.get()).contains(u("重命名...")));

    // A node of no listed kind (an upper-case ZC is not a code file here) has no menu.
    auto *odd = new QTreeWidgetItem(root(project.path));
    odd->setText(0, u("X.ZC"));
    odd->setData(0, PathRole, project.path + u("/X.ZC"));
    QVERIFY(!menuFor(odd));
}

void MainWindowTest::globalFilesOnlyOpen()
{
    const ZQ::ProjectInfo project = create(u("Demo"));
    // These two nodes carry a label after the file name, and the lookup goes by the full text.
    // Their menu leaves out renaming, removing and deleting, which main.zc, checked after the
    // loop, does offer.
    for (const QString &text : {u("globals.zc [全局变量]"), u("constants.zc [全局常量]")}) {
        std::unique_ptr<QMenu> menu = menuFor(node(project.path, {u("源代码"), text}));
        QVERIFY(menu);
        QCOMPARE(menuTexts(menu.get()),
                 (QStringList {u("打开"), u("打开文件所在目录"), u("复制文件路径")}));
    }
    std::unique_ptr<QMenu> menu = menuFor(node(project.path, {u("源代码"), u("main.zc")}));
    QCOMPARE(menuTexts(menu.get()),
             (QStringList {u("打开"), u("重命名..."), u("从项目中移除"), u("删除文件"),
                           u("打开文件所在目录"), u("复制文件路径")}));
}

void MainWindowTest::aResourceNamedLikeCodeGetsTheSourceMenu()
{
    const ZQ::ProjectInfo project = create(u("Demo"));
    writeTestFile(project.path + u("/resource/lib.zc"));
    writeTestFile(project.path + u("/resource/a.txt"));
    m_window->refreshProjectTree(project);
    // The extension wins over the folder here: lib.zc gets the same six entries as main.zc in the
    // source folder and no entry for a resource path, while a.txt beside it gets the resource
    // menu.
    std::unique_ptr<QMenu> menu = menuFor(node(project.path, {u("资源"), u("lib.zc")}));
    QCOMPARE(menuTexts(menu.get()),
             (QStringList {u("打开"), u("重命名..."), u("从项目中移除"), u("删除文件"),
                           u("打开文件所在目录"), u("复制文件路径")}));
    menu = menuFor(node(project.path, {u("资源"), u("a.txt")}));
    QCOMPARE(menuTexts(menu.get()),
             (QStringList {u("打开"), u("重命名..."), u("删除文件"), u("复制资源路径"),
                           u("复制文件路径"), u("打开文件所在目录")}));
    menu = menuFor(node(project.path, {u("资源")}));
    QCOMPARE(menuTexts(menu.get()),
             (QStringList {u("新建文件..."), u("新建目录..."), u("添加资源文件..."),
                           u("复制资源路径"), u("刷新"), u("在资源管理器中打开")}));
}

void MainWindowTest::windowGroupEntries()
{
    const ZQ::ProjectInfo project = create(u("Demo"));
    ProjectManager *model = m_window->m_projectManager;
    QVERIFY(model->addNewWindow(u("关于")));
    QVERIFY(model->addNewWindow(u("设置")));
    // Main window and startup window are now two different windows and 设置 is neither, so each
    // role's effect on the menu can be seen separately.
    model->setStartupWindow(u("关于"));
    m_window->refreshProjectTree(model->currentProject());

    // Each window lacks the entry for the role it already has: the main window offers only the
    // startup role, and the startup window only the main role. The main window also has no entry
    // for deletion.
    std::unique_ptr<QMenu> menu = menuFor(node(project.path, {u("窗口"), u("主窗口 [主窗]")}));
    QCOMPARE(
        menuTexts(menu.get()),
        (QStringList {u("打开界面设计"), u("打开代码文件"), u("设为启动窗口"), u("重命名...")}));
    menu = menuFor(node(project.path, {u("窗口"), u("关于 [启动]")}));
    QCOMPARE(menuTexts(menu.get()),
             (QStringList {u("打开界面设计"), u("打开代码文件"), u("设为主窗口"), u("重命名..."),
                           u("删除窗口")}));

    // 设为主窗口 takes effect and the tree shows it.
    menu = menuFor(node(project.path, {u("窗口"), u("设置")}));
    menuPath(menu.get(), {u("设为主窗口")})->trigger();
    QCOMPARE(model->currentProject().mainWindowFile, u("ui/设置.zui"));
    // The test does not refresh the tree itself, so the new label shows that the entry did. Nodes
    // are looked up again by text after such a step, because items from before a rebuild may be
    // gone.
    QVERIFY(node(project.path, {u("窗口"), u("设置 [主窗]")}));

    // 打开代码文件 opens the window's code file.
    menu = menuFor(node(project.path, {u("窗口"), u("关于 [启动]")}));
    menuPath(menu.get(), {u("打开代码文件")})->trigger();
    QCOMPARE(currentEditorFile(), project.path + u("/source/关于.zc"));
}

void MainWindowTest::buildEntriesActOnTheActiveProject()
{
    RecordingCompiler *compiler = RecordingCompiler::of(m_window->m_compiler);
    const ZQ::ProjectInfo other = create(u("Other"));
    const ZQ::ProjectInfo active = create(u("Active"));
    writeTestFile(active.path + u("/output/a.exe"), "x");
    writeTestFile(other.path + u("/output/b.exe"), "x");

    // The menu belongs to Other while Active stays the active project, so a build that followed
    // the clicked node would record the wrong path.
    std::unique_ptr<QMenu> menu = menuFor(root(other.path));
    const QStringList entries = {u("编译"), u("运行"), u("调试")};
    for (int i = 0; i < entries.size(); ++i) {
        menuPath(menu.get(), {u("构建"), entries.at(i)})->trigger();
        // Waits for the request and then for the build to end, so that the next entry is not
        // triggered while a build is still running. After round i the recorder holds i + 1
        // requests.
        QTRY_COMPARE(compiler->requests().size(), i + 1);
        QCOMPARE(compiler->requests().last().projectPath, active.path);
        QTRY_VERIFY(!m_window->m_isCompiling);
    }
    menuPath(menu.get(), {u("构建"), u("清理输出文件")})->trigger();
    QVERIFY(QDir(active.path + u("/output")).isEmpty());
    // Only the active project's output is emptied; the file of the clicked project has to survive.
    QVERIFY(QFileInfo::exists(other.path + u("/output/b.exe")));
    QCOMPARE(m_window->statusBar()->currentMessage(), u("已清理输出目录"));
}

void MainWindowTest::shellEntriesActOnTheClickedProject()
{
    const ZQ::ProjectInfo other = create(u("Other"));
    const ZQ::ProjectInfo active = create(u("Active"));
    // The recorders must exist before the entries are triggered, since they collect what would
    // otherwise go to the desktop. Here the clicked project counts, unlike with the build entries.
    UrlRecorder urls;
    StartRecorder starts;
    std::unique_ptr<QMenu> menu = menuFor(root(other.path));

    menuPath(menu.get(), {u("在资源管理器中打开")})->trigger();
    QCOMPARE(urls.urls, QList<QUrl> {QUrl::fromLocalFile(other.path)});
    menuPath(menu.get(), {u("复制项目路径")})->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(other.path));
    menuPath(menu.get(), {u("在终端中打开")})->trigger();
    QCOMPARE(starts.started, QStringList {u("x-terminal-emulator||") + other.path});

    // Closing the clicked project must leave the other one open and still active.
    menuPath(menu.get(), {u("关闭项目")})->trigger();
    QCOMPARE(m_window->m_projectManager->openProjectPaths(), QStringList {active.path});
    QVERIFY(m_window->m_projectManager->isActiveProject(active.path));
}

void MainWindowTest::fileAndResourceEntriesReachTheDesktop()
{
    const ZQ::ProjectInfo project = create(u("Demo"));
    // The space in the name shows whether paths survive unchanged on their way into URLs and the
    // clipboard.
    writeTestFile(project.path + u("/resource/img/a b.txt"));
    m_window->refreshProjectTree(project);
    UrlRecorder urls;
    FileManagerRecorder files;

    const QString main = project.path + u("/source/main.zc");
    std::unique_ptr<QMenu> menu = menuFor(node(project.path, {u("源代码"), u("main.zc")}));
    menuPath(menu.get(), {u("打开文件所在目录")})->trigger();
    menuPath(menu.get(), {u("复制文件路径")})->trigger();
    QCOMPARE(files.shown, QStringList {QUrl::fromLocalFile(main).toString(QUrl::FullyEncoded)});
    QCOMPARE(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(main));

    const QString resource = project.path + u("/resource/img/a b.txt");
    menu = menuFor(node(project.path, {u("资源"), u("img"), u("a b.txt")}));
    menuPath(menu.get(), {u("打开")})->trigger();
    QCOMPARE(urls.urls, QList<QUrl> {QUrl::fromLocalFile(resource)});
    menuPath(menu.get(), {u("复制资源路径")})->trigger();
    // The resource path is relative to the resource folder: resource/img/a b.txt becomes :/img/a
    // b.txt, with the space kept as it is.
    QCOMPARE(QGuiApplication::clipboard()->text(), u(":/img/a b.txt"));

    menu = menuFor(node(project.path, {u("资源"), u("img")}));
    menuPath(menu.get(), {u("在资源管理器中打开")})->trigger();
    // The recorder keeps every URL since its creation, so from here on only the last one is
    // compared.
    QCOMPARE(urls.urls.last(), QUrl::fromLocalFile(project.path + u("/resource/img")));
    menu = menuFor(node(project.path, {u("窗口")}));
    QCOMPARE(menuTexts(menu.get()), (QStringList {u("新建窗口..."), u("在资源管理器中打开")}));
    menuPath(menu.get(), {u("在资源管理器中打开")})->trigger();
    QCOMPARE(urls.urls.last(), QUrl::fromLocalFile(project.path + u("/ui")));
    menu = menuFor(node(project.path, {u("源代码")}));
    QCOMPARE(menuTexts(menu.get()),
             (QStringList {u("新建代码文件..."), u("新建类文件..."), u("添加现有文件..."),
                           u("刷新"), u("在资源管理器中打开")}));
    menuPath(menu.get(), {u("在资源管理器中打开")})->trigger();
    QCOMPARE(urls.urls.last(), QUrl::fromLocalFile(project.path + u("/source")));
    // Refreshing comes last because it may replace the items that the menu was built for.
    menuPath(menu.get(), {u("刷新")})->trigger();
    QCOMPARE(m_window->statusBar()->currentMessage(), u("已刷新项目树"));
}

// Supplies main() with an application object and runs the test class. The includes after it bring
// in the code generated by moc: the .moc file is needed because a class with Q_OBJECT is defined
// in this source file, the other two serve the classes from the helper headers.
QTEST_MAIN(MainWindowTest)
#include "moc_buildrecorder.cpp"
#include "moc_projecttreetesting.cpp"
#include "tst_tree_actions.moc"
