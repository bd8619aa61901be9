#include "backendprograms.h"
#include "crossbuild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A project folder named `name` whose ui/主窗口.xml holds xml; a null xml writes no file.
QString makeProject(const QTemporaryDir &dir, const QString &name, const QByteArray &xml)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(path + QStringLiteral("/ui"));
    if (!xml.isNull()) {
        QFile file(path + QStringLiteral("/ui/主窗口.xml"));
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
            qFatal("cannot write the window file");
    }
    return path;
}

QString readGolden(const QString &name)
{
    QFile file(QStringLiteral(ZQ_TEST_DATA_DIR "/backends/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString standInInclude(const char *kit)
{
    return QStringLiteral(ZQ_SOURCE_DIR "/tests/support/standins/") + QLatin1String(kit);
}

} // namespace

class TestBackendPrograms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void duilibWindowSize_data();
    void duilibWindowSize();
    void duilibGolden_data();
    void duilibGolden();
    void wxWindowSize_data();
    void wxWindowSize();
    void wxWindowTitle_data();
    void wxWindowTitle();
    void wxGolden();
    void wxTitleIsOneLiteral();
    void goldensCompileAgainstTheStandIns_data();
    void goldensCompileAgainstTheStandIns();

private:
    QTemporaryDir m_dir;
    int m_count = 0;
    QString project(const QByteArray &xml, const QString &name = QString())
    {
        return makeProject(m_dir, name.isEmpty() ? QStringLiteral("p%1").arg(++m_count) : name,
                           xml);
    }
};

void TestBackendPrograms::duilibWindowSize_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("no file") << QByteArray() << 960 << 640;
    QTest::newRow("plain") << QByteArray("<?xml version=\"1.0\"?>\n<Window size=\"1024,768\">\n"
                                         "</Window>\n")
                           << 1024 << 768;
    QTest::newRow("blanks around = and ,")
        << QByteArray("<Window caption=\"0,0,0,32\"\n  size = \"1024 , 768\" />") << 1024 << 768;
    QTest::newRow("single quotes") << QByteArray("<Window size='1024,768'/>") << 1024 << 768;
    QTest::newRow("zero height") << QByteArray("<Window size=\"800,0\"/>") << 960 << 640;
    QTest::newRow("blank before closing quote")
        << QByteArray("<Window size=\"1024,768 \"/>") << 960 << 640;
    QTest::newRow("only another element has a size")
        << QByteArray("<Window caption=\"0,0,0,32\">\n  <Button size=\"300,200\"/>\n</Window>")
        << 960 << 640;
    QTest::newRow("xsize is not size") << QByteArray("<Window xsize=\"1024,768\"/>") << 960 << 640;
    QTest::newRow("sizex is not size") << QByteArray("<Window sizex=\"1024,768\"/>") << 960 << 640;
    QTest::newRow("beyond 32 bits")
        << QByteArray("<Window size=\"99999999999,768\"/>") << 960 << 640;
    QTest::newRow("first Window tag wins")
        << QByteArray("<Window size=\"500,400\"/><Window size=\"700,600\"/>") << 500 << 400;
}

void TestBackendPrograms::duilibWindowSize()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, width);
    QFETCH(int, height);
    const QPair<int, int> size = readDuilibWindowSize(project(xml));
    QCOMPARE(size.first, width);
    QCOMPARE(size.second, height);
}

void TestBackendPrograms::duilibGolden_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("golden");
    QTest::newRow("default") << QByteArray() << QStringLiteral("dezu_default.golden");
    QTest::newRow("1024x768") << QByteArray("<Window size=\"1024,768\"></Window>")
                              << QStringLiteral("dezu_1024x768.golden");
}

void TestBackendPrograms::duilibGolden()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, golden);
    const QString expected = readGolden(golden);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(generateDuilibMain(project(xml)), expected);
}

void TestBackendPrograms::wxWindowSize_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("no file") << QByteArray() << 800 << 600;
    QTest::newRow("designed") << QByteArray("<Window text=\"A\" size=\"640,480\"/>") << 640 << 480;
    QTest::newRow("zero width") << QByteArray("<Window size=\"0,480\"/>") << 800 << 600;
    QTest::newRow("missing height") << QByteArray("<Window size=\"640,\"/>") << 800 << 600;
    QTest::newRow("missing width") << QByteArray("<Window size=\"480\"/>") << 800 << 600;
}

void TestBackendPrograms::wxWindowSize()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, width);
    QFETCH(int, height);
    const QPair<int, int> size = readWxWindowSize(project(xml));
    QCOMPARE(size.first, width);
    QCOMPARE(size.second, height);
}

void TestBackendPrograms::wxWindowTitle_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("title");
    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("empty text") << QByteArray("<Window text=\"\" size=\"640,480\"/>") << QString();
    QTest::newRow("plain") << QByteArray("<Window size='640,480' text='主 窗口 '/>")
                           << QStringLiteral("主 窗口 ");
    QTest::newRow("predefined entities")
        << QByteArray("<Window text=\"A&amp;B &lt;x&gt; &quot;q&quot; &apos;s&apos;\"/>")
        << QStringLiteral("A&B <x> \"q\" 's'");
    QTest::newRow("numeric references")
        << QByteArray("<Window text=\"&#65;&#x4E2D;\"/>") << QStringLiteral("A中");
    QTest::newRow("escaped reference stays text")
        << QByteArray("<Window text=\"&amp;#65;\"/>") << QStringLiteral("&#65;");
    QTest::newRow("unknown entity as written")
        << QByteArray("<Window text=\"&nbsp;x\"/>") << QStringLiteral("&nbsp;x");
    QTest::newRow("text of another element")
        << QByteArray("<Window size=\"1,1\"><Label text=\"no\"/></Window>") << QString();
}

void TestBackendPrograms::wxWindowTitle()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, title);
    QCOMPARE(readWxWindowTitle(project(xml)), title);
}

void TestBackendPrograms::wxGolden()
{
    // No window file: 800 × 600 and the folder's name as title.
    const QString expected = readGolden(QStringLiteral("wx_default.golden"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(generateWxMain(project(QByteArray(), QStringLiteral("WxDemo"))), expected);
    // An empty text also takes the folder's name.
    QCOMPARE(
        generateWxMain(project(QByteArray("<Window text=\"\"/>"), QStringLiteral("WxDemo2"))),
        QString(expected).replace(QStringLiteral("L\"WxDemo\""), QStringLiteral("L\"WxDemo2\"")));
}

// A backslash and a "%2" in the title are the title's own: the literal holds exactly that text
// and the size still goes to wxSize.
void TestBackendPrograms::wxTitleIsOneLiteral()
{
    const QString program
        = generateWxMain(project(QByteArray("<Window text=\"C:\\new %2\" size=\"640,480\"/>")));
    QVERIFY2(program.contains(QStringLiteral("        L\"C:\\\\new %2\",\n"
                                             "        wxDefaultPosition,\n"
                                             "        wxSize(640, 480)\n")),
             qPrintable(program));
}

void TestBackendPrograms::goldensCompileAgainstTheStandIns_data()
{
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QString>("arch");
    for (const char *arch : {"x86", "x64"}) {
        for (const char *golden :
             {"dezu_default.golden", "dezu_1024x768.golden", "wx_default.golden"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(golden, arch)))
                << QString::fromLatin1(golden) << QString::fromLatin1(arch);
    }
}

void TestBackendPrograms::goldensCompileAgainstTheStandIns()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, golden);
    QFETCH(QString, arch);
    const bool duilib = golden.startsWith(QLatin1String("dezu"));
    const QString source
        = m_dir.filePath(golden + QLatin1Char('-') + arch + QStringLiteral(".cpp"));
    const QString text = readGolden(golden);
    QVERIFY(!text.isEmpty());
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    const QStringList flags = duilib
        ? QStringList {QStringLiteral("-I"), standInInclude("duilib"),
                       QStringLiteral("-DUILIB_STATIC")}
        : QStringList {QStringLiteral("-I"), standInInclude("wx"), QStringLiteral("-D__WXMSW__"),
                       QStringLiteral("-DUNICODE"), QStringLiteral("-D_UNICODE")};
    const ZQTest::CrossBuild build = ZQTest::crossSyntaxCheck({source}, arch, flags);
    QVERIFY2(build.ok, qPrintable(build.log));
}

QTEST_GUILESS_MAIN(TestBackendPrograms)
#include "tst_backendprograms.moc"
