// The Build command: saving before a build, the windows' component records from the open
// designers and the saved window files, the merged project source and the build request that
// goes to the build controller on its worker thread.

#include "mainwindow.h"

#include "applog.h"
#include "apppaths.h"
#include "buildrecords.h"
#include "codeeditor.h"
#include "compiler.h"
#include "designcanvas.h"
#include "outputpanel.h"
#include "projectmanager.h"
#include "projectmerge.h"
#include "savefile.h"
#include "stdlibloader.h"
#include "tabwidgetcomponent.h"
#include "toolchainname.h"
#include "windowbuildspecs.h"
#include "zpiregistry.h"
#include "zqwindesigncanvas.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QTabWidget>

#include <new>

namespace {

QSet<const void *> itemsOfScene(const QGraphicsScene *scene)
{
    // Pointers only, never dereferenced: a canvas may still list an item that has left its
    // scene (and may be gone), so an item counts only when its scene holds it.
    QSet<const void *> items;
    if (!scene)
        return items;
    const QList<QGraphicsItem *> all = scene->items();
    for (QGraphicsItem *item : all)
        items.insert(static_cast<const void *>(item));
    return items;
}

bool isSceneItem(const QSet<const void *> &scene, QGraphicsItem *item)
{
    return scene.contains(static_cast<const void *>(item));
}

// The legacy canvas's items that its scene holds, in list order, each with its record and its
// tab page (a later page or tab control wins).
QList<ZQ::DesignComponent> legacyCanvasRecords(const DesignCanvas *canvas)
{
    const QList<ComponentWidget *> listed = canvas->components();
    const QSet<const void *> scene = itemsOfScene(canvas->scene());
    QList<ComponentWidget *> kept;
    QList<int> indices;
    for (int i = 0; i < listed.size(); ++i) {
        if (listed.at(i) && isSceneItem(scene, listed.at(i))) {
            kept << listed.at(i);
            indices << i;
        }
    }
    const QSet<ComponentWidget *> keptSet(kept.begin(), kept.end());
    QHash<ComponentWidget *, QPair<QString, int>> pages;
    for (ComponentWidget *item : qAsConst(kept)) {
        auto *tab = qobject_cast<TabWidgetComponent *>(item);
        if (!tab)
            continue;
        for (int page = 0; page < tab->pageCount(); ++page) {
            const QList<ComponentWidget *> children = tab->pageChildren(page);
            for (ComponentWidget *child : children) {
                if (keptSet.contains(child))
                    pages.insert(child, {tab->componentId(), page});
            }
        }
    }
    QList<ZQ::DesignComponent> records;
    for (int k = 0; k < kept.size(); ++k) {
        ComponentWidget *item = kept.at(k);
        ZQ::DesignComponent record = item->toDesignComponent(indices.at(k));
        const auto page = pages.constFind(item);
        if (page != pages.constEnd()) {
            record.properties.insert(QStringLiteral("_parentTabWidget"), page->first);
            record.properties.insert(QStringLiteral("_tabPageIndex"), page->second);
        }
        records << record;
    }
    return records;
}

bool sameExistingFile(const QString &a, const QString &b)
{
    const QString left = ZQ::canonicalWindowPath(a);
    return !left.isEmpty() && left == ZQ::canonicalWindowPath(b);
}

} // namespace

ZQ::LiveWindowRecords MainWindow::liveMainWindowRecords(const ZQ::ProjectInfo &project,
                                                        const QString &windowFile) const
{
    ZQ::LiveWindowRecords live;
    const QString filePath = project.path + QLatin1Char('/') + windowFile;
    if (project.uiBackend == QLatin1String("zqwin") && m_zqwinCanvas
        && !m_zqwinCanvas->filePath().isEmpty()
        && sameExistingFile(m_zqwinCanvas->filePath(), filePath)) {
        const QSet<const void *> scene = itemsOfScene(m_zqwinCanvas->canvasScene());
        const QList<ZQWinComponentWidget *> items = m_zqwinCanvas->components();
        for (ZQWinComponentWidget *item : items) {
            if (item && isSceneItem(scene, item))
                live.records << item->toDesignComponent();
        }
        if (!live.records.isEmpty()) {
            live.used = true;
            live.native = true;
            live.lines << QStringLiteral("  ZQ窗口：使用当前自绘设计画布中的组件（共 %1 个），"
                                         "未保存的修改将参与编译。")
                              .arg(live.records.size());
            return live;
        }
    }
    if (m_designCanvas && !m_designCanvas->filePath().isEmpty()
        && sameExistingFile(m_designCanvas->filePath(), filePath)
        && !m_designCanvas->components().isEmpty()) {
        live.records = legacyCanvasRecords(m_designCanvas);
        live.used = true;
        const QString window = windowFile == project.mainWindowFile
            ? QStringLiteral("主窗口")
            : QStringLiteral("窗口 %1 ").arg(ZQ::windowNameOfFile(windowFile));
        live.lines << QStringLiteral(
                          "  %1使用当前设计画布中的组件（共 %2 个），未保存的修改将参与编译。")
                          .arg(window)
                          .arg(live.records.size());
    }
    return live;
}

QList<ZQ::DesignComponent> MainWindow::singleFileDesignComponents() const
{
    QWidget *page = m_centralTabWidget ? m_centralTabWidget->widget(1) : nullptr;
    const DesignCanvas *canvas = page ? page->findChild<DesignCanvas *>() : nullptr;
    return canvas ? legacyCanvasRecords(canvas) : QList<ZQ::DesignComponent>();
}

bool MainWindow::writeModifiedCodeTabs()
{
    if (!m_editorTabWidget)
        return true;
    for (int i = 0; i < m_editorTabWidget->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (!editor || !editor->document()->isModified() || editor->filePath().isEmpty())
            continue;
        // A file that cannot be written must not let the build read its old text: the build
        // stops with the reason, and the tab keeps its modified mark.
        QString reason;
        if (!ZQ::saveFileWhole(editor->filePath(), editor->toPlainText().toUtf8(), &reason,
                               QIODevice::Text)) {
            if (m_outputPanel)
                m_outputPanel->appendError(
                    QStringLiteral("无法保存文件: %1（%2）").arg(editor->filePath(), reason));
            return false;
        }
        editor->markSaved();
        const QString title = m_editorTabWidget->tabText(i);
        if (title.startsWith(QLatin1Char('*')))
            m_editorTabWidget->setTabText(i, title.mid(1));
    }
    return true;
}

void MainWindow::stopBuildPreparation(const QString &error)
{
    if (!error.isEmpty() && m_outputPanel)
        m_outputPanel->appendError(error);
    m_isCompiling = false;
    m_runAfterCompile = false;
    updateActionStates();
}

void MainWindow::saveAllFilesBeforeBuild()
{
    if (!m_editorTabWidget)
        return;
    ZQ::startSaveTraceSession();
    ZQ::appendSaveTrace("saveAllFilesBeforeBuild: enter");
    commitZqwinPropertyPanelEdits();
    ZQ::appendSaveTrace("saveAllFilesBeforeBuild: after commit");
    m_codeSaveBeforeBuildFailed = !writeModifiedCodeTabs();
    if (m_projectManager && m_projectManager->hasOpenProject()) {
        if (m_designCanvas && m_designCanvas->isModified() && !m_designCanvas->filePath().isEmpty())
            m_designCanvas->saveToFile(m_designCanvas->filePath());
        ZQ::appendSaveTrace("saveAllFilesBeforeBuild: before saveZqwin");
        saveZqwinProjectCanvasIfModified(false);
        ZQ::appendSaveTrace("saveAllFilesBeforeBuild: after saveZqwin");
        if (!writeXmlDesignsBeforeBuild())
            m_codeSaveBeforeBuildFailed = true;
        m_projectManager->saveProject();
    }
    m_designModified = false;
    updateWindowTitle();
    ZQ::appendSaveTrace("saveAllFilesBeforeBuild: leave");
}

bool MainWindow::projectHasZqwinWindows(const ZQ::ProjectInfo &project,
                                        const QList<CompilerWindowBuildSpec> &windows)
{
    const auto native = [](const QString &file) {
        return file.endsWith(QLatin1String(".zqwin"), Qt::CaseInsensitive);
    };
    if (native(project.mainWindowFile) || native(project.startupWindowFile))
        return true;
    for (const CompilerWindowBuildSpec &window : windows) {
        if (native(window.uiFile))
            return true;
    }
    return false;
}

void MainWindow::onBuild()
{
    ZQ::appendRunTrace("onBuild: enter");
    if (m_isCompiling) {
        ZQ::appendRunTrace("onBuild: blocked (building)");
        return;
    }
    m_isCompiling = true;
    for (QAction *action : {m_buildAction, m_runAction, m_debugAction}) {
        if (action)
            action->setEnabled(false);
    }

    // The linker must be able to replace the program: stop the one this IDE started for the
    // project. Nothing else is ended (no kill by name: a program of the same name may be the
    // user's own).
    const QString active = activeProjectPath();
    if (m_compiler && !active.isEmpty()) {
        ZQ::appendRunTrace("onBuild: stopping run for active project");
        QMetaObject::invokeMethod(m_compiler, "stopRunForProject", Qt::BlockingQueuedConnection,
                                  Q_ARG(QString, active));
    }
    if (!m_compiler || !m_outputPanel) {
        m_isCompiling = false;
        updateActionStates();
        return;
    }
    if (!m_projectManager) {
        m_outputPanel->appendError(QStringLiteral("内部错误: 项目管理器未初始化"));
        m_isCompiling = false;
        updateActionStates();
        return;
    }
    try {
        prepareAndQueueBuild();
    } catch (const std::bad_alloc &) {
        stopBuildPreparation(QStringLiteral(
            "内存分配失败（std::bad_alloc）。32 位 IDE 可用地址空间有限，请关闭无关程序、精简工程或"
            "减小源码体积；仍不足时请在本机增加页面文件或暂时关闭其它大型应用。"));
    } catch (const std::exception &e) {
        stopBuildPreparation(
            QStringLiteral("编译准备阶段异常: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void MainWindow::prepareAndQueueBuild()
{
    const bool hasProject = m_projectManager->hasOpenProject();
    m_outputPanel->clearAllOutput();
    m_outputPanel->appendOutput(QStringLiteral("开始编译..."));
    m_outputPanel->appendOutput(
        QStringLiteral("项目路径: %1").arg(m_projectManager->currentProjectPath()));
    m_outputPanel->appendOutput(QStringLiteral("是否有项目: %1")
                                    .arg(hasProject ? QStringLiteral("是") : QStringLiteral("否")));
    m_outputPanel->appendOutput(QStringLiteral("保存项目文件..."));

    ZQ::appendRunTrace("onBuild: before saveAllFilesBeforeBuild");
    m_codeSaveBeforeBuildFailed = false;
    saveAllFilesBeforeBuild();
    ZQ::appendRunTrace("onBuild: after saveAllFilesBeforeBuild");
    if (m_codeSaveBeforeBuildFailed) {
        stopBuildPreparation(QString());
        return;
    }

    CompilerBuildRequest request;
    ZQ::ProjectInfo project;
    ZQ::appendRunTrace("onBuild: before hasProject branch");
    if (hasProject) {
        project = m_projectManager->currentProject();
        StdlibLoader &stdlib = StdlibLoader::instance();
        if (!stdlib.isLoaded())
            stdlib.loadAll(QString());
        registerProjectZpiCommands(project.path);
        const ZQ::WindowBuildGather gather
            = ZQ::gatherWindowBuildSpecs(project, [this, &project](const QString &windowFile) {
                  return liveMainWindowRecords(project, windowFile);
              });
        for (const QString &line : gather.lines)
            m_outputPanel->appendOutput(line);
        request.windows = gather.windows;
        request.components = gather.components;
        ZQ::appendRunTrace("onBuild: after project window files");
    } else {
        ZQ::appendRunTrace("onBuild: no project, single-file branch");
        request.components = singleFileDesignComponents();
    }

    if (!writeModifiedCodeTabs()) {
        stopBuildPreparation(QString());
        return;
    }

    if (hasProject) {
        const ZQ::ProjectMergeResult merged = ZQ::mergeProjectSources(project);
        if (!merged.error.isEmpty()) {
            stopBuildPreparation(merged.error);
            return;
        }
        request.sourceText = merged.text;
        request.mainSourceFile = merged.mainSourceFile;
        request.lineMap = merged.lineMap;
    } else if (auto *editor = m_editorTabWidget
                   ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
                   : nullptr) {
        request.sourceText = editor->toPlainText();
        request.mainSourceFile = editor->filePath();
    }
    if (request.sourceText.size() > ZQ::maxMergedSourceChars) {
        stopBuildPreparation(
            QStringLiteral("源代码体积超过本 IDE 上限，请删减或使用 64 位 Zelqora。"));
        return;
    }

    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Compiler"));
    request.chineseError = settings.value(QStringLiteral("chineseError"), true).toBool();
    request.defaultCompiler
        = settings.value(QStringLiteral("defaultCompiler"), ZQPlatform::defaultToolChainName())
              .toString();
    request.staticLink = settings.value(QStringLiteral("staticLink"), false).toBool();
    request.buildConfig
        = settings.value(QStringLiteral("buildConfig"), QStringLiteral("release")).toString();
    settings.endGroup();

    request.hasProject = hasProject;
    QString platform;
    if (m_platformCombo && m_platformCombo->currentIndex() >= 0)
        platform = m_platformCombo->currentData().toString();
    request.platform = platform.isEmpty() ? QStringLiteral("x64") : platform;
    QString shownCompiler = request.defaultCompiler;
    if (hasProject) {
        request.projectPath = project.path;
        request.projectName = project.name;
        request.projectCompiler = project.compiler;
        request.uiBackend
            = project.uiBackend.isEmpty() ? QStringLiteral("win32") : project.uiBackend;
        if (request.uiBackend == QLatin1String("win32")
            && projectHasZqwinWindows(project, request.windows))
            request.uiBackend = QStringLiteral("zqwin");
        request.useBeautification = project.useBeautification;
        request.beautificationScheme
            = project.beautificationScheme >= 0 && project.beautificationScheme <= 5
            ? project.beautificationScheme
            : 3;
        if (!project.compiler.isEmpty())
            shownCompiler = project.compiler;
    } else {
        ZQ::appendRunTrace("onBuild: no project, set compiler defaults");
        request.uiBackend = QStringLiteral("win32");
        request.useBeautification = false;
        request.beautificationScheme = 3;
    }

    ZQ::appendRunTrace("onBuild: before invoke compile");
    m_outputPanel->appendOutput(QStringLiteral("构建配置: [%1]（输出目录: build/%2/%1）")
                                    .arg(request.buildConfig, request.platform.toLower()));
    // The JavaScript engine is looked for beside the program only, never in folders above it.
    const QDir applicationDir(ZQ::applicationDirPath());
    if (applicationDir.exists(QStringLiteral("quickjs_2")))
        request.quickjsRoot = applicationDir.canonicalPath();
    m_outputPanel->appendOutput(QStringLiteral("编译器: %1").arg(shownCompiler));

    ZQ::appendRunTrace("onBuild: open temp file");
    // The merged source goes to the user's private build folder under a name of this process:
    // a fixed name in the shared temporary folder could be a link someone else planted.
    const QString folder = ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput);
    bool written = false;
    QString sourcePath;
    if (!folder.isEmpty()) {
        sourcePath
            = folder + QStringLiteral("/zq_temp_%1.zc").arg(QCoreApplication::applicationPid());
        written
            = ZQ::saveFileWhole(sourcePath, request.sourceText.toUtf8(), nullptr, QIODevice::Text);
    }
    if (!written) {
        stopBuildPreparation(QStringLiteral("无法创建临时文件"));
        return;
    }
    StdlibLoader &stdlib = StdlibLoader::instance();
    if (!stdlib.isLoaded())
        stdlib.loadAll(QString());
    request.sourceFile = sourcePath;
    QMetaObject::invokeMethod(m_compiler, "applyBuildAndCompile", Qt::QueuedConnection,
                              Q_ARG(CompilerBuildRequest, request));
}
