// Finding the MSVC tool chain and the Windows import libraries on planted Windows roots: the
// folder that stands for "C:/" holds the Visual Studio scripts and SDK folders a test plants.

#include "apppaths.h"
#include "buildfiles.h"
#include "msvcdiscovery.h"
#include "windowsroot.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using BuildTest::writeFile;

namespace {

// These constants are joined as plain text, so each carries its own slashes. The 2022 base lies
// below "Program Files" and the 2019 base below "Program Files (x86)".
const char *const vs2022 = "Program Files/Microsoft Visual Studio/2022/";
const char *const vs2019 = "Program Files (x86)/Microsoft Visual Studio/2019/";
const char *const build = "/VC/Auxiliary/Build/";

// The result is relative to the planted root: the 2022 base with "Community" and "vcvars64.bat"
// gives "Program Files/Microsoft Visual Studio/2022/Community/VC/Auxiliary/Build/vcvars64.bat".
QString script(const char *base, const char *edition, const char *name)
{
    return QLatin1String(base) + QLatin1String(edition) + QLatin1String(build)
        + QLatin1String(name);
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so every row starts with empty planted
// folders and nothing planted by one row reaches the next.
class TestMsvcDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setupScript_data();
    void setupScript();
    void setenvScriptByName_data();
    void setenvScriptByName();
    void libraryFoldersNewestFirst_data();
    void libraryFoldersNewestFirst();
    void libraryInFolder_data();
    void libraryInFolder();

private:
    // The root and the application folder are siblings in the temporary folder, so a file planted
    // in one is not found below the other.
    QString root() const { return m_dir->filePath(QStringLiteral("c")); }
    QString app() const { return m_dir->filePath(QStringLiteral("app")); }

    // Owns the folder on disk: replacing the pointer in init() destroys the previous
    // QTemporaryDir, which removes its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_programFiles;
};

void TestMsvcDiscovery::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(app()));
    QVERIFY(QDir().mkpath(root()));
    // The discovery functions under test take no root folder, so both places are redirected here,
    // before the test function runs.
    ZQ::setApplicationDirPathForTests(app());
    ZQPlatform::setWindowsRootForTests(root());
    m_programFiles = qgetenv("ProgramFiles(x86)");
    // The variable is removed after its value is saved, so that the SDK search does not depend on
    // the machine running the test. Rows that need a value set it themselves.
    qunsetenv("ProgramFiles(x86)");
}

void TestMsvcDiscovery::cleanup()
{
    ZQ::setApplicationDirPathForTests(QString());
    ZQPlatform::setWindowsRootForTests(QString());
    if (!m_programFiles.isNull())
        qputenv("ProgramFiles(x86)", m_programFiles);
}

void TestMsvcDiscovery::setupScript_data()
{
    QTest::addColumn<QStringList>("planted"); // below the root; "app/…" beside the IDE
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("expected"); // "" for none

    const QString setenv = QStringLiteral("app/toolchain/setenv.bat");
    const QString community32 = script(vs2022, "Community", "vcvars32.bat");
    const QString community64 = script(vs2022, "Community", "vcvars64.bat");
    const QString professional32 = script(vs2022, "Professional", "vcvars32.bat");
    const QString professional64 = script(vs2022, "Professional", "vcvars64.bat");
    const QString community2019 = script(vs2019, "Community", "vcvars64.bat");
    const QString enterprise2019 = script(vs2019, "Enterprise", "vcvars64.bat");

    // Visual Studio is planted as well in this row and the next, which shows that the tool-chain
    // folder comes first for both architectures.
    QTest::newRow("tool-chain folder for x86")
        << QStringList {setenv, community32, community64} << "x86" << setenv;
    QTest::newRow("tool-chain folder for x64")
        << QStringList {setenv, community32, community64} << "x64" << setenv;
    // Professional is planted too, so this row also fixes the preference for Community.
    QTest::newRow("x86 with 2022 Community")
        << QStringList {professional32, professional64, community32, community64} << "x86"
        << community32;
    // The 32-bit Professional script is planted but not chosen; for this edition x86 also gets
    // vcvars64.bat.
    QTest::newRow("x86 with only 2022 Professional: its 64-bit script")
        << QStringList {professional32, professional64} << "x86" << professional64;
    QTest::newRow("x64 with 2022 Community")
        << QStringList {community32, community64} << "x64" << community64;
    QTest::newRow("x64 with 2019 Community")
        << QStringList {community2019} << "x64" << community2019;
    // The script exists on disk, yet the expected result is empty: 2019 Enterprise is not among
    // the places searched.
    QTest::newRow("x64 with only 2019 Enterprise")
        << QStringList {enterprise2019} << "x64" << QString();
    QTest::newRow("arm64 as x64") << QStringList {community32, community64} << "arm64"
                                  << community64;
    QTest::newRow("nothing installed") << QStringList() << "x86" << QString();
}

void TestMsvcDiscovery::setupScript()
{
    QFETCH(QStringList, planted);
    QFETCH(QString, arch);
    QFETCH(QString, expected);
    // Maps a row's path to disk: "app/toolchain/setenv.bat" goes directly below the temporary
    // folder, where app() lies, and "Program Files/..." goes below root().
    const auto place = [&](const QString &path) {
        return path.startsWith(QLatin1String("app/")) ? m_dir->filePath(path)
                                                      : root() + QLatin1Char('/') + path;
    };
    for (const QString &path : qAsConst(planted))
        writeFile(place(path), "@echo off\r\n");
    // An empty expectation must bypass place(), which would turn it into the root folder with a
    // trailing slash instead of an empty string.
    QCOMPARE(findToolchainSetupScript(arch), expected.isEmpty() ? QString() : place(expected));
}

// None of these paths is planted, so the answer has to come from the text of the path alone.
void TestMsvcDiscovery::setenvScriptByName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("setenv");
    QTest::newRow("tool-chain folder") << "/z/toolchain/setenv.bat" << true;
    QTest::newRow("any letter case") << "C:/Z/TOOLCHAIN/SetEnv.BAT" << true;
    QTest::newRow("vcvars") << "C:/VS/VC/Auxiliary/Build/vcvars64.bat" << false;
    // This name ends in "setenv.bat", so a plain suffix comparison would wrongly accept it; the
    // whole file name has to match.
    QTest::newRow("longer name") << "/z/mysetenv.bat" << false;
}

void TestMsvcDiscovery::setenvScriptByName()
{
    QFETCH(QString, path);
    QFETCH(bool, setenv);
    QCOMPARE(isSetenvScript(path), setenv);
}

void TestMsvcDiscovery::libraryFoldersNewestFirst_data()
{
    QTest::addColumn<QByteArray>("programFiles"); // null: unset
    QTest::addColumn<QString>("kits"); // below the root, where the planted SDK lies
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QStringList>("expected"); // below the root

    const QString standard = QStringLiteral("Program Files (x86)/Windows Kits/10/Lib/");
    const QString vs = QStringLiteral("Program Files/Microsoft Visual Studio/");
    // Newest year first, then versions by number: 14.38 precedes 14.9 because 38 is greater than
    // 9, whereas a text sort would reverse them.
    const QStringList vsFolders {vs + QStringLiteral("2022/VC/Tools/MSVC/14.38.33130/lib/x64"),
                                 vs + QStringLiteral("2022/VC/Tools/MSVC/14.9.1/lib/x64"),
                                 vs + QStringLiteral("2019/VC/Tools/MSVC/14.29.30133/lib/x64"),
                                 vs + QStringLiteral("2017/VC/Tools/MSVC/14.16.27023/lib/x64")};
    // The order is numeric here too: 22621, 19041, 9600. Sorted as text, descending, 9600 would
    // come first.
    const auto sdk = [](const QString &kits, const char *arch) {
        return QStringList {kits + QStringLiteral("10.0.22621.0/um/") + QLatin1String(arch),
                            kits + QStringLiteral("10.0.19041.0/um/") + QLatin1String(arch),
                            kits + QStringLiteral("10.0.9600.0/um/") + QLatin1String(arch)};
    };
    QTest::newRow("unset: the standard folder, numeric order")
        << QByteArray() << standard << "x64" << sdk(standard, "x64") + vsFolders;
    // The root stands for "C:/", so the value "C:\Kits" leads to "Kits" below it, and "Windows
    // Kits/10/Lib/" is looked for inside that folder.
    QTest::newRow("set to another C: folder")
        << QByteArray("C:\\Kits") << QStringLiteral("Kits/Windows Kits/10/Lib/") << "x64"
        << sdk(QStringLiteral("Kits/Windows Kits/10/Lib/"), "x64") + vsFolders;
    // The SDK is still planted in the standard folder, so this row shows that a set but unusable
    // value does not fall back to it. The Visual Studio folders do not depend on the variable.
    QTest::newRow("a value with a leading slash: no SDK")
        << QByteArray("/opt/kits") << standard << "x64" << vsFolders;
    // No Visual Studio folders are expected, since the test plants their lib/x64 only.
    QTest::newRow("x86") << QByteArray() << standard << "x86" << sdk(standard, "x86");
    QTest::newRow("arm64 as x64") << QByteArray() << standard << "arm64"
                                  << sdk(standard, "x64") + vsFolders;
}

void TestMsvcDiscovery::libraryFoldersNewestFirst()
{
    QFETCH(QByteArray, programFiles);
    QFETCH(QString, kits);
    QFETCH(QString, arch);
    QFETCH(QStringList, expected);
    // Has to happen before the search below; for a null value the variable stays unset, as init()
    // left it.
    if (!programFiles.isNull())
        qputenv("ProgramFiles(x86)", programFiles);
    const QDir c(root());
    // Three SDK versions with both architectures, one without a um folder; every Visual Studio
    // tool version with x64 only, and a 2022 edition folder that is not looked into.
    for (const char *version : {"10.0.9600.0", "10.0.22621.0", "10.0.19041.0"}) {
        for (const char *a : {"x86", "x64"})
            QVERIFY(c.mkpath(kits + QLatin1String(version) + QStringLiteral("/um/")
                             + QLatin1String(a)));
    }
    // The highest version of all, but without "um": if it were accepted it would head the list and
    // the comparison would fail.
    QVERIFY(c.mkpath(kits + QStringLiteral("10.0.26100.0/ucrt/x64")));
    const QString vs = QStringLiteral("Program Files/Microsoft Visual Studio/");
    for (const char *tools : {"2022/VC/Tools/MSVC/14.38.33130", "2022/VC/Tools/MSVC/14.9.1",
                              "2019/VC/Tools/MSVC/14.29.30133", "2017/VC/Tools/MSVC/14.16.27023",
                              "2022/Community/VC/Tools/MSVC/14.40.0"})
        QVERIFY(c.mkpath(vs + QLatin1String(tools) + QStringLiteral("/lib/x64")));
    QStringList found = findWindowsLibDirs(arch);
    // The rows cannot know the temporary folder's name, so the results are made relative to the
    // root, in place, before the comparison, which also checks their order.
    for (QString &folder : found)
        folder = c.relativeFilePath(folder);
    QCOMPARE(found, expected);
}

void TestMsvcDiscovery::libraryInFolder_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("exists");
    QTest::newRow("upper-case name, mixed-case file") << "KERNEL32" << true;
    QTest::newRow("with its suffix") << "kernel32.lib" << true;
    // Only a lower-case ".lib" counts as the suffix, so this asks for "kernel32.LIB.lib", which is
    // not planted.
    QTest::newRow("suffix in upper case is part of the name") << "kernel32.LIB" << false;
    QTest::newRow("a folder of that name") << "user32" << false;
    QTest::newRow("only a longer name") << "gdi32" << false;
    QTest::newRow("absent") << "winmm" << false;
}

void TestMsvcDiscovery::libraryInFolder()
{
    QFETCH(QString, library);
    QFETCH(bool, exists);
    const QString folder = m_dir->filePath(QStringLiteral("lib/x64"));
    // The mixed-case suffix makes the lookup ignore letter case by itself, even on a
    // case-sensitive file system.
    writeFile(folder + QStringLiteral("/kernel32.Lib"), "");
    writeFile(folder + QStringLiteral("/gdi32.libx"), "");
    // A directory with a matching name, so a check for mere existence would wrongly report user32
    // as found.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/user32.lib")));
    QCOMPARE(libraryExistsInFolder(library, folder), exists);
    // This folder is never created; every row, including those that find their library above, must
    // get false for it.
    QVERIFY(!libraryExistsInFolder(library, m_dir->filePath(QStringLiteral("lib/x86"))));
}

QTEST_GUILESS_MAIN(TestMsvcDiscovery)
#include "tst_msvcdiscovery.moc"
