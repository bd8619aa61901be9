#include "crossbuild.h"
#include "inspector.h"
#include "runtimedriver.h"
#include "runtimefiles.h"

#include <QtTest>

// The context-menu and drag-and-drop support libraries under wine, one driver per architecture
// for both small modules: their runtimes as a build assembles them, behind the context-menu
// declarations of the build. The driver's cases run the menus' and drops' functions (a drop is
// posted as the shell posts it, with two Chinese paths); the inspector right-clicks a control
// with a bound menu and chooses an item, whose handler runs.
class TestWineContextMenuModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        const QString declarations
            = Win32Emitter::runtimeFileText(QStringLiteral("declarations/context_menu.h"));
        QVERIFY(!declarations.isEmpty());
        driver.setGeneratedText(declarations
                                + RuntimeDriver::moduleRuntimeText(
                                    {QStringLiteral("contextmenu"), QStringLiteral("dragdrop")}));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    // A right click on the button shows its bound menu; the first item's handler runs with the
    // button as its target.
    void boundMenuOnRightClick()
    {
        ZQ_REQUIRE_INSPECTOR();
        auto program = ZQTest::startWindowsProgram(driver.exe(QStringLiteral("x64")),
                                                   {QStringLiteral("show")});
        QVERIFY2(program->waitForOutput("ready"), program->outputSoFar().constData());
        const ZQTest::Inspection chosen
            = ZQTest::inspect({QStringLiteral("wait"), QStringLiteral("title=zqt menu"),
                               QStringLiteral("rightclick"), QStringLiteral("id=101"),
                               QStringLiteral("menukeys"), QStringLiteral("keys=down,return")},
                              program.get());
        QVERIFY2(chosen.ok, qPrintable(chosen.log));
        QVERIFY2(program->waitForOutput("chosen 1 on the button"),
                 program->outputSoFar().constData());
        const ZQTest::Inspection closed = ZQTest::inspect(
            {QStringLiteral("wait"), QStringLiteral("title=zqt menu"), QStringLiteral("close")},
            program.get());
        QVERIFY2(closed.ok, qPrintable(closed.log));
        QVERIFY(!program->wait().timedOut);
    }

private:
    RuntimeDriver::Driver driver {QStringLiteral("contextmenumodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/contextmenumodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags(
                                      {QStringLiteral("contextmenu"), QStringLiteral("dragdrop")})};
};

QTEST_GUILESS_MAIN(TestWineContextMenuModule)
#include "tst_wine_contextmenumodule.moc"
