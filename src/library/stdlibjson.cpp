// Readers of library.json and commands.json.

#include "stdlibfiles.h"
#include "stdlibloader.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace {

// Array of strings, each trimmed, empty entries dropped; any other JSON type reads as empty.
QStringList trimmedStringList(const QJsonValue &value)
{
    // Entries that are not strings read as empty text and drop out with the blank ones, so [" a ",
    // 5, ""] gives just "a".
    QStringList out;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &v : array) {
        const QString s = v.toString().trimmed();
        if (!s.isEmpty())
            out.append(s);
    }
    return out;
}

// A link library the tool-chain drivers may receive: a plain name, never an option or a path.
bool isPlainLibraryName(const QString &name)
{
    // Only a leading dash is refused, because a driver would read the name as an option; "my-lib"
    // passes.
    if (name.isEmpty() || name.startsWith(QLatin1Char('-')))
        return false;
    // One bad character refuses the whole name. Slashes and colons would make it a path, while
    // quotes, blanks and control characters could split or alter a command line.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c == QLatin1Char('"') || c == QLatin1Char('\'') || c.isSpace()
            || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// Strips one ".lib" ending in any letter case, then keeps the plain names: "User32.LIB" becomes
// "User32". A refused entry is logged and skipped, and the rest of the list still counts.
QStringList normalizedLinkLibs(const QJsonValue &value, const QString &path)
{
    QStringList out;
    const QStringList entries = trimmedStringList(value);
    for (QString entry : entries) {
        if (entry.endsWith(QLatin1String(".lib"), Qt::CaseInsensitive))
            entry.chop(4);
        // An entry that was just ".lib" is empty by now and is dropped without a warning.
        if (entry.isEmpty())
            continue;
        if (isPlainLibraryName(entry))
            out.append(entry);
        else
            qWarning().noquote() << "StdlibLoader: link library refused:" << entry << "in" << path;
    }
    return out;
}

// The type words a syntax may put in front of a parameter name, tried in this order.
const QStringList &syntaxTypeWords()
{
    // No word here is the start of another ("长整数" ends with "整数" but does not begin with it), so a
    // new word keeps the order irrelevant only if that stays true.
    static const QStringList words = {
        QStringLiteral("文本"),   QStringLiteral("整数"),   QStringLiteral("小数"),
        QStringLiteral("通用"),   QStringLiteral("句柄"),   QStringLiteral("数组"),
        QStringLiteral("逻辑"),   QStringLiteral("双浮点"), QStringLiteral("单浮点"),
        QStringLiteral("长整数"), QStringLiteral("字节集"), QStringLiteral("日期时间"),
    };
    return words;
}

bool hasNonAscii(const QString &text)
{
    // Looks at UTF-16 units. Both halves of a surrogate pair lie above 0x7F, so characters outside
    // the basic plane count too.
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return true;
    }
    return false;
}

// Each (library, command) pair draws the implicit-binding warning once per process, even when
// the library loads again.
bool firstImplicitBindingWarning(const QString &libraryKey, const QString &name)
{
    static std::mutex lock;
    static QSet<QString> warned;
    // The lookup and the insert share one lock; otherwise two threads could both find the key
    // absent and both warn.
    std::lock_guard<std::mutex> guard(lock);
    // The line feed keeps pairs apart that would otherwise join to the same text, such as "ab"
    // with "c" and "a" with "bc".
    const QString key = libraryKey + QLatin1Char('\n') + name;
    if (warned.contains(key))
        return false;
    warned.insert(key);
    return true;
}

} // namespace

// Cuts the text between the outer parentheses at its top-level commas, then sorts each piece into
// type, name and optional flag. "f(整数 a, [文本 b])" gives 整数/a and an optional 文本/b. A syntax
// without a usable pair of parentheses gives an empty list.
QList<StdlibParamInfo> paramSpecsFromSyntax(const QString &syntax)
{
    QList<StdlibParamInfo> specs;
    // First opening and last closing parenthesis, so nested pairs stay inside the list.
    const int open = syntax.indexOf(QLatin1Char('('));
    const int close = syntax.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < 0 || close < open)
        return specs;
    const QString list = syntax.mid(open + 1, close - open - 1).trimmed();

    QStringList pieces;
    QString piece;
    int depth = 0;
    for (const QChar c : list) {
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // A comma splits only at depth 0: "g(a, b), c" makes two pieces, not three.
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            pieces.append(piece.trimmed());
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    // The last parameter has no comma after it, so it is added here. For "f()" this adds one empty
    // piece, which the next loop skips.
    pieces.append(piece.trimmed());

    for (QString p : qAsConst(pieces)) {
        if (p.isEmpty() || p == QLatin1String("..."))
            continue;
        StdlibParamInfo info;
        // The brackets must go before the type is looked up, since "[文本 b" would match no type
        // word.
        if (p.startsWith(QLatin1Char('[')) && p.endsWith(QLatin1Char(']'))) {
            info.optional = true;
            p = p.mid(1, p.size() - 2).trimmed();
        }
        bool typed = false;
        for (const QString &word : syntaxTypeWords()) {
            // No blank is needed after the word: "整数a" and "整数 a" both give type 整数 and name a.
            if (p.startsWith(word)) {
                info.type = word;
                info.name = p.mid(word.size()).trimmed();
                typed = true;
                break;
            }
        }
        if (!typed) {
            // For other types the first blank divides type from name, as in "int count". A lone
            // word is taken as the name, with the general type.
            const int blank = p.indexOf(QLatin1Char(' '));
            if (blank >= 0) {
                info.type = p.left(blank).trimmed();
                info.name = p.mid(blank + 1).trimmed();
            } else {
                info.type = QStringLiteral("通用");
                info.name = p;
            }
        }
        specs.append(info);
    }
    return specs;
}

bool isStrictStdlibJson()
{
    // The environment is read at the first call and the answer kept, so changing the variable
    // later in the process has no effect.
    static const bool strict = [] {
        const QByteArray v = qgetenv("ZPP_STRICT_STDLIB_JSON");
        // The comparison is exact; other spellings such as "True" leave strict mode off.
        return v == "1" || v == "true" || v == "TRUE" || v == "yes" || v == "YES";
    }();
    return strict;
}

bool StdlibLoader::parseLibraryJson(const QString &path, StdlibLibraryInfo &info)
{
    QJsonDocument doc;
    if (!readJsonFile(path, doc))
        return false;
    // A document whose top level is an array gives an empty object here, and so fails the name
    // check below.
    const QJsonObject o = doc.object();
    info.name = o.value(QLatin1String("name")).toString();
    if (info.name.isEmpty())
        return false;
    info.displayName = o.value(QLatin1String("displayName")).toString();
    if (info.displayName.isEmpty())
        info.displayName = info.name;
    // A version written as a JSON number is replaced by the default; an empty string is kept.
    const QJsonValue version = o.value(QLatin1String("version"));
    info.version = version.isString() ? version.toString() : QStringLiteral("1.0.0");
    info.author = o.value(QLatin1String("author")).toString();
    info.description = o.value(QLatin1String("description")).toString();
    info.category = o.value(QLatin1String("category")).toString();
    if (info.category.isEmpty())
        info.category = QStringLiteral("扩展分类");
    info.hidden = o.value(QLatin1String("hidden")).toBool(false);
    info.linkLibs = normalizedLinkLibs(o.value(QLatin1String("linkLibs")), path);
    info.runtimePrepend = trimmedStringList(o.value(QLatin1String("runtimePrepend")));
    // Either key sets the flag. Neither clears it, so without them the value the caller passed in
    // stays.
    if (o.value(QLatin1String("nativeBinaryOnly")).toBool(false))
        info.noRuntimeCpp = true;
    else if (o.value(QLatin1String("noRuntimeCpp")).toBool(false))
        info.noRuntimeCpp = true;
    info.nativeIncludeDirs = trimmedStringList(o.value(QLatin1String("nativeIncludeDirs")));
    info.nativeLibPaths = trimmedStringList(o.value(QLatin1String("nativeLibPaths")));
    info.nativeScopedLinkLibs = trimmedStringList(o.value(QLatin1String("nativeScopedLinkLibs")));
    info.nativeCopyDlls = trimmedStringList(o.value(QLatin1String("nativeCopyDlls")));
    return true;
}

bool StdlibLoader::parseCommandsJson(const QString &path, const QString &libraryKey,
                                     const QString &defaultCategory, QList<StdlibCommandInfo> &out)
{
    QJsonDocument doc;
    if (!readJsonFile(path, doc))
        return false;
    return parseCommandsDocument(doc, path, libraryKey, defaultCategory, out);
}

// Appends to `out` without clearing it. Unusable entries are skipped, and only strict mode returns
// false; `out` then still holds the commands accepted before the failing one.
bool StdlibLoader::parseCommandsDocument(const QJsonDocument &doc, const QString &path,
                                         const QString &libraryKey, const QString &defaultCategory,
                                         QList<StdlibCommandInfo> &out)
{
    // The commands may be the top-level array or sit under "commands" in an object. With neither,
    // the array is empty and the parse succeeds with nothing added.
    QJsonArray array;
    if (doc.isArray())
        array = doc.array();
    else if (doc.isObject())
        array = doc.object().value(QLatin1String("commands")).toArray();

    const bool strict = isStrictStdlibJson();
    for (const QJsonValue &value : qAsConst(array)) {
        // An entry that is not an object reads as an empty one and is skipped for its missing
        // name.
        const QJsonObject o = value.toObject();
        StdlibCommandInfo c;
        c.name = o.value(QLatin1String("name")).toString();
        if (c.name.isEmpty())
            continue;
        // Blanks alone (full-width ones too) would make an empty command key.
        if (normalizeStdlibName(c.name).isEmpty()) {
            qWarning().noquote() << "StdlibLoader: command of blanks only refused in" << path;
            continue;
        }
        c.category = o.value(QLatin1String("category")).toString();
        if (c.category.isEmpty())
            c.category = defaultCategory;
        c.description = o.value(QLatin1String("description")).toString();
        c.returnType = o.value(QLatin1String("returnType")).toString();
        c.example = o.value(QLatin1String("example")).toString();
        c.note = o.value(QLatin1String("note")).toString();
        c.noPinyinCompletion = o.value(QLatin1String("noPinyinCompletion")).toBool(false);
        c.aliases = trimmedStringList(o.value(QLatin1String("aliases")));
        c.type = o.value(QLatin1String("type")).toString();
        c.memberOf = o.value(QLatin1String("memberOf")).toString();
        c.dll = o.value(QLatin1String("dll")).toString().trimmed();
        c.cmd = o.value(QLatin1String("cmd")).toString().trimmed();
        c.invoke = o.value(QLatin1String("invoke")).toString().trimmed();
        if (c.invoke.isEmpty())
            c.invoke = QStringLiteral("ZQ_Ext_Invoke");
        c.library = libraryKey;

        c.cppFunction = o.value(QLatin1String("cppFunction")).toString();
        c.cppClass = o.value(QLatin1String("cppClass")).toString();
        if (c.cppFunction.isEmpty() && !c.cppClass.isEmpty())
            c.cppFunction = c.cppClass;
        // A DLL command is bound to the DLL's entry point, however it is named.
        const bool explicitBinding = !c.cppFunction.isEmpty() || !c.dll.isEmpty();
        // The default must follow the explicitBinding test: filled in earlier, it would make every
        // command look explicitly bound. A command "读取" gets "ZQ_读取".
        if (c.cppFunction.isEmpty())
            c.cppFunction = QStringLiteral("ZQ_") + c.name;
        // This overrides a cppFunction given in the file: every DLL command goes through the same
        // call function, and `cmd` tells them apart, falling back to the command's name.
        if (!c.dll.isEmpty()) {
            c.cppFunction = QStringLiteral("ZQ_Ext_Invoke_CallText");
            if (c.cmd.isEmpty())
                c.cmd = c.name;
        }

        // A cppFunction alone does not satisfy this; strict mode wants the class named in its own
        // key.
        if (strict && c.type == QLatin1String("class") && c.cppClass.isEmpty()) {
            qCritical().noquote() << "StdlibLoader: strict mode -"
                                  << "class command missing cppClass:" << c.name << "in" << path;
            return false;
        }

        // These types are exempt from the binding check below.
        const bool member = c.type == QLatin1String("method") || c.type == QLatin1String("property")
            || c.type == QLatin1String("class");
        // An ASCII name passes, since "ZQ_" plus it is ASCII as well. Names beginning with "#" are
        // exempt too.
        if (!explicitBinding && !member && !c.name.startsWith(QLatin1Char('#'))
            && hasNonAscii(c.name)) {
            const QString message
                = QStringLiteral("StdlibLoader: [%1] command \"%2\" relies on implicit cpp "
                                 "binding \"%3\"; add explicit ASCII \"cppFunction\" (or "
                                 "\"cppClass\" for types) in commands.json.")
                      .arg(libraryKey, c.name, c.cppFunction);
            if (strict) {
                qCritical().noquote() << message;
                qCritical().noquote()
                    << "Strict mode (ZPP_STRICT_STDLIB_JSON=1): failing parse of" << path;
                return false;
            }
            // Outside strict mode the command is still registered with its implicit name; only the
            // message is limited.
            if (firstImplicitBindingWarning(libraryKey, c.name))
                qWarning().noquote() << message;
        }

        c.syntax = o.value(QLatin1String("syntax")).toString();
        c.hideFromLibraryTree = o.value(QLatin1String("hideFromLibraryTree")).toBool(false);
        if (!c.syntax.isEmpty())
            c.paramSpecs = paramSpecsFromSyntax(c.syntax);

        const QJsonArray parameters = o.value(QLatin1String("parameters")).toArray();
        const QJsonArray params = o.value(QLatin1String("params")).toArray();
        // A filled "parameters" array of ready texts wins, and "params" is then not looked at.
        if (!parameters.isEmpty()) {
            for (const QJsonValue &p : parameters)
                c.parameters.append(p.toString());
        } else if (!params.isEmpty()) {
            QStringList pieces;
            for (const QJsonValue &p : params) {
                const QJsonObject po = p.toObject();
                const QString name = po.value(QLatin1String("name")).toString();
                const QString type = po.value(QLatin1String("type")).toString();
                const QString def = po.value(QLatin1String("default")).toString();
                const QString desc = po.value(QLatin1String("description")).toString();
                // The display text is "path: file to read" when there is a description, otherwise
                // just "path".
                c.parameters.append(desc.isEmpty() ? name : name + QStringLiteral(": ") + desc);
                QString piece = type + QLatin1Char(' ') + name;
                if (!def.isEmpty())
                    piece += QStringLiteral(" = ") + def;
                pieces.append(piece);
            }
            // A syntax written in the file is never replaced. Otherwise, for a command f, 整数 a
            // with default "1" and 文本 b without one give "f(整数 a = 1, 文本 b)".
            if (c.syntax.isEmpty())
                c.syntax = c.name + QLatin1Char('(') + pieces.join(QStringLiteral(", "))
                    + QLatin1Char(')');
        }
        out.append(c);
    }
    return true;
}
