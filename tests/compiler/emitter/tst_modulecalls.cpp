// Every command of a written support-library module, called the way its syntax line says:
// one Z++ call with the required arguments and one with all of them (and one by each alias),
// and every member of its library classes on a declared instance (each method called both ways,
// each property read), translated by the real translator and compiled with the module's
// runtime where a build puts it, in the runtime and declarations of a generated program, for x86
// and x64. A syntax line that promises what the runtime's C++ does not accept fails here before
// any user meets it.

#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "crossbuild.h"
#include "designprogram.h"
#include "identifiers.h"
#include "programsections.h"
#include "runtimedriver.h"
#include "stdlibforms.h"
#include "stdlibloader.h"
#include "stdlibtestsupport.h"
#include "translatedcode.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The locals and user functions the calls pass where a value must be a variable or a
// function: arrays, byte sets, an integer whose address a method may take, an instance of each
// library class a parameter names, and callbacks of the shapes their callers call.
const char *const callbackFunctions = "函数 参数回调(整数 甲, 整数 乙) {\n}\n"
                                      "函数 参数回调三(整数 甲, 整数 乙, 整数 丙) {\n}\n"
                                      "函数 参数回调无参() {\n}\n";

QString instanceOf(const QString &className)
{
    return QStringLiteral("实例") + className;
}

// The callback a free command of the module gets: the requests of http and network call theirs
// through the HTTP adapter (three integers); threads, pools, timers and hot keys take any
// callable (see callbackDefinition()).
QString freeCallbackOf(const QString &module)
{
    return module == QLatin1String("http") || module == QLatin1String("network")
        ? QStringLiteral("参数回调三")
        : QStringLiteral("&zqt_callback");
}

// The callback a method of the class gets: a timer's and a drop's take nothing (the drop
// adapter calls the function without arguments), the others (a download's progress) two
// integers.
QString memberCallbackOf(const QString &className)
{
    if (className == QStringLiteral("定时器类") || className == QStringLiteral("拖放类"))
        return QStringLiteral("参数回调无参");
    return QStringLiteral("参数回调");
}

// A Z++ argument of each parameter type. Integers are literals for commands and a variable for
// the methods of library classes (请求A takes the address of its third).
QString argumentOf(const StdlibParamInfo &parameter, const QSet<QString> &classes,
                   const QString &callback, bool member)
{
    const QString &type = parameter.type;
    if (type == QStringLiteral("函数") || parameter.name.startsWith(QLatin1Char('&')))
        return callback;
    if (classes.contains(type))
        return instanceOf(type);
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
    return member ? QStringLiteral("参数整数") : QStringLiteral("1");
}

QString callOf(const QString &callee, const QList<StdlibParamInfo> &parameters, bool all,
               const QSet<QString> &classes, const QString &callback, bool member = false)
{
    QStringList arguments;
    for (const StdlibParamInfo &p : parameters) {
        if (p.optional && !all)
            break;
        arguments << argumentOf(p, classes, callback, member);
    }
    return QStringLiteral("    %1(%2)\n").arg(callee, arguments.join(QStringLiteral(", ")));
}

// The function the callbacks name: callable with no argument, with the index of a parallel loop
// and with the integers of a callback adapter, as user functions of those shapes are.
QString callbackDefinition()
{
    return QStringLiteral("struct ZQT_AnyCallback\n"
                          "{\n"
                          "    template<typename... A>\n"
                          "    void operator()(A &&...) const {}\n"
                          "};\n"
                          "static const ZQT_AnyCallback %1 {};\n")
        .arg(sanitizeIdentifier(QStringLiteral("zqt_callback")));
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
    static const QStringList modules = {
        QStringLiteral("file"),       QStringLiteral("csv"),           QStringLiteral("zip"),
        QStringLiteral("crypto"),     QStringLiteral("encoding"),      QStringLiteral("json"),
        QStringLiteral("database"),   QStringLiteral("pugixml"),       QStringLiteral("regex"),
        QStringLiteral("qrcode"),     QStringLiteral("system"),        QStringLiteral("sysinfo"),
        QStringLiteral("thread"),     QStringLiteral("debug"),         QStringLiteral("hotkey"),
        QStringLiteral("keyboard"),   QStringLiteral("mouse"),         QStringLiteral("serial"),
        QStringLiteral("audio"),      QStringLiteral("network"),       QStringLiteral("http"),
        QStringLiteral("classes"),    QStringLiteral("contextmenu"),   QStringLiteral("dragdrop"),
        QStringLiteral("balloon"),    QStringLiteral("tray"),          QStringLiteral("winapi"),
        QStringLiteral("subclass"),   QStringLiteral("image_convert"), QStringLiteral("layout"),
        QStringLiteral("javascript"), QStringLiteral("js_es")};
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

    QString body = QStringLiteral(
        "    数组 参数数组\n    二维数组 参数表\n    字节集 参数字节集\n    整数 参数整数 = 1\n");
    QSet<QString> modules;
    QSet<QString> classes;
    // The translator's route for library-class methods comes with its own issue; until it is in
    // the tree the members are left out (a method call would name the member untranslated).
    QString probeProblems;
    const bool routed
        = RuntimeDriver::translateFunctionBody(
              QStringLiteral("函数 f() {\n    HTTP类 h\n    h.设置超时(1)\n}\n"), &probeProblems)
              .contains(QLatin1String("h.setTimeout(1)"));
    if (!routed)
        qWarning("library-class members left out: the translator does not route their calls yet");
    for (const StdlibCommandInfo &command : m_registry->commands) {
        if (writtenModules().contains(command.library) && command.type == QLatin1String("class")) {
            classes.insert(command.name);
            body += QStringLiteral("    %1 %2\n").arg(command.name, instanceOf(command.name));
        }
    }
    for (const QString &module : writtenModules()) {
        int commands = 0;
        for (const StdlibCommandInfo &command : m_registry->commands) {
            if (command.library != module)
                continue;
            if (command.type == QLatin1String("method") && routed) {
                ++commands;
                const QString callee = instanceOf(command.memberOf) + QLatin1Char('.')
                    + command.name.section(QLatin1Char('.'), 1);
                const QString callback = memberCallbackOf(command.memberOf);
                body += callOf(callee, command.paramSpecs, false, classes, callback, true);
                body += callOf(callee, command.paramSpecs, true, classes, callback, true);
                continue;
            }
            if (command.type == QLatin1String("property") && routed) {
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
            const QString callback = freeCallbackOf(module);
            const QStringList forms = command.syntax.split(QLatin1Char('\n'));
            for (const QString &form : forms) {
                const QList<StdlibParamInfo> parameters
                    = StdlibTest::formParameters(command, form, forms.size() == 1);
                body += callOf(command.name, parameters, false, classes, callback);
                body += callOf(command.name, parameters, true, classes, callback);
                for (const QString &alias : command.aliases)
                    body += callOf(alias, parameters, true, classes, callback);
            }
        }
        QVERIFY2(commands > 0 || (!routed && module == QLatin1String("classes")),
                 qPrintable(module));
        modules.insert(module);
    }
    QString problems;
    const QString statements = RuntimeDriver::translateFunctionBody(
        QStringLiteral("函数 被测() {\n") + body + QStringLiteral("}\n")
            + QString::fromUtf8(callbackFunctions),
        &problems);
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
    // The callbacks as the translator declares such user functions.
    unit += callbackDefinition();
    unit += QStringLiteral("\nvoid %1(intptr_t, intptr_t) {}\nvoid %2(intptr_t, intptr_t, "
                           "intptr_t) {}\nvoid %3() {}\n")
                .arg(sanitizeIdentifier(QStringLiteral("参数回调")),
                     sanitizeIdentifier(QStringLiteral("参数回调三")),
                     sanitizeIdentifier(QStringLiteral("参数回调无参")));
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
