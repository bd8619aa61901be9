#include "apppaths.h"
#include "callbackrules.h"
#include "editortestsupport.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QSettings>
#include <QStringListModel>
#include <QTemporaryDir>

using EditorTest::Host;

namespace {

// Two functions of the document, and the project's, one of which the document has too.
const char documentText[] = "函数 任务甲() {\n}\n函数 计算结果() {\n}\n";

QStringList modelLabels(CodeEditor *editor)
{
    auto *model = qobject_cast<QStringListModel *>(editor->completer->model());
    return model ? model->stringList() : QStringList();
}

QString rulesPath()
{
    return ZQ::configDirPath() + QStringLiteral("/callback_completion_rules.ini");
}

void writeRules(const QByteArray &utf8Text)
{
    QVERIFY(QDir().mkpath(ZQ::configDirPath()));
    QFile file(rulesPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(utf8Text);
}

} // namespace

class TestCallbackCompletion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingFileGetsTheDefaults();
    void contexts_data();
    void contexts();
    void opensBelowTheCaretLine();
    void ruleValues();
    void fileWithKeysIsNotChanged();
    void cacheKeepsReadsApart();

private:
    QScopedPointer<QTemporaryDir> appDir;
    qint64 clock = 1000000;
};

void TestCallbackCompletion::init()
{
    appDir.reset(new QTemporaryDir);
    QVERIFY(appDir->isValid());
    ZQ::setApplicationDirPathForTests(appDir->path());
    resetCallbackRulesCacheForTests();
    clock = 1000000;
    setCallbackRulesClockForTests([this] { return clock; });
}

void TestCallbackCompletion::cleanup()
{
    setCallbackRulesClockForTests({});
    resetCallbackRulesCacheForTests();
    ZQ::setApplicationDirPathForTests(QString());
}

void TestCallbackCompletion::missingFileGetsTheDefaults()
{
    QVERIFY(!QFile::exists(rulesPath()));
    Host host(QString::fromUtf8(documentText) + QStringLiteral("启动线程("));
    host.caretToEnd();
    EditorTest::typeInto(host.editor, QStringLiteral("&"));
    QVERIFY(host.editor->completer->popup()->isVisible());

    QVERIFY(QFile::exists(rulesPath()));
    QSettings written(rulesPath(), QSettings::IniFormat);
    written.beginGroup(QStringLiteral("CallbackCompletion"));
    QCOMPARE(written.childKeys().size(), 4);
    QCOMPARE(written.value(QStringLiteral("启动线程")).toString(), QStringLiteral("0"));
    QCOMPARE(written.value(QStringLiteral("调用UI")).toString(), QStringLiteral("0"));
    QCOMPARE(written.value(QStringLiteral("提交任务")).toString(), QStringLiteral("1"));
    QCOMPARE(written.value(QStringLiteral("并行循环")).toString(), QStringLiteral("2"));
}

void TestCallbackCompletion::contexts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // empty: the pop-up is hidden

    const QStringList all {"○ &任务甲|rwj", "○ &计算结果|jsjg", "○ &加载数据|jzsj"};
    const QStringList hidden;
    QTest::newRow("first argument") << "启动线程("
                                    << "&" << all;
    QTest::newRow("argument without a rule") << "启动线程(任务, "
                                             << "&" << hidden;
    QTest::newRow("second argument") << "提交任务(线程池, "
                                     << "&" << all;
    QTest::newRow("method after a dot") << "线程池.提交任务(线程池, "
                                        << "&" << all;
    QTest::newRow("full-width parenthesis") << "启动线程（"
                                            << "&" << all;
    QTest::newRow("full-width commas") << "并行循环(1，10，"
                                       << "&" << all;
    QTest::newRow("closed inner call counts as one argument") << "提交任务(取值(1, 2), "
                                                              << "&" << all;
    QTest::newRow("closed inner call moves past the first") << "启动线程(取值(1, 2), "
                                                            << "&" << hidden;
    QTest::newRow("comma in a string") << "提交任务(\"a,b\", "
                                       << "&" << all;
    QTest::newRow("comma in a string moves past the first") << "启动线程(\"a,b\", "
                                                            << "&" << hidden;
    QTest::newRow("outside a call") << "x = "
                                    << "&" << hidden;
    QTest::newRow("call without a name") << "x = ("
                                         << "&" << hidden;
    QTest::newRow("query by start") << "启动线程("
                                    << "&计" << QStringList {"○ &计算结果|jsjg"};
    QTest::newRow("query by initials") << "启动线程("
                                       << "&js" << QStringList {"○ &计算结果|jsjg"};
    QTest::newRow("query inside the initials")
        << "启动线程("
        << "&sj" << QStringList {"○ &计算结果|jsjg", "○ &加载数据|jzsj"};
    QTest::newRow("query of other characters by start only") << "启动线程("
                                                             << "&务" << hidden;
}

void TestCallbackCompletion::contexts()
{
    QFETCH(QString, line);
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    Host host(QString::fromUtf8(documentText) + line);
    host.editor->projectFunctionNames = QStringList {"加载数据", "任务甲", ""};
    host.caretToEnd();
    EditorTest::typeInto(host.editor, typed);
    QCOMPARE(host.editor->completer->popup()->isVisible(), !expected.isEmpty());
    if (expected.isEmpty())
        return;
    QCOMPARE(modelLabels(host.editor), expected);
    QCOMPARE(host.editor->completionWord, typed);
}

void TestCallbackCompletion::opensBelowTheCaretLine()
{
    Host host(QStringLiteral("启动线程(\n函数 任务甲() {\n}\n"));
    host.setCaret(5);
    EditorTest::typeInto(host.editor, QStringLiteral("&"));
    QAbstractItemView *popup = host.editor->completer->popup();
    QVERIFY(popup->isVisible());
    const QRect caret = host.editor->cursorRect();
    const int caretBottom = host.editor->mapToGlobal(caret.bottomLeft()).y();
    QVERIFY2(popup->geometry().top() >= caretBottom + host.editor->fontMetrics().height(),
             qPrintable(QStringLiteral("%1 %2").arg(popup->geometry().top()).arg(caretBottom)));
}

void TestCallbackCompletion::ruleValues()
{
    // Keys as a user types them into the file (UTF-8), and as the settings store writes them.
    writeRules("[CallbackCompletion]\n"
               "测试命令=1, 2\n"
               "命令乙=a,1\n"
               "命令丙=-1\n"
               "命令丁=2, 1, 2\n"
               "%U547D%U4EE4%U620A=3\n");
    const CallbackCompletionRules rules = loadCallbackCompletionRules();
    QCOMPARE(rules.value(QStringLiteral("测试命令")), (QList<int> {1, 2}));
    QCOMPARE(rules.value(QStringLiteral("命令乙")), (QList<int> {1}));
    QVERIFY(!rules.contains(QStringLiteral("命令丙")));
    QCOMPARE(rules.value(QStringLiteral("命令丁")), (QList<int> {2, 1}));
    QCOMPARE(rules.value(QStringLiteral("命令戊")), (QList<int> {3}));
    QCOMPARE(rules.size(), 4);
}

void TestCallbackCompletion::fileWithKeysIsNotChanged()
{
    const QByteArray text = "[CallbackCompletion]\n我的命令=0\n";
    writeRules(text);
    QVERIFY(!loadCallbackCompletionRules().contains(QStringLiteral("启动线程")));
    QFile file(rulesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), text);

    Host host(QString::fromUtf8(documentText) + QStringLiteral("我的命令("));
    host.caretToEnd();
    EditorTest::typeInto(host.editor, QStringLiteral("&"));
    QVERIFY(host.editor->completer->popup()->isVisible());
}

void TestCallbackCompletion::cacheKeepsReadsApart()
{
    // Each text differs in length from the one before: the settings store reads a file again
    // only when its size or time changed, and these writes may share one millisecond.
    writeRules("[CallbackCompletion]\n命令甲=0\n");
    QCOMPARE(loadCallbackCompletionRules().keys(), QStringList {"命令甲"});
    writeRules("[CallbackCompletion]\n命令乙乙=0\n");
    clock += 1199;
    QCOMPARE(loadCallbackCompletionRules().keys(), QStringList {"命令甲"});
    clock += 1;
    QCOMPARE(loadCallbackCompletionRules().keys(), QStringList {"命令乙乙"});

    // A clock set back counts as recent.
    writeRules("[CallbackCompletion]\n命令丙=0\n");
    clock -= 5000;
    QCOMPARE(loadCallbackCompletionRules().keys(), QStringList {"命令乙乙"});

    // A read that yields no rule keeps the rules in use until the next read.
    clock += 10000;
    writeRules("[CallbackCompletion]\n命令丁丁=-1\n");
    QCOMPARE(loadCallbackCompletionRules().keys(), QStringList {"命令乙乙"});
    writeRules("[CallbackCompletion]\n命令戊=0\n");
    QCOMPARE(loadCallbackCompletionRules().keys(), QStringList {"命令乙乙"});
    clock += 1200;
    QCOMPARE(loadCallbackCompletionRules().keys(), QStringList {"命令戊"});
}

QTEST_MAIN(TestCallbackCompletion)
#include "tst_callback_completion.moc"
