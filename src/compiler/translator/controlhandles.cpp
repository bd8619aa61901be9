// The control ID header and the resolution of a control reference in Z++ code (a name alone, or
// window.control) to the C++ expression of its handle variable. Resolution reads
// `controlHandleNames` first and falls back to the registered windows' components, whose handle
// names it derives with the naming of window registration. An empty result is no error: the
// caller then takes the name for something else.

#include "codegenerator.h"

#include "componentnaming.h"
#include "identifiers.h"
#include "sourcetext.h"

#include <algorithm>
#include <functional>

using namespace ComponentNaming;

namespace {

const QString &mainWindowWord()
{
    static const QString word = QStringLiteral("主窗口");
    return word;
}

// Visits the components of one window in list order with the handle expression the window's
// registration gave each of them and, in the main window, its kind-number name (按钮2). Stops
// at the first component for which `found` returns true and returns its handle.
QString scanWindow(const CompilerWindowBuildSpec &window, const QStringList &handles,
                   const std::function<bool(const ZQ::DesignComponent &, const QString &primary,
                                            const QString &kindAlias)> &found)
{
    KindCounter kinds;
    for (int i = 0; i < window.components.size() && i < handles.size(); ++i) {
        const ZQ::DesignComponent &component = window.components.at(i);
        if (component.type == ZQ::Window)
            continue;
        const QString primary = componentName(component, i);
        const QString alias = window.isMainWindow ? kinds.nextAlias(component.type) : QString();
        if (found(component, primary, alias))
            return handles.at(i);
    }
    return QString();
}

// Whether a component answers to a wanted name: by its name, its "name" property or, in the
// main window, its kind-number name.
bool answersTo(const QString &name, const QString &nameForm, const ZQ::DesignComponent &component,
               const QString &primary, const QString &kindAlias)
{
    const QString trimmed = primary.trimmed();
    for (const QString &candidate :
         {trimmed, normalizedName(trimmed).trimmed(),
          component.properties.value(QStringLiteral("name")).toString().trimmed(), kindAlias}) {
        if (CodeGenerator::matchesControlName(name, nameForm, candidate))
            return true;
    }
    return false;
}

// A window written as 主窗口, or under the name the main window was registered with, means the
// main window. Only these exact names do: a window 主窗口2 is a window of its own.
bool refersToMainWindow(const QString &windowName, const QString &mainWindowName)
{
    const QString form = normalizedName(windowName);
    if (form == mainWindowWord() || windowName == mainWindowWord())
        return true;
    const QString registered = mainWindowName.trimmed();
    return !registered.isEmpty() && (windowName == registered || form == nfkc(registered));
}

// Whether the window's name, trimmed or in NFKC form, is one of the two spellings.
bool windowCalled(const CompilerWindowBuildSpec &window, const QString &name, const QString &form)
{
    const QString t = window.windowName.trimmed();
    const QString tForm = nfkc(t);
    return t == name || t == form || tForm == name || tForm == form;
}

} // namespace

void CodeGenerator::generateControlIdHeader(QString &header) const
{
    for (int i = 0; i < mainWindowComponents.size(); ++i) {
        const QString line = QStringLiteral("#define IDC_CTRL_%1 %2").arg(i).arg(1001 + i);
        if (!header.contains(line))
            header += line + QLatin1Char('\n');
    }
    QStringList names = externHandleNames.values();
    std::sort(names.begin(), names.end());
    for (const QString &name : qAsConst(names)) {
        const QString line = QStringLiteral("extern HWND %1;").arg(name);
        if (!header.contains(line))
            header += line + QLatin1Char('\n');
    }
}

bool CodeGenerator::matchesControlName(const QString &name, const QString &nameNfkc,
                                       const QString &candidate)
{
    if (candidate.trimmed().isEmpty())
        return false;
    const QString form = nfkc(candidate);
    return candidate == name || candidate == nameNfkc || form == name || form == nameNfkc;
}

QStringList CodeGenerator::windowHandleNames(const CompilerWindowBuildSpec &window) const
{
    // A registered window: the table its registration made, unless the records were changed
    // behind the registration's back.
    int index = -1;
    for (int i = 0; i < windowSpecs.size() && index < 0; ++i) {
        if (&windowSpecs.at(i) == &window)
            index = i;
    }
    if (index >= 0) {
        const auto known = controlNames.windows.constFind(index);
        const WindowControlNames *names = window.isMainWindow ? &controlNames.mainWindow
            : known != controlNames.windows.constEnd()        ? &known.value()
                                                              : nullptr;
        if (names && names->handles.size() == window.components.size())
            return names->handles;
        const ControlNameTable fresh = controlNameTable(mainWindowComponents, windowSpecs);
        return window.isMainWindow ? fresh.mainWindow.handles : fresh.windows.value(index).handles;
    }
    // Any other window, as if it were registered after the others.
    QList<CompilerWindowBuildSpec> all = windowSpecs;
    all.append(window);
    const ControlNameTable fresh
        = controlNameTable(window.isMainWindow ? window.components : mainWindowComponents, all);
    return window.isMainWindow ? fresh.mainWindow.handles
                               : fresh.windows.value(all.size() - 1).handles;
}

QString CodeGenerator::findControlHandleInWindow(const QString &name, const QString &nameNfkc,
                                                 const CompilerWindowBuildSpec &window) const
{
    return scanWindow(
        window, windowHandleNames(window),
        [&](const ZQ::DesignComponent &component, const QString &primary, const QString &alias) {
            return answersTo(name, nameNfkc, component, primary, alias);
        });
}

QString CodeGenerator::resolveControlHandle(const QString &windowName,
                                            const QString &controlName) const
{
    const QString &w = windowName;
    const QString &c = controlName;
    const QString wn = normalizedName(w);
    const QString cn = normalizedName(c);
    const bool mainWindow = refersToMainWindow(w, mainWindowName);
    const QString t0 = mainWindowName.trimmed();
    const QString t0n = nfkc(t0);
    const QString dot = QStringLiteral(".");

    QStringList keys {w + dot + c, wn + dot + cn, w + dot + cn, wn + dot + c};
    if (mainWindow) {
        keys << mainWindowWord() + dot + c << mainWindowWord() + dot + cn;
        if (!t0.isEmpty() && t0 != mainWindowWord() && t0n != mainWindowWord())
            keys << t0 + dot + c << t0 + dot + cn << t0n + dot + c << t0n + dot + cn;

        // The main window's controls are registered under their plain names.
        for (const QString &key : {c, cn}) {
            const auto it = controlHandleNames.constFind(key);
            if (it != controlHandleNames.constEnd())
                return *it;
        }
    }
    for (const QString &key : qAsConst(keys)) {
        const auto it = controlHandleNames.constFind(key);
        if (it != controlHandleNames.constEnd())
            return *it;
    }

    for (const CompilerWindowBuildSpec &window : windowSpecs) {
        if (!windowCalled(window, w, wn) && !(mainWindow && window.isMainWindow))
            continue;
        const QString handle = findControlHandleInWindow(c, cn, window);
        if (!handle.isEmpty())
            return handle;
    }

    const bool writtenAsMainWord = w == mainWindowWord() || wn == mainWindowWord();
    for (auto it = controlHandleNames.cbegin(); it != controlHandleNames.cend(); ++it) {
        const int cut = it.key().indexOf(QLatin1Char('.'));
        if (cut < 0)
            continue;
        const QString k = it.key().left(cut);
        const QString l = it.key().mid(cut + 1);
        const QString kForm = nfkc(k);
        const bool windowMatches = k == w || k == wn || kForm == w || kForm == wn
            || (writtenAsMainWord && (k == mainWindowWord() || kForm == mainWindowWord()))
            || (mainWindow && !t0.isEmpty() && (k == t0 || kForm == t0n));
        if (!windowMatches)
            continue;
        const QString lForm = nfkc(l);
        if (l == c || l == cn || lForm == c || lForm == cn)
            return it.value();
    }
    return QString();
}

QString CodeGenerator::resolveControlByName(const QString &controlName,
                                            const QString &windowName) const
{
    const QString n = controlName.trimmed();
    if (n.isEmpty())
        return QString();
    const QString nn = nfkc(n);
    const QString wt = windowName.trimmed();

    if (!wt.isEmpty()) {
        const QString handle = resolveControlHandle(windowName, n);
        if (!handle.isEmpty())
            return handle;
    }
    for (const QString &key : {n, nn}) {
        const auto it = controlHandleNames.constFind(key);
        if (it != controlHandleNames.constEnd())
            return *it;
    }
    if (!wt.isEmpty()) {
        const QString wtForm = nfkc(wt);
        const bool mainWindow = refersToMainWindow(wt, mainWindowName);
        for (const CompilerWindowBuildSpec &window : windowSpecs) {
            if (!windowCalled(window, wt, wtForm) && !(mainWindow && window.isMainWindow))
                continue;
            const QString handle = findControlHandleInWindow(n, nn, window);
            if (!handle.isEmpty())
                return handle;
        }
    }
    for (const CompilerWindowBuildSpec &window : windowSpecs) {
        const QString handle = findControlHandleInWindow(n, nn, window);
        if (!handle.isEmpty())
            return handle;
    }
    return QString();
}

const ZQ::DesignComponent *CodeGenerator::designComponentOfHandle(const QString &handle) const
{
    if (handle.isEmpty())
        return nullptr;
    // A window's own record: the first of kind 0 in its list.
    const auto windowRecord = [](const QList<ZQ::DesignComponent> &components) {
        for (const ZQ::DesignComponent &component : components) {
            if (component.type == ZQ::Window)
                return &component;
        }
        return static_cast<const ZQ::DesignComponent *>(nullptr);
    };
    if (handle == QLatin1String("g_hWndMain"))
        return windowRecord(mainWindowComponents);
    const int main = controlNames.mainWindow.handles.indexOf(handle);
    if (main >= 0 && main < mainWindowComponents.size())
        return &mainWindowComponents.at(main);
    for (auto it = controlNames.windows.cbegin(); it != controlNames.windows.cend(); ++it) {
        if (it.key() >= windowSpecs.size())
            continue;
        const CompilerWindowBuildSpec &window = windowSpecs.at(it.key());
        const int at = it->handles.indexOf(handle);
        if (at >= 0 && at < window.components.size())
            return &window.components.at(at);
        if (handle == QLatin1String("g_hWnd_") + sanitizeIdentifier(window.windowName))
            return windowRecord(window.components);
    }
    return nullptr;
}
