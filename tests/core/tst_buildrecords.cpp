#include "buildrecords.h"
#include "handover.h"

#include <QThread>
#include <QtTest>

// Lives on the worker thread and hands back what it received, like the build controller's slot.
class EchoWorker : public QObject
{
    Q_OBJECT
public:
    CompilerBuildRequest received;
    QThread *receivedOn = nullptr;

public slots:
    void applyBuildAndCompile(CompilerBuildRequest request)
    {
        received = request;
        receivedOn = QThread::currentThread();
        emit echoed(request);
    }

signals:
    void echoed(CompilerBuildRequest request);
};

class TestBuildRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerBuildRecordMetaTypes(); }
    void defaults();
    void fallbackIdIsDeterministic();
    void countLines_data();
    void countLines();
    void addLineMapRange();
    void queuedCallCopiesRequest();
};

void TestBuildRecords::defaults()
{
    const ZQ::DesignComponent c;
    QCOMPARE(c.type, int(ZQ::Unset));
    QCOMPARE(c.type, 36);
    QCOMPARE(c.width, 100);
    QCOMPARE(c.height, 30);
    QVERIFY(c.id.isEmpty() && c.originalName.isEmpty());
    QVERIFY(c.properties.isEmpty() && c.eventHandlers.isEmpty() && c.children.isEmpty());
    QVERIFY(!c.selected && !c.locked);
    QCOMPARE(c.x + c.y + c.zOrder, 0);

    const CompilerBuildRequest r;
    QVERIFY(r.chineseError);
    QCOMPARE(r.beautificationScheme, 3);
    QVERIFY(!r.hasProject && !r.staticLink && !r.useBeautification);
    QVERIFY(r.sourceFile.isEmpty() && r.platform.isEmpty() && r.sourceText.isEmpty());
    QVERIFY(r.lineMap.isEmpty() && r.windows.isEmpty() && r.components.isEmpty());

    const CompilerWindowBuildSpec w;
    QVERIFY(!w.isMainWindow && !w.isStartupWindow && w.components.isEmpty());
}

void TestBuildRecords::fallbackIdIsDeterministic()
{
    QCOMPARE(ZQ::fallbackComponentId(ZQ::Button, 3), ZQ::fallbackComponentId(ZQ::Button, 3));
    QVERIFY(ZQ::fallbackComponentId(ZQ::Button, 3) != ZQ::fallbackComponentId(ZQ::Button, 4));
    QVERIFY(ZQ::fallbackComponentId(ZQ::Button, 3) != ZQ::fallbackComponentId(ZQ::Label, 3));
    QVERIFY(ZQ::fallbackComponentId(ZQ::Button, 3).startsWith(QLatin1String("component_")));
}

void TestBuildRecords::countLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("one line, no final LF") << QStringLiteral("a") << 1;
    QTest::newRow("one line with final LF") << QStringLiteral("a\n") << 2;
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << 2;
    QTest::newRow("lone CR") << QStringLiteral("a\rb") << 1;
    QTest::newRow("three lines") << QStringLiteral("一\n二\n三") << 3;
}

void TestBuildRecords::countLines()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QCOMPARE(::countLines(text), lines);
}

void TestBuildRecords::addLineMapRange()
{
    SourceLineMap map;
    ::addLineMapRange(map, 5, QStringLiteral("/p/a.zc"), 3);
    QCOMPARE(map.keys(), (QList<int> {5, 6, 7}));
    QCOMPARE(map.value(5), (SourceLineOrigin {QStringLiteral("/p/a.zc"), 1}));
    QCOMPARE(map.value(7), (SourceLineOrigin {QStringLiteral("/p/a.zc"), 3}));

    ::addLineMapRange(map, 6, QStringLiteral("/p/b.zc"), 1); // replaces an entry
    QCOMPARE(map.value(6), (SourceLineOrigin {QStringLiteral("/p/b.zc"), 1}));

    const SourceLineMap before = map;
    ::addLineMapRange(map, 20, QStringLiteral("/p/c.zc"), 0);
    ::addLineMapRange(map, 20, QStringLiteral("/p/c.zc"), -2);
    QCOMPARE(map, before);
}

void TestBuildRecords::queuedCallCopiesRequest()
{
    ZQ::DesignComponent button;
    button.id = QStringLiteral("按钮1");
    button.originalName = QStringLiteral("按钮1");
    button.type = ZQ::Button;
    button.properties.insert(QStringLiteral("text"), QStringLiteral("确定"));
    button.properties.insert(QStringLiteral("_tabPageIndex"), 2);
    button.eventHandlers.insert(QStringLiteral("被单击"), QStringLiteral("函数 按钮1_被单击()"));
    button.x = 10;
    button.width = 80;
    ZQ::DesignComponent window;
    window.id = QStringLiteral("主窗口");
    window.type = ZQ::Window;
    window.height = 400;

    CompilerWindowBuildSpec spec;
    spec.windowName = QStringLiteral("主窗口");
    spec.uiFile = QStringLiteral("ui/主窗口.zqwin");
    spec.components = {window, button};
    spec.isMainWindow = true;
    spec.isStartupWindow = true;

    CompilerBuildRequest request;
    request.sourceFile = QStringLiteral("/tmp/zq_temp.zc");
    request.hasProject = true;
    request.buildConfig = QStringLiteral("release");
    request.platform = QStringLiteral("x64");
    request.uiBackend = QStringLiteral("zqwin");
    request.sourceText = QStringLiteral("输出(\"你好\")\n");
    ::addLineMapRange(request.lineMap, 1, QStringLiteral("/p/source/main.zc"), 2);
    request.windows = {spec};
    request.components = spec.components;

    ZQTest::WorkerThread worker(32 * 1024 * 1024);
    EchoWorker echo;
    echo.moveToThread(&worker.thread);

    CompilerBuildRequest back;
    bool gotBack = false;
    connect(&echo, &EchoWorker::echoed, this, [&](CompilerBuildRequest r) {
        back = r;
        gotBack = true;
    });
    {
        CompilerBuildRequest sent = request;
        QVERIFY(ZQTest::handOverCall(&echo, "applyBuildAndCompile", Qt::QueuedConnection,
                                     Q_ARG(CompilerBuildRequest, sent)));
        sent.sourceText.clear(); // the queued call holds its own copy
    }
    QTRY_VERIFY(gotBack);
    worker.stop();

    QCOMPARE(echo.receivedOn, &worker.thread);
    QVERIFY(back == request);
    QCOMPARE(back.windows.first().components.at(1).properties.value(QStringLiteral("text")),
             QVariant(QStringLiteral("确定")));
    back.windows.first().components[1].x = 99;
    QCOMPARE(request.windows.first().components.at(1).x, 10); // copies own their data
}

ZQ_HANDOVER_TEST_MAIN(TestBuildRecords)
#include "tst_buildrecords.moc"
