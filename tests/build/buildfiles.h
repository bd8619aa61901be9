#pragma once

// File helpers of the build tests.

#include "stdlibtestsupport.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace BuildTest {

using StdlibTest::writeFile;

// The file's bytes; empty when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace BuildTest
