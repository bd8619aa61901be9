// The secondary windows: per registered window that is not the main window, its procedure,
// class and creation function CreateWindow_<window>, which the program entry calls. Until they
// are written each creation function creates nothing.

#include "codegenerator.h"

#include "contextmenus.h"
#include "emitrun.h"
#include "identifiers.h"

#include <QTextStream>

void CodeGenerator::emitSecondaryWindows(QTextStream &out, Win32Emitter::EmitRun &run)
{
    // The design context menus of all windows: their factories, then the binding functions the
    // window procedures and creation functions call (the main window's is written always).
    const QString propertyName = QStringLiteral("designContextMenu");
    for (auto it = run.mainContextMenus.cbegin(); it != run.mainContextMenus.cend(); ++it) {
        const QString json
            = mainWindowComponents.value(it.key()).properties.value(propertyName).toString();
        generateContextMenuFactory(out, mainContextMenuFactoryName(it.key()), json,
                                   run.controlVarNames.value(it.key()), it.value());
    }
    for (auto it = run.subContextMenus.cbegin(); it != run.subContextMenus.cend(); ++it) {
        const CompilerWindowBuildSpec window = windowSpecs.value(it.key().first);
        const QString json
            = window.components.value(it.key().second).properties.value(propertyName).toString();
        const QString control = run.subControlVarNames.value(it.key());
        const QString prefix = control.isEmpty()
            ? QString()
            : sanitizeIdentifier(window.windowName) + QLatin1Char('_') + control;
        generateContextMenuFactory(out,
                                   subWindowContextMenuFactoryName(it.key().first, it.key().second),
                                   json, prefix, it.value());
    }
    generateMainContextMenuBinds(out, mainWindowComponents, run.controlVarNames,
                                 run.mainContextMenus);
    for (int w = 0; w < windowSpecs.size(); ++w) {
        const CompilerWindowBuildSpec &window = windowSpecs.at(w);
        const auto first = run.subContextMenus.lowerBound(qMakePair(w, INT_MIN));
        if (window.isMainWindow || first == run.subContextMenus.cend() || first.key().first != w)
            continue;
        generateSubWindowContextMenuBinds(out, window.components, w,
                                          sanitizeIdentifier(window.windowName),
                                          run.subControlVarNames, run.subContextMenus);
    }

    for (const CompilerWindowBuildSpec &window : qAsConst(windowSpecs)) {
        if (window.isMainWindow)
            continue;
        out << "// [section 56] secondary window: not written yet\n"
               "void CreateWindow_"
            << sanitizeIdentifier(window.windowName) << "()\n{\n}\n";
    }
}
