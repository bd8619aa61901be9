#pragma once

// Call forms and library-class methods translated from Z++ programs: the shipped support
// libraries, with records of the commands the thread, hotkey, HTTP and drag-and-drop libraries
// are to bring (under the names and C++ functions the forms key on) where the shipped ones lack
// them, and helpers that parse a program and translate one of its calls.

#include "codegenerator.h"
#include "programtesting.h"
#include "stdlibloader.h"
#include "translatortesting.h"

#include <QtTest>

#include <memory>

namespace TranslatorTesting {

inline std::shared_ptr<const StdlibRegistry> formsRegistry()
{
    static const std::shared_ptr<const StdlibRegistry> registry = [] {
        StdlibLoader &loader = StdlibLoader::instance();
        if (!loader.isLoaded()) {
            loader.setDeveloperFolderSearch(false);
            loader.loadAll(QStringLiteral(ZQ_TEST_DATA_DIR "/no-stdlib-folder"));
        }
        auto copy = std::make_shared<StdlibRegistry>(*loader.snapshot());
        struct Row
        {
            const char *name;
            const char *cppFunction;
            const char *syntax;
        };
        static const Row rows[] = {
            {"启动线程", "ZQ_Thread_Start",
             "启动线程(&函数名)\n启动线程(&函数名, 参数1, [参数2, ...])"},
            {"提交任务", "ZQ_ThreadPool_Submit", "提交任务(整数 线程池, &函数名, [参数1, ...])"},
            {"线程池提交", "ZQ_ThreadPool_Submit",
             "线程池提交(整数 线程池, &函数名, [参数1, ...])"},
            {"调用UI", "ZQ_InvokeUI", "调用UI(&函数名, [参数1, ...])"},
            {"等待所有线程", "ZQ_Thread_JoinAll", "等待所有线程(数组 线程句柄)"},
            {"注册全局热键", "ZQ_Hotkey_RegisterGlobal",
             "注册全局热键(整数 修饰键, 整数 键码, &函数名)"},
            {"注册局部热键", "ZQ_Hotkey_RegisterLocal",
             "注册局部热键(整数 修饰键, 整数 键码, &函数名)"},
            {"HTTP请求_文本", "ZQ_HTTP_RequestText",
             "HTTP请求_文本 (文本 方法, 文本 URL, [文本 提交数据], [HTTP请求配置类 配置], "
             "[&函数名], [整数 用户数据])"},
            {"HTTP请求_字节集", "ZQ_HTTP_RequestBytes",
             "HTTP请求_字节集 (文本 方法, 文本 URL, [文本 提交数据], [HTTP请求配置类 配置], "
             "[&函数名], [整数 用户数据])"},
            {"设置拖放回调", "ZQ_DragDrop_SetDropCallback",
             "设置拖放回调(整数 窗口句柄, 函数 回调)"},
            {"设置菜单弹出回调", "ZQ_ContextMenu_SetDesignPreTrackCallback",
             "设置菜单弹出回调(函数 回调)"},
            {"添加菜单项", "ZQ_ContextMenu_AddItem",
             "添加菜单项(整数 菜单, 文本 标题, 整数 命令, [函数 回调])"},
            {"注册通知", "ZQ_Notify_Register", "注册通知(文本 名称, 函数 回调)"},
        };
        // Methods of library classes the classes library is to declare; 发送表单 stands for
        // a method with three required parameters and an optional one between them.
        static const Row methods[] = {
            {"JSON类.读文件", "", "对象.读文件(文本 路径)"},
            {"HTTP类.下载带进度", "", "对象.下载带进度(文本 URL, 文本 路径, 函数 进度回调)"},
            {"HTTP类.发送表单", "", "对象.发送表单 (文本 地址, [整数 超时], 文本 字段, 文本 值)"},
        };
        const auto insert = [&copy](const Row &row, const char *type) {
            if (copy->hasCommand(u(row.name)))
                return;
            StdlibCommandInfo command;
            command.name = u(row.name);
            command.cppFunction = u(row.cppFunction);
            command.syntax = u(row.syntax);
            command.type = QLatin1String(type);
            copy->insertCommand(command);
        };
        for (const Row &row : rows)
            insert(row, "");
        for (const Row &row : methods)
            insert(row, "method");
        return std::shared_ptr<const StdlibRegistry>(copy);
    }();
    return registry;
}

inline void clearLines(Node *node)
{
    if (!node)
        return;
    node->line = 0;
    for (Node *child : node->children)
        clearLines(child);
}

// The calls of the last statement of `program`'s first function (an expression statement,
// or a declaration's initialiser), translated after the whole program was read as a build
// reads it, with its nodes' lines taken away when `withoutLines` says so; the parser's and the
// translator's messages go to *messages.
inline QString translatedLastCall(CodeGenerator &translator, const QString &program,
                                  QStringList *messages, bool withoutLines = false)
{
    translator.setRegistry(formsRegistry());
    const ParsedProgram parsed = parseInto(translator, program);
    *messages = parsed.parseErrors;
    const Node *function = nullptr;
    for (const Node *node : parsed.root->children) {
        if (node && node->type == Parser::NodeFunction) {
            function = node;
            break;
        }
    }
    const Node *body = function ? functionBody(function) : nullptr;
    if (!body || body->children.isEmpty()) {
        *messages << QStringLiteral("no statement");
        return QString();
    }
    // The statements before the last one are translated first: they declare what it uses.
    for (int i = 0; i + 1 < body->children.size(); ++i)
        translator.translateStatement(body->child(i), 1);
    translator.errors.clear();
    Node *last = body->children.last(); // the parser's tree, owned by `parsed`
    const Node *expression
        = last->type == Parser::NodeExpressionStatement || last->type == Parser::NodeDeclaration
        ? last->child(0)
        : nullptr;
    if (withoutLines)
        clearLines(last);
    if (!expression) {
        *messages << QStringLiteral("the last statement has no expression");
        return QString();
    }
    const QString text = translator.translateExpression(expression);
    *messages << translator.errors;
    return text;
}

} // namespace TranslatorTesting
