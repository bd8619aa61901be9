#pragma once

// Small helpers for the tests of the tool dialogs: finding their widgets by object name or
// button text, and files that stand where a dialog expects a text file.

#include "hostilefiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace ToolDialogTest {

// The one push button of w with this text; fails the test when there is none or more.
inline QPushButton *button(QWidget *w, const QString &text)
{
    QPushButton *found = nullptr;
    const QList<QPushButton *> all = w->findChildren<QPushButton *>();
    for (QPushButton *b : all) {
        if (b->text() != text)
            continue;
        if (found)
            qFatal("two buttons \"%s\"", qPrintable(text));
        found = b;
    }
    if (!found)
        qFatal("no button \"%s\"", qPrintable(text));
    return found;
}

inline void click(QWidget *w, const QString &text)
{
    QPushButton *b = button(w, text);
    if (!b->isEnabled())
        qFatal("button \"%s\" is disabled", qPrintable(text));
    b->click();
}

template<typename T> T *child(QWidget *w, const char *objectName)
{
    T *found = w->findChild<T *>(QLatin1String(objectName));
    if (!found)
        qFatal("no child %s", objectName);
    return found;
}

// The input and result panes of the JSON and string tools.
inline QTextEdit *input(QWidget *w)
{
    return child<QTextEdit>(w, "inputEdit");
}

inline QTextEdit *output(QWidget *w)
{
    return child<QTextEdit>(w, "outputEdit");
}

inline QString status(QWidget *w)
{
    return child<QLabel>(w, "statusLabel")->text();
}

// A file of `size` bytes that takes no room on disk (a hole); false when it cannot be made.
inline bool makeSparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// What a tool's file loading must refuse, made in dir: a FIFO (opening it for reading blocks)
// and a file just past the 48 MiB cap. False where the system has no FIFOs.
struct RefusedFiles
{
    QString fifo;
    QString huge;
};
inline bool makeRefusedFiles(const QString &dir, RefusedFiles *files)
{
    files->fifo = QDir(dir).filePath(QStringLiteral("pipe.txt"));
    files->huge = QDir(dir).filePath(QStringLiteral("huge.txt"));
    return ZQTest::makeFifo(files->fifo) && makeSparseFile(files->huge, 49LL * 1024 * 1024);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace ToolDialogTest
