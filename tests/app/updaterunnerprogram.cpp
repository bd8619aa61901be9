// zq_test_update_runner: the update runner as the product runs it, for the runner's process
// tests only. It trusts the key the test hands it (ZQ_TEST_UPDATE_KEY, base64), waits at most
// 1 s for an IDE, and with ZQ_TEST_PAUSE_IN_UNPACK set stops for a minute once the unpack is
// under way, so that a test can kill it there. The product's own program honours no key from
// outside.
//
//   zq_test_update_runner --apply-update <package> <installation folder> <executable>

#include "updateapplier.h"
#include "updatemanifest.h"
#include "updaterunner.h"

#include <QApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5 || arguments.at(1) != QLatin1String("--apply-update")) {
        std::fprintf(stderr,
                     "usage: zq_test_update_runner --apply-update <package> <folder> <exe>\n");
        return 2;
    }
    ZQ::setUpdateTrustedKeysForTests(qEnvironmentVariable("ZQ_TEST_UPDATE_KEY"));
    const bool pause = qEnvironmentVariableIsSet("ZQ_TEST_PAUSE_IN_UNPACK");
    ZQ::setUpdateRunnerOptionsForTests([pause](ZQ::UpdateApplier::Options &options) {
        options.ideWaitMs = 1000;
        if (pause) {
            options.stopAt = [](ZQ::UpdateApplier::Point point) {
                if (point == ZQ::UpdateApplier::Point::Unpacking)
                    QThread::sleep(60);
                return false;
            };
        }
    });
    return ZQ::runUpdateRunner(arguments.at(2), arguments.at(3), arguments.at(4));
}
