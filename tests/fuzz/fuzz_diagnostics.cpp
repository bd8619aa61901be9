// Feeds random and mutated compiler and linker output to the compiler-output translator and
// checks what the build controller relies on when it emits the diagnostics.
//
// Input: the first byte chooses the form. mode % 4 == 0: the rest is UTF-8 tool output. 1 or 2:
// every following byte picks a fragment of MSVC, g++ and ld output (locations, codes, phrases,
// quoted runtime and escaped names, markers), so that the rules see well-shaped but unusual
// lines. 3: the bytes before the first 0 become the generated main source, the rest the output.

#include "compileroutput.h"
#include "stdlibloader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Aborts so that the fuzzer records the input as a crash; unlike assert, it also works in builds
// with NDEBUG.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The bar separates the fragments, so none can contain one. An input byte is an index into this
// list, so inserting or reordering fragments changes what a saved input spells.
const QStringList &fragments()
{
    static const QStringList list
        = QString::fromUtf8(
              "main.cpp(|C:\\b\\main.cpp(|main.cpp:|other.cpp:|12|300|0|-3|99999999999|)|,3)|: "
              "|:5: |"
              "error |error C2065|error C2664|error C3861|error C2660|error C2665|error LNK2019|"
              "fatal error C1004|warning C4996|: error: |: fatal error: |: warning: |note: |"
              "collect2: error: ld returned 1 exit status|undefined reference to `|multiple "
              "definition of `|"
              "' |'|`|\"|“|”|‘|’|「|」|(|)|<|>|::|&|*|;|,|@12|_imp__|__imp_|[abi:cxx11]|"
              "ZQ_GetText|ZQ_ListView_AddRow|ZQ_Mod|ZQ_ToRMBUpper|ZQ_Tray_SetIcon|ZQ_TimerClass::"
              "start|"
              "ZQ_Thread_Start|ZQ_ToOutputStr|PathFindExtensionW|_u4E2D|_u6587|__u|u4E2D|_u00zz|"
              "hwnd_|g_hWnd_|"
              "x|n|GetText|void __cdecl |std::wstring |undeclared identifier|未声明的标识符|"
              "was not declared in this scope|syntax error|语法错误|expected ';' before|at end of "
              "input|"
              "C2296|C2297|%|double|left operand|cannot convert|argument 2|参数 3|无法转换|"
              "too few arguments|参数太少|too many arguments|takes 2 "
              "arguments|参数过多|找不到标识符|"
              "函数不接受 3 个参数|C2064|C2228|没有重载函数可以转换所有参数类型|no matching "
              "function for call to|"
              "unresolved external symbol |无法解析的外部|unexpected "
              "end-of-file|C2860|C2280|已显式删除|"
              "deleted function|C2679|binary '='|no operator|no match for 'operator+'|invalid "
              "operands|"
              "operator -|operator *|operator /|operator ==|C2039|is not a member|不是|has no "
              "member named|"
              "C2084|already has a body|redefinition|已有主体|C2082|形参|的重定义|shadows a "
              "parameter|"
              "C2556|C2371|返回类型上不同|C2041|invalid digit|invalid conversion from|could not "
              "convert|"
              "generated_framework.cpp|参见“|尝试匹配参数列表| // ZQ_LINE: 7|In function|\n|\r\n| "
              " ")
              .split(QLatin1Char('|'));
    return list;
}

// Built once and shared by all inputs of the process. The context is copied for each input; just
// the file at mutablePath is rewritten in place.
struct Fixture
{
    QTemporaryDir dir;
    CompilerOutputContext context;
    QString mutablePath;

    Fixture()
    {
        check(dir.isValid());
        QString text;
        for (int i = 1; i <= 400; ++i) {
            if (i % 7 == 0)
                text += QStringLiteral("r = ZQ_Mod(a, b); // ZQ_LINE: %1\n").arg(i / 7);
            else if (i % 5 == 0)
                text += QStringLiteral("s = ZQ_GetText(h) + _u4E2D; // ZQ_LINE:%1 \n").arg(i);
            else
                text += QStringLiteral("int _zq_%1 = %1;\n").arg(i);
        }
        context.generatedMainSourcePath = dir.filePath(QStringLiteral("main.cpp"));
        QFile file(context.generatedMainSourcePath);
        check(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        // Also called main.cpp, but in a directory of its own, so that rewriting it leaves the
        // fixed source untouched.
        mutablePath = dir.filePath(QStringLiteral("mutable/main.cpp"));
        QDir().mkpath(dir.filePath(QStringLiteral("mutable")));

        context.mainSourceFile = QStringLiteral("/p/main.zc");
        addLineMapRange(context.lineMap, 1, QStringLiteral("/p/a.zc"), 30);
        addLineMapRange(context.lineMap, 32, QStringLiteral("/p/b.zc"), 30);
        auto registry = std::make_shared<StdlibRegistry>();
        // The registry is filled by hand with a single command and marked as loaded.
        registry->loaded = true;
        StdlibCommandInfo command;
        command.name = QStringLiteral("支持库取文本");
        command.cppFunction = QStringLiteral("ZQ_GetText");
        registry->insertCommand(command);
        context.registry = registry;
        BuiltinCommandRecord record;
        record.writtenName = QStringLiteral("取余");
        record.info.name = record.writtenName;
        // Carries a qualifier and an argument list, while the generated source and the fragments
        // spell the bare ZQ_Mod.
        record.cppFunction = QStringLiteral("A::B::ZQ_Mod(x)");
        context.catalogue.records.append(record);
        context.catalogue.commands.insert(record.writtenName, record.info);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Fixture fixture;
    // Without a first byte there is no mode to read.
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const char *rest = reinterpret_cast<const char *>(data + 1);
    int restSize = int(size - 1);

    // A copy, because the path and the logger set below belong to this input alone; the logger
    // refers to a local list that is gone after the return.
    CompilerOutputContext context = fixture.context;
    QString output;
    if (mode % 4 == 0) {
        output = QString::fromUtf8(rest, restSize);
    } else if (mode % 4 == 3) {
        const char *zero = static_cast<const char *>(memchr(rest, 0, size_t(restSize)));
        const int sourceSize = zero ? int(zero - rest) : restSize;
        QFile file(fixture.mutablePath);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(rest, sourceSize);
        file.close();
        context.generatedMainSourcePath = fixture.mutablePath;
        const int skip = zero ? sourceSize + 1 : sourceSize;
        output = QString::fromUtf8(rest + skip, restSize - skip)
            + QStringLiteral("\nmutable/main.cpp(5): error C2296: '%': ZQ_Mod left operand "
                             "'_u4E2D'\nmain.cpp:3:1: error: 'x' was not declared in this scope");
    } else {
        const QStringList &words = fragments();
        // The cast keeps the index from going negative where char is signed: byte 0xFF would
        // otherwise be -1.
        for (int i = 0; i < restSize; ++i)
            output += words.at(uint8_t(rest[i]) % words.size());
    }

    QStringList loggedLines;
    // Collects the logged lines in call order, to be paired with the error diagnostics below. Each
    // must arrive trimmed and not empty.
    context.logErrorLine = [&loggedLines](int line, const QString &text) {
        check(line >= 0);
        check(!text.isEmpty() && text == text.trimmed());
        loggedLines.append(text);
    };
    const QList<CompilerDiagnostic> diagnostics = translateCompilerOutput(context, output);

    // At most one diagnostic for each line of output: two line breaks allow three.
    check(diagnostics.size() <= output.count(QLatin1Char('\n')) + 1);
    int errors = 0;
    for (const CompilerDiagnostic &d : diagnostics) {
        check(!d.message.isEmpty());
        // The signal decides which location fields may be filled: none for a warning, a line that
        // may be 0 for a plain error, and a file with a line from 1 for an error with a file.
        switch (d.signal) {
        case CompilerDiagnostic::Signal::CompileWarning:
            check(d.file.isEmpty() && d.line == 0);
            break;
        case CompilerDiagnostic::Signal::CompileError:
            check(d.file.isEmpty() && d.line >= 0);
            break;
        case CompilerDiagnostic::Signal::CompileErrorWithFile:
            check(!d.file.isEmpty() && d.line >= 1);
            break;
        }
        if (d.isError()) {
            // The nth error belongs to the nth logged line, so that line must exist before it is
            // read.
            check(errors < loggedLines.size());
            // The tool's own wording never goes out as the message of an error.
            check(d.message != loggedLines.at(errors));
            ++errors;
        }
    }
    // The loop shows that no error lacks a logged line; this shows that no logged line lacks an
    // error.
    check(errors == loggedLines.size());
    return 0;
}
