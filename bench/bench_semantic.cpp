#include "checkservices.h"
#include "lexer.h"
#include "parser.h"
#include "semanticcheck.h"

#include <benchmark/benchmark.h>

#include <memory>

// A generated program of about `lines` lines: classes with properties and methods, functions
// with typed parameters, locals, loops, conditions, calls of commands and of user functions.
static QString generatedProgram(int lines)
{
    QString text;
    int written = 0;
    int unit = 0;
    while (written < lines) {
        text += QStringLiteral("整数 全局%1 = %1\n"
                               "类 计数器%1 {\n"
                               "    属性 整数 值 = 0\n"
                               "    属性 文本 名称 = \"计数\"\n"
                               "    方法 加(整数 步长) 返回 整数 {\n"
                               "        值 = 值 + 步长\n"
                               "        返回 值\n"
                               "    }\n"
                               "}\n"
                               "函数 计算%1(整数 a, 小数 b, 文本 c) 返回 小数 {\n"
                               "    整数 合计 = a * 2\n"
                               "    小数 比例 = b / 3.0\n"
                               "    循环 (整数 i = 0; i < a; i++) {\n"
                               "        如果 (i % 2 == 0) {\n"
                               "            合计 = 合计 + i\n"
                               "        } 否则 {\n"
                               "            输出(c, i, 全局%1)\n"
                               "        }\n"
                               "    }\n"
                               "    计数器%1 对象 = 计数器%1()\n"
                               "    对象.加(合计)\n"
                               "    弹窗(c + 到文本(合计), \"结果\")\n"
                               "    返回 比例 + 合计\n"
                               "}\n"
                               "函数 调用%1() {\n"
                               "    小数 结果 = 计算%1(%1, 1.5, \"第%1段\")\n"
                               "    输出(结果)\n"
                               "}\n")
                    .arg(unit);
        written += 28;
        ++unit;
    }
    return text;
}

struct ParsedFixture
{
    Parser parser;
    std::unique_ptr<Parser::ASTNode> root;
    ValueCheckServices services;
};

static void BM_LexAndParse(benchmark::State &state)
{
    const QString source = generatedProgram(int(state.range(0)));
    for (auto _ : state) {
        Lexer lexer;
        lexer.setSource(source);
        Parser parser;
        std::unique_ptr<Parser::ASTNode> root(parser.parse(lexer.tokenize()));
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(state.iterations() * source.toUtf8().size());
    state.SetLabel("tree destruction inside the timing");
}
BENCHMARK(BM_LexAndParse)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_SemanticChecks(benchmark::State &state)
{
    const QString source = generatedProgram(int(state.range(0)));
    ParsedFixture fixture;
    Lexer lexer;
    lexer.setSource(source);
    fixture.root.reset(fixture.parser.parse(lexer.tokenize()));
    fixture.services.ownRegistry = fixture.parser.classRegistry();
    fixture.services.varTypes = fixture.parser.varTypes();
    QStringList errors;
    for (auto _ : state) {
        QStringList warnings;
        errors = Semantic::runSemanticChecks(fixture.root.get(), &warnings, fixture.services);
        benchmark::DoNotOptimize(errors);
    }
    state.counters["errors"] = errors.size();
    state.SetBytesProcessed(state.iterations() * source.toUtf8().size());
    state.SetLabel("checks only; the tree is made and freed outside the timing");
}
BENCHMARK(BM_SemanticChecks)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
