#pragma once

// The modal About box of the help menu: the product, its running version (the application
// version set at start-up), a short feature list and the rights notice.

#include <QDialog>

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

private:
    void setupUi();
};
