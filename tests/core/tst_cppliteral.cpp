#include "cppliteral.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVector>
#include <QtTest>

class TestCppLiteral : public QObject
{
    Q_OBJECT

private slots:
    void literal_data();
    void literal();
    void compiledValueEqualsInput();
    void commentText_data();
    void commentText();
};

void TestCppLiteral::commentText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QStringLiteral("网络库 1.0") << QStringLiteral("网络库 1.0");
    QTest::newRow("line feed would end the comment")
        << QStringLiteral("x\nsystem(\"rm\");") << QStringLiteral("x system(\"rm\");");
    QTest::newRow("CR, NEL, separators and NUL")
        << QStringLiteral("a\rb") + QChar(0x85) + QChar(0x2028) + QChar(0x2029) + QChar(0)
        << QStringLiteral("a b    ");
    QTest::newRow("trailing backslash splices the next line")
        << QStringLiteral("1.0\\") << QStringLiteral("1.0 ");
    QTest::newRow("trailing backslashes behind blanks")
        << QStringLiteral("1.0\\ \\\t") << QStringLiteral("1.0    ");
    QTest::newRow("trailing trigraph") << QStringLiteral("v?\?/") << QStringLiteral("v?? ");
    QTest::newRow("inner backslash stays")
        << QStringLiteral("sub\\ok.h") << QStringLiteral("sub\\ok.h");
}

void TestCppLiteral::commentText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ZQ::cppCommentText(text), expected);
}

void TestCppLiteral::literal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QStringLiteral("L\"\"");
    QTest::newRow("plain path") << QStringLiteral("C:/ext/a.dll")
                                << QStringLiteral("L\"C:/ext/a.dll\"");
    QTest::newRow("backslashes") << QStringLiteral("C:\\ext\\a.dll")
                                 << QStringLiteral("L\"C:\\\\ext\\\\a.dll\"");
    QTest::newRow("quote ends no literal")
        << QStringLiteral("a\"); system(\"x") << QStringLiteral("L\"a\\\"); system(\\\"x\"");
    QTest::newRow("line breaks") << QStringLiteral("a\r\nb\tc")
                                 << QStringLiteral("L\"a\\r\\nb\\tc\"");
    QTest::newRow("trigraph") << QStringLiteral("?\?/") << QStringLiteral("L\"\\?\\?/\"");
    QTest::newRow("control then digit")
        << QString(QChar(1)) + QStringLiteral("7") << QStringLiteral("L\"\\0017\"");
    QTest::newRow("chinese") << QStringLiteral("中文") << QStringLiteral("L\"\\u4E2D\\u6587\"");
    QTest::newRow("outside bmp") << QString::fromUcs4(U"\U0001F600")
                                 << QStringLiteral("L\"\\U0001F600\"");
    QTest::newRow("lone surrogate before hex digit")
        << QString(QChar(0xD800)) + QStringLiteral("a1") << QStringLiteral("L\"\\xD800\" L\"a1\"");
    QTest::newRow("lone surrogate before other")
        << QString(QChar(0xDC00)) + QStringLiteral("z") << QStringLiteral("L\"\\xDC00z\"");
}

void TestCppLiteral::literal()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ZQ::cppWideStringLiteral(text), expected);
}

// The host compiler reads each literal back: its code units must be those of the input (wchar_t
// is 32 bits here, so a surrogate pair becomes one unit, a lone surrogate stays itself).
void TestCppLiteral::compiledValueEqualsInput()
{
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("g++"));
    if (compiler.isEmpty())
        QSKIP("no host C++ compiler");

    QStringList inputs = {
        QStringLiteral("C:\\dir\\\"quoted\".dll"),
        QStringLiteral("*/ // /* \" \\"),
        QStringLiteral("?\?=?\?/?\?'"),
        QString(QChar(0)) + QStringLiteral("0") + QChar(0x7F) + QChar(0x9F) + QStringLiteral("9"),
        QStringLiteral("外部扩展.命令\n第二行"),
        QString::fromUcs4(U"\U0001F600\U00020000x"),
        QString(QChar(0xD83D)) + QStringLiteral("F0") + QChar(0xDE00) + QStringLiteral("e"),
    };

    // The translator's style writes control characters as they are: only printable inputs. A
    // "??/" must not draw g++'s trigraph warning (-Werror below).
    QStringList literals;
    for (const QString &in : inputs)
        literals << ZQ::cppWideStringLiteral(in);
    for (const QString &in : {QStringLiteral("?\?=?\?/?\?'"), QStringLiteral("a?\?\?\?/b?"),
                              QStringLiteral("*/ // /* \" \\")}) {
        inputs << in;
        literals << ZQ::wideStringLiteral(in, ZQ::WideLiteralStyle::Translator);
    }

    QString source = QStringLiteral("#include <cstdio>\n#include <cwchar>\nint main() {\n");
    for (const QString &literal : qAsConst(literals)) {
        source += QStringLiteral(
                      "{ static const wchar_t s[] = %1; "
                      "for (unsigned i = 0; i + 1 < sizeof s / sizeof *s; ++i) "
                      "std::printf(\"%lx \", (unsigned long)s[i]); std::printf(\"\\n\"); }\n")
                      .arg(literal);
    }
    source += QStringLiteral("return 0; }\n");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("lit.cpp")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(source.toUtf8());
    file.close();

    const QString exe = dir.filePath(QStringLiteral("lit"));
    QProcess gxx;
    gxx.setProcessChannelMode(QProcess::MergedChannels);
    gxx.start(compiler,
              {QStringLiteral("-std=c++17"), QStringLiteral("-Werror"), QStringLiteral("-Wall"),
               file.fileName(), QStringLiteral("-o"), exe});
    QVERIFY(gxx.waitForFinished(120000));
    QVERIFY2(gxx.exitCode() == 0, gxx.readAll().constData());

    QProcess prog;
    prog.start(exe, QStringList());
    QVERIFY(prog.waitForFinished(30000));
    const QStringList lines = QString::fromLatin1(prog.readAllStandardOutput()).split('\n');
    QVERIFY(lines.size() >= inputs.size());

    for (int k = 0; k < inputs.size(); ++k) {
        const QString &in = inputs.at(k);
        QStringList units;
        for (int i = 0; i < in.size(); ++i) {
            uint u = in.at(i).unicode();
            if (in.at(i).isHighSurrogate() && i + 1 < in.size() && in.at(i + 1).isLowSurrogate()) {
                u = QChar::surrogateToUcs4(in.at(i), in.at(i + 1));
                ++i;
            }
            units << QString::number(u, 16);
        }
        QCOMPARE(lines.at(k).trimmed(), units.join(QLatin1Char(' ')));
    }
}

QTEST_GUILESS_MAIN(TestCppLiteral)
#include "tst_cppliteral.moc"
