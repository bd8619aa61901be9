#pragma once

// The modal "编译设置" dialog of the build menu: the tool chain, the build configuration and the
// project's character set. It only shows and collects the choices; the main window stores them
// (settings, tool bar, build controller, project) when the dialog is accepted. The optimisation,
// warning and output fields are shown for orientation only and are not stored anywhere.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ZQ {
struct ProjectInfo;
}

class BuildSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // storedCompiler and storedConfig are the settings' "defaultCompiler" and "buildConfig";
    // project is the open project, or null. A project's own compiler choice, when set, wins
    // over the stored one; a name the list does not hold leaves "MSVC" selected.
    BuildSettingsDialog(const QString &storedCompiler, const QString &storedConfig,
                        const ZQ::ProjectInfo *project, QWidget *parent = nullptr);

    QString compiler() const; // "MSVC" or "MinGW"
    QString buildConfig() const; // "debug" or "release"
    bool unicode() const;

    QComboBox *compilerCombo() const { return m_compiler; }
    QCheckBox *debugCheckBox() const { return m_debug; }
    QCheckBox *optimizeCheckBox() const { return m_optimize; }
    QCheckBox *warningsCheckBox() const { return m_warnings; }
    QCheckBox *unicodeCheckBox() const { return m_unicode; }
    QLineEdit *outputDirEdit() const { return m_outputDir; }
    QLineEdit *outputFileEdit() const { return m_outputFile; }

private:
    QComboBox *m_compiler = nullptr;
    QCheckBox *m_debug = nullptr;
    QCheckBox *m_optimize = nullptr;
    QCheckBox *m_warnings = nullptr;
    QCheckBox *m_unicode = nullptr;
    QLineEdit *m_outputDir = nullptr;
    QLineEdit *m_outputFile = nullptr;
};
