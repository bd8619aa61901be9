#include "outputpanel.h"

#include "commandhelpbrowser.h"
#include "errorlistwidget.h"
#include "outputcolors.h"
#include "outputtextedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

OutputPanel::OutputPanel(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(60);
    setMaximumHeight(QWIDGETSIZE_MAX);
    setupUi();
    createToolBar();
    setupConnections();
    m_runOutputTimer = new QTimer(this);
    m_runOutputTimer->setSingleShot(true);
    m_runOutputTimer->setInterval(16);
    connect(m_runOutputTimer, &QTimer::timeout, this, &OutputPanel::flushRunOutput);
}

OutputPanel::~OutputPanel() = default;

void OutputPanel::setupUi()
{
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setMinimumHeight(28);
    // Its row is never squeezed below the hint's line: the tabs below give up room first.
    m_toolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_toolBar->setStyleSheet(QStringLiteral(
        "QToolBar { background-color: #2d2d2d; border-bottom: 1px solid #3a3a3a; padding: 2px; "
        "spacing: 4px; }"
        "QToolButton { color: #ffffff; padding: 4px 8px; }"
        "QToolButton:hover { background-color: #3a3a3a; }"));
    m_mainLayout->addWidget(m_toolBar);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setTabPosition(QTabWidget::South);
    m_tabWidget->setStyleSheet(QStringLiteral(
        "QTabWidget::pane { border: 1px solid #3a3a3a; background-color: #2b2b2b; }"
        "QTabBar::tab { background-color: #3a3a3a; color: #ffffff; padding: 8px 14px; "
        "border: 1px solid #555; border-top: none; margin-right: 2px; min-height: 22px; "
        "font-size: 14px; }"
        "QTabBar::tab:selected { background-color: #4a90d9; color: #ffffff; }"
        "QTabBar::tab:hover:!selected { background-color: #4a4a4a; }"));

    auto *buildPage = new QWidget;
    auto *buildLayout = new QVBoxLayout(buildPage);
    buildLayout->setContentsMargins(0, 0, 0, 0);
    buildLayout->setSpacing(0);
    m_buildOutput = new OutputTextEdit(buildPage);
    m_buildOutput->setObjectName(QStringLiteral("buildOutput"));
    buildLayout->addWidget(m_buildOutput, 1);
    m_buildNoticeLabel = new QLabel(buildPage);
    m_buildNoticeLabel->setObjectName(QStringLiteral("buildNotice"));
    m_buildNoticeLabel->hide();
    m_buildNoticeLabel->setWordWrap(true);
    m_buildNoticeLabel->setTextFormat(Qt::RichText);
    m_buildNoticeLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                                | Qt::LinksAccessibleByKeyboard);
    m_buildNoticeLabel->setOpenExternalLinks(true);
    m_buildNoticeLabel->setStyleSheet(
        QStringLiteral("QLabel { background:#2a3f5a; color:#e0e0e0; padding:8px 10px; "
                       "border-top:1px solid #4a6a8a; font-size:13px; }"));
    buildLayout->addWidget(m_buildNoticeLabel);

    m_runOutput = new OutputTextEdit;
    m_runOutput->setObjectName(QStringLiteral("runOutput"));
    // Both consoles start as the unchecked "自动换行" says: without wrapping.
    m_buildOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_runOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_errorList = new ErrorListWidget;
    m_searchResults = new QTreeWidget;
    m_searchResults->setObjectName(QStringLiteral("searchResults"));
    m_searchResults->setHeaderLabels(
        {QStringLiteral("文件"), QStringLiteral("行"), QStringLiteral("内容")});
    m_helpBrowser = new CommandHelpBrowser;
    showDefaultHelpTip();

    m_tabWidget->addTab(buildPage, QStringLiteral("编译"));
    m_tabWidget->addTab(m_runOutput, QStringLiteral("运行"));
    m_tabWidget->addTab(m_errorList, QStringLiteral("错误"));
    m_tabWidget->addTab(m_searchResults, QStringLiteral("搜索结果"));
    m_tabWidget->addTab(m_helpBrowser, QStringLiteral("命令提示"));
    m_mainLayout->addWidget(m_tabWidget);
}

void OutputPanel::createToolBar()
{
    auto *title = new QLabel(QStringLiteral("输出"), m_toolBar);
    title->setStyleSheet(QStringLiteral("QLabel { color: #e8e8e8; font-weight: 600; "
                                        "font-size: 13px; padding: 2px 10px 2px 6px; }"));
    m_toolBar->addWidget(title);
    m_toolBar->addSeparator();
    m_clearAction = m_toolBar->addAction(QStringLiteral("清除"));
    m_clearAction->setObjectName(QStringLiteral("clearAction"));
    m_copyAction = m_toolBar->addAction(QStringLiteral("复制"));
    m_copyAction->setObjectName(QStringLiteral("copyAction"));
    m_toolBar->addSeparator();
    m_wordWrapAction = m_toolBar->addAction(QStringLiteral("自动换行"));
    m_wordWrapAction->setObjectName(QStringLiteral("wordWrapAction"));
    m_wordWrapAction->setCheckable(true);
    m_wordWrapAction->setChecked(false);
    m_toolBar->addSeparator();
    m_hintLabel = new QLabel(m_toolBar);
    m_hintLabel->setObjectName(QStringLiteral("toolbarHint"));
    m_hintLabel->setMinimumWidth(300);
    m_hintLabel->setTextFormat(Qt::RichText);
    m_hintLabel->setStyleSheet(QStringLiteral("QLabel { color: #b0b0b0; background: transparent; "
                                              "padding: 4px 12px; font-size: 16px; }"));
    // Its line's height in its own font from the start, empty or not: the tool bar and the
    // dock are sized by it before the first hint arrives.
    m_hintLabel->ensurePolished();
    m_hintLabel->setMinimumHeight(m_hintLabel->fontMetrics().height()
                                  + m_hintLabel->contentsMargins().top()
                                  + m_hintLabel->contentsMargins().bottom());
    m_toolBar->addWidget(m_hintLabel);
    auto *spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
}

void OutputPanel::setupConnections()
{
    connect(m_clearAction, &QAction::triggered, this, &OutputPanel::onClearClicked);
    connect(m_copyAction, &QAction::triggered, this, &OutputPanel::onCopyClicked);
    connect(m_wordWrapAction, &QAction::toggled, this, &OutputPanel::onWordWrapToggled);
    connect(m_errorList, &ErrorListWidget::itemLocationClicked, this,
            &OutputPanel::errorItemClicked);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &OutputPanel::onPageChanged);
    m_tabWidget->tabBar()->installEventFilter(this);
}

void OutputPanel::onPageChanged(int index)
{
    if (index == ErrorPage) {
        m_errorList->setFocus(Qt::OtherFocusReason);
    } else if (index == HelpPage && m_helpBrowser) {
        // Only when the user works in the panel: typing in an editor goes on undisturbed.
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == this || isAncestorOf(focus)))
            m_helpBrowser->setFocus(Qt::OtherFocusReason);
    }
}

bool OutputPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_tabWidget && watched == m_tabWidget->tabBar()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int page = m_tabWidget->currentIndex();
        if (page == ErrorPage && key->matches(QKeySequence::SelectAll)) {
            m_errorList->setFocus(Qt::OtherFocusReason);
            m_errorList->selectAll();
            return true;
        }
        if (page == HelpPage && m_helpBrowser) {
            if (key->matches(QKeySequence::Copy)) {
                m_helpBrowser->copy();
                return true;
            }
            if (key->matches(QKeySequence::SelectAll)) {
                m_helpBrowser->selectAll();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OutputPanel::appendOutput(const QString &text)
{
    appendColoredOutput(text, OutputColors::normal());
}

void OutputPanel::appendColoredOutput(const QString &text, const QColor &color)
{
    flushRunOutput();
    showOnBuildConsole(text, color);
}

void OutputPanel::appendRunOutput(const QString &text)
{
    m_pendingRunOutput << text;
    if (!m_runOutputTimer->isActive())
        m_runOutputTimer->start();
}

void OutputPanel::flushRunOutput()
{
    m_runOutputTimer->stop();
    if (m_pendingRunOutput.isEmpty())
        return;
    const QString text = m_pendingRunOutput.join(QLatin1Char('\n'));
    m_pendingRunOutput.clear();
    showOnBuildConsole(text, OutputColors::normal());
}

void OutputPanel::showOnBuildConsole(const QString &text, const QColor &color)
{
    if (m_tabWidget && m_tabWidget->currentIndex() != BuildPage)
        m_tabWidget->setCurrentIndex(BuildPage);
    m_buildOutput->appendColoredLine(text, color);
}

void OutputPanel::appendError(const QString &text)
{
    appendColoredOutput(text, OutputColors::error());
}

void OutputPanel::appendSuccess(const QString &text)
{
    appendColoredOutput(text, OutputColors::success());
}

void OutputPanel::addRow(const QString &type, const QString &file, int line, int column,
                         const QString &message)
{
    // The editor to return to: the code editor that holds the focus, or contains it. No editor
    // type is linked here; the class name is enough.
    QPointer<QWidget> editor;
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->inherits("CodeEditor")) {
            editor = w;
            break;
        }
    }
    m_errorList->addItem(type, file, line, column, message);
    m_errorList->countAddedRow(type);
    if (m_tabWidget->currentIndex() != ErrorPage)
        m_tabWidget->setCurrentIndex(ErrorPage);
    if (editor) {
        QTimer::singleShot(0, this, [editor] {
            if (editor)
                editor->setFocus(Qt::OtherFocusReason);
        });
    }
}

void OutputPanel::addError(const QString &file, int line, int column, const QString &message)
{
    addRow(QStringLiteral("错误"), file, line, column, message);
}

void OutputPanel::addWarning(const QString &file, int line, int column, const QString &message)
{
    addRow(QStringLiteral("警告"), file, line, column, message);
}

void OutputPanel::clearAllOutput()
{
    m_pendingRunOutput.clear();
    m_runOutputTimer->stop();
    m_buildOutput->clear();
    m_runOutput->clear();
    m_errorList->clearAll();
    m_searchResults->clear();
}

void OutputPanel::setToolbarHint(const QString &richText, const QString &toolTip)
{
    if (!m_hintLabel)
        return;
    m_hintLabel->setText(richText);
    if (!toolTip.isEmpty())
        m_hintLabel->setToolTip(toolTip);
}

void OutputPanel::clearToolbarHint()
{
    if (!m_hintLabel)
        return;
    m_hintLabel->clear();
    m_hintLabel->setToolTip(QString());
}

void OutputPanel::setOutputFont(const QFont &font)
{
    QFont f = font;
    if (f.pointSize() <= 0 && f.pointSizeF() <= 0)
        f.setPointSize(10);
    f.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    for (OutputTextEdit *console : {m_buildOutput, m_runOutput}) {
        console->setFont(f);
        console->document()->setDefaultFont(f);
    }
    m_errorList->setFont(f);
    m_searchResults->setFont(f);
}

void OutputPanel::showBuildNotice(const QString &richText)
{
    if (!m_buildNoticeLabel)
        return;
    if (!richText.isEmpty())
        m_buildNoticeLabel->setText(richText);
    m_buildNoticeLabel->show();
}

void OutputPanel::hideBuildNotice()
{
    if (m_buildNoticeLabel)
        m_buildNoticeLabel->hide();
}

void OutputPanel::showHelpPage()
{
    m_tabWidget->setCurrentIndex(HelpPage);
    if (m_helpBrowser) {
        QTimer::singleShot(0, this, [this] {
            if (m_helpBrowser)
                m_helpBrowser->setFocus(Qt::OtherFocusReason);
        });
    }
}

void OutputPanel::scrollBuildOutputToEnd()
{
    if (!m_buildOutput)
        return;
    QTimer::singleShot(0, this, [this] {
        QTextCursor cursor = m_buildOutput->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_buildOutput->setTextCursor(cursor);
        m_buildOutput->ensureCursorVisible();
    });
}

void OutputPanel::onClearClicked()
{
    switch (m_tabWidget->currentIndex()) {
    case BuildPage:
        m_buildOutput->clear();
        break;
    case RunPage:
        m_runOutput->clear();
        break;
    case ErrorPage:
        m_errorList->clearAll();
        break;
    case SearchPage:
        m_searchResults->clear();
        break;
    default:
        break;
    }
}

void OutputPanel::onCopyClicked()
{
    const int page = m_tabWidget->currentIndex();
    if (page != BuildPage && page != RunPage)
        return;
    const QString text = (page == BuildPage ? m_buildOutput : m_runOutput)->toPlainText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void OutputPanel::onWordWrapToggled(bool checked)
{
    const auto mode = checked ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    m_buildOutput->setLineWrapMode(mode);
    m_runOutput->setLineWrapMode(mode);
}
