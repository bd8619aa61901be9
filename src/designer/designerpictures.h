#pragma once

// Pictures that designer previews draw from a path a property holds (a button's background, a
// window's background image, a picture box). The path comes from a design file, a clipboard or
// the property editor, so it may name a FIFO, a device, a folder or a huge file, and previews
// paint on the GUI thread many times a second: every paint goes through this loader.

#include <QImage>
#include <QString>

namespace ZQDesigner {

// Decoded sizes the loader refuses, as the file's header declares them (Qt 5 sets no limit of
// its own, so a small file can ask for gigabytes).
constexpr int maxPictureSide = 16384;
constexpr qint64 maxPicturePixels = 64 * 1024 * 1024;
// Largest file read, and the memory the decoded pictures kept for later paints may take.
constexpr qint64 maxPictureFileBytes = 64 * 1024 * 1024;
constexpr qint64 pictureCacheBytes = 64 * 1024 * 1024;

// The picture at `path` (a file or a ":/" resource), or a null image when it does not load:
// missing, not a regular file after following links, larger than the cap, undecodable, of a
// size its header does not tell, or declared larger than the limits above. Decoded pictures are
// kept by canonical path, modification time and size in a least-recently-used cache, so an
// unchanged file is decoded once and a changed one again. Safe to call from any thread.
QImage loadPicture(const QString &path);

// Forgets every kept picture.
void clearPictureCache();

} // namespace ZQDesigner
