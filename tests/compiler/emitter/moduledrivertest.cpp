/*
 * Builds and runs one module's driver in initTestCase, which Qt Test calls first, then shows each
 * check as a data row.
 */
#include "moduledrivertest.h"

#include "crossbuild.h"

namespace RuntimeDriver {

ModuleDriverTest::ModuleDriverTest(const QString &module, const QString &driverSource)
    : m_module(module)
    , m_driver {module + QStringLiteral("module"), driverSource, {}, moduleLinkFlags({module})}
{
}

void ModuleDriverTest::initTestCase()
{
    ZQ_REQUIRE_WINE();
    QVERIFY(m_root.isValid());
    QString log;
    QVERIFY2(buildAndRunModuleDriver(m_driver, m_module, m_root.path(), &m_ran, &log),
             qPrintable(log));
}

void ModuleDriverTest::cases_data()
{
    // Takes the outputs the driver kept from initTestCase; it is not run again.
    m_driver.addCheckRows();
}

void ModuleDriverTest::cases()
{
    verifyCheckRow();
}

} // namespace RuntimeDriver
