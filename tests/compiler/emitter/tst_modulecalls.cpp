// Every command of a written support-library module, called the way its syntax line says:
// one Z++ call with the required arguments and one with all of them (and one by each alias),
// and every member of its library classes on a declared instance (each method called both ways,
// each property read), translated by the real translator and compiled with the module's
// runtime where a build puts it, in the runtime and declarations of a generated program, for x86
// and x64. A syntax line that promises what the runtime's C++ does not accept fails here before
// any user meets it.

#include "codegenerator.h"
#include "crossbuild.h"
#include "designprogram.h"
#include "programsections.h"
#include "runtimedriver.h"
#include "stdlibloader.h"
#include "stdlibtestsupport.h"
#include "translatedcode.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A Z++ argument of each parameter type; the arrays and byte sets are the function's locals.
QString argumentOf(const StdlibParamInfo &parameter)
{
    const QString &type = parameter.type;
    // A callback: a function the program defines (see callbackDefinition).
    if (type == QStringLiteral("函数") || parameter.name.startsWith(QLatin1Char('&')))
        return QStringLiteral("&zqt_callback");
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
    return QStringLiteral("1");
}

QString instanceOf(const QString &className)
{
    return QStringLiteral("实例") + className;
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

// The function the callbacks name: callable with no argument, with the index of a parallel loop
// and with the integers of a callback adapter, as user functions of those shapes are.
const char *const callbackDefinition = "struct ZQT_AnyCallback\n"
                                       "{\n"
                                       "    template<typename... A>\n"
                                       "    void operator()(A &&...) const {}\n"
                                       "};\n"
                                       "static const ZQT_AnyCallback zqt_callback {};\n";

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
        = {QStringLiteral("file"),     QStringLiteral("csv"),        QStringLiteral("zip"),
           QStringLiteral("crypto"),   QStringLiteral("encoding"),   QStringLiteral("json"),
           QStringLiteral("database"), QStringLiteral("pugixml"),    QStringLiteral("regex"),
           QStringLiteral("qrcode"),   QStringLiteral("system"),     QStringLiteral("sysinfo"),
           QStringLiteral("thread"),   QStringLiteral("debug"),      QStringLiteral("hotkey"),
           QStringLiteral("keyboard"), QStringLiteral("mouse"),      QStringLiteral("serial"),
           QStringLiteral("audio"),    QStringLiteral("javascript"), QStringLiteral("js_es")};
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
    for (const StdlibCommandInfo &command : m_registry->commands) {
        if (writtenModules().contains(command.library) && command.type == QLatin1String("class"))
            body += QStringLiteral("    %1 %2\n").arg(command.name, instanceOf(command.name));
    }
    for (const QString &module : writtenModules()) {
        int commands = 0;
        for (const StdlibCommandInfo &command : m_registry->commands) {
            if (command.library != module)
                continue;
            if (command.type == QLatin1String("method")) {
                ++commands;
                const QString callee = instanceOf(command.memberOf) + QLatin1Char('.')
                    + command.name.section(QLatin1Char('.'), 1);
                body += callOf(callee, command.paramSpecs, false);
                body += callOf(callee, command.paramSpecs, true);
                continue;
            }
            if (command.type == QLatin1String("property")) {
                ++commands;
                body += QStringLiteral("    输出(%1.%2)\n")
                            .arg(instanceOf(command.memberOf),
                                 command.name.section(QLatin1Char('.'), 1));
                continue;
            }
            if (!isFreeCommand(command))
                continue;
            ++commands;
            // Each line of a syntax is a form of its own.
            const QStringList forms = command.syntax.split(QLatin1Char('\n'));
            for (const QString &form : forms) {
                const QList<StdlibParamInfo> parameters
                    = StdlibTest::formParameters(command, form, forms.size() == 1);
                body += callOf(command.name, parameters, false);
                body += callOf(command.name, parameters, true);
                for (const QString &alias : command.aliases)
                    body += callOf(alias, parameters, true);
            }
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
    Win32Emitter::EmitRun run = DesignProgram::startRun(translator);
    QString unit = DesignProgram::programText(translator, run);
    const QString anchor
        = QStringLiteral("typedef std::vector<std::vector<std::vector<ZQ_Any>>> ZQ_Array3D;\n");
    const int at = unit.indexOf(anchor);
    QVERIFY(at > 0);
    unit.insert(at + anchor.size(), runtime);
    unit += QLatin1String(callbackDefinition);
    unit += QStringLiteral("\nvoid ZQT_ModuleCalls()\n{\n") + statements + QStringLiteral("}\n");
    const QString path = m_dir.filePath(QStringLiteral("modules_%1.cpp").arg(arch));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(unit.toUtf8());
    file.close();
    const ZQTest::CrossBuild check
        = ZQTest::crossSyntaxCheck({path}, arch, RuntimeDriver::scriptEngineFlags());
    QVERIFY2(check.ok, qPrintable(check.log.left(6000)));
}

QTEST_GUILESS_MAIN(TestModuleCalls)
#include "tst_modulecalls.moc"
