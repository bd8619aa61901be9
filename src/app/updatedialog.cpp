#include "updatedialog.h"

#include "appicon.h"
#include "apppaths.h"
#include "prompts.h"
#include "savefile.h"
#include "updateapplier.h"
#include "updatecheck.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace ZQ {

namespace {

constexpr qint64 kLargestManifest = 64 * 1024;

std::function<bool(const QString &, const QStringList &)> &runnerStarter()
{
    static std::function<bool(const QString &, const QStringList &)> starter;
    return starter;
}

QString dialogTitle()
{
    return QStringLiteral("在线更新");
}

// The folder that cannot be replaced: the installation and the folder holding it must both take
// new entries, since the new tree is staged beside the installation and renamed into its place.
QString unwritableFolder(const QString &installDir)
{
    const QString parent = QFileInfo(installDir).absolutePath();
    for (const QString &folder : {installDir, parent}) {
        const QTemporaryDir probe(folder + QStringLiteral("/.zelqora-write-check-XXXXXX"));
        if (!probe.isValid())
            return folder;
    }
    return QString();
}

void removeLeftovers(const UpdateDialogState &state)
{
    for (const QString &path :
         {state.packagePath, updateManifestPathFor(state.packagePath),
          updateSignaturePathFor(state.packagePath), updateRunnerCopyPath(state.workDir)})
        QFile::remove(path);
}

void failAttempt(UpdateDialogState &state, const QString &text)
{
    state.status->setText(text);
    state.retry->show();
    state.stage = UpdateDialogState::Stage::Idle;
    if (state.packageFile)
        state.packageFile->cancelWriting();
    state.packageFile.reset();
    appendUpdateLog(state.workDir, text);
}

bool saveFile(const QString &path, const QByteArray &bytes)
{
    return saveFileWhole(path, bytes);
}

// Moves what has arrived of the package into its file and its hash; false (with the status of
// the failure) as soon as it is longer than the manifest says or cannot be written.
bool takePackageBytes(UpdateDialogState &state, QNetworkReply *reply)
{
    const QByteArray chunk = reply->readAll();
    state.received += chunk.size();
    if (state.received > state.manifest.size) {
        QString reason;
        packageMatchesManifest(state.received, QByteArray(), state.manifest, &reason);
        state.streamFailure = updateVerificationFailure(reason);
        return false;
    }
    state.packageHash->add(chunk.constData(), chunk.size());
    if (state.packageFile->write(chunk) != chunk.size()) {
        state.streamFailure = QStringLiteral("无法写入临时文件。");
        return false;
    }
    return true;
}

// Starts one request of the attempt; its end comes to onUpdateDownloadFinished.
bool request(UpdateDialogState &state, UpdateDialogState::Stage stage, const QUrl &url)
{
    QString refusal;
    QNetworkAccessManager *manager = state.manager;
    QNetworkReply *reply = startUpdateGet(manager, url, &refusal, updateTimeoutMs());
    if (!reply) {
        failAttempt(state, QStringLiteral("下载失败：%1").arg(refusal));
        return false;
    }
    state.stage = stage;
    state.reply = reply;
    QObject::connect(reply, &QNetworkReply::finished, state.dialog,
                     [&state, reply, manager] { onUpdateDownloadFinished(state, reply, manager); });
    if (stage != UpdateDialogState::Stage::Package) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, state.dialog,
                         [&state, reply](qint64 received, qint64) {
                             if (received <= kLargestManifest || reply != state.reply)
                                 return;
                             state.streamFailure
                                 = updateVerificationFailure(QStringLiteral("更新清单或签名过大"));
                             reply->abort();
                         });
        return true;
    }
    QObject::connect(reply, &QNetworkReply::readyRead, state.dialog, [&state, reply] {
        if (reply == state.reply && state.packageFile && !takePackageBytes(state, reply))
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, state.dialog,
                     [&state, reply](qint64 received, qint64 total) {
                         if (reply != state.reply)
                             return;
                         qint64 value = 0;
                         if (total > 0 && received > 0)
                             value = qMin<qint64>(100, received * 100 / total);
                         state.progress->setValue(int(value));
                     });
    return true;
}

void startPackage(UpdateDialogState &state)
{
    QString reason;
    if (!checkUpdateManifest(state.manifestBytes, state.signatureText, state.remoteVersion,
                             runningIdeVersion(), &state.manifest, &reason)) {
        failAttempt(state, updateVerificationFailure(reason));
        return;
    }
    appendUpdateLog(state.workDir,
                    QStringLiteral("更新清单已校验：版本 %1，%2 字节")
                        .arg(state.manifest.version)
                        .arg(state.manifest.size));
    state.status->setText(QStringLiteral("正在下载…"));
    state.packageFile = std::make_shared<QSaveFile>(state.packagePath);
    if (!state.packageFile->open(QIODevice::WriteOnly)) {
        failAttempt(state, QStringLiteral("无法写入临时文件。"));
        return;
    }
    state.packageHash = std::make_shared<UpdateHash>();
    state.received = 0;
    state.streamFailure.clear();

    // The download counter: asked once per download, its answer is not looked at.
    const QString feed = state.feedUrl.toString();
    if (feed.contains(QLatin1String("release.json"))) {
        QString feedCopy = feed;
        const QUrl counter(feedCopy.replace(QLatin1String("release.json"),
                                            QLatin1String("record_download.php?type=update")));
        if (QNetworkReply *count = startUpdateGet(state.manager, counter, nullptr))
            QObject::connect(count, &QNetworkReply::finished, count, &QObject::deleteLater);
    }
    request(state, UpdateDialogState::Stage::Package, state.packageUrl);
}

// The verified package in W: the runner copy, the IDE's close, the runner's start.
void handOver(UpdateDialogState &state)
{
    state.progress->setRange(0, 100);
    state.progress->setFormat(QStringLiteral("%p%"));
    state.progress->setValue(100);
    state.status->setText(QStringLiteral("下载完成，正在准备更新助手…"));
    const QString runner = updateRunnerCopyPath(state.workDir);
    QFile::remove(runner);
    if (!QFile::copy(QCoreApplication::applicationFilePath(), runner)
        || !QFile::setPermissions(
            runner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        failAttempt(state,
                    QStringLiteral("无法复制更新助手到临时目录（可尝试关闭杀毒或换目录后重试）。"));
        return;
    }
    QString error;
    if (!holdIdeUpdateLock(state.workDir, &error)) {
        failAttempt(state, error);
        return;
    }
    // The IDE closes as the user closes it, with its save prompt; a refused close keeps the IDE
    // and the verified package.
    QPointer<QWidget> top = state.parent ? state.parent->window() : nullptr;
    if (top && !top->close()) {
        releaseIdeUpdateLock();
        failAttempt(state, QStringLiteral("已取消：仍有未保存的更改"));
        return;
    }
    const QStringList arguments {
        QStringLiteral("--apply-update"), QDir::toNativeSeparators(state.packagePath),
        QDir::toNativeSeparators(state.installDir), QDir::toNativeSeparators(state.executablePath)};
    const QString program = QDir::toNativeSeparators(runner);
    const bool started = runnerStarter()
        ? runnerStarter()(program, arguments)
        : QProcess::startDetached(program, arguments, state.workDir);
    if (!started) {
        releaseIdeUpdateLock();
        if (top)
            top->show();
        failAttempt(state, QStringLiteral("无法启动更新助手。"));
        return;
    }
    appendUpdateLog(state.workDir, QStringLiteral("已启动更新助手"));
    state.launched = true;
    state.dialog->accept();
}

void finishPackage(UpdateDialogState &state)
{
    QString reason;
    if (!packageMatchesManifest(state.received, state.packageHash->result(), state.manifest,
                                &reason)) {
        failAttempt(state, updateVerificationFailure(reason));
        return;
    }
    if (!commitSaveFile(*state.packageFile)
        || !saveFile(updateManifestPathFor(state.packagePath), state.manifestBytes)
        || !saveFile(updateSignaturePathFor(state.packagePath), state.signatureText)) {
        state.packageFile.reset();
        removeLeftovers(state);
        failAttempt(state, QStringLiteral("无法写入临时文件。"));
        return;
    }
    state.packageFile.reset();
    appendUpdateLog(state.workDir, QStringLiteral("安装包已下载并校验"));
    handOver(state);
}

} // namespace

void startUpdateDownload(UpdateDialogState &state)
{
    state.retry->hide();
    state.launched = false;
    state.progress->setRange(0, 100);
    state.progress->setFormat(QStringLiteral("%p%"));
    state.progress->setValue(0);
    state.status->setText(QStringLiteral("正在获取更新清单…"));
    if (state.reply) {
        QNetworkReply *earlier = state.reply;
        earlier->abort();
        state.reply = nullptr;
    }
    if (state.packageFile)
        state.packageFile->cancelWriting();
    state.packageFile.reset();
    removeLeftovers(state);
    if (state.manager)
        state.manager->deleteLater();
    state.manager = new QNetworkAccessManager(state.dialog);
    state.manifestBytes.clear();
    state.signatureText.clear();
    appendUpdateLog(state.workDir, QStringLiteral("开始下载更新 %1").arg(state.remoteVersion));
    request(state, UpdateDialogState::Stage::Manifest, state.manifestUrl);
}

void onUpdateDownloadFinished(UpdateDialogState &state, QNetworkReply *reply,
                              QNetworkAccessManager *manager)
{
    reply->deleteLater();
    if (reply != state.reply || manager != state.manager) {
        // A late reply of an attempt that was aborted: nothing of the current one changes.
        return;
    }
    state.reply = nullptr;
    const UpdateDialogState::Stage stage = state.stage;
    if (reply->error() != QNetworkReply::NoError) {
        const bool cancelled = state.streamFailure.isEmpty()
            && reply->error() == QNetworkReply::OperationCanceledError;
        QString text = state.streamFailure;
        if (cancelled)
            text = QStringLiteral("已取消下载。");
        else if (text.isEmpty())
            text = QStringLiteral("下载失败：%1")
                       .arg(networkFailureText(reply->error(), reply->url(), reply->errorString()));
        failAttempt(state, text);
        if (cancelled)
            state.retry->hide();
        state.streamFailure.clear();
        return;
    }
    switch (stage) {
    case UpdateDialogState::Stage::Manifest:
        state.manifestBytes = reply->read(kLargestManifest + 1);
        request(state, UpdateDialogState::Stage::Signature,
                QUrl(state.manifestUrl.toString() + QStringLiteral(".sig")));
        return;
    case UpdateDialogState::Stage::Signature:
        state.signatureText = reply->read(kLargestManifest + 1);
        startPackage(state);
        return;
    case UpdateDialogState::Stage::Package:
        if (!takePackageBytes(state, reply)) {
            failAttempt(state, state.streamFailure);
            state.streamFailure.clear();
            return;
        }
        finishPackage(state);
        return;
    case UpdateDialogState::Stage::Idle:
        return;
    }
}

void setUpdateRunnerStarterForTests(
    std::function<bool(const QString &program, const QStringList &arguments)> starter)
{
    runnerStarter() = std::move(starter);
}

int runUpdateDialog(const QJsonObject &feed, QWidget *parent, const QString &remoteVersion)
{
    const QString packageText = packageUrlFromFeed(feed);
    const QUrl packageUrl(packageText);
    if (packageText.isEmpty() || !packageUrl.isValid()
        || packageUrl.scheme() != QLatin1String("https")) {
        showMessage(parent, QMessageBox::Warning, dialogTitle(),
                    QStringLiteral("服务器未配置完整的下载地址，无法在线更新。"));
        return 0;
    }
    if (trustedUpdateKeys().isEmpty()) {
        showMessage(parent, QMessageBox::Warning, dialogTitle(),
                    QStringLiteral("此版本未配置更新签名公钥，无法在线更新。"));
        return 0;
    }
    UpdateDialogState state;
    state.installDir = applicationDirPath();
    const QString unwritable = unwritableFolder(state.installDir);
    if (!unwritable.isEmpty()) {
        showMessage(parent, QMessageBox::Warning, dialogTitle(),
                    QStringLiteral("安装目录不可写：%1\n请用安装 Z++ Zelqora "
                                   "的方式（软件包管理器或管理员账户）更新。")
                        .arg(QDir::toNativeSeparators(unwritable)));
        return 0;
    }
    const QString manifestText = feedString(feed, QStringLiteral("manifest_url"));
    const QUrl manifestUrl = manifestText.isEmpty()
        ? QUrl(packageText + QStringLiteral(".manifest"))
        : packageUrl.resolved(QUrl(manifestText));
    for (const QUrl &url : {packageUrl, manifestUrl}) {
        const QString refusal = updateUrlRefusal(url);
        if (!refusal.isEmpty()) {
            showMessage(parent, QMessageBox::Warning, dialogTitle(),
                        QStringLiteral("无法在线更新：%1").arg(refusal));
            return 0;
        }
    }
    QString error;
    state.workDir = privateTempDir(PrivateDirKind::Update, &error);
    if (state.workDir.isEmpty()) {
        showMessage(parent, QMessageBox::Warning, dialogTitle(), error);
        return 0;
    }
    state.parent = parent;
    state.remoteVersion = remoteVersion;
    state.feedUrl = updateFeedUrl();
    state.packageUrl = packageUrl;
    state.manifestUrl = manifestUrl;
    state.packagePath = updatePackagePath(state.workDir);
    state.executablePath = state.installDir + QLatin1Char('/')
        + QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    QDialog dialog(parent);
    state.dialog = &dialog;
    dialog.setWindowTitle(dialogTitle());
    dialog.setWindowIcon(dialogWindowIcon());
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dialog.setMinimumWidth(420);
    auto *layout = new QVBoxLayout(&dialog);
    QString intro
        = QStringLiteral("新版本 %1（当前 %2）。\n将下载并更新至安装目录：%3\n\n"
                         "您可以随时点击「取消」中止下载，稍后在「帮助 → 检查更新」中重试。")
              .arg(remoteVersion, runningIdeVersion(), state.installDir);
    const QString notes = feedString(feed, QStringLiteral("release_notes"));
    if (!notes.isEmpty())
        intro += QStringLiteral("\n\n") + notes;
    auto *introLabel = new QLabel(intro, &dialog);
    introLabel->setObjectName(QStringLiteral("updateIntro"));
    introLabel->setWordWrap(true);
    introLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(introLabel);
    state.progress = new QProgressBar(&dialog);
    state.progress->setObjectName(QStringLiteral("updateProgress"));
    state.progress->setRange(0, 100);
    state.progress->setValue(0);
    layout->addWidget(state.progress);
    state.status = new QLabel(QStringLiteral("准备下载…"), &dialog);
    state.status->setObjectName(QStringLiteral("updateStatus"));
    state.status->setTextFormat(Qt::PlainText);
    state.status->setWordWrap(true);
    layout->addWidget(state.status);
    auto *where = new QLabel(
        QStringLiteral("安装包保存位置：\n%1").arg(QDir::toNativeSeparators(state.packagePath)),
        &dialog);
    where->setWordWrap(true);
    where->setTextFormat(Qt::PlainText);
    where->setStyleSheet(QStringLiteral("color:#555; font-size:11px;"));
    layout->addWidget(where);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("取消"), &dialog);
    state.retry = new QPushButton(QStringLiteral("重试"), &dialog);
    state.retry->hide();
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(state.retry);
    layout->addLayout(buttons);

    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&state] {
        if (QNetworkReply *current = state.reply)
            current->abort();
        state.reply = nullptr;
        state.dialog->reject();
    });
    QObject::connect(state.retry, &QPushButton::clicked, &dialog,
                     [&state] { startUpdateDownload(state); });
    QTimer::singleShot(0, &dialog, [&state] { startUpdateDownload(state); });
    dialog.exec();

    if (QNetworkReply *current = state.reply)
        current->abort();
    state.reply = nullptr;
    if (state.packageFile)
        state.packageFile->cancelWriting();
    state.packageFile.reset();
    if (state.manager)
        state.manager->deleteLater();
    if (!state.launched)
        QFile::remove(updateRunnerCopyPath(state.workDir));
    return state.launched ? 1 : 0;
}

} // namespace ZQ
