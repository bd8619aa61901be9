// The project tree's double-click (also the "打开" entries of its right-click menu): a node's
// path is completed and resolved against the open projects, the project owning the file becomes
// the active one, and the file opens by its kind: code in an editor tab, a window file in its
// designer, a resource picture in a preview tab of its own.

#include "mainwindow.h"

#include "designcanvas.h"
#include "projectmanager.h"
#include "projecttree.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace ProjectTree;

namespace {

const char previewKeyProperty[] = "zq_tab_key";

// A picture is decoded whole: one whose header asks for more than this is not loaded.
constexpr qint64 maxPreviewPixels = 100'000'000;

bool endsWithAny(const QString &path, std::initializer_list<const char *> suffixes)
{
    for (const char *suffix : suffixes) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isCodeFile(const QString &path)
{
    return endsWithAny(path, {".zc", ".zq", ".zpp", ".zpi"});
}

bool isPreviewableImage(const QString &path)
{
    static const QStringList suffixes
        = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
           QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("webp"),
           QStringLiteral("ico")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

// The path of a node that stores none: a window group's design file, or a file of the source
// folder named by its text ("" when neither applies).
QString completedItemPath(const QTreeWidgetItem *item, const QString &kind)
{
    if (kind == QLatin1String(kindWindowGroup)) {
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem *child = item->child(i);
            if (child->data(0, KindRole).toString() == QLatin1String(kindWindowFile))
                return child->data(0, PathRole).toString();
        }
    }
    const QTreeWidgetItem *parent = item->parent();
    if (!parent || parent->text(0) != QStringLiteral("源代码"))
        return QString();
    QString folder;
    for (const QTreeWidgetItem *at = parent; at; at = at->parent()) {
        if (at->data(0, KindRole).toString() == QLatin1String(kindProjectRoot)) {
            folder = QDir::cleanPath(at->data(0, PathRole).toString());
            break;
        }
    }
    const QString name = fileNameOfItemText(item->text(0));
    if (folder.isEmpty() || !isCodeFile(name))
        return QString();
    const QString inSource = folder + QStringLiteral("/source/") + name;
    return QFileInfo::exists(inSource) ? inSource : folder + QLatin1Char('/') + name;
}

} // namespace

void MainWindow::onProjectItemDoubleClicked(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column)
    if (!item)
        return;
    const QString kind = item->data(0, KindRole).toString();
    QString path = item->data(0, PathRole).toString();
    if (kind == QLatin1String(kindResourceFolder)) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    if (kind == QLatin1String(kindProjectRoot))
        return;
    if (path.isEmpty())
        path = completedItemPath(item, kind);
    if (path.isEmpty())
        return;
    // From here on the item may be gone: a change of the active project rebuilds the tree.
    path = resolveProjectTreePath(QDir::cleanPath(path));
    openProjectTreeFile(path, kind == QLatin1String(kindResourceFile));
}

QString MainWindow::resolveProjectTreePath(const QString &path)
{
    const QStringList open = m_projectManager->openProjectPaths();
    if (QDir::isRelativePath(path)) {
        for (const QString &folder : open) {
            const QString candidate = QDir::cleanPath(
                QFileInfo(QDir(folder).absoluteFilePath(path)).absoluteFilePath());
            if (!QFileInfo::exists(candidate))
                continue;
            if (open.size() > 1)
                m_projectManager->setActiveProject(folder);
            return candidate;
        }
        if (!m_projectManager->hasOpenProject())
            return path;
        return QDir::cleanPath(
            QFileInfo(QDir(m_projectManager->currentProjectPath()).absoluteFilePath(path))
                .absoluteFilePath());
    }
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (open.size() > 1) {
        // The folder as a whole path segment: /T/Proj does not own /T/Project2/a.zc.
        const QString owner = projectPathForFile(absolute);
        if (!owner.isEmpty())
            m_projectManager->setActiveProject(owner);
    }
    return absolute;
}

void MainWindow::openProjectTreeFile(const QString &path, bool isResource)
{
    const QString name = QFileInfo(path).fileName();
    if (isResource && isPreviewableImage(path)) {
        showResourcePreview(path);
        return;
    }
    if (endsWithAny(path, {".zui", ".zqwin"})) {
        openUiFileInDesigner(path);
        return;
    }
    if (endsWithAny(path, {".xml"})) {
        const QString backend = m_projectManager->hasOpenProject()
            ? m_projectManager->currentProject().uiBackend
            : QString();
        if (backend == QLatin1String("dezu") || backend == QLatin1String("d2dwin")) {
            openUiFileInDesigner(path);
            return;
        }
        if (m_centralTabWidget)
            m_centralTabWidget->setCurrentIndex(0);
        openFile(path);
        statusBar()->showMessage(QStringLiteral("已打开 %1").arg(name), 3000);
        return;
    }
    if (isCodeFile(path)) {
        // The design shown is written first; when it cannot be, nothing opens (a companion
        // design would take its canvas) and the failure is shown once.
        if (m_designCanvas && m_designCanvas->isModified() && !m_designCanvas->filePath().isEmpty()
            && !m_designCanvas->saveCurrentFile()) {
            reportDesignSaveFailure(m_designCanvas->filePath(), m_designCanvas->lastError());
            return;
        }
        if (m_centralTabWidget)
            m_centralTabWidget->setCurrentIndex(0);
        openFile(path);
        statusBar()->showMessage(QStringLiteral("已加载代码: %1").arg(name), 3000);
        return;
    }
    if (QFileInfo(path).isDir()) {
        showWarningMessage(
            QStringLiteral("提示"),
            QStringLiteral("所选为文件夹。若要将某文件夹设为活动项目，请在项目树中右键该项目选择"
                           "「设为活动项目」。"));
        return;
    }
    openFile(path);
}

void MainWindow::showResourcePreview(const QString &path)
{
    if (!m_editorTabWidget)
        return;
    const QFileInfo file(path);
    const QString absolute = file.absoluteFilePath();
    const QString key = QStringLiteral("resource-preview:") + absolute;
    for (int i = 0; i < m_editorTabWidget->count(); ++i) {
        if (m_editorTabWidget->widget(i)->property(previewKeyProperty).toString() == key) {
            m_editorTabWidget->setCurrentIndex(i);
            return;
        }
    }

    // Only a regular file is read (a FIFO named like a picture would block the window), and
    // only when its header asks for a size the window can afford.
    QPixmap pixmap;
    const QSize declared = QImageReader(absolute).size();
    const bool affordable = !declared.isValid()
        || qint64(declared.width()) * qint64(declared.height()) <= maxPreviewPixels;
    if (file.isFile() && affordable) {
        if (file.suffix().toLower() == QLatin1String("ico"))
            pixmap = QIcon(absolute).pixmap(QSize(256, 256), QIcon::Normal, QIcon::Off);
        else
            pixmap.load(absolute);
    }
    if (pixmap.isNull()) {
        showWarningMessage(QStringLiteral("提示"), QStringLiteral("无法预览该图片：%1").arg(path));
        return;
    }

    auto *label = new QLabel;
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    label->setBackgroundRole(QPalette::Base);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    label->adjustSize();
    auto *area = new QScrollArea;
    area->setWidget(label);
    area->setWidgetResizable(false);
    area->setProperty(previewKeyProperty, key);
    area->setToolTip(
        QStringLiteral("%1\n%2 x %3").arg(path).arg(pixmap.width()).arg(pixmap.height()));
    const int index = m_editorTabWidget->addTab(area, QIcon(absolute), file.fileName());
    m_editorTabWidget->setCurrentIndex(index);
    statusBar()->showMessage(QStringLiteral("已预览资源图片: %1").arg(file.fileName()), 3000);
}
