#include "handlernames.h"
#include "hostilefiles.h"
#include "projectmerge.h"
#include "projecttesting.h"
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using ZQTest::writeFile;

namespace {

QString boundary(const QString &name)
{
    return QStringLiteral("\n\n// [FILE_BOUNDARY] ========== %1 ==========\n\n\n").arg(name);
}

SourceLineMap mapOf(const QList<std::tuple<int, QString, int>> &entries)
{
    SourceLineMap map;
    for (const auto &[merged, file, line] : entries)
        map.insert(merged, SourceLineOrigin {file, line});
    return map;
}

void makeSparseFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
}

// The qualifier as the rule states it: one replacement per pair of list entries, in list order.
QString qualifyPairByPair(const QString &text, const QString &window)
{
    const auto esc = [](const QString &s) { return QRegularExpression::escape(s); };
    QString out = text;
    for (const QString &t : ZQ::qualifierControlTypes()) {
        for (const QString &e : ZQ::qualifierEventNames()) {
            out.replace(QRegularExpression(
                            QStringLiteral("(函数\\s+)(%1\\d+)\\.(%2)\\s*\\(").arg(esc(t), esc(e))),
                        QStringLiteral("\\1%1.\\2.\\3(").arg(window));
        }
    }
    for (const QString &t : ZQ::qualifierControlTypes()) {
        for (const QString &p : ZQ::qualifierPropertyNames()) {
            out.replace(
                QRegularExpression(
                    QStringLiteral("(^|[\\s=,\\(\\[])(%1\\d+)\\.(%2)(?=[\\s=,\\)\\]\\r\\n]|$)")
                        .arg(esc(t), esc(p)),
                    QRegularExpression::MultilineOption),
                QStringLiteral("\\1%1.\\2.\\3").arg(window));
        }
        for (const QString &m : ZQ::qualifierMethodNames()) {
            out.replace(
                QRegularExpression(
                    QStringLiteral("(^|[\\s=,\\(\\[])(%1\\d+)\\.(%2)\\s*\\(").arg(esc(t), esc(m)),
                    QRegularExpression::MultilineOption),
                QStringLiteral("\\1%1.\\2.\\3(").arg(window));
        }
    }
    return out;
}

} // namespace

class TestMerge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // First, so that two threads are the first to build the shared expressions.
    void twoThreadsAtOnce();
    void orderAndBoundaries();
    void lineMapAfterFileWithoutFinalLineFeed();
    void mainFileChoice_data();
    void mainFileChoice();
    void blankFileAddsNothing();
    void byteOrderMarks();
    void typeDefinitionsOfBothFolders();
    void withoutSourceFolder();
    void specialFilesAreSkipped();
    void windowCodeIsQualified();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void mainFileOfExactlyTheLimit();
    void mergedTextLimit_data();
    void mergedTextLimit();
    void qualifier_data();
    void qualifier();
    void qualifierMatchesPairByPairRule();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString root() const { return m_dir->path(); }
    ZQ::ProjectInfo project(const QStringList &windows = {}) const
    {
        ZQ::ProjectInfo p;
        p.path = root();
        p.windowFiles = windows;
        return p;
    }
    void write(const QString &rel, const QByteArray &bytes)
    {
        writeFile(root() + QLatin1Char('/') + rel, bytes);
    }
};

void TestMerge::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestMerge::twoThreadsAtOnce()
{
    write("source/main.zc", "输出(1)\n");
    write("source/设置.zc", "函数 按钮1.单击() {\n    x = 文本框1.文本\n}\n");
    write("source/类型.zt", "学生 {\n    整数 年龄\n}\n");
    const ZQ::ProjectInfo p = project({"ui/主窗口.zui", "ui/设置.zui"});
    ZQ::ProjectMergeResult first;
    ZQ::ProjectMergeResult second;
    std::thread a([&] { first = ZQ::mergeProjectSources(p); });
    std::thread b([&] { second = ZQ::mergeProjectSources(p); });
    a.join();
    b.join();
    QVERIFY(first.text.contains("函数 设置.按钮1.单击() {"));
    QVERIFY(first.text.contains("类 学生 {"));
    QCOMPARE(second.text, first.text);
    QCOMPARE(second.lineMap, first.lineMap);
    QCOMPARE(second.mainSourceFile, first.mainSourceFile);
    QCOMPARE(ZQ::mergeProjectSources(p).text, first.text);
}

void TestMerge::orderAndBoundaries()
{
    write("source/main.zc", "主\n");
    write("source/b.zc", "小b");
    write("source/A.zc", "大A");
    write("source/主窗口.zc", "窗口");
    write("source/z.zpp", "zpp");
    write("source/note.txt", "not merged");
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(project());
    QCOMPARE(r.error, QString());
    // Code-unit order: upper-case Latin, lower-case Latin, then Chinese; .zpp files after .zc.
    QCOMPARE(r.text,
             QString("主\n" + boundary("A.zc") + "大A" + boundary("b.zc") + "小b"
                     + boundary("主窗口.zc") + "窗口" + boundary("z.zpp") + "zpp"));
    QCOMPARE(r.mainSourceFile, root() + "/source/main.zc");
    const QString s = root() + "/source/";
    QCOMPARE(r.lineMap,
             mapOf({{1, s + "main.zc", 1},
                    {2, s + "main.zc", 2},
                    {7, s + "A.zc", 1},
                    {12, s + "b.zc", 1},
                    {17, s + "主窗口.zc", 1},
                    {22, s + "z.zpp", 1}}));
}

void TestMerge::lineMapAfterFileWithoutFinalLineFeed()
{
    write("source/main.zc", "甲\n乙\n丙");
    write("source/x.zc", "一\n二");
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(project());
    const QStringList lines = r.text.split('\n');
    QCOMPARE(lines.mid(3, 5),
             QStringList({"", "// [FILE_BOUNDARY] ========== x.zc ==========", "", "", "一"}));
    const QString main = root() + "/source/main.zc";
    const QString x = root() + "/source/x.zc";
    QCOMPARE(r.lineMap, mapOf({{1, main, 1}, {2, main, 2}, {3, main, 3}, {8, x, 1}, {9, x, 2}}));
}

void TestMerge::mainFileChoice_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("mainSource");
    QTest::addColumn<QString>("startsWith");
    QTest::newRow("upper-case MAIN.ZC")
        << QStringList {"source/MAIN.ZC", "source/b.zc"} << "source/MAIN.ZC"
        << "source/MAIN.ZC";
    QTest::newRow("no main file") << QStringList {"source/c.zc", "source/b.zc"} << "source/b.zc"
                                  << "boundary b.zc";
    QTest::newRow("no code at all") << QStringList {"source/t.zpp"} << ""
                                    << "boundary t.zpp";
}

void TestMerge::mainFileChoice()
{
    QFETCH(QStringList, files);
    QFETCH(QString, mainSource);
    QFETCH(QString, startsWith);
    for (const QString &file : files)
        write(file, file.toUtf8());
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(project());
    QCOMPARE(r.mainSourceFile, mainSource.isEmpty() ? QString() : root() + '/' + mainSource);
    const QString expected
        = startsWith.startsWith("boundary ") ? boundary(startsWith.mid(9)) : startsWith;
    QVERIFY2(r.text.startsWith(expected), qPrintable(r.text));
}

void TestMerge::blankFileAddsNothing()
{
    write("source/main.zc", "主");
    write("source/blank.zc", " \n\t\r\n\n");
    write("source/blank.zt", "\xEF\xBB\xBF \n");
    write("source/empty.zpp", "");
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(project());
    QCOMPARE(r.text, QString("主"));
    QCOMPARE(r.lineMap.size(), 1);
}

void TestMerge::byteOrderMarks()
{
    write("source/main.zc", "\xEF\xBB\xBF主");
    write("source/b.zc", "\xEF\xBB\xBF乙");
    write("source/t.zt", "\xEF\xBB\xBF丁");
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(project());
    QCOMPARE(r.text,
             QString(QChar(0xFEFF)) + "主" + boundary("b.zc") + QChar(0xFEFF) + "乙"
                 + boundary("t.zt") + "丁");

    // Every byte is decoded: a NUL byte does not end the text.
    write("source/b.zc", QByteArray("乙\0丙", 7));
    QCOMPARE(ZQ::mergeProjectSources(project()).text.count(QChar(0x4E19)), 1);
}

void TestMerge::typeDefinitionsOfBothFolders()
{
    write("source/main.zc", "主");
    write("a.zt", "点 {\r\n    整数 x\r\n}");
    write("source/a.zt", "甲");
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(project());
    // The shorthand is written out; the line count is the file's own.
    QCOMPARE(
        r.text,
        QString("主" + boundary("a.zt") + "类 点 {\n    属性 整数 x\n}" + boundary("a.zt") + "甲"));
    QCOMPARE(r.lineMap,
             mapOf({{1, root() + "/source/main.zc", 1},
                    {6, root() + "/a.zt", 1},
                    {7, root() + "/a.zt", 2},
                    {8, root() + "/a.zt", 3},
                    {13, root() + "/source/a.zt", 1}}));
}

void TestMerge::withoutSourceFolder()
{
    // Without a "source" folder the project's own list names the code files; .zpp and .zt files
    // come from the project folder.
    QTemporaryDir elsewhere;
    writeFile(elsewhere.path() + "/外部.zc", "外部");
    write("code/main.zc", "主");
    write("code/other.ZC", "其他");
    write("top.zpp", "zpp");
    write("top.zt", "zt");
    write("stray.zc", "not listed");
    ZQ::ProjectInfo p = project();
    p.sourceFiles = QStringList {"code/main.zc", elsewhere.path() + "/外部.zc", "code/other.ZC",
                                 "res/readme.txt", "code/missing.zc"};
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(p);
    QCOMPARE(r.error, QString());
    QCOMPARE(r.text,
             QString("主" + boundary("外部.zc") + "外部" + boundary("other.ZC") + "其他"
                     + boundary("top.zpp") + "zpp" + boundary("top.zt") + "zt"));
    QCOMPARE(r.mainSourceFile, root() + "/code/main.zc");
}

void TestMerge::specialFilesAreSkipped()
{
    write("source/main.zc", "主");
    QVERIFY(ZQTest::makeFifo(root() + "/source/fifo.zc"));
    QVERIFY(ZQTest::makeLink("/dev/zero", root() + "/source/zero.zc"));
    QVERIFY(ZQTest::makeLink(root() + "/nowhere", root() + "/source/dangling.zc"));
    QDir().mkpath(root() + "/source/folder.zc");
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(project());
    QCOMPARE(r.error, QString());
    QCOMPARE(r.text, QString("主"));
}

void TestMerge::windowCodeIsQualified()
{
    write("source/main.zc", "函数 按钮1.单击() {\n}");
    write("source/设置.zc", "函数 按钮1.单击() {\n    x = 文本框2.文本\n}");
    write("source/a\\1b.zc", "函数 按钮3.双击() {\n}");
    write("source/其他.zc", "函数 按钮1.单击() {\n}");
    write("source/t.zpp", "函数 按钮1.单击() {\n}");
    const ZQ::ProjectInfo p = project({"ui/主窗口.zui", "ui/设置.zui", "ui/a\\1b.zui"});
    QCOMPARE(ZQ::windowCodeFileMap(p),
             (QMap<QString, QString> {
                 {"主窗口.zc", "主窗口"}, {"设置.zc", "设置"}, {"a\\1b.zc", "a\\1b"}}));
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(p);
    // Only window code files are qualified, and a window name is inserted as written.
    QCOMPARE(r.text,
             QString("函数 按钮1.单击() {\n}" + boundary("a\\1b.zc")
                     + "函数 a\\1b.按钮3.双击() {\n}" + boundary("其他.zc")
                     + "函数 按钮1.单击() {\n}" + boundary("设置.zc")
                     + "函数 设置.按钮1.单击() {\n    x = 设置.文本框2.文本\n}" + boundary("t.zpp")
                     + "函数 按钮1.单击() {\n}"));

    // The older window list serves when the project has no window files.
    ZQ::ProjectInfo older = project();
    older.uiFiles = QStringList {"ui/设置.zui"};
    QCOMPARE(ZQ::windowCodeFileMap(older), (QMap<QString, QString> {{"设置.zc", "设置"}}));
}

void TestMerge::fileSizeLimit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    const QString s = QStringLiteral("/source/");
    QTest::newRow("main") << "source/main.zc"
                          << "源文件过大（48 MB）：%1/source/main.zc。单文件上限约 48 MB；"
                             "请拆分或误用二进制勿放入 source。";
    QTest::newRow("other .zc") << "source/b.zc"
                               << "源文件过大（48 MB）：%1/source/b.zc";
    QTest::newRow(".zpp") << "source/b.zpp"
                          << "源文件过大：%1/source/b.zpp";
    QTest::newRow(".zt") << "b.zt"
                         << "源文件过大：%1/b.zt";
}

void TestMerge::fileSizeLimit()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    write("source/main.zc", "主");
    write("source/a.zc", "甲");
    write("zz.zt", "after the oversized file");
    // Never read: the size on disk decides.
    makeSparseFile(root() + '/' + file, maxSourceFileBytes + 1);
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(project());
    QCOMPARE(r.error, message.arg(root()));
    QVERIFY(!r.text.contains("after the oversized file"));
}

void TestMerge::mainFileOfExactlyTheLimit()
{
    // 48 MiB of three-byte characters: at the file limit, below the merged-text limit.
    const QByteArray bytes = QString(int(maxSourceFileBytes / 3), QChar(0x4E2D)).toUtf8();
    QCOMPARE(qint64(bytes.size()), maxSourceFileBytes);
    write("source/main.zc", bytes);
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(project());
    QCOMPARE(r.error, QString());
    QCOMPARE(r.text.size(), int(maxSourceFileBytes / 3));
}

void TestMerge::mergedTextLimit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("main") << "source/main.zc" << ZQ::maxMergedSourceChars + 1
                          << "合并源码已超过本 IDE 上限（约 2 千万字符），请删减。"
                             "若工程体量正常仍提示，请改用 64 位 Zelqora（x64 套件）。";
    // The boundary comment counts: a file that alone would fit does not.
    QTest::newRow("other .zc") << "source/b.zc" << ZQ::maxMergedSourceChars - 40
                               << "合并源码将超过 IDE 上限（约 2 千万字符），已中止。"
                                  "请拆分工程或使用 64 位 Zelqora。";
    QTest::newRow(".zpp") << "source/b.zpp" << ZQ::maxMergedSourceChars - 40
                          << "合并源码将超过 IDE 上限，已中止。请删减 .zpp 或使用 64 位 Zelqora。";
    QTest::newRow(".zt") << "b.zt" << ZQ::maxMergedSourceChars - 40
                         << "合并源码将超过 IDE 上限，已中止。请删减 .zt 或使用 64 位 Zelqora。";
}

void TestMerge::mergedTextLimit()
{
    QFETCH(QString, file);
    QFETCH(int, size);
    QFETCH(QString, message);
    if (file != QLatin1String("source/main.zc"))
        write("source/main.zc", "主");
    write(file, QByteArray(size, 'x'));
    const ZQ::ProjectMergeResult r = ZQ::mergeProjectSources(project());
    QCOMPARE(r.error, message);
    QCOMPARE(ZQ::maxMergedSourceChars, 29360128);
}

void TestMerge::qualifier_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    const QString w = QStringLiteral("设置窗口");
    QTest::newRow("handler definition") << w << "函数 按钮1.单击(参数)"
                                        << "函数 设置窗口.按钮1.单击(参数)";
    QTest::newRow("blanks before the bracket") << w << "函数\t按钮12.鼠标进入 (x)"
                                               << "函数\t设置窗口.按钮12.鼠标进入(x)";
    QTest::newRow("property read") << w << "x = 文本框2.文本"
                                   << "x = 设置窗口.文本框2.文本";
    QTest::newRow("property name continues") << w << "文本框2.文本改变量"
                                             << "文本框2.文本改变量";
    QTest::newRow("property at line start, CR LF")
        << w << "标签1.可见 = 假\r\n复选框3.选中\r\n"
        << "设置窗口.标签1.可见 = 假\r\n设置窗口.复选框3.选中\r\n";
    QTest::newRow("method call") << w << "列表框1.添加项目 (\"a\")"
                                 << "设置窗口.列表框1.添加项目(\"a\")";
    QTest::newRow("nested in arguments")
        << w << "f(列表框1.清空(按钮2.标题), [滑块1.值])"
        << "f(设置窗口.列表框1.清空(设置窗口.按钮2.标题), [设置窗口.滑块1.值])";
    // The rule as first written missed this one: the first call's bracket was used up.
    QTest::newRow("same method nested") << w << "列表框1.清空(列表框2.清空())"
                                        << "设置窗口.列表框1.清空(设置窗口.列表框2.清空())";
    QTest::newRow("longer type is its own") << w << "x = 多行文本框1.text"
                                            << "x = 设置窗口.多行文本框1.text";
    QTest::newRow("own names stay") << w << "函数 确定按钮.单击() {\n 我的框1.文本 = 1"
                                    << "函数 确定按钮.单击() {\n 我的框1.文本 = 1";
    QTest::newRow("no digits, no listed member")
        << w << "按钮.单击()\nx = 按钮1.颜色\n函数 按钮1.自定义()"
        << "按钮.单击()\nx = 按钮1.颜色\n函数 按钮1.自定义()";
    QTest::newRow("already qualified") << w << "x = 主窗口.按钮1.标题"
                                       << "x = 主窗口.按钮1.标题";
    QTest::newRow("back-reference in the name")
        << "a\\1b"
        << "函数 按钮1.单击() {\n  x = 文本框2.文本\n  列表框1.清空()"
        << "函数 a\\1b.按钮1.单击() {\n  x = a\\1b.文本框2.文本\n  a\\1b.列表框1.清空()";
    QTest::newRow("dollar in the name") << "$1$&"
                                        << "x = 文本框2.文本"
                                        << "x = $1$&.文本框2.文本";
}

void TestMerge::qualifier()
{
    QFETCH(QString, window);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(ZQ::qualifyEventHandlerNames(input, window), output);
}

void TestMerge::qualifierMatchesPairByPairRule()
{
    // Every type with every event, property and method, with the separators the rule knows.
    QString text;
    int n = 0;
    for (const QString &t : ZQ::qualifierControlTypes()) {
        for (const QString &e : ZQ::qualifierEventNames())
            text += QStringLiteral("函数  %1%2.%3 (a) {\n").arg(t).arg(++n).arg(e);
        for (const QString &p : ZQ::qualifierPropertyNames())
            text += QStringLiteral("x=%1%2.%3,(%1%2.%3)[%1%2.%3]\t%1%2.%3 %1%2.%3x\n")
                        .arg(t)
                        .arg(++n % 7)
                        .arg(p);
        for (const QString &m : ZQ::qualifierMethodNames())
            text += QStringLiteral("%1%2.%3(%1%2.文本 (x)),%1%2.%3 x(\n").arg(t).arg(n % 5).arg(m);
    }
    const QString expected = qualifyPairByPair(text, QStringLiteral("窗"));
    QVERIFY(expected != text);
    QCOMPARE(ZQ::qualifyEventHandlerNames(text, QStringLiteral("窗")), expected);
}

QTEST_GUILESS_MAIN(TestMerge)
#include "tst_merge.moc"
