#include "largememory.h"

#include <QtTest>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

using namespace ZQPlatform;

class TestLargeMemory : public QObject
{
    Q_OBJECT

private slots:
    void alignedAsAsked_data();
    void alignedAsAsked();
    void releasedBlockServesTheNextRequestOfItsSize();
    void keepsTheBlocksReleasedLast();
    void threadsKeepTheirOwnBlocks();
    void holderGivesItsBlockBack();
};

void TestLargeMemory::alignedAsAsked_data()
{
    QTest::addColumn<qulonglong>("bytes");
    QTest::addColumn<qulonglong>("alignment");
    QTest::addColumn<qulonglong>("expectedAlignment");
    QTest::newRow("small") << qulonglong(100) << qulonglong(16) << qulonglong(16);
    QTest::newRow("cache line") << qulonglong(300 << 10) << qulonglong(64) << qulonglong(64);
    QTest::newRow("page") << qulonglong(300 << 10) << qulonglong(4096) << qulonglong(4096);
    QTest::newRow("huge page from its size on")
        << qulonglong(hugePageSize) << qulonglong(64) << qulonglong(hugePageSize);
    QTest::newRow("several huge pages")
        << qulonglong(5 * hugePageSize + 1) << qulonglong(8) << qulonglong(hugePageSize);
}

void TestLargeMemory::alignedAsAsked()
{
    QFETCH(qulonglong, bytes);
    QFETCH(qulonglong, alignment);
    QFETCH(qulonglong, expectedAlignment);
    // Twice: the second request of the size may be served by the first block given back, which
    // must be as aligned as a new one. A request of a larger alignment never takes it.
    for (int round = 0; round < 2; ++round) {
        void *memory = allocateLarge(bytes, alignment);
        QVERIFY(memory);
        QCOMPARE(std::uintptr_t(memory) % expectedAlignment, std::uintptr_t(0));
        std::memset(memory, 0x5a, bytes);
        releaseLarge(memory, bytes, alignment);
    }
    void *wider = allocateLarge(bytes, alignment * 2);
    QCOMPARE(std::uintptr_t(wider) % qMax<qulonglong>(alignment * 2, expectedAlignment),
             std::uintptr_t(0));
    releaseLarge(wider, bytes, alignment * 2);
}

void TestLargeMemory::releasedBlockServesTheNextRequestOfItsSize()
{
    const std::size_t bytes = 3 * hugePageSize;
    void *first = allocateLarge(bytes);
    static_cast<char *>(first)[bytes - 1] = 7;
    releaseLarge(first, bytes);
    // Another size does not take it; the same size does, with what was written kept (the
    // memory is not handed back to the system in between).
    void *other = allocateLarge(2 * hugePageSize);
    QVERIFY(other != first);
    void *again = allocateLarge(bytes);
    QCOMPARE(again, first);
    QCOMPARE(int(static_cast<char *>(again)[bytes - 1]), 7);
    releaseLarge(other, 2 * hugePageSize);
    releaseLarge(again, bytes);
    releaseLarge(nullptr, bytes); // nothing
}

void TestLargeMemory::keepsTheBlocksReleasedLast()
{
    // More blocks than a thread keeps: the ones given back last serve the next requests.
    const std::size_t bytes = 4 * hugePageSize;
    const std::size_t keptCount = keptLargeBytes / bytes;
    std::vector<void *> blocks;
    for (std::size_t i = 0; i < keptCount + 6; ++i)
        blocks.push_back(allocateLarge(bytes));
    for (void *block : blocks)
        releaseLarge(block, bytes);
    const std::set<void *> keptLast(blocks.end() - std::ptrdiff_t(keptCount), blocks.end());
    std::vector<void *> again;
    for (std::size_t i = 0; i < keptCount; ++i) {
        again.push_back(allocateLarge(bytes));
        QVERIFY2(keptLast.count(again.back()), qPrintable(QString::number(i)));
    }
    for (void *block : again)
        releaseLarge(block, bytes);
}

void TestLargeMemory::threadsKeepTheirOwnBlocks()
{
    const std::size_t bytes = 6 * hugePageSize;
    // Kept by this thread, so still allocated: no other thread can be given it.
    void *keptHere = allocateLarge(bytes);
    releaseLarge(keptHere, bytes);
    void *fromThread = nullptr;
    void *takenInThread = nullptr;
    std::thread worker([&] {
        fromThread = allocateLarge(bytes);
        releaseLarge(fromThread, bytes);
        takenInThread = allocateLarge(bytes);
        releaseLarge(takenInThread, bytes);
        // Ending, the thread frees what it keeps (a leak check of the run would report it).
    });
    worker.join();
    QVERIFY(fromThread != keptHere);
    QCOMPARE(takenInThread, fromThread);
    void *here = allocateLarge(bytes);
    QCOMPARE(here, keptHere);
    releaseLarge(here, bytes);
}

void TestLargeMemory::holderGivesItsBlockBack()
{
    const std::size_t bytes = 7 * hugePageSize;
    void *held = nullptr;
    {
        LargeBlock block(bytes);
        held = block.data();
        QVERIFY(held);
        LargeBlock moved(std::move(block));
        QCOMPARE(moved.data(), held);
        QVERIFY(!block.data());
        LargeBlock assigned;
        assigned = std::move(moved);
        QCOMPARE(assigned.data(), held);
    }
    LargeBlock next(bytes);
    QCOMPARE(next.data(), held);
}

QTEST_GUILESS_MAIN(TestLargeMemory)
#include "tst_largememory.moc"
