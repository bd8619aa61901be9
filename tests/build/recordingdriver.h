#pragma once

// Stand-ins of the tool chain for pipeline tests: a driver that records the build it is handed
// (written on the worker thread, read after the build) and writes a stand-in executable instead
// of compiling, and shell scripts in place of the MinGW tools.

#include "toolchaindriver.h"

#include <QFile>

#include <memory>

namespace BuildTest {

struct HandedBuild
{
    bool called = false;
    ToolchainBuild build;
};

class RecordingDriver final : public ToolchainDriver
{
public:
    explicit RecordingDriver(std::shared_ptr<HandedBuild> handed)
        : m_handed(std::move(handed))
    {
    }
    bool build(Compiler &, const ToolchainBuild &build, QStringList *) override
    {
        m_handed->called = true;
        m_handed->build = build;
        QFile exe(build.exePath);
        return exe.open(QIODevice::WriteOnly) && exe.write("MZ") == 2;
    }

private:
    std::shared_ptr<HandedBuild> m_handed;
};

// A script the owner may run; false when it cannot be written.
inline bool writeExecutableScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
        return false;
    file.close();
    return QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace BuildTest
