// Reading a command's signature text: required count, names, optional flags and callback
// positions from one aligned parse.

#include "callsignature.h"
#include "catalogue.h"
#include "translatortesting.h"

#include <QtTest>

using namespace TranslatorTesting;

using Flags = QList<bool>;
using Positions = QList<int>;
// Makes both list types known to Qt's meta-type system, through which addColumn and QFETCH handle
// column values.
Q_DECLARE_METATYPE(Flags)
Q_DECLARE_METATYPE(Positions)

class TestCallSignature : public QObject
{
    Q_OBJECT

private slots:
    void signatures_data();
    void signatures();
    void piecesStayAligned();
    void catalogueCountsAgreeWithTheCheck();
};

void TestCallSignature::signatures_data()
{
    // Each row must stream its values in this order and with these exact types, which is why empty
    // lists are written as Flags {} and Positions {}.
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<int>("required");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Flags>("optional");
    QTest::addColumn<Positions>("callbacks");

    // Five pieces, three of them in brackets, leave two required. The names come out without type,
    // brackets or default.
    QTest::newRow("serial port") << u(
        "串口_打开 (文本 端口名, 整数 波特率, [整数 数据位=8], [整数 校验=0], [整数 停止位=1])")
                                 << 2 << u("端口名 波特率 数据位 校验 停止位").split(' ')
                                 << Flags {false, false, true, true, true} << Positions {};
    // The callback has no name, so there are two names but three flags. It is not in brackets and
    // therefore counts as required; its position 2 counts from 0.
    QTest::newRow("hotkey with a callback")
        << u("注册全局热键(整数 修饰键, 整数 键码, &函数名)") << 3 << u("修饰键 键码").split(' ')
        << Flags {false, false, false} << Positions {2};
    QTest::newRow("two forms, the first counts")
        << u("启动线程(&函数名)\n启动线程(&函数名, 通用 参数)") << 1 << QStringList()
        << Flags {false} << Positions {0};
    // Brackets make a callback optional too. From here on names and positions differ: 用户数据 is name
    // 4 but piece 5.
    QTest::newRow("HTTP request") << u("HTTP请求_文本 (文本 方法, 文本 URL, [文本 提交数据], "
                                       "[HTTP请求配置类 配置], [&函数名], [整数 用户数据])")
                                  << 2 << u("方法 URL 提交数据 配置 用户数据").split(' ')
                                  << Flags {false, false, true, true, true, true} << Positions {4};
    QTest::newRow("no parentheses") << u("名称") << 0 << QStringList() << Flags {} << Positions {};
    // Both parentheses are present but in the wrong order, which has to read like a text without a
    // list.
    QTest::newRow(") before (") << u("名称 )文本 a(") << 0 << QStringList() << Flags {}
                                << Positions {};
    QTest::newRow("empty list") << u("名称 ()") << 0 << QStringList() << Flags {} << Positions {};
    // The type 函数 marks a callback even without "&", and such a piece keeps its name. The blanks
    // around "=" must not end up in 接受文件.
    QTest::newRow("a default with blanks")
        << u("拖放(整数 窗口, [逻辑 接受文件 = 真], 函数 回调)") << 2
        << u("窗口 接受文件 回调").split(' ') << Flags {false, true, false} << Positions {2};
    // The blank piece between the commas is required and has a flag, but adds no name: three
    // pieces, two names. An empty list, as above, has no piece at all.
    QTest::newRow("an empty piece counts")
        << u("合并(文本 a, , 文本 b)") << 3 << u("a b").split(' ') << Flags {false, false, false}
        << Positions {};
    // A default alone makes a parameter optional, even outside brackets.
    QTest::newRow("a default without brackets")
        << u("格式化(文本 模板, 整数 宽度=0)") << 1 << u("模板 宽度").split(' ')
        << Flags {false, true} << Positions {};
    // The dots make no piece: neither a flag nor a required argument is added for them.
    QTest::newRow("variadic tail")
        << u("输出(通用 值, ...)") << 1 << u("值").split(' ') << Flags {false} << Positions {};
    // The list ends at the last ")", so the inner pair stays in the name. That name holds a blank,
    // so the expected list cannot be made with split(' ').
    QTest::newRow("up to the last parenthesis")
        << u("取(文本 名 (可空), 整数 n)") << 2 << QStringList {u("名 (可空)"), u("n")}
        << Flags {false, false} << Positions {};
}

void TestCallSignature::signatures()
{
    QFETCH(QString, syntax);
    QFETCH(int, required);
    QFETCH(QStringList, names);
    QFETCH(Flags, optional);
    QFETCH(Positions, callbacks);
    QCOMPARE(requiredParameterCount(syntax), required);
    QCOMPARE(parameterNames(syntax), names);
    QCOMPARE(optionalParameterFlags(syntax), optional);
    QCOMPARE(callbackParameterIndices(syntax), callbacks);
}

void TestCallSignature::piecesStayAligned()
{
    // A nameless callback piece before named ones: position 1 is still 名称.
    const QList<Semantic::SignaturePiece> pieces
        = argumentPieces(u("注册回调(&函数名, 文本 名称, [整数 次数])"));
    // The size is compared first because a failed QCOMPARE leaves the function, which keeps the
    // at() calls below within range.
    QCOMPARE(pieces.size(), 3);
    QCOMPARE(pieces.at(0).name, QString());
    QVERIFY(pieces.at(0).callback);
    QCOMPARE(pieces.at(1).name, u("名称"));
    QCOMPARE(pieces.at(1).type, u("文本"));
    QVERIFY(!pieces.at(1).optional);
    QCOMPARE(pieces.at(2).name, u("次数"));
    QVERIFY(pieces.at(2).optional);
    // The same text read as names drops the callback, so 名称 moves from index 1 to 0. Code that
    // needs an argument's position has to use the pieces.
    QCOMPARE(parameterNames(u("注册回调(&函数名, 文本 名称, [整数 次数])")),
             u("名称 次数").split(' '));
}

void TestCallSignature::catalogueCountsAgreeWithTheCheck()
{
    // Every syntax line of the shipped catalogue: the required count read here is the check's
    // minimum, but on lines the check reads otherwise, each listed with the difference.
    const QMap<QString, QString> readOtherwise {
        {u("循环 (整数 i = 0; i < 次数; i++) {"),
         u("a statement, no command: its one piece holds \"=\", which makes it optional here")},
    };

    const BuiltinCommandCatalogue catalogue = builtinCommandCatalogue();
    // Without records the loop would find no difference, and the test would pass without having
    // compared anything.
    QVERIFY(!catalogue.records.isEmpty());
    QStringList differing;
    int lines = 0;
    for (const BuiltinCommandRecord &record : catalogue.records) {
        // A record can hold several forms, separated by escaped newlines. Each is compared by
        // itself, since the readers under test look only at the first line of a text.
        for (const QString &raw : Semantic::expandEscapedNewlines(record.info.syntax).split('\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty())
                continue;
            ++lines;
            int minimum = 0;
            Semantic::syntaxArgumentRange(line, &minimum, nullptr, nullptr);
            // Differences are collected, not failed on at once, so one run lists them all as line
            // (count here / minimum of the check). An exception must equal the trimmed line
            // exactly.
            if (requiredParameterCount(line) != minimum && !readOtherwise.contains(line))
                differing << QStringLiteral("%1 (%2 / %3)")
                                 .arg(line)
                                 .arg(requiredParameterCount(line))
                                 .arg(minimum);
        }
    }
    // Guards against a catalogue that loads only in part, where few lines would be compared and
    // still agree.
    QVERIFY(lines > 1000);
    QVERIFY2(differing.isEmpty(), qPrintable(differing.join('\n')));
}

QTEST_GUILESS_MAIN(TestCallSignature)
#include "tst_callsignature.moc"
