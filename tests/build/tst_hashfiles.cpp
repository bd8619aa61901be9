// Hash files, built-hash files, the object cache and the gates of a split build folder: which
// parts a build compiles for what the folder holds.

#include "hashfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace BuildHashFiles;

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const QByteArray utf8Bom("\xEF\xBB\xBF");

// A split folder as the pipeline leaves it: the three units, the declarations header and the
// part hashes, no objects and no built-hash files yet.
void writeSplitFolder(const QString &dir)
{
    write(dir + "/main.cpp",
          utf8Bom
              + "// DA_ZOR_FRAMEWORK_SPLIT_V1\n#include \"generated_framework_decl.h\"\n"
                "int WINAPI wWinMain(HINSTANCE hInstance) { return 0; }\n");
    write(dir + "/generated_framework.cpp", utf8Bom + "int core() { return 1; }\n");
    write(dir + "/generated_framework_controls.cpp",
          utf8Bom + "#include \"generated_framework_decl.h\"\nvoid CreateControls(HWND hwnd) {}\n");
    write(dir + "/generated_framework_decl.h", utf8Bom + "#pragma once\nint core();\n");
    write(dir + "/framework.hash", "111");
    write(dir + "/framework_core.hash", "222");
    write(dir + "/framework_controls.hash", "333");
}

// What the driver does after every part compiled: objects there, hashes marked, objects cached.
void completeBuild(const QString &dir)
{
    const SplitGates gates = evaluateSplitGates(dir, detectBuildLayout(dir), QStringLiteral(".o"));
    for (const char *object : {"framework.o", "framework_controls.o", "main.o"})
        write(dir + "/" + object, QByteArray("object ") + object);
    for (const char *part : {"framework", "framework_core", "framework_controls", "framework_main"})
        markStepBuilt(dir, QString::fromLatin1(part) + ".hash",
                      QString::fromLatin1(part) + "_built.hash");
    storeCachedObject(dir + "/.obj_cache", QStringLiteral("framework"), gates.coreHash,
                      dir + "/framework.o");
    storeCachedObject(dir + "/.obj_cache", QStringLiteral("controls"), gates.controlsHash,
                      dir + "/framework_controls.o");
}

} // namespace

class TestHashFiles : public QObject
{
    Q_OBJECT

private slots:
    void readsAndHashes();
    void markStepBuilt();
    void copyFileIfTargetMissing();
    void objectCacheKeepsTheNewestPerTag();
    void sourceIncludesPch_data();
    void sourceIncludesPch();
    void normalizePchSourceText_data();
    void normalizePchSourceText();
    void layout_data();
    void layout();
    void gates_data();
    void gates();
    void missingPartHashIsTakenFromTheSource();
};

void TestHashFiles::readsAndHashes()
{
    QTemporaryDir dir;
    write(dir.filePath("a.hash"), "4242\n");
    write(dir.filePath("empty"), "");
    write(dir.filePath("ab"), "ab");
    QCOMPARE(readTextFileTrimmed(dir.filePath("a.hash")), QStringLiteral("4242"));
    QCOMPARE(readTextFileInDir(dir.path(), QStringLiteral("a.hash")), QStringLiteral("4242"));
    QCOMPARE(readTextFileTrimmed(dir.filePath("missing")), QString());
    QCOMPARE(fileContentHash(dir.filePath("empty")), QStringLiteral("0"));
    QCOMPARE(fileContentHash(dir.filePath("ab")), QStringLiteral("3105")); // 97 * 31 + 98
    QCOMPARE(fileContentHash(dir.filePath("missing")), QString());
    // Over UTF-16 code units: U+4E2D is one unit.
    QCOMPARE(textFingerprint(QString::fromUtf8("中a")), QString::number(0x4E2D * 31 + 97));
    QCOMPARE(objectCachePath(QStringLiteral("/c"), QStringLiteral("controls"), QStringLiteral("7")),
             QStringLiteral("/c/controls_7.obj"));
    QCOMPARE(objectCachePath(QStringLiteral("/c"), QStringLiteral("controls"), QString()),
             QString());
}

void TestHashFiles::markStepBuilt()
{
    QTemporaryDir dir;
    write(dir.filePath("main_built.hash"), "old");
    BuildHashFiles::markStepBuilt(dir.path(), QStringLiteral("main.hash"),
                                  QStringLiteral("main_built.hash"));
    QCOMPARE(read(dir.filePath("main_built.hash")), QByteArray("old"));
    write(dir.filePath("main.hash"), "new");
    BuildHashFiles::markStepBuilt(dir.path(), QStringLiteral("main.hash"),
                                  QStringLiteral("main_built.hash"));
    QCOMPARE(read(dir.filePath("main_built.hash")), QByteArray("new"));
}

void TestHashFiles::copyFileIfTargetMissing()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source");
    const QString target = dir.filePath("target");
    QVERIFY(!BuildHashFiles::copyFileIfTargetMissing(target, QString()));
    QVERIFY(!BuildHashFiles::copyFileIfTargetMissing(target, dir.filePath("none")));
    QVERIFY(!BuildHashFiles::copyFileIfTargetMissing(target, dir.path())); // a folder
    write(source, "fresh");
    QVERIFY(BuildHashFiles::copyFileIfTargetMissing(target, source));
    QCOMPARE(read(target), QByteArray("fresh"));
    write(source, "newer");
    QVERIFY(BuildHashFiles::copyFileIfTargetMissing(target, source));
    QCOMPARE(read(target), QByteArray("fresh"));
}

void TestHashFiles::objectCacheKeepsTheNewestPerTag()
{
    QTemporaryDir dir;
    const QString cache = dir.filePath(".obj_cache");
    const QString object = dir.filePath("framework.o");
    QDir().mkpath(cache);
    write(cache + "/frameworkx_1.obj", "another tag");
    write(cache + "/framework_notes.obj", "no hash");
    for (int hash = 1; hash <= 10; ++hash) {
        write(object, QByteArray::number(hash));
        storeCachedObject(cache, QStringLiteral("framework"), QString::number(hash), object);
        // Apart in time, so that the order by age is the order of storing.
        QFile stored(objectCachePath(cache, QStringLiteral("framework"), QString::number(hash)));
        QVERIFY(stored.open(QIODevice::ReadWrite));
        QVERIFY(stored.setFileTime(QDateTime::currentDateTimeUtc().addSecs(hash - 100),
                                   QFileDevice::FileModificationTime));
    }
    write(dir.filePath("framework_controls.o"), "c");
    storeCachedObject(cache, QStringLiteral("controls"), QStringLiteral("5"),
                      dir.filePath("framework_controls.o"));
    QStringList names = QDir(cache).entryList(QDir::Files);
    names.sort();
    QCOMPARE(
        names,
        QStringList({"controls_5.obj", "framework_10.obj", "framework_3.obj", "framework_4.obj",
                     "framework_5.obj", "framework_6.obj", "framework_7.obj", "framework_8.obj",
                     "framework_9.obj", "framework_notes.obj", "frameworkx_1.obj"}));
    QCOMPARE(read(cache + "/framework_10.obj"), QByteArray("10"));
}

void TestHashFiles::sourceIncludesPch_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("included");
    QTest::newRow("quotes after a byte-order mark")
        << utf8Bom + "#include \"pch.h\"\nint a;" << true;
    QTest::newRow("angle brackets") << QByteArray("// x\n#include <pch.h>\n") << true;
    QTest::newRow("inside a comment") << QByteArray("/* #include \"pch.h\" */") << true;
    QTest::newRow("two blanks") << QByteArray("#include  \"pch.h\"\n") << false;
    QTest::newRow("upper case") << QByteArray("#include \"PCH.h\"\n") << false;
    QTest::newRow("beyond the first 32768 bytes") << QByteArray(32768, '\n')
            + "#include \"pch.h\"\n" << false;
    QTest::newRow("just inside") << QByteArray(32768 - 16, '\n') + "#include \"pch.h\"" << true;
}

void TestHashFiles::sourceIncludesPch()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, included);
    QTemporaryDir dir;
    write(dir.filePath("main.cpp"), content);
    QCOMPARE(BuildHashFiles::sourceIncludesPch(dir.filePath("main.cpp")), included);
    QVERIFY(!BuildHashFiles::sourceIncludesPch(dir.filePath("missing.cpp")));
}

void TestHashFiles::normalizePchSourceText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("LF") << QByteArray("#pragma once\nint a;\n")
                        << QStringLiteral("#pragma once\nint a;");
    QTest::newRow("CR LF, indentation, empty lines, byte-order mark")
        << utf8Bom + "#pragma once\r\n\r\n    int a;   \r\n\t\r\n"
        << QStringLiteral("#pragma once\nint a;");
    QTest::newRow("white space only") << QByteArray(" \r\n\t\n  ") << QString();
    QTest::newRow("inner spacing counts") << QByteArray("int  a;") << QStringLiteral("int  a;");
}

void TestHashFiles::normalizePchSourceText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QCOMPARE(BuildHashFiles::normalizePchSourceText(content), expected);
}

void TestHashFiles::layout_data()
{
    QTest::addColumn<QStringList>("files"); // name=content, "\\n" written as a line feed
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("controls");
    QTest::addColumn<bool>("pch");
    const QString marker = QStringLiteral("main.cpp=// DA_ZOR_FRAMEWORK_SPLIT_V1");
    QTest::newRow("single file") << QStringList {"main.cpp=int main;"} << false << false << false;
    QTest::newRow("split without controls")
        << QStringList {marker, "generated_framework.cpp=x"} << true << false << false;
    QTest::newRow("split with controls")
        << QStringList {marker, "generated_framework.cpp=x", "generated_framework_controls.cpp=y"}
        << true << true << false;
    QTest::newRow("marker beyond 220 bytes")
        << QStringList {"main.cpp=" + QString(220, QLatin1Char(' ')) + "DA_ZOR_FRAMEWORK_SPLIT_V1",
                        "generated_framework.cpp=x", "generated_framework_controls.cpp=y"}
        << false << false << false;
    QTest::newRow("single file with pch")
        << QStringList {"main.cpp=#include \"pch.h\"", "pch.h=", "pch.cpp="} << false << false
        << true;
    QTest::newRow("split, the controls unit without pch")
        << QStringList {"main.cpp=#include \"pch.h\"\\n// DA_ZOR_FRAMEWORK_SPLIT_V1",
                        "pch.h=", "pch.cpp=", "generated_framework.cpp=#include \"pch.h\"",
                        "generated_framework_controls.cpp=y"}
        << true << true << false;
    QTest::newRow("split, every unit with pch")
        << QStringList {"main.cpp=#include \"pch.h\"\\n// DA_ZOR_FRAMEWORK_SPLIT_V1",
                        "pch.h=", "pch.cpp=", "generated_framework.cpp=#include \"pch.h\"",
                        "generated_framework_controls.cpp=#include \"pch.h\""}
        << true << true << true;
}

void TestHashFiles::layout()
{
    QFETCH(QStringList, files);
    QFETCH(bool, split);
    QFETCH(bool, controls);
    QFETCH(bool, pch);
    QTemporaryDir dir;
    for (const QString &file : files) {
        const int eq = file.indexOf(QLatin1Char('='));
        QString content = file.mid(eq + 1);
        content.replace(QLatin1String("\\n"), QLatin1String("\n"));
        write(dir.filePath(file.left(eq)), content.toUtf8());
    }
    const BuildLayout layout = detectBuildLayout(dir.path());
    QCOMPARE(layout.frameworkSplit, split);
    QCOMPARE(layout.controlsPart, controls);
    QCOMPARE(layout.precompiledHeader, pch);
}

void TestHashFiles::gates_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("core");
    QTest::addColumn<bool>("controls");
    QTest::addColumn<bool>("main");
    QTest::addColumn<QStringList>("restored");
    QTest::newRow("first build") << QStringList {"fresh"} << true << true << true << QStringList();
    QTest::newRow("nothing changed") << QStringList() << false << false << false << QStringList();
    QTest::newRow("core changed") << QStringList {"framework_core.hash=999"} << true << false
                                  << true << QStringList();
    // The main unit depends on the controls part only through the declarations header.
    QTest::newRow("controls changed, header not")
        << QStringList {"framework_controls.hash=999"} << false << true << false << QStringList();
    QTest::newRow("header reformatted") << QStringList {"generated_framework_decl.h=\xEF\xBB\xBF#"
                                                        "pragma once\r\n\r\n  int core();\r\n"}
                                        << false << false << false << QStringList();
    QTest::newRow("header changed")
        << QStringList {"generated_framework_decl.h=#pragma once\nint core();\nint more();\n"}
        << false << false << true << QStringList();
    QTest::newRow("main changed") << QStringList {"main.cpp=// DA_ZOR_FRAMEWORK_SPLIT_V1\nint x;"}
                                  << false << false << true << QStringList();
    QTest::newRow("main object lost")
        << QStringList {"-main.o"} << false << false << true << QStringList();
    QTest::newRow("core object restored from the cache")
        << QStringList {"-framework.o"} << false << false << false << QStringList {"framework.o"};
    QTest::newRow("controls object restored from the cache")
        << QStringList {"-framework_controls.o"} << false << false << false
        << QStringList {"framework_controls.o"};
    QTest::newRow("objects lost, cache emptied")
        << QStringList {"-framework.o", "-framework_controls.o", "-.obj_cache/framework_222.obj",
                        "-.obj_cache/controls_333.obj"}
        << true << true << false << QStringList();
    // A new hash whose object the cache does not hold, though the built-hash was reset to it.
    QTest::newRow("core built-hash moved, object lost")
        << QStringList {"framework_core.hash=444", "framework_core_built.hash=444", "-framework.o"}
        << true << false << true << QStringList();
    QTest::newRow("whole framework hash emptied, core hash decides")
        << QStringList {"framework.hash="} << false << false << false << QStringList();
}

void TestHashFiles::gates()
{
    QFETCH(QStringList, changes);
    QFETCH(bool, core);
    QFETCH(bool, controls);
    QFETCH(bool, main);
    QFETCH(QStringList, restored);
    QTemporaryDir dir;
    writeSplitFolder(dir.path());
    if (changes != QStringList {"fresh"})
        completeBuild(dir.path());
    for (const QString &change : changes) {
        if (change == QLatin1String("fresh"))
            continue;
        if (change.startsWith(QLatin1Char('-'))) {
            QVERIFY(QFile::remove(dir.filePath(change.mid(1))));
            continue;
        }
        const int eq = change.indexOf(QLatin1Char('='));
        write(dir.filePath(change.left(eq)), change.mid(eq + 1).toUtf8());
    }
    const SplitGates gates
        = evaluateSplitGates(dir.path(), detectBuildLayout(dir.path()), QStringLiteral(".o"));
    QCOMPARE(gates.core, core);
    QCOMPARE(gates.controls, controls);
    QCOMPARE(gates.main, main);
    QVERIFY(QFileInfo(dir.filePath(".obj_cache")).isDir());
    QCOMPARE(readTextFileInDir(dir.path(), QStringLiteral("framework_main.hash")),
             gates.mainFingerprint);
    for (const QString &object : restored)
        QCOMPARE(read(dir.filePath(object)), QByteArray("object ") + object.toLatin1());
}

void TestHashFiles::missingPartHashIsTakenFromTheSource()
{
    QTemporaryDir dir;
    writeSplitFolder(dir.path());
    QFile::remove(dir.filePath("framework_core.hash"));
    const SplitGates gates
        = evaluateSplitGates(dir.path(), detectBuildLayout(dir.path()), QStringLiteral(".o"));
    const QString expected = fileContentHash(dir.filePath("generated_framework.cpp"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(gates.coreHash, expected);
    QCOMPARE(readTextFileInDir(dir.path(), QStringLiteral("framework_core.hash")), expected);
    QVERIFY(gates.core);
}

QTEST_GUILESS_MAIN(TestHashFiles)
#include "tst_hashfiles.moc"
