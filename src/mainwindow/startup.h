#pragma once
// The start of the IDE: the process and the application prepared (crash log, attributes,
// settings migration, debug log, identity, look), the frameless window made with the main window
// in it, a file named on the command line opened once it has been painted, the event loop and its
// end. Or,
// started by the self-updater with "--apply-update", the update runner alone.

#include "framelessmainwindow.h"

#include <QStringList>

#include <functional>
#include <memory>

class QApplication;
class QCoreApplication;

namespace ZQ {

struct IdeSessionHooks
{
    // Makes the shell's content with the shell as its parent; empty: the main window.
    std::function<QWidget *(FramelessMainWindow *shell)> contentFactory;
    // Runs once the shell is shown (before the event loop).
    std::function<void(FramelessMainWindow *shell)> afterFirstShow;
};

// The whole of main.
int runIde(int argc, char **argv);

// Before the QApplication exists, in update-runner mode only: the updated program's folder in
// front of PATH and as QT_PLUGIN_PATH.
void prepareUpdateRunnerEnvironment(int argc, char **argv);

// The application made ready for the IDE: old settings migrated, the meta-types that cross
// threads registered, the debug log opened (a second IDE running at the same time writes
// "Zelqora_debug.<pid>.log" instead of emptying the first one's log) with the message handler
// installed, the identity, icon, style, palette and style sheet set.
void prepareIdeApplication(QApplication &app);

// Qt's Chinese translations installed for the whole application (once); false, after a warning,
// when no catalogue is found.
bool installQtChineseTranslations(QCoreApplication &app);

// The application's style sheet.
QString ideStyleSheet();

// The shown shell with its content and the stored skin; a file among the arguments is opened
// once the shell has been painted the first time (at most 400 ms after the show), and then the
// content's deferred parts are built. No event loop runs.
std::unique_ptr<FramelessMainWindow> createIdeWindow(const QStringList &arguments,
                                                     const IdeSessionHooks &hooks = {});

// createIdeWindow, the event loop and the shut-down lines; returns the loop's code.
int runIdeSession(QApplication &app, const QStringList &arguments,
                  const IdeSessionHooks &hooks = {});

} // namespace ZQ
