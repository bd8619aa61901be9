// Keyboard focus of the code editors under a window manager: a file opened in a tab takes the
// focus once its tab shows, and the project tree following the current file hands it back to
// the editor.

#include "mainwindowfixture.h"

#include "codeeditor.h"
#include "projectmanager.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void anOpenedFileTakesTheFocus();
    void theTreeFollowingTheFileLeavesTheFocusInTheEditor();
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

QTEST_MAIN(MainWindowTest)
#include "tst_x11_editors.moc"
