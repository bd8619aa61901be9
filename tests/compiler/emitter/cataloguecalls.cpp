#include "cataloguecalls.h"

#include "crossbuild.h"
#include "stdlibvalidate.h"
#include "tablefile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace CatalogueCalls {

// A Z++ argument of a parameter type of the catalogue ("整数", "文本", "整数/文本" ...). Arrays
// are the variables the calls' function declares: the first array of a two- or
// three-dimensional command is one of that rank.
static QString argumentFor(const QString &type, const QString &cppFunction, bool firstArray)
{
    const QString word = type.section(QLatin1Char('/'), 0, 0);
    if (word == QStringLiteral("文本"))
        return QStringLiteral("\"a\"");
    if (word == QStringLiteral("日期时间"))
        return QStringLiteral("\"2024-03-05 10:00:00\"");
    if (word == QStringLiteral("小数") || word == QStringLiteral("双浮点")
        || word == QStringLiteral("单浮点"))
        return QStringLiteral("1.5");
    if (word == QStringLiteral("逻辑"))
        return QStringLiteral("真");
    if (word == QStringLiteral("字节集"))
        return QStringLiteral("字节");
    if (word == QStringLiteral("数组")) {
        if (firstArray && cppFunction.contains(QLatin1String("2D")))
            return QStringLiteral("表格");
        if (firstArray && cppFunction.contains(QLatin1String("3D")))
            return QStringLiteral("立体");
        return QStringLiteral("列表");
    }
    if (word == QStringLiteral("句柄"))
        return QStringLiteral("0");
    if (word == QStringLiteral("函数"))
        return QStringLiteral("&回调"); // a user function the calling file defines
    return QStringLiteral("1"); // 整数, 长整数, 通用
}

QList<Parameter> parametersOf(const QString &form, bool *open)
{
    *open = false;
    QList<Parameter> parameters;
    const int from = form.indexOf(QLatin1Char('('));
    const int to = form.lastIndexOf(QLatin1Char(')'));
    if (from < 0 || to <= from)
        return parameters;
    for (QString piece : splitTopLevelCommas(form.mid(from + 1, to - from - 1))) {
        if (piece == QLatin1String("...")) {
            *open = true;
            continue;
        }
        Parameter p;
        if (piece.startsWith(QLatin1Char('['))) {
            p.optional = true;
            piece = piece.mid(1, piece.size() - 2).trimmed();
        }
        p.type = piece.section(QLatin1Char(' '), 0, 0);
        parameters.append(p);
    }
    return parameters;
}

QString callText(const QString &name, const QList<Parameter> &parameters, int count,
                 const QString &cppFunction)
{
    QStringList arguments;
    bool firstArray = true;
    for (int i = 0; i < count; ++i) {
        const Parameter &p = parameters.at(qMin(i, parameters.size() - 1));
        arguments << argumentFor(p.type, cppFunction, firstArray);
        if (p.type.startsWith(QStringLiteral("数组")))
            firstArray = false;
    }
    return name + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

int requiredCount(const QList<Parameter> &parameters)
{
    int required = 0;
    for (const Parameter &p : parameters)
        required += p.optional ? 0 : 1;
    return required;
}

QSet<QString> pendingCalls(const QString &path, bool *ok)
{
    QSet<QString> calls;
    for (const QStringList &row : ZQ::readTableRows(path, ok))
        calls.insert(row.value(0));
    return calls;
}

QString callVariables()
{
    return QStringLiteral("    数组 列表[] = [1, 2]\n    数组 表格[][]\n    数组 立体[][][]\n"
                          "    字节集 字节\n");
}

QString outsideTheCalls()
{
    return QStringLiteral("(outside the calls)");
}

QHash<QString, QHash<QString, QString>>
compileCalls(const QString &cpp, const std::function<QString(int)> &callOfLine, QStringList *archs)
{
    QHash<QString, QHash<QString, QString>> failures;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("calls.cpp"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        failures[QStringLiteral("x64")][outsideTheCalls()] = QStringLiteral("cannot write ") + path;
        return failures;
    }
    file.write(cpp.toUtf8());
    file.close();
    const QRegularExpression message(QStringLiteral("^calls\\.cpp:(\\d+):\\d+: error: (.*)$"),
                                     QRegularExpression::MultilineOption);
    for (const QString &arch : {QStringLiteral("x86"), QStringLiteral("x64")}) {
        const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck({path}, arch);
        QHash<QString, QString> &failed = failures[arch];
        QRegularExpressionMatchIterator it = message.globalMatch(check.log);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            QString call = callOfLine(m.captured(1).toInt());
            if (call.isEmpty())
                call = outsideTheCalls();
            failed[call] += m.captured(2) + QLatin1Char('\n');
        }
        if (!check.ok && failed.isEmpty())
            failed[outsideTheCalls()] = check.log.right(4000);
        archs->append(arch);
    }
    return failures;
}

QString callProblem(const QString &call, const QString &errors, bool pending,
                    const QString &pendingFile)
{
    if (pending)
        return errors.isEmpty()
            ? call + QStringLiteral(" compiles now: remove it from ") + pendingFile
            : QString();
    return errors.isEmpty() ? QString() : call + QStringLiteral(":\n") + errors;
}

} // namespace CatalogueCalls
