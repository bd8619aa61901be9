/*
 * A dialog that lists windows, shows the details of one and copies them as text. The source
 * answers later through a signal: each request's number is stored in m_pending with its purpose,
 * and onAnswered uses it to pick the finishing method. The number is stored only after the request
 * call returns, so an answer sent from inside that call would be ignored. m_currentHwnd is the
 * window the copy buttons work on, with 0 for none, and m_latestShow is the one request whose
 * answer may fill the labels.
 */
#include "windowhandleviewer.h"

#include "toolwindows.h"
#include "windowhandles.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

using ZQPlatform::WindowInfo;
using ZQPlatform::WindowListAnswer;

namespace {

// The dash stands until the first window is shown. The text can be selected with the mouse, so
// part of a value can be copied without the buttons.
QLabel *valueLabel(QWidget *parent, const char *objectName)
{
    auto *label = new QLabel(QStringLiteral("-"), parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// The source is created without a parent, so the other constructor adopts it and it is deleted
// with the dialog.
WindowHandleViewer::WindowHandleViewer(QWidget *parent)
    : WindowHandleViewer(new ZQPlatform::WineWindowListSource, parent)
{
}

WindowHandleViewer::WindowHandleViewer(ZQPlatform::WindowListSource *source, QWidget *parent)
    : QDialog(parent)
    , m_source(source)
{
    // A source that already has a parent keeps it. Its owner must then keep it alive for as long
    // as the dialog can send requests.
    if (!m_source->parent())
        m_source->setParent(this);
    connect(m_source, &ZQPlatform::WindowListSource::answered, this,
            &WindowHandleViewer::onAnswered);
    setupUi();
}

WindowHandleViewer::~WindowHandleViewer() = default;

void WindowHandleViewer::setupUi()
{
    setWindowTitle(QStringLiteral("窗口句柄查看器"));
    setMinimumSize(800, 500);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    m_refreshButton = new QPushButton(QStringLiteral("刷新窗口列表"), this);
    m_handleEdit = new QLineEdit(this);
    m_handleEdit->setObjectName(QStringLiteral("handleEdit"));
    m_handleEdit->setPlaceholderText(QStringLiteral("输入窗口句柄（十六进制，如 0x001F0A2B）"));
    auto *queryButton = new QPushButton(QStringLiteral("查询"), this);
    top->addWidget(m_refreshButton);
    top->addWidget(m_handleEdit, 1);
    top->addWidget(queryButton);
    layout->addLayout(top);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_windowTree = new QTreeWidget(splitter);
    m_windowTree->setObjectName(QStringLiteral("windowTree"));
    m_windowTree->setColumnCount(3);
    m_windowTree->setHeaderLabels(
        {QStringLiteral("窗口"), QStringLiteral("句柄"), QStringLiteral("进程")});
    m_windowTree->setColumnWidth(0, 300);
    m_windowTree->setColumnWidth(1, 100);
    // The rows are all top-level items, so the space for expand arrows is not needed.
    m_windowTree->setRootIsDecorated(false);
    splitter->addWidget(m_windowTree);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *infoBox = new QGroupBox(QStringLiteral("窗口信息"), right);
    auto *form = new QFormLayout(infoBox);
    m_classLabel = valueLabel(infoBox, "classLabel");
    m_titleLabel = valueLabel(infoBox, "titleLabel");
    m_titleLabel->setWordWrap(true);
    m_processLabel = valueLabel(infoBox, "processLabel");
    m_rectLabel = valueLabel(infoBox, "rectLabel");
    form->addRow(QStringLiteral("类名:"), m_classLabel);
    form->addRow(QStringLiteral("标题:"), m_titleLabel);
    form->addRow(QStringLiteral("进程:"), m_processLabel);
    form->addRow(QStringLiteral("位置和大小:"), m_rectLabel);
    rightLayout->addWidget(infoBox);

    auto *actions = new QGroupBox(QStringLiteral("快捷操作"), right);
    auto *actionRow = new QHBoxLayout(actions);
    const ZQ::ToolButton<WindowHandleViewer> copyButtons[] = {
        {"复制句柄", &WindowHandleViewer::onCopyHandle},
        {"复制类名", &WindowHandleViewer::onCopyClass},
        {"复制标题", &WindowHandleViewer::onCopyTitle},
        {"复制Z++格式", &WindowHandleViewer::onCopyAll},
    };
    for (QPushButton *button : ZQ::toolButtons(this, actions, copyButtons))
        actionRow->addWidget(button);
    rightLayout->addWidget(actions);
    rightLayout->addStretch();
    splitter->addWidget(right);
    // The indices follow the order in the splitter, tree first. Extra width is shared two to one
    // in favour of the tree.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    m_statusLabel = new QLabel(QStringLiteral("就绪"), this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    layout->addWidget(m_statusLabel);

    connect(m_refreshButton, &QPushButton::clicked, this, &WindowHandleViewer::onRefreshClicked);
    connect(queryButton, &QPushButton::clicked, this, &WindowHandleViewer::onQueryClicked);
    // Reacts to the current item rather than to a click, so moving through the list with the
    // keyboard shows windows too.
    connect(m_windowTree, &QTreeWidget::currentItemChanged, this,
            &WindowHandleViewer::onWindowSelected);
}

void WindowHandleViewer::setStatus(const QString &text)
{
    m_statusLabel->setText(text);
}

void WindowHandleViewer::onRefreshClicked()
{
    // Only the rows go; m_currentHwnd and the labels stay, so the copy buttons still work on the
    // remembered window during and after a refresh.
    m_windowTree->clear();
    setStatus(QStringLiteral("正在枚举窗口..."));
    // finishList adds rows without clearing the tree, so two listings under way together would
    // show windows twice. The button comes back only in finishList, whether the listing worked or
    // failed.
    m_refreshButton->setEnabled(false); // one listing at a time
    m_pending.insert(m_source->requestList(), {Purpose::List, 0});
}

void WindowHandleViewer::onQueryClicked()
{
    const QString text = m_handleEdit->text().trimmed();
    if (text.isEmpty()) {
        setStatus(QStringLiteral("请输入窗口句柄"));
        return;
    }
    quint64 handle = 0;
    if (!ZQ::parseWindowHandle(text, &handle)) {
        setStatus(QStringLiteral("无效的句柄格式"));
        return;
    }
    // Replacing m_latestShow makes the answer to an earlier query or selection obsolete.
    // m_currentHwnd is left alone until this query has found a window, so a mistyped handle does
    // not lose the remembered one.
    m_latestShow = m_source->requestInfo(handle);
    m_pending.insert(m_latestShow, {Purpose::Query, handle});
}

void WindowHandleViewer::onWindowSelected()
{
    const QTreeWidgetItem *item = m_windowTree->currentItem();
    // There is no current item after the tree has been cleared; the remembered handle is then
    // kept.
    if (!item)
        return;
    // Remembered at once, also for a window that has gone: the copy buttons work on it.
    m_currentHwnd = item->data(0, Qt::UserRole).toULongLong();
    if (m_currentHwnd == 0) {
        // Drops the answer to an earlier request that is still under way, which would otherwise
        // fill the labels after this message. It relies on the source not using 0 as a request
        // number.
        m_latestShow = 0;
        setStatus(QStringLiteral("无效的窗口句柄"));
        return;
    }
    m_latestShow = m_source->requestInfo(m_currentHwnd);
    m_pending.insert(m_latestShow, {Purpose::Select, m_currentHwnd});
}

void WindowHandleViewer::onCopyHandle()
{
    if (m_currentHwnd == 0) {
        setStatus(QStringLiteral("请先查询窗口"));
        return;
    }
    // The handle itself is what is remembered, so unlike the other copies this one needs no
    // request and works for a window that has closed.
    const QString text = ZQ::windowHandleText(m_currentHwnd);
    QGuiApplication::clipboard()->setText(text);
    setStatus(QStringLiteral("已复制句柄: %1").arg(text));
}

void WindowHandleViewer::onCopyClass()
{
    requestCopy(Purpose::CopyClass);
}

void WindowHandleViewer::onCopyTitle()
{
    requestCopy(Purpose::CopyTitle);
}

void WindowHandleViewer::onCopyAll()
{
    requestCopy(Purpose::CopyAll);
}

// The handle is stored with the request, so selecting another window before the answer arrives
// does not change what is copied. Copies are not limited to the latest request: each successful
// answer writes to the clipboard, and the last to arrive stays there.
void WindowHandleViewer::requestCopy(Purpose purpose)
{
    if (m_currentHwnd == 0) {
        setStatus(QStringLiteral("请先查询窗口"));
        return;
    }
    // The values are read again now: a title may have changed since the window was shown.
    m_pending.insert(m_source->requestInfo(m_currentHwnd), {purpose, m_currentHwnd});
}

void WindowHandleViewer::onAnswered(int request, const WindowListAnswer &answer)
{
    // A number this dialog did not store is none of its business, for instance when the source
    // also serves another user.
    if (!m_pending.contains(request))
        return;
    // Taken out before the work starts, so an entry is used once, and outdated or failed answers
    // leave nothing behind in the map.
    const Pending pending = m_pending.take(request);
    switch (pending.purpose) {
    case Purpose::List:
        finishList(answer);
        break;
    case Purpose::Query:
    case Purpose::Select:
        // If window A was requested as number 5 and window B as 6, the answer to 5 is dropped even
        // when it arrives last, and the labels keep showing B.
        if (request == m_latestShow)
            finishShow(pending, answer);
        break;
    case Purpose::CopyClass:
    case Purpose::CopyTitle:
    case Purpose::CopyAll:
        finishCopy(pending, answer);
        break;
    }
}

void WindowHandleViewer::finishList(const WindowListAnswer &answer)
{
    m_refreshButton->setEnabled(true);
    // After a failure the list stays empty, because it was cleared when the refresh began.
    if (answer.status == WindowListAnswer::Failed) {
        setStatus(answer.error);
        return;
    }
    for (const WindowInfo &window : answer.windows)
        addWindowItem(window);
    setStatus(QStringLiteral("共找到 %1 个窗口").arg(m_windowTree->topLevelItemCount()));
}

void WindowHandleViewer::addWindowItem(const WindowInfo &window)
{
    auto *item = new QTreeWidgetItem(m_windowTree);
    item->setText(0, ZQ::shownWindowTitle(window.title));
    item->setText(1, ZQ::windowHandleText(window.handle));
    item->setText(2, window.processName);
    // onWindowSelected reads the handle from here as a number, so the text in the second column
    // serves display only and its format can change freely.
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(window.handle));
}

void WindowHandleViewer::finishShow(const Pending &pending, const WindowListAnswer &answer)
{
    if (answer.status == WindowListAnswer::Failed) {
        setStatus(answer.error);
        return;
    }
    // The list is tested as well as the status, since first() below needs at least one element.
    // The labels are not touched on this path.
    if (answer.status == WindowListAnswer::NoWindow || answer.windows.isEmpty()) {
        setStatus(QStringLiteral("无效的窗口句柄")); // a query leaves the remembered handle
        return;
    }
    const WindowInfo &window = answer.windows.first();
    showWindow(window);
    // Only a query has to store the handle here; a selection stored it before asking.
    if (pending.purpose == Purpose::Query) {
        m_currentHwnd = pending.handle;
        setStatus(QStringLiteral("查询成功: %1").arg(ZQ::shownWindowTitle(window.title)));
    } else {
        setStatus(QStringLiteral("已选择: %1").arg(ZQ::shownWindowTitle(window.title)));
    }
}

void WindowHandleViewer::showWindow(const WindowInfo &window)
{
    m_classLabel->setText(window.className);
    m_titleLabel->setText(window.title);
    m_processLabel->setText(ZQ::windowProcessText(window));
    m_rectLabel->setText(ZQ::windowRectText(window));
}

void WindowHandleViewer::finishCopy(const Pending &pending, const WindowListAnswer &answer)
{
    // The clipboard keeps its content when the source failed.
    if (answer.status == WindowListAnswer::Failed) {
        setStatus(answer.error);
        return;
    }
    // A window closed since it was remembered has no class and no title any more.
    WindowInfo window;
    // The fallback for a window that is gone: the copied block still has its handle and names the
    // process as unknown. When the window is found, its record replaces this one entirely.
    window.handle = pending.handle;
    window.processName = QStringLiteral("未知");
    if (answer.status == WindowListAnswer::Ok && !answer.windows.isEmpty())
        window = answer.windows.first();
    QClipboard *clipboard = QGuiApplication::clipboard();
    switch (pending.purpose) {
    case Purpose::CopyClass:
        clipboard->setText(window.className);
        setStatus(QStringLiteral("已复制类名: %1").arg(window.className));
        break;
    case Purpose::CopyTitle:
        clipboard->setText(window.title);
        setStatus(QStringLiteral("已复制标题"));
        break;
    // This is CopyAll; onAnswered sends only the three copy purposes to this method.
    default:
        clipboard->setText(ZQ::zppWindowBlock(window));
        setStatus(QStringLiteral("已复制Z++格式代码"));
    }
}
