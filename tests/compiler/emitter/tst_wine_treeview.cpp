#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// The tree-view runtime under wine, one driver per architecture: items, navigation, check
// states with and without synchronisation (written by code and by a click), the checked items
// with their whole handles, and the window hierarchy.
class TestWineTreeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {
        QStringLiteral("treeview"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/treeview.cpp"),
        {QStringLiteral("treeview.cpp"), QStringLiteral("treeview_checks.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineTreeView)
#include "tst_wine_treeview.moc"
