// Registering the windows of a build and every name by which Z++ code may refer to their
// controls (`controlHandleNames`), and the control-name maps the semantic checks read.

#include "codegenerator.h"

#include "componentnaming.h"
#include "identifiers.h"
#include "sourcetext.h"

using namespace ComponentNaming;

namespace {

const QString &mainWindowWord()
{
    static const QString word = QStringLiteral("主窗口");
    return word;
}

bool skippedInSingleWindowBuild(int type)
{
    return type == ZQ::Window || (type >= ZQ::HorizontalLayout && type <= ZQ::VerticalSpacer);
}

// Writes `name` -> `handle`, and the trimmed NFKC form of the name too when it differs.
// `replace` false keeps entries that an earlier registration made.
void mapName(QMap<QString, QString> &names, const QString &name, const QString &handle,
             bool replace = true)
{
    if (replace || !names.contains(name))
        names.insert(name, handle);
    const QString form = normalizedName(name);
    if (form != name && (replace || !names.contains(form)))
        names.insert(form, handle);
}

// The kind-number alias (按钮2) of the next component of `type`, unless a component carries
// that name or an earlier entry took it.
void mapKindAlias(QMap<QString, QString> &names, KindCounter &counter, int type,
                  const QSet<QString> &taken, const QString &handle)
{
    const QString alias = counter.nextAlias(type);
    if (taken.contains(alias) || taken.contains(nfkc(alias)) || names.contains(alias))
        return;
    mapName(names, alias, handle);
}

} // namespace

void CodeGenerator::setMainWindowComponents(const QList<ZQ::DesignComponent> &components)
{
    mainWindowComponents = components;
    hasDesign = !components.isEmpty();
    controlHandleNames.clear();

    controlNames = controlNameTable(mainWindowComponents, windowSpecs);
    const QSet<QString> taken = takenNames(components);
    KindCounter kinds;
    for (int i = 0; i < components.size(); ++i) {
        const ZQ::DesignComponent &component = components.at(i);
        if (skippedInSingleWindowBuild(component.type))
            continue;
        const QString name = componentName(component, i);
        const QString &handle = controlNames.mainWindow.handles.at(i);
        mapName(controlHandleNames, name, handle);
        mapKindAlias(controlHandleNames, kinds, component.type, taken, handle);
        const QString nameProperty = component.properties.value(QStringLiteral("name")).toString();
        if (!nameProperty.isEmpty() && nameProperty != name)
            mapName(controlHandleNames, nameProperty, handle);
    }

    const QString mainHandle = QStringLiteral("g_hWndMain");
    for (const QString &key : {mainWindowWord(), nfkc(mainWindowWord()),
                               QStringLiteral("MainWindow"), QStringLiteral("主窗")})
        controlHandleNames.insert(key, mainHandle);
}

void CodeGenerator::addWindowSpec(const QString &windowName, const QString &windowFile,
                                  const QList<ZQ::DesignComponent> &components, bool isMainWindow,
                                  bool isStartupWindow)
{
    CompilerWindowBuildSpec spec;
    spec.windowName = windowName;
    spec.uiFile = windowFile;
    spec.components = components;
    spec.isMainWindow = isMainWindow;
    spec.isStartupWindow = isStartupWindow;
    windowSpecs.append(spec);
    hasDesign = true;
    if (isMainWindow)
        mainWindowComponents = components;

    // A main window registered after other windows may take a handle one of them had: theirs
    // are renumbered, and the names registered for them follow.
    const ControlNameTable before = controlNames;
    controlNames = controlNameTable(mainWindowComponents, windowSpecs);
    for (auto window = before.windows.cbegin(); window != before.windows.cend(); ++window) {
        const QStringList &now = controlNames.windows.value(window.key()).handles;
        for (int i = 0; i < window->handles.size() && i < now.size(); ++i) {
            if (window->handles.at(i) == now.at(i))
                continue;
            for (auto entry = controlHandleNames.begin(); entry != controlHandleNames.end();
                 ++entry) {
                if (entry.value() == window->handles.at(i))
                    entry.value() = now.at(i);
            }
        }
    }
    const WindowControlNames &names
        = isMainWindow ? controlNames.mainWindow : controlNames.windows[windowSpecs.size() - 1];

    const QString windowId = sanitizeIdentifier(windowName);
    mapName(controlHandleNames, windowName,
            isMainWindow ? QStringLiteral("g_hWndMain") : QStringLiteral("g_hWnd_") + windowId);

    // The main window's controls own their plain names; another window's control gets one only
    // when no earlier registration took it, and is always reachable as window.control.
    const QString windowForm = normalizedName(windowName);
    const QString mainForm = nfkc(mainWindowWord());
    const QSet<QString> taken = takenNames(components);
    KindCounter kinds;
    for (int i = 0; i < components.size(); ++i) {
        const ZQ::DesignComponent &component = components.at(i);
        if (component.type == ZQ::Window)
            continue;
        const QString name = componentName(component, i);
        const QString form = normalizedName(name);
        const QString &handle = names.handles.at(i);

        const QString dot = QStringLiteral(".");
        const QStringList windowKeys {windowName + dot + name, windowForm + dot + form,
                                      windowName + dot + form, windowForm + dot + name};
        for (const QString &key : windowKeys) {
            if (isMainWindow || !controlHandleNames.contains(key))
                controlHandleNames.insert(key, handle);
        }
        if (isMainWindow) {
            mapName(controlHandleNames, name, handle);
            mapKindAlias(controlHandleNames, kinds, component.type, taken, handle);
            const QStringList mainKeys {mainWindowWord() + dot + name,
                                        mainWindowWord() + dot + form, mainForm + dot + name,
                                        mainForm + dot + form};
            for (const QString &key : mainKeys)
                controlHandleNames.insert(key, handle);
        } else {
            mapName(controlHandleNames, name, handle, false);
        }

        const QString nameProperty
            = component.properties.value(QStringLiteral("name")).toString().trimmed();
        if (!nameProperty.isEmpty() && nameProperty != name)
            mapName(controlHandleNames, nameProperty, handle);
    }

    if (isMainWindow)
        mainWindowName = windowName;
}

namespace {

// A window the semantic checks know, under each of its names.
struct CheckedWindow
{
    QStringList names;
    const QList<ZQ::DesignComponent> *components = nullptr;
};

// The registered windows; a build without a project registers none, and its main window's
// components are known as a project's main window would be: under 主窗口 and the id of its
// window record.
QList<CheckedWindow> checkedWindows(const QList<CompilerWindowBuildSpec> &specs,
                                    const QList<ZQ::DesignComponent> &mainComponents)
{
    QList<CheckedWindow> windows;
    for (const CompilerWindowBuildSpec &spec : specs)
        windows.append({{spec.windowName}, &spec.components});
    if (!specs.isEmpty() || mainComponents.isEmpty())
        return windows;
    CheckedWindow main {{mainWindowWord()}, &mainComponents};
    for (const ZQ::DesignComponent &component : mainComponents) {
        if (component.type == ZQ::Window && !component.id.isEmpty()
            && component.id != mainWindowWord()) {
            main.names.append(component.id);
            break;
        }
    }
    windows.append(main);
    return windows;
}

} // namespace

QMap<QString, QSet<QString>> CodeGenerator::windowControlNames() const
{
    QMap<QString, QSet<QString>> result;
    for (const CheckedWindow &window : checkedWindows(windowSpecs, mainWindowComponents)) {
        QSet<QString> names(window.names.cbegin(), window.names.cend());
        for (const ZQ::DesignComponent &component : *window.components) {
            for (const QString &name :
                 {component.id, component.originalName,
                  component.properties.value(QStringLiteral("name")).toString()}) {
                if (!name.isEmpty())
                    names.insert(name);
            }
        }
        for (const QString &windowName : window.names)
            result.insert(windowName, names);
    }
    return result;
}

QMap<QString, QString> CodeGenerator::controlKindsByName() const
{
    QMap<QString, QString> result;
    for (const CheckedWindow &window : checkedWindows(windowSpecs, mainWindowComponents)) {
        for (const ZQ::DesignComponent &component : *window.components) {
            if (component.type == ZQ::Window)
                continue;
            QString name = component.id;
            if (name.isEmpty())
                name = component.properties.value(QStringLiteral("name")).toString();
            if (!name.isEmpty())
                result.insert(name, controlKindName(component.type));
        }
    }
    return result;
}
