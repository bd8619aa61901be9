// A program of a design whose code calls a command of an external DLL library: the command's
// record (loaded from a fixture library) gives the call of the bridge, the emitter's sections
// and the runtime make the program, MinGW builds it and wine runs it against the test DLL.
// Until the build pipeline exists, the test writes the call and the entry the translator and
// the program entry will write.

#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "crossbuild.h"
#include "designprogram.h"
#include "extlib.h"
#include "identifiers.h"
#include "inspector.h"
#include "programsections.h"
#include "runtimefiles.h"
#include "stdlibloader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace TranslatorTesting;

class TestWineExtLibraryProgram : public QObject
{
    Q_OBJECT

private slots:
    void callsTheDll_data();
    void callsTheDll();
};

namespace {

bool copyFile(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The call of a DLL command as C++: its function with the DLL, the command text, the
// arguments as JSON and the entry point.
QString commandCall(const StdlibCommandInfo &command, const QString &dll, const QString &args)
{
    return QStringLiteral("%1(%2, %3, %4, %5)")
        .arg(command.cppFunction, toWideStringLiteral(dll), toWideStringLiteral(command.cmd), args,
             toWideStringLiteral(command.invoke));
}

} // namespace

void TestWineExtLibraryProgram::callsTheDll_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << QStringLiteral("x86");
    QTest::newRow("x64") << QStringLiteral("x64");
}

void TestWineExtLibraryProgram::callsTheDll()
{
    ZQ_REQUIRE_WINE();
    QFETCH(QString, arch);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    const QString library = dir.filePath(QStringLiteral("echolib"));
    QVERIFY(copyFile(QStringLiteral(ZQ_TEST_DATA_DIR "/extlibrary/commands.json"),
                     library + QStringLiteral("/commands.json")));
    const ZQTest::CrossBuild dll = ZQTest::crossCompile(
        {QStringLiteral(ZQ_SOURCE_DIR "/tests/library/data/extinvoke/echo_dll.cpp")}, arch,
        library + QStringLiteral("/bin/zqext.dll"), {QStringLiteral("-shared")});
    QVERIFY2(dll.ok, qPrintable(dll.log));

    StdlibRegistry registry;
    QVERIFY(loadExternalDllLibraries(registry, library));
    const StdlibCommandInfo echo = registry.commandInfo(u("回声"));
    const StdlibCommandInfo fail = registry.commandInfo(u("失败"));
    QCOMPARE(echo.cppFunction, QStringLiteral("ZQ_Ext_Invoke_CallText"));
    const QString dllPath = ZQTest::windowsPath(echo.dll);

    CodeGenerator translator;
    translator.addWindowSpec(
        u("主窗口"), QString(),
        {component(ZQ::Window, u("主窗口")), component(ZQ::Button, u("按钮1"))}, true, true);
    Win32Emitter::EmitRun run = DesignProgram::startRun(translator);
    run.userFunctionPrototypes = QStringLiteral("std::wstring ZQT_Answer();\n");
    run.userCodeText
        = QStringLiteral(
              "std::wstring ZQT_Answer()\n{\n"
              "    ZQ_Any args = ZQ_NewDictAny();\n"
              "    ZQ_DictSet(args, L\"0\", ZQ_Any(%1));\n"
              "    return %2;\n}\n"
              "std::wstring ZQT_Failure()\n{\n"
              "    const std::wstring result = %3;\n"
              "    return result + L\"|\" + ZQ_Ext_GetLastError();\n}\n"
              "static void ZQT_Print(const char *key, const std::wstring &value)\n{\n"
              "    const std::string line = std::string(key) + \"=\" + WideToUtf8(value) + "
              "\"\\n\";\n"
              "    std::fwrite(line.data(), 1, line.size(), stdout);\n}\n"
              "int wmain()\n{\n"
              "    _setmode(_fileno(stdout), _O_BINARY);\n"
              "    ZQT_Print(\"answer\", ZQT_Answer());\n"
              "    ZQT_Print(\"failure\", ZQT_Failure());\n"
              "    return 0;\n}\n")
              .arg(toWideStringLiteral(u("你好")),
                   commandCall(echo, dllPath, QStringLiteral("ZQ_GenerateJsonFromAny(args)")),
                   commandCall(fail, dllPath, QStringLiteral("L\"{}\"")));

    // The runtime and declarations, with the event stubs that the window runtime calls.
    QString program = DesignProgram::programText(translator, run);
    QTextStream out(&program);
    translator.emitSection(out, *Win32Emitter::programSection(58), run);
    out.flush();
    const QString source = dir.filePath(QStringLiteral("program.cpp"));
    const QString rest = dir.filePath(QStringLiteral("pending.cpp"));
    for (const auto &[path, text] :
         {std::pair<QString, QString> {source, program},
          {rest, DesignProgram::programCompletion(program).definitions}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    QStringList flags;
    for (const QString &name : Win32Emitter::runtimeLinkLibraries())
        flags << QStringLiteral("-l") + name;
    const QString exe = dir.filePath(QStringLiteral("program.exe"));
    const ZQTest::CrossBuild build = ZQTest::crossCompile({source, rest}, arch, exe, flags);
    QVERIFY2(build.ok, qPrintable(build.log));

    ZQ_REQUIRE_ARCH_RUNS(arch);
    const ZQTest::WineRun ran = ZQTest::runWindowsProgram(exe);
    QVERIFY2(ran.started && !ran.timedOut, ran.standardError.constData());
    QCOMPARE(ran.exitCode, 0);
    const QString output = QString::fromUtf8(ran.standardOutput);
    QCOMPARE(output,
             u("answer=echo:echo|{\"0\":\"你好\"}\nfailure=|DLL invoke returned error: -7\n"));
}

QTEST_GUILESS_MAIN(TestWineExtLibraryProgram)
#include "tst_wine_extlibraryprogram.moc"
