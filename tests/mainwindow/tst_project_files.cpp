// The project menu's file commands and the project settings on a project made through the
// project model, with every question answered by the scripted prompts: new UI files and
// windows, existing code files listed, copied or kept where they are, files removed from the
// project and the disk, and the program information the build reads.

#include "mainwindowfixture.h"
#include "projecttreetesting.h"
#include "testfiles.h"

#include "apppaths.h"
#include "codeeditor.h"
#include "designcanvas.h"
#include "projectmanager.h"
#include "projectsettingsdialog.h"
#include "resourcescript.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace ZQTest;
using Kind = ScriptedPromptService::Kind;

namespace {

QJsonObject firstComponent(const QString &path)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(contentOf(path), &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonObject {{u("invalid"), error.errorString()}};
    return document.object().value(u("components")).toArray().first().toObject();
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aNewUiFileWithItsCodeFile();
    void aNewUiFileIsRefused_data();
    void aNewUiFileIsRefused();
    void aNameWithAnApostropheStaysValidJson();
    void aNewWindow();
    void anExistingCodeFile();
    void anExternalCodeFile();
    void anExistingUiFileIsShownOnly();
    void removingFiles();
    void aCompanionKeepsTheWholeBaseName();
    void projectSettings();

private:
    QString file(const QString &relative) const
    {
        return m_project.path + QLatin1Char('/') + relative;
    }
    QList<ScriptedPromptService::Question> asked() const
    {
        return m_fixture->prompts().questions();
    }
    CodeEditor *tabOf(const QString &path) const
    {
        return codeTabOf(m_window->m_editorTabWidget, path);
    }
    QString status() const { return m_window->statusBar()->currentMessage(); }
    // Whether the status bar showed the message at some time (a file opened after it shows
    // its own).
    bool shown(const QString &message) const
    {
        for (const QList<QVariant> &signal : *m_messages) {
            if (signal.first().toString() == message)
                return true;
        }
        return false;
    }
    ProjectManager *model() const { return m_window->m_projectManager; }

    std::unique_ptr<MainWindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
    ZQ::ProjectInfo m_project;
    std::unique_ptr<QSignalSpy> m_messages;
};

void MainWindowTest::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_window = m_fixture->create();
    QVERIFY(m_window);
    m_window->leaveWelcomePage();
    QVERIFY(model()->createProject(treeTestProject(m_fixture->scratchPath(u("p")), u("Demo"))));
    m_project = model()->currentProject();
    m_messages = std::make_unique<QSignalSpy>(m_window->statusBar(), &QStatusBar::messageChanged);
}

void MainWindowTest::cleanup()
{
    m_messages.reset();
    m_fixture.reset();
    m_window = nullptr;
}

void MainWindowTest::aNewUiFileWithItsCodeFile()
{
    m_fixture->prompts().answerText(u("Login.ZUI"));
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    m_window->onAddNewUIFile();

    QCOMPARE(asked().first().title, u("新建界面文件"));
    QCOMPARE(asked().first().text, u("请输入界面文件名:"));
    const QJsonObject window = firstComponent(file(u("ui/Login.zui")));
    QCOMPARE(window.value(u("id")).toString(), u("Login窗口"));
    QCOMPARE(window.value(u("originalName")).toString(), u("Login窗口"));
    QCOMPARE(window.value(u("width")).toInt(), 640);
    const QJsonObject properties = window.value(u("properties")).toObject();
    QCOMPARE(properties.value(u("name")).toString(), u("Login窗口"));
    QCOMPARE(properties.value(u("text")).toString(), u("Login"));
    QCOMPARE(properties.value(u("isMainWindow")).toBool(true), false);
    QCOMPARE(QString::fromUtf8(contentOf(file(u("source/Login.zc")))),
             u("// ============================================\n"
               "// Login - 界面代码文件\n"
               "// 对应界面文件: Login.zui\n"
               "// ============================================\n\n"));

    const ZQ::ProjectInfo record = model()->currentProject();
    QVERIFY(record.uiFiles.contains(u("ui/Login.zui")));
    QVERIFY(record.sourceFiles.contains(u("source/Login.zc")));
    QVERIFY(!model()->isModified()); // saved
    QCOMPARE(asked().last().title, u("打开文件"));
    QCOMPARE(asked().last().text, u("是否打开新创建的 Login.zc 代码文件？"));
    QCOMPARE(asked().last().defaultButton, QMessageBox::Yes);
    QVERIFY(tabOf(file(u("source/Login.zc"))));
}

void MainWindowTest::aNewUiFileIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing"); // made before the command
    QTest::addColumn<QString>("warning");
    QTest::newRow("code file exists")
        << u("Form.zc") << u("source/Form.zc") << u("代码文件已存在: Form.zc");
    QTest::newRow("design exists")
        << u("Form") << u("ui/Form.zui") << u("界面文件已存在: Form.zui");
    QTest::newRow("climbs out") << u("../../x") << QString() << u("窗口名称不能包含字符 /");
    QTest::newRow("a double quote") << u("a\"b") << QString() << u("窗口名称不能包含字符 \"");
}

void MainWindowTest::aNewUiFileIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QString, warning);
    if (!existing.isEmpty())
        writeTestFile(file(existing), "keep");
    const QStringList before = QDir(file(u("ui"))).entryList(QDir::Files);
    m_fixture->prompts().answerText(typed);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->onAddNewUIFile();
    QCOMPARE(asked().last().title, u("警告"));
    QCOMPARE(asked().last().text, warning);
    QCOMPARE(QDir(file(u("ui"))).entryList(QDir::Files), before);
    QVERIFY(!QFileInfo::exists(file(u("source/Form.zc"))) || existing == u("source/Form.zc"));
    QVERIFY(!QFileInfo::exists(m_project.path + u("/../x.zui")));
    QCOMPARE(model()->currentProject().uiFiles, m_project.uiFiles);
    if (!existing.isEmpty())
        QCOMPARE(contentOf(file(existing)), QByteArray("keep"));
}

void MainWindowTest::aNameWithAnApostropheStaysValidJson()
{
    m_fixture->prompts().answerText(u("it's"));
    m_fixture->prompts().answerButton(QMessageBox::No);
    m_window->onAddNewUIFile();
    const QJsonObject window = firstComponent(file(u("ui/it's.zui")));
    QCOMPARE(window.value(u("id")).toString(), u("it's窗口"));
    QCOMPARE(window.value(u("properties")).toObject().value(u("text")).toString(), u("it's"));
    QVERIFY(!tabOf(file(u("source/it's.zc"))));
}

void MainWindowTest::aNewWindow()
{
    // One in the list already: refused before the model is asked.
    QSignalSpy errors(model(), &ProjectManager::errorOccurred);
    m_fixture->prompts().answerText(u("主窗口.zui"));
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->onAddNewWindow();
    QCOMPARE(asked().size(), 2);
    QCOMPARE(asked().last().title, u("警告"));
    QCOMPARE(asked().last().text, u("窗口 \"主窗口\" 已存在"));
    QCOMPARE(errors.count(), 0);

    m_fixture->prompts().answerText(u("设置"));
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    m_window->onAddNewWindow();
    QCOMPARE(asked().last().title, u("打开窗口"));
    QCOMPARE(asked().last().text, u("是否打开新创建的窗口 \"设置\" 进行设计？"));
    QVERIFY(model()->currentProject().windowFiles.contains(u("ui/设置.zui")));
    QVERIFY(!model()->isModified());
    QVERIFY(treeNode(treeRoot(m_window->m_projectTree, m_project.path), {u("窗口"), u("设置")}));
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 1);
    QCOMPARE(m_window->m_designCanvas->filePath(), file(u("ui/设置.zui")));
}

void MainWindowTest::anExistingCodeFile()
{
    // Listed already: only reported.
    const QString main = file(u("source/main.zc"));
    m_fixture->prompts().answerPath(Kind::OpenFile, main);
    m_window->onAddExistingFile();
    QCOMPARE(asked().last().title, u("添加现有代码文件"));
    QCOMPARE(asked().last().filter, u("Z++ 源代码 (*.zc *.zpi *.zt);;所有文件 (*.*)"));
    QVERIFY(shown(u("文件已在项目中: main.zc")));
    QCOMPARE(model()->currentProject().sourceFiles, m_project.sourceFiles);

    // Inside the folder and not listed: added by its relative path, saved and opened.
    const QString tool = writeTestFile(file(u("lib/tool.zc")), "输出(1)\n");
    m_fixture->prompts().answerPath(Kind::OpenFile, tool);
    m_window->onAddExistingFile();
    QVERIFY(model()->currentProject().sourceFiles.contains(u("lib/tool.zc")));
    QVERIFY(!model()->isModified());
    QVERIFY(shown(u("已添加文件到项目: tool.zc")));
    QVERIFY(tabOf(tool));
}

void MainWindowTest::anExternalCodeFile()
{
    const QString outside = m_fixture->scratchPath(u("outside"));
    const QString main = writeTestFile(outside + u("/main.zc"), "输出(\"外\")\n");
    const QString util = writeTestFile(outside + u("/util.zc"), "输出(2)\n");
    const int tabs = m_window->m_editorTabWidget->count();

    // Its name exists in source/: nothing is copied, added or opened.
    m_fixture->prompts().answerPath(Kind::OpenFile, main);
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->onAddExistingFile();
    const ScriptedPromptService::Question choice = asked().at(1);
    QCOMPARE(choice.title, u("添加外部文件"));
    QCOMPARE(choice.text, u("文件 \"main.zc\" 不在项目目录内。\n\n请选择操作方式："));
    QCOMPARE(choice.icon, QMessageBox::Question);
    QCOMPARE(choice.defaultButton, QMessageBox::Yes);
    QCOMPARE(choice.buttonTexts.value(QMessageBox::Yes), u("复制到项目"));
    QCOMPARE(choice.buttonTexts.value(QMessageBox::No), u("使用绝对路径"));
    QCOMPARE(choice.buttonTexts.value(QMessageBox::Cancel), u("取消"));
    QCOMPARE(asked().last().title, u("文件已存在"));
    QCOMPARE(asked().last().text, u("目标文件已存在: main.zc"));
    QCOMPARE(m_window->m_editorTabWidget->count(), tabs);
    QVERIFY(!contentOf(file(u("source/main.zc"))).contains("外"));

    // Copied in: the copy is listed and opened (and the original as well).
    m_fixture->prompts().answerPath(Kind::OpenFile, util);
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    m_window->onAddExistingFile();
    QCOMPARE(contentOf(file(u("source/util.zc"))), contentOf(util));
    QVERIFY(model()->currentProject().sourceFiles.contains(u("source/util.zc")));
    QVERIFY(tabOf(file(u("source/util.zc"))));

    // Kept where it is: the entry names the outside file.
    const QString far = writeTestFile(outside + u("/far.zc"), "输出(3)\n");
    m_fixture->prompts().answerPath(Kind::OpenFile, far);
    m_fixture->prompts().answerButton(QMessageBox::No);
    m_window->onAddExistingFile();
    const QString entry = model()->currentProject().sourceFiles.last();
    QCOMPARE(QDir::cleanPath(QDir(m_project.path).absoluteFilePath(entry)), far);
    QVERIFY(shown(u("已添加外部文件（绝对路径）: far.zc\n注意：如果移动项目或文件，需要重新添加")));
    QVERIFY(tabOf(far));

    // Cancelled: nothing added, the file opened all the same.
    const QString last = writeTestFile(outside + u("/last.zc"), "输出(4)\n");
    const QStringList sources = model()->currentProject().sourceFiles;
    m_fixture->prompts().answerPath(Kind::OpenFile, last);
    m_fixture->prompts().answerButton(QMessageBox::Cancel);
    m_window->onAddExistingFile();
    QCOMPARE(model()->currentProject().sourceFiles, sources);
    QVERIFY(tabOf(last));
}

void MainWindowTest::anExistingUiFileIsShownOnly()
{
    const QString design = m_fixture->scratchPath(u("outside")) + u("/登录.zui");
    QVERIFY(QFile::copy(file(u("ui/主窗口.zui")), design));
    m_window->m_centralTabWidget->setCurrentIndex(0);
    m_fixture->prompts().answerPath(Kind::OpenFile, design);
    m_window->onAddExistingUIFile();
    QCOMPARE(asked().last().title, u("添加现有界面文件"));
    QCOMPARE(asked().last().filter, u("界面文件 (*.zui);;所有文件 (*.*)"));
    QCOMPARE(m_window->m_designCanvas->lastError(), QString());
    QCOMPARE(m_window->m_designCanvas->filePath(), design);
    QCOMPARE(m_window->m_centralTabWidget->currentIndex(), 1);
    QCOMPARE(status(), u("已加载界面: 登录.zui"));
    QCOMPARE(model()->currentProject(), m_project);
}

void MainWindowTest::removingFiles()
{
    QTreeWidget *tree = m_window->m_projectTree;
    const auto select = [this, tree](const QStringList &texts) {
        QTreeWidgetItem *item = treeNode(treeRoot(tree, m_project.path), texts);
        tree->setCurrentItem(item);
        return item;
    };
    // main.zc is a file every project needs.
    select({u("源代码"), u("main.zc")});
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->onRemoveFile();
    QCOMPARE(asked().last().text, u("无法删除系统文件: main.zc\n此文件是项目必需的核心文件。"));
    QVERIFY(QFileInfo::exists(file(u("source/main.zc"))));

    // A folder node is no file.
    select({u("源代码")});
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->onRemoveFile();
    QCOMPARE(asked().last().text, u("请选择一个文件，而不是文件夹"));

    // A design file takes its code file along; both tabs close.
    QVERIFY(model()->addNewWindow(u("a")));
    m_window->refreshProjectTree(model()->currentProject());
    m_window->openFile(file(u("source/a.zc")));
    QVERIFY(tabOf(file(u("source/a.zc"))));
    select({u("窗口"), u("a"), u("a.zui")});
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    m_window->onRemoveFile();
    const ScriptedPromptService::Question confirm = asked().last();
    QCOMPARE(confirm.title, u("确认删除"));
    QCOMPARE(confirm.text,
             u("确定要删除界面文件 \"a.zui\" 吗？\n\n⚠️ "
               "同时将删除对应的代码文件: "
               "a.zc\n\n"
               "⚠️ 警告：此操作不可恢复！\n"
               "⚠️ "
               "如果其他代码文件引用了此界面的组件或事件，将会导致编译错误。"));
    QCOMPARE(confirm.icon, QMessageBox::Warning);
    QCOMPARE(confirm.defaultButton, QMessageBox::No);
    QCOMPARE(confirm.buttonTexts.value(QMessageBox::Yes), u("删除"));
    QCOMPARE(confirm.buttonTexts.value(QMessageBox::No), u("取消"));
    QVERIFY(!QFileInfo::exists(file(u("ui/a.zui"))));
    QVERIFY(!QFileInfo::exists(file(u("source/a.zc"))));
    QVERIFY(!tabOf(file(u("source/a.zc"))));
    QVERIFY(!model()->currentProject().sourceFiles.contains(u("source/a.zc")));
    QCOMPARE(status(), u("已删除文件: a.zui, a.zc"));

    // A listed file already gone from the disk counts as deleted.
    QVERIFY(model()->addFile(file(u("source/gone.zc"))));
    m_window->refreshProjectTree(model()->currentProject());
    select({u("源代码"), u("gone.zc")});
    m_fixture->prompts().answerButton(QMessageBox::Yes);
    m_window->onRemoveFile();
    QCOMPARE(
        asked().last().text,
        u("确定要删除文件 \"gone.zc\" 吗？\n\n⚠️ 警告：此操作不可恢复！\n"
          "⚠️ "
          "如果其他文件引用了此文件的函数或变量，将会导致编译错误。"));
    QCOMPARE(status(), u("已删除文件: gone.zc"));
    QVERIFY(!model()->currentProject().sourceFiles.contains(u("source/gone.zc")));
    QVERIFY(!model()->isModified());
}

void MainWindowTest::aCompanionKeepsTheWholeBaseName()
{
    // "main.v2.zui" goes with "main.v2.zc", never with the core file "main.zc".
    const QString design = file(u("ui/main.v2.zui"));
    QVERIFY(QFile::copy(file(u("ui/主窗口.zui")), design));
    // Listed as a window in the project file, as another writer may have left it.
    const QString projectFile = file(u("Demo.zqproj"));
    QFile read(projectFile);
    QVERIFY(read.open(QIODevice::ReadOnly));
    QJsonObject record = QJsonDocument::fromJson(read.readAll()).object();
    read.close();
    QJsonArray windows = record.value(u("windowFiles")).toArray();
    windows.append(u("ui/main.v2.zui"));
    record.insert(u("windowFiles"), windows);
    QVERIFY(!ZQTest::writeTestFile(projectFile, QJsonDocument(record).toJson()).isEmpty());
    QVERIFY(model()->closeProject(m_project.path));
    QVERIFY(model()->openProject(projectFile));
    m_window->refreshProjectTree(model()->currentProject());
    QTreeWidgetItem *node = nullptr;
    for (QTreeWidgetItemIterator it(m_window->m_projectTree); *it && !node; ++it) {
        if ((*it)->text(0) == u("main.v2.zui"))
            node = *it;
    }
    QVERIFY(node);
    m_window->m_projectTree->setCurrentItem(node);
    m_fixture->prompts().answerButton(QMessageBox::Yes);

    m_window->onRemoveFile();

    QVERIFY2(!asked().last().text.contains(u("同时将删除对应的代码文件")),
             qPrintable(asked().last().text));
    QVERIFY(!QFileInfo::exists(design));
    QVERIFY(QFileInfo::exists(file(u("source/main.zc"))));
}

void MainWindowTest::projectSettings()
{
    std::unique_ptr<ProjectSettingsDialog> dialog = m_window->createProjectSettingsDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u("项目设置 - Demo"));
    QCOMPARE(dialog->platformLabel()->text(),
             u("当前: x64 (64位)（请在工具栏「平台」下拉框修改）"));
    QCOMPARE(dialog->productNameEdit()->text(), u("Demo"));
    QCOMPARE(dialog->versionEdit()->text(),
             m_project.version.isEmpty() ? u("1.0.0") : m_project.version);
    QVERIFY(dialog->unicodeCheckBox()->isChecked());

    dialog->versionEdit()->setText(u("2.1.0.7"));
    dialog->productNameEdit()->setText(u("演示程序"));
    dialog->fileDescriptionEdit()->setText(u("一个演示"));
    dialog->companyNameEdit()->setText(u("某公司"));
    dialog->copyrightEdit()->setText(u("© 2024"));
    dialog->unicodeCheckBox()->setChecked(false);
    dialog->accept();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    m_window->applyProjectSettings(*dialog);

    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    settings.beginGroup(u("ProjectSettings/Demo"));
    QCOMPARE(settings.value(u("version")).toString(), u("2.1.0.7"));
    QCOMPARE(settings.value(u("productName")).toString(), u("演示程序"));
    QCOMPARE(settings.value(u("fileDescription")).toString(), u("一个演示"));
    QCOMPARE(settings.value(u("companyName")).toString(), u("某公司"));
    QCOMPARE(settings.value(u("copyright")).toString(), u("© 2024"));
    settings.endGroup();
    // What the build's resource step reads for the program's version block.
    const ResourceInputs inputs
        = gatherResourceInputs({}, {}, m_project.path, u("Demo"), ZQ::settingsIniPath(), QString());
    QCOMPARE(inputs.productName, u("演示程序"));
    QCOMPARE(inputs.companyName, u("某公司"));
    QCOMPARE(inputs.versionText(), u("2.1.0.7"));
    QCOMPARE(model()->currentProject().version, u("2.1.0.7"));
    QVERIFY(!model()->currentProject().unicode);
    QCOMPARE(status(), u("项目设置已保存"));

    // The next dialog shows what was saved.
    dialog = m_window->createProjectSettingsDialog();
    QCOMPARE(dialog->productNameEdit()->text(), u("演示程序"));
    QCOMPARE(dialog->copyrightEdit()->text(), u("© 2024"));
    QVERIFY(!dialog->unicodeCheckBox()->isChecked());

    // Without a project there is no dialog, only a note.
    QVERIFY(model()->closeAllProjects());
    QVERIFY(!m_window->createProjectSettingsDialog());
    m_fixture->prompts().answerButton(QMessageBox::Ok);
    m_window->onProjectSettings();
    QCOMPARE(asked().last().title, u("提示"));
    QCOMPARE(asked().last().text, u("请先打开或创建一个项目。"));
}

QTEST_MAIN(MainWindowTest)
#include "moc_projecttreetesting.cpp"
#include "tst_project_files.moc"
