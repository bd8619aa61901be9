// External DLL libraries from the main tool bar: where the folder question starts, loading a
// folder (twice, and one without commands.json), and the unload list with its rows, an empty
// selection and an unload.

#include "externallibrarydialog.h"
#include "extlib.h"
#include "mainwindowfixture.h"
#include "modalwait.h"
#include "testfiles.h"

#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QtTest>

using Kind = ZQTest::ScriptedPromptService::Kind;

namespace {

// A library folder: its commands.json names the library and one command; with a DLL when dll
// is not empty.
QString libraryFolder(const QString &folder, const QString &key, const QString &displayName,
                      const QString &command, const QString &dll)
{
    const QString dllField
        = dll.isEmpty() ? QString() : QStringLiteral(", \"dll\": \"%1\"").arg(dll);
    const QString json = QStringLiteral(R"({"library": {"name": "%1", "displayName": "%2"},
        "commands": [{"name": "%3", "syntax": "%3(文本 内容) 文本"%4}]})")
                             .arg(key, displayName, command, dllField);
    ZQTest::writeTestFile(folder + QStringLiteral("/commands.json"), json.toUtf8());
    return folder;
}

int librariesNamed(const QString &key)
{
    int count = 0;
    for (const StdlibLibraryInfo &library : externalLibraries())
        count += library.name == key ? 1 : 0;
    return count;
}

void unloadAllExternal()
{
    for (const StdlibLibraryInfo &library : externalLibraries())
        unloadExternalLibrary(library.name);
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { unloadAllExternal(); }
    void folderQuestionStartsInTheApplicationFolder();
    void loadingTwiceKeepsOneLibrary();
    void folderWithoutCommands();
    void unloadListRows();
    void unloadWithNothingSelected();
    void unloadSelected();
    void unloadWithNoneLoaded();
};

void MainWindowTest::folderQuestionStartsInTheApplicationFolder()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    const QString application = ZQ::applicationDirPath();
    QVERIFY(!QFileInfo::exists(application + QStringLiteral("/extdlls")));
    fixture.prompts().answerPath(Kind::Folder, QString()); // cancelled: nothing more
    window->onLoadExternalDllLibrary();
    QVERIFY(QDir().mkpath(application + QStringLiteral("/extdlls")));
    fixture.prompts().answerPath(Kind::Folder, QString());
    window->onLoadExternalDllLibrary();

    const auto asked = fixture.prompts().questions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).title, QStringLiteral("选择外部 DLL 扩展库目录"));
    QCOMPARE(asked.at(0).initial, application);
    QCOMPARE(asked.at(1).initial, application + QStringLiteral("/extdlls"));
}

void MainWindowTest::loadingTwiceKeepsOneLibrary()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    const QString folder = libraryFolder(fixture.scratchPath(QStringLiteral("演示扩展")),
                                         QStringLiteral("demo"), QStringLiteral("演示库"),
                                         QStringLiteral("演示回声"), QStringLiteral("demo.dll"));
    for (int i = 0; i < 2; ++i) {
        fixture.prompts().answerPath(Kind::Folder, folder);
        fixture.prompts().answerButton(QMessageBox::Ok);
        window->onLoadExternalDllLibrary();
    }
    const auto asked = fixture.prompts().questions();
    QCOMPARE(asked.size(), 4);
    for (int i : {1, 3}) {
        QCOMPARE(asked.at(i).icon, QMessageBox::Information);
        QCOMPARE(asked.at(i).title, QStringLiteral("加载成功"));
        QCOMPARE(asked.at(i).text,
                 QStringLiteral("外部 DLL 扩展库已加载，并已加入支持库树。\n\n目录：\n") + folder);
    }
    QCOMPARE(librariesNamed(QStringLiteral("ext_demo")), 1);
}

void MainWindowTest::folderWithoutCommands()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    const QString folder = fixture.scratchPath(QStringLiteral("空目录"));
    ZQTest::writeTestFile(folder + QStringLiteral("/demo.dll"), "MZ");
    fixture.prompts().answerPath(Kind::Folder, folder);
    fixture.prompts().answerButton(QMessageBox::Ok);
    window->onLoadExternalDllLibrary();
    const auto asked = fixture.prompts().questions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).icon, QMessageBox::Warning);
    QCOMPARE(asked.at(1).title, QStringLiteral("加载失败"));
    QCOMPARE(asked.at(1).text,
             QStringLiteral("该目录未找到可用的 commands.json，或解析失败。\n\n目录：\n") + folder);
    QVERIFY(externalLibraries().isEmpty());
}

void MainWindowTest::unloadListRows()
{
    ZQTest::MainWindowFixture fixture;
    fixture.create();
    const QString withDll = libraryFolder(fixture.scratchPath(QStringLiteral("甲")),
                                          QStringLiteral("a"), QStringLiteral("甲库"),
                                          QStringLiteral("甲命令"), QStringLiteral("bin/a.dll"));
    const QString withoutDll
        = libraryFolder(fixture.scratchPath(QStringLiteral("乙")), QStringLiteral("b"),
                        QStringLiteral("乙库"), QStringLiteral("乙命令"), QString());
    QVERIFY(loadExternalDllLibraries(withDll));
    QVERIFY(loadExternalDllLibraries(withoutDll));

    ExternalLibraryDialog dialog(externalLibraries());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("卸载外部DLL扩展库"));
    QListWidget *list = dialog.list();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->item(0)->text(), QStringLiteral("甲库 + a.dll"));
    QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("ext_a"));
    QCOMPARE(list->item(0)->toolTip(),
             QDir(withDll).absolutePath() + QStringLiteral("\nDLL：\n")
                 + QDir(withDll).absoluteFilePath(QStringLiteral("bin/a.dll")));
    QCOMPARE(list->item(1)->text(), QStringLiteral("乙库"));
    QCOMPARE(list->item(1)->toolTip(), QDir(withoutDll).absolutePath());
    QVERIFY(dialog.selectedKeys().isEmpty());
}

void MainWindowTest::unloadWithNothingSelected()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    QVERIFY(loadExternalDllLibraries(libraryFolder(fixture.scratchPath(QStringLiteral("甲")),
                                                   QStringLiteral("a"), QStringLiteral("甲库"),
                                                   QStringLiteral("甲命令"), QString())));
    fixture.prompts().answerButton(QMessageBox::Ok);
    ZQTest::whenModalShows([](QWidget *modal) {
        auto *dialog = qobject_cast<ExternalLibraryDialog *>(modal);
        QVERIFY(dialog);
        dialog->list()->clearSelection();
        dialog->accept();
    });
    window->onUnloadExternalDllLibrary();
    const auto asked = fixture.prompts().questions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).title, QStringLiteral("卸载外部DLL"));
    QCOMPARE(asked.at(0).text, QStringLiteral("未选择任何扩展库。"));
    QCOMPARE(librariesNamed(QStringLiteral("ext_a")), 1);
}

void MainWindowTest::unloadSelected()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    QVERIFY(loadExternalDllLibraries(libraryFolder(fixture.scratchPath(QStringLiteral("甲")),
                                                   QStringLiteral("a"), QStringLiteral("甲库"),
                                                   QStringLiteral("甲命令"), QString())));
    QVERIFY(loadExternalDllLibraries(libraryFolder(fixture.scratchPath(QStringLiteral("乙")),
                                                   QStringLiteral("b"), QStringLiteral("乙库"),
                                                   QStringLiteral("乙命令"), QString())));
    fixture.prompts().answerButton(QMessageBox::Ok);
    ZQTest::whenModalShows([](QWidget *modal) {
        auto *dialog = qobject_cast<ExternalLibraryDialog *>(modal);
        QVERIFY(dialog);
        dialog->list()->item(1)->setSelected(true);
        dialog->accept();
    });
    window->onUnloadExternalDllLibrary();
    const auto asked = fixture.prompts().questions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).title, QStringLiteral("卸载完成"));
    QCOMPARE(asked.at(0).text, QStringLiteral("已卸载 1 个外部 DLL 扩展库。"));
    QCOMPARE(librariesNamed(QStringLiteral("ext_a")), 1);
    QCOMPARE(librariesNamed(QStringLiteral("ext_b")), 0);
}

void MainWindowTest::unloadWithNoneLoaded()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    fixture.prompts().answerButton(QMessageBox::Ok);
    window->onUnloadExternalDllLibrary(); // no list: the box says why
    const auto asked = fixture.prompts().questions();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).text, QStringLiteral("当前没有已加载的外部 DLL 扩展库。"));
}

QTEST_MAIN(MainWindowTest)
#include "tst_extlibs.moc"
