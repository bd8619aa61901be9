#include <QCoreApplication>
#include <QTextStream>

// Until the main window lands the executable only says so; the libraries it links are built
// and tested in full.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Zelqora"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0.0"));
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    out << QStringLiteral("Zelqora 2.0.0.0：主窗口尚未实现。已构建的部分：") << '\n'
        << QStringLiteral("  翻译与构建管线的库（词法、语法、支持库、语义检查等）及其测试。") << '\n'
        << QStringLiteral("  运行全部测试：bash scripts/test.sh") << '\n';
    return 0;
}
