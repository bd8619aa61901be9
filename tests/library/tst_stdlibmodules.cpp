// The command tables of the shipped support-library modules against their runtimes: every
// module whose commands.json has commands reads in strict mode, binds every command explicitly,
// names functions that its runtime (or the generated framework) defines or declares, and writes
// syntax lines whose shortest and fullest calls the call validation accepts and whose optional
// parameters are those the translator's default-argument table fills in. A module joins these
// checks with its first command; its row in completeModules() fixes its command count once it
// is complete.

#include "stdlibforms.h"
#include "stdlibloader.h"
#include "stdlibtestsupport.h"
#include "stdlibvalidate.h"
#include "tablefile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// The modules written so far, with the number of commands of the module table.
const QMap<QString, int> &completeModules()
{
    static const QMap<QString, int> modules = {
        {QStringLiteral("file"), 42},          {QStringLiteral("csv"), 13},
        {QStringLiteral("zip"), 10},           {QStringLiteral("crypto"), 14},
        {QStringLiteral("encoding"), 36},      {QStringLiteral("json"), 35},
        {QStringLiteral("database"), 48},      {QStringLiteral("pugixml"), 19},
        {QStringLiteral("regex"), 30},         {QStringLiteral("qrcode"), 1},
        {QStringLiteral("system"), 30},        {QStringLiteral("sysinfo"), 14},
        {QStringLiteral("thread"), 41},        {QStringLiteral("debug"), 36},
        {QStringLiteral("hotkey"), 3},         {QStringLiteral("keyboard"), 10},
        {QStringLiteral("mouse"), 24},         {QStringLiteral("serial"), 10},
        {QStringLiteral("audio"), 11},         {QStringLiteral("network"), 50},
        {QStringLiteral("http"), 51},          {QStringLiteral("classes"), 111},
        {QStringLiteral("contextmenu"), 8},    {QStringLiteral("dragdrop"), 21},
        {QStringLiteral("balloon"), 2},        {QStringLiteral("tray"), 4},
        {QStringLiteral("winapi"), 87},        {QStringLiteral("subclass"), 40},
        {QStringLiteral("image_convert"), 18}, {QStringLiteral("layout"), 19},
        {QStringLiteral("javascript"), 14},    {QStringLiteral("js_es"), 27},
    };
    return modules;
}

QJsonArray rawCommands(const QString &module)
{
    QFile file(QStringLiteral(":/stdlib/%1/commands.json").arg(module));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

bool isFreeCommand(const StdlibCommandInfo &command)
{
    return command.type != QLatin1String("class") && command.type != QLatin1String("method")
        && command.type != QLatin1String("property") && !command.name.startsWith(QLatin1Char('#'));
}

// A call of `function` with `count` arguments, as generated code writes it.
QString callText(const QString &function, int count)
{
    QStringList arguments;
    for (int i = 0; i < count; ++i)
        arguments << QStringLiteral("a%1").arg(i);
    return QStringLiteral("    %1(%2);\n").arg(function, arguments.join(QStringLiteral(", ")));
}

} // namespace

class TestStdlibModules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandTables_data();
    void commandTables();
    void routedNamesAreModuleCommands_data();
    void routedNamesAreModuleCommands();

private:
    std::shared_ptr<const StdlibRegistry> m_registry;
    QMap<QString, QStringList> m_defaults; // the translator's default-argument table
    QStringList m_loadLog;
};

void TestStdlibModules::initTestCase()
{
    // Strict mode is read once per process, on the first parse.
    qputenv("ZPP_STRICT_STDLIB_JSON", "1");
    QVERIFY(isStrictStdlibJson());
    StdlibTest::LogCapture log;
    StdlibLoader &loader = StdlibLoader::instance();
    loader.setDeveloperFolderSearch(false);
    loader.setExternalLibraryStep({});
    loader.setProjectDeclarationStep({});
    loader.loadAll(QStringLiteral(ZQ_TEST_DATA_DIR "/no-stdlib-folder"));
    m_registry = loader.snapshot();
    m_loadLog = log.lines();

    bool ok = false;
    const QList<QStringList> rows = ZQ::readTableRows(
        QStringLiteral(ZQ_SOURCE_DIR "/resources/compiler/default_arguments.tsv"), &ok);
    QVERIFY(ok);
    for (const QStringList &row : rows) {
        if (!row.isEmpty())
            m_defaults.insert(row.first(), row.mid(1));
    }
}

void TestStdlibModules::commandTables_data()
{
    QTest::addColumn<QString>("module");
    for (const QString &module : StdlibLoader::builtinModuleKeys()) {
        if (!rawCommands(module).isEmpty() || completeModules().contains(module))
            QTest::newRow(qPrintable(module)) << module;
    }
}

void TestStdlibModules::commandTables()
{
    QFETCH(QString, module);
    const QString path = QStringLiteral(":/stdlib/%1/commands.json").arg(module);
    QList<StdlibCommandInfo> parsed;
    QVERIFY2(StdlibLoader::parseCommandsJson(path, module, QString(), parsed),
             "strict mode rejects the table");
    const QJsonArray raw = rawCommands(module);
    QCOMPARE(parsed.size(), raw.size());
    if (completeModules().contains(module))
        QCOMPARE(parsed.size(), completeModules().value(module));

    // Each name (command or alias) given once within the table, and each command registered
    // under its own name: no duplicate within the shipped modules.
    QSet<QString> names;
    for (const QJsonValue &value : raw) {
        const QJsonObject object = value.toObject();
        QStringList own {object.value(QStringLiteral("name")).toString()};
        for (const QJsonValue &alias : object.value(QStringLiteral("aliases")).toArray())
            own << alias.toString();
        for (const QString &name : qAsConst(own)) {
            QVERIFY2(!names.contains(name), qPrintable(name + QStringLiteral(" is given twice")));
            names.insert(name);
        }
    }
    for (const QString &line : m_loadLog) {
        QVERIFY2(!(line.contains(QLatin1String("duplicate command name"))
                   && line.contains(QStringLiteral("newLib=") + module)),
                 qPrintable(line));
    }

    const StdlibLibraryInfo library = m_registry->libraries.value(module);
    QMultiMap<QString, RuntimeSignature> own;
    for (const RuntimeSignature &s : parseRuntimeSignatures(library.runtimeCode))
        own.insert(s.name, s);
    const QMultiMap<QString, RuntimeSignature> framework = frameworkRuntimeFunctions();
    // A module whose runtime is not written yet (it defines no function) is held to its table's
    // form only.
    const bool written = completeModules().contains(module) || !own.isEmpty();
    QStringList problems;
    for (int i = 0; i < parsed.size(); ++i) {
        const StdlibCommandInfo &command = parsed.at(i);
        const QJsonObject object = raw.at(i).toObject();
        if (!isFreeCommand(command))
            continue;
        const QString function = object.value(QStringLiteral("cppFunction")).toString();
        if (function.isEmpty() || function != command.cppFunction) {
            problems << command.name + QStringLiteral(": no explicit cppFunction");
            continue;
        }
        if (!written)
            continue;
        if (!own.contains(function) && !framework.contains(function)) {
            problems << command.name + QStringLiteral(": ") + function
                    + QStringLiteral(" is defined neither by the runtime nor by the framework");
            continue;
        }
        // Each line of a syntax is a form of its own.
        const QStringList forms = command.syntax.split(QLatin1Char('\n'));
        for (const QString &form : forms) {
            const QList<StdlibParamInfo> parameters
                = StdlibTest::formParameters(command, form, forms.size() == 1);
            int required = 0;
            for (const StdlibParamInfo &p : parameters)
                required += p.optional ? 0 : 1;
            const int full = parameters.size();
            // The shortest call as the translator writes it: the default-argument table fills
            // in the trailing parameters it has defaults for (which some runtimes take from a
            // declaration block of the build rather than from their own definitions).
            int written = required;
            const QStringList tableDefaults = m_defaults.value(function);
            while (written < full && written < tableDefaults.size()
                   && tableDefaults.at(written) != QLatin1String("-"))
                ++written;
            const QString code = QStringLiteral("void f()\n{\n") + callText(function, written)
                + callText(function, full) + QStringLiteral("}\n");
            const QStringList messages
                = m_registry->validateLibraryCalls(code, {}, QSet<QString> {module});
            if (!messages.isEmpty())
                problems << command.name + QStringLiteral(" (") + QString::number(required)
                        + QLatin1Char('/') + QString::number(full) + QStringLiteral(" arguments): ")
                        + messages.join(QLatin1Char(' '));
        }
        // The translator fills in exactly the parameters that the syntax line marks optional.
        const auto defaults = m_defaults.constFind(function);
        if (defaults != m_defaults.constEnd()) {
            QString syntaxForm;
            QString tableForm;
            for (const StdlibParamInfo &p : command.paramSpecs)
                syntaxForm += p.optional ? QLatin1Char('o') : QLatin1Char('-');
            for (const QString &value : *defaults)
                tableForm += value == QLatin1String("-") ? QLatin1Char('-') : QLatin1Char('o');
            if (syntaxForm != tableForm)
                problems << command.name + QStringLiteral(": syntax ") + syntaxForm
                        + QStringLiteral(" beside the table's ") + tableForm;
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestStdlibModules::routedNamesAreModuleCommands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("module");
    for (const char *name :
         {"压缩文件", "解压文件", "压缩目录", "取压缩包文件列表", "添加到压缩包", "从压缩包提取"})
        QTest::newRow(name) << QString::fromUtf8(name) << QStringLiteral("zip");
    for (const char *name : {"AES加密", "AES解密"})
        QTest::newRow(name) << QString::fromUtf8(name) << QStringLiteral("crypto");
    QTest::newRow("读入文件") << QStringLiteral("读入文件") << QStringLiteral("file");
    QTest::newRow("到十六进制") << QStringLiteral("到十六进制") << QStringLiteral("encoding");
    for (const char *name : {"取JSON值", "置JSON值", "JSON是否有键"})
        QTest::newRow(name) << QString::fromUtf8(name) << QStringLiteral("json");
    for (const char *name :
         {"创建定时器", "销毁定时器", "启动定时器", "停止定时器", "取定时器状态", "置定时器间隔"})
        QTest::newRow(name) << QString::fromUtf8(name) << QStringLiteral("system");
    for (const char *name :
         {"取CPU信息", "取内存使用率", "取屏幕数量", "取系统时区", "取全部环境变量", "删除环境变量",
          "取磁盘使用率", "取磁盘卷标", "磁盘是否就绪"})
        QTest::newRow(name) << QString::fromUtf8(name) << QStringLiteral("sysinfo");
    for (const char *name : {"鼠标双击", "鼠标右击", "鼠标滚轮", "取鼠标位置"})
        QTest::newRow(name) << QString::fromUtf8(name) << QStringLiteral("mouse");
    for (const char *name : {"键盘按下", "键盘弹起", "键盘输入", "发送文本", "组合键"})
        QTest::newRow(name) << QString::fromUtf8(name) << QStringLiteral("keyboard");
}

// The built-in names the catalogue routes to a module reach one of its commands, the C++
// function of which the translator then writes.
void TestStdlibModules::routedNamesAreModuleCommands()
{
    QFETCH(QString, name);
    QFETCH(QString, module);
    const StdlibCommandInfo *command = m_registry->findCommand(name);
    QVERIFY2(command, qPrintable(name));
    QCOMPARE(command->library, module);
    QVERIFY(command->cppFunction.startsWith(QLatin1String("ZQ_")));
    QCOMPARE(m_registry->cppFunctionName(name), command->cppFunction);
}

QTEST_GUILESS_MAIN(TestStdlibModules)
#include "tst_stdlibmodules.moc"
