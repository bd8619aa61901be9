/*
 * Exercises the built-in command catalogue from finding its file to sharing the result. One group
 * of tests checks the ordered list of candidate paths and that the loader takes the first usable
 * one; a second feeds single JSON files to the parser; a third follows the shared catalogue and
 * the one read afresh from disk. Several tests change state that belongs to the whole process: the
 * developer switch in StdlibLoader, the application folder override, the working folder and the
 * shared catalogue's candidate list. They set it back as they finish, because later tests in the
 * same run would otherwise load from a temporary folder that is gone.
 */
#include "apppaths.h"
#include "catalogue.h"
#include "hostilefiles.h"
#include "stdlibloader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The folder macro is joined to the literal at compile time, so the build must define it as a
// quoted string.
QString fixture(const QString &name)
{
    return QStringLiteral(ZQ_TEST_DATA_DIR "/catalogue/") + name;
}

QByteArray readFixture(const QString &name)
{
    QFile file(fixture(name));
    // A file that cannot be opened gives the same empty array as an empty file. Callers do not
    // test for this, so a lost fixture shows up as a failed check further on.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Creates the parent folders, then replaces whatever the file held. The QFile is closed when the
// function returns, so a caller can read the new content straight away.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    // write() returns the number of bytes taken, or -1 on error, so a partial write counts as
    // failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// QtTest runs the private slots in the order of declaration. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void candidatePathsInOrder();
    void precedence_data();
    void precedence();
    void workingFolderCopyOnlyBehindTheSwitch();
    void recordsOfOneFile();
    void byteOrderMarkIsDropped();
    void filesWithoutNamedRecordsFail_data();
    void filesWithoutNamedRecordsFail();
    void specialFilesArePassedOver();
    void resourceCopyHoldsQuotedRecords();
    void sharedCatalogueLoadsOnceAndResets();
    void currentCatalogueIsWhatTheFilesGiveNow();
};

void TestCatalogue::candidatePathsInOrder()
{
    const QStringList paths = builtinCommandsCandidatePaths(QStringLiteral("/opt/zq/bin"),
                                                            QStringLiteral("/home/u/proj"), true);
    // The ".." parts are compared as plain text, so the function must return them unresolved. The
    // order is also the order of preference: the executable's folder and three levels above it,
    // the working folder, then the resource copy.
    const QStringList expected = {
        QStringLiteral("/opt/zq/bin/resources/commands/builtin_commands.json"),
        QStringLiteral("/opt/zq/bin/../resources/commands/builtin_commands.json"),
        QStringLiteral("/opt/zq/bin/../../resources/commands/builtin_commands.json"),
        QStringLiteral("/opt/zq/bin/../../../resources/commands/builtin_commands.json"),
        QStringLiteral("/home/u/proj/resources/commands/builtin_commands.json"),
        QStringLiteral(":/commands/builtin_commands.json"),
    };
    QCOMPARE(paths, expected);
    // Without the developer switch only the executable's own folder may override the resource
    // copy: a project opened from a hostile working folder cannot redefine the commands.
    QCOMPARE(builtinCommandsCandidatePaths(QStringLiteral("/opt/zq/bin"),
                                           QStringLiteral("/home/u/proj"), false),
             (QStringList {QStringLiteral("/opt/zq/bin/resources/commands/builtin_commands.json"),
                           QStringLiteral(":/commands/builtin_commands.json")}));
    // The overload without arguments takes the switch from the loader singleton instead of a
    // parameter, so the test has to set it first.
    StdlibLoader::instance().setDeveloperFolderSearch(false);
    // The short list is not expected when the environment sets this variable to 1, so the check is
    // left out there.
    if (qEnvironmentVariable("ZQ_STDLIB_DEV_SEARCH") != QLatin1String("1"))
        QCOMPARE(builtinCommandsCandidatePaths().size(), 2);
    StdlibLoader::instance().setDeveloperFolderSearch(true);
    // Four folders from the executable up, one working folder and one resource copy make 6.
    QCOMPARE(builtinCommandsCandidatePaths().size(), 6);
    StdlibLoader::instance().setDeveloperFolderSearch(false);
    // Holds for the short and the long list alike: the resource copy comes last, as the fallback.
    QCOMPARE(builtinCommandsCandidatePaths().last(), builtinCommandsResourcePath());
}

// Loose copies are placed at candidate indexes 0..4 (the four folders from the executable up,
// then the working folder); "chosen" is the index whose file must be used (5: the resource copy).
void TestCatalogue::precedence_data()
{
    QTest::addColumn<QStringList>("placed"); // fixture name per candidate index, "" for none
    QTest::addColumn<int>("chosen");

    // Five empty names mean no file is written, so the search runs through indexes 0 to 4 and ends
    // at 5.
    QTest::newRow("nothing loose") << QStringList {"", "", "", "", ""} << 5;
    QTest::newRow("beside the executable")
        << QStringList {"loose.json", "", "", "", "loose.json"} << 0;
    QTest::newRow("one folder up") << QStringList {"", "loose.json", "", "", ""} << 1;
    QTest::newRow("three up before working folder")
        << QStringList {"", "", "", "loose.json", "loose.json"} << 3;
    QTest::newRow("working folder") << QStringList {"", "", "", "", "loose.json"} << 4;
    // A file that fails to parse must not end the search: index 0 is broken, so index 1 is used.
    QTest::newRow("broken copy passed over")
        << QStringList {"broken.json", "loose.json", "", "", ""} << 1;
    // Valid JSON without a command counts as unusable as well, so the search goes on from index 0
    // past three absent files to index 4.
    QTest::newRow("empty commands passed over")
        << QStringList {"empty_commands.json", "", "", "", "loose.json"} << 4;
    // Fills all five loose places, each with a file unusable in a different way, so that no kind
    // of failure keeps the resource copy from being reached.
    QTest::newRow("all loose copies unusable")
        << QStringList {"broken.json", "no_named.json", "top_level_array.json",
                        "missing_commands.json", "empty_commands.json"}
        << 5;
}

void TestCatalogue::precedence()
{
    QFETCH(QStringList, placed);
    QFETCH(int, chosen);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // The folder is four levels deep so that the climbing candidates stay inside the temporary
    // folder: "../../.." from x/y/z/bin ends at x. No candidate can then pick up a real file of
    // the machine.
    const QString appDir = temp.filePath(QStringLiteral("x/y/z/bin"));
    const QString workDir = temp.filePath(QStringLiteral("work"));
    // The folder must exist even when nothing is placed in it, since a path such as
    // bin/../resources can be opened on Unix only if bin is there.
    QVERIFY(QDir().mkpath(appDir));
    QVERIFY(QDir().mkpath(workDir));
    const QStringList candidates = builtinCommandsCandidatePaths(appDir, workDir, true);
    // "placed" has five entries and the list six, so the loop stops short of index 5, the resource
    // path, which cannot be written.
    for (int i = 0; i < placed.size(); ++i) {
        if (!placed.at(i).isEmpty())
            QVERIFY(writeFile(candidates.at(i), readFixture(placed.at(i))));
    }

    const BuiltinCommandCatalogue catalogue = loadBuiltinCommandCatalogue(candidates);
    // The source path is the candidate string as it was passed in, ".." parts included, so it can
    // be compared without resolving it.
    QCOMPARE(catalogue.sourcePath, candidates.at(chosen));
    QVERIFY(catalogue.isLoaded());
    // The path alone does not prove what was read, so the content is checked too: loose.json
    // yields exactly one command, and that name is absent from the resource copy.
    if (chosen == 5) {
        QVERIFY(catalogue.commands.contains(QStringLiteral("输出")));
        QVERIFY(!catalogue.commands.contains(QStringLiteral("松散命令")));
    } else {
        QCOMPARE(catalogue.commands.keys(), QStringList {QStringLiteral("松散命令")});
    }
}

// The IDE started from a folder that holds a catalogue: the program's own choice reads it only
// behind the developer switch.
void TestCatalogue::workingFolderCopyOnlyBehindTheSwitch()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString appDir = temp.filePath(QStringLiteral("x/y/z/bin"));
    const QString workDir = temp.filePath(QStringLiteral("work"));
    // The application folder is left without a catalogue, so the copy in the working folder is the
    // one loose file that could be found.
    QVERIFY(QDir().mkpath(appDir));
    const QString loose = workDir + QStringLiteral("/resources/commands/builtin_commands.json");
    QVERIFY(writeFile(loose, readFixture(QStringLiteral("loose.json"))));
    // The working folder belongs to the whole process and is kept here so that it can be put back
    // before the temporary folder is deleted.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workDir));
    ZQ::setApplicationDirPathForTests(appDir);

    StdlibLoader &loader = StdlibLoader::instance();
    loader.setDeveloperFolderSearch(false);
    // Both loads use the overload without arguments, which finds its own candidates. The switch is
    // the only thing that changes between them, so a different result must come from it.
    const BuiltinCommandCatalogue plain = loadBuiltinCommandCatalogue();
    loader.setDeveloperFolderSearch(true);
    const BuiltinCommandCatalogue developer = loadBuiltinCommandCatalogue();
    loader.setDeveloperFolderSearch(false);
    // Everything is put back before the first comparison, because a failing QCOMPARE returns from
    // the function at once and would leave the changed state to the tests that follow.
    ZQ::setApplicationDirPathForTests(QString());
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(plain.sourcePath, builtinCommandsResourcePath());
    QVERIFY(!plain.commands.contains(QStringLiteral("松散命令")));
    // The system may report the working folder with symbolic links resolved, so both sides are
    // made canonical first. This needs the file to exist still, as canonicalFilePath() is empty
    // for a missing one.
    QCOMPARE(QFileInfo(developer.sourcePath).canonicalFilePath(),
             QFileInfo(loose).canonicalFilePath());
    QCOMPARE(developer.commands.keys(), QStringList {QStringLiteral("松散命令")});
}

void TestCatalogue::recordsOfOneFile()
{
    BuiltinCommandCatalogue catalogue;
    QVERIFY(parseBuiltinCommandsJson(fixture(QStringLiteral("records.json")), catalogue));
    QCOMPARE(catalogue.sourcePath, fixture(QStringLiteral("records.json")));

    // Unnamed, empty-named and non-object elements are not stored; the repeated name is kept once.
    QCOMPARE(catalogue.commands.size(), 4);
    // The list is one longer than the map because it keeps both records of the repeated name,
    // where the map has one entry per name.
    QCOMPARE(catalogue.records.size(), 5);

    // The call suffix is cut for the look-up name and kept in the written name.
    QVERIFY(catalogue.commands.contains(QStringLiteral("窗口.居中")));
    QVERIFY(!catalogue.commands.contains(QStringLiteral("窗口.居中()")));
    QCOMPARE(catalogue.records.first().writtenName, QStringLiteral("窗口.居中()"));
    QCOMPARE(catalogue.records.first().info.name, QStringLiteral("窗口.居中"));

    // The later record of a repeated name replaces the earlier one in all eight fields.
    const CommandInfo split = catalogue.commands.value(QStringLiteral("文本分割"));
    QCOMPARE(split.category, QStringLiteral("文本函数"));
    QCOMPARE(split.syntax, QStringLiteral("文本分割(文本 内容, 文本 分隔符)"));
    // Fields the later record does not fill must come out empty. A text left over from the earlier
    // record would mean that the two were merged.
    QVERIFY(split.description.isEmpty());
    QVERIFY(split.example.isEmpty());
    QVERIFY(split.note.isEmpty());
    QVERIFY(split.returnType.isEmpty());
    QVERIFY(split.parameters.isEmpty());

    // Values of the wrong type read as empty texts and do not stop the load.
    const CommandInfo value = catalogue.commands.value(QStringLiteral("取值"));
    QVERIFY(value.category.isEmpty());
    QVERIFY(value.description.isEmpty());
    // An unusable element becomes an empty text and keeps its place, so the list has three
    // entries, not one, and the positions of the parameters do not shift.
    QCOMPARE(value.parameters, (QStringList {QStringLiteral("值: 一个"), QString(), QString()}));

    // The keys beyond the documentation are kept for the readers that need them.
    const BuiltinCommandRecord &constant = catalogue.records.last();
    QCOMPARE(constant.info.name, QStringLiteral("#编码_UTF8"));
    QCOMPARE(constant.type, QStringLiteral("constant"));
    QCOMPARE(constant.cppFunction, QStringLiteral("ZQ_Utf8"));
    QCOMPARE(constant.aliases, QStringList {QStringLiteral("UTF8编码")});
}

void TestCatalogue::byteOrderMarkIsDropped()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("bom.json"));
    QVERIFY(
        writeFile(path, QByteArray("\xEF\xBB\xBF") + readFixture(QStringLiteral("records.json"))));

    BuiltinCommandCatalogue withMark;
    BuiltinCommandCatalogue without;
    QVERIFY(parseBuiltinCommandsJson(path, withMark));
    QVERIFY(parseBuiltinCommandsJson(fixture(QStringLiteral("records.json")), without));
    QCOMPARE(withMark.commands.keys(), without.commands.keys());
    QCOMPARE(withMark.records.size(), without.records.size());
}

void TestCatalogue::filesWithoutNamedRecordsFail_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("warning");

    QTest::newRow("missing file") << fixture(QStringLiteral("absent.json"))
                                  << QStringLiteral("CommandLibrary: Cannot open file: ")
            + fixture(QStringLiteral("absent.json"));
    // Gives just the start of the message, since the details of the parse error follow it.
    QTest::newRow("broken JSON") << fixture(QStringLiteral("broken.json"))
                                 << QStringLiteral("CommandLibrary: JSON parse error:");
    const QString noNamed = QStringLiteral("CommandLibrary: No named command in file: ");
    // All four files are readable JSON, so they must end in the "no named command" warning and not
    // in a parse error, even when the top level is an array. The file name doubles as the row
    // name.
    for (const char *name :
         {"empty_commands.json", "missing_commands.json", "no_named.json", "top_level_array.json"})
        QTest::newRow(name) << fixture(QLatin1String(name))
                            << noNamed + fixture(QLatin1String(name));
}

void TestCatalogue::filesWithoutNamedRecordsFail()
{
    QFETCH(QString, path);
    QFETCH(QString, warning);

    // Anchored at the start but open at the end, so a row may give a prefix. The text is escaped
    // because paths contain dots and other characters with a meaning in a pattern.
    const QRegularExpression expectedWarning(QLatin1Char('^')
                                             + QRegularExpression::escape(warning));
    // ignoreMessage() also demands the message: the test fails if it never arrives. One call
    // covers one message, which is why the load further down registers it again.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, expectedWarning);
    BuiltinCommandCatalogue catalogue;
    // A value from an earlier load is planted to prove that a failed parse clears the catalogue it
    // is given and does not leave it half old.
    catalogue.sourcePath = QStringLiteral("stale");
    QVERIFY(!parseBuiltinCommandsJson(path, catalogue));
    QVERIFY(!catalogue.isLoaded());
    QVERIFY(catalogue.records.isEmpty());
    QVERIFY(catalogue.sourcePath.isEmpty());

    // As the only candidate it leaves nothing loaded and says so (a missing loose file is not
    // even opened).
    if (!warning.isEmpty() && QFileInfo::exists(path))
        QTest::ignoreMessage(QtWarningMsg, expectedWarning);
    QTest::ignoreMessage(QtWarningMsg, "CommandLibrary: Failed to load builtin commands from JSON");
    const BuiltinCommandCatalogue none = loadBuiltinCommandCatalogue(QStringList {path});
    QVERIFY(!none.isLoaded());
}

void TestCatalogue::specialFilesArePassedOver()
{
    // A FIFO at a candidate path used to block the shared catalogue's loader forever (while it
    // held its lock); a link to /dev/zero made it read without end.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString fifo = temp.filePath(QStringLiteral("fifo.json"));
    const QString zero = temp.filePath(QStringLiteral("zero.json"));
    // The skip comes before the shared catalogue is touched, so there is nothing to put back on
    // this way out.
    if (!ZQTest::makeFifo(fifo))
        QSKIP("this system cannot make a FIFO");
    QVERIFY(ZQTest::makeLink(QStringLiteral("/dev/zero"), zero));
    // Both files must be refused with the warning for a file that cannot be opened. The messages
    // are registered before the load that emits them.
    for (const QString &path : {fifo, zero})
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("CommandLibrary: Cannot open file: ") + path));
    // The resource copy stands last so that the load can still succeed once both special files
    // have been refused.
    resetBuiltinCommandCatalogueForTests({fifo, zero, builtinCommandsResourcePath()});
    QCOMPARE(builtinCommandCatalogue().sourcePath, builtinCommandsResourcePath());
    // Drops the test's own list, so the next use of the shared catalogue goes back to the default
    // candidates.
    resetBuiltinCommandCatalogueForTests();
}

void TestCatalogue::resourceCopyHoldsQuotedRecords()
{
    BuiltinCommandCatalogue catalogue;
    // The resource is parsed by its path, without the candidate search, so no loose file can take
    // its place here.
    QVERIFY(parseBuiltinCommandsJson(builtinCommandsResourcePath(), catalogue));

    // value() gives a default record for an unknown name, so a command missing from the resource
    // shows up as a failed field comparison below.
    const CommandInfo output = catalogue.commands.value(QStringLiteral("输出"));
    QCOMPARE(output.category, QStringLiteral("基础命令"));
    QCOMPARE(output.syntax, QStringLiteral("输出(通用 内容1, [通用 内容2], ...)"));
    QCOMPARE(output.returnType, QStringLiteral("无"));
    QCOMPARE(output.parameters.size(), 1);

    QCOMPARE(catalogue.commands.value(QStringLiteral("#编码_UTF8")).returnType,
             QStringLiteral("整数"));
    QCOMPARE(catalogue.commands.value(QStringLiteral("按钮.标题")).syntax,
             QStringLiteral("按钮1.标题\n按钮1.标题 = 文本值"));
    QCOMPARE(catalogue.commands.value(QStringLiteral("窗口.居中")).syntax,
             QStringLiteral("主窗口.居中()"));
    QCOMPARE(catalogue.commands.value(QStringLiteral("列表视图.单击")).parameters.size(), 2);
    QCOMPARE(catalogue.commands.value(QStringLiteral("文本格式化")).returnType,
             QStringLiteral("文本: 格式化后的结果"));
    QVERIFY(catalogue.commands.contains(QStringLiteral("弹窗")));
    // The function name is kept in the record and not in the CommandInfo that the map returns, so
    // the list has to be searched. The return type checked above already shows that this command
    // exists, so the loop cannot pass for want of a match.
    for (const BuiltinCommandRecord &record : catalogue.records) {
        if (record.info.name == QStringLiteral("文本格式化"))
            QCOMPARE(record.cppFunction, QStringLiteral("ZQ_StrFormat"));
    }
}

void TestCatalogue::sharedCatalogueLoadsOnceAndResets()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString path = temp.filePath(QStringLiteral("resources/commands/builtin_commands.json"));
    QVERIFY(writeFile(path, readFixture(QStringLiteral("loose.json"))));

    // Installs a list with the loose file ahead of the resource copy, so the first access must
    // pick the loose one.
    resetBuiltinCommandCatalogueForTests(QStringList {path, builtinCommandsResourcePath()});
    QCOMPARE(builtinCommandCatalogue().sourcePath, path);

    // Changes on disk after the first load are not seen until a reset.
    QVERIFY(QFile::remove(path));
    QCOMPARE(builtinCommandCatalogue().sourcePath, path);
    QVERIFY(builtinCommandCatalogue().commands.contains(QStringLiteral("松散命令")));

    // The same list is given again, but its first file is now gone, so the new load falls through
    // to the resource copy.
    resetBuiltinCommandCatalogueForTests(QStringList {path, builtinCommandsResourcePath()});
    QCOMPARE(builtinCommandCatalogue().sourcePath, builtinCommandsResourcePath());
    resetBuiltinCommandCatalogueForTests();
}

void TestCatalogue::currentCatalogueIsWhatTheFilesGiveNow()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString appDir = temp.filePath(QStringLiteral("bin"));
    // This is the candidate directly below the application folder, which counts even with the
    // developer switch off.
    const QString loose = appDir + QStringLiteral("/resources/commands/builtin_commands.json");
    QVERIFY(writeFile(loose, readFixture(QStringLiteral("loose.json"))));
    ZQ::setApplicationDirPathForTests(appDir);
    StdlibLoader::instance().setDeveloperFolderSearch(false);
    // The reset follows the override and the switch, so that the next load works out its default
    // candidates from the temporary folder.
    resetBuiltinCommandCatalogueForTests();

    // The shared catalogue read from the same file serves as it is.
    QCOMPARE(builtinCommandCatalogue().sourcePath, loose);
    BuiltinCommandCatalogue current = currentBuiltinCommandCatalogue();
    QCOMPARE(current.sourcePath, loose);
    QCOMPARE(current.commands.keys(), loadBuiltinCommandCatalogue().commands.keys());

    // A rewritten loose file is read again; the shared catalogue keeps what it read.
    QVERIFY(writeFile(loose,
                      R"json({"commands": [{"name": "新命令", "category": "基础命令"},
                                          {"name": "另一命令", "category": "基础命令"}]})json"));
    current = currentBuiltinCommandCatalogue();
    // The names come back sorted, not in file order: 另 (U+53E6) comes before 新 (U+65B0), although
    // the file lists them the other way round.
    QCOMPARE(current.commands.keys(),
             (QStringList {QStringLiteral("另一命令"), QStringLiteral("新命令")}));
    QVERIFY(builtinCommandCatalogue().commands.contains(QStringLiteral("松散命令")));

    // Without the loose file the resource copy is the catalogue of now.
    QVERIFY(QFile::remove(loose));
    current = currentBuiltinCommandCatalogue();
    QCOMPARE(current.sourcePath, builtinCommandsResourcePath());
    QCOMPARE(current.commands.keys(), loadBuiltinCommandCatalogue().commands.keys());

    // The override goes first and the reset second, so the catalogue read from the temporary
    // folder is discarded and a later load starts from the regular application folder.
    ZQ::setApplicationDirPathForTests(QString());
    resetBuiltinCommandCatalogueForTests();
}

// Generates a main() with a QCoreApplication, so the tests run without a display. The moc output
// is included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
