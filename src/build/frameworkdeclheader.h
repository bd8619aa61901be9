#pragma once

// The declaration header of a split framework: what every unit other than the framework core
// needs of the core. System includes, the embedded runtime types, the core's leading directive
// and comment lines, its struct and class definitions, inline functions, templates and
// constants copied whole, prototypes and extern declarations extracted from the rest, the
// control identifiers, window handles and window-creation functions, and the fixed runtime
// declaration lists; unbalanced conditional directives are closed.
//
// One call per split build, on the build's worker thread; no state is kept between calls.

#include <QString>

// The header text for the framework core (the framework part before the program entry, with
// the control creation cut out). The build adds its control and runtime declarations to it.
QString buildFrameworkDeclHeader(const QString &coreText);
