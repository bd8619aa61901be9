#include "crossbuild.h"
#include "runtimedriver.h"
#include "runtimefiles.h"

#include <QFile>
#include <QtTest>

// The context-menu and drag-and-drop support libraries under wine, one driver per architecture:
// the modules' runtime texts behind the context-menu declarations of the build, as a program
// that uses them gets them.
class TestWineContextMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QString modules
            = Win32Emitter::runtimeFileText(QStringLiteral("declarations/context_menu.h"));
        QVERIFY(!modules.isEmpty());
        for (const char *name : {"contextmenu", "dragdrop"}) {
            QFile file(QStringLiteral(ZQ_SOURCE_DIR "/resources/library/stdlib/%1/runtime.cpp")
                           .arg(QLatin1String(name)));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            modules += QString::fromUtf8(file.readAll());
        }
        driver.setGeneratedText(modules);
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {QStringLiteral("contextmenu"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/contextmenu.cpp")};
};

QTEST_GUILESS_MAIN(TestWineContextMenu)
#include "tst_wine_contextmenu.moc"
