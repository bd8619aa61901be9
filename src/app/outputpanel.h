#pragma once

// The widget of the main window's "输出" dock: the build console, the run console, the error
// list, the search results and the command help, on five tabs at the bottom, under a tool bar
// with clear, copy, word wrap and a hint line. Page indices are fixed (see Page). GUI thread.
//
// The notice line under the build console, the tool-bar hint and the help placeholder show rich
// text: callers escape every text that comes from a project, a file or a tool with
// QString::toHtmlEscaped before they pass it in. The console append operations take plain text.

#include <QPointer>
#include <QStringList>
#include <QWidget>

class CommandHelpBrowser;
class ErrorListWidget;
class OutputTextEdit;
class QAction;
class QLabel;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QVBoxLayout;
struct CommandInfo;

class OutputPanel : public QWidget
{
    Q_OBJECT

public:
    enum Page { BuildPage = 0, RunPage = 1, ErrorPage = 2, SearchPage = 3, HelpPage = 4 };

    explicit OutputPanel(QWidget *parent = nullptr);
    ~OutputPanel() override;

    // Bring the build page to the front and append one line to its console.
    void appendOutput(const QString &text);
    void appendColoredOutput(const QString &text, const QColor &color);
    void appendError(const QString &text);
    void appendSuccess(const QString &text);
    // A running program's output, in the pieces it writes (a program can write 200,000 in a few
    // seconds): what arrives within one frame goes into the build console as one insertion,
    // each piece on its line as appendOutput puts it. Any other append or a clear comes after
    // what is pending.
    void appendRunOutput(const QString &text);

    // An error or warning row on the error page, which comes to the front; a code editor that
    // had the keyboard focus keeps it.
    void addError(const QString &file, int line, int column, const QString &message);
    void addWarning(const QString &file, int line, int column, const QString &message);

    // Empties both consoles, the error list (counts included) and the search results.
    void clearAllOutput();

    // Rich text (see above). An empty tool tip keeps the previous one.
    void setToolbarHint(const QString &richText, const QString &toolTip = QString());
    void clearToolbarHint();

    // Font of the consoles, the error list and the search results; a font without a point size
    // becomes 10 points. The help page keeps its own font.
    void setOutputFont(const QFont &font);

    // Shows the notice line under the build console; an empty text keeps the previous one.
    void showBuildNotice(const QString &richText);
    void hideBuildNotice();

    // The help page in front, with the keyboard focus.
    void showHelpPage();
    void scrollBuildOutputToEnd();

    // The help page: a rich-text hint, the default hint, or the card of a command. showCommandHelp
    // also brings the page to the front with the focus; updateCommandHelp changes neither and
    // ignores a record without a name.
    void showHelpPlaceholder(const QString &richText);
    void showDefaultHelpTip();
    void showCommandHelp(const CommandInfo &info);
    void updateCommandHelp(const CommandInfo &info);

    QTabWidget *tabWidget() const { return m_tabWidget; }
    OutputTextEdit *buildOutput() const { return m_buildOutput; }
    ErrorListWidget *errorList() const { return m_errorList; }
    CommandHelpBrowser *helpBrowser() const { return m_helpBrowser; }

signals:
    void errorItemClicked(const QString &file, int line, int column, const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onClearClicked();
    void onCopyClicked();
    void onWordWrapToggled(bool checked);

private:
    void setupUi();
    void createToolBar();
    void setupConnections();
    void onPageChanged(int index);
    void addRow(const QString &type, const QString &file, int line, int column,
                const QString &message);
    void showOnBuildConsole(const QString &text, const QColor &color);
    void flushRunOutput();

    QVBoxLayout *m_mainLayout = nullptr;
    QToolBar *m_toolBar = nullptr;
    QTabWidget *m_tabWidget = nullptr;
    OutputTextEdit *m_buildOutput = nullptr;
    QLabel *m_buildNoticeLabel = nullptr;
    OutputTextEdit *m_runOutput = nullptr;
    ErrorListWidget *m_errorList = nullptr;
    QTreeWidget *m_searchResults = nullptr;
    CommandHelpBrowser *m_helpBrowser = nullptr;
    QAction *m_clearAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_wordWrapAction = nullptr;
    QLabel *m_hintLabel = nullptr;
    QStringList m_pendingRunOutput;
    QTimer *m_runOutputTimer = nullptr;
};
