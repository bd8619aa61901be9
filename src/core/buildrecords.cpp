/*
 * Compares the build records field by field and registers them with Qt's type system so that
 * queued calls can carry them between threads. Beside that it holds small rules that builds share:
 * fallback ids, the translation of native control kinds, and the map from merged source lines back
 * to their files.
 */
#include "buildrecords.h"

#include <iterator>

namespace ZQ {

// Comparing children calls this operator again for nested components, so whole trees are compared.
// A field added to the struct must be added here too, or designs differing only in it count as
// equal.
bool DesignComponent::operator==(const DesignComponent &o) const
{
    return id == o.id && originalName == o.originalName && type == o.type
        && properties == o.properties && eventHandlers == o.eventHandlers && children == o.children
        && x == o.x && y == o.y && width == o.width && height == o.height && zOrder == o.zOrder
        && selected == o.selected && locked == o.locked;
}

QString fallbackComponentId(int type, int index)
{
    // Type 4 at index 2 gives "component_4_2".
    return QStringLiteral("component_%1_%2").arg(type).arg(index);
}

int componentTypeOfZqwinKind(int zqwinKind)
{
    // Indexed by the native kind: window, button, label, text box, check box, radio button,
    // text area, combo box, group box, table, picture box.
    static const int types[] = {Window,   Button,   Label,    TextBox, CheckBox,  RadioButton,
                                TextArea, ComboBox, GroupBox, Table,   PictureBox};
    // Kind 3 gives TextBox, which is 6; kind 11 is past the last entry and gives Unset. The table
    // order must follow the native numbering.
    return zqwinKind >= 0 && zqwinKind < int(std::size(types)) ? types[zqwinKind] : Unset;
}

} // namespace ZQ

bool CompilerWindowBuildSpec::operator==(const CompilerWindowBuildSpec &o) const
{
    return windowName == o.windowName && uiFile == o.uiFile && components == o.components
        && isMainWindow == o.isMainWindow && isStartupWindow == o.isStartupWindow;
}

// The source text, line map and component trees take part, so a change in one of them alone makes
// two requests differ.
bool CompilerBuildRequest::operator==(const CompilerBuildRequest &o) const
{
    return sourceFile == o.sourceFile && hasProject == o.hasProject
        && chineseError == o.chineseError && buildConfig == o.buildConfig
        && staticLink == o.staticLink && quickjsRoot == o.quickjsRoot
        && projectPath == o.projectPath && projectName == o.projectName
        && projectCompiler == o.projectCompiler && defaultCompiler == o.defaultCompiler
        && platform == o.platform && uiBackend == o.uiBackend
        && useBeautification == o.useBeautification
        && beautificationScheme == o.beautificationScheme && sourceText == o.sourceText
        && mainSourceFile == o.mainSourceFile && lineMap == o.lineMap && windows == o.windows
        && components == o.components;
}

int countLines(const QString &text)
{
    // An empty text counts as 1 line, and "a\nb\n" as 3, since the end after the last line feed
    // counts too.
    return 1 + text.count(QLatin1Char('\n'));
}

void addLineMapRange(SourceLineMap &map, int firstMergedLine, const QString &filePath, int count)
{
    for (int i = 0; i < count; ++i)
        map.insert(firstMergedLine + i, SourceLineOrigin {filePath, i + 1});
}

void registerBuildRecordMetaTypes()
{
    // Queued calls look argument types up by name at run time, so these strings must match the
    // spelling used in the signal and slot signatures.
    qRegisterMetaType<ZQ::ComponentType>("ZQ::ComponentType");
    qRegisterMetaType<ZQ::DesignComponent>("ZQ::DesignComponent");
    qRegisterMetaType<QList<ZQ::DesignComponent>>("QList<ZQ::DesignComponent>");
    qRegisterMetaType<CompilerWindowBuildSpec>("CompilerWindowBuildSpec");
    qRegisterMetaType<CompilerBuildRequest>("CompilerBuildRequest");
    qRegisterMetaType<SourceLineOrigin>("SourceLineOrigin");
    qRegisterMetaType<CompilerFastSkipSnapshot>("CompilerFastSkipSnapshot");
    qRegisterMetaType<CompilerDebugBreakpointsMap>("CompilerDebugBreakpointsMap");
}
