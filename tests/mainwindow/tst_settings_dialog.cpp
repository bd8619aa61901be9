#include "apppaths.h"
#include "scriptedpromptservice.h"
#include "settingsdialog.h"
#include "settingsdialogtesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using SettingsDialogTesting::buttonWithText;
using ZQTest::ScriptedPromptService;

namespace {

using Values = QList<QPair<QString, QString>>;

void store(const Values &values)
{
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    for (const auto &value : values)
        settings.setValue(value.first, value.second);
    settings.sync();
}

QString stored(const QString &key)
{
    return QSettings(ZQ::settingsIniPath(), QSettings::IniFormat).value(key).toString();
}

// Every key of the file as "key=value", sorted.
QStringList storedLines()
{
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    QStringList lines;
    for (const QString &key : settings.allKeys())
        lines << key + QLatin1Char('=') + settings.value(key).toString();
    lines.sort();
    return lines;
}

QByteArray fileBytes()
{
    QFile file(ZQ::settingsIniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template<typename T> T *part(const QObject &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

// The colour a colour button shows.
QString shownColor(const QObject &dialog, const char *button)
{
    return part<QPushButton>(dialog, button)->property("zqColor").value<QColor>().name();
}

const char *const syntaxButtons[] = {
    "keyword",    "function",    "string",       "number",      "comment",  "constant",
    "component",  "variable",    "userFunction", "memberEvent", "operator", "bracketMatch",
    "background", "currentLine", "text",         "lineNumber",
};

#define REQUIRE_MIME_TOOL()                                                                        \
    do {                                                                                           \
        if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {    \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                QFAIL("update-mime-database is not installed");                                    \
            QSKIP("update-mime-database is not installed");                                        \
        }                                                                                          \
    } while (false)

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaultsWithoutFile();
    void storedValueSurvivesApply_data();
    void storedValueSurvivesApply();
    void oddStoredValues_data();
    void oddStoredValues();
    void customSchemeLoadsTheStoredColours();
    void closingAfterEditsWritesNothing();
    void okKeepsEveryPageCancelNothing();

    void pickedCompletionColourIsStoredAtOnce();
    void presetRecoloursSyntaxButtonsOnly();
    void pickedSyntaxColourWaitsForApply();
    void setDefaultScheme();
    void backgroundLivePreview();
    void fontSignals();
    void unstoredSwitchesAreDisabled();
    void autoSaveInterval();

    void associationsNeedAType();
    void associationsAskAndApply();

private:
    QTemporaryDir m_appDir;
};

void TestSettingsDialog::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    ZQ::setApplicationDirPathForTests(m_appDir.path());
    qRegisterMetaType<SyntaxColors>();
}

void TestSettingsDialog::init()
{
    QFile::remove(ZQ::settingsIniPath());
    QVERIFY(!QFileInfo::exists(ZQ::settingsIniPath()));
}

void TestSettingsDialog::defaultsWithoutFile()
{
    SettingsDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("设置 - Z++ Zelqora 全中文可视化开发环境"));
    QCOMPARE(part<QFontComboBox>(dialog, "fontCombo")->currentText(), QStringLiteral("Consolas"));
    QCOMPARE(part<QSpinBox>(dialog, "fontSizeSpin")->value(), 12);
    QCOMPARE(part<QSpinBox>(dialog, "tabWidthSpin")->value(), 4);
    QCOMPARE(part<QComboBox>(dialog, "colorSchemeCombo")->currentText(),
             QStringLiteral("VS Code 暗色"));
    QCOMPARE(part<QLabel>(dialog, "defaultSchemeLabel")->text(),
             QStringLiteral("启动时默认配色：VS Code 暗色"));
    QCOMPARE(part<QSlider>(dialog, "editorBgOpacitySlider")->value(), 40);
    QCOMPARE(part<QLabel>(dialog, "editorBgOpacityLabel")->text(), QStringLiteral("40%"));
    QCOMPARE(part<QComboBox>(dialog, "defaultCompilerCombo")->currentText(),
             QStringLiteral("MinGW"));
    QCOMPARE(part<QComboBox>(dialog, "toolchainErrorModeCombo")->currentIndex(), 0);
    QCOMPARE(part<QFontComboBox>(dialog, "outputFontCombo")->currentText(),
             QStringLiteral("Consolas"));
    QCOMPARE(part<QSpinBox>(dialog, "outputFontSizeSpin")->value(), 10);
    QVERIFY(!part<QCheckBox>(dialog, "autoSaveCheck")->isChecked());
    QCOMPARE(part<QSpinBox>(dialog, "autoSaveIntervalSpin")->value(), 300);
    QVERIFY(part<QCheckBox>(dialog, "logErrorsCheck")->isChecked());
    for (const char *name : {"assocZcCheck", "assocZuiCheck", "assocZqprojCheck"})
        QVERIFY(!part<QCheckBox>(dialog, name)->isChecked());
    QCOMPARE(part<QLabel>(dialog, "msvcPathLabel")->text(),
             QStringLiteral("当前路径：未填写。编译时将按「编译器状态」自动选用内置 toolchain "
                            "或本机 Visual Studio。"));
    // The error log's contact is a setting of ours.
    QVERIFY(part<QCheckBox>(dialog, "logErrorsCheck")
                ->toolTip()
                .endsWith(QStringLiteral("管理员（系统管理员）。")));

    // "应用" writes every key of the table, with its default.
    QSignalSpy changed(&dialog, &SettingsDialog::settingsChanged);
    QSignalSpy colours(&dialog, &SettingsDialog::colorsChanged);
    part<QPushButton>(dialog, "applyButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(colours.count(), 1);
    QCOMPARE(colours.at(0).at(0).value<SyntaxColors>(), SyntaxColors());
    QCOMPARE(storedLines(),
             QStringList({
                 "Compiler/chineseError=true",
                 "Compiler/defaultCompiler=MinGW",
                 "Compiler/msvcPath=",
                 "Compiler/optimizeBuild=false",
                 "Compiler/outputFontFamily=Consolas",
                 "Compiler/outputFontSize=10",
                 "Compiler/showWarnings=true",
                 "Compiler/toolchainErrorMode=0",
                 "DynamicLibraries/quickjsUseDynamic=false",
                 "Editor/colorScheme=VS Code 暗色",
                 "Editor/color_background=#1e1e1e",
                 "Editor/color_bracketMatch=#ffd700",
                 "Editor/color_comment=#6a9955",
                 "Editor/color_component=#9cdcfe",
                 "Editor/color_constant=#bd93f9",
                 "Editor/color_currentLine=#282828",
                 "Editor/color_function=#dcdcaa",
                 "Editor/color_keyword=#569cd6",
                 "Editor/color_lineNumber=#858585",
                 "Editor/color_memberEvent=#d7ba7d",
                 "Editor/color_number=#b5cea8",
                 "Editor/color_operator=#d4d4d4",
                 "Editor/color_string=#ce9178",
                 "Editor/color_text=#d4d4d4",
                 "Editor/color_userFunction=#c586c0",
                 "Editor/color_variable=#9cdcfe",
                 "Editor/completion_color_command=#569cd6",
                 "Editor/completion_color_constant=#ce9178",
                 "Editor/completion_color_global_constant=#82e0c7",
                 "Editor/completion_color_global_variable=#4fc1ff",
                 "Editor/completion_color_method=#78dce8",
                 "Editor/completion_color_variable=#9cdcfe",
                 "Editor/defaultColorScheme=VS Code 暗色",
                 "Editor/editorBackgroundImage=",
                 "Editor/editorBackgroundOpacity=40",
                 "Editor/fontFamily=Consolas",
                 "Editor/fontSize=12",
                 "Editor/fuzzyMatch=false",
                 "Editor/generateEventComments=false",
                 "Editor/tabWidth=4",
                 "General/assocZc=false",
                 "General/assocZqproj=false",
                 "General/assocZui=false",
                 "General/autoSaveEnabled=false",
                 "General/autoSaveInterval=300",
                 "General/logErrorsToFile=true",
             }));
}

void TestSettingsDialog::storedValueSurvivesApply_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The colour button that must show the value; "" for keys without one.
    QTest::addColumn<QString>("button");

    const auto row = [](const char *key, const char *value, const char *button = "") {
        QTest::newRow(key) << QString::fromUtf8(key) << QString::fromUtf8(value)
                           << QString::fromLatin1(button);
    };
    row("Editor/fontFamily", "DejaVu Sans Mono");
    QTest::newRow("Editor/fontFamily not installed") << "Editor/fontFamily"
                                                     << "Fira Code"
                                                     << "";
    row("Editor/fontSize", "20");
    row("Editor/tabWidth", "2");
    row("Editor/fuzzyMatch", "true");
    row("Editor/generateEventComments", "true");
    row("Editor/colorScheme", "Monokai");
    row("Editor/defaultColorScheme", "Dracula");
    // The 16 colours are read under the custom scheme (stored with each of these rows), each
    // into the button of its row.
    row("Editor/color_keyword", "#010203", "keyword");
    row("Editor/color_function", "#020304", "function");
    row("Editor/color_string", "#030405", "string");
    row("Editor/color_number", "#040506", "number");
    row("Editor/color_comment", "#050607", "comment");
    row("Editor/color_constant", "#060708", "constant");
    row("Editor/color_component", "#070809", "component");
    row("Editor/color_variable", "#08090a", "variable");
    row("Editor/color_userFunction", "#090a0b", "userFunction");
    row("Editor/color_memberEvent", "#0a0b0c", "memberEvent");
    row("Editor/color_operator", "#0b0c0d", "operator");
    row("Editor/color_background", "#0c0d0e", "background");
    row("Editor/color_text", "#0d0e0f", "text");
    row("Editor/color_currentLine", "#0e0f10", "currentLine");
    row("Editor/color_bracketMatch", "#0f1011", "bracketMatch");
    row("Editor/color_lineNumber", "#101112", "lineNumber");
    // The dialog is never shown, so no button was polished: the colours still come back.
    row("Editor/completion_color_command", "#a1a2a3", "completionCommand");
    row("Editor/completion_color_method", "#a2a3a4", "completionMethod");
    row("Editor/completion_color_variable", "#a3a4a5", "completionVariable");
    row("Editor/completion_color_global_variable", "#a4a5a6", "completionGlobalVariable");
    row("Editor/completion_color_constant", "#a5a6a7", "completionConstant");
    row("Editor/completion_color_global_constant", "#a6a7a8", "completionGlobalConstant");
    row("Editor/editorBackgroundImage", "/home/u/图片/bg 1.png");
    row("Editor/editorBackgroundOpacity", "75");
    row("Compiler/chineseError", "false");
    row("Compiler/toolchainErrorMode", "2");
    row("Compiler/defaultCompiler", "MSVC");
    QTest::newRow("Compiler/msvcPath with blanks") << "Compiler/msvcPath"
                                                   << "  C:/VS/Build  "
                                                   << "";
    row("Compiler/showWarnings", "false");
    row("Compiler/optimizeBuild", "true");
    row("Compiler/outputFontFamily", "Noto Sans Mono CJK SC");
    row("Compiler/outputFontSize", "14");
    row("DynamicLibraries/quickjsUseDynamic", "true");
    row("General/autoSaveEnabled", "true");
    row("General/autoSaveInterval", "90");
    row("General/logErrorsToFile", "false");
    row("General/assocZc", "true");
    row("General/assocZui", "true");
    row("General/assocZqproj", "true");
}

void TestSettingsDialog::storedValueSurvivesApply()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, button);
    Values values {{key, value}};
    if (key.startsWith(QLatin1String("Editor/color_")))
        values.append({QStringLiteral("Editor/colorScheme"), QStringLiteral("自定义")});
    store(values);
    {
        SettingsDialog dialog;
        if (!button.isEmpty())
            QCOMPARE(shownColor(dialog, button.toLatin1().constData()), value);
        dialog.onApply();
    }
    QCOMPARE(stored(key), value);
}

void TestSettingsDialog::oddStoredValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown"); // the widget's text, or the colour of the button
    QTest::addColumn<QString>("written"); // what "应用" writes back

    QTest::newRow("opacity above 100") << "Editor/editorBackgroundOpacity"
                                       << "250"
                                       << "100%"
                                       << "100";
    QTest::newRow("opacity below 0") << "Editor/editorBackgroundOpacity"
                                     << "-5"
                                     << "0%"
                                     << "0";
    QTest::newRow("unknown error mode") << "Compiler/toolchainErrorMode"
                                        << "7"
                                        << "自动（调试编译用 MSVC 原文，否则中文说明）"
                                        << "0";
    QTest::newRow("compiler in lower case") << "Compiler/defaultCompiler"
                                            << "mingw"
                                            << "MinGW"
                                            << "MinGW";
    QTest::newRow("unknown compiler") << "Compiler/defaultCompiler"
                                      << "clang"
                                      << "MinGW"
                                      << "MinGW";
    QTest::newRow("custom colour that is no colour") << "Editor/color_keyword"
                                                     << "#zz"
                                                     << "#569cd6"
                                                     << "#569cd6";
    QTest::newRow("completion colour that is no colour") << "Editor/completion_color_method"
                                                         << "blau"
                                                         << "#78dce8"
                                                         << "#78dce8";
    QTest::newRow("scheme name in other case") << "Editor/colorScheme"
                                               << "vs code 暗色"
                                               << "VS Code 暗色"
                                               << "VS Code 暗色";
    QTest::newRow("scheme name with blanks") << "Editor/colorScheme"
                                             << " Nord "
                                             << "Nord"
                                             << "Nord";
    // The editor paints an unknown scheme with the default colours, which the dialog calls custom.
    QTest::newRow("unknown scheme") << "Editor/colorScheme"
                                    << "Zenburn"
                                    << "自定义"
                                    << "自定义";
}

void TestSettingsDialog::oddStoredValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    Values values {{key, value}};
    if (key == QLatin1String("Editor/color_keyword"))
        values.append({QStringLiteral("Editor/colorScheme"), QStringLiteral("自定义")});
    store(values);
    {
        SettingsDialog dialog;
        QString actual;
        if (key == QLatin1String("Editor/editorBackgroundOpacity"))
            actual = part<QLabel>(dialog, "editorBgOpacityLabel")->text();
        else if (key == QLatin1String("Compiler/toolchainErrorMode"))
            actual = part<QComboBox>(dialog, "toolchainErrorModeCombo")->currentText();
        else if (key == QLatin1String("Compiler/defaultCompiler"))
            actual = part<QComboBox>(dialog, "defaultCompilerCombo")->currentText();
        else if (key == QLatin1String("Editor/color_keyword"))
            actual = shownColor(dialog, "keyword");
        else if (key == QLatin1String("Editor/completion_color_method"))
            actual = shownColor(dialog, "completionMethod");
        else
            actual = part<QComboBox>(dialog, "colorSchemeCombo")->currentText();
        QCOMPARE(actual, shown);
        dialog.onApply();
    }
    QCOMPARE(stored(key), written);
}

void TestSettingsDialog::customSchemeLoadsTheStoredColours()
{
    const QStringList keys
        = {"keyword",    "function",    "string",       "number",      "comment",  "constant",
           "component",  "variable",    "userFunction", "memberEvent", "operator", "bracketMatch",
           "background", "currentLine", "text",         "lineNumber"};
    Values values {{QStringLiteral("Editor/colorScheme"), QStringLiteral("自定义")}};
    for (int i = 0; i < keys.size(); ++i)
        values.append(
            {QStringLiteral("Editor/color_") + keys.at(i), QColor(10 * i, 200 - 10 * i, 7).name()});
    store(values);

    SettingsDialog dialog;
    QCOMPARE(part<QComboBox>(dialog, "colorSchemeCombo")->currentText(), QStringLiteral("自定义"));
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(shownColor(dialog, syntaxButtons[i]), QColor(10 * i, 200 - 10 * i, 7).name());
    // The editors get the same colours; the members without a key keep their defaults.
    QSignalSpy colours(&dialog, &SettingsDialog::colorsChanged);
    dialog.onApply();
    QCOMPARE(colours.count(), 1);
    const SyntaxColors sent = colours.at(0).at(0).value<SyntaxColors>();
    QCOMPARE(sent.keyword, QColor(0, 200, 7));
    QCOMPARE(sent.operatorColor, QColor(100, 100, 7));
    QCOMPARE(sent.lineNumber, QColor(150, 50, 7));
    QCOMPARE(sent.type, SyntaxColors().type);
    QCOMPARE(sent.lineNumberBackground, SyntaxColors().lineNumberBackground);
}

void TestSettingsDialog::closingAfterEditsWritesNothing()
{
    store({{QStringLiteral("Editor/fontSize"), QStringLiteral("14")},
           {QStringLiteral("Compiler/msvcPath"), QStringLiteral("C:/VS")}});
    const QByteArray before = fileBytes();
    QVERIFY(!before.isEmpty());
    {
        SettingsDialog dialog;
        dialog.show();
        part<QSpinBox>(dialog, "fontSizeSpin")->setValue(30);
        part<QFontComboBox>(dialog, "fontCombo")->setCurrentFont(QFont("DejaVu Serif"));
        part<QLineEdit>(dialog, "msvcPathEdit")->setText(QStringLiteral("D:/other"));
        part<QLineEdit>(dialog, "editorBgEdit")->setText(QStringLiteral("/tmp/bg.png"));
        part<QComboBox>(dialog, "colorSchemeCombo")->setCurrentText(QStringLiteral("Nord"));
        part<QCheckBox>(dialog, "autoSaveCheck")->setChecked(true);
        QVERIFY(dialog.close());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(fileBytes(), before);
}

void TestSettingsDialog::okKeepsEveryPageCancelNothing()
{
    store({{QStringLiteral("Editor/fontSize"), QStringLiteral("14")},
           {QStringLiteral("Compiler/msvcPath"), QStringLiteral("C:/VS")}});
    const QByteArray before = fileBytes();
    for (const bool ok : {false, true}) {
        SettingsDialog dialog;
        dialog.show();
        QSignalSpy changed(&dialog, &SettingsDialog::settingsChanged);
        // Edits on two pages, the one showing being neither of them.
        part<QSpinBox>(dialog, "fontSizeSpin")->setValue(20);
        part<QLineEdit>(dialog, "msvcPathEdit")->setText(QStringLiteral("D:/VS"));
        dialog.showCategory(4);
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        QPushButton *button = SettingsDialogTesting::buttonWithText(
            *buttons, ok ? QStringLiteral("确定") : QStringLiteral("取消"));
        QVERIFY(button && button->isVisible());
        button->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(changed.count(), ok ? 1 : 0);
        if (!ok) {
            QCOMPARE(fileBytes(), before);
            continue;
        }
        const QSettings stored(ZQ::settingsIniPath(), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("Editor/fontSize")).toInt(), 20);
        QCOMPARE(stored.value(QStringLiteral("Compiler/msvcPath")).toString(),
                 QStringLiteral("D:/VS"));
    }
}

void TestSettingsDialog::pickedCompletionColourIsStoredAtOnce()
{
    ScriptedPromptService prompts;
    SettingsDialog dialog;
    dialog.show();
    QSignalSpy colours(&dialog, &SettingsDialog::colorsChanged);
    // A cancelled choice changes nothing.
    prompts.answerColour(QColor());
    part<QPushButton>(dialog, "completionMethod")->click();
    QCOMPARE(part<QComboBox>(dialog, "colorSchemeCombo")->currentText(),
             QStringLiteral("VS Code 暗色"));
    QVERIFY(!QFileInfo::exists(ZQ::settingsIniPath()));

    prompts.answerColour(QColor(0x12, 0x34, 0x56));
    part<QPushButton>(dialog, "completionMethod")->click();
    QCOMPARE(prompts.questions().size(), 2);
    QCOMPARE(prompts.questions().at(1).title, QStringLiteral("选择颜色"));
    QCOMPARE(prompts.questions().at(1).initial, QStringLiteral("#78dce8"));
    QCOMPARE(shownColor(dialog, "completionMethod"), QStringLiteral("#123456"));
    QCOMPARE(part<QComboBox>(dialog, "colorSchemeCombo")->currentText(), QStringLiteral("自定义"));
    QCOMPARE(colours.count(), 0);
    dialog.reject();
    QCOMPARE(stored(QStringLiteral("Editor/completion_color_method")), QStringLiteral("#123456"));
    // Only that key: the rest waits for "应用".
    QCOMPARE(storedLines(), QStringList {"Editor/completion_color_method=#123456"});
}

void TestSettingsDialog::presetRecoloursSyntaxButtonsOnly()
{
    store({{QStringLiteral("Editor/completion_color_constant"), QStringLiteral("#abcdef")}});
    SettingsDialog dialog;
    QSignalSpy colours(&dialog, &SettingsDialog::colorsChanged);
    part<QComboBox>(dialog, "colorSchemeCombo")->setCurrentText(QStringLiteral("Monokai"));
    QCOMPARE(colours.count(), 1);
    const SyntaxColors monokai = colours.at(0).at(0).value<SyntaxColors>();
    QCOMPARE(monokai.keyword, QColor(QStringLiteral("#F92672")));
    QCOMPARE(monokai.background, QColor(QStringLiteral("#272822")));
    QStringList shown;
    for (const char *button : syntaxButtons)
        shown << shownColor(dialog, button);
    // userFunction and memberEvent keep their defaults in every scheme.
    QCOMPARE(shown,
             QStringList({"#f92672", "#a6e22e", "#e6db74", "#ae81ff", "#75715e", "#ae81ff",
                          "#66d9ef", "#f8f8f2", "#c586c0", "#d7ba7d", "#f92672", "#49483e",
                          "#272822", "#3e3d32", "#f8f8f2", "#90908a"}));
    QCOMPARE(shownColor(dialog, "completionConstant"), QStringLiteral("#abcdef"));
    QCOMPARE(shownColor(dialog, "completionCommand"), QStringLiteral("#569cd6"));
    // The restyle keeps the button's own look.
    QCOMPARE(part<QPushButton>(dialog, "keyword")->styleSheet(),
             QStringLiteral("background-color: #f92672; border: 1px solid #555;"));

    // Choosing "自定义" keeps the colours and tells nobody.
    part<QComboBox>(dialog, "colorSchemeCombo")->setCurrentText(QStringLiteral("自定义"));
    QCOMPARE(colours.count(), 1);
    QCOMPARE(shownColor(dialog, "keyword"), QStringLiteral("#f92672"));
    dialog.onApply();
    QCOMPARE(stored(QStringLiteral("Editor/colorScheme")), QStringLiteral("自定义"));
    QCOMPARE(stored(QStringLiteral("Editor/color_keyword")), QStringLiteral("#f92672"));
    QCOMPARE(stored(QStringLiteral("Editor/completion_color_constant")), QStringLiteral("#abcdef"));
}

void TestSettingsDialog::pickedSyntaxColourWaitsForApply()
{
    ScriptedPromptService prompts;
    store({{QStringLiteral("Editor/colorScheme"), QStringLiteral("Dracula")}});
    SettingsDialog dialog;
    QSignalSpy colours(&dialog, &SettingsDialog::colorsChanged);
    prompts.answerColour(QColor(0x11, 0x22, 0x33));
    part<QPushButton>(dialog, "comment")->click();
    QCOMPARE(prompts.questions().at(0).initial, QStringLiteral("#6272a4"));
    QCOMPARE(shownColor(dialog, "comment"), QStringLiteral("#112233"));
    QCOMPARE(part<QComboBox>(dialog, "colorSchemeCombo")->currentText(), QStringLiteral("自定义"));
    QCOMPARE(colours.count(), 0);
    QVERIFY(!QSettings(ZQ::settingsIniPath(), QSettings::IniFormat)
                 .contains(QStringLiteral("Editor/color_comment")));

    dialog.onApply();
    QCOMPARE(colours.count(), 1);
    QCOMPARE(colours.at(0).at(0).value<SyntaxColors>().comment, QColor(0x11, 0x22, 0x33));
    QCOMPARE(colours.at(0).at(0).value<SyntaxColors>().keyword, QColor(0xFF, 0x79, 0xC6));
    QCOMPARE(stored(QStringLiteral("Editor/colorScheme")), QStringLiteral("自定义"));
    QCOMPARE(stored(QStringLiteral("Editor/color_comment")), QStringLiteral("#112233"));
    QCOMPARE(stored(QStringLiteral("Editor/color_keyword")), QStringLiteral("#ff79c6"));
}

void TestSettingsDialog::setDefaultScheme()
{
    ScriptedPromptService prompts;
    store({{QStringLiteral("Editor/colorScheme"), QStringLiteral("自定义")}});
    SettingsDialog dialog;
    QPushButton *setDefault = part<QPushButton>(dialog, "setDefaultSchemeButton");
    prompts.answerButton(QMessageBox::Ok);
    setDefault->click();
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("提示"));
    QCOMPARE(prompts.questions().at(0).text,
             QStringLiteral("「自定义」配色无法作为启动默认。\n请在「当前方案」中选一种预设后，"
                            "再点「设为默认」。"));
    QCOMPARE(prompts.questions().at(0).icon, QMessageBox::Information);
    QCOMPARE(storedLines(), QStringList {"Editor/colorScheme=自定义"});

    part<QComboBox>(dialog, "colorSchemeCombo")->setCurrentText(QStringLiteral("One Dark"));
    setDefault->click();
    QCOMPARE(part<QLabel>(dialog, "defaultSchemeLabel")->text(),
             QStringLiteral("启动时默认配色：One Dark"));
    // Stored at once, even when the dialog is then closed.
    dialog.reject();
    QCOMPARE(stored(QStringLiteral("Editor/defaultColorScheme")), QStringLiteral("One Dark"));
    QCOMPARE(stored(QStringLiteral("Editor/colorScheme")), QStringLiteral("自定义"));
}

void TestSettingsDialog::backgroundLivePreview()
{
    ScriptedPromptService prompts;
    store({{QStringLiteral("Editor/editorBackgroundImage"), QStringLiteral("/old.png")},
           {QStringLiteral("Editor/editorBackgroundOpacity"), QStringLiteral("55")}});
    SettingsDialog dialog;
    QSignalSpy preview(&dialog, &SettingsDialog::editorBackgroundLivePreview);
    using Emitted = QList<QVariantList>;
    const auto emitted = [&preview] {
        const Emitted all = preview;
        preview.clear();
        return all;
    };

    buttonWithText(dialog, QStringLiteral("清除"))->click();
    QCOMPARE(emitted(), Emitted({{QString(), 55}}));

    part<QSlider>(dialog, "editorBgOpacitySlider")->setValue(0);
    QCOMPARE(part<QLabel>(dialog, "editorBgOpacityLabel")->text(), QStringLiteral("0%"));
    QCOMPARE(emitted(), Emitted({{QString(), 0}}));

    // A new path: once from the text change, once from the choice itself.
    QPushButton *browse = buttonWithText(dialog, QStringLiteral("浏览…"));
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, QStringLiteral("/img/a b.png"));
    browse->click();
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("选择编辑器背景图"));
    QCOMPARE(prompts.questions().at(0).initial, QString());
    QCOMPARE(prompts.questions().at(0).filter,
             QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.webp);;所有文件 (*.*)"));
    QCOMPARE(emitted(), Emitted({{"/img/a b.png", 0}, {"/img/a b.png", 0}}));
    // The same path again: only the choice.
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, QStringLiteral("/img/a b.png"));
    browse->click();
    QCOMPARE(prompts.questions().at(1).initial, QStringLiteral("/img/a b.png"));
    QCOMPARE(emitted(), Emitted({{"/img/a b.png", 0}}));
    // Cancelled: nothing.
    prompts.answerPath(ScriptedPromptService::Kind::OpenFile, QString());
    browse->click();
    QCOMPARE(emitted(), Emitted());

    // The path is sent and stored trimmed.
    part<QLineEdit>(dialog, "editorBgEdit")->setText(QStringLiteral("  /img/c.png "));
    QCOMPARE(emitted(), Emitted({{"/img/c.png", 0}}));
    dialog.onApply();
    QCOMPARE(stored(QStringLiteral("Editor/editorBackgroundImage")), QStringLiteral("/img/c.png"));
    QCOMPARE(stored(QStringLiteral("Editor/editorBackgroundOpacity")), QStringLiteral("0"));
}

void TestSettingsDialog::fontSignals()
{
    store({{QStringLiteral("Compiler/outputFontFamily"), QStringLiteral("DejaVu Sans Mono")}});
    SettingsDialog dialog;
    QSignalSpy output(&dialog, &SettingsDialog::compilerOutputFontChanged);
    QSignalSpy editor(&dialog, &SettingsDialog::fontChanged);
    part<QSpinBox>(dialog, "outputFontSizeSpin")->setValue(15);
    QCOMPARE(output.count(), 1);
    const QFont outputFont = output.at(0).at(0).value<QFont>();
    QCOMPARE(outputFont.family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(outputFont.pointSize(), 15);
    QCOMPARE(outputFont.styleHint(), QFont::TypeWriter);
    QCOMPARE(editor.count(), 0);

    part<QSpinBox>(dialog, "fontSizeSpin")->setValue(18);
    part<QFontComboBox>(dialog, "fontCombo")->setCurrentFont(QFont("DejaVu Serif"));
    QCOMPARE(editor.count(), 2);
    QCOMPARE(editor.at(0).at(0).value<QFont>().pointSize(), 18);
    QCOMPARE(editor.at(1).at(0).value<QFont>().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(editor.at(1).at(0).value<QFont>().pointSize(), 18);
    QCOMPARE(output.count(), 1);
}

void TestSettingsDialog::unstoredSwitchesAreDisabled()
{
    SettingsDialog dialog;
    QStringList inactive;
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
        if (box->isEnabled())
            continue;
        QCOMPARE(box->toolTip(), QStringLiteral("此选项暂未生效"));
        inactive << box->text() + (box->isChecked() ? QStringLiteral(" ✓") : QString());
    }
    inactive.sort();
    QStringList expected
        = {"使用空格代替制表符 ✓", "自动缩进 ✓",           "自动关闭括号 ✓",
           "启用代码补全 ✓",       "显示行号 ✓",           "高亮当前行 ✓",
           "括号匹配高亮 ✓",       "显示空白字符",         "自动换行",
           "保存前创建备份",       "启动时恢复上次布局 ✓", "启动时重新打开上次的文件"};
    expected.sort();
    QCOMPARE(inactive, expected);
    // The stored switches stay usable.
    for (const char *name : {"fuzzyMatchCheck", "eventCommentsCheck", "autoSaveCheck",
                             "logErrorsCheck", "assocZuiCheck"})
        QVERIFY(part<QCheckBox>(dialog, name)->isEnabled());
}

void TestSettingsDialog::autoSaveInterval()
{
    SettingsDialog dialog;
    QSpinBox *interval = part<QSpinBox>(dialog, "autoSaveIntervalSpin");
    QCOMPARE(interval->suffix(), QStringLiteral(" 秒"));
    const struct
    {
        const char *button;
        int seconds;
    } presets[] = {{"1分钟", 60}, {"10分钟", 600}, {"5分钟", 300}};
    for (const auto &preset : presets) {
        buttonWithText(dialog, QString::fromUtf8(preset.button))->click();
        QCOMPARE(interval->value(), preset.seconds);
    }
    interval->stepBy(1);
    QCOMPARE(interval->value(), 330);
    interval->setValue(3590);
    interval->stepBy(1);
    QCOMPARE(interval->value(), 3600);
    interval->stepBy(1);
    QCOMPARE(interval->value(), 3600);
    interval->setValue(40);
    interval->stepBy(-1);
    QCOMPARE(interval->value(), 30);
    interval->setValue(5);
    QCOMPARE(interval->value(), 30);
}

void TestSettingsDialog::associationsNeedAType()
{
    ScriptedPromptService prompts;
    SettingsDialog dialog;
    prompts.answerButton(QMessageBox::Ok);
    buttonWithText(dialog, QStringLiteral("应用文件关联"))->click();
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("提示"));
    QCOMPARE(prompts.questions().at(0).text, QStringLiteral("请至少选择一种文件类型进行关联。"));
    QCOMPARE(prompts.questions().at(0).icon, QMessageBox::Warning);
    QVERIFY(!QFileInfo::exists(ZQ::settingsIniPath()));
}

void TestSettingsDialog::associationsAskAndApply()
{
    REQUIRE_MIME_TOOL();
    QTemporaryDir xdg;
    QVERIFY(xdg.isValid());
    const QString data = xdg.filePath(QStringLiteral("data"));
    const QString config = xdg.filePath(QStringLiteral("config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const auto restore = qScopeGuard([] {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    });
    store({{QStringLiteral("General/assocZc"), QStringLiteral("true")}});

    ScriptedPromptService prompts;
    SettingsDialog dialog;
    part<QCheckBox>(dialog, "assocZcCheck")->setChecked(false);
    part<QCheckBox>(dialog, "assocZuiCheck")->setChecked(true);
    QPushButton *apply = buttonWithText(dialog, QStringLiteral("应用文件关联"));
    QCOMPARE(apply->toolTip(), QStringLiteral("为当前用户关联所选文件类型（无需管理员权限）"));

    // "否" writes nothing.
    prompts.answerButton(QMessageBox::No);
    apply->click();
    QCOMPARE(prompts.questions().size(), 1);
    const ScriptedPromptService::Question question = prompts.questions().at(0);
    QCOMPARE(question.title, QStringLiteral("文件关联"));
    QCOMPARE(question.text,
             QStringLiteral("将要关联以下文件类型：\n\n• .zui 界面文件\n\n"
                            "关联后双击文件即可直接打开。\n\n是否继续？"));
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.defaultButton, QMessageBox::No);
    QVERIFY(!QFileInfo::exists(data));
    QVERIFY(!QFileInfo::exists(config));
    QCOMPARE(stored(QStringLiteral("General/assocZc")), QStringLiteral("true"));

    // "是" associates and records the choice at once.
    prompts.answerButton(QMessageBox::Yes);
    prompts.answerButton(QMessageBox::Ok);
    apply->click();
    QCOMPARE(prompts.questions().size(), 3);
    QCOMPARE(prompts.questions().at(2).title, QStringLiteral("成功"));
    QCOMPARE(prompts.questions().at(2).text,
             QStringLiteral("文件关联已成功应用！\n\n在文件管理器中双击 .zc、.zui 或 .zqproj "
                            "文件即可用 Z++ Zelqora 打开（部分桌面需重新登录后生效）。"));
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/applications/zelqora.desktop")));
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/mime/packages/zelqora.xml")));
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/icons/hicolor/256x256/apps/zelqora.png")));
    QFile list(config + QStringLiteral("/mimeapps.list"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(),
             QByteArray("[Default Applications]\napplication/x-zelqora-ui=zelqora.desktop\n"));
    QCOMPARE(storedLines(),
             QStringList(
                 {"General/assocZc=false", "General/assocZqproj=false", "General/assocZui=true"}));

    // Removing clears the boxes and the keys.
    prompts.answerButton(QMessageBox::Yes);
    prompts.answerButton(QMessageBox::Ok);
    buttonWithText(dialog, QStringLiteral("取消文件关联"))->click();
    QCOMPARE(prompts.questions().at(3).text,
             QStringLiteral("将要取消所有 Z++ Zelqora 的文件关联。\n\n是否继续？"));
    QCOMPARE(prompts.questions().at(4).text, QStringLiteral("文件关联已取消！"));
    QVERIFY(!part<QCheckBox>(dialog, "assocZuiCheck")->isChecked());
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("/applications/zelqora.desktop")));
    QCOMPARE(stored(QStringLiteral("General/assocZui")), QStringLiteral("false"));
}

QTEST_MAIN(TestSettingsDialog)

#include "tst_settings_dialog.moc"
