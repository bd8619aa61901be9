// Files in the main window: opening by kind into tabs, the reads that must not hang, writes that
// fail without losing the tab's text, closing tabs, and opening a path named at start.

#include "mainwindowfixture.h"
#include "testfiles.h"

#include "codeeditor.h"
#include "d2ddesigncanvas.h"
#include "designcanvas.h"
#include "hostilefiles.h"
#include "projectmanager.h"
#include "welcomewidget.h"
#include "zqwindesigncanvas.h"

#include <QApplication>
#include <QDirIterator>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using Prompts = ZQTest::ScriptedPromptService;

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aFileOpenedTwiceHasOneTab();
    void letterCaseMakesAnotherFileHere();
    void kindsOfFiles();
    void aCodeFileWithoutAProjectLooksForItsDesign();
    void unreadableFilesGiveTheBoxAndNoTab_data();
    void unreadableFilesGiveTheBoxAndNoTab();
    void aFailedSaveKeepsTheTabModified();
    void aFailedSaveOnClosingKeepsTheTab();
    void aFullDiskIsNoSave_data();
    void aFullDiskIsNoSave();
    void closingAskAndCancel();
    void closeAllStopsAtACancelledQuestion();
    void windowFilesTheDesignersCannotOpen();
    void examplesOpenFromACopy();
    void startingWithACodeFileOfAProject();
    void startingWithAMissingPath();

private:
    QString scratch() { return m_fixture->scratchPath(QStringLiteral("f")); }
    CodeEditor *editorAt(int index)
    {
        return qobject_cast<CodeEditor *>(m_window->m_editorTabWidget->widget(index));
    }
    CodeEditor *current()
    {
        return qobject_cast<CodeEditor *>(m_window->m_editorTabWidget->currentWidget());
    }
    int tabs() { return m_window->m_editorTabWidget->count(); }

    std::unique_ptr<ZQTest::MainWindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
};

void MainWindowTest::init()
{
    m_fixture = std::make_unique<ZQTest::MainWindowFixture>();
    m_window = m_fixture->create();
    QVERIFY(m_window);
}

void MainWindowTest::cleanup()
{
    m_fixture.reset();
    m_window = nullptr;
}

void MainWindowTest::aFileOpenedTwiceHasOneTab()
{
    const QString path
        = ZQTest::writeTestFile(scratch() + QStringLiteral("/src/a.zc"), "输出(1)\n");
    const QString other
        = ZQTest::writeTestFile(scratch() + QStringLiteral("/src/b.zc"), "输出(2)\n");
    m_window->openFile(path);
    m_window->openFile(other);
    QCOMPARE(tabs(), 2);
    QCOMPARE(current()->filePath(), other);
    // The same file by another spelling of its path only brings its tab forward.
    m_window->openFile(scratch() + QStringLiteral("/src/../src/./a.zc"));
    QCOMPARE(tabs(), 2);
    QCOMPARE(current()->filePath(), path);
    QCOMPARE(current()->toPlainText(), QStringLiteral("输出(1)\n"));
    QVERIFY(!current()->document()->isModified());
    QCOMPARE(m_window->m_editorTabWidget->tabText(m_window->m_editorTabWidget->currentIndex()),
             QStringLiteral("a.zc"));
}

void MainWindowTest::letterCaseMakesAnotherFileHere()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    QSKIP("letter case names the same file here");
#endif
    const QString lower = ZQTest::writeTestFile(scratch() + QStringLiteral("/a.zc"), "小\n");
    const QString upper = ZQTest::writeTestFile(scratch() + QStringLiteral("/A.zc"), "大\n");
    m_window->openFile(lower);
    m_window->openFile(upper);
    QCOMPARE(tabs(), 2);
    QCOMPARE(editorAt(0)->toPlainText(), QStringLiteral("小\n"));
    QCOMPARE(editorAt(1)->toPlainText(), QStringLiteral("大\n"));
}

void MainWindowTest::kindsOfFiles()
{
    const QString xml
        = ZQTest::writeTestFile(scratch() + QStringLiteral("/ui/a.xml"), "<Window/>\n");
    m_window->openFile(xml);
    QCOMPARE(tabs(), 1);
    QVERIFY(current()->isReadOnly());

    const QString code = ZQTest::writeTestFile(scratch() + QStringLiteral("/b.zc"), "x\n");
    m_window->m_centralTabWidget->setCurrentIndex(1);
    m_window->openFile(code);
    QVERIFY(!current()->isReadOnly());
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 0); // a code file shows the code page

    // A native window file goes to its designer and makes no tab.
    ZQWinDesignCanvas *canvas = m_window->m_zqwinCanvas;
    QVERIFY(canvas);
    const QString window = scratch() + QStringLiteral("/ui/主窗口.zqwin");
    QVERIFY(canvas->saveToFile(window));
    m_fixture->prompts(); // no question expected
    m_window->openFile(window);
    QCOMPARE(tabs(), 2);
    QCOMPARE(canvas->filePath(), window);
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 1);
    QCOMPARE(m_window->designStack()->currentIndex(), 2);
}

void MainWindowTest::aCodeFileWithoutAProjectLooksForItsDesign()
{
    DesignCanvas *canvas = m_window->m_designCanvas;
    QVERIFY(canvas);
    const QString design = scratch() + QStringLiteral("/x.zpp.zui");
    QVERIFY(canvas->addComponent(ZQ::ComponentType::Button, QPoint(40, 60)));
    QVERIFY(canvas->saveToFile(design));
    canvas->clearComponents();
    canvas->setFilePath(QString());
    canvas->setModified(false);
    ZQTest::writeTestFile(scratch() + QStringLiteral("/x.zui"), "not this one");
    m_window->openFile(ZQTest::writeTestFile(scratch() + QStringLiteral("/x.zpp"), "类 甲 {\n}\n"));
    QCOMPARE(canvas->filePath(), design);
}

void MainWindowTest::unreadableFilesGiveTheBoxAndNoTab_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("fifo") << "fifo"
                          << "不是普通文件";
    QTest::newRow("49 MiB") << "large"
                            << "文件过大";
    QTest::newRow("device link") << "device"
                                 << "不是普通文件";
}

void MainWindowTest::unreadableFilesGiveTheBoxAndNoTab()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = scratch() + QStringLiteral("/hostile_%1.zc").arg(kind);
    if (kind == QLatin1String("fifo")) {
        if (!ZQTest::makeFifo(path))
            QSKIP("no FIFOs here");
    } else if (kind == QLatin1String("device")) {
        if (!ZQTest::makeLink(QStringLiteral("/dev/zero"), path))
            QSKIP("no links here");
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(49 * 1024 * 1024));
    }
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->openFile(path);
    QCOMPARE(tabs(), 0);
    const auto asked = m_fixture->prompts().questions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().icon, QMessageBox::Critical);
    QCOMPARE(asked.first().title, QStringLiteral("错误"));
    QCOMPARE(asked.first().text, QStringLiteral("无法打开文件: ") + reason);
}

void MainWindowTest::aFailedSaveKeepsTheTabModified()
{
    const QString plain
        = ZQTest::writeTestFile(scratch() + QStringLiteral("/plain"), "a file, not a folder");
    const QString path = ZQTest::writeTestFile(scratch() + QStringLiteral("/c.zc"), "旧\n");
    m_window->openFile(path);
    current()->insertPlainText(QStringLiteral("新"));
    QVERIFY(current()->document()->isModified());
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    // Below a plain file nothing can be written, not even by root.
    QVERIFY(!m_window->saveCurrentFile(plain + QStringLiteral("/c.zc")));
    QVERIFY(current()->document()->isModified());
    QCOMPARE(current()->filePath(), path);
    const auto asked = m_fixture->prompts().questions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("错误"));
    QVERIFY2(asked.first().text.startsWith(QStringLiteral("无法保存文件: ")),
             qPrintable(asked.first().text));

    // A good path writes the text and clears the mark.
    QVERIFY(m_window->saveCurrentFile(path));
    QVERIFY(!current()->document()->isModified());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("新旧\n"));
}

void MainWindowTest::aFailedSaveOnClosingKeepsTheTab()
{
    const QString folder = scratch() + QStringLiteral("/gone");
    const QString path = ZQTest::writeTestFile(folder + QStringLiteral("/d.zc"), "文本\n");
    m_window->openFile(path);
    CodeEditor *editor = current();
    editor->insertPlainText(QStringLiteral("改"));
    // The file's folder is replaced by a plain file: the save must fail, even as root.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(!ZQTest::writeTestFile(folder, "a file now").isEmpty());
    m_fixture->prompts().answerButton(QMessageBox::Save);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->onTabCloseRequested(0);
    QCOMPARE(tabs(), 1);
    QCOMPARE(current(), editor);
    QVERIFY(editor->document()->isModified());
    QCOMPARE(editor->toPlainText(), QStringLiteral("改文本\n"));
    const auto asked = m_fixture->prompts().questions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).title, QStringLiteral("保存更改"));
    QCOMPARE(asked.at(0).text, QStringLiteral("是否保存更改?"));
    QVERIFY(asked.at(1).text.startsWith(QStringLiteral("无法保存文件: ")));
}

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void MainWindowTest::aFullDiskIsNoSave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("code tab") << "code";
    QTest::newRow("legacy design") << "legacy";
    QTest::newRow("native design") << "native";
    QTest::newRow("Direct2D window") << "d2d";
}

// On a full disk every save path reports the failure and leaves the old file (and a design's
// last backup) as it was: the write of the new text fails only when its buffer is flushed.
void MainWindowTest::aFullDiskIsNoSave()
{
    QFETCH(QString, kind);
    ZQTest::FullDisk disk;
    ZQ_REQUIRE_FULL_DISK(disk);
    const QString folder = disk.path();
    D2DDesignCanvas d2d;
    QString path;
    std::function<bool()> save;
    std::function<void()> change;
    if (kind == QLatin1String("code")) {
        path = ZQTest::writeTestFile(folder + QStringLiteral("/main.zc"),
                                     "函数 整数 主函数()\n{\n    输出(\"你好\")\n    返回 0\n}\n");
        m_window->openFile(path);
        change = [this] { current()->insertPlainText(QStringLiteral("// 改\n")); };
        save = [this, path] { return m_window->saveCurrentFile(path); };
    } else if (kind == QLatin1String("legacy")) {
        path = folder + QStringLiteral("/主窗口.zui");
        DesignCanvas *canvas = m_window->m_designCanvas;
        change = [canvas] {
            QVERIFY(canvas->addComponent(ZQ::ComponentType::Button, QPoint(40, 60)));
        };
        save = [canvas, path] { return canvas->saveToFile(path); };
    } else if (kind == QLatin1String("native")) {
        path = folder + QStringLiteral("/主窗口.zqwin");
        ZQWinDesignCanvas *canvas = m_window->m_zqwinCanvas;
        change = [canvas] {
            QVERIFY(canvas->addComponent(ZQWinControlType::Button, QPointF(40, 60), true));
        };
        save = [canvas, path] { return canvas->saveToFile(path); };
    } else {
        path = folder + QStringLiteral("/主窗口.d2dwin");
        change
            = [&d2d] { QVERIFY(d2d.addComponent(D2DControlType::Button, QPointF(40, 60), true)); };
        save = [&d2d, path] { return d2d.saveToFile(path); };
    }
    // Two good saves first, so a design has its backup.
    change();
    QVERIFY(save());
    change();
    QVERIFY(save());
    const QByteArray saved = bytesOf(path);
    const QByteArray backup = bytesOf(path + QStringLiteral(".bak"));
    QVERIFY(!saved.isEmpty());

    change();
    QVERIFY(disk.fill());
    if (kind == QLatin1String("code"))
        m_fixture->prompts().answerButton(QMessageBox::Ok);
    QVERIFY(!save());
    QCOMPARE(bytesOf(path), saved);
    QCOMPARE(bytesOf(path + QStringLiteral(".bak")), backup);
    if (kind == QLatin1String("code")) {
        QVERIFY(current()->document()->isModified());
        const auto asked = m_fixture->prompts().questions();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().text.startsWith(QStringLiteral("无法保存文件: ")),
                 qPrintable(asked.first().text));
    }
}

void MainWindowTest::closingAskAndCancel()
{
    m_window->openFile(ZQTest::writeTestFile(scratch() + QStringLiteral("/e.zc"), "e\n"));
    m_window->openFile(ZQTest::writeTestFile(scratch() + QStringLiteral("/f.zc"), "f\n"));
    // Unmodified: closed without a question.
    m_window->onTabCloseRequested(0);
    QCOMPARE(tabs(), 1);
    current()->insertPlainText(QStringLiteral("x"));
    m_fixture->prompts().answerButton(QMessageBox::Cancel);
    m_window->onTabCloseRequested(0);
    QCOMPARE(tabs(), 1);
    QVERIFY(current()->document()->isModified());
    QVERIFY(m_window->m_editorTabWidget->tabText(0).startsWith(QLatin1Char('*')));
    m_fixture->prompts().answerButton(QMessageBox::Discard);
    m_window->onTabCloseRequested(0);
    QCOMPARE(tabs(), 0);
}

void MainWindowTest::closeAllStopsAtACancelledQuestion()
{
    for (const char *name : {"g.zc", "h.zc", "i.zc"})
        m_window->openFile(
            ZQTest::writeTestFile(scratch() + QLatin1Char('/') + QLatin1String(name), "x\n"));
    editorAt(1)->insertPlainText(QStringLiteral("改"));
    m_fixture->prompts().answerButton(QMessageBox::Cancel);
    // The tab bar's menu, its entry "关闭所有" chosen while the menu is open.
    QTabBar *bar = m_window->m_editorTabWidget->tabBar();
    bool chosen = false;
    QTimer::singleShot(0, this, [&chosen] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("关闭所有")) {
                chosen = true;
                action->trigger();
            }
        }
        menu->close();
    });
    m_window->showEditorTabMenu(bar->tabRect(0).center());
    QVERIFY(chosen);
    // g.zc closed; h.zc kept by the cancelled question, and nothing after it was closed.
    QCOMPARE(tabs(), 2);
    QCOMPARE(QFileInfo(editorAt(0)->filePath()).fileName(), QStringLiteral("h.zc"));
    QVERIFY(editorAt(0)->document()->isModified());
    QCOMPARE(QFileInfo(editorAt(1)->filePath()).fileName(), QStringLiteral("i.zc"));
}

void MainWindowTest::windowFilesTheDesignersCannotOpen()
{
    // A missing file: the error, and the page stays.
    const QString missing = scratch() + QStringLiteral("/ui/没有.zqwin");
    m_window->m_centralTabWidget->setCurrentIndex(0);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->openUiFileInDesigner(missing);
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 0);
    // A file of no designer: the design page shows, then the warning.
    const QString other
        = ZQTest::writeTestFile(scratch() + QStringLiteral("/ui/窗口.ui"), "<Window/>");
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->openUiFileInDesigner(other);
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 1);
    QCOMPARE(tabs(), 0);
    QVERIFY(!m_window->m_keepDesignerOnProjectSwitch);
    const auto asked = m_fixture->prompts().questions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).icon, QMessageBox::Critical);
    QCOMPARE(asked.at(0).title, QStringLiteral("错误"));
    QCOMPARE(asked.at(0).text, QStringLiteral("文件不存在: ") + missing);
    QCOMPARE(asked.at(1).icon, QMessageBox::Warning);
    QCOMPARE(asked.at(1).title, QStringLiteral("提示"));
    QCOMPARE(asked.at(1).text, QStringLiteral("不支持的界面文件类型。"));

    // The examples folder beside the program is missing here: a box says where it was sought.
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->onViewExamples();
    QCOMPARE(m_fixture->prompts().questions().size(), 3);
    QCOMPARE(
        m_fixture->prompts().questions().constLast().text,
        QStringLiteral("没有找到示例程序：%1")
            .arg(QDir::toNativeSeparators(ZQ::applicationDirPath() + QStringLiteral("/examples"))));
}

void MainWindowTest::examplesOpenFromACopy()
{
    // The examples shipped with the program, beside it as the build puts them.
    const QString shipped = QStringLiteral(ZQ_SOURCE_DIR "/examples");
    const QString examples = ZQ::applicationDirPath() + QStringLiteral("/examples");
    const QStringList folders = QDir(shipped).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY(folders.size() >= 3);
    for (const QString &folder : folders) {
        QDirIterator files(shipped + QLatin1Char('/') + folder, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString from = files.next();
            const QString to = examples + from.mid(shipped.size());
            QVERIFY(QDir().mkpath(QFileInfo(to).absolutePath()));
            QVERIFY(QFile::copy(from, to));
        }
    }
    const QString location = scratch() + QStringLiteral("/mine");
    m_fixture->setSetting(QStringLiteral("Project/defaultPath"), location);

    // Each example is offered, and the chosen one opens as a project from its copy.
    for (int round = 0; round < 2; ++round) {
        m_fixture->prompts().answerListItem(0);
        m_window->onViewExamples();
        const ZQTest::ScriptedPromptService::Question offered
            = m_fixture->prompts().questions().constLast();
        QCOMPARE(offered.kind, ZQTest::ScriptedPromptService::Kind::ListItem);
        QCOMPARE(offered.entries.size(), folders.size());
        QVERIFY(m_window->m_projectManager->hasOpenProject());
        const QString copy = location + QLatin1Char('/') + folders.first()
            + (round == 0 ? QString() : QStringLiteral("2"));
        QCOMPARE(m_window->m_projectManager->currentProjectPath(), copy);
        QVERIFY(QFileInfo::exists(copy + QStringLiteral("/source/main.zc")));
        auto *editor = qobject_cast<CodeEditor *>(m_window->m_editorTabWidget->currentWidget());
        QVERIFY(editor);
        QCOMPARE(QFileInfo(editor->filePath()).absolutePath(),
                 QFileInfo(copy + QStringLiteral("/source")).absoluteFilePath());
    }
    // The shipped folder is never written.
    QVERIFY(!QFileInfo::exists(examples + QLatin1Char('/') + folders.first()
                               + QStringLiteral("/build")));
}

void MainWindowTest::startingWithACodeFileOfAProject()
{
    ZQ::ProjectInfo info;
    info.name = QStringLiteral("Start");
    info.path = scratch() + QStringLiteral("/Start");
    info.uiBackend = QStringLiteral("win32");
    {
        ProjectManager maker;
        QVERIFY(maker.createProject(info));
    }
    // Without main.zc the hand-off opens no code file of its own.
    QVERIFY(QFile::remove(info.path + QStringLiteral("/source/main.zc")));
    const QString code
        = ZQTest::writeTestFile(info.path + QStringLiteral("/source/工具.zc"), "函数 甲() {\n}\n");
    m_window->openPathAtStartup(code);
    QVERIFY(m_window->m_projectManager->hasOpenProject());
    QCOMPARE(m_window->m_projectManager->currentProject().name, QStringLiteral("Start"));
    QCOMPARE(tabs(), 2);
    QCOMPARE(m_window->m_editorTabWidget->tabText(0), QStringLiteral("未命名"));
    QVERIFY(editorAt(0)->filePath().isEmpty());
    QCOMPARE(editorAt(1)->filePath(), code);
    QCOMPARE(m_window->m_centralStack->currentWidget(), m_window->m_workspaceWidget);
}

void MainWindowTest::startingWithAMissingPath()
{
    const QString missing = scratch() + QStringLiteral("/gone.zqproj");
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->openPathAtStartup(missing);
    const auto asked = m_fixture->prompts().questions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().icon, QMessageBox::Warning);
    QCOMPARE(asked.first().title, QStringLiteral("文件不存在"));
    QCOMPARE(asked.first().text, QStringLiteral("无法打开文件：\n") + missing);
    QCOMPARE(m_window->m_centralStack->currentWidget(), m_window->m_welcomeWidget);
}

QTEST_MAIN(MainWindowTest)
#include "tst_files.moc"
