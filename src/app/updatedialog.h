#pragma once

// The online-update dialog: fetches the release's signed manifest and checks it before the
// package is requested, downloads the package with progress into the updater's private folder
// (streamed, aborted as soon as it grows past the manifest's size), checks its size and SHA-256,
// copies the running program there as the update runner and, once the IDE's window has accepted
// its close (the save prompt), starts the runner and lets the IDE quit. GUI thread only.

#include "updatemanifest.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QSaveFile;
class QWidget;

namespace ZQ {

// What the dialog's handlers share during one run of the dialog.
struct UpdateDialogState
{
    enum class Stage { Idle, Manifest, Signature, Package };

    QWidget *parent = nullptr;
    QString remoteVersion;
    QUrl feedUrl;
    QUrl packageUrl;
    QUrl manifestUrl;
    QString workDir;
    QString packagePath;
    QString installDir;
    QString executablePath;
    QDialog *dialog = nullptr;
    QProgressBar *progress = nullptr;
    QLabel *status = nullptr;
    QPushButton *retry = nullptr;
    QPointer<QNetworkAccessManager> manager;
    QPointer<QNetworkReply> reply;
    Stage stage = Stage::Idle;
    QByteArray manifestBytes;
    QByteArray signatureText;
    UpdateManifest manifest;
    std::shared_ptr<QSaveFile> packageFile;
    std::shared_ptr<UpdateHash> packageHash;
    qint64 received = 0;
    QString streamFailure; // the status when the dialog itself aborted the current request
    bool launched = false;
};

// Runs the dialog for the feed's release; 1 when the update runner was started (the IDE then
// quits), else 0. Refuses with a warning, before any request, a package URL that is not https on
// the update host, a build without a trusted key and an installation that cannot be replaced.
int runUpdateDialog(const QJsonObject &feed, QWidget *parent, const QString &remoteVersion);

// The dialog's handlers: one download attempt (manifest, signature, package), and the end of
// each of its requests.
void startUpdateDownload(UpdateDialogState &state);
void onUpdateDownloadFinished(UpdateDialogState &state, QNetworkReply *reply,
                              QNetworkAccessManager *manager);

// Tests: starts the runner (program, its arguments) in place of a detached process; false
// counts as a start that failed. An empty function restores the real start.
void setUpdateRunnerStarterForTests(
    std::function<bool(const QString &program, const QStringList &arguments)> starter);

} // namespace ZQ
