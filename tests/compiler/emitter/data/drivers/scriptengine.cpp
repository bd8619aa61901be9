// The script classes under wine: JS引擎类 or JS_ES引擎类, whichever ZQT_ENGINE names (the test
// defines it, and ZQT_JSES for the second). Scripts and their results, functions called with
// arguments, Chinese and non-BMP texts, errors with their lines, a UTF-8 file, a memory limit
// the engine survives, and for JS_ES typed globals, ES modules importing module files, promise
// jobs run on request, a time limit no catch escapes and that holds inside built-in functions,
// a recursion limit and reset. The folder to work in is the first argument.

static bool ZQT_Has(const std::wstring &text, const wchar_t *part)
{
    return text.find(part) != std::wstring::npos;
}

static void ZQT_WriteBytes(const std::wstring &path, const std::string &bytes)
{
    FILE *file = _wfopen(path.c_str(), L"wb");
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

static void ZQT_Cases()
{
    const std::wstring dir = __wargv[1];
    ZQT_ENGINE engine;
    ZQT_CHECK("not valid before its first use", engine.isValid(), false);
    ZQT_CHECK("init", engine.init(), true);
    ZQT_CHECK("valid", engine.isValid(), true);
    ZQT_CHECK("version", engine.getVersion(), L"QuickJS 2021-03-27");
    ZQT_CHECK("memory in use", engine.getMemoryUsage() > 0, true);

    // Results as texts.
    ZQT_CHECK("1+2", engine.execute(L"1+2"), L"3");
    ZQT_CHECK("no error after a good run", engine.getError(), L"");
    ZQT_CHECK("undefined is empty", engine.execute(L"var x = 1;"), L"");
    ZQT_CHECK("objects as JSON", engine.execute(L"({a: [1, '二'], b: true, c: 0.5})"),
              L"{\"a\":[1,\"二\"],\"b\":true,\"c\":0.5}");
    ZQT_CHECK("logical value", engine.execute(L"1 < 2"), L"true");

    // A function one call defines and the next calls with arguments.
    ZQT_CHECK("define", engine.execute(L"function 加(a, b) { return a + b; }"), L"");
    ZQT_CHECK("call with numbers", engine.callFunction(L"加", 1, 2), L"3");
    ZQT_CHECK("call with texts", engine.callFunction(L"加", std::wstring(L"甲"), L"乙"), L"甲乙");
    ZQT_CHECK("call with a decimal and a logical value", engine.callFunction(L"加", 1.5, true),
              L"2.5");
    ZQT_CHECK("call with no argument", engine.callFunction(L"加"), L"NaN");
    ZQT_CHECK("call of a missing function", engine.callFunction(L"无此函数", 1), L"");
    ZQT_CHECK("its error", engine.getError(), L"脚本中没有名为「无此函数」的函数。");
    ZQT_CHECK("error cleared by the next run", (engine.execute(L"0"), engine.getError()), L"");

    // Errors with their lines; the engine goes on.
    ZQT_CHECK("syntax error", engine.execute(L"var a = 1;\nvar b = ;"), L"");
    ZQT_CHECK("syntax error names its line",
              ZQT_Has(engine.getError(), L"脚本第 2 行出错：SyntaxError"), true);
    ZQT_VALUE("syntax error", engine.getError());
    ZQT_CHECK("runtime error", engine.execute(L"\n\nnull.x"), L"");
    ZQT_CHECK("runtime error names its line",
              ZQT_Has(engine.getError(), L"脚本第 3 行出错：TypeError"), true);
    ZQT_CHECK("thrown text", (engine.execute(L"throw '坏了'"), engine.getError()),
              L"脚本出错：坏了");
    ZQT_CHECK("error inside a called function",
              (engine.execute(L"function 坏() {\n  return 未定义的名字;\n}"),
               engine.callFunction(L"坏"), engine.getError()),
              L"脚本第 2 行出错：ReferenceError: '未定义的名字' is not defined");

    // A UTF-8 file (with its byte-order mark) and one that cannot be read.
    const std::wstring file = dir + L"\\脚本.js";
    ZQT_WriteBytes(file, "\xEF\xBB\xBF// 问候\nvar 问候 = '你好';\n问候 + '，世界'");
    ZQT_CHECK("file", engine.executeFile(file), L"你好，世界");
    ZQT_CHECK("a global of the file stays", engine.execute(L"问候"), L"你好");
    const std::wstring broken = dir + L"\\坏.js";
    ZQT_WriteBytes(broken, "var a = 1;\nvar b = ;\n");
    ZQT_CHECK("file with an error", engine.executeFile(broken), L"");
    ZQT_CHECK("file error names the file and line",
              ZQT_Has(engine.getError(), (L"脚本文件 " + broken + L" 第 2 行出错").c_str()), true);
    const std::wstring missing = dir + L"\\无.js";
    ZQT_CHECK("missing file", engine.executeFile(missing), L"");
    ZQT_CHECK("missing file error", engine.getError(), L"无法读取脚本文件：" + missing);

    // Past a memory limit of 1 MB the script stops; its garbage goes and the engine goes on.
    engine.setMemoryLimit(1024 * 1024);
    ZQT_CHECK("past the memory limit",
              engine.execute(L"(function () { var big = []; for (var i = 0; i < 1e7; i++) "
                             L"big.push('项' + i); return big.length; })()"),
              L"");
    ZQT_CHECK("memory limit error", engine.getError(),
              L"脚本超出内存限制（1048576 字节），已停止执行。");
    ZQT_CHECK("usable after the memory limit", engine.execute(L"20 * 2"), L"40");
    ZQT_CHECK("a text doubling without bound",
              (engine.execute(L"var 长 = '长'; for (;;) 长 += 长;"), engine.getError()),
              L"脚本超出内存限制（1048576 字节），已停止执行。");
    ZQT_CHECK("one large text of a built-in function",
              (engine.execute(L"'长'.repeat(1 << 28).length"), engine.getError()),
              L"脚本超出内存限制（1048576 字节），已停止执行。");
    ZQT_CHECK("a large array of a built-in function",
              (engine.execute(L"new Array(1 << 24).fill(0).length"), engine.getError()),
              L"脚本超出内存限制（1048576 字节），已停止执行。");
    engine.execute(L"长 = null;");
    engine.runGC();
    ZQT_CHECK("back under the limit", engine.getMemoryUsage() < 1024 * 1024, true);
    ZQT_VALUE("memory after the limit", static_cast<long long>(engine.getMemoryUsage()));
    engine.setMemoryLimit(0);
    ZQT_CHECK("no limit again",
              engine.execute(L"var big = []; for (var i = 0; i < 200000; i++) big.push(i); "
                             L"big.length"),
              L"200000");
    engine.execute(L"big = null");
    engine.runGC();

#ifdef ZQT_JSES
    // Typed globals.
    ZQT_CHECK("set text", engine.setGlobalText(L"名字", L"张三"), true);
    ZQT_CHECK("text read back", engine.getGlobalText(L"名字"), L"张三");
    ZQT_CHECK("text in a script", engine.execute(L"名字 + '好'"), L"张三好");
    ZQT_CHECK("set non-BMP text", engine.setGlobalText(L"笑", L"a\U0001F600b"), true);
    ZQT_CHECK("non-BMP text is two units", engine.execute(L"笑.length"), L"4");
    ZQT_CHECK("non-BMP text read back", engine.getGlobalText(L"笑"), L"a\U0001F600b");
    ZQT_CHECK("set integer", engine.setGlobalInt(L"数", 42), true);
    ZQT_CHECK("integer read back", engine.getGlobalInt(L"数"), 42);
    ZQT_CHECK("integer as decimal", engine.getGlobalDouble(L"数"), 42.0);
    ZQT_CHECK("set decimal", engine.setGlobalDouble(L"半", 1.5), true);
    ZQT_CHECK("decimal in a script", engine.execute(L"半 * 3"), L"4.5");
    ZQT_CHECK("decimal as integer", engine.getGlobalInt(L"半"), 1);
    ZQT_CHECK("set logical", engine.setGlobalBool(L"真", true), true);
    ZQT_CHECK("logical in a script", engine.execute(L"typeof 真"), L"boolean");
    ZQT_CHECK("logical read back", engine.getGlobalBool(L"真"), true);
    ZQT_CHECK("text as integer", (engine.execute(L"var 文 = '12'"), engine.getGlobalInt(L"文")),
              12);
    ZQT_CHECK("NaN as integer", engine.getGlobalInt(L"名字"), 0);
    ZQT_CHECK("missing global", engine.getGlobalInt(L"无此变量"), 0);
    ZQT_CHECK("missing global error", engine.getError(), L"脚本中没有名为「无此变量」的变量。");

    // A time limit: an endless loop stops, and no catch of the script goes on.
    engine.setTimeout(100);
    const ULONGLONG start = GetTickCount64();
    ZQT_CHECK("endless loop", engine.execute(L"while (true) {}"), L"");
    const ULONGLONG took = GetTickCount64() - start;
    ZQT_CHECK("stopped within 2 s", took < 2000, true);
    ZQT_VALUE("endless loop stopped after ms", static_cast<long long>(took));
    ZQT_CHECK("time-out error", engine.getError(), L"脚本执行超时（超过 100 毫秒），已停止执行。");
    ZQT_CHECK("a catch does not go on",
              engine.execute(L"var 次 = 0; try { while (true) {} } catch (e) { 次 = 1; } '接住'"),
              L"");
    ZQT_CHECK("the catch never ran", engine.getGlobalInt(L"次"), 0);
    ZQT_CHECK("endless function call",
              (engine.execute(L"function 转() { for (;;) {} }"), engine.callFunction(L"转"),
               engine.getError()),
              L"脚本执行超时（超过 100 毫秒），已停止执行。");
    ZQT_CHECK("usable after the time-out", engine.execute(L"1 + 1"), L"2");
    engine.disableTimeout();
    ZQT_CHECK("no limit after disableTimeout",
              engine.execute(L"var s = 0; for (var i = 0; i < 100000; i++) s += i; s"),
              L"4999950000");

    // Busy inside built-in functions: loops of joins and of searches of a long array (each call
    // takes a while, the loop far fewer steps than the engine counts between its polls) and a
    // regular expression that backtracks without end, alone and caught in a loop, all stop near
    // the limit.
    engine.execute(L"var 表 = [], 零 = []; for (var i = 0; i < 300000; i++) 表.push('项' + i); "
                   L"for (var i = 0; i < 3000000; i++) 零.push(0);");
    engine.setTimeout(300);
    struct Busy
    {
        const char *name;
        const wchar_t *script;
    };
    const Busy busy[] = {
        {"join loop", L"for (;;) { try { 表.join(','); } catch (e) {} }"},
        {"indexOf loop", L"for (;;) 零.indexOf(1);"},
        {"regex", L"/(a+)+b/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac')"},
        {"regex caught in a loop",
         L"for (;;) { try { /(x+x+)+y/.test('xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'); } "
         L"catch (e) {} }"},
    };
    for (const Busy &b : busy) {
        const ULONGLONG begun = GetTickCount64();
        const std::wstring result = engine.execute(b.script);
        const ULONGLONG spent = GetTickCount64() - begun;
        ZQT_CHECK((std::string(b.name) + " stops").c_str(), result, L"");
        ZQT_CHECK((std::string(b.name) + " stopped within 3 s").c_str(), spent < 3000, true);
        ZQT_VALUE((std::string(b.name) + " stopped after ms").c_str(),
                  static_cast<long long>(spent));
        ZQT_CHECK((std::string(b.name) + " time-out error").c_str(), engine.getError(),
                  L"脚本执行超时（超过 300 毫秒），已停止执行。");
    }
    engine.execute(L"表 = null; 零 = null;");
    engine.disableTimeout();

    // ES modules: imports name module files against the importing module's folder.
    CreateDirectoryW((dir + L"\\模块").c_str(), nullptr);
    CreateDirectoryW((dir + L"\\模块\\子").c_str(), nullptr);
    ZQT_WriteBytes(dir + L"\\模块\\乙.js",
                   "\xEF\xBB\xBF"
                   "export function 倍(x) { return x * 2; }\nexport const 名 = '乙';\n");
    ZQT_WriteBytes(dir + L"\\模块\\子\\丙.js",
                   "import { 名 } from '../乙.js';\nexport const 全名 = 名 + '丙';\n");
    const std::wstring main = dir + L"\\模块\\甲.js";
    ZQT_CHECK("module importing a module file",
              engine.executeModule(L"import { 倍, 名 } from './乙.js';\n"
                                   L"import { 全名 } from './子/丙.js';\n"
                                   L"globalThis.模块结果 = 名 + 倍(21) + 全名;",
                                   main),
              L"");
    ZQT_CHECK("no module error", engine.getError(), L"");
    ZQT_CHECK("what the modules did", engine.execute(L"模块结果"), L"乙42乙丙");
    ZQT_CHECK("a module is strict code",
              (engine.executeModule(L"未声明 = 1;", main), engine.getError()),
              L"脚本文件 " + main + L" 第 1 行出错：ReferenceError: '未声明' is not defined");
    ZQT_CHECK(
        "an import of a missing file",
        (engine.executeModule(L"import { x } from './无.js';", main),
         ZQT_Has(engine.getError(), (L"无法读取模块文件：" + dir + L"\\模块\\无.js").c_str())),
        true);
    ZQT_VALUE("missing import", engine.getError());
    ZQT_CHECK("a syntax error in an imported module names it",
              (ZQT_WriteBytes(dir + L"\\模块\\坏.js", "export const = 1;\n"),
               engine.executeModule(L"import './坏.js';", main),
               ZQT_Has(engine.getError(), (dir + L"\\模块\\坏.js").c_str())),
              true);
    ZQT_VALUE("syntax error in an import", engine.getError());

    // Promise jobs wait for the program: 执行 queues them, runPromiseJobs runs them and those they
    // queue, and says how many ran.
    ZQT_CHECK("promise chain",
              engine.execute(L"var 结果 = '未运行'; Promise.resolve(21).then(function (v) { "
                             L"结果 = '值' + v * 2; return v; }).then(function (v) { 结果 += '/' + "
                             L"v; }); 结果"),
              L"未运行");
    ZQT_CHECK("jobs run", engine.runPromiseJobs(), 2);
    ZQT_CHECK("what the jobs did", engine.execute(L"结果"), L"值42/21");
    ZQT_CHECK("no job left", engine.runPromiseJobs(), 0);
    ZQT_CHECK(
        "a module's promise",
        (engine.executeModule(L"Promise.resolve().then(() => { globalThis.模块任务 = 1; });", main),
         engine.runPromiseJobs()),
        1);
    ZQT_CHECK("a rejection is no error of the run",
              (engine.execute(L"Promise.reject(new Error('拒绝'))"), engine.runPromiseJobs(),
               engine.getError()),
              L"");
    engine.setTimeout(200);
    ZQT_CHECK("an endless job",
              (engine.execute(L"Promise.resolve().then(function () { for (;;) {} })"),
               engine.runPromiseJobs()),
              1);
    ZQT_CHECK("an endless job's time-out", engine.getError(),
              L"脚本执行超时（超过 200 毫秒），已停止执行。");
    engine.disableTimeout();

    // The recursion limit.
    engine.execute(L"function 深(n) { return n ? 深(n - 1) + 1 : 0; }");
    engine.setMaxStackSize(32 * 1024);
    ZQT_CHECK("past the stack limit", (engine.execute(L"深(100000)"), engine.getError()),
              L"脚本出错：InternalError: stack overflow");
    engine.setMaxStackSize(0);
    ZQT_CHECK("the default limit again", engine.execute(L"深(100)"), L"100");

    // Reset drops the globals and keeps the limits.
    engine.setTimeout(100);
    ZQT_CHECK("reset", engine.reset(), true);
    ZQT_CHECK("globals gone", engine.getGlobalText(L"名字"), L"");
    ZQT_CHECK("time limit kept", (engine.execute(L"for (;;) {}"), engine.getError()),
              L"脚本执行超时（超过 100 毫秒），已停止执行。");
    engine.disableTimeout();
#else
    // Variables.
    ZQT_CHECK("set text", engine.setVariable(L"名字", ZQ_Any(L"张三")), true);
    ZQT_CHECK("text read back", engine.getVariable(L"名字"), L"张三");
    ZQT_CHECK("text in a script", engine.execute(L"名字 + '好'"), L"张三好");
    ZQT_CHECK("set non-BMP text", engine.setVariable(L"笑", ZQ_Any(L"a\U0001F600b")), true);
    ZQT_CHECK("non-BMP text is two units", engine.execute(L"笑.length"), L"4");
    ZQT_CHECK("non-BMP text read back", engine.getVariable(L"笑"), L"a\U0001F600b");
    ZQT_CHECK("set integer", engine.setVariable(L"数", ZQ_Any(40)), true);
    ZQT_CHECK("integer in a script", engine.execute(L"数 + 2"), L"42");
    ZQT_CHECK("set decimal", engine.setVariable(L"半", ZQ_Any(0.5)), true);
    ZQT_CHECK("decimal read back", engine.getVariable(L"半"), L"0.5");
    ZQT_CHECK("set logical", engine.setVariable(L"真", ZQ_Any(true)), true);
    ZQT_CHECK("logical read back", engine.execute(L"typeof 真 + ':' + 真"), L"boolean:true");
    ZQT_CHECK("array read back", (engine.execute(L"var 表 = [1, 'a']"), engine.getVariable(L"表")),
              L"[1,\"a\"]");
    ZQT_CHECK("missing variable", engine.getVariable(L"无此变量"), L"");
    ZQT_CHECK("missing variable error", engine.getError(), L"脚本中没有名为「无此变量」的变量。");
#endif

    // Dispose drops the heap; the next run starts a fresh one.
    engine.dispose();
    ZQT_CHECK("not valid after dispose", engine.isValid(), false);
    ZQT_CHECK("a fresh engine after dispose", engine.execute(L"typeof 加"), L"undefined");
    ZQT_CHECK("valid again", engine.isValid(), true);
}
