#include "windowlist.h"

#include "apppaths.h"
#include "windowsprogram.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QVariant>

namespace ZQPlatform {

namespace {

// wine starts its server and services on the first run in a prefix; a listing itself takes
// well under a second.
constexpr int kListerTimeoutMs = 60000;

QString unescapedField(const QByteArray &field)
{
    if (!field.contains('\\'))
        return QString::fromUtf8(field);
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c != '\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const char next = field.at(++i);
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return QString::fromUtf8(out);
}

WindowListAnswer failure(const QString &error)
{
    WindowListAnswer answer;
    answer.status = WindowListAnswer::Failed;
    answer.error = error;
    return answer;
}

} // namespace

QList<WindowInfo> parseWindowListOutput(const QByteArray &output)
{
    QList<WindowInfo> windows;
    const QList<QByteArray> lines = output.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 9)
            continue;
        bool ok[6] = {};
        WindowInfo info;
        info.handle = fields.at(0).toULongLong(&ok[0], 16);
        info.processId = fields.at(1).toLongLong(&ok[1]);
        info.left = fields.at(2).toInt(&ok[2]);
        info.top = fields.at(3).toInt(&ok[3]);
        info.right = fields.at(4).toInt(&ok[4]);
        info.bottom = fields.at(5).toInt(&ok[5]);
        if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && ok[5]))
            continue;
        info.className = unescapedField(fields.at(6));
        info.title = unescapedField(fields.at(7));
        info.processName = unescapedField(fields.at(8));
        windows.append(info);
    }
    return windows;
}

QString defaultWindowListerExe()
{
    return ZQ::applicationDirPath() + QStringLiteral("/zq_winlist.exe");
}

WineWindowListSource::WineWindowListSource(QObject *parent)
    : WineWindowListSource(defaultWindowListerExe(), QString(),
                           QProcessEnvironment::systemEnvironment(), parent)
{
}

WineWindowListSource::WineWindowListSource(const QString &listerExe, const QString &winePrefix,
                                           const QProcessEnvironment &environment, QObject *parent)
    : WindowListSource(parent)
    , m_listerExe(listerExe)
    , m_winePrefix(winePrefix)
    , m_environment(environment)
{
    qRegisterMetaType<ZQPlatform::WindowListAnswer>();
}

WineWindowListSource::~WineWindowListSource()
{
    for (auto it = m_running.constBegin(); it != m_running.constEnd(); ++it) {
        QProcess *process = it.key();
        process->disconnect(this);
        killProcessTree(process->processId());
        process->waitForFinished(2000);
    }
}

QString WineWindowListSource::unavailableReason() const
{
#ifndef Q_OS_WIN
    const QStringList missing = missingLaunchTools();
    if (!missing.isEmpty())
        return QStringLiteral("未找到 wine：%1").arg(missing.join(QStringLiteral(", ")));
#endif
    if (!QFileInfo(m_listerExe).isFile())
        return QStringLiteral("缺少 zq_winlist.exe（需要 MinGW 交叉编译器构建）");
#ifndef Q_OS_WIN
    if (!QFileInfo::exists(winePrefixStamp(m_winePrefix)))
        return QStringLiteral("wine 环境尚未建立（先运行一次程序）");
#endif
    return QString();
}

int WineWindowListSource::requestList()
{
    return start({QStringLiteral("list")}, false);
}

int WineWindowListSource::requestInfo(quint64 handle)
{
    return start({QStringLiteral("info"), QString::number(handle, 16)}, true);
}

void WineWindowListSource::answerLater(int request, const WindowListAnswer &answer)
{
    QTimer::singleShot(0, this, [this, request, answer] { emit answered(request, answer); });
}

int WineWindowListSource::start(const QStringList &arguments, bool single)
{
    const int request = ++m_lastRequest;
    const QString reason = unavailableReason();
    if (!reason.isEmpty()) {
        answerLater(request, failure(reason));
        return request;
    }
    const ProgramLaunch launch
        = windowsProgramLaunch(m_listerExe, arguments, m_environment, m_winePrefix);
    auto *process = new QProcess(this);
    process->setProcessEnvironment(launch.environment);
    process->setProgram(launch.program);
    process->setArguments(launch.arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    m_running.insert(process, request);

    auto *watchdog = new QTimer(process);
    watchdog->setSingleShot(true);
    connect(watchdog, &QTimer::timeout, process, [process] {
        process->setProperty("zqTimedOut", true);
        killProcessTree(process->processId());
    });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this, process, request, single] { finish(process, request, single); });
    connect(
        process, &QProcess::errorOccurred, this,
        [this, process, request](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart)
                return; // finished() follows
            m_running.remove(process);
            process->deleteLater();
            answerLater(
                request,
                failure(QStringLiteral("无法启动 zq_winlist.exe：%1").arg(process->errorString())));
        });
    process->start();
    watchdog->start(kListerTimeoutMs);
    return request;
}

void WineWindowListSource::finish(QProcess *process, int request, bool single)
{
    m_running.remove(process);
    process->deleteLater();
    WindowListAnswer answer;
    if (process->property("zqTimedOut").toBool()) {
        answer = failure(QStringLiteral("枚举窗口超时"));
    } else if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
        answer = failure(
            QStringLiteral("zq_winlist.exe 运行失败（退出码 %1）").arg(process->exitCode()));
    } else {
        answer.windows = parseWindowListOutput(process->readAllStandardOutput());
        answer.status = single && answer.windows.isEmpty() ? WindowListAnswer::NoWindow
                                                           : WindowListAnswer::Ok;
    }
    emit answered(request, answer);
}

} // namespace ZQPlatform
