// The online-update dialog against a loopback HTTPS server: what it refuses before any request,
// the signed manifest checked before the package is asked for, the package checked while and
// after it streams into W, cancel, retry, the progress without a length, and the hand-over to
// the runner (recorded through the seam), which waits for the IDE window's accepted close.

#include "modalwait.h"
#include "scriptedpromptservice.h"
#include "updateapplier.h"
#include "updatedialog.h"
#include "updatetesting.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using ZQTest::ScriptedPromptService;

namespace {

// The IDE's window as the dialog sees it: a close it accepts or refuses (the save prompt).
class IdeWindow : public QWidget
{
public:
    // Set to false, this plays the user who declines at the save prompt; a QWidget whose close
    // event is not accepted stays visible.
    bool acceptClose = true;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Counted before the decision, so a refused close is counted as well as an accepted one.
        // The tests rely on this to tell "asked and refused" from "not asked at all".
        ++closeRequests;
        event->setAccepted(acceptClose);
    }
};

// Finds the first button below the dialog with exactly this text, hidden ones included, and
// returns null if there is none. Callers use the result unchecked, so the texts in the tests must
// match the dialog's labels character for character.
QPushButton *buttonOf(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Needs a QLabel with the object name updateStatus. It also needs a living dialog, so the tests
// call it inside the act and keep the text for the comparisons after the dialog has ended.
QString statusOf(QWidget *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("updateStatus"))->text();
}

const QString kFile = QStringLiteral("zelqora-2.1.0.zip");

// Waits inside a dialog's act; what the test reads afterwards tells when the wait ran out.
template<typename Predicate> void waitUntil(Predicate predicate)
{
    // qWaitFor keeps the event loop turning, so the dialog's requests and timers go on while the
    // act waits. After 20 seconds it gives up with a warning, and the act carries on to its click,
    // which lets the modal dialog end instead of hanging the test.
    if (!QTest::qWaitFor(predicate, 20000))
        qWarning("the wait ran out");
}

} // namespace

// Drives the real dialog against a server in the same process. QtTest calls init and cleanup
// around each test and each data row, so routes, recorded starts and the window do not carry over
// from one row to the next.
class TestUpdateDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusesBeforeAnyRequest_data();
    void refusesBeforeAnyRequest();
    void refusesManifest_data();
    void refusesManifest();
    void refusesPackage_data();
    void refusesPackage();
    void cancelDuringSlowBody();
    void networkErrorThenRetry();
    void noLengthKeepsBarAtZero();
    void acceptedCloseStartsRunner();
    void refusedCloseKeepsIde();

private:
    // An empty packageUrl stands for the test server's own package address, which needs m_env to
    // exist.
    QJsonObject feed(const QString &packageUrl = QString()) const;
    // Runs the dialog; act runs once it shows. Returns runUpdateDialog's result.
    int runDialog(const std::function<void(QWidget *)> &act, const QString &remote = "2.1.0");
    // Waits in act until the dialog's status is text (or the time runs out).
    static void waitForStatus(QWidget *dialog, const QString &text);

    // Holds the loopback server, the signing key, the installation folder and the work folder W.
    // It is made first in init and dropped last in cleanup, because the other state refers to it.
    std::unique_ptr<UpdateTest::Environment> m_env;
    // Owned by the test: made in init, deleted in cleanup. It is also the parent window handed to
    // the dialog, so it must outlive runUpdateDialog.
    IdeWindow *m_window = nullptr;
    // One entry for each call of the runner starter, with the program first and its arguments
    // after it. An empty list proves that no hand-over took place.
    QList<QStringList> m_started;
    // The result the recording starter reports to the dialog; init sets it back to true.
    bool m_startSucceeds = true;
};

void TestUpdateDialog::init()
{
    m_env = std::make_unique<UpdateTest::Environment>();
    m_window = new IdeWindow;
    m_window->show();
    m_started.clear();
    m_startSucceeds = true;
    // Replaces the real process start with a recording, so a successful update in a test launches
    // nothing. The lambda captures this, therefore cleanup has to take it out again before the
    // test object goes.
    ZQ::setUpdateRunnerStarterForTests([this](const QString &program, const QStringList &args) {
        m_started << (QStringList {program} + args);
        return m_startSucceeds;
    });
}

void TestUpdateDialog::cleanup()
{
    ZQ::setUpdateRunnerStarterForTests({});
    // After an accepted hand-over this process still holds the IDE's lock, since the test program
    // does not exit as an IDE would. The lock file lies in the environment's W, so it is let go
    // before the environment is removed.
    ZQ::releaseIdeUpdateLock();
    delete m_window;
    m_window = nullptr;
    m_env.reset();
}

QJsonObject TestUpdateDialog::feed(const QString &packageUrl) const
{
    QJsonObject object;
    object.insert(QStringLiteral("version"), QStringLiteral("2.1.0"));
    object.insert(QStringLiteral("download_url"),
                  packageUrl.isEmpty()
                      ? m_env->server().url(QStringLiteral("/pkg/") + kFile).toString()
                      : packageUrl);
    return object;
}

// Returns 1 when the runner was started and 0 when the update was refused or cancelled.
int TestUpdateDialog::runDialog(const std::function<void(QWidget *)> &act, const QString &remote)
{
    // Registered before the call below, because that call blocks in the modal dialog until it
    // ends. An act that neither clicks a closing button nor lets the update succeed would keep it
    // from returning.
    ZQTest::whenModalShows(act);
    return ZQ::runUpdateDialog(feed(), m_window, remote);
}

void TestUpdateDialog::waitForStatus(QWidget *dialog, const QString &text)
{
    waitUntil([&] { return statusOf(dialog) == text; });
}

// The column why is a tag the test switches on to spoil one thing. Rows with an empty text get
// theirs in the test, as it holds a port or a path known only at run time.
void TestUpdateDialog::refusesBeforeAnyRequest_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("text");
    QTest::newRow("http package") << "http"
                                  << QStringLiteral("服务器未配置完整的下载地址，无法在线更新。");
    QTest::newRow("no package") << "none"
                                << QStringLiteral("服务器未配置完整的下载地址，无法在线更新。");
    QTest::newRow("package on another host") << "host" << QString();
    QTest::newRow("no trusted key")
        << "key" << QStringLiteral("此版本未配置更新签名公钥，无法在线更新。");
    QTest::newRow("unwritable installation") << "unwritable" << QString();
}

// Spoils one condition per row and expects a single warning prompt in place of the dialog, the
// result 0 and not one request at the server.
void TestUpdateDialog::refusesBeforeAnyRequest()
{
    QFETCH(QString, why);
    QFETCH(QString, text);
    // A complete, correctly signed release is served in all rows, so the refusal can come only
    // from the condition that the row spoils.
    UpdateTest::serveRelease(*m_env, kFile, {QStringLiteral("2.1.0")}, m_env->key());
    QJsonObject object = feed();
    // Same host, port and path as the good address: the scheme alone is different.
    if (why == QLatin1String("http"))
        object.insert(QStringLiteral("download_url"),
                      QStringLiteral("http://127.0.0.1:%1/pkg/%2")
                          .arg(m_env->server().serverPort())
                          .arg(kFile));
    if (why == QLatin1String("none"))
        object.remove(QStringLiteral("download_url"));
    if (why == QLatin1String("host")) {
        const QString other = QStringLiteral("https://127.0.0.2:%1/pkg/%2")
                                  .arg(m_env->server().serverPort())
                                  .arg(kFile);
        object.insert(QStringLiteral("download_url"), other);
        text = QStringLiteral("无法在线更新：只允许访问更新服务器 127.0.0.1：%1").arg(other);
    }
    if (why == QLatin1String("key"))
        ZQ::setUpdateTrustedKeysForTests(QStringLiteral(""));
    QString unwritable;
    if (why == QLatin1String("unwritable")) {
        // A folder that takes no new entry, even for root.
        unwritable = QStringLiteral("/proc");
        // Permission bits do not stop root, so root gets /proc instead. Any other user gets the
        // environment's installation folder with mode 0555, which can be listed and entered but
        // takes no new file.
        if (::geteuid() != 0) {
            unwritable = m_env->installDir();
            ::chmod(QFile::encodeName(unwritable).constData(), 0555);
        }
        ZQ::setApplicationDirPathForTests(unwritable);
        text = QStringLiteral("安装目录不可写：%1\n请用安装 Z++ Zelqora "
                              "的方式（软件包管理器或管理员账户）更新。")
                   .arg(unwritable);
    }
    // Must exist before the call, as it answers the warning that would otherwise wait for a user.
    // runDialog is not used here: no update dialog is expected, and the feed has been altered.
    ScriptedPromptService prompts;
    prompts.answerButton(QMessageBox::Ok);
    QCOMPARE(ZQ::runUpdateDialog(object, m_window, QStringLiteral("2.1.0")), 0);
    // The write permission comes back before the first check on the recorded prompts, since a
    // failing QCOMPARE leaves the function at once and the environment would be left with a folder
    // it cannot empty.
    if (::geteuid() != 0 && why == QLatin1String("unwritable"))
        ::chmod(QFile::encodeName(unwritable).constData(), 0755);
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().first().title, QStringLiteral("在线更新"));
    QCOMPARE(prompts.questions().first().text, text);
    QCOMPARE(prompts.questions().first().icon, QMessageBox::Warning);
    // Zero requests, so not even the manifest was asked for.
    QCOMPARE(m_env->server().requests().size(), 0);
    QVERIFY(m_started.isEmpty());
}

// remote is the version passed to the dialog as the server's announcement, version the one inside
// the signed manifest. They differ in one row, which is how the two are told apart.
void TestUpdateDialog::refusesManifest_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("signer"); // test, other, corrupt, garbage
    QTest::addColumn<QString>("reason");
    // Shared by two rows: a damaged signature and a sound one by a foreign key both just fail to
    // verify, so the message names both possible causes.
    const QString notSigned = QStringLiteral("签名不是受信任的密钥所签，或清单已被改动");
    QTest::newRow("bad signature") << "2.1.0"
                                   << "2.1.0"
                                   << ""
                                   << "corrupt" << notSigned;
    QTest::newRow("untrusted key") << "2.1.0"
                                   << "2.1.0"
                                   << ""
                                   << "other" << notSigned;
    // The blanks and the exclamation mark of the garbage text are not in the base64 alphabet, so
    // this fails on the format, before any key is tried.
    QTest::newRow("signature not base64") << "2.1.0"
                                          << "2.1.0"
                                          << ""
                                          << "garbage" << QStringLiteral("签名格式无效");
    QTest::newRow("other platform")
        << "2.1.0"
        << "2.1.0"
        << "windows-x86"
        << "test"
        << QStringLiteral("更新包适用于其他平台：windows-x86（本机为 %1）")
               .arg(ZQTest::thisPlatform());
    // Correctly signed and newer than the installed version, so the mismatch with the announced
    // 2.1.0 is the one thing wrong.
    QTest::newRow("not the feed's version")
        << "2.1.0"
        << "2.2.0"
        << ""
        << "test" << QStringLiteral("更新包的版本 2.2.0 与服务器公布的版本 2.1.0 不一致");
    QTest::newRow("not newer") << "2.0.0.0"
                               << "2.0.0.0"
                               << ""
                               << "test"
                               << QStringLiteral("更新包的版本 2.0.0.0 不比当前版本 2.0.0.0 新");
}

// Serves a release whose manifest or signature is wrong in one respect and checks that the dialog
// gives the reason, offers a retry and stops before the package.
void TestUpdateDialog::refusesManifest()
{
    QFETCH(QString, remote);
    QFETCH(QString, version);
    QFETCH(QString, platform);
    QFETCH(QString, signer);
    QFETCH(QString, reason);
    ZQTest::ManifestFields fields {version, platform};
    // A valid key pair that is not put among the trusted keys; it signs the release in the "other"
    // row alone.
    const ZQTest::UpdateKeyPair other = ZQTest::makeUpdateKeyPair();
    const UpdateTest::ServedRelease release = UpdateTest::serveRelease(
        *m_env, kFile, fields, signer == QLatin1String("other") ? other : m_env->key());
    const QString sigTarget = QStringLiteral("/pkg/") + kFile + QStringLiteral(".manifest.sig");
    if (signer == QLatin1String("corrupt")) {
        // The bit is flipped in the decoded bytes and the result encoded again. The signature thus
        // keeps its length and stays valid base64, and only the verification can fail. Changing a
        // character of the text could end in the format error of the garbage row instead.
        QByteArray signature = QByteArray::fromBase64(release.signature);
        signature[10] = char(signature[10] ^ 0x01);
        // Replaces the signature route that serveRelease has set up; manifest and package stay as
        // served.
        m_env->server().setRoute(sigTarget, signature.toBase64());
    } else if (signer == QLatin1String("garbage")) {
        m_env->server().setRoute(sigTarget, "not a signature!");
    }
    QString status;
    bool retryShown = false;
    const int result = runDialog(
        [&](QWidget *dialog) {
            // The retry button is hidden while the dialog works, so its appearance marks the end
            // of the attempt, whatever the reason turned out to be.
            waitUntil([&] { return buttonOf(dialog, QStringLiteral("重试"))->isVisible(); });
            // Both values are read before the click on cancel, which may change the status and
            // ends the dialog.
            status = statusOf(dialog);
            retryShown = buttonOf(dialog, QStringLiteral("重试"))->isVisible();
            buttonOf(dialog, QStringLiteral("取消"))->click();
        },
        remote);
    QCOMPARE(result, 0);
    QCOMPARE(status,
             QStringLiteral("更新包校验失败：%1。已放弃更新，已安装的程序未改动。").arg(reason));
    QVERIFY(retryShown);
    // The manifest and its signature were asked for, the package never.
    QCOMPARE(
        m_env->server().requestedTargets(),
        (QStringList {QStringLiteral("/pkg/") + kFile + QStringLiteral(".manifest"), sigTarget}));
    // The log is all that remains in W; the refused manifest and signature are not kept there.
    QCOMPARE(m_env->workDirEntries(), QStringList {QStringLiteral("update-runner.log")});
    QVERIFY(m_started.isEmpty());
}

// sizeDelta is added to the real size when the manifest is written. For a package of 1000 bytes,
// -7 announces 993, so the body is too long, and 5 announces 1005, so it is too short.
void TestUpdateDialog::refusesPackage_data()
{
    QTest::addColumn<bool>("wrongHash");
    QTest::addColumn<qint64>("sizeDelta");
    QTest::addColumn<QString>("reason"); // %1: the manifest's size
    // The announced size is right here, so the hash has to catch it.
    QTest::newRow("wrong SHA-256")
        << true << qint64(0) << QStringLiteral("安装包的 SHA-256 与更新清单不符");
    // The excess shows as soon as more than the announced bytes have come in, so the message gives
    // the limit and not a final size.
    QTest::newRow("longer than its size")
        << false << qint64(-7) << QStringLiteral("安装包超出更新清单中的大小（%1 字节）");
    // A missing rest is known only at the end of the body, which is why this message can name both
    // the announced and the received size.
    QTest::newRow("shorter than its size")
        << false << qint64(5) << QStringLiteral("安装包大小不符：应为 %1 字节，实为 %2 字节");
}

// The manifest is correctly signed but describes another package than the one served, so the
// refusal has to come after the download has begun.
void TestUpdateDialog::refusesPackage()
{
    QFETCH(bool, wrongHash);
    QFETCH(qint64, sizeDelta);
    QFETCH(QString, reason);
    ZQTest::ManifestFields fields {QStringLiteral("2.1.0")};
    fields.wrongHash = wrongHash;
    fields.sizeDelta = sizeDelta;
    const UpdateTest::ServedRelease release
        = UpdateTest::serveRelease(*m_env, kFile, fields, m_env->key());
    const qint64 size = release.package.size();
    // %2 is looked for first, because the text for the short package holds both places and would
    // otherwise get only its first number. With 1000 bytes and a delta of 5 it reads 1005 and
    // 1000. The SHA-256 text has no place and stays as it is.
    if (reason.contains(QLatin1String("%2")))
        reason = reason.arg(size + sizeDelta).arg(size);
    else if (reason.contains(QLatin1String("%1")))
        reason = reason.arg(size + sizeDelta);
    QString status;
    QCOMPARE(runDialog([&](QWidget *dialog) {
                 waitUntil([&] { return buttonOf(dialog, QStringLiteral("重试"))->isVisible(); });
                 status = statusOf(dialog);
                 buttonOf(dialog, QStringLiteral("取消"))->click();
             }),
             0);
    QCOMPARE(status,
             QStringLiteral("更新包校验失败：%1。已放弃更新，已安装的程序未改动。").arg(reason));
    // Unlike in refusesManifest, the package must have been asked for; otherwise the refusal would
    // have come too early to test the body checks.
    QVERIFY(m_env->server().requestedTargets().contains(QStringLiteral("/pkg/") + kFile));
    // Nothing of the refused package stays: no package, no part of it, no runner.
    QCOMPARE(m_env->workDirEntries(), QStringList {QStringLiteral("update-runner.log")});
    QVERIFY(m_started.isEmpty());
}

// Cancels in the middle of the package and checks that nothing is left behind and the IDE is not
// touched.
void TestUpdateDialog::cancelDuringSlowBody()
{
    UpdateTest::ServedRelease release
        = UpdateTest::serveRelease(*m_env, kFile, {QStringLiteral("2.1.0")}, m_env->key());
    ZQTest::LoopbackHttpsServer::Route slow;
    // 64 bytes every 30 ms are about 2 KB a second, slow enough for the act to see progress and
    // cancel before the body is complete.
    slow.body = release.package;
    slow.chunkBytes = 64;
    slow.chunkDelayMs = 30;
    // Only the package route becomes slow; the manifest and its signature still arrive at once and
    // verify.
    m_env->server().setRoute(QStringLiteral("/pkg/") + kFile, slow);
    QString status;
    // Stays at -1 if the act does not get as far as reading the bar, and then the range check
    // below fails.
    int progressAtCancel = -1;
    QCOMPARE(runDialog([&](QWidget *dialog) {
                 auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("updateProgress"));
                 // A value above 0 shows that part of the body has arrived, so the cancel meets a
                 // running transfer and a part file on disk.
                 waitUntil([&] { return bar->value() > 0; });
                 progressAtCancel = bar->value();
                 buttonOf(dialog, QStringLiteral("取消"))->click();
                 // click() runs the connected slots before it returns, so the status must already
                 // be set at this point.
                 status = statusOf(dialog);
             }),
             0);
    QVERIFY(progressAtCancel > 0 && progressAtCancel < 100);
    QCOMPARE(status, QStringLiteral("已取消下载。"));
    QVERIFY(m_window->isVisible());
    // The window is asked to close only for the hand-over, so a cancelled download must not raise
    // the save prompt.
    QCOMPARE(m_window->closeRequests, 0);
    QVERIFY(m_started.isEmpty());
    QCOMPARE(m_env->workDirEntries(), QStringList {QStringLiteral("update-runner.log")});
}

// The first attempt fails at the package with status 500, the second one, in the same dialog, goes
// through to the hand-over.
void TestUpdateDialog::networkErrorThenRetry()
{
    UpdateTest::ServedRelease release
        = UpdateTest::serveRelease(*m_env, kFile, {QStringLiteral("2.1.0")}, m_env->key());
    ZQTest::LoopbackHttpsServer::Route broken;
    broken.status = 500;
    broken.body = "broken";
    m_env->server().setRoute(QStringLiteral("/pkg/") + kFile, broken);
    QString failed;
    const int result = runDialog([&](QWidget *dialog) {
        QPushButton *retry = buttonOf(dialog, QStringLiteral("重试"));
        waitUntil([&] { return retry->isVisible(); });
        failed = statusOf(dialog);
        // The good package is put in place before the click, as the new attempt may send its
        // requests right away.
        m_env->server().setRoute(QStringLiteral("/pkg/") + kFile, release.package);
        retry->click();
        // The dialog ends by itself once the runner has started.
    });
    // Checks the dialog's own prefix and the server's reason phrase, not the whole text.
    QVERIFY2(failed.startsWith(QStringLiteral("下载失败：")), qPrintable(failed));
    QVERIFY2(failed.contains(QStringLiteral("Internal Server Error")), qPrintable(failed));
    QCOMPARE(result, 1);
    QCOMPARE(m_started.size(), 1);
    // Each attempt counted one download on the same host.
    QCOMPARE(m_env->server().requestedTargets().count(
                 QStringLiteral("/api/record_download.php?type=update")),
             2);
}

// Without a Content-Length the total is unknown, so no percentage can be computed while the body
// arrives; the bar may move only once the package is complete.
void TestUpdateDialog::noLengthKeepsBarAtZero()
{
    UpdateTest::ServedRelease release
        = UpdateTest::serveRelease(*m_env, kFile, {QStringLiteral("2.1.0")}, m_env->key());
    ZQTest::LoopbackHttpsServer::Route unsized;
    unsized.body = release.package;
    unsized.noLength = true;
    // Small delayed chunks spread the body over several reads, giving the dialog occasions to show
    // a wrong value in between.
    unsized.chunkBytes = 256;
    unsized.chunkDelayMs = 5;
    m_env->server().setRoute(QStringLiteral("/pkg/") + kFile, unsized);
    QList<int> values;
    QCOMPARE(runDialog([&](QWidget *dialog) {
                 auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("updateProgress"));
                 // The bar is the context object, so the connection ends with it, while values
                 // outlives the dialog. The act returns at once and the update runs on by itself
                 // to the result 1.
                 connect(bar, &QProgressBar::valueChanged, bar,
                         [&](int value) { values << value; });
             }),
             1);
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.last(), 100);
    // Zeros from a reset are allowed and dropped: {0, 100} becomes {100}. Any value in between,
    // such as 37, would stay in the list and fail the comparison.
    values.removeAll(0);
    QCOMPARE(values, QList<int> {100});
}

// The whole way once: a package signed by the release script, downloaded, verified and handed
// over. It then checks the exact command line, the files in W and the lock the runner will wait
// for.
void TestUpdateDialog::acceptedCloseStartsRunner()
{
    // The release made with the maker's own tool.
    const QString local = m_env->path(QStringLiteral("made/") + kFile);
    // Writing a file does not create its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(local).absolutePath());
    QString error;
    QVERIFY2(ZQTest::writeUpdateArchive(local, ZQTest::releaseEntries(QString(), "2.1.0"),
                                        ZQTest::ArchiveFormat::Zip, &error),
             qPrintable(error));
    const QString keyFile = m_env->path(QStringLiteral("made/key.pem"));
    QFile pem(keyFile);
    QVERIFY(pem.open(QIODevice::WriteOnly));
    pem.write(m_env->key().privatePem());
    // Closed here so that the key is on disk before the script reads it.
    pem.close();
    QProcess sign;
    // The script leaves the manifest and the signature beside the package, with .manifest and
    // .manifest.sig added to its name; both are served from there below.
    sign.start(QStringLiteral("bash"),
               {QStringLiteral(ZQ_SOURCE_DIR "/tools/update/sign-update.sh"), local,
                QStringLiteral("2.1.0"), keyFile});
    QVERIFY(sign.waitForFinished(30000));
    QVERIFY2(sign.exitCode() == 0, sign.readAllStandardError().constData());
    QProcess publicKey;
    publicKey.start(QStringLiteral("bash"),
                    {QStringLiteral(ZQ_SOURCE_DIR "/tools/update/sign-update.sh"),
                     QStringLiteral("--public-key"), keyFile});
    QVERIFY(publicKey.waitForFinished(30000));
    // The key the script prints for the application's configuration must be the same text the
    // application trusts. trimmed() removes the line end of the output.
    QCOMPARE(QString::fromLatin1(publicKey.readAllStandardOutput()).trimmed(),
             m_env->key().publicBase64());
    const QString target = QStringLiteral("/pkg/") + kFile;
    m_env->server().setRoute(target, ZQTest::readFileBytes(local));
    m_env->server().setRoute(target + ".manifest", ZQTest::readFileBytes(local + ".manifest"));
    m_env->server().setRoute(target + ".manifest.sig",
                             ZQTest::readFileBytes(local + ".manifest.sig"));

    // Two trusted keys, as after a key rotation: the second one signed this release.
    ZQ::setUpdateTrustedKeysForTests(ZQTest::makeUpdateKeyPair().publicBase64() + QLatin1Char(';')
                                     + m_env->key().publicBase64());
    // The act does nothing: with a good release and a window that agrees to close, the dialog
    // needs no click to finish.
    QCOMPARE(runDialog([](QWidget *) {}), 1);
    QCOMPARE(m_window->closeRequests, 1);
    QVERIFY(!m_window->isVisible());
    const QString w = m_env->workDir();
    // The installed program is expected under the running program's file name, here the test's
    // own, and the last argument is built from it.
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Exactly one start. The arguments are the mode, the package in W, the installation folder to
    // replace and the program inside it.
    QCOMPARE(m_started,
             (QList<QStringList> {{w + "/zelqora-update-runner", QStringLiteral("--apply-update"),
                                   w + "/update.zip", m_env->installDir(),
                                   m_env->installDir() + QLatin1Char('/') + exe}}));
    // The runner is this program, private to the user; beside it the package, its manifest and
    // signature as they came.
    QFile runner(w + "/zelqora-update-runner");
    QCOMPARE(runner.size(), QFileInfo(QCoreApplication::applicationFilePath()).size());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(runner.fileName()).constData(), &st), 0);
    // The mask drops the file type and keeps the permissions with the setuid, setgid and sticky
    // bits. 0700 leaves the owner full access and group and others none.
    QCOMPARE(int(st.st_mode & 07777), 0700);
    QCOMPARE(ZQTest::readFileBytes(w + "/update.zip.manifest"),
             ZQTest::readFileBytes(local + ".manifest"));
    QVERIFY(QFileInfo::exists(w + "/update.zip.manifest.sig"));
    // The IDE holds the lock until it ends: a runner would wait.
    QVERIFY(!ZQTest::lockIsFree(w + "/ide.lock"));
    // The process id and a line end, such as "4711\n", are the hand-over mark. After a refused
    // close the same file must be empty.
    QCOMPARE(ZQTest::readFileBytes(w + "/ide.lock"),
             QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}

// The package is good, but the window declines to close: the dialog must stay open, start no
// runner and take back its hold on the lock.
void TestUpdateDialog::refusedCloseKeepsIde()
{
    UpdateTest::serveRelease(*m_env, kFile, {QStringLiteral("2.1.0")}, m_env->key());
    m_window->acceptClose = false;
    QString status;
    QCOMPARE(runDialog([&](QWidget *dialog) {
                 waitForStatus(dialog, QStringLiteral("已取消：仍有未保存的更改"));
                 status = statusOf(dialog);
                 // A refused close does not end the dialog, so the act has to.
                 buttonOf(dialog, QStringLiteral("取消"))->click();
             }),
             0);
    QCOMPARE(status, QStringLiteral("已取消：仍有未保存的更改"));
    QCOMPARE(m_window->closeRequests, 1);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_started.isEmpty());
    // The verified package stays; the lock is free again.
    const QString w = m_env->workDir();
    QVERIFY(QFileInfo::exists(w + "/update.zip"));
    QVERIFY(ZQTest::lockIsFree(w + "/ide.lock"));
    QCOMPARE(ZQTest::readFileBytes(w + "/ide.lock"), QByteArray()); // no hand-over mark
}

// The tests show real widgets, so they need the application object with GUI support that this
// macro creates.
QTEST_MAIN(TestUpdateDialog)
#include "tst_update_dialog.moc"
