#pragma once

// The top-level Win32 windows of the programs the IDE runs, for the window-handle viewer. On
// Windows they are the desktop's windows; elsewhere they live in the wine prefix the programs
// run in, and only a Win32 program in that prefix can list them: zq_winlist.exe (cross-built
// beside the IDE; its output format is described in win32/zq_winlist.cpp), started as a process
// so the GUI never waits for wine. The source is an interface, so that the viewer can be tested
// on recorded windows.

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>

class QProcess;

namespace ZQPlatform {

struct WindowInfo
{
    quint64 handle = 0; // the HWND as a number
    qint64 processId = 0;
    int left = 0; // the window rectangle in screen coordinates
    int top = 0;
    int right = 0;
    int bottom = 0;
    QString className;
    QString title;
    QString processName; // "未知" when the process cannot be read
};

// The windows in zq_winlist's output, in its order; lines that do not hold its nine fields are
// skipped.
QList<WindowInfo> parseWindowListOutput(const QByteArray &output);

struct WindowListAnswer
{
    enum Status {
        Ok, // windows holds the listing, or the one window asked for
        NoWindow, // the handle asked for is no window (any more)
        Failed, // the windows could not be read; error says why
    };
    Status status = Failed;
    QList<WindowInfo> windows;
    QString error; // a Chinese line for the status bar
};

class WindowListSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Every request returns its number at once and is answered later, never within the call,
    // by answered() with that number. Requests may overlap.
    // Every top-level window, visible or not, in the order of enumeration.
    virtual int requestList() = 0;
    // The window of handle, read now.
    virtual int requestInfo(quint64 handle) = 0;

signals:
    void answered(int request, const ZQPlatform::WindowListAnswer &answer);
};

// zq_winlist.exe beside the running program.
QString defaultWindowListerExe();

class WineWindowListSource final : public WindowListSource
{
    Q_OBJECT

public:
    // The lister beside the program, the default wine prefix and this process's environment
    // (its display).
    explicit WineWindowListSource(QObject *parent = nullptr);
    // winePrefix "" means defaultWinePrefix().
    WineWindowListSource(const QString &listerExe, const QString &winePrefix,
                         const QProcessEnvironment &environment, QObject *parent = nullptr);
    // Ends the listers still running.
    ~WineWindowListSource() override;

    void setWinePrefix(const QString &winePrefix) { m_winePrefix = winePrefix; }
    QString winePrefix() const { return m_winePrefix; }

    int requestList() override;
    int requestInfo(quint64 handle) override;

    // Why no listing can run here, as the status line says it; "" when one can. A missing
    // prefix is never made here: it exists once the IDE has run a program.
    QString unavailableReason() const;

private:
    int start(const QStringList &arguments, bool single);
    void finish(QProcess *process, int request, bool single);
    void answerLater(int request, const WindowListAnswer &answer);

    QString m_listerExe;
    QString m_winePrefix;
    QProcessEnvironment m_environment;
    int m_lastRequest = 0;
    QMap<QProcess *, int> m_running;
};

} // namespace ZQPlatform

Q_DECLARE_METATYPE(ZQPlatform::WindowListAnswer)
