#pragma once

// The whole wine test of a support module whose driver needs only the module: the driver is
// built for both architectures and run once per architecture the host runs, in a folder of its
// own; each check it printed is a row.
//
//     ZQ_MODULE_DRIVER_TEST_MAIN("thread") // drivers/threadmodule.cpp, the module "thread"

#include "runtimedriver.h"

#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

namespace RuntimeDriver {

class ModuleDriverTest : public QObject
{
    Q_OBJECT

public:
    ModuleDriverTest(const QString &module, const QString &driverSource);

private slots:
    void initTestCase();
    void cases_data();
    void cases();

private:
    QString m_module;
    QTemporaryDir m_root;
    QStringList m_ran;
    Driver m_driver;
};

} // namespace RuntimeDriver

#define ZQ_MODULE_DRIVER_TEST_MAIN(module)                                                         \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QCoreApplication app(argc, argv);                                                          \
        RuntimeDriver::ModuleDriverTest test(                                                      \
            QStringLiteral(module),                                                                \
            QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/" module "module.cpp"));                     \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
