// The completion engine on every keystroke: completionsFor over about 5,000 candidates (the
// shipped catalogue, a generated support library of 1,300 commands and a document of 2,000
// symbols), and the document scan the editor runs after a text change.

#include "autocompleter.h"
#include "stdlibloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Characters of ordinary command and variable names.
const QString namePool = QStringLiteral("取设置文本长度数组添加删除清空创建窗口按钮标签列表项目"
                                        "读写文件目录时间日期网络下载上传图片颜色字体大小位置"
                                        "开始结束查找替换转换编码解码加密压缩线程任务定时消息");

QString randomName(QRandomGenerator &random, int minLength, int maxLength)
{
    // The upper bound of bounded() is exclusive, hence the + 1: arguments 2 and 6 give lengths
    // from 2 to 6.
    const int length = random.bounded(minLength, maxLength + 1);
    QString name;
    for (int i = 0; i < length; ++i)
        name.append(namePool.at(random.bounded(namePool.size())));
    return name;
}

// A support-library folder of `count` commands with their aliases and parameter lists.
void writeLibrary(const QString &folder, int count)
{
    QDir().mkpath(folder);
    // The fixed seed makes each run write the same library. Aliases draw from this generator too,
    // so changing which commands get one also changes the names that follow.
    QRandomGenerator random(7);
    QJsonArray commands;
    for (int i = 0; i < count; ++i) {
        QJsonObject command;
        // The index keeps names unique: two random parts can coincide, and the pool holds no
        // digits.
        QString name = randomName(random, 2, 6) + QString::number(i);
        // The parameter list is part of the name string itself. Of 1,300 commands 260 get one, 325
        // get an alias and 26 the noPinyinCompletion flag.
        if (i % 5 == 0)
            name += QStringLiteral("(整数 值)");
        command.insert(QStringLiteral("name"), name);
        command.insert(QStringLiteral("cppFunction"), QStringLiteral("ZQ_Bench_%1").arg(i));
        if (i % 4 == 0)
            command.insert(QStringLiteral("aliases"),
                           QJsonArray {randomName(random, 2, 4) + QString::number(i)});
        if (i % 50 == 0)
            command.insert(QStringLiteral("noPinyinCompletion"), true);
        commands.append(command);
    }
    QFile library(folder + QStringLiteral("/library.json"));
    library.open(QIODevice::WriteOnly);
    library.write(R"({"name": "benchlib"})");
    QFile file(folder + QStringLiteral("/commands.json"));
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(commands).toJson());
}

// A document declaring `symbols` names: typed variables and functions with parameters, amid
// ordinary statements, classes and comments.
QString documentWith(int symbols, int lines)
{
    QRandomGenerator random(11);
    QStringList text;
    int declared = 0;
    // The length is checked only between blocks, so the text can run past it: a six-line class
    // begun at 5,999 lines of 6,000 ends at 6,005.
    while (text.size() < lines) {
        const int kind = random.bounded(10);
        // Kinds 0 to 3 declare a variable and 4 to 5 a function until the symbol limit is reached;
        // after that they fall through to the plain statement in the last branch. The running
        // number keeps the declared names distinct.
        if (declared < symbols && kind < 4) {
            text << QStringLiteral("整数 %1%2 = 0").arg(randomName(random, 2, 4)).arg(declared++);
        } else if (declared < symbols && kind < 6) {
            text << QStringLiteral("函数 %1%2(整数 a, 文本 b) {")
                        .arg(randomName(random, 2, 4))
                        .arg(declared++)
                 << QStringLiteral("    输出(b + 到文本(a))") << QStringLiteral("}");
        } else if (kind == 6) {
            // The line count so far serves as the class number; it grows with every block, so no
            // two classes share a name.
            text << QStringLiteral("类 学生%1 {").arg(text.size())
                 << QStringLiteral("    属性 整数 年龄") << QStringLiteral("    方法 取年龄() {")
                 << QStringLiteral("        返回 年龄") << QStringLiteral("    }")
                 << QStringLiteral("}");
        } else if (kind == 7) {
            text << QStringLiteral("// 说明：%1").arg(randomName(random, 4, 10));
        } else {
            text << QStringLiteral("如果 (计数 > 10) {") << QStringLiteral("    信息框(\"完成\")")
                 << QStringLiteral("}");
        }
    }
    return text.join(QLatin1Char('\n'));
}

struct Fixture
{
    QTemporaryDir stdlib;
    // Null until main fills it, which has to happen before the benchmarks run, as they dereference
    // it directly.
    std::unique_ptr<AutoCompleter> completer;
    int candidates = 0;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// BM_CompletionsFor picks a query by index, so its range of 0 to 11 has to follow when one of
// these twelve entries is added or removed.
const QStringList &queries()
{
    static const QStringList list = {
        QStringLiteral("qwbcd"), QStringLiteral("sc"),   QStringLiteral("an"),
        QStringLiteral("取"),    QStringLiteral("取文"), QStringLiteral("szt"),
        QStringLiteral("xzwj"),  QStringLiteral("输出"), QStringLiteral("bm_u"),
        QStringLiteral("ck"),    QStringLiteral("t"),    QStringLiteral("wjmx"),
    };
    return list;
}

void BM_CompletionsFor(benchmark::State &state)
{
    AutoCompleter &completer = *fixture().completer;
    const QString query = queries().at(int(state.range(0)));
    int labels = 0;
    for (auto _ : state) {
        const QStringList result = completer.completionsFor(query, query);
        labels = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(query.toStdString() + " -> " + std::to_string(labels) + " labels");
    state.counters["candidates"] = fixture().candidates;
}
BENCHMARK(BM_CompletionsFor)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);

void BM_MemberCompletion(benchmark::State &state)
{
    // The two arguments differ here, unlike in BM_CompletionsFor: the second also holds the object
    // name and the dot before the typed letters.
    AutoCompleter &completer = *fixture().completer;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            completer.completionsFor(QStringLiteral("wb"), QStringLiteral("按钮1.wb")));
}
BENCHMARK(BM_MemberCompletion)->Unit(benchmark::kMicrosecond);

// What the editor does after every text change: empty the document tables and scan anew.
void BM_ScanDocumentSymbols(benchmark::State &state)
{
    const QString text = documentWith(2000, int(state.range(0)));
    AutoCompleter &completer = *fixture().completer;
    for (auto _ : state) {
        // Emptying both tables is part of the timed work and keeps names of the previous pass out
        // of this one. The completer is shared, so this text's symbols replace those main scanned;
        // benchmarks run in registration order by default, which puts the completion ones first.
        completer.variables.clear();
        completer.userFunctions.clear();
        completer.scanDocumentSymbols(text);
    }
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}
BENCHMARK(BM_ScanDocumentSymbols)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

// A main of its own, since the shared fixture must be complete before a benchmark runs. The
// library has to be on disk before loadAll reads the folder, and all this setup stays outside the
// timings.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Fixture &f = fixture();
    writeLibrary(f.stdlib.filePath(QStringLiteral("benchlib")), 1300);
    StdlibLoader::instance().loadAll(f.stdlib.path());

    f.completer = std::make_unique<AutoCompleter>();
    AutoCompleter &completer = *f.completer;
    completer.loadCompletionSources();
    completer.rebuildPinyinCache();
    completer.scanDocumentSymbols(documentWith(2000, 6000));
    // Counted once after the setup scan; BM_ScanDocumentSymbols does not update it.
    f.candidates = completer.keywords.size() + completer.functions.size()
        + completer.constants.size() + completer.types.size() + completer.componentTypes.size()
        + completer.variables.size() + completer.userFunctions.size() + completer.snippets.size();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
