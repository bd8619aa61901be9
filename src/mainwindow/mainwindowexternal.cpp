// External DLL libraries from the main tool bar: a folder with a commands.json is registered
// where it lies (nothing is copied), and loaded ones are unloaded from a list. The support
// library tree follows both.

#include "mainwindow.h"

#include "apppaths.h"
#include "commandlibrary.h"
#include "externallibrarydialog.h"
#include "extlib.h"
#include "prompts.h"
#include "stdlibloader.h"

#include <QFileInfo>

namespace {

// The loader's libraries, loaded first when nothing has loaded them yet.
void ensureLibrariesLoaded()
{
    StdlibLoader &loader = StdlibLoader::instance();
    if (!loader.isLoaded())
        loader.loadAll(QString());
}

} // namespace

void MainWindow::onLoadExternalDllLibrary()
{
    const QString applicationFolder = ZQ::applicationDirPath();
    const QString extdlls = applicationFolder + QStringLiteral("/extdlls");
    const QString start = QFileInfo(extdlls).isDir() ? extdlls : applicationFolder;
    const QString folder = ZQ::prompts().getExistingDirectory(
        this, QStringLiteral("选择外部 DLL 扩展库目录"), start);
    if (folder.isEmpty())
        return;
    ensureLibrariesLoaded();
    if (!loadExternalDllLibraries(folder)) {
        ZQ::showMessage(
            this, QMessageBox::Warning, QStringLiteral("加载失败"),
            QStringLiteral("该目录未找到可用的 commands.json，或解析失败。\n\n目录：\n%1")
                .arg(folder));
        return;
    }
    if (m_commandLibrary)
        m_commandLibrary->reload();
    ZQ::showMessage(
        this, QMessageBox::Information, QStringLiteral("加载成功"),
        QStringLiteral("外部 DLL 扩展库已加载，并已加入支持库树。\n\n目录：\n%1").arg(folder));
}

void MainWindow::onUnloadExternalDllLibrary()
{
    ensureLibrariesLoaded();
    const QList<StdlibLibraryInfo> libraries = externalLibraries();
    const QString title = QStringLiteral("卸载外部DLL");
    if (libraries.isEmpty()) {
        ZQ::showMessage(this, QMessageBox::Information, title,
                        QStringLiteral("当前没有已加载的外部 DLL 扩展库。"));
        return;
    }
    ExternalLibraryDialog dialog(libraries, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList keys = dialog.selectedKeys();
    const QStringList texts = dialog.selectedTexts();
    if (keys.isEmpty()) {
        ZQ::showMessage(this, QMessageBox::Information, title,
                        QStringLiteral("未选择任何扩展库。"));
        return;
    }
    int unloaded = 0;
    QStringList failed;
    for (int i = 0; i < keys.size(); ++i) {
        if (unloadExternalLibrary(keys.at(i)))
            ++unloaded;
        else
            failed << texts.at(i);
    }
    if (m_commandLibrary)
        m_commandLibrary->reload();
    if (failed.isEmpty()) {
        ZQ::showMessage(this, QMessageBox::Information, QStringLiteral("卸载完成"),
                        QStringLiteral("已卸载 %1 个外部 DLL 扩展库。").arg(unloaded));
    } else {
        ZQ::showMessage(this, QMessageBox::Warning, QStringLiteral("卸载部分失败"),
                        QStringLiteral("已卸载 %1 个。\n失败项：\n%2")
                            .arg(unloaded)
                            .arg(failed.join(QLatin1Char('\n'))));
    }
}
