#include "hostilefiles.h"
#include "snippetmanager.h"
#include "stdlibtestsupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using StdlibTest::LogCapture;
using StdlibTest::writeFile;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList namesOf(const QList<CodeSnippet> &list)
{
    QStringList names;
    for (const CodeSnippet &s : list)
        names << s.name;
    return names;
}

CodeSnippet userSnippet(const QString &name, const QString &content = QStringLiteral("输出(1)"))
{
    CodeSnippet s;
    s.name = name;
    s.content = content;
    s.category = QStringLiteral("其他");
    return s;
}

const QStringList kBuiltInNames = {
    QStringLiteral("HTTP下载模板"), QStringLiteral("for循环"),      QStringLiteral("if判断"),
    QStringLiteral("while循环"),    QStringLiteral("函数定义"),     QStringLiteral("区域截图模板"),
    QStringLiteral("取文本"),       QStringLiteral("启动线程模板"), QStringLiteral("定时器模板"),
    QStringLiteral("提交任务模板"), QStringLiteral("数组遍历"),     QStringLiteral("设置文本"),
};

} // namespace

class TestSnippets : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStartHoldsBuiltInsAndWritesEmptyArray();
    void changesAreWrittenInTheIndentedFormat();
    void lenientLoadSkipsNamelessElements();
    void userRecordNamedLikeBuiltInIsReplacedAtStart();
    void addAndRemoveRules();
    void updateMovesRenamedRecord_data();
    void updateMovesRenamedRecord();
    void importReplacesBuiltInsAsUserRecords();
    void importFailures_data();
    void importFailures();
    void exportChoosesRecords();
    void searchIgnoresCaseButNotShortcut();
    void damagedFileIsNeverOverwritten();
    void secondStoreReadsChanges();
    void unwritableFileKeepsChangeInMemory();
    void fullDiskKeepsTheWrittenFile();

private:
    QString path(const QString &name = QStringLiteral("snippets.json")) const
    {
        return m_dir->filePath(name);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSnippets::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSnippets::firstStartHoldsBuiltInsAndWritesEmptyArray()
{
    SnippetManager store(path());
    QCOMPARE(namesOf(store.allSnippets()), kBuiltInNames);
    QCOMPARE(readAll(path()), QByteArray("[\n]\n"));

    QStringList categories = store.categories();
    categories.sort();
    QStringList expected = {QStringLiteral("常用"), QStringLiteral("线程"), QStringLiteral("网络"),
                            QStringLiteral("界面"), QStringLiteral("图形")};
    expected.sort();
    QCOMPARE(categories, expected);

    const CodeSnippet loop = store.snippet(QStringLiteral("for循环"));
    QVERIFY(loop.isBuiltIn);
    QCOMPARE(loop.content, QStringLiteral("循环 (整数 i = 0, i < 10, i++) {\n    \n}"));
    QCOMPARE(loop.description, QStringLiteral("标准的for循环模板"));
    QCOMPARE(store.snippet(QStringLiteral("设置文本")).content,
             QStringLiteral("文本框1.文本 = \"内容\""));
    QVERIFY(store.snippet(QStringLiteral("HTTP下载模板"))
                .content.endsWith(QStringLiteral(", \"D:/下载/file.zip\", &下载进度)")));
    QCOMPARE(store.snippet(QStringLiteral("没有")), CodeSnippet());
}

void TestSnippets::changesAreWrittenInTheIndentedFormat()
{
    SnippetManager store(path());
    QSignalSpy changed(&store, &SnippetManager::snippetsChanged);
    CodeSnippet s;
    s.name = QStringLiteral("问候");
    s.content = QStringLiteral("输出(\"你好\")\n输出(2)");
    s.category = QStringLiteral("常用");
    s.shortcut = QStringLiteral("Ctrl+1");
    QVERIFY(store.addSnippet(s));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(readAll(path()), QByteArray(R"json([
    {
        "category": "常用",
        "content": "输出(\"你好\")\n输出(2)",
        "description": "",
        "isBuiltIn": false,
        "name": "问候",
        "shortcut": "Ctrl+1"
    }
]
)json"));
}

void TestSnippets::lenientLoadSkipsNamelessElements()
{
    writeFile(path(), R"([
        {"content": "x"},
        {"name": "", "content": "y"},
        42,
        {"name": "locked", "content": "z", "isBuiltIn": true},
        {"name": "loose", "content": 7, "category": ["a"], "isBuiltIn": "yes", "extra": 1}
    ])");
    SnippetManager store(QString {});
    QVERIFY(store.loadSnippets(path()));
    QCOMPARE(store.allSnippets().size(), kBuiltInNames.size() + 2);

    const CodeSnippet loose = store.snippet(QStringLiteral("loose"));
    QCOMPARE(loose.content, QString());
    QCOMPARE(loose.category, QString());
    QVERIFY(!loose.isBuiltIn);

    // A record the file marks as built in is one: it stays, and no write carries it.
    QVERIFY(store.snippet(QStringLiteral("locked")).isBuiltIn);
    QVERIFY(!store.removeSnippet(QStringLiteral("locked")));
    const QString out = path(QStringLiteral("out.json"));
    QVERIFY(store.saveSnippets(out));
    const QByteArray written = readAll(out);
    QVERIFY(written.contains("\"loose\""));
    QVERIFY(!written.contains("locked"));
}

void TestSnippets::userRecordNamedLikeBuiltInIsReplacedAtStart()
{
    writeFile(path(), R"([{"name": "for循环", "content": "mine"}, {"name": "b", "content": "c"}])");
    SnippetManager store(path());
    QVERIFY(store.snippet(QStringLiteral("for循环")).isBuiltIn);
    QVERIFY(store.snippet(QStringLiteral("for循环")).content.startsWith(QStringLiteral("循环")));
    // The start-up write keeps only the user's own records.
    const QByteArray written = readAll(path());
    QVERIFY(written.contains("\"b\""));
    QVERIFY(!written.contains("for循环"));
}

void TestSnippets::addAndRemoveRules()
{
    SnippetManager store(path());
    QSignalSpy changed(&store, &SnippetManager::snippetsChanged);
    QVERIFY(!store.addSnippet(userSnippet(QString())));
    QCOMPARE(changed.count(), 0);

    QVERIFY(store.addSnippet(userSnippet(QStringLiteral("a"))));
    QVERIFY(store.addSnippet(userSnippet(QStringLiteral("a"), QStringLiteral("second"))));
    QCOMPARE(store.snippet(QStringLiteral("a")).content, QStringLiteral("second"));

    QVERIFY(!store.removeSnippet(QStringLiteral("for循环")));
    QVERIFY(!store.removeSnippet(QStringLiteral("nothing")));
    QCOMPARE(changed.count(), 2);
    QVERIFY(store.removeSnippet(QStringLiteral("a")));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(readAll(path()), QByteArray("[\n]\n"));
}

void TestSnippets::updateMovesRenamedRecord_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("userNames"); // after the update

    const QStringList both = {QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("same name") << "a"
                               << "a" << true << both;
    QTest::newRow("rename") << "a"
                            << "c" << true << QStringList {"b", "c"};
    QTest::newRow("taken name") << "a"
                                << "b" << false << both;
    QTest::newRow("empty name") << "a"
                                << "" << false << both;
    QTest::newRow("not stored") << "x"
                                << "x" << false << both;
}

void TestSnippets::updateMovesRenamedRecord()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, accepted);
    QFETCH(QStringList, userNames);

    SnippetManager store(path());
    QVERIFY(store.addSnippet(userSnippet(QStringLiteral("a"), QStringLiteral("old"))));
    QVERIFY(store.addSnippet(userSnippet(QStringLiteral("b"))));
    const QByteArray before = readAll(path());
    QSignalSpy changed(&store, &SnippetManager::snippetsChanged);

    QCOMPARE(store.updateSnippet(from, userSnippet(to, QStringLiteral("new"))), accepted);
    QCOMPARE(changed.count(), accepted ? 1 : 0);
    QStringList names = namesOf(store.allSnippets());
    for (const QString &builtIn : kBuiltInNames)
        names.removeOne(builtIn);
    QCOMPARE(names, userNames);
    if (accepted) {
        QCOMPARE(store.snippet(to).content, QStringLiteral("new"));
        SnippetManager reread(path());
        QCOMPARE(reread.snippet(to).content, QStringLiteral("new"));
    } else {
        QCOMPARE(store.snippet(QStringLiteral("a")).content, QStringLiteral("old"));
        QCOMPARE(readAll(path()), before);
    }
}

void TestSnippets::importReplacesBuiltInsAsUserRecords()
{
    const QString importFile = path(QStringLiteral("import.json"));
    writeFile(importFile,
              R"([{"name": "for循环", "content": "mine", "isBuiltIn": true}, {"content": "x"}])");
    {
        SnippetManager store(path());
        QSignalSpy changed(&store, &SnippetManager::snippetsChanged);
        QVERIFY(store.importSnippets(importFile));
        QCOMPARE(changed.count(), 1);
        const CodeSnippet imported = store.snippet(QStringLiteral("for循环"));
        QCOMPARE(imported.content, QStringLiteral("mine"));
        QVERIFY(!imported.isBuiltIn);
        // The import is on disk at once.
        QVERIFY(readAll(path()).contains("mine"));
    }
    // The next start puts the built-in back, and the user's copy leaves the file.
    SnippetManager next(path());
    QVERIFY(next.snippet(QStringLiteral("for循环")).isBuiltIn);
    QVERIFY(!readAll(path()).contains("mine"));
}

void TestSnippets::importFailures_data()
{
    QTest::addColumn<QByteArray>("content"); // "" for no file at all
    QTest::addColumn<QString>("warning");
    QTest::newRow("missing file") << QByteArray() << "Failed to open file for import:";
    QTest::newRow("object") << QByteArray(R"({"name": "a"})")
                            << "Invalid snippets file format for import:";
    QTest::newRow("broken text") << QByteArray("[{") << "Invalid snippets file format for import:";
    QTest::newRow("empty array") << QByteArray("[]") << QString();
    QTest::newRow("nameless elements") << QByteArray(R"([{"content": "a"}, 3, "s"])") << QString();
}

void TestSnippets::importFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, warning);
    const QString importFile = path(QStringLiteral("import.json"));
    if (!content.isEmpty())
        writeFile(importFile, content);
    SnippetManager store(path());
    QSignalSpy changed(&store, &SnippetManager::snippetsChanged);
    LogCapture log;
    QVERIFY(!store.importSnippets(importFile));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(store.allSnippets().size(), kBuiltInNames.size());
    if (warning.isEmpty())
        QCOMPARE(log.lines(), QStringList());
    else
        QCOMPARE(log.lines(), QStringList {warning + QLatin1Char(' ') + importFile});
}

void TestSnippets::exportChoosesRecords()
{
    SnippetManager store(path());
    const QString out = path(QStringLiteral("export.json"));
    QVERIFY(!store.exportSnippets(out, {}));
    QVERIFY(!QFile::exists(out));
    QVERIFY(!store.exportSnippets(out, {QStringLiteral("nothing")}));
    QVERIFY(!QFile::exists(out));

    QVERIFY(store.exportSnippets(out, {QStringLiteral("取文本"), QStringLiteral("nothing")}));
    QCOMPARE(readAll(out), QByteArray(R"json([
    {
        "category": "界面",
        "content": "文本框1.文本",
        "description": "获取文本框内容",
        "isBuiltIn": true,
        "name": "取文本",
        "shortcut": ""
    }
]
)json"));

    // With no names: the user's records in name order, in the list's order otherwise.
    QVERIFY(store.addSnippet(userSnippet(QStringLiteral("b"))));
    QVERIFY(store.addSnippet(userSnippet(QStringLiteral("a"))));
    QVERIFY(store.exportSnippets(out, {}));
    SnippetManager reader(QString {});
    QVERIFY(reader.loadSnippets(out));
    QCOMPARE(reader.allSnippets().size(), kBuiltInNames.size() + 2);
    QVERIFY(store.exportSnippets(out, {QStringLiteral("b"), QStringLiteral("a")}));
    const QByteArray ordered = readAll(out);
    QVERIFY(ordered.indexOf("\"b\"") < ordered.indexOf("\"a\""));
}

void TestSnippets::searchIgnoresCaseButNotShortcut()
{
    SnippetManager store(path());
    QCOMPARE(namesOf(store.searchSnippets(QStringLiteral("FOR"))),
             QStringList {QStringLiteral("for循环")});
    QCOMPARE(namesOf(store.searchSnippets(QString())), kBuiltInNames);

    CodeSnippet s = userSnippet(QStringLiteral("z"));
    s.shortcut = QStringLiteral("unique-key");
    s.description = QStringLiteral("Ωmega");
    QVERIFY(store.addSnippet(s));
    QVERIFY(store.searchSnippets(QStringLiteral("unique")).isEmpty());
    QCOMPARE(namesOf(store.searchSnippets(QStringLiteral("ωMEGA"))), QStringList {"z"});
    // Category hits count too.
    QCOMPARE(store.searchSnippets(QStringLiteral("线程")).size(), 3);
}

void TestSnippets::damagedFileIsNeverOverwritten()
{
    const QByteArray damaged = R"({"name": "a", "content": "my work"})";
    writeFile(path(), damaged);
    LogCapture log;
    SnippetManager store(path());
    QCOMPARE(log.count(QStringLiteral("Invalid snippets file format: ") + path()), 1);
    QCOMPARE(store.allSnippets().size(), kBuiltInNames.size());
    QVERIFY(store.addSnippet(userSnippet(QStringLiteral("new"))));
    QVERIFY(store.snippet(QStringLiteral("new")).isBuiltIn == false);
    QCOMPARE(readAll(path()), damaged);
    QVERIFY(log.count(QStringLiteral("not overwritten")) >= 1);

    // An empty file holds nothing to keep.
    writeFile(path(), QByteArray());
    QVERIFY(store.addSnippet(userSnippet(QStringLiteral("new2"))));
    QVERIFY(readAll(path()).contains("new2"));
}

void TestSnippets::secondStoreReadsChanges()
{
    SnippetManager first(path());
    QVERIFY(first.addSnippet(userSnippet(QStringLiteral("a"), QStringLiteral("one"))));
    QVERIFY(first.addSnippet(userSnippet(QStringLiteral("b"))));
    QVERIFY(first.updateSnippet(QStringLiteral("a"), userSnippet(QStringLiteral("c"))));
    QVERIFY(first.removeSnippet(QStringLiteral("b")));

    SnippetManager second(path());
    QCOMPARE(second.snippet(QStringLiteral("c")), userSnippet(QStringLiteral("c")));
    QVERIFY(second.snippet(QStringLiteral("a")).name.isEmpty());
    QVERIFY(second.snippet(QStringLiteral("b")).name.isEmpty());
}

void TestSnippets::unwritableFileKeepsChangeInMemory()
{
    // A path below a plain file cannot be written, not even by root.
    writeFile(path(QStringLiteral("plain")), "x");
    const QString blocked = path(QStringLiteral("plain/snippets.json"));
    LogCapture log;
    SnippetManager store(blocked);
    QVERIFY(store.addSnippet(userSnippet(QStringLiteral("a"))));
    QCOMPARE(store.snippet(QStringLiteral("a")).name, QStringLiteral("a"));
    QVERIFY(log.count(QStringLiteral("Failed to open file for writing: ") + blocked) >= 1);
}

void TestSnippets::fullDiskKeepsTheWrittenFile()
{
    ZQTest::FullDisk disk;
    ZQ_REQUIRE_FULL_DISK(disk);
    const QString file = disk.path() + QStringLiteral("/snippets.json");
    SnippetManager store(file);
    QVERIFY(store.addSnippet(userSnippet(QStringLiteral("a"))));
    const QByteArray written = readAll(file);
    QVERIFY(written.contains("\"a\""));

    QVERIFY(disk.fill());
    LogCapture log;
    QVERIFY(store.addSnippet(userSnippet(QStringLiteral("b"))));
    QCOMPARE(readAll(file), written);
    QVERIFY(log.count(QStringLiteral("Failed to open file for writing: ") + file) >= 1);
    QVERIFY(!store.saveSnippets(file));
    QCOMPARE(readAll(file), written);
}

QTEST_GUILESS_MAIN(TestSnippets)
#include "tst_snippets.moc"
