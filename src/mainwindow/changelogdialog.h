#pragma once

// The change log: what this version mended and added, in a read-only browser with one "确定"
// button. From the help menu it closes like any dialog. As the welcome note on the first start
// it stays open for a five-second countdown: until then the button is disabled and neither
// Escape nor the window's close button closes it. GUI thread only.

#include <QDialog>

class QCloseEvent;

class ChangelogDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ChangelogDialog(QWidget *parent = nullptr);
    ~ChangelogDialog() override;

    // Set by the opener of the welcome note, together with clearing closable.
    bool countdownActive = false;
    // Cleared for the countdown, set again when it reaches zero.
    bool closable = true;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool guarded() const { return countdownActive && !closable; }
};

// The change log's HTML with the application version in it.
QString changelogHtml(const QString &version);

// Runs the change log modally. With welcome, the five-second countdown guards it, and once it
// has closed the settings file records "General/changelogWelcomeShown" so that it is not shown
// again at start.
void showChangelogDialog(QWidget *parent, bool welcome);
