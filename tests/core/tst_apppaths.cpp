/*
 * Checks where the program puts its settings, logs and private folders, and how project paths are
 * brought to one form. Each test gets a temporary home with the XDG variables pointing into it, so
 * the expected paths can be spelled out and the real home stays untouched. Settings and logs are
 * tried with a program folder that can be written to and with one that cannot. The private folders
 * are asked for when absent, too open, replaced by a link or owned by someone else. The
 * environment, the program folder override, the message handler and g_warnings are shared by the
 * process, so init and cleanup set them again around each test.
 */
#include "apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Filled only while collectWarnings is installed and emptied by init, so the counts in a test
// start from zero.
QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

// Uses lstat, so a link is not followed and reports its own mode. Only the permission bits are
// returned, or -1 when nothing is there.
int modeOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

} // namespace

class TestAppPaths : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void foldersBesideWritableProgram();
    void unwritableProgramFolderFallsBackOnce();
    void privateFoldersAreOwnerOnly_data();
    void privateFoldersAreOwnerOnly();
    void widerModeIsCut();
    void plantedLinkIsRefused();
    void foreignOwnerIsRefused();
    void normalizeProjectPath();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Valid only between init and cleanup; outside that span the pointer is null.
    QTemporaryDir &m_home() { return *m_dir; }
};

void TestAppPaths::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home().isValid());
    for (const char *name : {"cache", "config", "data", "runtime"}) {
        QVERIFY(QDir().mkpath(m_home().filePath(QString::fromLatin1(name))));
    }
    QFile::setPermissions(m_home().filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QStandardPaths takes its locations from these variables on Linux, so they must be set before
    // a test asks for its first path.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home().filePath(QStringLiteral("cache"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home().filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home().filePath(QStringLiteral("data"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home().filePath(QStringLiteral("runtime"))));
    g_warnings.clear();
}

void TestAppPaths::cleanup()
{
    m_dir.reset();
    // The override outlives the test object's folder, so it must not keep naming a folder that has
    // just been removed.
    ZQ::setApplicationDirPathForTests(QString());
    qInstallMessageHandler(nullptr);
}

void TestAppPaths::foldersBesideWritableProgram()
{
    const QString app = m_home().filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(app));
    ZQ::setApplicationDirPathForTests(app);
    QCOMPARE(ZQ::applicationDirPath(), app);
    // The program folder can be written to, so both folders are placed in it and no fallback is
    // used.
    QCOMPARE(ZQ::configDirPath(), app + QStringLiteral("/conf"));
    QCOMPARE(ZQ::settingsIniPath(), app + QStringLiteral("/conf/zqide.ini"));
    QCOMPARE(ZQ::logDirPath(), app + QStringLiteral("/log"));
    // Asking creates nothing.
    QVERIFY(!QFileInfo::exists(app + QStringLiteral("/conf")));
    QVERIFY(!QFileInfo::exists(app + QStringLiteral("/log")));
}

void TestAppPaths::unwritableProgramFolderFallsBackOnce()
{
    QString app;
    if (::geteuid() == 0) {
        // root writes through any mode: a folder below a plain file cannot exist at all.
        QFile plain(m_home().filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        app = plain.fileName() + QStringLiteral("/app");
    } else {
        app = m_home().filePath(QStringLiteral("readonly"));
        QVERIFY(QDir().mkpath(app));
        // Readable and searchable but without write permission, which is enough to stop any user
        // but root.
        QVERIFY(::chmod(QFile::encodeName(app).constData(), 0555) == 0);
    }
    ZQ::setApplicationDirPathForTests(app);
    qInstallMessageHandler(collectWarnings);

    const QString config = ZQ::configDirPath();
    QCOMPARE(config, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    // The line above compares with Qt's own answer; this one makes sure that answer lies in the
    // test's home and not in the user's.
    QVERIFY(config.startsWith(m_home().filePath(QStringLiteral("config"))));
    QCOMPARE(ZQ::settingsIniPath(), config + QStringLiteral("/zqide.ini"));
    QCOMPARE(ZQ::configDirPath(), config);
    // Three requests so far, one of them through settingsIniPath, but a single warning: the
    // fallback is reported once and then kept quiet.
    QCOMPARE(g_warnings.size(), 1);

    const QString log = ZQ::logDirPath();
    QCOMPARE(log,
             QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                 + QStringLiteral("/log"));
    QCOMPARE(ZQ::logDirPath(), log);
    // The log folder has a warning of its own, also given once, which makes two in all.
    QCOMPARE(g_warnings.size(), 2);

    // Gives the write permission back before cleanup removes the temporary home.
    if (::geteuid() != 0)
        ::chmod(QFile::encodeName(app).constData(), 0755);
}

void TestAppPaths::privateFoldersAreOwnerOnly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("relative");
    // The outermost folder the program makes itself, whose mode counts as well. For the trace it
    // is the private folder itself.
    QTest::addColumn<QString>("top");
    QTest::newRow("build output") << int(ZQ::PrivateDirKind::BuildOutput)
                                  << QStringLiteral("cache/zelqora/build")
                                  << QStringLiteral("cache/zelqora");
    QTest::newRow("update") << int(ZQ::PrivateDirKind::Update)
                            << QStringLiteral("cache/zelqora/update")
                            << QStringLiteral("cache/zelqora");
    QTest::newRow("trace") << int(ZQ::PrivateDirKind::Trace) << QStringLiteral("runtime/zelqora")
                           << QStringLiteral("runtime/zelqora");
}

void TestAppPaths::privateFoldersAreOwnerOnly()
{
    QFETCH(int, kind);
    QFETCH(QString, relative);
    QFETCH(QString, top);
    QString error;
    const QString dir = ZQ::privateTempDir(ZQ::PrivateDirKind(kind), &error);
    QVERIFY2(!dir.isEmpty(), qPrintable(error));
    QCOMPARE(dir, m_home().filePath(relative));
    QVERIFY(QFileInfo(dir).isDir());
    QCOMPARE(modeOf(dir), 0700);
    // An open parent would let others rename or replace the private folder inside it, so it has to
    // be owner-only too.
    QCOMPARE(modeOf(m_home().filePath(top)), 0700);
    // A second call finds the same folder.
    QCOMPARE(ZQ::privateTempDir(ZQ::PrivateDirKind(kind)), dir);
}

void TestAppPaths::widerModeIsCut()
{
    const QString top = m_home().filePath(QStringLiteral("cache/zelqora"));
    QVERIFY(QDir().mkpath(top + QStringLiteral("/build")));
    // Both levels exist beforehand and are too open, 0755 and 0777. Being the user's own real
    // folders, they are narrowed to 0700 and used, not refused.
    QVERIFY(::chmod(QFile::encodeName(top).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(top + QStringLiteral("/build")).constData(), 0777) == 0);
    QString error;
    QCOMPARE(ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput, &error),
             top + QStringLiteral("/build"));
    QCOMPARE(modeOf(top), 0700);
    QCOMPARE(modeOf(top + QStringLiteral("/build")), 0700);
}

void TestAppPaths::plantedLinkIsRefused()
{
    // Somebody made the folder a link to a place of theirs before the first build.
    const QString elsewhere = m_home().filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    // Here the parent of the build folder is the link, so a check of the last folder alone would
    // miss it.
    QVERIFY(QFile::link(elsewhere, m_home().filePath(QStringLiteral("cache/zelqora"))));
    QString error;
    QCOMPARE(ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput, &error), QString());
    // The message must name the reason, 链接 being the word for a link.
    QVERIFY2(error.contains(QStringLiteral("链接")), qPrintable(error));
    QVERIFY(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // Both folders were made by mkpath under the same umask, so equal modes show that the link's
    // target was not narrowed to 0700 through the link.
    QCOMPARE(modeOf(elsewhere), modeOf(m_home().filePath(QStringLiteral("data"))));

    // The kind's own folder planted as a link is refused too.
    QVERIFY(QDir().mkpath(m_home().filePath(QStringLiteral("runtime"))));
    QVERIFY(QDir().mkpath(m_home().filePath(QStringLiteral("runtime2"))));
    // Now the parent is a real folder and only the last part is a link.
    QVERIFY(QFile::link(m_home().filePath(QStringLiteral("runtime2")),
                        m_home().filePath(QStringLiteral("runtime/zelqora"))));
    error.clear();
    QCOMPARE(ZQ::privateTempDir(ZQ::PrivateDirKind::Trace, &error), QString());
    QVERIFY(!error.isEmpty());
}

void TestAppPaths::foreignOwnerIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("changing a folder's owner needs root");
    const QString top = m_home().filePath(QStringLiteral("cache/zelqora"));
    QVERIFY(QDir().mkpath(top));
    // Hands the folder to a user other than the root that runs the test; its mode and place stay
    // ordinary, so ownership is the sole reason to refuse.
    QVERIFY(::chown(QFile::encodeName(top).constData(), 65534, 65534) == 0);
    QString error;
    QCOMPARE(ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput, &error), QString());
    // 其他用户 means other users, which tells this refusal apart from the one for a link.
    QVERIFY2(error.contains(QStringLiteral("其他用户")), qPrintable(error));
    // Refusing has to come before anything is created inside the foreign folder.
    QVERIFY(!QFileInfo::exists(top + QStringLiteral("/build")));
}

void TestAppPaths::normalizeProjectPath()
{
    // An empty path stays empty and does not turn into the current folder.
    QCOMPARE(ZQ::normalizeProjectPath(QString()), QString());

    const QString project = m_home().filePath(QStringLiteral("projects/Demo"));
    QVERIFY(QDir().mkpath(project));
    // The temporary folder may itself lie behind a link, so the expected value is resolved as
    // well.
    const QString canonical = QFileInfo(project).canonicalFilePath();
    // The detour over ".." and the slash at the end both vanish.
    QCOMPARE(ZQ::normalizeProjectPath(project + QStringLiteral("/../Demo/")), canonical);

    const QString link = m_home().filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(project, link));
    // A link and its target give the same path, so a project reached in both ways counts as one.
    QCOMPARE(ZQ::normalizeProjectPath(link), canonical);

    // Nothing exists at this path, so it has no canonical form to ask the file system for. It is
    // cleaned as text: x/.. drops out, although there is no folder x either.
    const QString missing = m_home().filePath(QStringLiteral("projects/x/../Missing"));
    QCOMPARE(ZQ::normalizeProjectPath(missing),
             m_home().filePath(QStringLiteral("projects/Missing")));
}

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
