#pragma once

// Special files a hostile project or library folder may hold where a reader expects a plain
// text file: a FIFO (opening it for reading blocks until someone writes), a link to /dev/zero
// (endless, and its size reads as 0) and a file just past a size cap; and a file or folder that
// cannot be changed even by root, for writers that must fail without losing the old file.

#include <QString>

namespace ZQTest {

// Creates a FIFO at `path`; false where the system has none (the caller skips).
bool makeFifo(const QString &path);

// Makes `path` a symbolic link to `target`; false where links cannot be made.
bool makeLink(const QString &target, const QString &path);

// Sets or clears the immutable attribute of a file or folder (no change to it or, for a folder,
// to its entries, root included); false where the file system has none (the caller skips).
bool setImmutable(const QString &path, bool on);

} // namespace ZQTest
