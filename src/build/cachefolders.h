#pragma once

// The folders of the shared build cache that builds of every project use (the precompiled
// preambles, the main units' preambles): each build marks the one it uses, and the newest stay.

#include <QString>

// Marks folder as used now: its ".used" file is written whole, same bytes or not, so that its
// time of change is the folder's last use.
void markCacheFolderUsed(const QString &folder);

// Of root's folders whose names match pattern, the `keep` used last stay, inUse among them, and
// any used in the last ten minutes (a build of another project, another IDE or a test beside
// this one may be compiling against it); the others go whole.
void pruneCacheFolders(const QString &root, const QString &pattern, const QString &inUse, int keep);
