#pragma once

// The precompiled preamble of a split build's main and controls units. Both begin with the
// shared preamble and the declarations header, and the declarations header (some 4,800 lines,
// most of them definitions copied whole) took two thirds of the main unit's compile: an edit of
// the user's code compiled it again each time. The unit preamble is the two precompiled into one
// header, kept in the shared preamble's folder under the fingerprint of the declarations header,
// its guarantee header and the units' flags; while they stay the same, the units compile with it
// in front of the shared preamble (g++ takes the first pch.h.gch it finds, and skips the
// declarations header it holds, which is "#pragma once").
//
// It takes as long as the shared preamble to make, so it is made after a good build in the
// background, for the builds after it; a build never waits for it.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QObject;

struct UnitPreamble
{
    QString folder; // "" when the build folder holds no declarations header to precompile
    bool ready = false; // its pch.h.gch is there
};

// The newest `unitPreamblesPerPreamble` unit preambles of a shared preamble stay, with any used
// in the last minutes.
constexpr int unitPreamblesPerPreamble = 2;

// The unit preamble of buildFolder's declarations header under the units' flags, in the shared
// preamble's folder; marked used, and the older ones of the folder pruned.
UnitPreamble unitPreamble(const QString &sharedFolder, const QString &buildFolder,
                          const QStringList &flags);

// Whether builds may precompile it in the background: not where the build preparation is
// switched off (DA_ZOR_DISABLE_BUILD_PREPARATION=1, as in the tests of other things).
bool unitPreambleInBackground();

// Precompiles it with compiler and flags in environment, by a process that owner owns (it ends
// with owner); the header is put in place whole once the compile succeeded. Nothing is started
// while owner has one running for the same folder.
void startUnitPreamble(QObject *owner, const UnitPreamble &preamble, const QString &compiler,
                       const QStringList &flags, const QProcessEnvironment &environment);
