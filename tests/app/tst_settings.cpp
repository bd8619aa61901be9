/*
 * Checks how settings move from the old per-application stores into conf/zqide.ini, which icon the
 * application picks, and how stdlib settings reach the loader. Before each test, init builds a
 * fresh temporary folder and points QSettings, the user configuration folder and the program
 * folder into it, so a test prepares files there and then calls the function under test. Two
 * pieces of state outlive a test and need care: the program folder override, which cleanup changes
 * back, and the single StdlibLoader instance.
 */
#include "appicon.h"
#include "apppaths.h"
#include "appsettings.h"
#include "stdlibloader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The old registry stores are native-format settings; here they live below a temporary folder.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every test function and, for iconPrefersZelqoraIco,
    // around every row, so no row sees the files of another.
    void init();
    void cleanup();
    void copiesBothOldStoresOnce();
    void existingEmptyFileStopsMigration();
    void noOldSettingsCreatesFolderOnly();
    void readOnlyProgramFolderMigratesToUserFolder();
    void iconPrefersZelqoraIco_data();
    void iconPrefersZelqoraIco();
    void stdlibSettingsReachLoader();

private:
    // Only builds the path and creates nothing. It needs m_dir, so it can be used between init and
    // cleanup.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Adds the values to what the store already holds; keys that are not named stay. The sync puts
    // them on disk before the migration opens the store through a QSettings object of its own.
    void writeOldStore(const QString &application, const QVariantMap &values)
    {
        QSettings old(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("DU Vazeru"),
                      application);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            old.setValue(it.key(), it.value());
        old.sync();
    }
    // Held by pointer so that each test gets a new folder; resetting it deletes the folder with
    // its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder that plays the program folder, where the tests expect conf, the .ico files and
    // stdlib.
    QString m_app;
};

void TestSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // setPath affects only QSettings objects created later, so it has to come before the first
    // store is opened.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path(QStringLiteral("old")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path(QStringLiteral("old")));
    // A different folder from the old stores, so readOnlyProgramFolderMigratesToUserFolder can
    // tell the migration's target from its source.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("xdg-config"))));
    m_app = path(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(m_app));
    ZQ::setApplicationDirPathForTests(m_app);
}

void TestSettings::cleanup()
{
    // Done before the folder is deleted, so the override does not go on naming a folder that is
    // gone.
    ZQ::setApplicationDirPathForTests(QString());
    m_dir.reset();
}

void TestSettings::copiesBothOldStoresOnce()
{
    // skin/name is put into both stores on purpose: the two values differ, so the result tells
    // which store was copied last.
    writeOldStore(QStringLiteral("ZQ IDE"),
                  {{QStringLiteral("Editor/fontSize"), 14},
                   {QStringLiteral("RecentProjects"), QStringList {"D:/a", "D:/b"}},
                   {QStringLiteral("Compiler/defaultCompiler"), QStringLiteral("MinGW")},
                   {QStringLiteral("skin/name"), QStringLiteral("from main store")}});
    writeOldStore(QStringLiteral("ZQ IDE Skin"),
                  {{QStringLiteral("skin/name"), QStringLiteral("深色")},
                   {QStringLiteral("skin/opacity"), 90}});
    ZQ::migrateRegistrySettingsToIni();

    const QString ini = m_app + QStringLiteral("/conf/zqide.ini");
    QVERIFY(QFile::exists(ini));
    {
        // Lives in its own block so that this reader is gone before the second migration runs.
        QSettings settings(ini, QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Editor/fontSize")).toInt(), 14);
        QCOMPARE(settings.value(QStringLiteral("RecentProjects")).toStringList(),
                 (QStringList {"D:/a", "D:/b"}));
        QCOMPARE(settings.value(QStringLiteral("Compiler/defaultCompiler")).toString(),
                 QStringLiteral("MinGW"));
        // The skin store comes second.
        QCOMPARE(settings.value(QStringLiteral("skin/name")).toString(), QStringLiteral("深色"));
        QCOMPARE(settings.value(QStringLiteral("skin/opacity")).toInt(), 90);
        // Four keys from the main store and two from the skin store share skin/name, which leaves
        // 4 + 2 - 1 = 5. A stray extra key would fail here.
        QCOMPARE(settings.allKeys().size(), 5);
    }

    // Once the file exists the old stores are never read again, and never emptied.
    writeOldStore(QStringLiteral("ZQ IDE"), {{QStringLiteral("General/late"), true}});
    ZQ::migrateRegistrySettingsToIni();
    QSettings settings(ini, QSettings::IniFormat);
    QVERIFY(!settings.contains(QStringLiteral("General/late")));
    QSettings old(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("DU Vazeru"),
                  QStringLiteral("ZQ IDE"));
    // The value written at the start is still in the old store after two migrations: settings are
    // copied, not moved.
    QCOMPARE(old.value(QStringLiteral("Editor/fontSize")).toInt(), 14);
}

// The existence of the ini decides, not its content. The old store holds a value that could be
// copied, so a size of 0 afterwards means that the migration really held back.
void TestSettings::existingEmptyFileStopsMigration()
{
    writeOldStore(QStringLiteral("ZQ IDE"), {{QStringLiteral("Editor/fontSize"), 14}});
    QVERIFY(QDir().mkpath(m_app + QStringLiteral("/conf")));
    QFile empty(m_app + QStringLiteral("/conf/zqide.ini"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    ZQ::migrateRegistrySettingsToIni();
    // A new QFileInfo reads the size from disk after the migration.
    QCOMPARE(QFileInfo(empty.fileName()).size(), qint64(0));
}

void TestSettings::noOldSettingsCreatesFolderOnly()
{
    ZQ::migrateRegistrySettingsToIni();
    QVERIFY(QFileInfo(m_app + QStringLiteral("/conf")).isDir());
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    // QSettings reports no keys for a file that does not exist, so this reads the path without
    // needing the file.
    QCOMPARE(settings.allKeys(), QStringList());
}

void TestSettings::readOnlyProgramFolderMigratesToUserFolder()
{
    // A folder below a plain file cannot be written, not even by root.
    QFile plain(path(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    ZQ::setApplicationDirPathForTests(plain.fileName() + QStringLiteral("/app"));
    writeOldStore(QStringLiteral("ZQ IDE"), {{QStringLiteral("Editor/fontSize"), 12}});
    // Must be set up before the migration. Qt Test also fails the test if the announced warning
    // does not arrive, so the warning itself is part of what is checked.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Settings folder .*")));
    ZQ::migrateRegistrySettingsToIni();
    const QString ini = ZQ::settingsIniPath();
    // The path has to be asked for again, since it now lies in the user folder instead of below
    // the program folder.
    QVERIFY(ini.startsWith(path(QStringLiteral("xdg-config"))));
    QSettings settings(ini, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Editor/fontSize")).toInt(), 12);
}

void TestSettings::iconPrefersZelqoraIco_data()
{
    QTest::addColumn<bool>("zelqora");
    QTest::addColumn<bool>("zq");
    QTest::addColumn<QRgb>("colour"); // of the 32-pixel image
    QTest::addColumn<int>("sizes");
    // Red and blue tell which file was used. With both present, red must win. The last row's
    // colour is not compared, as six sizes lead to the branch that checks only opacity.
    QTest::newRow("both") << true << true << qRgb(255, 0, 0) << 1;
    QTest::newRow("zq.ico only") << false << true << qRgb(0, 0, 255) << 1;
    QTest::newRow("neither: built-in images") << false << false << QRgb(0) << 6;
}

void TestSettings::iconPrefersZelqoraIco()
{
    QFETCH(bool, zelqora);
    QFETCH(bool, zq);
    QFETCH(QRgb, colour);
    QFETCH(int, sizes);
    // The name carries its own leading slash because it is appended directly to the program
    // folder. Each file holds one 32-pixel image, hence one available size.
    auto writeIco = [this](const char *name, QRgb rgb) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(rgb);
        QVERIFY(image.save(m_app + QLatin1String(name), "ICO"));
    };
    if (zelqora)
        writeIco("/zelqora.ico", qRgb(255, 0, 0));
    if (zq)
        writeIco("/zq.ico", qRgb(0, 0, 255));

    // Asked for after the files are written, because the choice depends on which of them exist.
    const QIcon icon = ZQ::applicationIcon();
    QCOMPARE(icon.availableSizes().size(), sizes);
    const QImage image = icon.pixmap(32, 32).toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    if (sizes == 6) {
        QCOMPARE(icon.availableSizes(),
                 (QList<QSize> {{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        QVERIFY(qAlpha(image.pixel(16, 16)) == 255);
    } else {
        QCOMPARE(image.pixel(16, 16), colour);
    }
}

void TestSettings::stdlibSettingsReachLoader()
{
    for (const char *folder : {"app/stdlib", "app/resources/stdlib", "one", "two"})
        QVERIFY(QDir().mkpath(path(QLatin1String(folder))));
    const QString ini = path(QStringLiteral("zqide.ini"));
    {
        QSettings settings(ini, QSettings::IniFormat);
        // Listed as two, then one, which is not alphabetical, so the comparison below proves that
        // the configured order is kept.
        settings.setValue(QStringLiteral("Stdlib/extraFolders"),
                          QStringList {path(QStringLiteral("two")), path(QStringLiteral("one"))});
        settings.setValue(QStringLiteral("Stdlib/developerSearch"), true);
    }
    QSettings settings(ini, QSettings::IniFormat);
    ZQ::applyStdlibSettings(settings);
    StdlibLoader &loader = StdlibLoader::instance();
    QVERIFY(loader.developerFolderSearch());
    const QStringList found = loader.findStdlibDirectories(QString());
    // The developer search may add further folders, so only the first four are compared: the
    // program's own two, then the extra ones.
    QVERIFY(found.size() >= 4);
    QCOMPARE(found.mid(0, 4),
             (QStringList {path(QStringLiteral("app/stdlib")),
                           path(QStringLiteral("app/resources/stdlib")),
                           path(QStringLiteral("two")), path(QStringLiteral("one"))}));

    // Missing keys give the defaults: no extra folders, no developer search.
    QSettings empty(path(QStringLiteral("empty.ini")), QSettings::IniFormat);
    // The loader is shared and still holds the values applied above, so this also proves that
    // missing keys replace earlier settings.
    ZQ::applyStdlibSettings(empty);
    // The environment variable may keep the developer search on, so the check accepts that case.
    QVERIFY(!loader.developerFolderSearch() || qgetenv("ZQ_STDLIB_DEV_SEARCH") == "1");
    QCOMPARE(loader.findStdlibDirectories(QString()),
             (QStringList {path(QStringLiteral("app/stdlib")),
                           path(QStringLiteral("app/resources/stdlib"))}));
}

// The QApplication made by this main() is needed for the pixmaps taken from the icon.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
