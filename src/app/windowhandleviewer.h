#pragma once

// The window-handle viewer of the tools menu, for Z++ programmers who call the Windows API: it
// lists the top-level windows of the programs the IDE runs (under wine off Windows, in the
// runner's prefix), shows the class name, title, process and rectangle of a window chosen in the
// list or given by its hexadecimal handle, copies single values and a block of Z++ declarations
// holding all of them. The windows are read by a WindowListSource in another process, so the
// GUI never waits: every read is a request answered later. A modeless tool window (see
// toolwindows.h). GUI thread.

#include "windowlist.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class WindowHandleViewer : public QDialog
{
    Q_OBJECT

public:
    // On the windows of the default wine prefix (or the desktop's, on Windows).
    explicit WindowHandleViewer(QWidget *parent = nullptr);
    // On the windows of source; a source without a parent becomes the viewer's child.
    explicit WindowHandleViewer(ZQPlatform::WindowListSource *source, QWidget *parent = nullptr);
    ~WindowHandleViewer() override;

private slots:
    void onRefreshClicked();
    void onQueryClicked();
    void onWindowSelected();
    void onCopyHandle();
    void onCopyClass();
    void onCopyTitle();
    void onCopyAll();
    void onAnswered(int request, const ZQPlatform::WindowListAnswer &answer);

private:
    // What a request was made for.
    enum class Purpose { List, Query, Select, CopyClass, CopyTitle, CopyAll };
    struct Pending
    {
        Purpose purpose = Purpose::List;
        quint64 handle = 0;
    };

    void setupUi();
    void addWindowItem(const ZQPlatform::WindowInfo &window);
    void showWindow(const ZQPlatform::WindowInfo &window);
    void setStatus(const QString &text);
    // A request about the remembered window, or the status "请先查询窗口" when there is none.
    void requestCopy(Purpose purpose);
    void finishList(const ZQPlatform::WindowListAnswer &answer);
    void finishShow(const Pending &pending, const ZQPlatform::WindowListAnswer &answer);
    void finishCopy(const Pending &pending, const ZQPlatform::WindowListAnswer &answer);

    ZQPlatform::WindowListSource *m_source = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QLineEdit *m_handleEdit = nullptr;
    QTreeWidget *m_windowTree = nullptr;
    QLabel *m_classLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_processLabel = nullptr;
    QLabel *m_rectLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    quint64 m_currentHwnd = 0; // the window last queried or selected; 0 before any
    QMap<int, Pending> m_pending;
    int m_latestShow = 0; // only the last query or selection is shown
};
