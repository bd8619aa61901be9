#pragma once

// What the kind tests of the build share: the children the inspector lists, by their text, a
// point inside one, a data file the program reads, the lines a program printed, and starting a
// built program through the controller until its first line.

#include "controllerharness.h"
#include "inspector.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace BuildTest {

struct Child
{
    qint64 hwnd = 0;
    qint64 parent = 0;
    int id = 0;
    QString cls;
    qint64 style = 0;
    QJsonArray rect;
};

// The children in the inspector's order.
inline QList<Child> childrenOf(const QJsonArray &children)
{
    QList<Child> list;
    for (const QJsonValue &value : children) {
        const QJsonObject o = value.toObject();
        Child c;
        c.hwnd = o.value(QStringLiteral("hwnd")).toVariant().toLongLong();
        c.parent = o.value(QStringLiteral("parent")).toVariant().toLongLong();
        c.id = o.value(QStringLiteral("id")).toInt();
        c.cls = o.value(QStringLiteral("class")).toString();
        c.style = o.value(QStringLiteral("style")).toVariant().toLongLong();
        c.rect = o.value(QStringLiteral("rect")).toArray();
        list << c;
    }
    return list;
}

// The children by their text (a window without text is kept under the empty text, the last).
inline QMap<QString, Child> childrenByText(const QJsonArray &children)
{
    QMap<QString, Child> byText;
    const QList<Child> list = childrenOf(children);
    for (int i = 0; i < list.size(); ++i)
        byText.insert(children.at(i).toObject().value(QStringLiteral("text")).toString(),
                      list.at(i));
    return byText;
}

// The rows of a kind test: each architecture with each Win32 look.
inline void archAndBackendRows()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("backend");
    for (const char *arch : {"x86", "x64"}) {
        for (const char *backend : {"win32", "zqwin"})
            QTest::newRow(qPrintable(
                QStringLiteral("%1 %2").arg(QLatin1String(arch), QLatin1String(backend))))
                << QString::fromLatin1(arch) << QString::fromLatin1(backend);
    }
}

// A point of a child's rectangle in the window's client coordinates, (fx, fy) its fractions.
inline QStringList pointIn(const Child &c, double fx, double fy)
{
    const int x = c.rect.at(0).toInt() + int((c.rect.at(2).toInt() - c.rect.at(0).toInt()) * fx);
    const int y = c.rect.at(1).toInt() + int((c.rect.at(3).toInt() - c.rect.at(1).toInt()) * fy);
    return {QStringLiteral("x=%1").arg(x), QStringLiteral("y=%1").arg(y)};
}

// A copy of the build tests' data file `name` in dir, as the program sees it (its Windows path);
// for a Z++ literal with forward slashes, which Windows takes too (a backslash is an escape
// there). Empty when it cannot be copied.
inline QString programDataFile(const QTemporaryDir &dir, const QString &name, bool forLiteral)
{
    const QString copy = dir.filePath(name);
    if (!QFile::copy(QStringLiteral(ZQ_TEST_DATA_DIR "/") + name, copy))
        return QString();
    const QString path = ZQTest::windowsPath(copy);
    return forLiteral ? QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')) : path;
}

// The lines a program printed, as debugOutput handed them over in pieces: trimmed, without
// empty ones.
inline QStringList printedLines(const QStringList &output)
{
    QStringList all = output.join(QString()).split(QLatin1Char('\n'));
    for (QString &line : all)
        line = line.trimmed();
    all.removeAll(QString());
    return all;
}

// Starts the built program and waits for its start and its first output line; the output and
// the exit code arrive in the given variables while the test runs.
inline bool startAndWait(ControllerTest::ControllerThread &worker, QStringList &output,
                         int &exitCode, const QString &firstLine)
{
    bool started = false;
    QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                     [&](const QString &text) { output << text; });
    QObject::connect(worker.compiler, &Compiler::runStarted, worker.recorder,
                     [&](const QString &) { started = true; });
    QObject::connect(worker.compiler, &Compiler::runFinished, worker.recorder,
                     [&](int code, const QString &) { exitCode = code; });
    worker.call("run", Qt::QueuedConnection);
    if (!QTest::qWaitFor([&] { return started; }, 60000))
        return false;
    return QTest::qWaitFor([&] { return output.join(QString()).contains(firstLine); }, 60000);
}

} // namespace BuildTest
