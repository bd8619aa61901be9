#pragma once

// The surroundings of the updater's tests in the test process: a temporary root with the
// per-user folders (so the updater's private folder W is the test's own), an installation folder
// as the application folder with its settings file naming the loopback server's feed, the
// server's certificate trusted for the updater's requests only, the loopback guard, a test key
// pair trusted in place of the compiled-in keys, and every seam reset afterwards.

#include "apppaths.h"
#include "loopbackhttpsserver.h"
#include "updatecheck.h"
#include "updatemanifest.h"
#include "updatepackages.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace UpdateTest {

class Environment
{
public:
    Environment()
    {
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = m_root.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(folder);
            qputenv(name, QFile::encodeName(folder));
        }
        m_installDir = m_root.filePath(QStringLiteral("opt/zelqora"));
        QDir().mkpath(m_installDir);
        ZQ::setApplicationDirPathForTests(m_installDir);
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0.0"));
        QString error;
        if (!m_server.start(&error))
            qFatal("loopback server: %s", qPrintable(error));
        setFeedUrl(m_server.url(QStringLiteral("/api/release.json")).toString());
        ZQ::setUpdateCaCertificatesForTests({m_server.certificate()});
        ZQ::setUpdateLoopbackOnlyForTests(true);
        ZQ::setUpdateTimeoutMsForTests(15000);
        m_key = ZQTest::makeUpdateKeyPair();
        ZQ::setUpdateTrustedKeysForTests(m_key.publicBase64());
    }

    ~Environment()
    {
        ZQ::setUpdateCaCertificatesForTests({});
        ZQ::setUpdateLoopbackOnlyForTests(false);
        ZQ::setUpdateTimeoutMsForTests(0);
        ZQ::setUpdateTrustedKeysForTests(QString());
        ZQ::setApplicationDirPathForTests(QString());
    }

    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;

    void setFeedUrl(const QString &url)
    {
        QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Update/feedUrl"), url);
    }

    ZQTest::LoopbackHttpsServer &server() { return m_server; }
    const ZQTest::UpdateKeyPair &key() const { return m_key; }
    QString installDir() const { return m_installDir; }
    QString path(const QString &relative) const { return m_root.filePath(relative); }
    // W, made as the updater makes it.
    QString workDir() const { return ZQ::privateTempDir(ZQ::PrivateDirKind::Update); }
    QStringList workDirEntries() const
    {
        return QDir(workDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                         QDir::Name);
    }

private:
    QTemporaryDir m_root;
    QString m_installDir;
    ZQTest::LoopbackHttpsServer m_server;
    ZQTest::UpdateKeyPair m_key;
};

// Serves a release of version at /pkg/<file>: the package (a zip with the stand-in program),
// its manifest and signature (signed by signer); returns what is served.
struct ServedRelease
{
    QByteArray package;
    QByteArray manifest;
    QByteArray signature;
};

inline ServedRelease serveRelease(Environment &environment, const QString &file,
                                  const ZQTest::ManifestFields &fields,
                                  const ZQTest::UpdateKeyPair &signer)
{
    const QString local = environment.path(QStringLiteral("made/") + file);
    QDir().mkpath(QFileInfo(local).absolutePath());
    QString error;
    if (!ZQTest::writeUpdateArchive(local, ZQTest::releaseEntries(QString(), fields.version),
                                    ZQTest::ArchiveFormat::Zip, &error)
        || !ZQTest::signPackage(local, fields, signer, &error))
        qFatal("release: %s", qPrintable(error));
    ServedRelease release;
    release.package = ZQTest::readFileBytes(local);
    release.manifest = ZQTest::readFileBytes(local + QStringLiteral(".manifest"));
    release.signature = ZQTest::readFileBytes(local + QStringLiteral(".manifest.sig"));
    environment.server().setRoute(QStringLiteral("/pkg/") + file, release.package);
    environment.server().setRoute(QStringLiteral("/pkg/") + file + QStringLiteral(".manifest"),
                                  release.manifest);
    environment.server().setRoute(QStringLiteral("/pkg/") + file + QStringLiteral(".manifest.sig"),
                                  release.signature);
    return release;
}

} // namespace UpdateTest
