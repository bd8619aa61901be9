#include "apppaths.h"
#include "scriptedpromptservice.h"
#include "settingsdialog.h"
#include "settingsdialogtesting.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using SettingsDialogTesting::buttonWithText;
using ZQTest::ScriptedPromptService;

namespace {

const char notFound[] = "<b style='color: #f44336;'>✗ 未找到编译器</b><br>"
                        "<span style='color: #aaa;'>请运行 bash scripts/setup.sh 安装 MinGW "
                        "交叉编译器与 wine</span>";

bool makeStandIn(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\nexit 0\n") > 0
        && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString statusOf(const SettingsDialog &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("compilerStatusLabel"))->text();
}

} // namespace

class TestSettingsCompilerPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolchainStatus_data();
    void toolchainStatus();
    void detectKeepsTheFieldAndRefreshesTheStatus();
    void msvcPathLabel();

private:
    // Puts only dir on PATH.
    void usePath(const QString &dir) { qputenv("PATH", QFile::encodeName(dir)); }

    QTemporaryDir m_appDir;
    QByteArray m_path;
};

void TestSettingsCompilerPage::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    ZQ::setApplicationDirPathForTests(m_appDir.path());
    m_path = qgetenv("PATH");
}

void TestSettingsCompilerPage::init()
{
    QFile::remove(ZQ::settingsIniPath());
}

void TestSettingsCompilerPage::cleanup()
{
    qputenv("PATH", m_path);
}

void TestSettingsCompilerPage::toolchainStatus_data()
{
    QTest::addColumn<QString>("folder"); // the tool folder below the temporary one
    QTest::addColumn<QStringList>("tools"); // the stand-ins placed there
    QTest::addColumn<QString>("status"); // "%1": the tool folder as the label shows it

    const QStringList compilers = {"i686-w64-mingw32-g++-posix", "i686-w64-mingw32-windres",
                                   "x86_64-w64-mingw32-g++-posix", "x86_64-w64-mingw32-windres"};
    const QStringList launchers = {"setsid", "wine", "wineboot", "wineserver", "xvfb-run"};
    QTest::newRow("both compilers and wine")
        << "bin" << compilers + launchers
        << "<b style='color: #4CAF50;'>✓ MinGW 交叉编译器</b><br><span style='color: #aaa;'>"
           "x86: %1/i686-w64-mingw32-g++-posix<br>x64: %1/x86_64-w64-mingw32-g++-posix<br>"
           "wine: 可运行编译出的程序</span>";
    QTest::newRow("both compilers, no wine")
        << "bin" << compilers
        << "<b style='color: #4CAF50;'>✓ MinGW 交叉编译器</b><br><span style='color: #aaa;'>"
           "x86: %1/i686-w64-mingw32-g++-posix<br>x64: %1/x86_64-w64-mingw32-g++-posix<br>"
           "缺少 setsid, wine, wineboot, wineserver, xvfb-run：编译出的程序无法在本机运行</span>";
    // A compiler without its resource compiler builds nothing.
    QTest::newRow("x64 only")
        << "bin"
        << QStringList {"i686-w64-mingw32-g++-posix", "x86_64-w64-mingw32-g++-posix",
                        "x86_64-w64-mingw32-windres"}
            + launchers
        << "<b style='color: #4CAF50;'>✓ MinGW 交叉编译器</b><br><span style='color: #aaa;'>"
           "x86: 未找到<br>x64: %1/x86_64-w64-mingw32-g++-posix<br>"
           "wine: 可运行编译出的程序</span>";
    QTest::newRow("folder that looks like markup")
        << "<i>tools & co" << compilers + launchers
        << "<b style='color: #4CAF50;'>✓ MinGW 交叉编译器</b><br><span style='color: #aaa;'>"
           "x86: %1/i686-w64-mingw32-g++-posix<br>x64: %1/x86_64-w64-mingw32-g++-posix<br>"
           "wine: 可运行编译出的程序</span>";
    QTest::newRow("empty folder") << "bin" << QStringList() << QString::fromUtf8(notFound);
    QTest::newRow("wine without compilers") << "bin" << launchers << QString::fromUtf8(notFound);
}

void TestSettingsCompilerPage::toolchainStatus()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, tools);
    QFETCH(QString, status);
    QTemporaryDir temporary;
    const QString dir = temporary.filePath(folder);
    QVERIFY(QDir().mkpath(dir));
    for (const QString &tool : tools)
        QVERIFY(makeStandIn(dir + QLatin1Char('/') + tool));
    usePath(dir);

    SettingsDialog dialog;
    QCOMPARE(statusOf(dialog),
             status.contains(QLatin1String("%1")) ? status.arg(dir.toHtmlEscaped()) : status);
    QVERIFY(!statusOf(dialog).contains(QLatin1String("<i>")));
}

void TestSettingsCompilerPage::detectKeepsTheFieldAndRefreshesTheStatus()
{
    QTemporaryDir temporary;
    usePath(temporary.path());
    QSettings(ZQ::settingsIniPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("Compiler/msvcPath"), QStringLiteral("D:/VS/Build"));

    ScriptedPromptService prompts;
    SettingsDialog dialog;
    QCOMPARE(statusOf(dialog), QString::fromUtf8(notFound));
    // The status follows the machine only when asked.
    for (const char *tool : {"i686-w64-mingw32-g++-posix", "i686-w64-mingw32-windres"})
        QVERIFY(makeStandIn(temporary.filePath(QLatin1String(tool))));
    QCOMPARE(statusOf(dialog), QString::fromUtf8(notFound));

    prompts.answerButton(QMessageBox::Ok);
    buttonWithText(dialog, QStringLiteral("自动检测"))->click();
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("检测结果"));
    QCOMPARE(prompts.questions().at(0).text,
             QStringLiteral("MSVC 只能在 Windows 上使用；本机用 MinGW 交叉编译器编译。"));
    QCOMPARE(prompts.questions().at(0).icon, QMessageBox::Information);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("msvcPathEdit"))->text(),
             QStringLiteral("D:/VS/Build"));
    QVERIFY(statusOf(dialog).startsWith(QStringLiteral("<b style='color: #4CAF50;'>✓ MinGW")));
    QVERIFY(statusOf(dialog).contains(QStringLiteral("x64: 未找到")));
}

void TestSettingsCompilerPage::msvcPathLabel()
{
    ScriptedPromptService prompts;
    SettingsDialog dialog;
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("msvcPathEdit"));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("msvcPathLabel"));
    QCOMPARE(edit->placeholderText(), QStringLiteral("留空则自动检测"));
    const QString empty = QStringLiteral("当前路径：未填写。编译时将按「编译器状态」自动选用内置 "
                                         "toolchain 或本机 Visual Studio。");
    QCOMPARE(label->text(), empty);

    // Blanks count as empty in the label, and are stored as typed.
    edit->setText(QStringLiteral("   "));
    QCOMPARE(label->text(), empty);
    edit->setText(QStringLiteral(" C:/VS <2022>/Build "));
    QCOMPARE(label->text(),
             QStringLiteral("当前路径（将用于查找 vcvars64.bat）：\nC:/VS <2022>/Build"));

    // A cancelled folder choice changes nothing; a chosen one replaces the text.
    QPushButton *browse = buttonWithText(dialog, QStringLiteral("浏览..."));
    prompts.answerPath(ScriptedPromptService::Kind::Folder, QString());
    browse->click();
    QCOMPARE(edit->text(), QStringLiteral(" C:/VS <2022>/Build "));
    prompts.answerPath(ScriptedPromptService::Kind::Folder, QStringLiteral("/opt/vc"));
    browse->click();
    QCOMPARE(prompts.questions().at(1).title, QStringLiteral("选择MSVC路径"));
    QCOMPARE(prompts.questions().at(1).initial, QString());
    QCOMPARE(edit->text(), QStringLiteral("/opt/vc"));
    QCOMPARE(label->text(), QStringLiteral("当前路径（将用于查找 vcvars64.bat）：\n/opt/vc"));

    edit->setText(QStringLiteral("  "));
    dialog.onApply();
    QCOMPARE(QSettings(ZQ::settingsIniPath(), QSettings::IniFormat)
                 .value(QStringLiteral("Compiler/msvcPath"))
                 .toString(),
             QStringLiteral("  "));
}

QTEST_MAIN(TestSettingsCompilerPage)

#include "tst_settings_compiler_page.moc"
