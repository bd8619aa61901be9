// The command and constant name table, the default-argument table, command aliases and the
// resolution of a command name over the built-in table and a support-library registry.

#include "codegenerator.h"
#include "stdlibloader.h"
#include "translatortesting.h"

#include <QRegularExpression>
#include <QtTest>

using namespace TranslatorTesting;

#include <memory>

namespace {

const CodeGenerator &generator()
{
    static const CodeGenerator instance;
    return instance;
}

StdlibCommandInfo libraryCommand(const char *name, const char *function,
                                 const QStringList &aliases = {})
{
    StdlibCommandInfo command;
    command.name = u(name);
    command.cppFunction = u(function);
    command.aliases = aliases;
    command.library = u("测试库");
    return command;
}

// A registry with three support-library commands: one named like a built-in command, one with
// an alias, one whose record names no C++ function.
std::shared_ptr<const StdlibRegistry> testRegistry()
{
    auto registry = std::make_shared<StdlibRegistry>();
    registry->registerLibraryCommands({libraryCommand("输出", "Lib_Output"),
                                       libraryCommand("库命令", "ZQ_Lib_Command", {u("库别名")}),
                                       libraryCommand("无函数命令", "")},
                                      nullptr);
    return registry;
}

// The COLORREF value (0x00BBGGRR) of an expression "(int)(COLORREF)RGB(r,g,b)".
uint colorRefOf(const QString &expression)
{
    static const QRegularExpression rgb(QStringLiteral("RGB\\((\\d+),(\\d+),(\\d+)\\)"));
    const QRegularExpressionMatch m = rgb.match(expression);
    if (!m.hasMatch())
        return 0xFFFFFFFF;
    return m.captured(1).toUInt() | m.captured(2).toUInt() << 8 | m.captured(3).toUInt() << 16;
}

} // namespace

class TestNameTables : public QObject
{
    Q_OBJECT

private slots:
    void tableSizes();
    void names_data();
    void names();
    void hexColoursAreColorRefs_data();
    void hexColoursAreColorRefs();
    void defaultForEmptyArgument_data();
    void defaultForEmptyArgument();
    void trailingDefaults_data();
    void trailingDefaults();
    void aliases_data();
    void aliases();
    void resolution_data();
    void resolution();
    void resolutionUsesTheBuildsRegistry();
};

void TestNameTables::tableSizes()
{
    const QMap<QString, QString> &names = generator().commandNameMap;
    QCOMPARE(names.size(), 1022);
    int hashed = 0;
    QSet<QString> forms;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key().startsWith(QLatin1Char('#')))
            ++hashed;
        forms.insert(it.key().normalized(QString::NormalizationForm_KC));
        QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
    }
    QCOMPARE(hashed, 320);
    QCOMPARE(forms.size(), names.size());

    const QMap<QString, QStringList> &defaults = generator().defaultArguments;
    QCOMPARE(defaults.size(), 207);
    QCOMPARE(defaults.value(u("ZQ_系统_休眠")), QStringList {u("false")});
    QCOMPARE(defaults.value(u("ZQ_GetStartupTime")), QStringList());
    QVERIFY(defaults.contains(u("ZQ_GetStartupTime")));
}

void TestNameTables::names_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("#E is a constant") << u("#E") << u("ZQ_E");
    QTest::newRow("#D is a key code") << u("#D") << u("0x44");
    QTest::newRow("#F is a key code") << u("#F") << u("0x46");
    QTest::newRow("digit key") << u("#7") << u("0x37");
    QTest::newRow("function key") << u("#F12") << u("VK_F12");
    QTest::newRow("number pad") << u("#小键盘9") << u("VK_NUMPAD9");
    QTest::newRow("win32 constant") << u("#SWP_NOZORDER") << u("SWP_NOZORDER");
    QTest::newRow("encoding") << u("#编码_自动") << u("ZQ_ENCODING_AUTO");
    QTest::newRow("提示框") << u("提示框") << u("ZQ_InfoBox");
    QTest::newRow("取启动时间") << u("取启动时间") << u("ZQ_GetBootTime");
    QTest::newRow("白色") << u("#白色") << u("0xFFFFFF");
    QTest::newRow("红色 expression") << u("#红色") << u("(int)(COLORREF)RGB(255,0,0)");
    QTest::newRow("取小数 is a byte-array command") << u("取小数") << u("ZQ_ByteArrayGetFloat");
    QTest::newRow("置小数 is a byte-array command") << u("置小数") << u("ZQ_ByteArraySetFloat");
    QTest::newRow("picture mode") << u("#图片_拉伸") << u("std::wstring(L\"\\u62C9\\u4F38\")");
    // The table once sent it to a function named in Chinese that no runtime defines.
    QTest::newRow("the process window by its second name")
        << u("取进程窗口句柄") << u("ZQ_GetProcessWindow");
    QTest::newRow("win32 function") << u("延时") << u("Sleep");
    QTest::newRow("keys as written 蓣") << u("#蓣色") << u("0xD8BFD8");
    QTest::newRow("keys as written 龙") << u("取目龙列表") << u("ZQ_GetDrives");
    QTest::newRow("process access") << u("#进程_全部访问") << u("0x1F0FFF");
    QTest::newRow("trailing blank is no key") << u("到整数 ") << QString();
    QTest::newRow("full-width is no key") << u("ＭＤ５") << QString();
}

void TestNameTables::names()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QCOMPARE(generator().commandNameMap.value(key), value);
}

void TestNameTables::hexColoursAreColorRefs_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<uint>("colorRef");
    // The runtime's colour setters take COLORREF (0x00BBGGRR): blue is 0xFF0000.
    QTest::newRow("蓝") << u("#蓝") << 0xFF0000u;
    QTest::newRow("红") << u("#红") << 0x0000FFu;
    QTest::newRow("黄") << u("#黄") << 0x00FFFFu;
    QTest::newRow("青") << u("#青") << 0xFFFF00u;
    QTest::newRow("青色") << u("#青色") << 0xFFFF00u;
    QTest::newRow("深蓝") << u("#深蓝") << 0x8B0000u;
    QTest::newRow("深红") << u("#深红") << 0x00008Bu;
    QTest::newRow("橙 was COLORREF already") << u("#橙色") << 0x00A5FFu;
    QTest::newRow("金 was COLORREF already") << u("#金") << 0x00D7FFu;
    QTest::newRow("天蓝 was COLORREF already") << u("#天蓝") << 0xEBCE87u;
}

void TestNameTables::hexColoursAreColorRefs()
{
    QFETCH(QString, key);
    QFETCH(uint, colorRef);
    bool ok = false;
    QCOMPARE(generator().commandNameMap.value(key).toUInt(&ok, 16), colorRef);
    QVERIFY(ok);
    // Where a colour also has an RGB expression, the two name the same colour.
    const QMap<QString, QString> pairs {
        {u("#蓝"), u("#蓝色")}, {u("#红"), u("#红色")}, {u("#黄"), u("#黄色")}};
    if (pairs.contains(key))
        QCOMPARE(colorRefOf(generator().commandNameMap.value(pairs.value(key))), colorRef);
}

void TestNameTables::defaultForEmptyArgument_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::newRow("split separator") << u("ZQ_StrSplit") << 1 << u("L\",\"");
    QTest::newRow("split text has none") << u("ZQ_StrSplit") << 0 << u("0");
    QTest::newRow("message box title") << u("ZQ_MessageBox") << 1 << u("L\"\\u63D0\\u793A\"");
    QTest::newRow("beyond the list") << u("ZQ_Random") << 2 << u("0");
    QTest::newRow("no entry") << u("ZQ_NoSuchFunction") << 0 << u("0");
    QTest::newRow("wrapped literal") << u("ZQ_ArrayGet") << 2 << u("ZQ_Any(L\"\")");
    QTest::newRow("tab escape") << u("ZQ_XML_ToText") << 3 << u("L\"\\t\"");
}

void TestNameTables::defaultForEmptyArgument()
{
    QFETCH(QString, function);
    QFETCH(int, position);
    QFETCH(QString, text);
    QCOMPARE(generator().defaultArgumentText(function, position), text);
}

void TestNameTables::trailingDefaults_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("written");
    QTest::addColumn<QStringList>("appended");
    const QString noOffset = u("((std::intptr_t)INTPTR_MIN)");
    QTest::newRow("random, none written") << u("ZQ_Random") << 0 << QStringList {u("0"), u("100")};
    QTest::newRow("random, one written") << u("ZQ_Random") << 1 << QStringList {u("100")};
    QTest::newRow("message box") << u("ZQ_MessageBox") << 1
                                 << QStringList {u("L\"\\u63D0\\u793A\"")};
    // A missing required argument is never followed by filled ones: f(a, , true) is not written.
    QTest::newRow("stops before a required parameter") << u("ZQ_StrReplace") << 1 << QStringList();
    QTest::newRow("after the required ones")
        << u("ZQ_StrReplace") << 3 << QStringList {u("true"), u("true"), u("0"), u("1")};
    QTest::newRow("first filled, second required")
        << u("ZQ_HTTP_RequestEx_Bytes") << 0 << QStringList {u("L\"GET\"")};
    QTest::newRow("all written") << u("ZQ_Random") << 2 << QStringList();
    QTest::newRow("more written than listed") << u("ZQ_Random") << 5 << QStringList();
    QTest::newRow("empty list") << u("ZQ_GetStartupTime") << 0 << QStringList();
    QTest::newRow("no entry") << u("ZQ_NoSuchFunction") << 0 << QStringList();
    QStringList offsets {u("256")};
    for (int i = 0; i < 10; ++i)
        offsets << noOffset;
    QTest::newRow("memory offsets") << u("ZQ_内存_读文本") << 2 << offsets;
}

void TestNameTables::trailingDefaults()
{
    QFETCH(QString, function);
    QFETCH(int, written);
    QFETCH(QStringList, appended);
    QCOMPARE(generator().trailingDefaultArguments(function, written), appended);
}

void TestNameTables::aliases_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("alias with blanks") << u(" 删除文件 ") << u("删文件");
    QTest::newRow("no alias") << u("abc") << u("abc");
    QTest::newRow("full-width folded") << u("ａｂｃ") << u("abc");
    QTest::newRow("alias written full-width") << u("以１０为底对数") << u("常用对数");
    QTest::newRow("canonical not in the name table") << u("置窗口标题") << u("设置窗口标题");
}

void TestNameTables::aliases()
{
    QFETCH(QString, name);
    QFETCH(QString, canonical);
    QCOMPARE(commandAliases(name), canonical);
}

void TestNameTables::resolution_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("function");
    QTest::newRow("blanks around") << u(" 输出 ") << u("ZQ_Print");
    QTest::newRow("full-width letters and digit") << u("ＭＤ５") << u("ZQ_MD5");
    QTest::newRow("both spellings are keys, 1") << u("窗口最大化") << u("ZQ_MaximizeWindow");
    QTest::newRow("both spellings are keys, 2") << u("最大化窗口") << u("ZQ_MaximizeWindow");
    QTest::newRow("exact key before its alias") << u("取小数") << u("ZQ_ByteArrayGetFloat");
    QTest::newRow("exact key, canonical unknown") << u("置窗口标题") << u("ZQ_SetWindowTitle");
    QTest::newRow("exact key, alias elsewhere") << u("到单浮点") << u("ZQ_ToFloat");
    QTest::newRow("through the alias") << u("删除文件") << u("ZQ_DeleteFile");
    QTest::newRow("alias with blanks") << u(" 读配置 ") << u("ZQ_ReadIni");
    QTest::newRow("second spelling of replace") << u("文本替换") << u("ZQ_StrReplace");
    QTest::newRow("second spelling of a power") << u("求幂") << u("ZQ_Pow");
    QTest::newRow("byte-set spelling") << u("取字节集长度") << u("ZQ_ByteArrayLength");
    QTest::newRow("constant") << u("#回车") << u("VK_RETURN");
    QTest::newRow("unknown word") << u("我的命令") << u("_u6211_u7684_u547d_u4ee4");
    QTest::newRow("unknown with leading digit") << u("1abc") << u("zu_1abc");
    QTest::newRow("empty") << QString() << u("unnamed");
    QTest::newRow("built-in beats the library") << u("输出") << u("ZQ_Print");
    QTest::newRow("library command") << u(" 库命令 ") << u("ZQ_Lib_Command");
    QTest::newRow("library alias") << u("库别名") << u("ZQ_Lib_Command");
    QTest::newRow("library alias with blanks") << u("  库别名\t") << u("ZQ_Lib_Command");
    QTest::newRow("library command without function")
        << u("无函数命令") << u("_u65e0_u51fd_u6570_u547d_u4ee4");
}

void TestNameTables::resolution()
{
    QFETCH(QString, name);
    QFETCH(QString, function);
    CodeGenerator translator;
    translator.setRegistry(testRegistry());
    QCOMPARE(translator.resolveCommandName(name), function);
}

// The registry is the build's: a reset drops it, and the loader's (here empty) registry serves.
void TestNameTables::resolutionUsesTheBuildsRegistry()
{
    CodeGenerator translator;
    translator.setRegistry(testRegistry());
    QCOMPARE(translator.resolveCommandName(u("库别名")), u("ZQ_Lib_Command"));
    translator.resetForBuild();
    QVERIFY(!StdlibLoader::instance().isLoaded());
    QCOMPARE(translator.resolveCommandName(u("库别名")), u("_u5e93_u522b_u540d"));
    QCOMPARE(translator.resolveCommandName(u("输出")), u("ZQ_Print"));
}

QTEST_GUILESS_MAIN(TestNameTables)
#include "tst_nametables.moc"
