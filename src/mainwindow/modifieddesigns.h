#pragma once

// What the disk phase of save-all must write, gathered once before the phase runs (and once more
// when the phase was deferred to the event loop).

#include <QString>

struct ModifiedDesigns
{
    bool legacyModified = false; // the legacy canvas, modified, with a current file
    bool zqwinModified = false;
    bool duilibModified = false;
    bool d2dModified = false;
    bool projectModified = false; // the project record
    // Without a project: the ".zui" beside the current ".zc" or ".zq" tab that the modified legacy
    // canvas is written to; empty when none.
    QString standaloneUiPath;

    bool any() const
    {
        return legacyModified || zqwinModified || duilibModified || d2dModified || projectModified
            || !standaloneUiPath.isEmpty();
    }
};
