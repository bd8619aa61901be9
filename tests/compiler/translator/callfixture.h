/*
 * Gives call tests a common world and a common table format. A test's data function calls
 * addCallColumns and then addCallRow for each case; its test slot calls checkCallRow, which builds
 * a fresh translator, fills it through setUpCalls, translates the row's tree and compares text and
 * errors. Since the translator is new for each row, errors and registrations do not leak from one
 * row to the next. Changing an entry in setUpCalls can change the expected text of any test built
 * on it.
 */
#pragma once

// A translator set up for call tests: a few support-library commands with their signatures,
// user functions under their table keys, classes, an instance and three controls.

#include "codegenerator.h"
#include "stdlibloader.h"
#include "translatortesting.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace TranslatorTesting {

// Parameters can be described in three ways: inside the syntax text, as "name: description"
// strings, or as name and type pairs. Each command below fills only those it is given, so the
// translator meets commands with and without each kind.
inline StdlibCommandInfo libraryCommand(const char *name, const char *cppFunction,
                                        const char *syntax, const QStringList &parameters = {},
                                        const QList<QPair<const char *, const char *>> &typed = {})
{
    StdlibCommandInfo command;
    command.name = u(name);
    command.cppFunction = u(cppFunction);
    command.syntax = u(syntax);
    command.parameters = parameters;
    for (const auto &pair : typed) {
        StdlibParamInfo parameter;
        parameter.name = u(pair.first);
        parameter.type = u(pair.second);
        command.paramSpecs.append(parameter);
    }
    return command;
}

// A null default means the parameter is required. An empty string still counts as a default,
// because hasDefault looks at the pointer and not at the text.
inline UserFunctionParam parameter(const char *name, const char *cppType = "intptr_t",
                                   const char *defaultValue = nullptr)
{
    UserFunctionParam p;
    p.name = u(name);
    p.cppType = u(cppType);
    p.hasDefault = defaultValue != nullptr;
    p.defaultValue = defaultValue ? u(defaultValue) : QString();
    return p;
}

// Everything is registered under the name used in the source language; the C++ names are held
// inside the entries.
inline void setUpCalls(CodeGenerator &translator)
{
    auto libraries = std::make_shared<StdlibRegistry>();
    for (const StdlibCommandInfo &command : {
             libraryCommand("串口_打开", "ZQ_Serial_Open",
                            "串口_打开 (文本 端口名, 整数 波特率, [整数 数据位=8], [整数 校验=0], "
                            "[整数 停止位=1])"),
             libraryCommand("写出文本文件", "ZQ_WriteTextFile",
                            "写出文本文件(文本 路径, 文本 内容, [文本 编码])"),
             libraryCommand("文件.读取", "ZQ_File_Read", "文件.读取(文本 路径)"),
             libraryCommand("启动线程", "ZQ_StartThread",
                            "启动线程(&函数名)\n启动线程(&函数名, 通用 参数)"),
             libraryCommand("注册回调", "ZQ_RegisterCallback", "注册回调(&函数名, 文本 名称)"),
             libraryCommand("置顶显示", "ZQ_SetTopMost", "置顶显示(整数 窗口, 逻辑 置顶)",
                            {u("窗口句柄: 要置顶的窗口"), u("置顶: 真或假")}),
             libraryCommand("显示文本", "ZQ_ShowText", "显示文本(文本 内容)", {},
                            {{"内容", "文本"}}),
         })
        libraries->insertCommand(command);
    translator.setRegistry(libraries);

    // The keys are table keys, not always plain names: f and f_2 both exist with the same
    // parameters, 计算_1 and 计算_2 differ in parameter count, and the ending of 求值_旧 is no number.
    translator.userFunctionParams.insert(u("f"), {parameter("a"), parameter("b", "intptr_t", "5")});
    translator.userFunctionParams.insert(u("f_2"),
                                         {parameter("a"), parameter("b", "intptr_t", "5")});
    translator.userFunctionParams.insert(u("计算_1"), {parameter("x")});
    translator.userFunctionParams.insert(u("计算_2"), {parameter("x"), parameter("y")});
    translator.userFunctionParams.insert(u("求值_旧"), {});
    translator.userFunctionParams.insert(u("求和_1"), {parameter("n")});
    translator.userFunctionParams.insert(u("延时"), {parameter("ms")});
    // The one parameter with a class type; the others take the default intptr_t.
    translator.userFunctionParams.insert(u("发送"), {parameter("连接", "ZQ_TcpClass")});

    Parser::ClassInfo point;
    point.name = u("点");
    point.cppName = u("ZQ_User_点_t");
    Parser::ClassInfo http;
    http.name = u("HTTP类");
    http.cppName = u("ZQ_HttpClass");
    translator.classRegistry.insert(point.name, point);
    translator.classRegistry.insert(http.name, http);
    // Maps an instance to its class name. TCP类 itself is not put into classRegistry here, unlike 点
    // and HTTP类.
    translator.classInstanceTypes.insert(u("客户端"), u("TCP类"));

    translator.setMainWindowComponents({component(ZQ::Button, u("确定")),
                                        component(ZQ::TextBox, u("编辑框1")),
                                        component(ZQ::ListBox, u("列表框1"))});
}

// The node with its line set.
inline Node *onLine(Node *node, int line)
{
    node->line = line;
    return node;
}

// Stands for an argument left out between commas: a literal with no text, marked by its
// attributes, so it differs from a written empty text.
inline Node *omitted()
{
    return nodeOf(Parser::NodeLiteral, QString(), {},
                  {{QStringLiteral("literalType"), QStringLiteral("empty")},
                   {QStringLiteral("isEmpty"), QStringLiteral("true")}});
}

// The columns of a call table: a tree, its C++ text and the messages its translation gives.
inline void addCallColumns()
{
    // The names and types must match the QFETCH lines in checkCallRow, and the order must match
    // the values streamed in addCallRow.
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("messages");
}

inline void addCallRow(const char *name, const TreeBuilder &build, const QString &expected,
                       const QStringList &messages = {})
{
    QTest::newRow(name) << build << expected << messages;
}

// Translates the current row's tree with the call fixture, `prepare` adding to it.
inline void checkCallRow(const std::function<void(CodeGenerator &)> &prepare = {})
{
    // A failed QCOMPARE returns from this helper only, so statements after the call in a test slot
    // would still run.
    QFETCH(TreeBuilder, build);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);
    CodeGenerator translator;
    setUpCalls(translator);
    // Runs after the common setup, so it can replace entries as well as add them.
    if (prepare)
        prepare(translator);
    // The row holds a builder rather than a tree, so the tree is made here and freed when the
    // check ends, also on a failed comparison.
    const Tree tree(build());
    QCOMPARE(translator.translateExpression(tree.get()), expected);
    // Must follow the translation, which is what fills the errors. An empty list in the row
    // demands that there are none.
    QCOMPARE(translator.errors, messages);
}

} // namespace TranslatorTesting
