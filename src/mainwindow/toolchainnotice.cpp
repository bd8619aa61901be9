/*
 * Builds the Chinese rich-text hint on getting a compile tool chain; the platform the program is
 * built for picks the wording.
 */
#include "toolchainnotice.h"

QString toolChainNoticeText(const QString &downloadUrl)
{
#ifdef Q_OS_WIN
    // Escaped because the address lands both inside the href attribute and as link text; one arg
    // call fills both %1 places.
    const QString url = downloadUrl.toHtmlEscaped();
    return QStringLiteral(
               "<b>未检测到内置编译工具链</b>（Zelqora 根目录下无 <code>toolchain</code> "
               "文件夹）。<br><br>① 请打开官网下载 <b>toolchain.zip</b> "
               "并解压到程序根目录：")
        + QStringLiteral("<a href=\"%1\">%1</a>").arg(url)
        + QStringLiteral("<br>② 或安装 <b>Visual Studio 2019 / 2022</b> "
                         "并勾选「使用 C++ 的桌面开发」。");
#else
    Q_UNUSED(downloadUrl)
    return QStringLiteral("<b>未找到可用的编译工具链</b>：MSVC 只能在 Windows 上使用；本机用 MinGW "
                          "交叉编译器编译（由 <code>bash scripts/setup.sh</code> "
                          "安装）。请在「编译 → 编译设置」中把编译器改为 MinGW。");
#endif
}
