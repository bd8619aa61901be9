#include "stdlibloader.h"

#include <QtTest>

#include <atomic>
#include <thread>

// The GUI thread reloads the registry while the build thread reads it. Run under
// ThreadSanitizer (-DZQ_TSAN=ON) this shows that readers never see a half-built registry and
// that no access races.
class TestStdlibConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void reloadWhileQuerying();
    void loadAllWhileBuilding();
};

#if defined(__SANITIZE_THREAD__)
// QtTest's watchdog thread waits on a QWaitCondition inside the uninstrumented Qt libraries,
// which ThreadSanitizer reports as a race at shutdown; nothing of the registry is involved.
extern "C" const char *__tsan_default_suppressions()
{
    return "race:QWaitCondition\nrace:libQt5Test.so\n";
}
#endif

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

void reloadFixtures(StdlibRegistry &r)
{
    r.clearLibrariesAndCommands();
    for (const char *name : {"alpha", "beta", "http", "crypto", "zeta"})
        r.loadModuleFromResources(QStringLiteral(":/test/stdlib/") + QLatin1String(name));
    r.loaded = true;
}

} // namespace

void TestStdlibConcurrency::reloadWhileQuerying()
{
    const QtMessageHandler previous = qInstallMessageHandler(&quiet);
    StdlibLoader &loader = StdlibLoader::instance();
    loader.update(reloadFixtures);

    std::atomic<bool> done {false};
    std::atomic<int> inconsistent {0};
    std::atomic<int> reads {0};
    std::thread reader([&] {
        const QString source = QStringLiteral("ZQ_JSON_Parse(a) HTTP请求 Base64 ZQ_Zeta()");
        while (!done.load()) {
            // One snapshot answers consistently, whatever the writer does meanwhile.
            const std::shared_ptr<const StdlibRegistry> s = loader.snapshot();
            const bool hasCommand = s->hasCommand(QStringLiteral("JSON解析"));
            if (hasCommand != s->libraries.contains(QStringLiteral("alpha")))
                ++inconsistent;
            if (s->loaded && s->buildRuntimeSource(QString(), {}, source).isEmpty())
                ++inconsistent;
            // Single calls on the loader each see one whole registry.
            const StdlibCommandInfo info = loader.commandInfo(QStringLiteral("拖放.注册"));
            if (!info.name.isEmpty() && info.cppFunction != QLatin1String("ZQ_DragDrop_Register"))
                ++inconsistent;
            loader.allCommands();
            loader.cppFunctionName(QStringLiteral("ＪＳＯＮ解析"));
            loader.libraries();
            ++reads;
        }
    });

    // On a loaded machine the reader may start only after every update: let it begin first, so
    // that its reads overlap the updates.
    while (reads.load() == 0)
        std::this_thread::yield();
    for (int i = 0; i < 150; ++i) {
        loader.update([&](StdlibRegistry &r) {
            if (i % 2)
                reloadFixtures(r);
            else
                r = StdlibRegistry(); // a full reload starts from an empty registry
        });
    }
    loader.update(reloadFixtures);
    done = true;
    reader.join();
    qInstallMessageHandler(previous);

    QCOMPARE(inconsistent.load(), 0);
    QVERIFY(reads.load() > 0);
    QVERIFY(loader.isLoaded());
    QCOMPARE(loader.cppFunctionName(QStringLiteral("拖放.注册")),
             QStringLiteral("ZQ_DragDrop_Register"));
}

void TestStdlibConcurrency::loadAllWhileBuilding()
{
    // The real reload path: loadAll on one thread, a build's queries on another.
    const QtMessageHandler previous = qInstallMessageHandler(&quiet);
    QTemporaryDir folder;
    StdlibLoader &loader = StdlibLoader::instance();
    loader.loadAll(folder.path());
    std::atomic<bool> done {false};
    std::atomic<int> inconsistent {0};
    std::thread build([&] {
        const QString source = QStringLiteral("HTTP类 客户端\n注册(窗口, 真)\n");
        while (!done.load()) {
            const std::shared_ptr<const StdlibRegistry> s = loader.snapshot();
            const QSet<QString> used = s->detectUsedLibraries(QString(), {}, source);
            s->validateLibraryCalls(QStringLiteral("ZQ_DragDrop_Register(h, true);"), {}, source);
            const QString runtime = s->buildRuntimeSource(QString(), {}, source);
            if (s->loaded
                && (!used.contains(QStringLiteral("classes"))
                    || !runtime.contains(QStringLiteral("(classes)"))))
                ++inconsistent;
            loader.linkLibrariesExcept({});
            loader.completionCommandNames();
        }
    });
    for (int i = 0; i < 40; ++i)
        loader.loadAll(folder.path());
    done = true;
    build.join();
    qInstallMessageHandler(previous);
    QCOMPARE(inconsistent.load(), 0);
    QCOMPARE(loader.libraries().size(), 32);
}

QTEST_GUILESS_MAIN(TestStdlibConcurrency)
#include "tst_stdlibconcurrency.moc"
