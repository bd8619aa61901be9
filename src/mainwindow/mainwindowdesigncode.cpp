// Designer-to-code in the main window: event handlers of components, component names and
// project symbols to the editor, property changes and right-click menu editing.

#include "mainwindow.h"

#include "autocompleter.h"
#include "codeeditor.h"
#include "commandlibrary.h"
#include "contextmenudesignerdialog.h"
#include "designcanvas.h"
#include "designcode.h"
#include "filepaths.h"
#include "filereading.h"
#include "projectmanager.h"
#include "propertyeditor.h"
#include "savefile.h"
#include "stdlibloader.h"
#include "zpiregistry.h"
#include "zqwindesigncanvas.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

namespace {

// "%1" filled with a space as the fill character, as every text of a handler is.
QString fill(QString pattern, const QStringList &values)
{
    for (const QString &value : values)
        pattern = pattern.arg(value, 0, QLatin1Char(' '));
    return pattern;
}

QString windowCodeHeader(const QString &windowBase)
{
    return QStringLiteral("// 窗口 \"%1\" 的代码文件\n").arg(windowBase)
        + QStringLiteral("// 此文件在编译时会与主代码文件合并\n\n");
}

} // namespace

QString MainWindow::eventCodeFilePath(const QString &canvasFile, QString *windowCodeName)
{
    windowCodeName->clear();
    if (!m_projectManager || !m_projectManager->hasOpenProject())
        return QString();
    const ZQ::ProjectInfo project = m_projectManager->currentProject();
    QString target;
    if (!canvasFile.isEmpty()) {
        const QString windowBase = QFileInfo(canvasFile).baseName();
        const QString mainBase = QFileInfo(project.mainWindowFile).baseName();
        const bool isMain = windowBase.compare(mainBase, Qt::CaseInsensitive) == 0
            || windowBase == QStringLiteral("主窗口");
        if (!isMain && !windowBase.isEmpty()) {
            for (const QString &entry : project.sourceFiles) {
                if (QFileInfo(entry).baseName().compare(windowBase, Qt::CaseInsensitive) == 0) {
                    target = project.path + QLatin1Char('/') + entry;
                    break;
                }
            }
            if (target.isEmpty()) {
                const QString underSource = project.path + QStringLiteral("/source/") + windowBase
                    + QStringLiteral(".zc");
                const QString underSrc
                    = project.path + QStringLiteral("/src/") + windowBase + QStringLiteral(".zc");
                target = QFileInfo::exists(underSource) || !QFileInfo::exists(underSrc)
                    ? underSource
                    : underSrc;
            }
            if (!QFileInfo::exists(target)) {
                const QFileInfo info(target);
                QDir().mkpath(info.absolutePath());
                if (ZQ::saveFileWhole(info.absoluteFilePath(),
                                      windowCodeHeader(windowBase).toUtf8(), nullptr,
                                      QIODevice::Text)) {
                    QString folder = info.absolutePath();
                    if (folder.startsWith(project.path))
                        folder = folder.mid(project.path.size() + 1);
                    const QString relative = folder + QLatin1Char('/') + info.fileName();
                    if (!project.sourceFiles.contains(relative))
                        m_projectManager->addFile(info.absoluteFilePath());
                }
            }
            *windowCodeName = windowBase + QStringLiteral(".zc");
            return QDir::cleanPath(target);
        }
    }
    for (const QString &entry : project.sourceFiles) {
        if (entry.endsWith(QStringLiteral("main.zc"), Qt::CaseInsensitive)) {
            target = project.path + QLatin1Char('/') + entry;
            break;
        }
    }
    if (target.isEmpty() || !QFileInfo::exists(target)) {
        if (QFileInfo::exists(project.path + QStringLiteral("/source/main.zc")))
            target = project.path + QStringLiteral("/source/main.zc");
        else if (QFileInfo::exists(project.path + QStringLiteral("/src/main.zc")))
            target = project.path + QStringLiteral("/src/main.zc");
    }
    return target.isEmpty() ? target : QDir::cleanPath(target);
}

CodeEditor *MainWindow::eventCodeEditor(const QString &target)
{
    if (!target.isEmpty()) {
        for (int i = 0; i < m_editorTabWidget->count(); ++i) {
            auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
            if (editor && !editor->filePath().isEmpty()
                && QDir::cleanPath(editor->filePath()).compare(target, Qt::CaseInsensitive) == 0) {
                m_editorTabWidget->setCurrentIndex(i);
                return editor;
            }
        }
        if (QFileInfo::exists(target)) {
            openFile(target);
            if (auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget()))
                return editor;
        }
    }
    if (auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget()))
        return editor;
    CodeEditor *editor = setupCodeEditor();
    m_editorTabWidget->addTab(editor, QStringLiteral("main.zc"));
    m_editorTabWidget->setCurrentWidget(editor);
    return editor;
}

QString MainWindow::showEventHandler(CodeEditor *editor, const QString &componentName, int type,
                                     const QString &eventName, const QString &codeFileName)
{
    const QString parameters = ZQ::eventParameterList(type, eventName);
    const QString signature = parameters.isEmpty()
        ? fill(QStringLiteral("函数 %1.%2()"), {componentName, eventName})
        : fill(QStringLiteral("函数 %1.%2(%3)"), {componentName, eventName, parameters});

    const int found = ZQ::findEventHandlerLine(componentName, editor, eventName);
    if (found >= 0) {
        QTextCursor cursor(editor->document());
        cursor.setPosition(found);
        editor->setTextCursor(cursor);
        editor->centerCursor();
        statusBar()->showMessage(
            fill(QStringLiteral("已定位到 %1.%2 事件"), {componentName, eventName}), 3000);
    } else {
        m_settings->sync();
        const bool comments
            = m_settings->value(QStringLiteral("Editor/generateEventComments"), false).toBool();
        QString stub = comments
            ? fill(QStringLiteral("\n// %1 的 %2 事件处理函数\n"), {componentName, eventName})
            : QStringLiteral("\n");
        stub += signature + QStringLiteral(" {\n");
        if (comments) {
            const QString comment = ZQ::eventParameterComment(type, eventName);
            stub += comment.isEmpty() ? fill(QStringLiteral("\t// 在此处编写 %1 %2 事件的代码\n"),
                                             {componentName, eventName})
                                      : comment;
        }
        stub += QStringLiteral("\t\n}\n");
        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        end.insertText(stub);

        const int at = editor->toPlainText().lastIndexOf(signature);
        if (at >= 0) {
            // The body line is the one holding only the tab, just before the closing brace.
            const QString text = editor->toPlainText();
            const int body = text.indexOf(QStringLiteral("\n\t\n}"), at);
            if (body >= 0) {
                QTextCursor cursor(editor->document());
                cursor.setPosition(body + 2);
                editor->setTextCursor(cursor);
            }
        }
        statusBar()->showMessage(
            fill(QStringLiteral("已在 %1 中为 %2 创建 %3 事件"),
                 {codeFileName.isEmpty() ? QStringLiteral("main.zc") : codeFileName, componentName,
                  eventName}),
            3000);
    }
    return signature;
}

namespace {

// The name a handler is written for: "名称", else "name", else the two fallbacks in order.
QString handlerComponentName(const QVariant &chineseName, const QVariant &name,
                             const QString &fallback, const QString &lastFallback)
{
    for (const QString &candidate :
         {chineseName.toString(), name.toString(), fallback, lastFallback}) {
        if (!candidate.isEmpty())
            return candidate;
    }
    return QString();
}

} // namespace

CodeEditor *MainWindow::openEventCode(const QString &canvasFile, bool hasCanvas, bool modified,
                                      const std::function<void(const QString &)> &save,
                                      QString *windowCodeName)
{
    if (hasCanvas) {
        activateProjectOfFile(canvasFile);
        if (modified && !canvasFile.isEmpty())
            save(canvasFile);
    }
    if (m_centralTabWidget)
        m_centralTabWidget->setCurrentIndex(0);
    return eventCodeEditor(eventCodeFilePath(canvasFile, windowCodeName));
}

void MainWindow::onEditEventRequested(ComponentWidget *component, const QString &eventName)
{
    if (!component || !m_editorTabWidget)
        return;
    DesignCanvas *canvas = m_designCanvas;
    QString windowCodeName;
    CodeEditor *editor = openEventCode(
        canvas ? canvas->filePath() : QString(), canvas, canvas && canvas->isModified(),
        [canvas](const QString &path) { canvas->saveToFile(path); }, &windowCodeName);
    const QString name = handlerComponentName(component->getProperty(QStringLiteral("名称")),
                                              component->getProperty(QStringLiteral("name")),
                                              component->componentName(), component->componentId());
    const QString signature = showEventHandler(editor, name, int(component->componentType()),
                                               eventName, windowCodeName);

    // Recording the handler is no design change: the flag stays as the save above left it.
    QMap<QString, QString> handlers = component->eventHandlers();
    handlers.insert(eventName, signature);
    component->setEventHandlers(handlers);

    syncProjectTreeSelection();
    editor->setFocus();
}

void MainWindow::onZqwinEditEventRequested(ZQWinComponentWidget *component,
                                           const QString &eventName)
{
    if (!component || !m_editorTabWidget)
        return;
    ZQWinDesignCanvas *canvas = m_zqwinCanvas;
    QString windowCodeName;
    CodeEditor *editor = openEventCode(
        canvas ? canvas->filePath() : QString(), canvas, canvas && canvas->isModified(),
        [canvas](const QString &path) { canvas->saveToFile(path); }, &windowCodeName);
    const QString name = handlerComponentName(component->getProperty(QStringLiteral("名称")),
                                              component->getProperty(QStringLiteral("name")),
                                              component->originalName(), component->id());
    const QString signature
        = showEventHandler(editor, name, ZQ::legacyTypeOfZqwinType(int(component->controlType())),
                           eventName, windowCodeName);
    if (!eventName.isEmpty()) {
        QMap<QString, QString> handlers = component->eventHandlers();
        handlers.insert(eventName, signature);
        component->setEventHandlers(handlers);
    }
    if (canvas)
        canvas->setModified(true);

    syncProjectTreeSelection();
    editor->setFocus();
}

namespace {

// The components of a saved window file (legacy or native JSON); empty when it cannot be read.
QJsonArray windowFileComponents(const QString &path)
{
    ZQ::FileReadStatus status = ZQ::FileReadStatus::Ok;
    const QString text = ZQ::readUtf8File(path, &status);
    if (status != ZQ::FileReadStatus::Ok)
        return QJsonArray();
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return QJsonArray();
    return document.object().value(QStringLiteral("components")).toArray();
}

bool isWindowComponentJson(const QJsonObject &component)
{
    const QJsonValue type = component.contains(QStringLiteral("_zqwin_type"))
        ? component.value(QStringLiteral("_zqwin_type"))
        : component.value(QStringLiteral("type"));
    return type.toInt(0) == 0;
}

// The ids of a window file's components; the window's own only when `withWindow`.
QStringList windowFileIds(const QString &path, bool withWindow)
{
    QStringList ids;
    for (const QJsonValue &value : windowFileComponents(path)) {
        const QJsonObject component = value.toObject();
        const QString id = component.value(QStringLiteral("id")).toString();
        if (!id.isEmpty() && (withWindow || !isWindowComponentJson(component)))
            ids << id;
    }
    return ids;
}

void appendIfNew(QStringList &list, const QString &text)
{
    if (!list.contains(text))
        list << text;
}

void appendLiveNativeNames(QStringList &list, const ZQWinDesignCanvas *canvas)
{
    for (const ZQWinComponentWidget *item : canvas->components()) {
        if (item->isWindow())
            continue;
        const QString name = item->id().isEmpty() ? item->originalName() : item->id();
        if (!name.isEmpty())
            list << name;
    }
}

} // namespace

void MainWindow::syncComponentNamesToEditor()
{
    auto *editor = m_editorTabWidget
        ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
        : nullptr;
    if (!editor)
        return;
    editor->mainWindowName.clear();
    QStringList names;
    const QString fileName = QFileInfo(editor->filePath()).fileName();

    if (!m_projectManager || !m_projectManager->hasOpenProject()) {
        if (m_designCanvas) {
            for (const ComponentWidget *component : m_designCanvas->components()) {
                if (component->scene())
                    names << component->componentName();
            }
        }
    } else {
        const ZQ::ProjectInfo project = m_projectManager->currentProject();
        const QString mainWindowFile = project.mainWindowFile.trimmed();
        if (!mainWindowFile.isEmpty())
            editor->mainWindowName = QFileInfo(mainWindowFile).completeBaseName().trimmed();
        const QStringList windowFiles = project.effectiveWindowFiles();
        const bool isZqwin = project.uiBackend == QStringLiteral("zqwin");
        const auto fullPath
            = [&](const QString &entry) { return project.path + QLatin1Char('/') + entry; };

        QString windowFile;
        for (const QString &entry : windowFiles) {
            if (QFileInfo(entry).baseName() + QStringLiteral(".zc") == fileName) {
                windowFile = entry;
                break;
            }
        }
        if (!windowFile.isEmpty()) {
            const QString target = fullPath(windowFile);
            if (isZqwin && m_zqwinCanvas && !m_zqwinCanvas->filePath().isEmpty()
                && ZQ::sameFilePath(QFileInfo(m_zqwinCanvas->filePath()).absoluteFilePath(),
                                    QFileInfo(target).absoluteFilePath()))
                appendLiveNativeNames(names, m_zqwinCanvas);
            else
                names << windowFileIds(target, false);
            for (const QString &entry : windowFiles)
                appendIfNew(names, QFileInfo(entry).baseName());
            appendIfNew(names, QStringLiteral("主窗口"));
            if (!project.mainWindowFile.isEmpty()) {
                const QString mainBase
                    = QFileInfo(project.mainWindowFile).completeBaseName().trimmed();
                for (const QString &id : windowFileIds(fullPath(project.mainWindowFile), false)) {
                    appendIfNew(names, QStringLiteral("主窗口.") + id);
                    if (!mainBase.isEmpty() && mainBase != QStringLiteral("主窗口"))
                        appendIfNew(names, mainBase + QLatin1Char('.') + id);
                }
            }
            for (const QString &entry : windowFiles) {
                if (fullPath(entry) == target)
                    continue;
                const QString base = QFileInfo(entry).baseName();
                for (const QString &id : windowFileIds(fullPath(entry), false))
                    appendIfNew(names, base + QLatin1Char('.') + id);
            }
        } else if (fileName == QStringLiteral("main.zc")) {
            if (isZqwin) {
                if (m_zqwinCanvas)
                    appendLiveNativeNames(names, m_zqwinCanvas);
            } else if (m_designCanvas) {
                for (const ComponentWidget *component : m_designCanvas->components())
                    names << component->componentName();
            }
            if (names.isEmpty() && !project.mainWindowFile.isEmpty())
                names << windowFileIds(fullPath(project.mainWindowFile), !isZqwin);
            for (const QString &entry : windowFiles) {
                const QString base = QFileInfo(entry).baseName();
                if (base != QStringLiteral("主窗口"))
                    appendIfNew(names, base);
            }
            for (const QString &entry : windowFiles) {
                const QString base = QFileInfo(entry).baseName();
                for (const QString &id : windowFileIds(fullPath(entry), false))
                    appendIfNew(names, base + QLatin1Char('.') + id);
            }
        } else if (m_designCanvas) {
            for (const ComponentWidget *component : m_designCanvas->components()) {
                if (component->scene() && component->scene() == m_designCanvas->scene())
                    names << component->componentName();
            }
        }
    }

    QStringList plain;
    QStringList members;
    for (const QString &name : qAsConst(names))
        (name.contains(QLatin1Char('.')) ? members : plain) << name;
    if (editor->componentNames != plain)
        editor->componentNames = plain;
    if (editor->autoCompleter && editor->autoCompleter->componentNames != plain)
        editor->autoCompleter->componentNames = plain;
    editor->qualifiedComponentNames = members;

    scheduleSyncProjectFunctionsToEditor();
    updateComponentList();
}

void MainWindow::onPropertyChanged(const QString &propertyName, const QVariant &value)
{
    Q_UNUSED(value) // the component already holds it
    if (m_designCanvas && !m_designCanvas->isModified())
        m_designCanvas->setModified(true);
    m_designModified = true;
    updateWindowTitle();
    if (propertyName == QStringLiteral("name") || propertyName == QStringLiteral("名称"))
        syncComponentNamesToEditor();
    if (!m_designCanvas)
        return;
    static const QStringList flexKeys = {
        QStringLiteral("flexLayout"),     QStringLiteral("flexDirection"),
        QStringLiteral("justifyContent"), QStringLiteral("alignItems"),
        QStringLiteral("flexWrap"),       QStringLiteral("flexPadding"),
        QStringLiteral("flexGap"),        QStringLiteral("flexGrow"),
        QStringLiteral("flexShrink"),
    };
    if (flexKeys.contains(propertyName) && m_designCanvas->isWindowFlexLayout()) {
        m_designCanvas->relayoutAll();
        if (m_propertyEditor)
            m_propertyEditor->refreshValues();
    }
}

QStringList MainWindow::projectResourcePictures(const ZQ::ProjectInfo &project)
{
    // What the project lists and what lies in its resource folder (added there from the tree or
    // copied in by the menu designer), relative to the project folder.
    QStringList files = project.resourceFiles;
    const QDir folder(project.path);
    QDirIterator it(project.path + QStringLiteral("/resource"), QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList found;
    while (it.hasNext())
        found << QDir::cleanPath(folder.relativeFilePath(it.next()));
    found.sort();
    for (const QString &file : qAsConst(found)) {
        if (!files.contains(file))
            files << file;
    }
    return files;
}

bool MainWindow::editDesignContextMenu(const QString &shownName, QString *menuJson)
{
    if (!m_projectManager || !m_projectManager->hasOpenProject())
        return false;
    const ZQ::ProjectInfo project = m_projectManager->currentProject();
    ContextMenuDesignerDialog dialog(project.path, shownName, *menuJson, this,
                                     projectResourcePictures(project));
    // A picture the dialog imports joins the project's resources.
    connect(&dialog, &ContextMenuDesignerDialog::resourceImageImported, this,
            [this](const QString &relPath) {
                if (m_projectManager->addResourceFile(relPath))
                    m_projectManager->saveProject();
            });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *menuJson = dialog.resultJson();
    return true;
}

void MainWindow::onDesignContextMenuEditLegacy(ComponentWidget *component)
{
    if (!component)
        return;
    const QString shownName = component->componentId().isEmpty() ? component->componentName()
                                                                 : component->componentId();
    QString menu = component->getProperty(QStringLiteral("designContextMenu")).toString();
    if (!editDesignContextMenu(shownName, &menu))
        return;
    component->setProperty(QStringLiteral("designContextMenu"), menu);
    if (m_designCanvas)
        m_designCanvas->setModified(true);
    updateComponentList();
}

void MainWindow::onDesignContextMenuEditZqwin(ZQWinComponentWidget *component)
{
    if (!component)
        return;
    const QString shownName
        = component->id().isEmpty() ? component->originalName() : component->id();
    QString menu = component->getProperty(QStringLiteral("designContextMenu")).toString();
    if (!editDesignContextMenu(shownName, &menu))
        return;
    component->setProperty(QStringLiteral("designContextMenu"), menu);
    if (m_zqwinCanvas)
        m_zqwinCanvas->setModified(true);
}

QString MainWindow::projectZpiSignature(const QString &projectDir)
{
    if (projectDir.isEmpty())
        return QString();
    QStringList parts {projectDir};
    for (const QString &folder : {projectDir, projectDir + QStringLiteral("/source")}) {
        const QFileInfoList entries
            = QDir(folder).entryInfoList({QStringLiteral("*.zpi")}, QDir::Files, QDir::Name);
        for (const QFileInfo &entry : entries) {
            parts << entry.absoluteFilePath() + QLatin1Char('|') + QString::number(entry.size())
                    + QLatin1Char('|') + QString::number(entry.lastModified().toMSecsSinceEpoch());
        }
    }
    // A project without declarations registers none, as no project does: opening it must not
    // rebuild the support-library panel that was just made.
    if (parts.size() == 1)
        return QString();
    return parts.join(QLatin1Char('\n'));
}

namespace {

// Appends the function names of a source: "函数 name(" without a dot in the name.
void collectFunctionNames(const QString &text, QStringList &functions)
{
    static const QRegularExpression pattern(
        QStringLiteral("函数[\\s\\t]+([^\\s\\t\\(]+)[\\s\\t]*\\("));
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QString name = it.next().captured(1).trimmed();
        if (!name.isEmpty() && !name.contains(QLatin1Char('.')) && !functions.contains(name))
            functions << name;
    }
}

QString canonicalOf(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

void MainWindow::syncProjectFunctionsToEditor()
{
    if (m_projectSymbolSyncRunning)
        return;
    m_projectSymbolSyncRunning = true;
    struct ClearFlag
    {
        bool &flag;
        ~ClearFlag() { flag = false; }
    } clearFlag {m_projectSymbolSyncRunning};

    auto *current = m_editorTabWidget
        ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
        : nullptr;
    if (!current)
        return;
    StdlibLoader &loader = StdlibLoader::instance();
    if (!loader.isLoaded())
        loader.loadAll(QString());

    QStringList functions;
    QStringList globals;
    QMap<QString, QString> globalTypes;
    QStringList constants;
    const bool hasProject = m_projectManager && m_projectManager->hasOpenProject();
    const ZQ::ProjectInfo project
        = hasProject ? m_projectManager->currentProject() : ZQ::ProjectInfo();

    // Reloading the library costs more than a frame: only when the project's .zpi commands
    // changed (another project, or a .zpi file added, removed or rewritten). The window starts
    // with none registered.
    const QString zpiSignature = hasProject ? projectZpiSignature(project.path) : QString();
    if (zpiSignature != m_zpiSignature) {
        if (hasProject)
            registerProjectZpiCommands(project.path);
        else
            clearProjectZpiCommands();
        m_zpiSignature = zpiSignature;
        if (m_commandLibrary)
            m_commandLibrary->reload();
        syncCommandNamesToEditors();
    }

    if (hasProject) {
        const bool isWin32
            = project.uiBackend.isEmpty() || project.uiBackend == QStringLiteral("win32");
        QString constCanonical;
        if (isWin32 && !project.globalConstFile.isEmpty()) {
            const QString constPath = project.path + QLatin1Char('/') + project.globalConstFile;
            constCanonical = canonicalOf(constPath);
            QString text;
            bool haveText = false;
            if (!constCanonical.isEmpty()) {
                for (int i = 0; i < m_editorTabWidget->count() && !haveText; ++i) {
                    auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
                    if (editor && !editor->filePath().isEmpty()
                        && canonicalOf(editor->filePath()) == constCanonical) {
                        text = editor->toPlainText();
                        haveText = true;
                    }
                }
            }
            if (!haveText) {
                ZQ::FileReadStatus status = ZQ::FileReadStatus::Ok;
                text = ZQ::readUtf8File(constPath, &status);
                haveText = status == ZQ::FileReadStatus::Ok;
            }
            if (haveText) {
                for (const QString &name :
                     ZQ::collectTopLevelDeclarations(text, ZQ::declarationTypeKeywords()))
                    appendIfNew(constants, name);
                std::sort(constants.begin(), constants.end(),
                          [](const QString &a, const QString &b) {
                              return QString::localeAwareCompare(a, b) < 0;
                          });
            }
        }
        const auto isConstFile = [&](const QString &path) {
            return isWin32 && !constCanonical.isEmpty() && canonicalOf(path) == constCanonical;
        };
        const auto addGlobals = [&](const QString &text, bool withTypes) {
            for (const auto &global : ZQ::collectTopLevelGlobals(text)) {
                appendIfNew(globals, global.first);
                if (withTypes && !globalTypes.contains(global.first))
                    globalTypes.insert(global.first, global.second);
            }
        };
        const QString currentPath = current->filePath().isEmpty()
            ? QString()
            : QFileInfo(current->filePath()).absoluteFilePath();
        for (const QString &entry : project.sourceFiles) {
            const QString full = project.path + QLatin1Char('/') + entry;
            if (!currentPath.isEmpty() && currentPath == QFileInfo(full).absoluteFilePath())
                continue;
            ZQ::FileReadStatus status = ZQ::FileReadStatus::Ok;
            const QString text = ZQ::readUtf8File(full, &status);
            if (status != ZQ::FileReadStatus::Ok)
                continue;
            collectFunctionNames(text, functions);
            if (!isConstFile(full))
                addGlobals(text, true);
        }
        for (int i = 0; i < m_editorTabWidget->count(); ++i) {
            auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
            if (!editor || editor == current)
                continue;
            const QString text = editor->toPlainText();
            collectFunctionNames(text, functions);
            if (editor->filePath().isEmpty() || !isConstFile(editor->filePath()))
                addGlobals(text, false);
        }
    }

    current->projectFunctionNames = functions;
    current->projectGlobalNames = globals;
    current->projectGlobalTypes = globalTypes;
    current->projectConstantNames = constants;
}

void MainWindow::scheduleSyncProjectFunctionsToEditor()
{
    QTimer::singleShot(0, this, &MainWindow::syncProjectFunctionsToEditor);
}
