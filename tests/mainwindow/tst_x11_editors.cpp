// Keyboard focus of the code editors under a window manager: a file opened in a tab takes the
// focus once its tab shows, and the project tree following the current file hands it back to
// the editor. The screens a newcomer meets: Qt's own dialogs in Chinese, the caret's place in
// the status bar, a new single-file program in a code tab ready to run, and a project opened
// from the recent files.

#include "mainwindowfixture.h"

#include "codeeditor.h"
#include "modalwait.h"
#include "newprojectdialog.h"
#include "projectmanager.h"
#include "startup.h"
#include "x11pointer.h"

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

QStringList buttonTexts(const QWidget *dialog)
{
    QStringList texts;
    for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->isVisible())
            texts << button->text();
    }
    return texts;
}

QStringList labelTexts(const QWidget *dialog)
{
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void anOpenedFileTakesTheFocus();
    void theTreeFollowingTheFileLeavesTheFocusInTheEditor();
    void qtDialogsSpeakChinese();
    void statusBarFollowsTheCaret();
    void statusBarFollowsTheCaretInTheShell();
    void newSingleFileProgramOpensRunnable();
    void recentProjectFileOpensTheProject();
};

void MainWindowTest::anOpenedFileTakesTheFocus()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->leaveWelcomePage();
    const QString path = fixture.scratchPath(QStringLiteral("x")) + QStringLiteral("/a.zc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("函数 甲() {\n}\n");
    file.close();
    window->m_projectTree->setFocus();
    QTRY_VERIFY(window->m_projectTree->hasFocus());

    window->openFile(path);
    auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    QCOMPARE(editor->filePath(), path);
    QTRY_VERIFY(editor->hasFocus());
    QVERIFY(editor->isVisible());
    QCOMPARE(QApplication::activeWindow(), window);
}

void MainWindowTest::theTreeFollowingTheFileLeavesTheFocusInTheEditor()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    ZQ::ProjectInfo info;
    info.name = QStringLiteral("Focus");
    info.path = fixture.scratchPath(QStringLiteral("y")) + QStringLiteral("/Focus");
    QVERIFY(window->m_projectManager->createProject(info));
    window->leaveWelcomePage();
    window->m_centralTabWidget->setCurrentIndex(0);
    const QString globals = info.path + QStringLiteral("/source/globals.zc");
    window->openFile(globals);
    auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());

    // The tree selects the file's node without a tree handler taking the focus; when the focus
    // leaves the editor before the deferred check, the editor gets it back.
    window->m_projectTree->clearSelection();
    window->syncProjectTreeSelection();
    QTreeWidgetItem *selected = window->m_projectTree->currentItem();
    QVERIFY(selected);
    QCOMPARE(selected->data(0, Qt::UserRole).toString(), globals);
    window->m_projectTree->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(editor->hasFocus());
}

void MainWindowTest::qtDialogsSpeakChinese()
{
    QVERIFY(ZQ::installQtChineseTranslations(*qApp));
    QWidget parent;
    parent.show();

    // Qt's own file dialog, as the open and save commands show it on this desktop.
    QFileDialog open(&parent, QStringLiteral("打开项目"));
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.setAcceptMode(QFileDialog::AcceptOpen);
    open.show();
    QVERIFY(QTest::qWaitForWindowExposed(&open));
    const QStringList openButtons = buttonTexts(&open);
    QVERIFY2(openButtons.filter(QStringLiteral("打开")).size() == 1,
             qPrintable(openButtons.join('|')));
    QVERIFY2(openButtons.filter(QStringLiteral("取消")).size() == 1,
             qPrintable(openButtons.join('|')));
    const QStringList openLabels = labelTexts(&open);
    QVERIFY2(!openLabels.filter(QStringLiteral("查找范围")).isEmpty(),
             qPrintable(openLabels.join('|')));
    QVERIFY2(!openLabels.filter(QStringLiteral("文件名")).isEmpty(),
             qPrintable(openLabels.join('|')));
    for (const QString &text : openButtons + openLabels) {
        for (const char *english : {"Open", "Cancel", "Look in", "File name"})
            QVERIFY2(!text.contains(QLatin1String(english)), qPrintable(text));
    }
    open.close();

    QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("完成"),
                    QMessageBox::Ok | QMessageBox::Cancel, &parent);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    box.close();

    QColorDialog colour(&parent);
    colour.setOption(QColorDialog::DontUseNativeDialog);
    colour.show();
    QVERIFY(QTest::qWaitForWindowExposed(&colour));
    const QStringList colourTexts = buttonTexts(&colour) + labelTexts(&colour);
    QVERIFY2(!colourTexts.filter(QStringLiteral("基本颜色")).isEmpty(),
             qPrintable(colourTexts.join('|')));
    colour.close();
}

void MainWindowTest::statusBarFollowsTheCaret()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->leaveWelcomePage();
    const QString path = fixture.scratchPath(QStringLiteral("caret")) + QStringLiteral("/a.zc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("// 第一行\n函数 甲() {\n    输出(\"你好\")\n}\n");
    file.close();
    window->openFile(path);
    auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    QVERIFY(window->m_cursorPosLabel->isVisible());

    // Two lines down, to the end of the line.
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_End);
    const QTextCursor caret = editor->textCursor();
    QCOMPARE(caret.blockNumber(), 2);
    QCOMPARE(window->m_cursorPosLabel->text(),
             QStringLiteral("行 3, 列 %1").arg(caret.positionInBlock() + 1));
    QVERIFY(caret.positionInBlock() > 0);

    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Home);
    QCOMPARE(window->m_cursorPosLabel->text(), QStringLiteral("行 2, 列 1"));
}

// The whole IDE as the program starts it (the frameless shell with the main window in it, a file
// named on the command line): real keys through the X server to the shell move the caret, and
// the status bar the shell shows says where it is.
void MainWindowTest::statusBarFollowsTheCaretInTheShell()
{
    ZQ_REQUIRE_X11_POINTER();
    ZQTest::MainWindowFixture fixture;
    const QString path = fixture.scratchPath(QStringLiteral("shell")) + QStringLiteral("/a.zc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("// 第一行\n函数 甲() {\n    输出(\"你好\")\n}\n");
    file.close();
    std::unique_ptr<FramelessMainWindow> shell
        = ZQ::createIdeWindow({QStringLiteral("zelqora"), path});
    auto *window = qobject_cast<MainWindow *>(shell->contentWidget());
    QVERIFY(window);
    const auto editorOfFile = [&]() -> CodeEditor * {
        auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
        return editor && editor->filePath() == path ? editor : nullptr;
    };
    // The window manager answers slowly on a loaded machine.
    QTRY_VERIFY_WITH_TIMEOUT(editorOfFile(), 20000);
    CodeEditor *editor = editorOfFile();
    QTRY_VERIFY_WITH_TIMEOUT(shell->isActiveWindow(), 20000);
    QTRY_VERIFY(editor->hasFocus());
    QLabel *position = window->m_cursorPosLabel;
    QCOMPARE(position->text(), QStringLiteral("行 1, 列 1"));

    ZQTest::X11Pointer keys;
    keys.key(QStringLiteral("ctrl+Home"))
        .key(QStringLiteral("Down"))
        .key(QStringLiteral("Down"))
        .key(QStringLiteral("End"));
    QVERIFY(keys.run());
    QTRY_COMPARE(editor->textCursor().blockNumber(), 2);
    const int column = editor->textCursor().positionInBlock() + 1;
    QVERIFY(column > 1);
    QTRY_COMPARE(position->text(), QStringLiteral("行 3, 列 %1").arg(column));
    keys.key(QStringLiteral("Up")).key(QStringLiteral("Home"));
    QVERIFY(keys.run());
    QTRY_COMPARE(position->text(), QStringLiteral("行 2, 列 1"));

    // The label shows whole inside the shell, where the user reads it.
    QVERIFY(position->isVisible());
    const QRect inShell(position->mapTo(shell.get(), QPoint(0, 0)), position->size());
    QVERIFY2(shell->rect().contains(inShell),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in a %5x%6 shell")
                            .arg(inShell.x())
                            .arg(inShell.y())
                            .arg(inShell.width())
                            .arg(inShell.height())
                            .arg(shell->width())
                            .arg(shell->height())));
    QVERIFY(position->visibleRegion().boundingRect().contains(position->rect()));
    QVERIFY(position->width() >= position->fontMetrics().horizontalAdvance(position->text()));
}

void MainWindowTest::newSingleFileProgramOpensRunnable()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    bool chose = false;
    ZQTest::whenModalShows([&](QWidget *modal) {
        auto *dialog = qobject_cast<NewProjectDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // As a user would: once the dialog has come up and taken the focus.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The kind buttons show their title in a label of their own.
        for (QLabel *title : dialog->findChildren<QLabel *>()) {
            auto *button = qobject_cast<QPushButton *>(title->parentWidget());
            if (button && title->text().startsWith(QStringLiteral("单文件")))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        chose = dialog->isSingleFile();
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("创建"))
                button->click();
        }
    });
    window->onNewProject();
    QVERIFY(chose);
    QVERIFY(window->m_projectManager->isSingleFileMode());
    auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    QCOMPARE(editor->toPlainText(), window->m_projectManager->singleFileCode());
    QVERIFY(editor->toPlainText().contains(QStringLiteral("函数 主函数() 整数 {")));
    QVERIFY(editor->isVisible());
    // The window manager gives the window back its activation once the dialog is gone; it
    // answers slowly on a loaded machine.
    QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow(), 20000);
    QTRY_VERIFY(editor->hasFocus());
    QCOMPARE(window->m_centralTabWidget->currentIndex(), 0);
    QVERIFY(window->m_runAction->isEnabled());
}

void MainWindowTest::recentProjectFileOpensTheProject()
{
    ZQTest::MainWindowFixture fixture;
    const QString folder = fixture.scratchPath(QStringLiteral("recent")) + QStringLiteral("/Demo");
    ZQ::ProjectInfo info;
    info.name = QStringLiteral("Demo");
    info.path = folder;
    info.uiBackend = QStringLiteral("win32");
    {
        ProjectManager creator;
        QVERIFY(creator.createProject(info));
    }
    const QString projectFile = folder + QStringLiteral("/Demo.zqproj");
    MainWindow *window = fixture.create();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->addRecentFile(projectFile);
    QAction *recent = nullptr;
    for (QAction *action : qAsConst(window->m_recentFileActions)) {
        if (action->isVisible() && action->data().toString() == projectFile)
            recent = action;
    }
    QVERIFY(recent);
    recent->trigger();
    QVERIFY(window->m_projectManager->hasOpenProject());
    QCOMPARE(window->m_projectManager->currentProject().name, QStringLiteral("Demo"));
    auto *editor = qobject_cast<CodeEditor *>(window->m_editorTabWidget->currentWidget());
    QVERIFY(editor);
    QCOMPARE(QFileInfo(editor->filePath()).fileName(), QStringLiteral("main.zc"));
    for (int i = 0; i < window->m_editorTabWidget->count(); ++i) {
        auto *tab = qobject_cast<CodeEditor *>(window->m_editorTabWidget->widget(i));
        QVERIFY(!tab || !tab->filePath().endsWith(QLatin1String(".zqproj")));
    }
    QVERIFY(window->m_workspaceWidget->isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "tst_x11_editors.moc"
