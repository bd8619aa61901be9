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

// Opening for writing empties an existing file, so a call replaces the content. Parent folders are
// not created: callers must make them first, or the result is false. The file is closed, and so
// flushed, when the local object goes.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The marker text keeps a missing file apart from an empty one, and a failing comparison then
// shows it in the output.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The mark is written in front of the generated units so that the tests also cover reading past
// it.
const QByteArray utf8Bom("\xEF\xBB\xBF");

// A split folder as the pipeline leaves it: the four units, the declarations header and the
// part hashes, no objects and no built-hash files yet.
void writeSplitFolder(const QString &dir)
{
    // The split marker stands right after the mark and the comment signs, well inside the leading
    // bytes that the layout check reads.
    write(dir + "/main.cpp",
          utf8Bom
              + "// DA_ZOR_FRAMEWORK_SPLIT_V1\n#include \"generated_framework_decl.h\"\n"
                "int WINAPI wWinMain(HINSTANCE hInstance) { return 0; }\n");
    write(dir + "/generated_framework.cpp", utf8Bom + "int core() { return 1; }\n");
    write(dir + "/generated_framework_controls.cpp",
          utf8Bom + "#include \"generated_framework_decl.h\"\nvoid CreateControls(HWND hwnd) {}\n");
    write(dir + "/generated_framework_runtime.cpp", utf8Bom + "int runtime() { return 2; }\n");
    write(dir + "/generated_framework_decl.h", utf8Bom + "#pragma once\nint core();\n");
    // The hashes are short made-up texts, not computed from the units above. The gates compare
    // them as text, so a test can change one part by writing another number. No
    // framework_main.hash is written here; evaluating the gates creates it.
    write(dir + "/framework.hash", "111");
    write(dir + "/framework_core.hash", "222");
    write(dir + "/framework_controls.hash", "333");
    write(dir + "/framework_runtime.hash", "444");
}

// How the MinGW driver of one compiler and preamble calls the gates; the cache of runtime and
// core objects is shared by the folders beside it.
PartGateOptions gateOptions(const QString &dir, const QString &toolKey = QStringLiteral("g++ 12"))
{
    PartGateOptions options;
    options.objectSuffix = QStringLiteral(".o");
    options.toolKey = toolKey;
    options.sharedCache = QFileInfo(dir).absolutePath() + "/shared";
    return options;
}

// What the driver does after the parts the gates named compiled: each object written (its
// content names the part's hash and the tool key), then the parts marked built and cached.
SplitGates completeBuild(const QString &dir, const QString &toolKey = QStringLiteral("g++ 12"))
{
    const BuildLayout layout = detectBuildLayout(dir);
    const SplitGates gates = evaluateSplitGates(dir, layout, gateOptions(dir, toolKey));
    // Each row ties a gate to the object its compile would give and to the hash file named in that
    // object's content.
    const struct
    {
        bool gated;
        const char *object;
        const char *hash;
    } parts[] = {{gates.core, "framework.o", "framework_core.hash"},
                 {gates.controls, "framework_controls.o", "framework_controls.hash"},
                 {gates.runtime, "framework_runtime.o", "framework_runtime.hash"},
                 {gates.main, "main.o", "framework_main.hash"}};
    // Only gated parts are written, as a compiler would do; the others keep the object that is
    // already there or was just restored. For the core part the content is "object framework.o 222
    // g++ 12", so a later test can tell which hash and tool an object came from.
    for (const auto &part : parts) {
        if (part.gated)
            write(dir + "/" + part.object,
                  QByteArray("object ") + part.object + " " + read(dir + "/" + part.hash) + " "
                      + toolKey.toUtf8());
    }
    // This must come after the objects exist, since they are what goes into the caches. It takes
    // the gates and options of the evaluation, so that the parts are recorded under the hashes and
    // tool key they were compiled for.
    markCompiledParts(dir, layout, gates, gateOptions(dir, toolKey));
    return gates;
}

} // namespace

// The small file helpers are tested first, then the layout found in a folder, then the gates that
// build on both. Tests work in a temporary folder of their own, which is removed when the object
// leaves scope, so no state passes from one to the next.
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

// An empty file and a missing one must stay apart: the first hashes to "0", the second gives an
// empty string. A caller can so tell "no file" from "no content".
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
    // Without a hash there is no path at all, rather than a name such as controls_.obj that
    // unrelated objects would share.
    QCOMPARE(objectCachePath(QStringLiteral("/c"), QStringLiteral("controls"), QString()),
             QString());
}

// Marking a step copies its current hash over the built one. With no current hash the old record
// stays, so a missing file does not wipe what was last built.
void TestHashFiles::markStepBuilt()
{
    QTemporaryDir dir;
    write(dir.filePath("main_built.hash"), "old");
    // The namespace must be written out, although a using directive is in force, because the slot
    // of the same name hides the function. The same holds for the other slots named after what
    // they test.
    BuildHashFiles::markStepBuilt(dir.path(), QStringLiteral("main.hash"),
                                  QStringLiteral("main_built.hash"));
    QCOMPARE(read(dir.filePath("main_built.hash")), QByteArray("old"));
    write(dir.filePath("main.hash"), "new");
    BuildHashFiles::markStepBuilt(dir.path(), QStringLiteral("main.hash"),
                                  QStringLiteral("main_built.hash"));
    QCOMPARE(read(dir.filePath("main_built.hash")), QByteArray("new"));
}

// The result tells whether the target is there afterwards, not whether a copy was made.
void TestHashFiles::copyFileIfTargetMissing()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source");
    const QString target = dir.filePath("target");
    // The target does not exist yet in these three calls, so the answer depends on the source
    // alone: an empty path, a missing file and a folder are all refused.
    QVERIFY(!BuildHashFiles::copyFileIfTargetMissing(target, QString()));
    QVERIFY(!BuildHashFiles::copyFileIfTargetMissing(target, dir.filePath("none")));
    QVERIFY(!BuildHashFiles::copyFileIfTargetMissing(target, dir.path())); // a folder
    write(source, "fresh");
    QVERIFY(BuildHashFiles::copyFileIfTargetMissing(target, source));
    QCOMPARE(read(target), QByteArray("fresh"));
    write(source, "newer");
    // True again, though the source now says "newer": an existing target is kept as it is, which
    // the next line checks by its content.
    QVERIFY(BuildHashFiles::copyFileIfTargetMissing(target, source));
    QCOMPARE(read(target), QByteArray("fresh"));
}

// Ten objects are stored under one tag and the eight newest remain, 3 to 10. Entries of other tags
// and names without a numeric hash must survive the clearing.
void TestHashFiles::objectCacheKeepsTheNewestPerTag()
{
    QTemporaryDir dir;
    const QString cache = dir.filePath(".obj_cache");
    const QString object = dir.filePath("framework.o");
    QDir().mkpath(cache);
    // This name begins with the tag's letters but not with the tag and its underscore, so a match
    // on the bare tag would count or remove it wrongly. The next name has the underscore but no
    // number after it.
    write(cache + "/frameworkx_1.obj", "another tag");
    write(cache + "/framework_notes.obj", "no hash");
    for (int hash = 1; hash <= 10; ++hash) {
        write(object, QByteArray::number(hash));
        storeCachedObject(cache, QStringLiteral("framework"), QString::number(hash), object);
        // Apart in time, so that the order by age is the order of storing.
        QFile stored(objectCachePath(cache, QStringLiteral("framework"), QString::number(hash)));
        // Qt can set a file time only on an open file, and ReadWrite opens it without emptying it.
        QVERIFY(stored.open(QIODevice::ReadWrite));
        // Hash 1 is dated 99 seconds back and hash 10 only 90, so a higher number is newer. As all
        // times lie in the past, an object just stored is newer than those before it. Without
        // this, quick copies could share one time and the choice of what to remove would be open.
        QVERIFY(stored.setFileTime(QDateTime::currentDateTimeUtc().addSecs(hash - 100),
                                   QFileDevice::FileModificationTime));
    }
    // The tag given to the store names the entry, not the object's file name: framework_controls.o
    // becomes controls_5.obj and does not count among the framework entries.
    write(dir.filePath("framework_controls.o"), "c");
    storeCachedObject(cache, QStringLiteral("controls"), QStringLiteral("5"),
                      dir.filePath("framework_controls.o"));
    QStringList names = QDir(cache).entryList(QDir::Files);
    // The order is by text, so framework_10.obj comes before framework_3.obj in the expected list.
    names.sort();
    QCOMPARE(
        names,
        QStringList({"controls_5.obj", "framework_10.obj", "framework_3.obj", "framework_4.obj",
                     "framework_5.obj", "framework_6.obj", "framework_7.obj", "framework_8.obj",
                     "framework_9.obj", "framework_notes.obj", "frameworkx_1.obj"}));
    QCOMPARE(read(cache + "/framework_10.obj"), QByteArray("10"));
}

// The check is a plain search for the include text, in quotes or angle brackets, among the first
// 32768 bytes. It knows nothing of comments, and spacing and case must match exactly.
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
    // The directive is 16 characters long, so it fills bytes 32752 to 32767 and ends exactly at
    // the limit. In the row before it starts at byte 32768, the first one not looked at.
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

// Lines are trimmed, empty ones dropped and the rest joined by single line feeds with none at the
// end. Reformatting a header this way leaves its text equal, while a change of blanks inside a
// line still counts.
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

// The flags depend on one another: without the split marker in main.cpp neither part is reported,
// even if its file exists. The precompiled header is used only when every unit that the layout
// compiles includes it.
void TestHashFiles::layout_data()
{
    QTest::addColumn<QStringList>("files"); // name=content, "\\n" written as a line feed
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("controls");
    QTest::addColumn<bool>("runtime");
    QTest::addColumn<bool>("pch");
    const QString marker = QStringLiteral("main.cpp=// DA_ZOR_FRAMEWORK_SPLIT_V1");
    QTest::newRow("single file") << QStringList {"main.cpp=int main;"} << false << false << false
                                 << false;
    QTest::newRow("split without controls")
        << QStringList {marker, "generated_framework.cpp=x"} << true << false << false << false;
    QTest::newRow("split with controls")
        << QStringList {marker, "generated_framework.cpp=x", "generated_framework_controls.cpp=y"}
        << true << true << false << false;
    QTest::newRow("split with controls and runtime")
        << QStringList {marker, "generated_framework.cpp=x", "generated_framework_controls.cpp=y",
                        "generated_framework_runtime.cpp=z"}
        << true << true << true << false;
    QTest::newRow("runtime unit without the split marker")
        << QStringList {"main.cpp=int main;", "generated_framework.cpp=x",
                        "generated_framework_runtime.cpp=z"}
        << false << false << false << false;
    // The 220 blanks push the marker to byte 220, just past the stretch that is searched, so the
    // folder counts as a single file.
    QTest::newRow("marker beyond 220 bytes")
        << QStringList {"main.cpp=" + QString(220, QLatin1Char(' ')) + "DA_ZOR_FRAMEWORK_SPLIT_V1",
                        "generated_framework.cpp=x", "generated_framework_controls.cpp=y"}
        << false << false << false << false;
    QTest::newRow("single file with pch")
        << QStringList {"main.cpp=#include \"pch.h\"", "pch.h=", "pch.cpp="} << false << false
        << false << true;
    // Main and core include the header, but one unit without it turns the flag off for the whole
    // folder. The next row shows the same with the runtime unit.
    QTest::newRow("split, the controls unit without pch")
        << QStringList {"main.cpp=#include \"pch.h\"\\n// DA_ZOR_FRAMEWORK_SPLIT_V1",
                        "pch.h=", "pch.cpp=", "generated_framework.cpp=#include \"pch.h\"",
                        "generated_framework_controls.cpp=y"}
        << true << true << false << false;
    QTest::newRow("split, the runtime unit without pch")
        << QStringList {"main.cpp=#include \"pch.h\"\\n// DA_ZOR_FRAMEWORK_SPLIT_V1",
                        "pch.h=", "pch.cpp=", "generated_framework.cpp=#include \"pch.h\"",
                        "generated_framework_runtime.cpp=z"}
        << true << false << true << false;
    QTest::newRow("split, every unit with pch")
        << QStringList {"main.cpp=#include \"pch.h\"\\n// DA_ZOR_FRAMEWORK_SPLIT_V1",
                        "pch.h=",
                        "pch.cpp=",
                        "generated_framework.cpp=#include \"pch.h\"",
                        "generated_framework_controls.cpp=#include \"pch.h\"",
                        "generated_framework_runtime.cpp=#include \"pch.h\""}
        << true << true << true << true;
}

void TestHashFiles::layout()
{
    QFETCH(QStringList, files);
    QFETCH(bool, split);
    QFETCH(bool, controls);
    QFETCH(bool, runtime);
    QFETCH(bool, pch);
    QTemporaryDir dir;
    for (const QString &file : files) {
        // The first equals sign ends the name, so the content may hold more of them. An entry such
        // as "pch.h=" gives an empty file, which is enough for its presence to count.
        const int eq = file.indexOf(QLatin1Char('='));
        QString content = file.mid(eq + 1);
        content.replace(QLatin1String("\\n"), QLatin1String("\n"));
        write(dir.filePath(file.left(eq)), content.toUtf8());
    }
    const BuildLayout layout = detectBuildLayout(dir.path());
    QCOMPARE(layout.frameworkSplit, split);
    QCOMPARE(layout.controlsPart, controls);
    QCOMPARE(layout.runtimePart, runtime);
    QCOMPARE(layout.precompiledHeader, pch);
}

// Each row lists the changes, the four gates expected after them and the objects that must come
// back from a cache. A part that is restored has a false gate, since nothing is left to compile.
void TestHashFiles::gates_data()
{
    // Changes after a complete build: "name=content" writes a file, "-name" removes it,
    // "build" completes another build, "tool=key" evaluates with another tool key, "fresh"
    // evaluates a folder that never built, "fresh beside" one whose neighbour built.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("core");
    QTest::addColumn<bool>("controls");
    QTest::addColumn<bool>("runtime");
    QTest::addColumn<bool>("main");
    QTest::addColumn<QStringList>("restored"); // object=content of the object afterwards
    QTest::newRow("first build") << QStringList {"fresh"} << true << true << true << true
                                 << QStringList();
    QTest::newRow("nothing changed")
        << QStringList() << false << false << false << false << QStringList();
    // Main is gated along with the core, though its own source is the same: the core hash takes
    // part in the main fingerprint.
    QTest::newRow("core changed") << QStringList {"framework_core.hash=999"} << true << false
                                  << false << true << QStringList();
    // The main unit depends on the controls part only through the declarations header.
    QTest::newRow("controls changed, header not")
        << QStringList {"framework_controls.hash=999"} << false << true << false << false
        << QStringList();
    QTest::newRow("runtime changed") << QStringList {"framework_runtime.hash=999"} << false << false
                                     << true << true << QStringList();
    // Only line ends, indentation and an empty line differ, and these vanish when the header text
    // is normalized, so the main fingerprint stays the same.
    QTest::newRow("header reformatted") << QStringList {"generated_framework_decl.h=\xEF\xBB\xBF#"
                                                        "pragma once\r\n\r\n  int core();\r\n"}
                                        << false << false << false << false << QStringList();
    QTest::newRow("header changed")
        << QStringList {"generated_framework_decl.h=#pragma once\nint core();\nint more();\n"}
        << false << false << false << true << QStringList();
    QTest::newRow("main changed") << QStringList {"main.cpp=// DA_ZOR_FRAMEWORK_SPLIT_V1\nint x;"}
                                  << false << false << false << true << QStringList();
    // Unlike the parts below, a lost main object is compiled again and not restored from a cache.
    QTest::newRow("main object lost")
        << QStringList {"-main.o"} << false << false << false << true << QStringList();
    QTest::newRow("core object restored from the cache")
        << QStringList {"-framework.o"} << false << false << false << false
        << QStringList {"framework.o=object framework.o 222 g++ 12"};
    QTest::newRow("controls object restored from the cache")
        << QStringList {"-framework_controls.o"} << false << false << false << false
        << QStringList {"framework_controls.o=object framework_controls.o 333 g++ 12"};
    // A control moved and moved back: the object of the old hash comes back, no compile.
    QTest::newRow("controls moved back")
        << QStringList {"framework_controls.hash=999", "build", "framework_controls.hash=333"}
        << false << false << false << false
        << QStringList {"framework_controls.o=object framework_controls.o 333 g++ 12"};
    // The paths are relative to the build folder, so ../shared is the cache beside it, while
    // controls entries lie in the folder's own .obj_cache. Main stays false although the core
    // compiles: the core hash is still 222, and main goes by hashes, not by what was compiled.
    QTest::newRow("objects lost, cache emptied")
        << QStringList {"-framework.o",
                        "-framework_controls.o",
                        "-framework_runtime.o",
                        "-../shared/framework_" + cachedObjectKey("222", "g++ 12") + ".obj",
                        "-.obj_cache/controls_" + cachedObjectKey("333", "g++ 12") + ".obj",
                        "-../shared/runtime_" + cachedObjectKey("444", "g++ 12") + ".obj"}
        << true << true << true << false << QStringList();
    // A new hash whose object the cache does not hold, though the built-hash was reset to it.
    QTest::newRow("core built-hash moved, object lost")
        << QStringList {"framework_core.hash=555", "framework_core_built.hash=555", "-framework.o"}
        << true << false << false << true << QStringList();
    QTest::newRow("whole framework hash emptied, core hash decides")
        << QStringList {"framework.hash="} << false << false << false << false << QStringList();
    // Objects of another compiler (or of the other tool chain in the same folder) vouch for
    // nothing, and its cache entries are not taken.
    QTest::newRow("another tool key")
        << QStringList {"tool=g++ 13"} << true << true << true << true << QStringList();
    // The second build replaced the objects with those of g++ 13. The three parts of g++ 12 return
    // from the caches under their own keys; main has no cached object and compiles.
    QTest::newRow("back to the first tool key after the other built")
        << QStringList {"tool=g++ 13", "build", "tool=g++ 12"} << false << false << false << true
        << QStringList {"framework.o=object framework.o 222 g++ 12",
                        "framework_controls.o=object framework_controls.o 333 g++ 12",
                        "framework_runtime.o=object framework_runtime.o 444 g++ 12"};
    // A new project with the same runtime and design as another: both come from the shared
    // cache; its controls, kept in the folder's own, compile.
    QTest::newRow("new project beside one that built")
        << QStringList {"fresh beside"} << false << true << false << true
        << QStringList {"framework.o=object framework.o 222 g++ 12",
                        "framework_runtime.o=object framework_runtime.o 444 g++ 12"};
}

// The order is fixed: fill the folder, complete a build unless the row wants a fresh one, apply
// the changes in turn, evaluate once and compare.
void TestHashFiles::gates()
{
    QFETCH(QStringList, changes);
    QFETCH(bool, core);
    QFETCH(bool, controls);
    QFETCH(bool, runtime);
    QFETCH(bool, main);
    QFETCH(QStringList, restored);
    QTemporaryDir root;
    // Two levels are needed so that the shared cache, a sibling of the build folder, still falls
    // inside the temporary root and is removed with it.
    const QString dir = root.filePath("x64/release");
    QVERIFY(QDir().mkpath(dir));
    writeSplitFolder(dir);
    QString toolKey = QStringLiteral("g++ 12");
    // Only the neighbour is built here. The folder under test has its sources and hashes but no
    // objects, so whatever it restores must come from the shared cache.
    if (changes == QStringList {"fresh beside"}) {
        const QString other = root.filePath("x64/other");
        QVERIFY(QDir().mkpath(other));
        writeSplitFolder(other);
        completeBuild(other);
    } else if (changes != QStringList {"fresh"}) {
        completeBuild(dir);
    }
    for (const QString &change : changes) {
        if (change.startsWith(QLatin1String("fresh")))
            continue;
        if (change == QLatin1String("build")) {
            // The build uses the tool key in force at this point, so the place of a "tool=" entry
            // in the list matters.
            completeBuild(dir, toolKey);
        } else if (change.startsWith(QLatin1String("tool="))) {
            toolKey = change.mid(5);
        } else if (change.startsWith(QLatin1Char('-'))) {
            // The removal must succeed. A wrongly named cache entry would otherwise stay in place
            // unnoticed, and the row would test something else.
            QVERIFY2(QFile::remove(dir + "/" + change.mid(1)), qPrintable(change));
        } else {
            // For "framework.hash=" the content is empty, so the file is emptied but still exists,
            // which differs from removing it with "-".
            const int eq = change.indexOf(QLatin1Char('='));
            write(dir + "/" + change.left(eq), change.mid(eq + 1).toUtf8());
        }
    }
    const SplitGates gates
        = evaluateSplitGates(dir, detectBuildLayout(dir), gateOptions(dir, toolKey));
    QCOMPARE(gates.core, core);
    QCOMPARE(gates.controls, controls);
    QCOMPARE(gates.runtime, runtime);
    QCOMPARE(gates.main, main);
    // In the "fresh" row nothing but the evaluation has run, so it is the evaluation that creates
    // the cache folder.
    QVERIFY(QFileInfo(dir + "/.obj_cache").isDir());
    // The evaluation also stores the main fingerprint it worked out, so that a later marking of
    // the main part has a current hash to record.
    QCOMPARE(readTextFileInDir(dir, QStringLiteral("framework_main.hash")), gates.mainFingerprint);
    QStringList restoredNames;
    for (const QString &object : restored) {
        const int eq = object.indexOf(QLatin1Char('='));
        // Content is compared as well as presence: it names the hash and the tool key, so an
        // object taken from the wrong cache entry fails here.
        QCOMPARE(read(dir + "/" + object.left(eq)), object.mid(eq + 1).toUtf8());
        restoredNames << object.left(eq);
    }
    // The lists must agree in order too: core, then controls, then runtime. A row with no expected
    // objects thereby also proves that nothing was restored.
    QCOMPARE(gates.restored, restoredNames);
    // A restored part is built: the next evaluation compiles nothing more for it.
    const SplitGates again
        = evaluateSplitGates(dir, detectBuildLayout(dir), gateOptions(dir, toolKey));
    // No build runs between the two evaluations, so the second can rely only on what the first
    // left behind when it restored the objects.
    for (const QString &name : restoredNames) {
        if (name == QLatin1String("framework_controls.o"))
            QVERIFY(!again.controls);
        if (name == QLatin1String("framework_runtime.o"))
            QVERIFY(!again.runtime);
    }
}

// When a part's hash file is gone, the evaluation hashes the unit's source and writes the result
// back, so the part still has a hash to be marked with after its compile.
void TestHashFiles::missingPartHashIsTakenFromTheSource()
{
    QTemporaryDir dir;
    writeSplitFolder(dir.path());
    QFile::remove(dir.filePath("framework_core.hash"));
    const SplitGates gates
        = evaluateSplitGates(dir.path(), detectBuildLayout(dir.path()), gateOptions(dir.path()));
    const QString expected = fileContentHash(dir.filePath("generated_framework.cpp"));
    // An unreadable source would give an empty hash, and the comparison below could then pass with
    // two empty strings.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(gates.coreHash, expected);
    QCOMPARE(readTextFileInDir(dir.path(), QStringLiteral("framework_core.hash")), expected);
    // The folder has never been built, so the core is gated even though its hash was only just
    // made.
    QVERIFY(gates.core);
}

// As no window is needed, the tests run under a QCoreApplication. The moc output must be included
// after the class, which it refers to.
QTEST_GUILESS_MAIN(TestHashFiles)
#include "tst_hashfiles.moc"
