// The self-updater's two costs on this machine: the check of a 64 MiB package (the manifest's
// signature, then the package's size and SHA-256; goal under 0.5 s) and the runner's unpack,
// carry-over and exchange of a release of 2,000 files over an installation of as many (goal under
// 3 s). Packages and keys are made before the timing. Run with
//   build/bench/bench_app_update --benchmark_filter=...

#include "updateapplier.h"
#include "updatemanifest.h"
#include "updatepackages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

struct Fixture
{
    QTemporaryDir root;
    ZQTest::UpdateKeyPair key = ZQTest::makeUpdateKeyPair();

    QString path(const QString &relative) const { return root.filePath(relative); }
    // A signed package of entries; "" on failure.
    QString package(const QString &name, const QList<ZQTest::ArchiveEntry> &entries)
    {
        const QString file = path(name);
        QString error;
        if (!ZQTest::writeUpdateArchive(file, entries, ZQTest::ArchiveFormat::Zip, &error)
            || !ZQTest::signPackage(file, {QStringLiteral("2.1.0")}, key, &error))
            return QString();
        return file;
    }
};

// Files of about 1 KiB each, spread over folders of 50.
QList<ZQTest::ArchiveEntry> manyFiles(const QString &top, int count, const QByteArray &tag)
{
    QList<ZQTest::ArchiveEntry> entries;
    for (int i = 0; i < count; ++i)
        entries << ZQTest::ArchiveEntry::file(
            QStringLiteral("%1/lib/part%2/file%3.dat").arg(top).arg(i / 50).arg(i),
            tag + QByteArray(1024, char('a' + i % 26)));
    return entries;
}

void BM_CheckPackage(benchmark::State &state)
{
    Fixture fixture;
    ZQTest::ArchiveEntry big = ZQTest::ArchiveEntry::file(QStringLiteral("data/big.bin"), "x");
    big.fillBytes = 64 * kMiB;
    big.fillByte = 'q';
    QList<ZQTest::ArchiveEntry> entries = ZQTest::releaseEntries(QString(), "2.1.0");
    entries << big;
    const QString package = fixture.package(QStringLiteral("big.zip"), entries);
    const QByteArray manifest = ZQTest::readFileBytes(package + QStringLiteral(".manifest"));
    const QByteArray signature = ZQTest::readFileBytes(package + QStringLiteral(".manifest.sig"));
    ZQ::setUpdateTrustedKeysForTests(fixture.key.publicBase64());
    const int fd = ::open(QFile::encodeName(package).constData(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) {
        ZQ::UpdateManifest accepted;
        QString reason;
        const bool ok = ZQ::checkUpdateManifest(manifest, signature, QString(),
                                                QStringLiteral("2.0.0.0"), &accepted, &reason)
            && ZQ::checkUpdatePackageFile(fd, accepted, &reason);
        if (!ok)
            state.SkipWithError(qPrintable(reason));
    }
    ::close(fd);
    ZQ::setUpdateTrustedKeysForTests(QString());
    state.SetBytesProcessed(state.iterations() * (64 * kMiB));
}

void BM_UnpackCarryOverExchange(benchmark::State &state)
{
    Fixture fixture;
    QList<ZQTest::ArchiveEntry> entries
        = ZQTest::releaseEntries(QStringLiteral("zelqora-2.1.0"), "2.1.0");
    entries << manyFiles(QStringLiteral("zelqora-2.1.0"), 2000, "new ");
    const QString package = fixture.package(QStringLiteral("release.zip"), entries);
    ZQ::setUpdateTrustedKeysForTests(fixture.key.publicBase64());
    const QString workDir = fixture.path(QStringLiteral("w"));
    QDir().mkpath(workDir);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // An installation of 2,000 files of its own besides its settings, a fresh one each time.
        const QString install = fixture.path(QStringLiteral("opt%1/zelqora").arg(round++));
        ZQTest::makeFakeInstallation(install, QStringLiteral("2.0.0.0"));
        for (const ZQTest::ArchiveEntry &entry : manyFiles(QStringLiteral("user"), 2000, "old ")) {
            const QString file = install + QLatin1Char('/') + entry.name;
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(entry.data);
        }
        state.ResumeTiming();
        ZQ::UpdateApplier::Options options;
        options.package = package;
        options.installDir = install;
        options.executable = install + QStringLiteral("/zelqora");
        options.workDir = workDir;
        options.runningVersion = QStringLiteral("2.0.0.0");
        options.start = [](const QString &, const QString &) { return true; };
        const ZQ::UpdateApplier::Result result = ZQ::UpdateApplier(options).run();
        if (result.outcome != ZQ::UpdateApplier::Outcome::Installed)
            state.SkipWithError(qPrintable(result.message));
    }
    ZQ::setUpdateTrustedKeysForTests(QString());
}

} // namespace

BENCHMARK(BM_CheckPackage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackCarryOverExchange)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
