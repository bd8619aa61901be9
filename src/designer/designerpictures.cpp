#include "designerpictures.h"

#include "filereading.h"

#include <QBuffer>
#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

namespace ZQDesigner {

namespace {

// A file that does not load is kept too (so a broken file is not read again at every paint),
// at this nominal cost.
constexpr int failureCost = 1024;

struct PictureKey
{
    QString path; // canonical
    qint64 modified = 0; // milliseconds since the epoch
    qint64 size = 0;

    bool operator==(const PictureKey &o) const
    {
        return modified == o.modified && size == o.size && path == o.path;
    }
};

uint qHash(const PictureKey &key, uint seed = 0)
{
    return ::qHash(key.path, seed) ^ ::qHash(key.modified, seed) ^ ::qHash(key.size, seed);
}

struct PictureCache
{
    QMutex mutex;
    // Costs in bytes; QCache drops the least recently used entries past its limit.
    QCache<PictureKey, QImage> images {int(pictureCacheBytes)};
};

PictureCache &cache()
{
    static PictureCache instance;
    return instance;
}

bool isResourcePath(const QString &path)
{
    return path.startsWith(QLatin1String(":/")) || path.startsWith(QLatin1String("qrc:"));
}

// The key of the file at `path` as it is now; false when it names nothing.
bool keyOf(const QString &path, PictureKey *key)
{
    if (isResourcePath(path)) {
        key->path = path;
        return true;
    }
    const QFileInfo info(path);
    key->path = info.canonicalFilePath();
    if (key->path.isEmpty())
        return false;
    const QFileInfo real(key->path);
    key->modified = real.lastModified().toMSecsSinceEpoch();
    key->size = real.size();
    return true;
}

QImage decode(const QString &path)
{
    QByteArray bytes;
    if (ZQ::readRegularFile(path, &bytes, maxPictureFileBytes) != ZQ::FileReadStatus::Ok)
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header's size decides before anything is allocated; a format that cannot tell it is
    // not decoded at all.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > maxPictureSide
        || declared.height() > maxPictureSide
        || qint64(declared.width()) * declared.height() > maxPicturePixels)
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.width() > maxPictureSide || image.height() > maxPictureSide)
        return {};
    return image;
}

} // namespace

QImage loadPicture(const QString &path)
{
    if (path.isEmpty())
        return {};
    PictureKey key;
    if (!keyOf(path, &key))
        return {};
    PictureCache &store = cache();
    {
        QMutexLocker lock(&store.mutex);
        if (const QImage *kept = store.images.object(key))
            return *kept;
    }
    // Decoded outside the lock: another thread's paint need not wait for this one's file.
    const QImage image = decode(key.path);
    const qint64 bytes = image.isNull() ? failureCost : qMax<qint64>(image.sizeInBytes(), 1);
    if (bytes <= pictureCacheBytes) {
        QMutexLocker lock(&store.mutex);
        store.images.insert(key, new QImage(image), int(bytes));
    }
    return image;
}

void clearPictureCache()
{
    PictureCache &store = cache();
    QMutexLocker lock(&store.mutex);
    store.images.clear();
}

} // namespace ZQDesigner
