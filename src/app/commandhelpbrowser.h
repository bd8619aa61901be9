#pragma once

// Page "命令提示" of the output panel: a read-only page that shows the help card of one command
// or a centred hint. Links are not handed to the system browser.

#include <QTextBrowser>

struct CommandInfo;

class CommandHelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit CommandHelpBrowser(QWidget *parent = nullptr);
    ~CommandHelpBrowser() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// The complete HTML page of a command's help card; every text of the record is escaped.
QString commandHelpCardHtml(const CommandInfo &info);
// The complete HTML page of the hint. richText is inserted as mark-up, unescaped: callers
// escape any text that comes from a project, a file or a tool (QString::toHtmlEscaped).
QString helpPlaceholderHtml(const QString &richText);
