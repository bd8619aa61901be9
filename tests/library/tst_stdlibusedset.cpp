/*
 * Writes two small libraries into a temporary folder, loads them into one registry and compares
 * pairs of overloads on it. For a data row, the text overloads get the code, the exclusions and
 * the source, while the set overloads get the libraries detected from those same three inputs. The
 * registry is filled once, before the rows run, and they share it, so a row must leave it
 * unchanged.
 */
#include "stdlibloader.h"
#include "stdlibtestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

// A build detects the used libraries once and hands the set to the call check, the runtime
// assembly and the native build settings: each overload must answer as the call that detects
// for itself.
class TestStdlibUsedSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAnswers_data();
    void sameAnswers();

private:
    StdlibRegistry m_registry;
    QTemporaryDir m_dir;
};

using StdlibTest::writeFile;

void TestStdlibUsedSet::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString base = QFileInfo(m_dir.path()).absoluteFilePath();
    // The native settings differ between the two libraries: an include folder and a scoped link
    // library here, a library path in tone. A set holding the wrong one can therefore show up in
    // the compared lists.
    writeFile(
        base + QStringLiteral("/draw/library.json"),
        R"J({"name":"draw","nativeIncludeDirs":["include"],"nativeScopedLinkLibs":["gdi"]})J");
    writeFile(base + QStringLiteral("/draw/commands.json"),
              R"J([{"name":"画圆","cppFunction":"ZQ_Circle"}])J");
    writeFile(base + QStringLiteral("/draw/runtime.cpp"), "void ZQ_Circle(int r) {}\n");
    writeFile(base + QStringLiteral("/draw/include/draw.h"), "x");
    writeFile(base + QStringLiteral("/tone/library.json"),
              R"J({"name":"tone","nativeLibPaths":["lib"]})J");
    writeFile(base + QStringLiteral("/tone/commands.json"),
              R"J([{"name":"响铃","cppFunction":"ZQ_Ring"}])J");
    // The default value makes one or two arguments valid, so the row that passes three is a
    // mismatch.
    writeFile(base + QStringLiteral("/tone/runtime.cpp"),
              "int ZQ_Ring(int a, int b = 2) { return a + b; }\n");
    // Loading has to follow the writes above. A failed load fails initTestCase, and Qt Test then
    // skips the rows.
    for (const char *name : {"draw", "tone"})
        QVERIFY(m_registry.loadModuleFromDirectory(base + QLatin1Char('/') + QLatin1String(name)));
}

void TestStdlibUsedSet::sameAnswers_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<int>("libraries"); // how many the program uses
    QTest::newRow("nothing") << "int main() { return 0; }"
                             << "" << QStringList() << 0;
    QTest::newRow("one by its function") << "void f() { ZQ_Circle(3); }"
                                         << "" << QStringList() << 1;
    QTest::newRow("both, one with a wrong count") << "void f() { ZQ_Circle(3); ZQ_Ring(1, 2, 3); }"
                                                  << "" << QStringList() << 2;
    // The source names one library, the generated code calls the other's function.
    QTest::newRow("by the source and by a call") << "void f() { ZQ_Ring(1); }"
                                                 << "画圆(1)" << QStringList() << 2;
    // The code calls nothing, so the count of 1 comes from the command name in the source alone.
    QTest::newRow("judged by the source") << "int main() { return 0; }"
                                          << "画圆(1)" << QStringList() << 1;
    // Both functions are called, but draw is excluded, which leaves only tone.
    QTest::newRow("excluded") << "void f() { ZQ_Circle(3); ZQ_Ring(1); }"
                              << "" << QStringList {QStringLiteral("draw")} << 1;
    QTest::newRow("only in a comment") << "// ZQ_Circle(3);\nint x;"
                                       << "" << QStringList() << 0;
}

void TestStdlibUsedSet::sameAnswers()
{
    QFETCH(QString, code);
    QFETCH(QString, source);
    QFETCH(QStringList, excluded);
    QFETCH(int, libraries);
    const QSet<QString> used = m_registry.detectUsedLibraries(code, excluded, source);
    // Checked before the overloads are compared, since they could agree with each other on a
    // wrongly detected set.
    QCOMPARE(used.size(), libraries);

    QCOMPARE(m_registry.validateLibraryCalls(code, excluded, used),
             m_registry.validateLibraryCalls(code, excluded, source));
    QCOMPARE(m_registry.buildRuntimeSource(excluded, used),
             m_registry.buildRuntimeSource(code, excluded, source));

    // The text overload fills a and the set overload fills b, with the four output lists in the
    // same order.
    QStringList a[4], b[4];
    m_registry.collectNativeBuildSettings(code, excluded, source, QStringLiteral("x64"), &a[0],
                                          &a[1], &a[2], &a[3]);
    m_registry.collectNativeBuildSettings(used, QStringLiteral("x64"), &b[0], &b[1], &b[2], &b[3]);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(b[i], a[i]);
    // Two empty texts would also compare equal, so a row that uses a library must yield some
    // runtime source.
    if (libraries > 0)
        QVERIFY(!m_registry.buildRuntimeSource(excluded, used).isEmpty());
}

QTEST_GUILESS_MAIN(TestStdlibUsedSet)
#include "tst_stdlibusedset.moc"
