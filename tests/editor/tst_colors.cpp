/*
 * Checks the preset colour schemes, the look-up of a scheme by its name and the loading of colours
 * from the settings file. Expected values are written out as literal colours, so any change to a
 * preset has to be repeated here. The settings path is read only after the application folder has
 * been pointed at a temporary directory, and the settings file is deleted before every test
 * function and data row. A loading test therefore writes its own entries with one QSettings
 * object, reads them back through another and sees nothing of the row before.
 */
#include "apppaths.h"
#include "syntaxcolors.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The alpha is set after parsing, so a six-digit name with alpha 80 becomes a translucent colour.
// Without the second argument the result is opaque, and comparisons with a translucent preset
// colour then fail on alpha alone.
QColor rgba(const char *name, int alpha = 255)
{
    QColor colour {QLatin1String(name)};
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

class TestColors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void defaultsAreTheFirstPreset();
    void presetNamesInOrder();
    void presetSamples();
    void schemeByName_data();
    void schemeByName();
    void loadScheme_data();
    void loadScheme();
    void loadLeavesTheCallersGroup();

private:
    // Lives as long as the test object, so the folder is still there when cleanupTestCase runs and
    // is deleted afterwards.
    QTemporaryDir appDir;
};

void TestColors::initTestCase()
{
    QVERIFY(appDir.isValid());
    // Has to come before the first use of settingsIniPath(), which init() makes ahead of every
    // test.
    ZQ::setApplicationDirPathForTests(appDir.path());
}

void TestColors::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestColors::init()
{
    // The result is ignored on purpose: before the first writing test there is no file, and
    // remove() then just returns false.
    QFile::remove(ZQ::settingsIniPath());
}

void TestColors::defaultsAreTheFirstPreset()
{
    const SyntaxColors defaults;
    QVERIFY(defaults == colorSchemePresets().first().colors);
    QCOMPARE(defaults.keyword, rgba("#569CD6"));
    QCOMPARE(defaults.type, rgba("#4EC9B0"));
    QCOMPARE(defaults.bracketMatch, rgba("#FFD700", 80));
    QCOMPARE(defaults.lineNumberBackground, rgba("#1E1E1E"));
    // The copy is made different first. If assignment skipped the keyword field, red would survive
    // and the comparison below would fail.
    SyntaxColors copy;
    copy.keyword = Qt::red;
    copy = defaults;
    QVERIFY(copy == defaults);
}

void TestColors::presetNamesInOrder()
{
    QStringList names;
    for (const ColorSchemePreset &preset : colorSchemePresets()) {
        names.append(preset.name);
        // These three rules hold for every preset, not just for a sample: two fixed colours shared
        // by all schemes, and a line number area that has the colour of the text background.
        QCOMPARE(preset.colors.userFunction, rgba("#C586C0"));
        QCOMPARE(preset.colors.memberEvent, rgba("#D7BA7D"));
        QCOMPARE(preset.colors.lineNumberBackground, preset.colors.background);
    }
    // The order is part of the contract, since presetSamples() picks schemes by position: index 3
    // is the dark 2019 scheme, 20 is Material and 23 is the last of the 24.
    QCOMPARE(names,
             QStringList({"VS Code 暗色",
                          "Visual Studio 2017 暗色",
                          "Visual Studio 2017 亮色",
                          "Visual Studio 2019 暗色",
                          "Visual Studio 2019 亮色",
                          "Visual Studio 2022 暗色",
                          "Monokai",
                          "Monokai Pro",
                          "Dracula",
                          "One Dark",
                          "One Light",
                          "GitHub 亮色",
                          "GitHub 暗色",
                          "Solarized 暗色",
                          "Solarized 亮色",
                          "Nord",
                          "Gruvbox 暗色",
                          "Gruvbox 亮色",
                          "Tokyo Night",
                          "Catppuccin Mocha",
                          "Material 暗色",
                          "Sublime Text",
                          "Ayu 暗色",
                          "Palenight"}));
}

void TestColors::presetSamples()
{
    // The list is kept in a local variable because the references taken below point into it.
    const QList<ColorSchemePreset> presets = colorSchemePresets();
    const SyntaxColors &vs2019 = presets.at(3).colors;
    QCOMPARE(vs2019.bracketMatch, rgba("#006400", 100));
    const SyntaxColors &light = presets.at(4).colors;
    QCOMPARE(light.number, rgba("#098658"));
    QCOMPARE(light.variable, rgba("#1F377F"));
    QCOMPARE(light.background, rgba("#FFFFFF"));
    const SyntaxColors &material = presets.at(20).colors;
    QCOMPARE(material.currentLine, rgba("#000000", 25));
    QCOMPARE(material.operatorColor, rgba("#89DDFF"));
    const SyntaxColors &sublime = presets.at(21).colors;
    QCOMPARE(sublime.variable, rgba("#FD971F"));
    const SyntaxColors &palenight = presets.at(23).colors;
    QCOMPARE(palenight.comment, rgba("#676E95"));
    QCOMPARE(palenight.lineNumber, rgba("#676E95"));
    QCOMPARE(palenight.text, rgba("#A6ACCD"));
}

void TestColors::schemeByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("keyword");
    QTest::addColumn<QColor>("background");

    QTest::newRow("blanks around") << " Monokai " << rgba("#F92672") << rgba("#272822");
    // "Monokai" is also the beginning of "Monokai Pro". The keyword colour tells them apart:
    // #F92672 here, #FF6188 in the next row.
    QTest::newRow("exact never falls through") << "Monokai" << rgba("#F92672") << rgba("#272822");
    QTest::newRow("case ignored") << "monokai pro" << rgba("#FF6188") << rgba("#2D2A2E");
    QTest::newRow("capitals") << "VS CODE 暗色" << rgba("#569CD6") << rgba("#1E1E1E");
    // The trailing blank does not turn the custom scheme's name into a preset; the result is the
    // colours of the first preset.
    QTest::newRow("custom with a blank is no preset")
        << "自定义 " << rgba("#569CD6") << rgba("#1E1E1E");
    // Part of a name is not enough. Two presets begin with "Solarized", yet the result is the
    // first preset, as for an empty name.
    QTest::newRow("unknown") << "Solarized" << rgba("#569CD6") << rgba("#1E1E1E");
    QTest::newRow("empty") << "" << rgba("#569CD6") << rgba("#1E1E1E");
    QTest::newRow("last preset") << "Palenight" << rgba("#C792EA") << rgba("#292D3E");
}

void TestColors::schemeByName()
{
    QFETCH(QString, name);
    QFETCH(QColor, keyword);
    QFETCH(QColor, background);
    const SyntaxColors colors = colorSchemeByName(name);
    QCOMPARE(colors.keyword, keyword);
    QCOMPARE(colors.background, background);
}

void TestColors::loadScheme_data()
{
    QTest::addColumn<QStringList>("entries"); // key=value in group Editor
    QTest::addColumn<QColor>("keyword");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("bracketMatch");

    QTest::newRow("no settings") << QStringList() << rgba("#569CD6") << rgba("#D4D4D4")
                                 << rgba("#FFD700", 80);
    QTest::newRow("default scheme only") << QStringList {"defaultColorScheme=Dracula"}
                                         << rgba("#FF79C6") << rgba("#F8F8F2") << rgba("#44475A");
    QTest::newRow("scheme wins over default")
        << QStringList {"defaultColorScheme=Dracula", "colorScheme=Nord"} << rgba("#81A1C1")
        << rgba("#D8DEE9") << rgba("#434C5E");
    // The custom scheme has its own fallback for the bracket colour: opaque #FFD700, where the row
    // without settings expects the same colour with alpha 80.
    QTest::newRow("custom without keys") << QStringList {"colorScheme=自定义"} << rgba("#569CD6")
                                         << rgba("#D4D4D4") << rgba("#FFD700");
    QTest::newRow("custom colours")
        << QStringList {"colorScheme=自定义", "color_keyword=#112233", "color_bracketMatch=#010203"}
        << rgba("#112233") << rgba("#D4D4D4") << rgba("#010203");
    // Neither value can be parsed: one is no colour name, the other has five hex digits, a length
    // QColor does not accept. Each field falls back by itself.
    QTest::newRow("invalid custom colour keeps the default")
        << QStringList {"colorScheme=自定义", "color_text=nichtfarbe", "color_keyword=#12345"}
        << rgba("#569CD6") << rgba("#D4D4D4") << rgba("#FFD700");
    QTest::newRow("custom keys ignored for a preset")
        << QStringList {"colorScheme=Monokai", "color_keyword=#112233"} << rgba("#F92672")
        << rgba("#F8F8F2") << rgba("#49483E");
}

void TestColors::loadScheme()
{
    QFETCH(QStringList, entries);
    QFETCH(QColor, keyword);
    QFETCH(QColor, text);
    QFETCH(QColor, bracketMatch);
    {
        // The inner block ends the writer's life before the reader below is created.
        QSettings writer(ZQ::settingsIniPath(), QSettings::IniFormat);
        writer.beginGroup(QStringLiteral("Editor"));
        // The first "=" splits key from value, and everything after it belongs to the value:
        // "color_keyword=#112233" gives the key color_keyword and the value #112233.
        for (const QString &entry : entries)
            writer.setValue(entry.section(QLatin1Char('='), 0, 0),
                            entry.section(QLatin1Char('='), 1));
        writer.endGroup();
    }
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    const SyntaxColors colors = loadSyntaxColors(&settings);
    QCOMPARE(colors.keyword, keyword);
    QCOMPARE(colors.text, text);
    QCOMPARE(colors.bracketMatch, bracketMatch);
    // Loading must leave the group it entered, or the caller's next key would be looked up in the
    // wrong place.
    QCOMPARE(settings.group(), QString());
}

void TestColors::loadLeavesTheCallersGroup()
{
    {
        QSettings writer(ZQ::settingsIniPath(), QSettings::IniFormat);
        writer.setValue(QStringLiteral("Editor/colorScheme"), QStringLiteral("Nord"));
        writer.setValue(QStringLiteral("Project/Editor/colorScheme"), QStringLiteral("Dracula"));
    }
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    // Two nested groups are open during the load. A relative look-up would search below
    // Project/Inner, and one that climbed a single level would find Dracula under Project/Editor.
    settings.beginGroup(QStringLiteral("Project"));
    settings.beginGroup(QStringLiteral("Inner"));
    const SyntaxColors colors = loadSyntaxColors(&settings);
    QCOMPARE(colors.keyword, rgba("#81A1C1")); // Editor at the top, not Project/Editor
    QCOMPARE(settings.group(), QStringLiteral("Project/Inner"));
    // Closing one group must lead back to Project. This shows that the nesting itself was
    // restored, not merely a group with the same joined path.
    settings.endGroup();
    QCOMPARE(settings.group(), QStringLiteral("Project"));
}

QTEST_GUILESS_MAIN(TestColors)
#include "tst_colors.moc"
