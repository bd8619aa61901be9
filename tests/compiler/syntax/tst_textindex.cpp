// The flat text index behind the class registry's look-ups: inserts, overwrites, removals and
// clears compared with QHash over many keys, so that growth, probes past removed keys, the reuse
// (and the shrinking) of a cleared table are all met.

#include "textindex.h"

#include <QHash>
#include <QRandomGenerator>
#include <QtTest>

class TestTextIndex : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithHash_data();
    void agreesWithHash();
    void removedKeyKeepsTheProbeChain();
};

void TestTextIndex::agreesWithHash_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("operations");
    QTest::newRow("few keys, many overwrites") << 8 << 2000;
    QTest::newRow("grows many times") << 5000 << 20000;
}

void TestTextIndex::agreesWithHash()
{
    QFETCH(int, keys);
    QFETCH(int, operations);
    QRandomGenerator random(7);
    TextIndex<int> index;
    QHash<QString, int> model;
    // Keys of ideographs and ASCII, some of them prefixes of others, and the empty text.
    const auto keyAt
        = [](int n) { return n == 0 ? QString() : QStringLiteral("类") + QString::number(n, 36); };
    for (int step = 0; step < operations; ++step) {
        const QString key = keyAt(int(random.bounded(keys)));
        const int what = int(random.bounded(100));
        if (what < 60) {
            index.insert(key, step);
            model.insert(key, step);
        } else if (what < 90) {
            index.remove(key);
            model.remove(key);
        } else if (what == 99) {
            index.clear();
            model.clear();
        }
        const int *touched = index.find(key);
        QCOMPARE(touched != nullptr, model.contains(key));
        if (touched)
            QCOMPARE(*touched, model.value(key));
        if (step % 997 == 0 || step == operations - 1) {
            QCOMPARE(index.size(), model.size());
            for (int n = 0; n < keys; ++n) {
                const QString probe = keyAt(n);
                const int *hit = index.find(probe);
                QCOMPARE(hit != nullptr, model.contains(probe));
                if (hit)
                    QCOMPARE(*hit, model.value(probe));
            }
        }
    }
}

void TestTextIndex::removedKeyKeepsTheProbeChain()
{
    // Enough keys that some share a first slot: removing each in turn must leave all later ones
    // reachable, and a removed key comes back with its new value.
    TextIndex<QString> index;
    QStringList keys;
    for (int n = 0; n < 64; ++n)
        keys << QStringLiteral("学生%1").arg(n);
    for (const QString &key : keys)
        index.insert(key, key + QLatin1Char('!'));
    for (int n = 0; n < keys.size(); ++n) {
        index.remove(keys.at(n));
        QVERIFY(!index.contains(keys.at(n)));
        for (int later = n + 1; later < keys.size(); ++later)
            QCOMPARE(index.value(keys.at(later)), keys.at(later) + QLatin1Char('!'));
    }
    QCOMPARE(index.size(), 0);
    index.insert(keys.at(5), QStringLiteral("again"));
    QCOMPARE(index.value(keys.at(5)), QStringLiteral("again"));
    QCOMPARE(index.size(), 1);
}

QTEST_GUILESS_MAIN(TestTextIndex)
#include "tst_textindex.moc"
