// The project tree's file operations: new files and folders in a resource folder, resources
// copied in, source files renamed, removed from the project or deleted, resources renamed or
// deleted, windows renamed or deleted, and the project's output folder emptied. Each asks
// through the prompt service, checks the answer, changes the disk and, where the file belongs to
// the project record, the project model, then rebuilds the tree.

#include "mainwindow.h"

#include "codeeditor.h"
#include "designcanvas.h"
#include "filepaths.h"
#include "projectmanager.h"
#include "projectnames.h"
#include "projecttree.h"
#include "prompts.h"
#include "savefile.h"
#include "zqwindesigncanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

bool hasSeparator(const QString &name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
}

// The refusal text of a new file name, "" when it may be used: no separator (it would move the
// file out of its folder) and no control character (as names of projects and windows).
QString fileNameProblem(const QString &name, const QString &separatorText)
{
    if (hasSeparator(name))
        return separatorText;
    if (!ZQ::isSafePathSegment(name))
        return QStringLiteral("文件名不能包含控制字符");
    return QString();
}

bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Copies source over target without ever leaving target half written or gone: the copy goes to
// a temporary file beside the target, which replaces it only once complete. A source that cannot
// be read leaves the target as it was.
bool replaceWithCopy(const QString &source, const QString &target)
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    constexpr qint64 chunkBytes = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(chunkBytes);
        if (in.error() != QFileDevice::NoError || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return ZQ::commitSaveFile(out);
}

// Asks a name for an entry of a resource folder: trimmed; false when cancelled or empty, and
// (after the warning failureTitle / separatorText) when it holds a path separator.
bool askResourceName(QWidget *parent, const QString &title, const QString &label,
                     const QString &initial, const QString &failureTitle,
                     const QString &separatorText, QString *name)
{
    ZQ::TextInputRequest request;
    request.title = title;
    request.label = label;
    request.text = initial;
    QString answer;
    if (!ZQ::prompts().getText(parent, request, &answer) || answer.trimmed().isEmpty())
        return false;
    *name = answer.trimmed();
    const QString problem = fileNameProblem(*name, separatorText);
    if (problem.isEmpty())
        return true;
    ZQ::showMessage(parent, QMessageBox::Warning, failureTitle, problem);
    return false;
}

} // namespace

bool MainWindow::askProjectFileText(const QString &title, const QString &label,
                                    const QString &initial, QString *answer)
{
    ZQ::TextInputRequest request;
    request.title = title;
    request.label = label;
    request.text = initial;
    return ZQ::prompts().getText(this, request, answer);
}

bool MainWindow::confirmFileOperation(const QString &title, const QString &text)
{
    return ZQ::askYesNoQuestion(this, title, text, QMessageBox::No) == QMessageBox::Yes;
}

bool MainWindow::insideActiveProject(const QString &title, const QStringList &paths)
{
    const QString project = activeProjectFolder();
    for (const QString &path : paths) {
        if (!ZQ::isInsideProjectFolder(project, path)) {
            showWarningMessage(title,
                               QStringLiteral("%1 不在项目文件夹内，为免改动项目以外的文件，已拒绝")
                                   .arg(QDir::toNativeSeparators(path)));
            return false;
        }
    }
    return true;
}

void MainWindow::createResourceFile(QString resourceFolder)
{
    if (resourceFolder.isEmpty()
        || !insideActiveProject(QStringLiteral("新建失败"),
                                {resourceFolder + QStringLiteral("/new.txt")}))
        return;
    QDir(resourceFolder).mkpath(QStringLiteral("."));
    QString name;
    if (!askResourceName(this, QStringLiteral("新建文件"), QStringLiteral("文件名:"),
                         QStringLiteral("new.txt"), QStringLiteral("新建失败"),
                         QStringLiteral("文件名不能包含路径分隔符"), &name))
        return;
    const QString target = QDir(resourceFolder).absoluteFilePath(name);
    if (!insideActiveProject(QStringLiteral("新建失败"), {target}))
        return;
    if (entryExists(target)) {
        showWarningMessage(QStringLiteral("新建失败"),
                           QStringLiteral("文件已存在: %1").arg(target));
        return;
    }
    // NewOnly: a link that appeared under the name in the meantime is not followed.
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        showWarningMessage(QStringLiteral("新建失败"), file.errorString());
        return;
    }
    file.close();
    refreshProjectTree(m_projectManager->currentProject());
}

void MainWindow::createResourceSubfolder(QString resourceFolder)
{
    if (resourceFolder.isEmpty())
        return;
    QString name;
    if (!askResourceName(this, QStringLiteral("新建目录"), QStringLiteral("目录名:"), QString(),
                         QStringLiteral("新建失败"), QStringLiteral("目录名不能包含路径分隔符"),
                         &name)
        || !insideActiveProject(QStringLiteral("新建失败"),
                                {QDir(resourceFolder).absoluteFilePath(name)}))
        return;
    if (!QDir(resourceFolder).mkpath(name)) {
        showWarningMessage(QStringLiteral("新建失败"), QStringLiteral("无法创建目录"));
        return;
    }
    refreshProjectTree(m_projectManager->currentProject());
}

void MainWindow::addResourceFiles(QString resourceFolder)
{
    if (resourceFolder.isEmpty())
        return;
    const QStringList chosen = ZQ::prompts().getOpenFileNames(
        this, QStringLiteral("添加资源文件"), QString(),
        QStringLiteral("所有文件(*.*);;图片文件 (*.png *.jpg *.jpeg *.ico *.bmp *.gif *.webp);;"
                       "音频文件 (*.wav *.mp3)"));
    if (chosen.isEmpty()
        || !insideActiveProject(QStringLiteral("添加失败"),
                                {resourceFolder + QStringLiteral("/new.txt")}))
        return;
    const QDir folder(resourceFolder);
    folder.mkpath(QStringLiteral("."));
    for (const QString &source : chosen) {
        const QString target = folder.absoluteFilePath(QFileInfo(source).fileName());
        if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
            continue;
        // A file of the same name is replaced without asking; a failed copy keeps it.
        replaceWithCopy(source, target);
    }
    refreshProjectTree(m_projectManager->currentProject());
}

void MainWindow::renameSourceFile(QString filePath)
{
    const QFileInfo file(filePath);
    QString name;
    if (!askProjectFileText(QStringLiteral("重命名文件"), QStringLiteral("新文件名:"),
                            file.fileName(), &name)
        || name.isEmpty() || name == file.fileName())
        return;
    // "../x.zc" would move the file out of its folder, or out of the project.
    const QString problem = fileNameProblem(name, QStringLiteral("文件名不能包含路径分隔符"));
    if (!problem.isEmpty()) {
        showWarningMessage(QStringLiteral("重命名失败"), problem);
        return;
    }
    const QString newPath = file.absolutePath() + QLatin1Char('/') + name;
    if (!insideActiveProject(QStringLiteral("重命名失败"), {filePath, newPath}))
        return;
    if (!QFile::rename(filePath, newPath))
        return;
    m_projectManager->renameFile(filePath, newPath);
    refreshProjectTree(m_projectManager->currentProject());
    // An open tab follows the file: left on the old name, its next save would bring the old
    // file back while the project builds the new one.
    for (int i = 0; m_editorTabWidget && i < m_editorTabWidget->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (editor && ZQ::sameFilePath(editor->filePath(), filePath))
            editor->setFilePath(QDir::cleanPath(QFileInfo(newPath).absoluteFilePath()));
    }
    refreshEditorTabTitles();
    updateWindowTitle();
}

void MainWindow::removeSourceFileFromProject(QString filePath)
{
    if (!confirmFileOperation(
            QStringLiteral("移除文件"),
            QStringLiteral("确定要从项目中移除此文件吗？\n\n文件将保留在磁盘上。")))
        return;
    m_projectManager->removeFile(filePath);
    refreshProjectTree(m_projectManager->currentProject());
    closeEditorTabForFile(filePath);
}

void MainWindow::deleteSourceFile(QString filePath, QTreeWidgetItem *item)
{
    QString file = filePath;
    const QFileInfo given(filePath);
    if (filePath.isEmpty() || given.isDir() || !given.exists()) {
        // A node that stores its folder names its file by its text.
        const QString text = item ? item->text(0) : QString();
        const QString nodePath = item ? item->data(0, ProjectTree::PathRole).toString() : QString();
        const QString folder = activeProjectFolder();
        if (QFileInfo(nodePath).isDir() && !text.isEmpty() && !folder.isEmpty()) {
            const QString name = ProjectTree::fileNameOfItemText(text);
            const QString inSource = folder + QStringLiteral("/source/") + name;
            const QString inProject = folder + QLatin1Char('/') + name;
            if (QFileInfo::exists(inSource))
                file = inSource;
            else if (QFileInfo::exists(inProject))
                file = inProject;
        }
        if (!nodePath.isEmpty() && QFileInfo(nodePath).isFile())
            file = nodePath;
    }
    // The file is found before the question, so that the question names what goes.
    if (!confirmFileOperation(QStringLiteral("删除文件"),
                              QStringLiteral("确定要永久删除此文件吗？\n%1\n\n此操作不可恢复。")
                                  .arg(QDir::toNativeSeparators(
                                      QDir::cleanPath(QFileInfo(file).absoluteFilePath())))))
        return;
    const QFileInfo target(file);
    if (!target.exists()) {
        showWarningMessage(QStringLiteral("删除失败"), QStringLiteral("文件不存在: %1").arg(file));
        return;
    }
    if (!insideActiveProject(QStringLiteral("删除失败"), {file}))
        return;
    if (target.isDir()) {
        showWarningMessage(QStringLiteral("删除失败"),
                           QStringLiteral("无法删除目录，请选择具体的文件: %1").arg(file));
        return;
    }
    QFile disk(file);
    if (!disk.remove()) {
        showWarningMessage(
            QStringLiteral("删除失败"),
            QStringLiteral("无法删除文件: %1\n\n错误: %2").arg(file, disk.errorString()));
        return;
    }
    m_projectManager->removeFile(file);
    refreshProjectTree(m_projectManager->currentProject());
    closeEditorTabForFile(file);
    statusBar()->showMessage(QStringLiteral("已删除文件: %1").arg(target.fileName()), 3000);
}

void MainWindow::renameResourceFile(QString filePath)
{
    const QFileInfo file(filePath);
    QString name;
    if (!askResourceName(this, QStringLiteral("重命名资源"), QStringLiteral("新文件名:"),
                         file.fileName(), QStringLiteral("重命名失败"),
                         QStringLiteral("文件名不能包含路径分隔符"), &name)
        || name == file.fileName())
        return;
    const QString target = file.absoluteDir().absoluteFilePath(name);
    if (!insideActiveProject(QStringLiteral("重命名失败"), {filePath, target}))
        return;
    if (entryExists(target)) {
        showWarningMessage(QStringLiteral("重命名失败"), QStringLiteral("目标文件已存在"));
        return;
    }
    if (!QFile::rename(filePath, target)) {
        showWarningMessage(QStringLiteral("重命名失败"), QStringLiteral("无法重命名文件"));
        return;
    }
    refreshProjectTree(m_projectManager->currentProject());
    closeEditorTabForFile(filePath);
}

void MainWindow::deleteResourceFile(QString filePath)
{
    if (!confirmFileOperation(QStringLiteral("删除资源"),
                              QStringLiteral("确定要删除该资源文件吗？\n%1").arg(filePath))
        || !insideActiveProject(QStringLiteral("删除失败"), {filePath}))
        return;
    QFile::remove(filePath);
    refreshProjectTree(m_projectManager->currentProject());
    closeEditorTabForFile(filePath);
}

void MainWindow::renameWindowFromTree(QString windowName)
{
    QString name;
    if (!askProjectFileText(QStringLiteral("重命名窗口"), QStringLiteral("新窗口名称"), windowName,
                            &name)
        || name.isEmpty() || name == windowName)
        return;
    const ZQ::ProjectInfo before = m_projectManager->currentProject();
    const QString extension = ProjectManager::windowFileExtension(before.uiBackend);
    const QString oldFile = before.path + QStringLiteral("/ui/") + windowName + extension;
    if (!m_projectManager->renameWindow(windowName, name))
        return;
    // A designer showing the window follows its file, so that its next save lands there.
    const QString newFile = before.path + QStringLiteral("/ui/") + name + extension;
    if (m_designCanvas && ZQ::sameFilePath(m_designCanvas->filePath(), oldFile))
        m_designCanvas->setFilePath(newFile);
    if (m_zqwinCanvas && ZQ::sameFilePath(m_zqwinCanvas->filePath(), oldFile))
        m_zqwinCanvas->setFilePath(newFile);
    // So does a tab of its code file, which the project renamed with it.
    const QString oldCode
        = before.path + QStringLiteral("/source/") + windowName + QStringLiteral(".zc");
    const QString newCode = before.path + QStringLiteral("/source/") + name + QStringLiteral(".zc");
    for (int i = 0;
         m_editorTabWidget && QFileInfo::exists(newCode) && i < m_editorTabWidget->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (editor && ZQ::sameFilePath(editor->filePath(), oldCode))
            editor->setFilePath(newCode);
    }
    refreshEditorTabTitles();
    updateWindowTitle();
    refreshProjectTree(m_projectManager->currentProject());
}

void MainWindow::deleteWindowFromTree(QString windowName)
{
    if (!confirmFileOperation(
            QStringLiteral("删除窗口"),
            QStringLiteral("确定要删除窗口 \"%1\" 吗？\n\n这将同时删除界面文件和代码文件，"
                           "此操作不可恢复。")
                .arg(windowName)))
        return;
    if (m_projectManager->removeWindow(windowName))
        refreshProjectTree(m_projectManager->currentProject());
}

void MainWindow::cleanProjectOutputFolder()
{
    const QString project = activeProjectFolder();
    if (project.isEmpty())
        return;
    const QString folder = project + QStringLiteral("/output");
    const QFileInfo output(folder);
    if (!output.exists())
        return;
    // Emptying a link would empty the folder it points to, wherever that is.
    if (output.isSymLink() || !output.isDir() || !ZQ::isInsideProjectFolder(project, folder)) {
        showWarningMessage(
            QStringLiteral("清理失败"),
            QStringLiteral("输出目录不是项目内的普通文件夹，未清理: %1").arg(folder));
        return;
    }
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    statusBar()->showMessage(QStringLiteral("已清理输出目录"), 3000);
}
