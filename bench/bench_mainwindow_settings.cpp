// The settings dialog's construction with loadSettings on a full settings file: five pages, 22
// colour buttons and two font combos that list every installed family (the CJK fonts included).
// Goal: under 200 ms. The settings live in a temporary application folder.

#include "apppaths.h"
#include "settingsdialog.h"
#include "widgetbenchmain.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_SettingsDialogConstruction(benchmark::State &state)
{
    QTemporaryDir folder;
    ZQ::setApplicationDirPathForTests(folder.path());
    {
        QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
        settings.setValue("Editor/fontFamily", "Noto Sans Mono CJK SC");
        settings.setValue("Editor/fontSize", 14);
        settings.setValue("Editor/colorScheme", "自定义");
        settings.setValue("Editor/defaultColorScheme", "Monokai");
        for (const char *key : {"keyword", "function", "string", "number", "comment", "constant",
                                "component", "variable", "userFunction", "memberEvent", "operator",
                                "background", "text", "currentLine", "bracketMatch", "lineNumber"})
            settings.setValue(QStringLiteral("Editor/color_") + QLatin1String(key), "#123456");
        settings.setValue("Editor/completion_color_method", "#abcdef");
        settings.setValue("Editor/editorBackgroundImage", "/tmp/bg.png");
        settings.setValue("Editor/editorBackgroundOpacity", 60);
        settings.setValue("Compiler/defaultCompiler", "MinGW");
        settings.setValue("Compiler/outputFontFamily", "DejaVu Sans Mono");
        settings.setValue("General/autoSaveEnabled", true);
    }
    for (auto _ : state) {
        SettingsDialog dialog;
        benchmark::DoNotOptimize(&dialog);
    }
    ZQ::setApplicationDirPathForTests(QString());
}
BENCHMARK(BM_SettingsDialogConstruction)->Unit(benchmark::kMillisecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
