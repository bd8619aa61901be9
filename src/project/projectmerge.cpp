#include "projectmerge.h"

#include "filereading.h"
#include "handlernames.h"
#include "projectio.h"
#include "sourcetext.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ZQ {

namespace {

constexpr qint64 bytesPerMiB = 1048576;

int mergedLimitInTenMillions()
{
    return maxMergedSourceChars / 10000000;
}

QStringList filesIn(const QString &folder, const QString &pattern, const QString &prefix)
{
    // Sorted by name so that a folder lists the same way on every run.
    QStringList names = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    for (QString &name : names)
        name.prepend(prefix);
    return names;
}

void sortByCodeUnits(QStringList &list)
{
    std::sort(list.begin(), list.end());
}

class Merger
{
public:
    explicit Merger(const QString &root)
        : m_root(root)
    {
    }

    ProjectMergeResult result;

    QString fullPath(const QString &entry) const
    {
        return QFileInfo(entry).isAbsolute() ? entry : m_root + QLatin1Char('/') + entry;
    }

    // The file's bytes, or false when it is skipped (missing, unreadable, not a regular file)
    // or too large (then *tooLarge is set and *sizeMiB names its size).
    bool read(const QString &path, QByteArray *bytes, bool *tooLarge, qint64 *sizeMiB) const
    {
        *tooLarge = false;
        const QFileInfo info(path);
        if (!info.exists())
            return false;
        // The size on disk decides first, so an oversized file is never loaded.
        if (info.size() > maxSourceFileBytes) {
            *tooLarge = true;
            *sizeMiB = info.size() / bytesPerMiB;
            return false;
        }
        const FileReadStatus status = readRegularFile(path, bytes);
        if (status == FileReadStatus::TooLarge) { // it grew while we looked
            *tooLarge = true;
            *sizeMiB = (maxSourceFileBytes + 1) / bytesPerMiB;
        }
        return status == FileReadStatus::Ok;
    }

    void appendMain(const QString &path)
    {
        QByteArray bytes;
        bool tooLarge = false;
        qint64 size = 0;
        if (!read(path, &bytes, &tooLarge, &size)) {
            if (tooLarge) {
                result.error = QStringLiteral("源文件过大（%1 MB）：%2。单文件上限约 %3 MB；"
                                              "请拆分或误用二进制勿放入 source。")
                                   .arg(size)
                                   .arg(path)
                                   .arg(maxSourceFileBytes / bytesPerMiB);
            }
            return;
        }
        result.text = decodeUtf8KeepingBom(bytes);
        if (result.text.size() > maxMergedSourceChars) {
            result.error
                = QStringLiteral("合并源码已超过本 IDE 上限（约 %1 千万字符），请删减。"
                                 "若工程体量正常仍提示，请改用 64 位 Zelqora（x64 套件）。")
                      .arg(mergedLimitInTenMillions());
            return;
        }
        m_lineFeeds = result.text.count(QLatin1Char('\n'));
        addLineMapRange(result.lineMap, 1, path, countLines(result.text));
    }

    struct Kind
    {
        QString sizeError; // %1 the size in MiB and %2 the path, or %1 the path alone
        bool sizeShown;
        QString limitError;
        bool stripBom = false;
        bool normalize = false;
    };

    // Appends one further file; false once a limit is broken.
    bool append(const QString &path, const Kind &kind, const QMap<QString, QString> &windows)
    {
        QByteArray bytes;
        bool tooLarge = false;
        qint64 size = 0;
        if (!read(path, &bytes, &tooLarge, &size)) {
            if (!tooLarge)
                return true;
            result.error
                = kind.sizeShown ? kind.sizeError.arg(size).arg(path) : kind.sizeError.arg(path);
            return false;
        }
        const QString decoded = decodeUtf8KeepingBom(kind.stripBom ? stripUtf8Bom(bytes) : bytes);
        if (decoded.trimmed().isEmpty())
            return true;
        const QString fileName = QFileInfo(path).fileName();
        const auto window = windows.constFind(fileName);
        const QString text = kind.normalize ? normalizeClassShorthand(decoded)
            : window != windows.end()       ? qualifyEventHandlerNames(decoded, *window)
                                            : decoded;
        const QString boundary = QStringLiteral("\n\n// [FILE_BOUNDARY] ========== ")
            + mergeBoundaryName(fileName) + QStringLiteral(" ==========\n\n\n");
        result.text += boundary;
        m_lineFeeds += boundary.count(QLatin1Char('\n'));
        if (qint64(result.text.size()) + text.size() > maxMergedSourceChars) {
            result.error = kind.limitError;
            return false;
        }
        addLineMapRange(result.lineMap, m_lineFeeds + 1, path, countLines(decoded));
        result.text += text;
        m_lineFeeds += text.count(QLatin1Char('\n'));
        return true;
    }

private:
    QString m_root;
    int m_lineFeeds = 0;
};

} // namespace

QMap<QString, QString> windowCodeFileMap(const ProjectInfo &project)
{
    QMap<QString, QString> map;
    const QStringList windows = project.effectiveWindowFiles();
    for (const QString &file : windows) {
        const QString name = windowNameOfFile(file);
        map.insert(name + QStringLiteral(".zc"), name);
    }
    return map;
}

ProjectMergeResult mergeProjectSources(const ProjectInfo &project)
{
    const QString root = QFileInfo(project.path).absoluteFilePath();
    const QString sourceFolder = root + QStringLiteral("/source");
    const bool rootExists = QFileInfo(root).isDir();

    QStringList zcFiles;
    QStringList zppFiles;
    if (QFileInfo(sourceFolder).isDir()) {
        zcFiles = filesIn(sourceFolder, QStringLiteral("*.zc"), QStringLiteral("source/"));
        zppFiles = filesIn(sourceFolder, QStringLiteral("*.zpp"), QStringLiteral("source/"));
    } else {
        for (const QString &entry : project.sourceFiles) {
            if (entry.endsWith(QLatin1String(".zc"), Qt::CaseInsensitive))
                zcFiles.append(entry);
        }
        if (rootExists)
            zppFiles = filesIn(root, QStringLiteral("*.zpp"), QString());
    }
    // The ".zt" files of the source folder and of the project folder, sorted by their paths.
    const QStringList ztFiles = collectZtSourceFiles(root);

    int mainAt = -1; // the last entry named main.zc, in any letter case
    for (int i = 0; i < zcFiles.size(); ++i) {
        if (QFileInfo(zcFiles.at(i))
                .fileName()
                .compare(QLatin1String("main.zc"), Qt::CaseInsensitive)
            == 0) {
            mainAt = i;
        }
    }
    const QString mainEntry = mainAt >= 0 ? zcFiles.at(mainAt) : QString();
    QStringList otherZc = zcFiles;
    if (mainAt >= 0)
        otherZc.removeAt(mainAt);
    sortByCodeUnits(otherZc);
    sortByCodeUnits(zppFiles);

    Merger merger(root);
    if (!mainEntry.isEmpty())
        merger.appendMain(merger.fullPath(mainEntry));

    const QMap<QString, QString> windows = windowCodeFileMap(project);
    const Merger::Kind zc {QStringLiteral("源文件过大（%1 MB）：%2"), true,
                           QStringLiteral("合并源码将超过 IDE 上限（约 %1 千万字符），已中止。"
                                          "请拆分工程或使用 64 位 Zelqora。")
                               .arg(mergedLimitInTenMillions())};
    const Merger::Kind zpp {
        QStringLiteral("源文件过大：%1"), false,
        QStringLiteral("合并源码将超过 IDE 上限，已中止。请删减 .zpp 或使用 64 位 "
                       "Zelqora。")};
    const Merger::Kind zt {
        QStringLiteral("源文件过大：%1"), false,
        QStringLiteral("合并源码将超过 IDE 上限，已中止。请删减 .zt 或使用 64 位 "
                       "Zelqora。"),
        true, true};
    const QMap<QString, QString> none;
    bool ok = merger.result.error.isEmpty();
    for (int i = 0; ok && i < otherZc.size(); ++i)
        ok = merger.append(merger.fullPath(otherZc.at(i)), zc, windows);
    for (int i = 0; ok && i < zppFiles.size(); ++i)
        ok = merger.append(merger.fullPath(zppFiles.at(i)), zpp, none);
    for (int i = 0; ok && i < ztFiles.size(); ++i)
        ok = merger.append(ztFiles.at(i), zt, none);

    if (!mainEntry.isEmpty())
        merger.result.mainSourceFile = merger.fullPath(mainEntry);
    else if (!otherZc.isEmpty())
        merger.result.mainSourceFile = merger.fullPath(otherZc.first());
    return merger.result;
}

} // namespace ZQ
