// A split build writes only the files whose bytes changed: an edit of a handler leaves the
// runtime, the design and the declarations headers as the build before left them, time of
// change included, and rewrites the main unit; a moved button rewrites the controls unit and
// leaves the user's unit alone. Every file of the folder that kept its bytes kept its time, and
// the resource object, whose inputs did not change, is not compiled again.

#include "demoproject.h"
#include "standinmingw.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

struct FileState
{
    QByteArray bytes;
    QDateTime modified;
};

// The generated files of the folder (the executable and the lock aside), with their bytes.
QHash<QString, FileState> folderFiles(const QString &folder)
{
    QHash<QString, FileState> files;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (info.suffix() == QLatin1String("exe") || info.fileName() == u(".zq_build.lock"))
            continue;
        QFile file(info.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
            files.insert(info.fileName(), {file.readAll(), info.lastModified()});
    }
    return files;
}

} // namespace

class TestUnchangedSplitFiles : public QObject
{
    Q_OBJECT

private slots:
    void secondBuildWritesOnlyWhatChanged_data();
    void secondBuildWritesOnlyWhatChanged();
};

void TestUnchangedSplitFiles::secondBuildWritesOnlyWhatChanged_data()
{
    QTest::addColumn<bool>("moveButton");
    QTest::addColumn<QStringList>("rewritten");
    QTest::addColumn<QStringList>("kept");
    const QStringList fixed
        = {u("generated_framework_runtime.cpp"), u("generated_framework_runtime.h"),
           u("framework_runtime.hash"), u("generated_framework_guarantee.h")};
    QTest::newRow("a line added to a handler") << false << QStringList {u("main.cpp")}
                                               << fixed
            + QStringList {u("generated_framework.cpp"),    u("generated_framework_controls.cpp"),
                           u("generated_framework_decl.h"), u("framework.hash"),
                           u("framework_core.hash"),        u("framework_controls.hash")};
    QTest::newRow("the button moved")
        << true
        << QStringList {u("generated_framework_controls.cpp"), u("framework_controls.hash"),
                        u("framework.hash")}
        << fixed + QStringList {u("main.cpp")};
}

void TestUnchangedSplitFiles::secondBuildWritesOnlyWhatChanged()
{
    QFETCH(bool, moveButton);
    QFETCH(QStringList, rewritten);
    QFETCH(QStringList, kept);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_CACHE_HOME", dir.filePath(u("cache")).toUtf8());
    const QString tools = dir.filePath(u("tools"));
    QVERIFY(BuildTest::writeStandInMinGW(tools));
    ControllerThread worker;
    BuildTest::useStandInMinGW(worker, tools, dir.filePath(u("zqide.ini")));
    const QString project = dir.filePath(u("Demo"));
    QString source = u(DemoProject::mainSource);
    CompilerWindowBuildSpec window = DemoProject::mainWindow(u("win32"));
    QVERIFY(DemoProject::writeProject(project, source));
    worker.request(DemoProject::request(project, u("x64"), u("win32"), window));
    QStringList events = worker.events();
    QVERIFY2(events.join(u("\n")).contains(u("finished 1")), qPrintable(events.join(u("\n"))));
    const QString folder = project + u("/build/x64/release");

    // Times well in the past, so that any write of the second build shows whatever the
    // resolution of the file system's times.
    const QDateTime past(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
    QVERIFY(BuildTest::takeCompiledUnits(tools).contains(u("windres")));
    const QHash<QString, FileState> first = folderFiles(folder);
    for (const QString &name : rewritten + kept)
        QVERIFY2(first.contains(name), qPrintable(name));
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        QFile file(QDir(folder).filePath(it.key()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
    }

    if (moveButton) {
        window.components[1].x += 10;
    } else {
        source.replace(u("    信息框(\"已点击\")\n"),
                       u("    信息框(\"已点击\")\n    输出(\"再见\")\n"));
        QVERIFY(DemoProject::writeProject(project, source));
    }
    worker.request(DemoProject::request(project, u("x64"), u("win32"), window));
    events = worker.events();
    QVERIFY2(events.join(u("\n")).contains(u("finished 1")), qPrintable(events.join(u("\n"))));
    // The tools ran again, but not for the resources, which did not change.
    const QStringList units = BuildTest::takeCompiledUnits(tools);
    QVERIFY2(units.contains(u("link")), qPrintable(units.join(u(" "))));
    QVERIFY2(!units.contains(u("windres")), qPrintable(units.join(u(" "))));
    QVERIFY(QFileInfo(folder + u("/app_resource.o")).isFile());

    const QHash<QString, FileState> second = folderFiles(folder);
    for (const QString &name : rewritten) {
        QVERIFY2(second.value(name).bytes != first.value(name).bytes, qPrintable(name));
        QVERIFY2(second.value(name).modified > past, qPrintable(name));
    }
    for (const QString &name : kept) {
        QVERIFY2(second.contains(name), qPrintable(name));
        QCOMPARE(second.value(name).modified, past);
    }
    // Whatever else the build writes: the same bytes, the same time; other bytes, a new time.
    // Objects and built-hashes are the tools' (copied after a compile); source.hash and exe.hash
    // are removed before the tools run, whatever they hold.
    for (auto it = second.cbegin(); it != second.cend(); ++it) {
        const QString &name = it.key();
        if (!first.contains(name) || name.endsWith(u(".o")) || name.endsWith(u("_built.hash"))
            || name == u("source.hash") || name == u("exe.hash"))
            continue;
        const bool same = first.value(it.key()).bytes == it.value().bytes;
        QVERIFY2(
            same == (it.value().modified == past),
            qPrintable(it.key() + (same ? u(" rewritten unchanged") : u(" changed in place"))));
    }
}

QTEST_GUILESS_MAIN(TestUnchangedSplitFiles)
#include "tst_unchangedsplitfiles.moc"
