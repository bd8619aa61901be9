#include "handover.h"

#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <utility>

// Stores what it is sent, on its own thread; plain members, so that the thread sanitizer build
// reports any hand-over the harness fails to make visible.
class Store : public QObject
{
    Q_OBJECT
public:
    QString text;
    QThread *storedOn = nullptr;
    int calls = 0;

public slots:
    void store(const QString &value)
    {
        text = value;
        storedOn = QThread::currentThread();
        ++calls;
    }
    QString take()
    {
        ++calls;
        return std::exchange(text, QString());
    }
};

class TestHandOver : public QObject
{
    Q_OBJECT

private slots:
    void queuedCallsArriveInOrderOnTheWorker();
    void blockingCallAnswers();
    void stopEndsTheThreadAndShowsItsWork();
};

void TestHandOver::queuedCallsArriveInOrderOnTheWorker()
{
    Store store; // made first, so that it goes after the worker has stopped
    ZQTest::WorkerThread worker;
    store.moveToThread(&worker.thread);
    for (const char *value : {"一", "二", "三"})
        QVERIFY(ZQTest::handOverCall(&store, "store", Qt::QueuedConnection,
                                     Q_ARG(QString, QString::fromUtf8(value))));
    // onWorker's function runs after the calls queued before it, and returns once it has run.
    QString seen;
    int calls = 0;
    worker.onWorker([&] {
        QCOMPARE(QThread::currentThread(), &worker.thread);
        seen = store.text;
        calls = store.calls;
    });
    QCOMPARE(seen, QStringLiteral("三"));
    QCOMPARE(calls, 3);
    QCOMPARE(store.storedOn, &worker.thread);
}

void TestHandOver::blockingCallAnswers()
{
    Store store;
    ZQTest::WorkerThread worker(8 * 1024 * 1024);
    store.moveToThread(&worker.thread);
    QVERIFY(ZQTest::handOverCall(&store, "store", Qt::BlockingQueuedConnection,
                                 Q_ARG(QString, QStringLiteral("甲"))));
    QString answer;
    QVERIFY(ZQTest::handOverCall(&store, "take", Qt::BlockingQueuedConnection,
                                 Q_RETURN_ARG(QString, answer)));
    QCOMPARE(answer, QStringLiteral("甲"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such method")));
    QVERIFY(!ZQTest::handOverCall(&store, "noSuchSlot", Qt::BlockingQueuedConnection));
    QCOMPARE(store.calls, 2);
}

void TestHandOver::stopEndsTheThreadAndShowsItsWork()
{
    Store store;
    ZQTest::WorkerThread worker;
    store.moveToThread(&worker.thread);
    QVERIFY(ZQTest::handOverCall(&store, "store", Qt::QueuedConnection,
                                 Q_ARG(QString, QStringLiteral("乙"))));
    worker.stop();
    QVERIFY(worker.thread.isFinished());
    // The queued call was delivered before the loop ended, and is seen without another call.
    QCOMPARE(store.text, QStringLiteral("乙"));
    QCOMPARE(worker.context.thread(), QThread::currentThread());
    worker.stop(); // a second stop (the destructor's) does nothing
}

ZQ_HANDOVER_TEST_MAIN(TestHandOver)
#include "tst_handover.moc"
