// The menu designer's icons: an icon is made only from an image registered in the project's
// resources. The chosen image becomes a small bitmap in the project's "resource" folder, which
// either travels beside the built program or is compiled into it under its embed id.

#include "contextmenudesignerdialog.h"

#include "contextmenudocument.h"
#include "menubitmap.h"
#include "prompts.h"
#include "savefile.h"
#include "systemcolours.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUuid>

namespace {

QString resourceFolder(const QString &projectDir)
{
    return projectDir + QStringLiteral("/resource");
}

// Whether the project-relative form of a path stays inside the project folder.
bool staysInside(const QString &relative)
{
    return !QDir::isAbsolutePath(relative) && relative != QLatin1String("..")
        && !relative.startsWith(QLatin1String("../"));
}

} // namespace

QString pickProjectResourceImage(QWidget *parent, const QString &projectDir,
                                 const QStringList &images)
{
    if (images.isEmpty())
        return QString();
    const QDir project(projectDir);
    ZQ::ListChoiceRequest request;
    request.title = QStringLiteral("工程资源图片");
    request.label
        = QStringLiteral("以下为工程「资源」中的可用图片（栅格图）。若列表为空，请先在工程"
                         "管理器「资源」中导入或添加图片。");
    request.iconSize = QSize(40, 40);
    request.dialogSize = QSize(480, 380);
    for (const QString &path : images) {
        const QString absolute = project.absoluteFilePath(path);
        if (!QFileInfo(absolute).isFile())
            continue;
        ZQ::ListChoiceEntry entry;
        entry.text = path;
        const QImage image(absolute);
        if (!image.isNull())
            entry.icon = QIcon(QPixmap::fromImage(
                image.scaled(request.iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        request.entries.append(entry);
    }
    if (request.entries.isEmpty()) {
        showMenuWarningMessage(
            parent, QStringLiteral("无可用图片"),
            QStringLiteral("资源列表中的图片在磁盘上不存在或路径无效，请检查工程目录。"));
        return QString();
    }
    const int chosen = ZQ::prompts().chooseListItem(parent, request);
    if (chosen < 0)
        return QString();
    return QDir::cleanPath(project.absoluteFilePath(request.entries.at(chosen).text));
}

void ContextMenuDesignerDialog::onChooseIcon()
{
    QTreeWidgetItem *row = currentItemRow();
    if (!row)
        return;
    QVariantMap node = row->data(0, Qt::UserRole).toMap();
    if (m_iconModeCombo->currentData().toString() == QLatin1String("none")) {
        // The item asks for an icon: the resource mode stays even when no image is chosen.
        {
            const QSignalBlocker blocker(m_iconModeCombo);
            m_iconModeCombo->setCurrentIndex(m_iconModeCombo->findData(QStringLiteral("resource")));
        }
        QVariantMap icon = node.value(QStringLiteral("icon")).toMap();
        icon.insert(QStringLiteral("mode"), QStringLiteral("resource"));
        node.insert(QStringLiteral("icon"), icon);
        refreshRow(row, node);
    }
    if (m_resourceImages.isEmpty()) {
        showMenuInfoMessage(
            this, QStringLiteral("无资源图片"),
            QStringLiteral("请先在工程管理器「资源」中导入或添加图片文件，再为右键菜单"
                           "选择图标。\n（所有组件与窗口的右键菜单共用同一份工程资源"
                           "列表。）"));
        return;
    }
    const QString chosen = pickProjectResourceImage(this, m_projectDir, m_resourceImages);
    if (chosen.isEmpty())
        return;
    const QString relative = QDir::cleanPath(QDir(m_projectDir).relativeFilePath(chosen));
    const QString mode = m_iconModeCombo->currentData().toString();
    const bool embed = mode == QLatin1String("embed");
    QString fileName;
    int embedId = 0;
    if (!generateMenuBitmap(chosen, embed, &fileName, embed ? &embedId : nullptr)) {
        showMenuWarningMessage(
            this, QString(),
            QStringLiteral("无法生成菜单用图标，请确认所选文件为有效图片且工程路径可写。"));
        return;
    }
    QVariantMap icon {{QStringLiteral("mode"), mode},
                      {QStringLiteral("fileName"), fileName},
                      {QStringLiteral("sourcePath"), chosen},
                      {QStringLiteral("sourceResource"), relative}};
    if (embed)
        icon.insert(QStringLiteral("embedId"), embedId);
    // The row may have been refreshed above: read its node again.
    node = row->data(0, Qt::UserRole).toMap();
    node.insert(QStringLiteral("icon"), icon);
    refreshRow(row, node);
    m_iconSourceEdit->setText(relative);
}

bool ContextMenuDesignerDialog::generateMenuBitmap(const QString &sourcePath, bool embed,
                                                   QString *fileName, int *embedId)
{
    if (m_projectDir.isEmpty() || !QFileInfo(m_projectDir).isDir())
        return false;
    const QString folder = resourceFolder(m_projectDir);
    if (!QDir().mkpath(folder))
        return false;
    const QImage source(sourcePath);
    if (source.isNull())
        return false;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int side = menuBitmapSide(screen ? screen->devicePixelRatio() : 0);
    const QImage bitmap
        = menuBitmapImage(source, side, QColor::fromRgb(ZQPlatform::menuBackgroundRgb()));

    QString part;
    if (embed) {
        const int id = nextEmbedId();
        // Bitmap resource ids are 16-bit.
        if (id > ZQ::contextMenuEmbedIdMax)
            return false;
        if (embedId)
            *embedId = id;
        part = QString::number(id);
    } else {
        part = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    }
    const QString name = ZQ::contextMenuBitmapFileName(m_safeName, part);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !bitmap.save(&buffer, "BMP")
        || !ZQ::saveFileWhole(folder + QLatin1Char('/') + name, bytes))
        return false;
    *fileName = name;
    return true;
}

int ContextMenuDesignerDialog::nextEmbedId() const
{
    // A built program holds one bitmap per id, whichever window's menu it belongs to: the ids
    // of the project's other menus are known by their bitmaps' file names.
    int highest = qMax(ZQ::contextMenuEmbedIdBase,
                       ZQ::highestContextMenuBitmapId(resourceFolder(m_projectDir)));
    QTreeWidgetItemIterator it(m_menuTree);
    for (; *it; ++it) {
        const QVariantMap icon
            = (*it)->data(0, Qt::UserRole).toMap().value(QStringLiteral("icon")).toMap();
        highest = qMax(highest, icon.value(QStringLiteral("embedId")).toInt());
    }
    return highest + 1;
}

void ContextMenuDesignerDialog::onImportResourceImage()
{
    const QStringList files = ZQ::prompts().getOpenFileNames(
        this, QStringLiteral("导入资源图片"), m_projectDir,
        QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.ico);;所有文件 (*.*)"));
    if (files.isEmpty())
        return;
    const QDir project(QFileInfo(m_projectDir).absoluteFilePath());
    int available = 0;
    for (const QString &file : files) {
        const QFileInfo info(file);
        QString relative = QDir::cleanPath(project.relativeFilePath(info.absoluteFilePath()));
        // A path that merely begins with the project folder's text (a sibling folder "Demo2"
        // of "Demo") lies outside it.
        if (!staysInside(relative)) {
            const QString folder = resourceFolder(project.path());
            const QString target = folder + QLatin1Char('/') + info.fileName();
            relative = QStringLiteral("resource/") + info.fileName();
            if (!QFileInfo::exists(target)
                && (!QDir().mkpath(folder) || !QFile::copy(info.absoluteFilePath(), target))) {
                showMenuWarningMessage(
                    this, QStringLiteral("导入失败"),
                    QStringLiteral("无法将文件复制到工程目录：%1").arg(info.fileName()));
                continue;
            }
        }
        if (ZQ::isMenuIconImageFile(relative) && !m_resourceImages.contains(relative)) {
            m_resourceImages.append(relative);
            emit resourceImageImported(relative);
        }
        if (m_resourceImages.contains(relative))
            ++available;
    }
    if (!m_resourceImages.isEmpty())
        showMenuInfoMessage(
            this, QStringLiteral("导入完成"),
            QStringLiteral("已导入 %1 张图片到工程资源。现在可以点击「浏览资源图片」为"
                           "菜单项选择图标。")
                .arg(available));
}

bool ContextMenuDesignerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_iconSourceEdit && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_iconModeCombo->isEnabled()) {
        onChooseIcon();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
