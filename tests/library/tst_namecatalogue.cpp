/*
 * Checks the name lists that combine the built-in tables with a catalogue JSON file: keywords,
 * command names and "#" constants. Two process-wide stores lie behind them, the command catalogue
 * read from candidate paths and the name catalogue filled from it once. fillFrom() resets both and
 * fills them from chosen fixtures, and cleanup() resets them after each test so that no candidates
 * carry over. In the filled lists the built-in names come first and the file's new names follow in
 * file order, so the tests compare the two parts separately.
 */
#include "catalogue.h"
#include "namecatalogue.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(ZQ_TEST_DATA_DIR "/catalogue/") + name;
}

// Used to find duplicates, by comparing the set's size with the list's, and for subset and overlap
// checks.
QSet<QString> toSet(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

// Fills the name catalogue afresh from exactly these catalogue candidates.
const BuiltinNameCatalogue &fillFrom(const QStringList &candidates)
{
    // Both resets are needed. The name catalogue is filled only once, so without its own reset it
    // would keep the names of the previous candidates. The result refers to the shared object, so
    // it must not be relied on after another reset.
    resetBuiltinCommandCatalogueForTests(candidates);
    resetBuiltinNameCatalogueForTests();
    ensureBuiltinCommandCatalogue();
    return builtinNameCatalogue();
}

} // namespace

class TestNameCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void keywordList();
    void builtinNameList();
    void namesOfTheCatalogueFile();
    void unusableFileLeavesBuiltinNamesAndIsNotRetried_data();
    void unusableFileLeavesBuiltinNamesAndIsNotRetried();
    void brokenLooseCopyDoesNotHideTheNextOne();
    void programCatalogueIsRead();
    void plainCommandNamesHoldNoKeywordNorConstant();
    void catalogueConstantNamesInFileOrder();
};

void TestNameCatalogue::cleanup()
{
    // QtTest calls this after every test function and every data row, also when one failed.
    resetBuiltinCommandCatalogueForTests();
    resetBuiltinNameCatalogueForTests();
}

void TestNameCatalogue::keywordList()
{
    const QStringList keywords = languageKeywords();
    // Equal sizes for the list and the set mean that no keyword is listed twice. The positions
    // checked below pin the order as well.
    QCOMPARE(keywords.size(), 40);
    QCOMPARE(toSet(keywords).size(), 40);
    QCOMPARE(keywords.first(), QStringLiteral("变量"));
    QCOMPARE(keywords.at(17), QStringLiteral("否则如果"));
    QCOMPARE(keywords.last(), QStringLiteral("模块"));
    // Where the editor's list and the lexer's keywords part ways.
    for (const char16_t *word : {u"常量", u"子程序", u"保护", u"空值", u"导入", u"模块"})
        QVERIFY2(keywords.contains(QString::fromUtf16(word)), qPrintable(QString::fromUtf16(word)));
    for (const char16_t *word : {u"拖放类", u"属性", u"方法", u"分支", u"默认", u"且", u"或"})
        QVERIFY2(!keywords.contains(QString::fromUtf16(word)),
                 qPrintable(QString::fromUtf16(word)));
}

void TestNameCatalogue::builtinNameList()
{
    const QStringList names = builtinCommandNames();
    QCOMPARE(names.size(), 716);
    QCOMPARE(toSet(names).size(), 716);
    // Counts the "#" names: 255 of them and 461 others make up the 716.
    int constants = 0;
    for (const QString &name : names) {
        QVERIFY(!name.isEmpty());
        QCOMPARE(name.trimmed(), name);
        if (name.startsWith(QLatin1Char('#')))
            ++constants;
    }
    QCOMPARE(constants, 255);
    QCOMPARE(names.size() - constants, 461);
    QCOMPARE(names.first(), QStringLiteral("输出"));
    QCOMPARE(names.last(), QStringLiteral("#全屏"));
    QCOMPARE(names.indexOf(QStringLiteral("#秒")), names.indexOf(QStringLiteral("空格")) + 1);
    // The built-in table has this name without "#". The fixture's #编码_UTF8 therefore counts as a
    // new constant further down, not as a repetition.
    QVERIFY(names.contains(QStringLiteral("编码_UTF8")));
    QVERIFY(!names.contains(QStringLiteral("#编码_UTF8")));
    QVERIFY(!names.contains(QStringLiteral("如果")));
}

void TestNameCatalogue::namesOfTheCatalogueFile()
{
    const BuiltinNameCatalogue &catalogue = fillFrom({fixture(QStringLiteral("names.json"))});
    const QStringList builtins = builtinCommandNames();
    QVERIFY(catalogue.loaded);

    // The fixture adds seven names to allNames. commandNames leaves out its two "#" names, which
    // makes five, and extraCommandNames also leaves out the keywords 变量 and 如果, which makes three.
    // The two constants go to extraConstantNames.
    QCOMPARE(catalogue.allNames.mid(0, builtins.size()), builtins);
    QCOMPARE(catalogue.allNames.mid(builtins.size()),
             (QStringList {QStringLiteral("新命令"), QStringLiteral("变量"),
                           QStringLiteral("#编码_UTF8"), QStringLiteral("窗口.居中()"),
                           QStringLiteral("#新常量"), QStringLiteral("如果"),
                           QStringLiteral("按钮.标题")}));
    QCOMPARE(catalogue.commandNames.mid(0, builtins.size()), builtins);
    QCOMPARE(catalogue.commandNames.mid(builtins.size()),
             (QStringList {QStringLiteral("新命令"), QStringLiteral("变量"),
                           QStringLiteral("窗口.居中()"), QStringLiteral("如果"),
                           QStringLiteral("按钮.标题")}));
    QCOMPARE(catalogue.extraCommandNames,
             (QStringList {QStringLiteral("新命令"), QStringLiteral("窗口.居中()"),
                           QStringLiteral("按钮.标题")}));
    QCOMPARE(catalogue.extraConstantNames,
             (QStringList {QStringLiteral("#编码_UTF8"), QStringLiteral("#新常量")}));

    // The invariants every reader relies on.
    for (const QStringList *list : {&catalogue.allNames, &catalogue.commandNames,
                                    &catalogue.extraCommandNames, &catalogue.extraConstantNames})
        QCOMPARE(toSet(*list).size(), list->size());
    // QSet::contains with a set asks whether it is a subset, so each command name must also be in
    // allNames.
    QVERIFY(toSet(catalogue.allNames).contains(toSet(catalogue.commandNames)));
    QVERIFY(!toSet(catalogue.extraCommandNames).intersects(toSet(builtins)));
    QVERIFY(!toSet(catalogue.extraConstantNames).intersects(toSet(builtins)));
}

void TestNameCatalogue::unusableFileLeavesBuiltinNamesAndIsNotRetried_data()
{
    QTest::addColumn<QString>("file");
    // Only the broken file gives a parse warning ahead of the general one. The other rows fail
    // without it, and announcing it there would fail the test.
    QTest::addColumn<bool>("parseError");
    QTest::newRow("broken JSON") << QStringLiteral("broken.json") << true;
    QTest::newRow("empty commands") << QStringLiteral("empty_commands.json") << false;
    QTest::newRow("top level array") << QStringLiteral("top_level_array.json") << false;
    QTest::newRow("no such file") << QStringLiteral("absent.json") << false;
}

void TestNameCatalogue::unusableFileLeavesBuiltinNamesAndIsNotRetried()
{
    QFETCH(QString, file);
    QFETCH(bool, parseError);
    if (parseError)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("JSON parse error")));
    QTest::ignoreMessage(QtWarningMsg, "CommandLibrary: Failed to load builtin commands from JSON");
    const BuiltinNameCatalogue &catalogue = fillFrom({fixture(file)});
    // loaded says that the fill has taken place, not that a file was usable. It is true even for a
    // file that does not exist, and the lists then hold just the built-in names.
    QVERIFY(catalogue.loaded);
    QCOMPARE(catalogue.allNames, builtinCommandNames());
    QCOMPARE(catalogue.commandNames, builtinCommandNames());
    QVERIFY(catalogue.extraCommandNames.isEmpty());
    QVERIFY(catalogue.extraConstantNames.isEmpty());

    // A usable file appearing later is not picked up: the fill happens once.
    resetBuiltinCommandCatalogueForTests({fixture(QStringLiteral("names.json"))});
    // The command catalogue can now read a good file, but the name catalogue was deliberately not
    // reset, so it must stay at the 716 built-in names.
    ensureBuiltinCommandCatalogue();
    QCOMPARE(builtinNameCatalogue().allNames.size(), 716);
}

// The command library panel passes over a loose copy it cannot use; the name catalogue reads the
// file the panel reads, so a broken copy does not hide the good one behind it.
void TestNameCatalogue::brokenLooseCopyDoesNotHideTheNextOne()
{
    // Only the parse warning is announced. The "Failed to load" warning belongs to the case where
    // no candidate is usable, and here the second one is.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("JSON parse error")));
    const BuiltinNameCatalogue &catalogue
        = fillFrom({fixture(QStringLiteral("broken.json")), fixture(QStringLiteral("names.json"))});
    QCOMPARE(builtinCommandCatalogue().sourcePath, fixture(QStringLiteral("names.json")));
    QVERIFY(catalogue.extraCommandNames.contains(QStringLiteral("新命令")));
}

void TestNameCatalogue::programCatalogueIsRead()
{
    // Called without candidates, the reset goes back to the program's own catalogue in place of a
    // fixture.
    resetBuiltinCommandCatalogueForTests();
    resetBuiltinNameCatalogueForTests();
    ensureBuiltinCommandCatalogue();
    const BuiltinNameCatalogue &catalogue = builtinNameCatalogue();
    QVERIFY(catalogue.allNames.contains(QStringLiteral("#编码_UTF8")));
    QVERIFY(catalogue.commandNames.contains(QStringLiteral("列表视图.单击")));
    QVERIFY(catalogue.commandNames.contains(QStringLiteral("窗口.居中()")));
    QVERIFY(!catalogue.commandNames.contains(QStringLiteral("#编码_UTF8")));
}

void TestNameCatalogue::plainCommandNamesHoldNoKeywordNorConstant()
{
    // plainCommandNames() takes no argument and reads the shared catalogue, so the fixture has to
    // be filled in first.
    const BuiltinNameCatalogue &catalogue = fillFrom({fixture(QStringLiteral("names.json"))});
    const QStringList plain = plainCommandNames();
    const QSet<QString> keywords = toSet(languageKeywords());
    for (const QString &name : plain) {
        QVERIFY2(!name.startsWith(QLatin1Char('#')), qPrintable(name));
        QVERIFY2(!keywords.contains(name), qPrintable(name));
    }
    // The command names in their order, with the keywords 变量 and 如果 and the 255 built-in "#"
    // names left out.
    QCOMPARE(plain.size(), catalogue.commandNames.size() - 255 - 2);
    // In numbers, the 716 built-in names and five from the file give 721. Taking off 255 constants
    // and two keywords leaves 464.
    QCOMPARE(plain.first(), QStringLiteral("输出"));
    QCOMPARE(plain.mid(plain.size() - 3),
             (QStringList {QStringLiteral("新命令"), QStringLiteral("窗口.居中()"),
                           QStringLiteral("按钮.标题")}));
}

void TestNameCatalogue::catalogueConstantNamesInFileOrder()
{
    // No name catalogue is filled here, because the constants are read from the command catalogue.
    // That is also why the built-in #红色 appears, which extraConstantNames leaves out.
    resetBuiltinCommandCatalogueForTests({fixture(QStringLiteral("names.json"))});
    // Built-in or not, each "#" name of the file once, in file order; nothing else.
    QCOMPARE(catalogueConstantNames(),
             (QStringList {QStringLiteral("#编码_UTF8"), QStringLiteral("#红色"),
                           QStringLiteral("#新常量")}));

    // The overload that takes a catalogue must agree with the one that uses the shared catalogue
    // when both come from the same file. An empty catalogue gives an empty list, with no built-in
    // names filled in.
    BuiltinCommandCatalogue other;
    QVERIFY(parseBuiltinCommandsJson(fixture(QStringLiteral("names.json")), other));
    QCOMPARE(catalogueConstantNames(other), catalogueConstantNames());
    QVERIFY(catalogueConstantNames(BuiltinCommandCatalogue()).isEmpty());
}

QTEST_GUILESS_MAIN(TestNameCatalogue)
#include "tst_namecatalogue.moc"
