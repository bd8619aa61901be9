#pragma once

// The modal "项目设置" dialog of the project menu: the project's character set and the program
// information the build writes into the executable's version resource (the settings group
// "ProjectSettings/<project name>"). The target platform is only shown: the tool bar changes it.
// The dialog collects; the main window stores what it holds once it is accepted.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSettings;

namespace ZQ {
struct ProjectInfo;
}

// The five strings of a project's program information, as the settings file keeps them.
struct ProjectProgramInfo
{
    QString version;
    QString productName;
    QString fileDescription;
    QString companyName;
    QString copyright;

    // The stored values of `project`, each absent one taken from the project record: the
    // version ("1.0.0" when it has none), the name, the description and the author.
    static ProjectProgramInfo read(QSettings &settings, const ZQ::ProjectInfo &project);
    void write(QSettings &settings, const QString &projectName) const;
};

class ProjectSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // platformText is what the tool bar's platform choice shows.
    ProjectSettingsDialog(const ZQ::ProjectInfo &project, const ProjectProgramInfo &info,
                          const QString &platformText, QWidget *parent = nullptr);

    ProjectProgramInfo programInfo() const;
    bool unicode() const;

    QLabel *platformLabel() const { return m_platform; }
    QCheckBox *unicodeCheckBox() const { return m_unicode; }
    QLineEdit *versionEdit() const { return m_version; }
    QLineEdit *productNameEdit() const { return m_productName; }
    QLineEdit *fileDescriptionEdit() const { return m_fileDescription; }
    QLineEdit *companyNameEdit() const { return m_companyName; }
    QLineEdit *copyrightEdit() const { return m_copyright; }

private:
    QLabel *m_platform = nullptr;
    QCheckBox *m_unicode = nullptr;
    QLineEdit *m_version = nullptr;
    QLineEdit *m_productName = nullptr;
    QLineEdit *m_fileDescription = nullptr;
    QLineEdit *m_companyName = nullptr;
    QLineEdit *m_copyright = nullptr;
};
