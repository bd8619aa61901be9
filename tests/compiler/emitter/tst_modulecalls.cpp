// Every command of a written support-library module, called the way its syntax line says:
// one Z++ call with the required arguments and one with all of them (and one by each alias),
// translated by the real translator and compiled with the module's runtime where a build puts
// it, in the runtime and declarations of a generated program, for x86 and x64. A syntax line that
// promises what the runtime's C++ does not accept fails here before any user meets it.

#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "crossbuild.h"
#include "designprogram.h"
#include "programsections.h"
#include "runtimedriver.h"
#include "stdlibloader.h"
#include "translatedcode.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A Z++ argument of each parameter type; the arrays and byte sets are the function's locals.
QString argumentOf(const StdlibParamInfo &parameter)
{
    const QString &type = parameter.type;
    if (type == QStringLiteral("文本"))
        return QStringLiteral("\"a\"");
    if (type == QStringLiteral("小数") || type == QStringLiteral("双浮点"))
        return QStringLiteral("1.5");
    if (type == QStringLiteral("逻辑"))
        return QStringLiteral("真");
    if (type == QStringLiteral("数组"))
        return QStringLiteral("参数数组");
    if (type == QStringLiteral("二维数组"))
        return QStringLiteral("参数表");
    if (type == QStringLiteral("字节集"))
        return QStringLiteral("参数字节集");
    if (type == QStringLiteral("函数"))
        return QStringLiteral("zqtCallback"); // defined by the test's unit for any arguments
    return QStringLiteral("1");
}

QString callOf(const QString &name, const QList<StdlibParamInfo> &parameters, bool all)
{
    QStringList arguments;
    for (const StdlibParamInfo &p : parameters) {
        if (p.optional && !all)
            break;
        arguments << argumentOf(p);
    }
    return QStringLiteral("    %1(%2)\n").arg(name, arguments.join(QStringLiteral(", ")));
}

bool isFreeCommand(const StdlibCommandInfo &command)
{
    return command.type.isEmpty() && !command.name.startsWith(QLatin1Char('#'))
        && command.cppFunction.startsWith(QLatin1String("ZQ_"));
}

} // namespace

class TestModuleCalls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void callsCompile_data();
    void callsCompile();

private:
    std::shared_ptr<const StdlibRegistry> m_registry;
    QTemporaryDir m_dir;
};

void TestModuleCalls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    StdlibLoader &loader = StdlibLoader::instance();
    loader.setDeveloperFolderSearch(false);
    loader.loadAll(QStringLiteral(ZQ_TEST_DATA_DIR "/no-stdlib-folder"));
    m_registry = loader.snapshot();
}

// The modules whose runtime is written; the others come with their issues.
const QStringList &writtenModules()
{
    static const QStringList modules
        = {QStringLiteral("file"),     QStringLiteral("csv"),           QStringLiteral("zip"),
           QStringLiteral("crypto"),   QStringLiteral("encoding"),      QStringLiteral("json"),
           QStringLiteral("database"), QStringLiteral("pugixml"),       QStringLiteral("regex"),
           QStringLiteral("qrcode"),   QStringLiteral("contextmenu"),   QStringLiteral("dragdrop"),
           QStringLiteral("balloon"),  QStringLiteral("tray"),          QStringLiteral("winapi"),
           QStringLiteral("subclass"), QStringLiteral("image_convert"), QStringLiteral("layout")};
    return modules;
}

void TestModuleCalls::callsCompile_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << QStringLiteral("x86");
    QTest::newRow("x64") << QStringLiteral("x64");
}

// All modules in one program, as a program using them all gets them: their runtimes also have
// to stand beside each other.
void TestModuleCalls::callsCompile()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);

    QString body
        = QStringLiteral("    数组 参数数组\n    二维数组 参数表\n    字节集 参数字节集\n");
    QSet<QString> modules;
    for (const QString &module : writtenModules()) {
        int commands = 0;
        for (const StdlibCommandInfo &command : m_registry->commands) {
            if (command.library != module || !isFreeCommand(command))
                continue;
            ++commands;
            body += callOf(command.name, command.paramSpecs, false);
            body += callOf(command.name, command.paramSpecs, true);
            for (const QString &alias : command.aliases)
                body += callOf(alias, command.paramSpecs, true);
        }
        QVERIFY2(commands > 0, qPrintable(module));
        modules.insert(module);
    }
    QString problems;
    const QString statements = RuntimeDriver::translateFunctionBody(
        QStringLiteral("函数 被测() {\n") + body + QStringLiteral("}\n"), &problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    for (const StdlibCommandInfo &command : m_registry->commands) {
        if (modules.contains(command.library) && isFreeCommand(command))
            QVERIFY2(
                statements.contains(command.cppFunction + QLatin1Char('(')),
                qPrintable(command.name + QStringLiteral(" does not call ") + command.cppFunction));
    }

    // The program's runtime and declarations, with the modules' runtime where the build puts
    // it (after the array types), and the calls after them, where user code stands.
    const QString runtime = m_registry->buildRuntimeSource({}, modules);
    CodeGenerator translator;
    // A tree view in the design: winapi's window-hierarchy command fills one with the
    // framework's tree-view function, which only a design with tree views brings.
    translator.setMainWindowComponents(
        {TranslatorTesting::component(ZQ::Window, QStringLiteral("主窗口")),
         TranslatorTesting::component(ZQ::TreeView, QStringLiteral("树形框1"))});
    Win32Emitter::EmitRun run = DesignProgram::startRun(translator);
    QString unit = DesignProgram::programText(translator, run);
    const QString anchor
        = QStringLiteral("typedef std::vector<std::vector<std::vector<ZQ_Any>>> ZQ_Array3D;\n");
    const int at = unit.indexOf(anchor);
    QVERIFY(at > 0);
    unit.insert(at + anchor.size(), runtime);
    unit += QStringLiteral("\ntemplate<typename... T>\nvoid zqtCallback(T...)\n{\n}\n");
    unit += QStringLiteral("\nvoid ZQT_ModuleCalls()\n{\n") + statements + QStringLiteral("}\n");
    const QString path = m_dir.filePath(QStringLiteral("modules_%1.cpp").arg(arch));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(unit.toUtf8());
    file.close();
    const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck({path}, arch);
    QVERIFY2(check.ok, qPrintable(check.log.left(6000)));
}

QTEST_GUILESS_MAIN(TestModuleCalls)
#include "tst_modulecalls.moc"
