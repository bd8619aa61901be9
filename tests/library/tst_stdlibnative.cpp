/*
 * Checks how the native build settings of a folder library become include, library, link and DLL
 * lists for one platform, and which names a registry offers in its listings. The settings test
 * writes small libraries into a temporary folder, loads them, then hands a piece of program text
 * to the registry, which adds entries for the libraries that text uses. The listing test skips
 * loading and fills the registry's maps directly. Each test has a registry of its own, so the
 * tests do not depend on their order.
 */
#include "stdlibloader.h"
#include "stdlibtestsupport.h"

#include <QtTest>

// Native build settings of used folder libraries, and the name listings.
class TestStdlibNative : public QObject
{
    Q_OBJECT

private slots:
    void platformMacros_data();
    void platformMacros();
    void nativeSettings();
    void listings();
};

using StdlibTest::writeFile;

// ARM64 counts as x64, and the letter case of the platform does not matter. Win32 and an empty
// platform both end as x86, so a build without a platform still gets a usable path.
void TestStdlibNative::platformMacros_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("expected");
    QTest::newRow("x64") << "x64"
                         << "lib/x64/x64/x64";
    QTest::newRow("X64") << "X64"
                         << "lib/x64/x64/x64";
    QTest::newRow("ARM64") << "ARM64"
                           << "lib/x64/x64/x64";
    QTest::newRow("x86") << "x86"
                         << "lib/x86/x86/x86";
    QTest::newRow("Win32") << "Win32"
                           << "lib/x86/x86/x86";
    QTest::newRow("empty") << ""
                           << "lib/x86/x86/x86";
}

void TestStdlibNative::platformMacros()
{
    QFETCH(QString, platform);
    QFETCH(QString, expected);
    // The template spells the macro in three ways, and a row passes only when each of them is
    // replaced: ARM64 must give lib/x64/x64/x64.
    QCOMPARE(substitutePlatformMacros(QStringLiteral("lib/${platform}/$(platform)/${PLATFORM}"),
                                      platform),
             expected);
}

void TestStdlibNative::nativeSettings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = QFileInfo(dir.path()).absoluteFilePath();
    // Entries that a tool-chain driver would read as options, and paths that leave the library
    // folder, are refused when the library loads: the drivers get plain names and contained
    // paths only.
    writeFile(base + QStringLiteral("/libs/native/library.json"), R"J({"name":"native",
        "nativeIncludeDirs":["../shared/include", " include/${platform} ", "", "-I/etc", "/usr/include", "C:\\SDK"],
        "nativeLibPaths":["lib/$(Platform)", "lib/../../twin"],
        "nativeScopedLinkLibs":["foo", "BAR.LIB", "lib/${platform}/baz.lib", "lib\\x64\\qux.lib", "missing/none.lib", "-lpwn", "../twin/x.lib"],
        "nativeCopyDlls":["bin/${platform}/native.dll", "bin/missing.dll", "../../evil.dll"]})J");
    writeFile(base + QStringLiteral("/libs/native/commands.json"),
              R"J([{"name":"原生调用","cppFunction":"ZQ_NativeCall"}])J");
    // These three files make the matching link and DLL entries valid. missing/none.lib and
    // bin/missing.dll get no file, so they stay out of the collected lists.
    writeFile(base + QStringLiteral("/libs/native/lib/x64/baz.lib"), "x");
    writeFile(base + QStringLiteral("/libs/native/lib/x64/qux.lib"), "x");
    writeFile(base + QStringLiteral("/libs/native/bin/x64/native.dll"), "x");
    writeFile(base + QStringLiteral("/libs/twin/library.json"), R"J({"name":"twin",
        "nativeIncludeDirs":["Shared/include", "shared/include"]})J");
    writeFile(base + QStringLiteral("/libs/twin/commands.json"),
              R"J([{"name":"双生","cppFunction":"ZQ_Twin"}])J");
    // No command of this library appears in the program text below, so its folder inc must not
    // show up among the includes.
    writeFile(base + QStringLiteral("/libs/unused/library.json"),
              R"J({"name":"unused","nativeIncludeDirs":["inc"]})J");

    StdlibTest::LogCapture log;
    StdlibRegistry r;
    for (const char *name : {"native", "twin", "unused"})
        QVERIFY(r.loadModuleFromDirectory(base + QStringLiteral("/libs/") + QLatin1String(name)));
    // Eight refusals: four include folders (../shared/include, -I/etc, /usr/include, C:\SDK), one
    // library path (lib/../../twin), two link entries (-lpwn, ../twin/x.lib) and one DLL
    // (../../evil.dll). The empty include entry and the entries whose file is absent are dropped
    // without this message.
    QCOMPARE(log.count(QStringLiteral("StdlibLoader: native build entry refused:")), 8);
    QCOMPARE(log.count(QStringLiteral("refused: -lpwn library= native")), 1);
    QVERIFY(r.loadModuleFromResources(QStringLiteral(":/test/stdlib/alpha"))); // no folder

    // The entry already present must survive in first place: the call appends to the caller's
    // lists and does not replace them.
    QStringList includes {QStringLiteral("/already/there")};
    QStringList libDirs;
    QStringList links;
    QStringList dlls;
    r.collectNativeBuildSettings(QString(), {},
                                 QStringLiteral("原生调用(1) 双生() ZQ_JSON_Parse(x)"),
                                 QStringLiteral("x64"), &includes, &libDirs, &links, &dlls);
    const QString native = base + QStringLiteral("/libs/native");
    // The twin library's folders differ only in letter case: listed once.
    QCOMPARE(includes,
             (QStringList {"/already/there", native + "/include/x64",
                           base + "/libs/twin/Shared/include"}));
    QCOMPARE(libDirs, (QStringList {native + "/lib/x64"}));
    // A plain name gets .lib unless it already ends so in some letter case: foo becomes foo.lib,
    // BAR.LIB stays. An entry with a slash or backslash becomes an absolute path in native
    // separators.
    QCOMPARE(
        links,
        (QStringList {"foo.lib", "BAR.LIB", QDir::toNativeSeparators(native + "/lib/x64/baz.lib"),
                      QDir::toNativeSeparators(native + "/lib/x64/qux.lib")}));
    QCOMPARE(dlls, QStringList {native + "/bin/x64/native.dll"});

    // A missing list makes the call do nothing.
    QStringList untouched;
    // The library folder list is the null one here. The used library would otherwise add its
    // include folder, so an empty list proves that nothing was written.
    r.collectNativeBuildSettings(QString(), {}, QStringLiteral("原生调用(1)"),
                                 QStringLiteral("x64"), &untouched, nullptr, &links, &dlls);
    QVERIFY(untouched.isEmpty());
}

void TestStdlibNative::listings()
{
    StdlibRegistry r;
    // Writes straight into the registry's maps, past registration, so that even a command of an
    // unknown library can be entered.
    auto lib = [&](const QString &name, bool hidden) {
        StdlibLibraryInfo l;
        l.name = name;
        l.hidden = hidden;
        r.libraries.insert(name, l);
    };
    lib(QStringLiteral("shown"), false);
    lib(QStringLiteral("secret"), true);
    auto cmd = [&](const QString &name, const QString &library, const QString &type,
                   const QString &memberOf) {
        StdlibCommandInfo c;
        c.name = name;
        c.library = library;
        c.type = type;
        c.memberOf = memberOf;
        r.commands.insert(name, c);
    };
    cmd(QStringLiteral("甲类"), QStringLiteral("shown"), QStringLiteral("class"), QString());
    cmd(QStringLiteral("甲类.跑"), QStringLiteral("shown"), QStringLiteral("method"),
        QStringLiteral("甲类"));
    cmd(QStringLiteral("自由"), QStringLiteral("shown"), QString(), QString());
    cmd(QStringLiteral("隐藏"), QStringLiteral("secret"), QString(), QString());
    cmd(QStringLiteral("乙类"), QStringLiteral("secret"), QStringLiteral("class"), QString());
    cmd(QStringLiteral("孤儿"), QStringLiteral("gone"), QString(), QString());
    // Methods are left out, as are commands of a hidden library and of one that is not registered,
    // such as 孤儿 with its library "gone".
    QCOMPARE(r.completionCommandNames(), (QStringList {"甲类", "自由"}));
    // Class names, unlike completion names, include those of hidden libraries. They come sorted by
    // character code: 乙 (U+4E59) before 甲 (U+7532), although 甲类 was entered first.
    QCOMPARE(r.classNames(), (QStringList {"乙类", "甲类"}));
    QCOMPARE(r.classMemberNames(QStringLiteral("甲类")), QStringList {"甲类.跑"});
    // 甲 is only the beginning of the class name 甲类. Members are found by the whole name, so the
    // result is empty.
    QCOMPARE(r.classMemberNames(QStringLiteral("甲")), QStringList());
}

QTEST_GUILESS_MAIN(TestStdlibNative)
#include "tst_stdlibnative.moc"
