#pragma once

// Small fixtures shared by the diagnostics tests: a support-library registry, a catalogue and a
// generated main source made to measure.

#include "catalogue.h"
#include "compileroutput.h"
#include "stdlibloader.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>
#include <QtTest>

#include <initializer_list>
#include <memory>

namespace DiagnosticsTest {

// The out-of-sync hint as the messages carry it.
inline const QString H
    = QStringLiteral("若写法与文档一致仍报错，可能是 IDE 内命令定义与内部实现未同步，"
                     "请尝试更新程序或向维护者反馈。");

struct Command
{
    const char *name;
    const char *cppFunction;
    const char *type;
};

inline std::shared_ptr<const StdlibRegistry> registryWith(std::initializer_list<Command> commands)
{
    auto registry = std::make_shared<StdlibRegistry>();
    registry->loaded = true;
    for (const Command &c : commands) {
        StdlibCommandInfo info;
        info.name = QString::fromUtf8(c.name);
        info.cppFunction = QString::fromUtf8(c.cppFunction);
        info.type = QString::fromUtf8(c.type);
        registry->insertCommand(info);
    }
    return registry;
}

// Records of written name and runtime function, in file order.
inline BuiltinCommandCatalogue
catalogueWith(std::initializer_list<std::pair<const char *, const char *>> records)
{
    BuiltinCommandCatalogue catalogue;
    for (const auto &r : records) {
        BuiltinCommandRecord record;
        record.writtenName = QString::fromUtf8(r.first);
        record.info.name = record.writtenName;
        record.cppFunction = QString::fromUtf8(r.second);
        catalogue.records.append(record);
        catalogue.commands.insert(record.writtenName, record.info);
    }
    return catalogue;
}

// Writes `lines` joined with line feeds; a fixture that cannot be written is fatal.
inline void writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
}

// `count` lines of plain generated code without markers or runtime calls.
inline QStringList fillerLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("    int _zq_t%1 = %1;").arg(i));
    return lines;
}

} // namespace DiagnosticsTest

Q_DECLARE_METATYPE(CompilerDiagnostic)
Q_DECLARE_METATYPE(QList<CompilerDiagnostic>)

namespace QTest {
template<> inline char *toString(const CompilerDiagnostic &d)
{
    const char *signal = d.signal == CompilerDiagnostic::Signal::CompileErrorWithFile
        ? "compileErrorWithFile"
        : d.signal == CompilerDiagnostic::Signal::CompileError ? "compileError"
                                                               : "compileWarning";
    return qstrdup(QStringLiteral("%1(%2, %3, %4)")
                       .arg(QLatin1String(signal), d.file, QString::number(d.line), d.message)
                       .toUtf8()
                       .constData());
}
} // namespace QTest
