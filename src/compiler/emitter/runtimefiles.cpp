/*
 * Serves the text of runtime files by name from one process-wide cache guarded by a mutex. A name
 * is looked up once, in the compiled-in resources or, for the external-DLL bridge, through
 * extInvokeRuntimeSource, and the outcome is kept, a miss included. The text query and the
 * existence query share that lookup, and the library list is parsed from the preamble it returns.
 */
#include "runtimefiles.h"

#include "extlib.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's init function where it stands.
static void initCodegenResource()
{
    // The resources of a static library are dropped unless referenced.
    static const bool done = [] {
        Q_INIT_RESOURCE(codegen);
        return true;
    }();
    Q_UNUSED(done);
}

namespace Win32Emitter {

namespace {

struct FileCache
{
    QMutex lock;
    QHash<QString, QString> texts;
    QHash<QString, bool> present;
};

FileCache &cache()
{
    static FileCache c;
    return c;
}

// Reads a file once; the build thread and tests may ask at the same time.
bool readRuntimeFile(const QString &name, QString *text)
{
    FileCache &c = cache();
    QMutexLocker locker(&c.lock);
    const auto known = c.present.constFind(name);
    // The answer comes from `present`, not from the text: an existing file may be empty.
    if (known != c.present.constEnd()) {
        if (text)
            *text = c.texts.value(name);
        return known.value();
    }
    QString content;
    bool found = false;
    if (name == QLatin1String(extBridgeFileName)) {
        content = extInvokeRuntimeSource();
        // The bridge is not opened as a file, so an empty source is what counts as absent.
        found = !content.isEmpty();
    } else {
        initCodegenResource();
        QFile file(QStringLiteral(":/codegen/") + name);
        if (file.open(QIODevice::ReadOnly)) {
            content = QString::fromUtf8(file.readAll());
            found = true;
        }
    }
    // Both maps are filled under the same lock, so a name found in `present` has its text too.
    c.present.insert(name, found);
    c.texts.insert(name, content);
    if (text)
        *text = content;
    return found;
}

} // namespace

QString runtimeFileText(const QString &name)
{
    QString text;
    readRuntimeFile(name, &text);
    return text;
}

bool runtimeFileExists(const QString &name)
{
    return readRuntimeFile(name, nullptr);
}

QString minimalProgramText()
{
    return runtimeFileText(QStringLiteral("minimal_program.cpp"));
}

QStringList pragmaLinkLibraries(const QString &text)
{
    // The lazy capture leaves an ending to the optional group: "user32.lib" and "user32" both give
    // user32.
    static const QRegularExpression pragma(
        QStringLiteral(R"(^\s*#\s*pragma\s+comment\s*\(\s*lib\s*,\s*"([^"]+?)(?:\.lib)?"\s*\))"),
        QRegularExpression::MultilineOption);
    QStringList names;
    auto it = pragma.globalMatch(text);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

QStringList runtimeLinkLibraries()
{
    static const QStringList libraries
        = pragmaLinkLibraries(runtimeFileText(QStringLiteral("preamble.cpp")));
    return libraries;
}

} // namespace Win32Emitter
