// The main window's skeleton: construction and shutdown with the worker thread, the build
// target told to the controller, menus, tool bars, docks, status bar, the slot table, the
// reactions to the controller's signals, the palettes and the legacy canvas.

#include "mainwindowfixture.h"

#include <QtTest>

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void constructsAndShutsDown();
};

void MainWindowTest::constructsAndShutsDown()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    QVERIFY(window);
    QVERIFY(fixture.compiler());
    QThread *worker = window->m_compileThread;
    QVERIFY(worker->isRunning());
    QCOMPARE(worker->stackSize(), 32u * 1024u * 1024u);
    fixture.destroy();
    QCOMPARE(fixture.compilerDestructions(), 1);
    QVERIFY(!fixture.compilerDestroyedOnGuiThread());
    QVERIFY(fixture.workerThreadFinished());
}

QTEST_MAIN(MainWindowTest)
#include "tst_skeleton.moc"
