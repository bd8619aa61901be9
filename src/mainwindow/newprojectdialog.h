#pragma once

// The new-project dialog: kind, UI back-end, name, location and platform of a new project. It
// creates nothing on disk; the caller reads projectInfo() and isSingleFile() after an accepted
// exec() and creates the project (or starts a single-file program) itself.

#include "projectinfo.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class NewProjectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewProjectDialog(QWidget *parent = nullptr);

    ZQ::ProjectInfo projectInfo() const { return m_projectInfo; }
    bool isSingleFile() const { return m_isSingleFile; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void onTemplateButtonClicked(QAbstractButton *button);
    void onBrowseLocation();
    void onNameChanged(const QString &name);
    void onLocationChanged(const QString &location);
    void onCreateClicked();
    void onCancelClicked();
    void onUiKindChanged(int index);

private:
    void setupUi();
    QPushButton *createTemplateButton(const QString &title, const QString &icon,
                                      const QString &toolTip);
    void updatePathPreview();
    void updateCreateEnabled();

    QWidget *m_templatePanel = nullptr;
    QButtonGroup *m_templateGroup = nullptr;
    QWidget *m_uiKindRow = nullptr;
    QComboBox *m_uiKindCombo = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_locationEdit = nullptr;
    QPushButton *m_browseButton = nullptr;
    QCheckBox *m_setDefaultPathCheck = nullptr;
    QLabel *m_pathPreviewLabel = nullptr;
    QComboBox *m_platformCombo = nullptr;
    QPushButton *m_createButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    ZQ::ProjectInfo m_projectInfo;
    bool m_isSingleFile = false;
};
