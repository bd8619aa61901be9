#pragma once

// Registering a project's ".zpi" declarations as the support library "__project_zpi__". A
// declaration named like a support-library command replaces it until the declarations are
// cleared; the replaced command is kept and comes back then.

#include <QString>

struct StdlibRegistry;

// Reads the *.zpi files of the project folder and of its "source" sub-folder (sorted by path)
// and registers every declaration it understands. Clears earlier declarations first. Returns the
// number registered.
int registerProjectZpiCommands(StdlibRegistry &registry, const QString &projectDir);

// Removes every registered declaration and restores the commands they replaced.
void clearProjectZpiCommands(StdlibRegistry &registry);

// The same on the process-wide registry (StdlibLoader::instance()).
int registerProjectZpiCommands(const QString &projectDir);
void clearProjectZpiCommands();
