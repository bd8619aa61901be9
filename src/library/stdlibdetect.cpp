// Which support libraries a program uses: textual evidence in the generated C++ and the merged
// Z++ source, with comments and string contents blanked out first.

#include "stdlibloader.h"

#include "stdlibvalidate.h"
#include "substringset.h"

#include <QHash>
#include <QRegularExpression>

#include <atomic>

namespace {

// Quoted serves both quote marks; the mark that opened the literal is kept apart, so an apostrophe
// inside a double-quoted string does not close it.
enum class MaskState { Code, LineComment, BlockComment, Quoted };

// Also accepts the full-width slash U+FF0F, so a line comment may open with either form or a mix
// of the two. Block comments are recognised by the ASCII characters only.
bool isSlash(QChar c)
{
    return c == QLatin1Char('/') || c.unicode() == 0xFF0F;
}

// The fixed text rules of the built-in modules: a rule adds its library when any of its needles
// occurs in its text (the generated code as written, or the search text).
struct FixedRules
{
    ZQ::SubstringSet inGeneratedCode;
    // Runs parallel to the needles of the set above: entry i is the library that needle i selects.
    // The same holds for the search-text pair below.
    QStringList libraryOfCodeNeedle;
    ZQ::SubstringSet inSearchText;
    QStringList libraryOfSearchNeedle;
};

// Flattens the rule table into two needle lists, one per text, each with a library list of the
// same length. A library may stand in several rules, for either text; one hit in any of them is
// enough.
FixedRules makeFixedRules()
{
    struct Rule
    {
        bool inGeneratedCode;
        QStringList needles;
        QString library;
    };
    const Rule rules[] = {
        {true, {"ZQ_ContextMenu_"}, "contextmenu"},
        {true, {"ZQ_File_"}, "file"},
        {true, {"ZQ_Tray_"}, "tray"},
        {true, {"ZQ_Image_"}, "image_convert"},
        {true, {"ZQ_TimerClass"}, "classes"},
        {true,
         {"ZQ_Hotkey_RegisterGlobal", "ZQ_Hotkey_RegisterLocal", "ZQ_Hotkey_Unregister"},
         "hotkey"},
        {true, {"ZQ_QR_EncodeMatrix"}, "qrcode"},
        {true, {"ZQ_wa_"}, "winapi"},
        {true, {"ZQ_Thread_", "ZQ_ThreadPool_"}, "thread"},
        {true, {"ZQ_Win_", "ZQ_绘图_", "ZQ_取进程窗口句柄", "ZQ_内存_"}, "winapi"},
        {true, {"ZQ_XML_"}, "pugixml"},
        {true, {"ZQ_系统_"}, "system"},
        {true, {"ZQ_DragDropClass", "ZQ_DragDrop_"}, "dragdrop"},
        {false,
         {"读入文件", "写入文件", "文件是否存在", "取文件大小", "文件流", "ZQ_File_ReadText",
          "ZQ_File_WriteText", "ZQ_File_Exists"},
         "file"},
        {false, {"十六进制", "进制转换", "ZQ_IntToHex", "ZQ_HexToInt"}, "encoding"},
        {false,
         {"启动线程", "线程等待", "互斥锁", "线程池", "ZQ_Thread_Start", "ZQ_Mutex",
          "ZQ_InvokeUI("},
         "thread"},
        {false, {"注册热键", "ZQ_RegisterHotkey"}, "hotkey"},
        {false, {"调试输出", "断言", "ZQ_Debug_", "ZQ_Assert("}, "debug"},
        {false, {"正则", "ZQ_Regex_"}, "regex"},
        {false,
         {"Base64", "HTML编码", "HTML解码", "HMAC_MD5", "HMAC_SHA1", "Base64_编码", "Base64_解码",
          "签名_文件是否有效", "ZQ_Crypto_", "ZQ_Base64_编码", "ZQ_Base64_解码"},
         "crypto"},
        {false, {"系统信息_", "进程", "ZQ_SysInfo_"}, "sysinfo"},
        {false, {"JSON", "ZQ_JSON_"}, "json"},
        {false, {"数据库", "SQLite", "MySQL", "ODBC"}, "database"},
        {false, {"网络请求", "HTTP请求", "HTTP下载", "ZQ_HTTP_", "ZQ_Http"}, "http"},
        {false, {"TCP", "UDP", "WebSocket", "ZQ_TCP_", "ZQ_UDP_", "ZQ_WebSocket_"}, "network"},
        {false,
         {"HTTP类", "JSON类", "TCP类", "WebSocket类", "JS引擎", "ZQ_HttpClass", "ZQ_TCPClass",
          "ZQ_WebSocketClass", "ZQ_JSEngine"},
         "classes"},
        {false, {"JS_ES引擎", "ZQ_JSES_Engine"}, "js_es"},
        {false, {"美化按钮", "应用样式", "ZQ_BeautifyButton", "ZQ_ApplyStyle"}, "subclass"},
        {false, {"弹性布局", "ZQ_Layout_", "ZQ_Flex_"}, "layout"},
        {false, {"音频_", "ZQ_音频_"}, "audio"},
        {false,
         {"ZQ_Win_MessageBox", "ZQ_Win_SendMessage", "ZQ_Win_SetWindowText", "ZQ_Win_GetWindowText",
          "ZQ_Win_EditAppendText", "ZQ_Win_FindWindowEx", "ZQ_Win_UIAutomationSetValue",
          "窗口消息"},
         "winapi"},
        {false, {"右键菜单", "ZQ_ContextMenu_"}, "contextmenu"},
        {false, {"拖放类"}, "dragdrop"},
    };

    QStringList codeNeedles;
    QStringList codeLibraries;
    QStringList searchNeedles;
    QStringList searchLibraries;
    // Both lists grow together, which keeps their indexes aligned. The "ZQ_Hotkey_" rule, for
    // example, adds three code needles and three "hotkey" entries.
    for (const Rule &rule : rules) {
        for (const QString &needle : rule.needles) {
            (rule.inGeneratedCode ? codeNeedles : searchNeedles).append(needle);
            (rule.inGeneratedCode ? codeLibraries : searchLibraries).append(rule.library);
        }
    }
    return {ZQ::SubstringSet(codeNeedles), codeLibraries, ZQ::SubstringSet(searchNeedles),
            searchLibraries};
}

// The table is built on the first call and shared by later ones; it depends on no registry.
const FixedRules &fixedRules()
{
    static const FixedRules rules = makeFixedRules();
    return rules;
}

// What a call of a library's commands looks like in generated C++, by library: each command's
// function followed by "(", or its class name. Functions the framework defines itself select
// nothing.
QHash<QString, QStringList> commandCallNeedles(const QMap<QString, StdlibCommandInfo> &commands)
{
    static const QMultiMap<QString, RuntimeSignature> framework = frameworkRuntimeFunctions();
    QHash<QString, QStringList> byLibrary;
    for (const StdlibCommandInfo &command : commands) {
        // Commands that come from a DLL, carry a native declaration or have a name starting with
        // "#" give no needle.
        if (!command.dll.isEmpty() || command.nativeDeclaration
            || command.name.startsWith(QLatin1Char('#')))
            continue;
        QString needle;
        // A class is looked for by its bare name, since generated code can mention it without a
        // "(" right after it. Methods and properties give no needle of their own.
        if (command.type == QLatin1String("class")) {
            if (command.cppClass.startsWith(QLatin1String("ZQ_")))
                needle = command.cppClass;
        } else if (command.type != QLatin1String("method")
                   && command.type != QLatin1String("property")
                   && command.cppFunction.startsWith(QLatin1String("ZQ_"))
                   && !framework.contains(command.cppFunction)
                   && !(command.library == QLatin1String("crypto")
                        && isFrameworkCryptoCommand(command.name, command.cppFunction))) {
            // The "(" ends the name: "ZQ_Foo(" is not found in "ZQ_FooBar(", which the bare name
            // would match.
            needle = command.cppFunction + QLatin1Char('(');
        }
        if (needle.isEmpty())
            continue;
        // Several commands may share one function or class, so a needle is added to its library's
        // list once.
        QStringList &needles = byLibrary[command.library];
        if (!needles.contains(needle))
            needles.append(needle);
    }
    return byLibrary;
}

} // namespace

// Replaces each blanked character by one space, so the result has the length of the input and
// offsets stay valid. Quote marks are kept: a"b//c" becomes a", four spaces and a closing quote,
// and the slashes inside the literal open no comment. The text is walked once, with the state
// carried from character to character.
QString maskCommentsAndStrings(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    MaskState state = MaskState::Code;
    int depth = 0;
    QChar quote;
    const QChar blank = QLatin1Char(' ');
    const QChar lf = QLatin1Char('\n');
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const bool hasNext = i + 1 < n;
        const QChar next = hasNext ? text.at(i + 1) : QChar();
        switch (state) {
        case MaskState::Code:
            // Pairs are consumed whole, with the extra ++i, so that the second character is not
            // read again as the start of another token. The hasNext test lets a lone slash at the
            // end of the text through as code.
            if (hasNext && isSlash(c) && isSlash(next)) {
                out += blank;
                out += blank;
                ++i;
                state = MaskState::LineComment;
            } else if (hasNext && c == QLatin1Char('/') && next == QLatin1Char('*')) {
                out += blank;
                out += blank;
                ++i;
                state = MaskState::BlockComment;
                depth = 1;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                out += c;
                quote = c;
                state = MaskState::Quoted;
            } else {
                out += c;
            }
            break;
        case MaskState::LineComment:
            // Only a line feed ends the comment; the carriage return of a CRLF pair is blanked
            // like the rest.
            if (c == lf) {
                out += lf;
                state = MaskState::Code;
            } else {
                out += blank;
            }
            break;
        case MaskState::BlockComment:
            if (hasNext && c == QLatin1Char('/') && next == QLatin1Char('*')) {
                out += blank;
                out += blank;
                ++i;
                ++depth;
            } else if (hasNext && c == QLatin1Char('*') && next == QLatin1Char('/')) {
                out += blank;
                out += blank;
                ++i;
                if (--depth == 0)
                    state = MaskState::Code;
            } else {
                out += c == lf ? lf : blank;
            }
            break;
        case MaskState::Quoted:
            if (c == QLatin1Char('\\') && hasNext) {
                out += blank;
                out += blank;
                ++i;
            } else if (c == quote) {
                out += c;
                state = MaskState::Code;
            } else if (c == lf) {
                // An unclosed literal ends with its line, so a stray apostrophe in the text blanks
                // the rest of that line and not the rest of the program.
                out += lf;
                state = MaskState::Code;
            } else {
                out += blank;
            }
            break;
        }
    }
    return out;
}

// Stands in for the plain name search, because this library's member names are short words that
// also occur inside longer ones. Such a name counts only as a call: at the start of the text or
// after a space, bracket or listed punctuation mark, and followed by "(". So "x.注册 (" matches,
// while "已注册(" does not.
bool usesDragDropLibrary(const QString &searchText, const QString &generatedCode)
{
    static const QRegularExpression memberCall(QStringLiteral(
        "(?:^|[\\s;,\\(\\)\\{\\}\\[\\]<>\\.])"
        "(注册|注销|全部注销|是否已注册|取拖入文件数|取拖入路径|清空拖入记录)\\s*\\("));
    if (generatedCode.contains(QLatin1String("ZQ_DragDrop_"))
        || generatedCode.contains(QLatin1String("ZQ_DragDropClass")))
        return true;
    if (searchText.contains(QStringLiteral("拖放类"))
        || searchText.contains(QStringLiteral("拖放.")))
        return true;
    return memberCall.match(searchText).hasMatch();
}

// Either name is enough for a match. Both the call needles and the command probes leave these
// commands out, so that using one of them does not by itself select the crypto library.
bool isFrameworkCryptoCommand(const QString &commandName, const QString &runtimeName)
{
    static const QSet<QString> commandNames = {
        QStringLiteral("MD5"),         QStringLiteral("SHA1"),       QStringLiteral("SHA256"),
        QStringLiteral("HMAC_SHA256"), QStringLiteral("取随机字节"),
    };
    static const QSet<QString> runtimeNames = {
        QStringLiteral("ZQ_MD5"),         QStringLiteral("ZQ_SHA1"),
        QStringLiteral("ZQ_SHA256"),      QStringLiteral("ZQ_HMAC_SHA256"),
        QStringLiteral("ZQ_RandomBytes"),
    };
    return commandNames.contains(commandName) || runtimeNames.contains(runtimeName);
}

namespace {
// One counter for the whole process, shared by all registries; atomic, so calls from several
// threads are each counted.
std::atomic<quint64> detections {0};
} // namespace

quint64 StdlibRegistry::detectionCount()
{
    return detections.load();
}

// Collects needles for each candidate library, searches each text once, then maps the answers back
// through index ranges. The fixed rules and the implied libraries are added afterwards. An
// excluded library gets no probe, but these later steps do not consult the exclusion list.
QSet<QString> StdlibRegistry::detectUsedLibraries(const QString &generatedCode,
                                                  const QStringList &excluded,
                                                  const QString &sourceText) const
{
    ++detections;
    const QString maskedCode = maskCommentsAndStrings(generatedCode);
    const QString maskedSource = maskCommentsAndStrings(sourceText);
    // The choice depends on the source as passed in: a source made only of comments is searched as
    // blanks and does not fall back to the generated code.
    const QString &searchText = sourceText.isEmpty() ? maskedCode : maskedSource;
    QSet<QString> used;

    // Every command name, runtime name and runtime symbol of every candidate library is looked
    // for in one pass over the text; a library then tests its own needles' answers. (Testing
    // each with its own substring search cost commands x source length.)
    struct Probe
    {
        // Points into the registry's own container, which this const method leaves unchanged while
        // the probes live.
        const StdlibLibraryInfo *library;
        // The ranges are half-open: names lie in [firstCommandNeedle, firstSymbolNeedle) and
        // symbols in [firstSymbolNeedle, endNeedle). With 10 needles already listed, a library
        // adding 4 names and 3 symbols gets 10, 14 and 17.
        int firstCommandNeedle;
        int firstSymbolNeedle;
        int endNeedle;
        int firstCallNeedle; // of callNeedles, searched in the generated code
        int endCallNeedle;
    };
    QVector<Probe> probes;
    QStringList needles;
    QStringList callNeedles;
    const QHash<QString, QStringList> callNeedlesByLibrary
        = maskedCode.isEmpty() ? QHash<QString, QStringList>() : commandCallNeedles(commands);
    const bool symbolTest = !maskedSource.isEmpty(); // then searchText is maskedSource
    for (auto it = libraries.constBegin(); it != libraries.constEnd(); ++it) {
        const StdlibLibraryInfo &lib = *it;
        if (excluded.contains(lib.name))
            continue;
        const bool hasNative = !lib.nativeIncludeDirs.isEmpty() || !lib.nativeLibPaths.isEmpty()
            || !lib.nativeScopedLinkLibs.isEmpty() || !lib.nativeCopyDlls.isEmpty();
        // A library is probed when it has runtime code, when it has a folder and native build
        // inputs, or when it is marked as needing no runtime code and still lists commands.
        const bool candidate = !lib.runtimeCode.isEmpty()
            || (!lib.libraryDir.isEmpty() && hasNative)
            || (lib.noRuntimeCpp && !lib.commandNames.isEmpty());
        if (!candidate)
            continue;
        Probe probe {&lib, needles.size(), 0, 0, 0, 0};
        if (lib.name != QLatin1String("dragdrop")) {
            const bool crypto = lib.name == QLatin1String("crypto");
            for (const QString &entry : lib.commandNames) {
                // An entry without a record is still looked for by its own name; the null check
                // covers that case. A command with no function is looked for by its class name.
                const StdlibCommandInfo *command = findCommand(entry);
                QString runtimeName;
                if (command)
                    runtimeName
                        = command->cppFunction.isEmpty() ? command->cppClass : command->cppFunction;
                if (crypto && isFrameworkCryptoCommand(entry, runtimeName))
                    continue;
                if (!entry.isEmpty())
                    needles.append(entry);
                if (!runtimeName.isEmpty())
                    needles.append(runtimeName);
            }
        }
        probe.firstSymbolNeedle = needles.size();
        // Without source text the symbol range stays empty, and the library is judged by its names
        // and calls alone.
        if (symbolTest) {
            for (const QString &symbol : lib.runtimeSymbols)
                needles.append(symbol + QLatin1Char('('));
        }
        probe.endNeedle = needles.size();
        // A resource module registers no commandNames: the generated code's calls of its
        // commands' functions are what tells that the program uses it.
        probe.firstCallNeedle = callNeedles.size();
        // A library with no call needles yields an empty list here and so an empty range.
        callNeedles += callNeedlesByLibrary.value(lib.name);
        probe.endCallNeedle = callNeedles.size();
        probes.append(probe);
    }
    // Answer i belongs to needle i, so nothing may be inserted into or removed from the lists once
    // the probes hold their indexes.
    const QVector<bool> found = ZQ::SubstringSet(needles).found(searchText);
    // With no call needles every call range is empty, so the empty vector is never indexed below.
    const QVector<bool> called
        = callNeedles.isEmpty() ? QVector<bool>() : ZQ::SubstringSet(callNeedles).found(maskedCode);
    const auto anyFound = [&found](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            if (found.at(i))
                return true;
        }
        return false;
    };
    for (const Probe &probe : qAsConst(probes)) {
        const StdlibLibraryInfo &lib = *probe.library;
        // The drag-and-drop library has an empty name range and gets its own test, which reads the
        // generated code unmasked; its symbols and calls are still tried afterwards.
        bool hit = lib.name == QLatin1String("dragdrop")
            ? usesDragDropLibrary(searchText, generatedCode)
            : anyFound(probe.firstCommandNeedle, probe.firstSymbolNeedle);
        if (!hit)
            hit = anyFound(probe.firstSymbolNeedle, probe.endNeedle);
        for (int i = probe.firstCallNeedle; !hit && i < probe.endCallNeedle; ++i)
            hit = called.at(i);
        if (hit)
            used.insert(lib.name);
    }

    // The fixed rules: each rule's needles are looked for in one pass over its text.
    const FixedRules &fixed = fixedRules();
    const QVector<bool> inCode = fixed.inGeneratedCode.found(generatedCode);
    const QVector<bool> inSearch = fixed.inSearchText.found(searchText);
    for (int i = 0; i < fixed.libraryOfCodeNeedle.size(); ++i) {
        if (inCode.at(i))
            used.insert(fixed.libraryOfCodeNeedle.at(i));
    }
    for (int i = 0; i < fixed.libraryOfSearchNeedle.size(); ++i) {
        if (inSearch.at(i))
            used.insert(fixed.libraryOfSearchNeedle.at(i));
    }

    // Runs after all detection, so it applies however the library was found: "HTTP类" in the source
    // selects "classes", which brings in "network" and "json". Neither of those implies a further
    // library, so one pass is enough.
    if (used.contains(QStringLiteral("classes"))) {
        used.insert(QStringLiteral("network"));
        used.insert(QStringLiteral("json"));
    }
    if (used.contains(QStringLiteral("http")))
        used.insert(QStringLiteral("network"));
    return used;
}
