// Section "// Event handler declarations": every event function the main window procedure may
// call, declared before it. Controls of secondary windows are declared with their windows.

#include "codegenerator.h"

#include "emitrun.h"
#include "eventsignatures.h"
#include "identifiers.h"

#include <QTextStream>

using namespace Win32Emitter;

void CodeGenerator::emitHandlerDeclarations(QTextStream &out, const EmitRun &run) const
{
    out << "// Event handler declarations\n";
    for (const EventSignature &event : mainWindowEvents())
        out << eventDeclaration(QStringLiteral("MainWindow"), event) << '\n';

    // Controls off the tab pages, with every progress bar and slider; then those on tab pages.
    // A progress bar or slider on a tab page is declared twice, which C++ allows.
    const QStringList &prefixes = run.names.mainWindow.eventPrefixes;
    for (const bool secondPass : {false, true}) {
        for (int i = 0; i < mainWindowComponents.size() && i < prefixes.size(); ++i) {
            const ZQ::DesignComponent &component = mainWindowComponents.at(i);
            const bool onTabPage = designComponentOnTabPage(component);
            const bool valueControl
                = component.type == ZQ::ProgressBar || component.type == ZQ::Slider;
            if (secondPass ? !onTabPage : (onTabPage && !valueControl))
                continue;
            for (const EventSignature &event : controlEvents(component.type))
                out << eventDeclaration(prefixes.at(i), event) << '\n';
        }
    }
}
