#pragma once

// Value records that carry one build from the GUI thread to the build worker thread.
// They are made only of implicitly shared Qt containers, so a queued call copies them cheaply
// and every copy owns its data; none of them points into a window, canvas or designer item.

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace ZQ {

// Kind of a legacy-designer component. Stored as an int wherever it is saved; values without an
// enumerator (16, 17, 23 to 25, 31 to 35) have no component class, and 36 means "no kind".
enum ComponentType {
    Window = 0,
    GroupBox = 1,
    TabWidget = 2,
    Panel = 3,
    Button = 4,
    Label = 5,
    TextBox = 6,
    TextArea = 7,
    RichEdit = 8,
    SuperTextBox = 9,
    CheckBox = 10,
    RadioButton = 11,
    ComboBox = 12,
    ListBox = 13,
    ProgressBar = 14,
    Slider = 15,
    TreeView = 18,
    ListView = 19,
    Table = 20,
    DrawingCanvas = 21,
    PictureBox = 22,
    HorizontalLayout = 26,
    VerticalLayout = 27,
    GridLayout = 28,
    HorizontalSpacer = 29,
    VerticalSpacer = 30,
    Unset = 36,
};

// One component of a design as the build consumes it.
struct DesignComponent
{
    QString id;
    QString originalName;
    int type = Unset;
    QMap<QString, QVariant> properties;
    QMap<QString, QString> eventHandlers;
    QList<DesignComponent> children;
    int x = 0;
    int y = 0;
    int width = 100;
    int height = 30;
    int zOrder = 0;
    bool selected = false;
    bool locked = false;

    bool operator==(const DesignComponent &other) const;
    bool operator!=(const DesignComponent &other) const { return !(*this == other); }
};

// The id a producer falls back to when an item has no id, name or component name. It is built
// from the kind and the item's position among its window's items, never from an address, so the
// same design gives the same ids (and so the same build fingerprint and generated names) on
// every run.
QString fallbackComponentId(int type, int index);

// The component kind of a native-designer control kind (0 window to 10 picture box, in the
// native designer's numbering); Unset for any other value. Both the native items and the build's
// reading of a saved native design give their records this kind.
int componentTypeOfZqwinKind(int zqwinKind);

} // namespace ZQ

// Where one line of the merged project source came from.
struct SourceLineOrigin
{
    QString filePath;
    int line = 0;

    bool operator==(const SourceLineOrigin &other) const
    {
        return line == other.line && filePath == other.filePath;
    }
    bool operator!=(const SourceLineOrigin &other) const { return !(*this == other); }
};

// Merged line number (from 1) to its origin; lines of no file (boundary comments) have no entry.
using SourceLineMap = QMap<int, SourceLineOrigin>;

// One window of a project build.
struct CompilerWindowBuildSpec
{
    QString windowName;
    QString uiFile;
    QList<ZQ::DesignComponent> components;
    bool isMainWindow = false;
    bool isStartupWindow = false;

    bool operator==(const CompilerWindowBuildSpec &other) const;
    bool operator!=(const CompilerWindowBuildSpec &other) const { return !(*this == other); }
};

// Everything one build needs; the single argument of the build controller's build slot.
struct CompilerBuildRequest
{
    QString sourceFile;
    bool hasProject = false;
    bool chineseError = true;
    QString buildConfig;
    bool staticLink = false;
    QString quickjsRoot;
    QString projectPath;
    QString projectName;
    QString projectCompiler;
    QString defaultCompiler;
    QString platform;
    QString uiBackend;
    bool useBeautification = false;
    int beautificationScheme = 3;
    QString sourceText;
    QString mainSourceFile;
    SourceLineMap lineMap;
    QList<CompilerWindowBuildSpec> windows;
    QList<ZQ::DesignComponent> components;

    bool operator==(const CompilerBuildRequest &other) const;
    bool operator!=(const CompilerBuildRequest &other) const { return !(*this == other); }
};

// What the GUI reads before a debug run to decide whether the last executable can be started
// without a build: an empty exePath means no usable executable is known.
struct CompilerFastSkipSnapshot
{
    QString exePath;
    bool debugMode = false; // the debug switch now
    bool builtWithDebugMode = false; // the debug switch of the build that made exePath
};

// Source file path to the line numbers of its breakpoints.
using CompilerDebugBreakpointsMap = QMap<QString, QList<int>>;

// Number of lines of a text: 1 plus its line feeds (carriage returns do not count).
int countLines(const QString &text);

// Merged lines first .. first + count - 1 come from lines 1 .. count of filePath.
void addLineMapRange(SourceLineMap &map, int firstMergedLine, const QString &filePath, int count);

// Registers the records under the names queued calls use ("ZQ::ComponentType",
// "ZQ::DesignComponent",
// "QList<ZQ::DesignComponent>", "CompilerBuildRequest", "CompilerWindowBuildSpec",
// "CompilerFastSkipSnapshot", "CompilerDebugBreakpointsMap").
// Safe to call more than once.
void registerBuildRecordMetaTypes();

Q_DECLARE_METATYPE(ZQ::ComponentType)
Q_DECLARE_METATYPE(ZQ::DesignComponent)
Q_DECLARE_METATYPE(SourceLineOrigin)
Q_DECLARE_METATYPE(CompilerWindowBuildSpec)
Q_DECLARE_METATYPE(CompilerBuildRequest)
Q_DECLARE_METATYPE(CompilerFastSkipSnapshot)
