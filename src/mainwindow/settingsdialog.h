#pragma once

// The modal settings window of the IDE: a category list on the left and one page per category
// (编辑器, 配色方案, 编译器, 动态库设置, 常规). It edits the groups "Editor", "Compiler",
// "DynamicLibraries" and "General" of the settings file and tells the main window about changes
// through its signals; "应用" saves and accepts, closing the window saves nothing (except what
// some actions store at once: completion colours, the start-up scheme, file associations).
//
// The main window builds it once, keeps it, and runs exec() on each use after selecting the first
// category; it connects:
//   settingsChanged            -> re-read the editor font, tab width, output font, auto-save
//                                 switch and interval, and the editor background from the file
//   fontChanged                -> set the font (monospace hint) on every open editor
//   compilerOutputFontChanged  -> set the font on the output panel
//   colorsChanged              -> hand the colours to every open editor
//   editorBackgroundLivePreview-> show the image under every open editor at that opacity; after a
//                                 rejected exec() the stored background is applied again

#include "syntaxcolors.h"

#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSettings;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

    // The colours the dialog shows (its scheme with the user's edits).
    SyntaxColors colors() const { return m_colors; }
    // Selects the category and shows its page; nothing when the list has no such row.
    void showCategory(int row);

signals:
    void settingsChanged();
    void fontChanged(const QFont &font);
    void compilerOutputFontChanged(const QFont &font);
    void colorsChanged(const SyntaxColors &colors);
    void editorBackgroundLivePreview(const QString &imagePath, int opacityPercent);

public slots:
    void onApply();

private slots:
    void onFontChanged();
    void onColorSchemeChanged(int index);
    void onColorButtonClicked();
    void onSetDefaultScheme();
    void onBrowseEditorBackground();
    void onEditorBgOpacitySliderChanged(int value);
    void emitEditorBackgroundLivePreview();
    void onBrowseMSVC();
    void applyFileAssociations();
    void removeFileAssociations();

private:
    // The check boxes and spin boxes stored as they stand, with their keys and defaults.
    struct StoredSwitch
    {
        const char *key;
        bool fallback;
        QCheckBox *box;
    };
    struct StoredNumber
    {
        const char *key;
        int fallback;
        QSpinBox *box;
    };
    QList<StoredSwitch> storedSwitches() const;
    QList<StoredNumber> storedNumbers() const;

    void setupCategoryPages();
    void applyDialogStyle();
    void loadSettings();
    void saveSettings();

    void createEditorPage();
    void createColorSchemePage();
    QPushButton *createColorButton(const QColor &color);
    void updateColorButtons();
    void updateDefaultSchemeLabel();

    void createCompilerPage();
    void createDynamicLibraryPage();
    void updateToolchainStatus();
    void detectVisualStudioPath();
    void updateMsvcPathLabel();
    void emitCompilerOutputFont();

    void createGeneralPage();
    QStringList checkedAssociationExtensions() const;

    QSettings *m_settings = nullptr;
    QListWidget *m_categoryList = nullptr;
    QStackedWidget *m_pageStack = nullptr;
    SyntaxColors m_colors;

    QFontComboBox *m_fontCombo = nullptr;
    QSpinBox *m_fontSizeSpin = nullptr;
    QSpinBox *m_tabWidthSpin = nullptr;
    QCheckBox *m_fuzzyMatchCheck = nullptr;
    QCheckBox *m_eventCommentsCheck = nullptr;

    QComboBox *m_colorSchemeCombo = nullptr;
    QLabel *m_defaultSchemeLabel = nullptr;
    QString m_defaultColorScheme;
    QPushButton *m_setDefaultSchemeButton = nullptr;
    QLineEdit *m_editorBgEdit = nullptr;
    QSlider *m_editorBgOpacitySlider = nullptr;
    QLabel *m_editorBgOpacityLabel = nullptr;
    QPushButton *m_editorBgBrowseButton = nullptr;
    QPushButton *m_editorBgClearButton = nullptr;
    QList<QPushButton *> m_colorButtons; // the 16 syntax colours, then the 6 completion colours

    QLineEdit *m_msvcPathEdit = nullptr;
    QFontComboBox *m_outputFontCombo = nullptr;
    QSpinBox *m_outputFontSizeSpin = nullptr;
    QComboBox *m_defaultCompilerCombo = nullptr;
    QCheckBox *m_showWarningsCheck = nullptr;
    QCheckBox *m_optimizeBuildCheck = nullptr;
    QCheckBox *m_chineseErrorCheck = nullptr;
    QComboBox *m_toolchainErrorModeCombo = nullptr;
    QLabel *m_compilerStatusLabel = nullptr;
    QLabel *m_msvcPathLabel = nullptr;

    QCheckBox *m_quickjsDynamicCheck = nullptr;

    QCheckBox *m_autoSaveCheck = nullptr;
    QSpinBox *m_autoSaveIntervalSpin = nullptr;
    QCheckBox *m_backupCheck = nullptr;
    QCheckBox *m_restoreLayoutCheck = nullptr;
    QCheckBox *m_reopenFilesCheck = nullptr;
    QCheckBox *m_logErrorsCheck = nullptr;
    QCheckBox *m_assocZcCheck = nullptr;
    QCheckBox *m_assocZuiCheck = nullptr;
    QCheckBox *m_assocZqprojCheck = nullptr;
};
