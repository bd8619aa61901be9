// The help menu's update check against a loopback HTTPS server: the feed's version compared with
// the running 2.0.0.0 (every box through the scripted prompts), the package address of a feed,
// the user agent, the time-out, and the guard that keeps every request of a test on this machine.

#include "modalwait.h"
#include "scriptedpromptservice.h"
#include "updatecheck.h"
#include "updatetesting.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>

using ZQTest::ScriptedPromptService;

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void feedGivesOneBox_data();
    void feedGivesOneBox();
    void versionRules_data();
    void versionRules();
    void packageUrlOfFeed_data();
    void packageUrlOfFeed();
    void silentHostTimesOut();
    void sendsUserAgent();
    void guardRefusesOtherHostsAtOnce();
    void withoutKeyRefusesBeforeAsking();
    void missingFeedNamesTheAddress();
    void newerVersionOpensUpdateDialog();
    void secondCheckDuringWaitDoesNothing();
    // Last: quitting leaves the application's event loops ended for the rest of the process.
    void quitDuringWaitShowsNothing();

private:
    // Runs the check with one expected box; returns it.
    ScriptedPromptService::Question checkWithOneBox();

    std::unique_ptr<UpdateTest::Environment> m_env;
    QWidget *m_window = nullptr;
};

void TestUpdateCheck::init()
{
    m_env = std::make_unique<UpdateTest::Environment>();
    m_window = new QWidget;
}

void TestUpdateCheck::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_env.reset();
}

ScriptedPromptService::Question TestUpdateCheck::checkWithOneBox()
{
    ScriptedPromptService prompts;
    prompts.answerButton(QMessageBox::Ok);
    ZQ::checkForUpdates(m_window);
    if (prompts.questions().size() != 1)
        return {};
    return prompts.questions().first();
}

void TestUpdateCheck::feedGivesOneBox_data()
{
    QTest::addColumn<QByteArray>("feed");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");
    const int information = int(QMessageBox::Information);
    const int warning = int(QMessageBox::Warning);
    QTest::newRow("equal version") << QByteArray(R"({"version": "2.0.0.0"})") << information
                                   << QStringLiteral("当前已是最新版本（2.0.0.0）。");
    QTest::newRow("2.0.0 is older than 2.0.0.0")
        << QByteArray(R"({"version": " 2.0.0 ", "download_url": "https://x/y.zip"})") << information
        << QStringLiteral("当前已是最新版本（2.0.0.0）。");
    QTest::newRow("older") << QByteArray(R"({"version": "1.9.9.9"})") << information
                           << QStringLiteral("当前已是最新版本（2.0.0.0）。");
    QTest::newRow("letter first") << QByteArray(R"({"version": "v2"})") << warning
                                  << QStringLiteral("服务器版本号格式无效：v2");
    QTest::newRow("array") << QByteArray(R"([{"version": "3.0"}])") << warning
                           << QStringLiteral("服务器返回的数据无效（非 JSON）。");
    QTest::newRow("not JSON") << QByteArray("<html>down</html>") << warning
                              << QStringLiteral("服务器返回的数据无效（非 JSON）。");
    QTest::newRow("no version") << QByteArray(R"({"download_url": "https://x/y.zip"})") << warning
                                << QStringLiteral("服务器未提供 version 字段。");
    QTest::newRow("empty version") << QByteArray(R"({"version": "  "})") << warning
                                   << QStringLiteral("服务器未提供 version 字段。");
    QTest::newRow("empty body") << QByteArray() << warning
                                << QStringLiteral("无法获取服务器版本信息：\n");
}

void TestUpdateCheck::feedGivesOneBox()
{
    QFETCH(QByteArray, feed);
    QFETCH(int, icon);
    QFETCH(QString, text);
    m_env->server().setRoute(QStringLiteral("/api/release.json"), feed);
    const ScriptedPromptService::Question box = checkWithOneBox();
    QCOMPARE(box.title, QStringLiteral("检查更新"));
    QCOMPARE(box.text, text);
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(m_env->server().requestedTargets(), QStringList {QStringLiteral("/api/release.json")});
}

void TestUpdateCheck::versionRules_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("newer");
    QTest::newRow("equal") << "2.0.0.0"
                           << "2.0.0.0" << false;
    QTest::newRow("prefix is older") << "2.0.0"
                                     << "2.0.0.0" << false;
    QTest::newRow("longer is newer") << "2.0.0.0.1"
                                     << "2.0.0.0" << true;
    QTest::newRow("segment by segment") << "2.0.1"
                                        << "2.0.0.0" << true;
    QTest::newRow("numbers, not text") << "10.0"
                                       << "9.9.9" << true;
    QTest::newRow("older") << "1.99"
                           << "2.0" << false;
    QTest::newRow("suffix ignored") << "2.1.0-beta"
                                    << "2.0.0.0" << true;
    QTest::newRow("running without numbers") << "0.1"
                                             << "dev" << true;
}

void TestUpdateCheck::versionRules()
{
    QFETCH(QString, remote);
    QFETCH(QString, running);
    QFETCH(bool, newer);
    QCOMPARE(ZQ::isNewerVersion(ZQ::parseVersionText(remote), ZQ::parseVersionText(running)),
             newer);
}

void TestUpdateCheck::packageUrlOfFeed_data()
{
    QTest::addColumn<QByteArray>("feed");
    QTest::addColumn<QString>("url");
    QTest::newRow("download_url as it is")
        << QByteArray(R"({"download_url": " https://h/a b.zip ", "download_page": "https://o/",
                          "download_file": "c.zip"})")
        << QStringLiteral("https://h/a b.zip");
    QTest::newRow("page and file: last segment replaced")
        << QByteArray(R"({"download_page": "https://h/releases/index.html",
                          "download_file": "zelqora-2.1.zip"})")
        << QStringLiteral("https://h/releases/zelqora-2.1.zip");
    QTest::newRow("file as absolute URL")
        << QByteArray(R"({"download_page": "https://h/releases/", "download_file":
                          "https://m/z.zip"})")
        << QStringLiteral("https://m/z.zip");
    QTest::newRow("relative path") << QByteArray(R"({"download_page": "https://h/a/b/page",
                                                     "download_file": "../z.zip"})")
                                   << QStringLiteral("https://h/a/z.zip");
    QTest::newRow("page alone") << QByteArray(R"({"download_page": "https://h/a"})") << QString();
    QTest::newRow("invalid page") << QByteArray(R"({"download_page": "http://[::1", "download_file":
                                                    "z.zip"})")
                                  << QString();
    QTest::newRow("nothing") << QByteArray("{}") << QString();
}

void TestUpdateCheck::packageUrlOfFeed()
{
    QFETCH(QByteArray, feed);
    QFETCH(QString, url);
    QJsonObject object;
    QVERIFY(ZQ::parseFeedJson(feed, &object));
    QCOMPARE(ZQ::packageUrlFromFeed(object), url);
}

void TestUpdateCheck::silentHostTimesOut()
{
    ZQ::setUpdateTimeoutMsForTests(300);
    ZQTest::LoopbackHttpsServer::Route silent;
    silent.body = R"({"version": "9.0"})";
    silent.delayMs = 5000;
    m_env->server().setRoute(QStringLiteral("/api/release.json"), silent);
    const ScriptedPromptService::Question box = checkWithOneBox();
    QCOMPARE(box.text,
             QStringLiteral("无法获取服务器版本信息：\n连接服务器 %1 超时。")
                 .arg(m_env->server().url(QStringLiteral("/")).host()));
    QCOMPARE(box.icon, QMessageBox::Warning);
}

void TestUpdateCheck::sendsUserAgent()
{
    m_env->server().setRoute(QStringLiteral("/api/release.json"), R"({"version": "2.0.0.0"})");
    checkWithOneBox();
    QCOMPARE(m_env->server().requests().size(), 1);
    QCOMPARE(m_env->server().requests().first().userAgent, QStringLiteral("Z++Zelqora/2.0.0.0"));
}

void TestUpdateCheck::guardRefusesOtherHostsAtOnce()
{
    // The maker's address is never looked up from a test: the guard refuses before any request.
    m_env->setFeedUrl(QStringLiteral("https://update.zelqora.example/api/release.json"));
    QCOMPARE(checkWithOneBox().text,
             QStringLiteral("无法获取服务器版本信息：\n测试中只允许本机地址"));
    QString error;
    QCOMPARE(ZQ::httpGetBlocking(QUrl(QStringLiteral("https://update.zelqora.example/x")), &error),
             QString());
    QCOMPARE(error, QStringLiteral("测试中只允许本机地址"));
    // Nor does the updater go to any other host than the feed's, or over plain http.
    m_env->setFeedUrl(m_env->server().url(QStringLiteral("/api/release.json")).toString());
    const QUrl other(
        QStringLiteral("https://127.0.0.2:%1/api/release.json").arg(m_env->server().serverPort()));
    QCOMPARE(ZQ::updateUrlRefusal(other),
             QStringLiteral("只允许访问更新服务器 127.0.0.1：%1").arg(other.toString()));
    const QString plain
        = QStringLiteral("http://127.0.0.1:%1/api/release.json").arg(m_env->server().serverPort());
    m_env->setFeedUrl(plain);
    QCOMPARE(checkWithOneBox().text,
             QStringLiteral("无法获取服务器版本信息：\n只允许 HTTPS 地址：%1").arg(plain));
    QCOMPARE(m_env->server().requests().size(), 0);
}

void TestUpdateCheck::withoutKeyRefusesBeforeAsking()
{
    ZQ::setUpdateTrustedKeysForTests(QStringLiteral(""));
    m_env->server().setRoute(QStringLiteral("/api/release.json"),
                             QByteArray(R"({"version": "9.0"})"));
    const ScriptedPromptService::Question box = checkWithOneBox();
    QCOMPARE(box.text, QStringLiteral("此版本未配置更新签名公钥，无法在线更新。"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY(m_env->server().requests().isEmpty());
}

void TestUpdateCheck::missingFeedNamesTheAddress()
{
    // No route: the server answers 404, whose text Qt gives in English without the address.
    const ScriptedPromptService::Question box = checkWithOneBox();
    QVERIFY2(
        box.text.startsWith(QStringLiteral("无法获取服务器版本信息：\n服务器上没有这个地址：")),
        qPrintable(box.text));
    QVERIFY2(box.text.contains(ZQ::updateFeedUrl().toDisplayString()), qPrintable(box.text));
}

void TestUpdateCheck::newerVersionOpensUpdateDialog()
{
    m_env->server().setRoute(QStringLiteral("/api/release.json"),
                             QByteArray(R"({"version": "2.0.1", "release_notes": " 修复若干问题 ",
                                            "download_url": ")")
                                 + m_env->server().url(QStringLiteral("/pkg/z.zip")).toEncoded()
                                 + "\"}");
    QString title;
    QString intro;
    ZQTest::whenModalShows([&](QWidget *modal) {
        title = modal->windowTitle();
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("updateIntro")))
            intro = label->text();
        for (QPushButton *button : modal->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("取消"))
                button->click();
        }
    });
    ScriptedPromptService prompts;
    ZQ::checkForUpdates(m_window);
    QCOMPARE(title, QStringLiteral("在线更新"));
    QCOMPARE(intro,
             QStringLiteral("新版本 2.0.1（当前 2.0.0.0）。\n将下载并更新至安装目录：%1\n\n"
                            "您可以随时点击「取消」中止下载，稍后在「帮助 → 检查更新」中重试。\n\n"
                            "修复若干问题")
                 .arg(m_env->installDir()));
}

void TestUpdateCheck::secondCheckDuringWaitDoesNothing()
{
    ZQTest::LoopbackHttpsServer::Route slow;
    slow.body = R"({"version": "2.0.0.0"})";
    slow.delayMs = 600;
    m_env->server().setRoute(QStringLiteral("/api/release.json"), slow);
    bool secondReturned = false;
    QTimer::singleShot(100, m_window, [&] {
        ZQ::checkForUpdates(m_window);
        secondReturned = true;
    });
    QCOMPARE(checkWithOneBox().text, QStringLiteral("当前已是最新版本（2.0.0.0）。"));
    QVERIFY(secondReturned);
    QCOMPARE(m_env->server().requests().size(), 1);
}

void TestUpdateCheck::quitDuringWaitShowsNothing()
{
    ZQTest::LoopbackHttpsServer::Route slow;
    slow.body = R"({"version": "3.0"})";
    slow.delayMs = 10000;
    m_env->server().setRoute(QStringLiteral("/api/release.json"), slow);
    QTimer::singleShot(200, qApp, &QCoreApplication::quit);
    QElapsedTimer elapsed;
    elapsed.start();
    ScriptedPromptService prompts; // no answer: any box fails the test
    ZQ::checkForUpdates(m_window);
    QVERIFY(elapsed.elapsed() < 5000);
    QCOMPARE(prompts.questions().size(), 0);
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"
