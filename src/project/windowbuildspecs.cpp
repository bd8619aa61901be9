#include "windowbuildspecs.h"

#include "windowrecords.h"
#include "zqwinrecords.h"

#include <QDir>
#include <QFileInfo>

namespace ZQ {

namespace {

bool endsWith(const QString &file, const char *suffix)
{
    return file.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

} // namespace

QString canonicalWindowPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QFileInfo(QDir::cleanPath(QDir(path).absolutePath())).canonicalFilePath();
}

SavedWindowRecords readSavedWindowRecords(const QString &projectDir, const QString &windowFile,
                                          bool isMainWindow)
{
    SavedWindowRecords saved;
    if (endsWith(windowFile, ".xml"))
        return saved; // the Direct2D and Duilib generators read their XML themselves
    const WindowFileContents file = readWindowFile(projectDir + QLatin1Char('/') + windowFile);
    switch (file.status) {
    case WindowFileStatus::Missing:
        saved.lines << QStringLiteral("  窗口文件不存在: %1").arg(windowFile);
        saved.included = false;
        return saved;
    case WindowFileStatus::Unreadable:
        saved.lines << QStringLiteral("  无法打开窗口文件: %1").arg(windowFile);
        saved.included = false;
        return saved;
    case WindowFileStatus::Empty:
        saved.lines << QStringLiteral("  窗口文件为空: %1").arg(windowFile);
        saved.included = false;
        return saved;
    case WindowFileStatus::JsonError:
        saved.lines << QStringLiteral("  JSON解析错误 %1: %2").arg(windowFile, file.jsonError);
        saved.included = false;
        return saved;
    case WindowFileStatus::NotObject:
        return saved;
    case WindowFileStatus::Ok:
        break;
    }
    const bool native = endsWith(windowFile, ".zqwin")
        || file.design.value(QLatin1String("format")).toString() == QLatin1String("zqwin");
    if (native) {
        saved.records = zqwinJsonToDesignComponents(file.design);
        if (saved.records.isEmpty())
            saved.lines << QStringLiteral("  警告: ZQ窗口文件无有效自绘组件: %1").arg(windowFile);
    } else {
        saved.records = legacyWindowRecords(file.design);
        if (saved.records.isEmpty())
            saved.lines << QStringLiteral("  警告: 窗口文件没有组件: %1").arg(windowFile);
    }
    saved.lines << QStringLiteral("  已加载 %1 个组件: %2")
                       .arg(saved.records.size())
                       .arg(windowRecordsSummary(saved.records));
    if (isMainWindow && saved.records.isEmpty()) {
        saved.lines << QStringLiteral(
            "  [警告] 主窗口界面文件无组件。请打开主窗口设计界面并保存后再编译，否则运行后"
            "主窗口将无控件。");
    }
    return saved;
}

WindowBuildGather
gatherWindowBuildSpecs(const ProjectInfo &project,
                       const std::function<LiveWindowRecords(const QString &windowFile)> &live)
{
    WindowBuildGather gather;
    const QStringList files = project.effectiveWindowFiles();
    const QString startupFile
        = project.startupWindowFile.isEmpty() ? project.mainWindowFile : project.startupWindowFile;
    for (const QString &file : files) {
        const bool isMain = file == project.mainWindowFile;
        QList<DesignComponent> records;
        LiveWindowRecords fromDesigner;
        // Any window a designer shows is built from what it shows, unsaved edits included.
        if (live)
            fromDesigner = live(file);
        if (fromDesigner.used) {
            records = fromDesigner.records;
            gather.lines += fromDesigner.lines;
        } else {
            const SavedWindowRecords saved = readSavedWindowRecords(project.path, file, isMain);
            gather.lines += saved.lines;
            if (!saved.included)
                continue;
            records = saved.records;
        }

        CompilerWindowBuildSpec spec;
        spec.windowName = QFileInfo(file).baseName();
        spec.uiFile = file;
        spec.isMainWindow = isMain;
        spec.isStartupWindow = file == startupFile;
        if (files.size() > 1 && spec.isStartupWindow && !records.isEmpty()) {
            gather.lines << QStringLiteral(
                                "  [提示] 启动窗口 \"%1\"，请确认其界面文件已保存后再运行。")
                                .arg(spec.windowName);
        }
        if (project.uiBackend == QLatin1String("zqwin") && endsWith(file, ".zqwin")
            && !records.isEmpty())
            applyZqwinDefaultProperties(records);
        spec.components = records;
        gather.windows << spec;
        gather.components += records;
    }
    return gather;
}

} // namespace ZQ
