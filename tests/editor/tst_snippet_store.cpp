// The completer follows the main window's snippet store: what the user adds, changes or removes
// in the snippet dialog is offered (or withdrawn) in every open editor without a reload.

#include "autocompleter.h"
#include "snippetmanager.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

CodeSnippet userSnippet(const QString &name, const QString &content)
{
    CodeSnippet s;
    s.name = name;
    s.content = content;
    s.category = QStringLiteral("其他");
    return s;
}

// Asks the way a completion request does instead of reading the snippets map. The category must
// match as well, so another kind of candidate with the same name does not count.
bool offers(AutoCompleter &completer, const QString &query, const QString &name)
{
    for (const CompletionItem &item : completer.collectCandidates(query, query)) {
        if (item.name == name && item.category == QStringLiteral("代码片段"))
            return true;
    }
    return false;
}

} // namespace

// Each test gets a new store and a new completer, not yet connected: a test decides itself when to
// call setSnippetStore, because records added before and after that call take different paths into
// the completer.
class TestSnippetStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_store = new SnippetManager(m_dir.filePath(QStringLiteral("snippets.json")), this);
        m_completer = new AutoCompleter(this);
        // Loads the built-in snippets before a store is attached, so a test can read a built-in's
        // own text first.
        m_completer->loadCompletionSources();
    }
    void cleanup()
    {
        // The completer goes first, while the store it may still follow exists. Deleting a null
        // m_store is harmless, which aDeletedStoreIsForgotten relies on.
        delete m_completer;
        delete m_store;
    }

    void offersTheStoreAndFollowsItsChanges();
    void aStoreRecordCoversABuiltInUntilRemoved();
    void aReloadKeepsTheStoreOnTop();
    void detachingWithdrawsTheRecords();
    void aDeletedStoreIsForgotten();

private:
    // Lives as long as the test object, so the store of each test is given the same file path.
    QTemporaryDir m_dir;
    SnippetManager *m_store = nullptr;
    AutoCompleter *m_completer = nullptr;
};

void TestSnippetStore::offersTheStoreAndFollowsItsChanges()
{
    // Added before the store is attached: setSnippetStore itself has to bring in the records that
    // already exist.
    QVERIFY(m_store->addSnippet(userSnippet(QStringLiteral("窗口居中"), QStringLiteral("旧"))));
    m_completer->setSnippetStore(m_store);
    QCOMPARE(m_completer->snippets.value(QStringLiteral("窗口居中")), QStringLiteral("旧"));
    // The store's own built-in records come along too.
    QVERIFY(m_completer->snippets.contains(QStringLiteral("for循环")));

    // From here on the completer is not told anything directly; the changes must reach it from the
    // store.
    QVERIFY(m_store->addSnippet(userSnippet(QStringLiteral("读取配置"), QStringLiteral("读"))));
    QCOMPARE(m_completer->snippets.value(QStringLiteral("读取配置")), QStringLiteral("读"));
    QVERIFY(offers(*m_completer, QStringLiteral("读取"), QStringLiteral("读取配置")));
    // Offered by its initials as well, so the new name got its pinyin entry.
    QVERIFY(offers(*m_completer, QStringLiteral("dqpz"), QStringLiteral("读取配置")));

    QVERIFY(m_store->updateSnippet(QStringLiteral("窗口居中"),
                                   userSnippet(QStringLiteral("窗口居中"), QStringLiteral("新"))));
    QCOMPARE(m_completer->snippets.value(QStringLiteral("窗口居中")), QStringLiteral("新"));

    QVERIFY(m_store->removeSnippet(QStringLiteral("读取配置")));
    QVERIFY(!m_completer->snippets.contains(QStringLiteral("读取配置")));
    // The name has to leave the candidates as well as the map, or a removed snippet would still be
    // offered.
    QVERIFY(!offers(*m_completer, QStringLiteral("读取"), QStringLiteral("读取配置")));
}

void TestSnippetStore::aStoreRecordCoversABuiltInUntilRemoved()
{
    // Read before attaching, as the text that must come back once the store's record of the same
    // name is gone.
    const QString builtIn = m_completer->snippets.value(QStringLiteral("弹窗"));
    QCOMPARE(builtIn, QStringLiteral("弹窗(\"内容\")"));
    m_completer->setSnippetStore(m_store);
    QVERIFY(m_store->addSnippet(userSnippet(QStringLiteral("弹窗"), QStringLiteral("信息框(1)"))));
    QCOMPARE(m_completer->snippets.value(QStringLiteral("弹窗")), QStringLiteral("信息框(1)"));
    // An update of a covering record must replace its text without bringing the built-in back or
    // losing it: the removal below still has to uncover it.
    QVERIFY(m_store->updateSnippet(
        QStringLiteral("弹窗"), userSnippet(QStringLiteral("弹窗"), QStringLiteral("信息框(2)"))));
    QCOMPARE(m_completer->snippets.value(QStringLiteral("弹窗")), QStringLiteral("信息框(2)"));
    QVERIFY(m_store->removeSnippet(QStringLiteral("弹窗")));
    QCOMPARE(m_completer->snippets.value(QStringLiteral("弹窗")), builtIn);
}

void TestSnippetStore::aReloadKeepsTheStoreOnTop()
{
    QVERIFY(m_store->addSnippet(userSnippet(QStringLiteral("弹窗"), QStringLiteral("用户的"))));
    m_completer->setSnippetStore(m_store);
    // Loading again brings the built-in of the same name back in, so the store's records have to
    // be laid over it once more. The removal afterwards shows that the reload also kept the
    // built-in underneath.
    m_completer->loadCompletionSources();
    QCOMPARE(m_completer->snippets.value(QStringLiteral("弹窗")), QStringLiteral("用户的"));
    QVERIFY(m_store->removeSnippet(QStringLiteral("弹窗")));
    QCOMPARE(m_completer->snippets.value(QStringLiteral("弹窗")), QStringLiteral("弹窗(\"内容\")"));
}

void TestSnippetStore::detachingWithdrawsTheRecords()
{
    QVERIFY(m_store->addSnippet(userSnippet(QStringLiteral("窗口居中"), QStringLiteral("x"))));
    m_completer->setSnippetStore(m_store);
    // Null detaches: the store's records go, while the built-ins stay.
    m_completer->setSnippetStore(nullptr);
    QVERIFY(!m_completer->snippets.contains(QStringLiteral("窗口居中")));
    QVERIFY(m_completer->snippets.contains(QStringLiteral("弹窗")));
    // No longer followed.
    QVERIFY(m_store->addSnippet(userSnippet(QStringLiteral("读取配置"), QStringLiteral("读"))));
    QVERIFY(!m_completer->snippets.contains(QStringLiteral("读取配置")));
}

void TestSnippetStore::aDeletedStoreIsForgotten()
{
    m_completer->setSnippetStore(m_store);
    delete m_store;
    // Cleared so that cleanup does not delete the store a second time.
    m_store = nullptr;
    m_completer->loadCompletionSources(); // must not touch the deleted store
    QVERIFY(m_completer->snippets.contains(QStringLiteral("弹窗")));
}

QTEST_MAIN(TestSnippetStore)
#include "tst_snippet_store.moc"
