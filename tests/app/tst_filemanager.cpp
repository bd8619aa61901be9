/*
 * Checks that showInFileManager() asks its backend to select an item by its file URI, and opens
 * the item's folder if that is refused. A recording backend takes the desktop's place, notes what
 * it is asked and gives the answers a test has set, so no file manager is started.
 */
#include "filemanager.h"

#include <QtTest>

namespace {

class Recorder final : public ZQ::FileManagerBackend
{
public:
    bool acceptShow = true;
    bool acceptFolder = true;
    QStringList shown;
    QList<QUrl> folders;

    bool showItem(const QString &fileUri) override
    {
        shown.append(fileUri);
        return acceptShow;
    }
    bool openFolder(const QUrl &folder) override
    {
        folders.append(folder);
        return acceptFolder;
    }
};

} // namespace

class TestFileManager : public QObject
{
    Q_OBJECT

private slots:
    void init() { ZQ::setFileManagerBackend(&m_recorder); }
    void cleanup()
    {
        // Detaches the recorder, then replaces it with a new one: the lists are empty and both
        // answers true again for the next test or row.
        ZQ::setFileManagerBackend(nullptr);
        m_recorder = Recorder();
    }

    void selectsTheItemByItsEncodedUri_data();
    void selectsTheItemByItsEncodedUri();
    void fallsBackToTheFolder();
    void reportsWhenNothingCouldBeAsked();
    void emptyPathAsksNothing();

private:
    Recorder m_recorder;
};

void TestFileManager::selectsTheItemByItsEncodedUri_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("uri");
    QTest::newRow("plain") << "/home/u/Demo/Demo.zqproj"
                           << "file:///home/u/Demo/Demo.zqproj";
    // Blanks, Chinese names and characters that mean something in a URL are escaped, so the file
    // manager selects this file and not a cut-off or other one.
    QTest::newRow("blank and Chinese") << "/home/u/我的 项目/主窗口.zui"
                                       << "file:///home/u/%E6%88%91%E7%9A%84%20%E9%A1%B9%E7%9B%AE/"
                                          "%E4%B8%BB%E7%AA%97%E5%8F%A3.zui";
    QTest::newRow("hash and percent") << "/tmp/a#1/50%.zc"
                                      << "file:///tmp/a%231/50%25.zc";
    // "x/.." cancels out and "." is dropped, which leaves /tmp/y/z.zc.
    QTest::newRow("dot segments cleaned") << "/tmp/x/../y/./z.zc"
                                          << "file:///tmp/y/z.zc";
}

void TestFileManager::selectsTheItemByItsEncodedUri()
{
    QFETCH(QString, path);
    QFETCH(QString, uri);
    QVERIFY(ZQ::showInFileManager(path));
    QCOMPARE(m_recorder.shown, QStringList {uri});
    // Once the item request is accepted, the folder must not be opened as well.
    QVERIFY(m_recorder.folders.isEmpty());
}

// The item is tried once, then its parent folder follows as a QUrl that still gives the unescaped
// local path.
void TestFileManager::fallsBackToTheFolder()
{
    m_recorder.acceptShow = false;
    QVERIFY(ZQ::showInFileManager(QStringLiteral("/home/u/我的 项目/Demo.zqproj")));
    QCOMPARE(m_recorder.shown.size(), 1);
    QCOMPARE(m_recorder.folders,
             QList<QUrl> {QUrl::fromLocalFile(QStringLiteral("/home/u/我的 项目"))});
    QCOMPARE(m_recorder.folders.first().toLocalFile(), QStringLiteral("/home/u/我的 项目"));
}

void TestFileManager::reportsWhenNothingCouldBeAsked()
{
    m_recorder.acceptShow = false;
    m_recorder.acceptFolder = false;
    QVERIFY(!ZQ::showInFileManager(QStringLiteral("/tmp/a.zc")));
}

void TestFileManager::emptyPathAsksNothing()
{
    // Turned away before either request, although the recorder would have accepted both.
    QVERIFY(!ZQ::showInFileManager(QString()));
    QVERIFY(m_recorder.shown.isEmpty());
    QVERIFY(m_recorder.folders.isEmpty());
}

QTEST_GUILESS_MAIN(TestFileManager)
#include "tst_filemanager.moc"
