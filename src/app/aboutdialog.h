#pragma once

// The modal About box of the help menu: the product, its running version (the application
// version set at start-up), a short feature list, the rights notice and where the settings are
// kept.

#include <QDialog>

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;
    // Where the settings are kept: beside the program, or (that folder not writable, as in an
    // installed copy) in the user's configuration folder.
    static QString settingsLocationText();

private:
    void setupUi();
};
