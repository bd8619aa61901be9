// The Visual Studio environment capture with a stand-in cmd.exe on PATH: it keeps the batch
// file it was given, prints a recorded printout of `set` and exits with the code the test asks
// for (or sleeps).

#include "buildfiles.h"
#include "compiler.h"
#include "msvcstandins.h"
#include "processoutput.h"
#include "vcvarscapture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>

using BuildTest::readAll;
using BuildTest::writeFile;

namespace {

// ZQ_TEST_DATA_DIR is a string literal set by the build and is joined with "/msvc" at compile
// time.
const QString dataDir = QStringLiteral(ZQ_TEST_DATA_DIR "/msvc");

} // namespace

class TestVcvarsCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void callLine_data();
    void callLine();
    void parsesTheRecordedPrintout();
    void localCodePageFirst();
    void failures_data();
    void failures();
    void stopEndsTheCapture();
    void toolOnPath_data();
    void toolOnPath();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    bool capture(const QString &arch, const QString &script, QProcessEnvironment *env,
                 QString *error, const VcvarsCaptureOptions &options = {});

    QTemporaryDir m_dir;
    QByteArray m_path;
};

void TestVcvarsCapture::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = qgetenv("PATH");
    MsvcTest::writeCmdStandIn(path(QStringLiteral("bin")));
    qputenv("PATH", path(QStringLiteral("bin")).toUtf8() + ':' + m_path);
    qputenv("ZQT_CMD_RECORD", path(QStringLiteral("batch.txt")).toUtf8());
    writeFile(path(QStringLiteral("VS/vcvars64.bat")), "@echo off\r\n");
}

void TestVcvarsCapture::init()
{
    qputenv("ZQT_CMD_OUTPUT", (dataDir + QStringLiteral("/vcvars_set.txt")).toUtf8());
    qunsetenv("ZQT_CMD_EXIT");
    qunsetenv("ZQT_CMD_SLEEP");
    // Otherwise a capture that started nothing could be compared with the batch file of the test
    // before.
    QFile::remove(path(QStringLiteral("batch.txt")));
}

void TestVcvarsCapture::cleanupTestCase()
{
    qputenv("PATH", m_path);
    // Repeated here because localCodePageFirst() returns before its own reset when its capture
    // fails.
    ZQPlatform::setLocalCodePageForTests(nullptr);
}

bool TestVcvarsCapture::capture(const QString &arch, const QString &script,
                                QProcessEnvironment *env, QString *error,
                                const VcvarsCaptureOptions &options)
{
    return captureVcvarsEnvironment(arch, script, env, error, options);
}

void TestVcvarsCapture::callLine_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("script"); // planted below the test folder
    QTest::addColumn<bool>("withVcvarsall");
    QTest::addColumn<QString>("called"); // the call line's target and argument

    // For x86 the script found may be the 64-bit one, so vcvarsall.bat beside it is called with
    // the architecture instead.
    QTest::newRow("x86 with a 64-bit script beside vcvarsall.bat")
        << "x86"
        << "2022/Professional/VC/Auxiliary/Build/vcvars64.bat" << true
        << "\"@/2022/Professional/VC/Auxiliary/Build/vcvarsall.bat\" x86";
    // The script's name is matched without regard to case.
    QTest::newRow("x86 in upper case letters")
        << "x86"
        << "2022/Community/VC/Auxiliary/Build/VCVARS32.BAT" << true
        << "\"@/2022/Community/VC/Auxiliary/Build/vcvarsall.bat\" x86";
    // With no vcvarsall.bat to turn to, the given script is called as it is, without an argument.
    QTest::newRow("x86 without vcvarsall.bat")
        << "x86"
        << "2019/Community/VC/Auxiliary/Build/vcvars64.bat" << false
        << "\"@/2019/Community/VC/Auxiliary/Build/"
           "vcvars64.bat\"";
    // For x64 the script already fits, so vcvarsall.bat is passed over although it is there.
    QTest::newRow("x64 with a 64-bit script")
        << "x64"
        << "2022/Enterprise/VC/Auxiliary/Build/vcvars64.bat" << true
        << "\"@/2022/Enterprise/VC/Auxiliary/Build/vcvars64.bat\"";
    // A script of another name gets the architecture as its argument for x86, and none for x64.
    QTest::newRow("x86 with setenv.bat")
        << "x86"
        << "toolchain/setenv.bat" << false << "\"@/toolchain/setenv.bat\" x86";
    QTest::newRow("x64 with setenv.bat")
        << "x64"
        << "toolchain/setenv.bat" << false << "\"@/toolchain/setenv.bat\"";
}

void TestVcvarsCapture::callLine()
{
    QFETCH(QString, arch);
    QFETCH(QString, script);
    QFETCH(bool, withVcvarsall);
    QFETCH(QString, called);
    const QString planted = path(QStringLiteral("calls/") + script);
    writeFile(planted, "@echo off\r\n");
    // The planted files stay in m_dir for the whole run. Rows with and without vcvarsall.bat use
    // different folders, so none sees the file of another.
    if (withVcvarsall)
        writeFile(QFileInfo(planted).absolutePath() + QStringLiteral("/vcvarsall.bat"), "");
    QProcessEnvironment env;
    QString error;
    QVERIFY2(capture(arch, planted, &env, &error), qPrintable(error));
    // Done before the batch text is put together, since the replacement would otherwise also hit
    // the "@" of "@echo off".
    called.replace(QLatin1Char('@'), path(QStringLiteral("calls")));
    // Without "call" cmd would not come back from the script, and "set" would never print the
    // variables it made.
    QCOMPARE(QString::fromUtf8(readAll(path(QStringLiteral("batch.txt")))),
             QStringLiteral("@echo off\r\ncall ") + called + QStringLiteral("\r\nset\r\n"));
}

void TestVcvarsCapture::parsesTheRecordedPrintout()
{
    QProcessEnvironment env;
    // A successful capture replaces the environment and does not merge into it, so this name must
    // be gone from the list below.
    env.insert(QStringLiteral("LEFT_OVER"), QStringLiteral("from before"));
    QString error;
    QVERIFY2(capture(QStringLiteral("x64"), path(QStringLiteral("VS/vcvars64.bat")), &env, &error),
             qPrintable(error));
    QStringList names = env.keys();
    names.sort();
    // Sorted by character code: "PROMPT" comes before "Path" because 'R' is less than 'a', and '_'
    // follows the capitals.
    QCOMPARE(names,
             (QStringList {"ALLUSERSPROFILE", "INCLUDE", "LIB", "PROMPT", "Path",
                           "VSCMD_ARG_TGT_ARCH", "_MSVC_TOOLS"}));
    QCOMPARE(env.value(QStringLiteral("Path")),
             QStringLiteral("C:\\Program Files\\Microsoft Visual Studio\\2022\\Community\\VC\\"
                            "Tools\\MSVC\\14.38.33130\\bin\\HostX64\\x64;C:\\Windows\\system32"));
    // Split at the first '=' only, with the blanks at both ends of the value kept.
    QCOMPARE(env.value(QStringLiteral("_MSVC_TOOLS")), QStringLiteral(" a=b=c "));
    QCOMPARE(env.value(QStringLiteral("VSCMD_ARG_TGT_ARCH")), QStringLiteral("x64"));
    QCOMPARE(env.value(QStringLiteral("PROMPT")), QStringLiteral("$G")); // the later line
}

void TestVcvarsCapture::localCodePageFirst()
{
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    QVERIFY(gbk);
    ZQPlatform::setLocalCodePageForTests(gbk);
    // Encoded as GBK, so a reader that took the bytes for UTF-8 would not get the title back.
    writeFile(path(QStringLiteral("gbk_set.txt")),
              gbk->fromUnicode(QStringLiteral("VSLANG=2052\r\nZQ_TITLE=开发人员命令提示\r\n")));
    qputenv("ZQT_CMD_OUTPUT", path(QStringLiteral("gbk_set.txt")).toUtf8());
    QProcessEnvironment env;
    QString error;
    QVERIFY2(capture(QStringLiteral("x64"), path(QStringLiteral("VS/vcvars64.bat")), &env, &error),
             qPrintable(error));
    ZQPlatform::setLocalCodePageForTests(nullptr);
    QCOMPARE(env.value(QStringLiteral("ZQ_TITLE")), QStringLiteral("开发人员命令提示"));
}

void TestVcvarsCapture::failures_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<QByteArray>("sleep");
    QTest::addColumn<bool>("withCmd");
    QTest::addColumn<QString>("error");

    const QString vcvars = QStringLiteral("VS/vcvars64.bat");
    // An empty path gives the same message as a file that is missing.
    QTest::newRow("no script") << QString() << QByteArray() << QByteArray() << true
                               << "vcvars 脚本不存在";
    QTest::newRow("missing script")
        << "VS/vcvars32.bat" << QByteArray() << QByteArray() << true << "vcvars 脚本不存在";
    QTest::newRow("no cmd.exe") << vcvars << QByteArray() << QByteArray() << false
                                << "无法启动 cmd 初始化 VS 环境";
    QTest::newRow("exit code") << vcvars << QByteArray("3") << QByteArray() << true
                               << QStringLiteral("退出码 3：") + QString(1500, QLatin1Char('x'));
    QTest::newRow("time-out") << vcvars << QByteArray() << QByteArray("30") << true
                              << "vcvars 执行超时";
}

void TestVcvarsCapture::failures()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, exitCode);
    QFETCH(QByteArray, sleep);
    QFETCH(bool, withCmd);
    QFETCH(QString, error);
    writeFile(path(QStringLiteral("long.txt")), QByteArray(2000, 'x'));
    qputenv("ZQT_CMD_OUTPUT", path(QStringLiteral("long.txt")).toUtf8());
    // Set only when the row asks for it; init() has already removed both variables.
    if (!exitCode.isEmpty())
        qputenv("ZQT_CMD_EXIT", exitCode);
    if (!sleep.isEmpty())
        qputenv("ZQT_CMD_SLEEP", sleep);
    if (!withCmd)
        qputenv("PATH", m_path);
    QProcessEnvironment env;
    // A failed capture must leave the caller's environment untouched, so this entry has to be the
    // only one afterwards.
    env.insert(QStringLiteral("KEPT"), QStringLiteral("1"));
    VcvarsCaptureOptions options;
    options.finishTimeoutMs = 500; // the time-out row sleeps 30 s
    options.sliceMs = 50;
    QString text;
    // path() would turn an empty name into the path of the test folder itself, and the row would
    // no longer test an empty script.
    const bool ok = capture(QStringLiteral("x64"), script.isEmpty() ? script : path(script), &env,
                            &text, options);
    // Before the checks, because a failing one returns at once and init() does not restore PATH.
    qputenv("PATH", path(QStringLiteral("bin")).toUtf8() + ':' + m_path);
    QVERIFY(!ok);
    QCOMPARE(text, error);
    QCOMPARE(env.keys(), QStringList {QStringLiteral("KEPT")});
}

void TestVcvarsCapture::stopEndsTheCapture()
{
    // The controller's Stop reaches a capture that waits for a script that never ends: the
    // wait lets the timer's call in, and the killed capture fails at once.
    qputenv("ZQT_CMD_SLEEP", "60");
    Compiler controller;
    VcvarsCaptureOptions options;
    options.sliceMs = 50;
    // Hands the running process to the controller, which gives stop() something to kill.
    options.watch = [&controller](QProcess *process) { controller.watchToolProcess(process); };
    // Fires while capture() is still waiting on this same thread, so it can only run if the wait
    // processes events.
    QTimer::singleShot(300, &controller, [&controller] { controller.stop(); });
    QProcessEnvironment env;
    QString error;
    QVERIFY(!capture(QStringLiteral("x64"), path(QStringLiteral("VS/vcvars64.bat")), &env, &error,
                     options));
    // A text of its own, so a stop can be told from a time-out and from a bad exit code.
    QCOMPARE(error, QStringLiteral("vcvars 执行被中止"));
}

void TestVcvarsCapture::toolOnPath_data()
{
    QTest::addColumn<QString>("pathValue"); // "@" is the test folder
    QTest::addColumn<QString>("expected");
    // The empty parts and the folder without the tool are skipped, the quotes are taken off, and
    // "quoted" wins over "plain" because it comes first.
    QTest::newRow("first folder that has it, after an empty part and a quoted one")
        << ";@/none;;\"@/quoted\";@/plain"
        << "@/quoted/cl.exe";
    QTest::newRow("blanks around a part") << "  @/plain  ;@/quoted"
                                          << "@/plain/cl.exe";
    // A part of one single quote has no closing partner; it must yield no folder and no match.
    QTest::newRow("only a quote") << "\";@/none" << QString();
    QTest::newRow("nowhere") << "@/none;@/bin" << QString();
}

void TestVcvarsCapture::toolOnPath()
{
    QFETCH(QString, pathValue);
    QFETCH(QString, expected);
    // Both files exist in all rows, so the order of the parts alone decides which is found.
    writeFile(path(QStringLiteral("quoted/cl.exe")), "");
    writeFile(path(QStringLiteral("plain/cl.exe")), "");
    QVERIFY(QDir().mkpath(path(QStringLiteral("none"))));
    pathValue.replace(QLatin1Char('@'), m_dir.path());
    expected.replace(QLatin1Char('@'), m_dir.path());
    // The parts are separated by ';' as on Windows, whatever the platform the test runs on.
    QCOMPARE(findToolOnPath(QStringLiteral("cl.exe"), pathValue),
             QDir::toNativeSeparators(expected));
}

QTEST_GUILESS_MAIN(TestVcvarsCapture)
#include "tst_vcvarscapture.moc"
