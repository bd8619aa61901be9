// Commands whose C++ call differs from the runtime call although nothing runs later: the
// byte-array HTTP request (a byte count out-parameter and the configuration by address), the
// encoding conversions between the program's wide texts and the runtime's narrow strings,
// rounding to decimals, and array commands without result passed to 输出.

#include "callforms.h"
#include "codegenerator.h"

#include "identifiers.h"
#include "sourcetext.h"

#include <QHash>
#include <QSet>

namespace {

using Node = Parser::ASTNode;

// This is C++ source text for an empty wide literal, not an empty string. It stands in for request
// arguments that the program left out.
const QString emptyWide = QStringLiteral("L\"\"");

// A callback text with two parameters widened to the request's three.
QString widenedCallback(const QString &text)
{
    static const QString two = QStringLiteral("intptr_t __a, intptr_t __b)");
    // A text that already has a third parameter, or that lacks the two-parameter list, is returned
    // unchanged. Widening twice is thus harmless, which matters because the request code below can
    // pass the same text through here two times.
    if (text.contains(QLatin1String("intptr_t __c")) || !text.contains(two))
        return text;
    // A failed search gives -1 and so s = 1, which is why s > 1 means found. For [](intptr_t __a,
    // intptr_t __b){ f(__a, __b); } the text between the brace and the call is f, and the result
    // calls f(__a, __b, __c). The parameter list does not match the second search, since intptr_t
    // follows its bracket.
    const int s = text.indexOf(QLatin1String("{ ")) + 2;
    const int e = text.indexOf(QLatin1String("(__a"));
    if (s > 1 && e > s)
        return QStringLiteral("[](intptr_t __a, intptr_t __b, intptr_t __c){ ")
            + text.mid(s, e - s).trimmed() + QStringLiteral("(__a, __b, __c); }");
    // Used when the body does not have the expected shape, for instance when no blank follows the
    // brace. The parameter list and a call with exactly these two arguments are then replaced in
    // place and the rest is kept.
    QString widened = text;
    widened.replace(two, QStringLiteral("intptr_t __a, intptr_t __b, intptr_t __c)"));
    widened.replace(QStringLiteral("(__a, __b);"), QStringLiteral("(__a, __b, __c);"));
    return widened;
}

// The lambda converting a wide text to the narrow string of a code page, called on `argument`.
QString narrowed(const QString &codePage, const QString &local, const QString &argument)
{
    // The length -1 makes Windows count the terminating null. For abc the first call gives 4, the
    // string gets 3 characters, and the second call writes the terminator onto the string's own.
    // An empty text gives 1 and so an empty string, and a failed conversion returns an empty
    // string. Conversion stops at the first null character in the text.
    return QStringLiteral("([](const std::wstring& wstr) -> std::string { int len = "
                          "WideCharToMultiByte(")
        + codePage
        + QStringLiteral(", 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); if (len <= 0) return "
                         "std::string(); std::string ")
        + local + QStringLiteral("(len - 1, 0); WideCharToMultiByte(") + codePage
        + QStringLiteral(", 0, wstr.c_str(), -1, &") + local
        + QStringLiteral("[0], len, NULL, NULL); return ") + local + QStringLiteral("; })(")
        + argument + QLatin1Char(')');
}

// The lambda's tail that decodes the narrow string `narrow` of a code page into the result.
QString widenedResult(const QString &narrow, const QString &codePage)
{
    // Sizes are counted as in narrowed, with the terminator included and then taken off. The text
    // ends with the brace that closes the lambda, so the caller has to open the lambda before it
    // and add the call after it.
    return QStringLiteral("int wlen = MultiByteToWideChar(") + codePage + QStringLiteral(", 0, ")
        + narrow
        + QStringLiteral(".c_str(), -1, NULL, 0); if (wlen <= 0) return std::wstring(); "
                         "std::wstring result(wlen - 1, L'\\0'); MultiByteToWideChar(")
        + codePage + QStringLiteral(", 0, ") + narrow
        + QStringLiteral(".c_str(), -1, &result[0], wlen); return result; }");
}

} // namespace

QString httpByteRequestText(const QStringList &texts,
                            const QList<const Parser::ASTNode *> &arguments,
                            const std::function<int(const QString &)> &arity)
{
    // Builds an expression that is a lambda called on the spot. The first three arguments are the
    // request, and what follows may be a configuration, a callback and user data. These are told
    // apart by their text and position, in two steps: a callback is first brought into adapter
    // form, then the trailing arguments are assigned.
    QStringList l = texts;
    while (l.size() < 3)
        l << emptyWide;
    const int m = l.size();
    // Positions are 1-based, as the arguments are counted; 0 for none.
    const auto named = [&arguments](int position) {
        // The bound is the number of arguments and not of texts, since padding can make the texts
        // longer than the argument list.
        const Node *node
            = position >= 1 && position <= arguments.size() ? arguments.at(position - 1) : nullptr;
        return node && node->type == Parser::NodeIdentifier ? node : nullptr;
    };
    // Returns a reference, so rewriting the callback changes the list that the second step reads.
    const auto at = [&l](int position) -> QString & { return l[position - 1]; };

    // With five or more arguments an adapter is looked for in the last place, then in the one
    // before it. Failing both, a plain identifier in the second to last place is taken as the name
    // of a callback function. With four arguments only the fourth can be the callback.
    int callback = 0;
    if (m >= 5) {
        if (isCallbackAdapterText(at(m))) {
            callback = m;
        } else if (isCallbackAdapterText(at(m - 1))) {
            callback = m - 1;
        } else if (named(m - 1)) {
            callback = m - 1;
        }
    } else if (m == 4 && (isCallbackAdapterText(at(4)) || named(4))) {
        callback = 4;
    }
    if (callback) {
        QString &text = at(callback);
        // The brackets show that the text is already a lambda, which then only needs its third
        // parameter. A bare name is wrapped in an adapter. Its parameter count is asked under the
        // name as written, while the generated call uses the sanitised one.
        if (!text.contains(QLatin1String("[]"))) {
            if (const Node *node = named(callback))
                text = httpCallbackAdapter(sanitizeIdentifier(node->text), arity(node->text));
        } else {
            text = widenedCallback(text);
        }
    }

    // These values are passed on when the program gives no callback or no user data, so the
    // generated call has the same tail in either case.
    QString function = QStringLiteral("nullptr");
    QString userData = QStringLiteral("0");
    QString configuration;
    // Three layouts are possible after the request texts: configuration and callback,
    // configuration, callback and user data, or a configuration alone in the last place. With six
    // arguments and the callback fifth, the fourth is the configuration and the sixth the user
    // data.
    if (m >= 4) {
        if (isCallbackAdapterText(at(m))) {
            function = widenedCallback(at(m));
            // With exactly four arguments the place before the callback is the third request text,
            // hence the lower bound of five. A text that looks like a lambda or contains intptr_t
            // is not taken for a configuration.
            if (m >= 5 && !at(m - 1).contains(QLatin1String("[]"))
                && !at(m - 1).contains(QLatin1String("intptr_t")))
                configuration = at(m - 1);
        } else if (m >= 5 && isCallbackAdapterText(at(m - 1))) {
            function = widenedCallback(at(m - 1));
            userData = at(m);
            // At five arguments position m - 2 is 3, which still belongs to the request, so a
            // configuration can stand there only from six arguments on.
            if (m >= 6)
                configuration = at(m - 2);
        } else {
            configuration = at(m);
        }
    }

    const QString request = QStringLiteral("std::wstring(") + l.at(0) + QStringLiteral("), ")
        + QStringLiteral("std::wstring(") + l.at(1) + QStringLiteral("), ")
        + QStringLiteral("std::wstring(") + l.at(2) + QStringLiteral("), ");
    // The request fills in the byte count, and the next statement uses it to build the byte array,
    // so both must stand in this order inside one lambda. The text ends with the opening bracket
    // of the call, which each return below closes.
    const QString tail = QStringLiteral("__zq_http_bc, ") + function + QStringLiteral(", ")
        + userData + QStringLiteral("); return ZQ_ByteArrayFromMemory(__h, __zq_http_bc); })(");
    // The configuration reaches the runtime by address: a variable (local or global) or the
    // result of an expression, bound to the lambda's reference parameter; a value that is no
    // configuration object does not compile.
    if (configuration.isEmpty())
        return QStringLiteral("([=](){ intptr_t __zq_http_bc=0; intptr_t __h=ZQ_HTTP_RequestBytes(")
            + request + tail + QLatin1Char(')');
    // The configuration is the argument of the immediate call. A temporary bound to the reference
    // lives until that whole expression ends, so its address stays valid during the request.
    return QStringLiteral("([=](const ZQ_HttpRequestConfig& __zq_http_cfg){ intptr_t "
                          "__zq_http_bc=0; intptr_t __h=ZQ_HTTP_RequestBytes(")
        + request + QStringLiteral("(void*)&__zq_http_cfg, ") + tail + configuration
        + QLatin1Char(')');
}

// True means that result holds the finished expression. False means that the ordinary call is
// still to be written from site.texts, whose first entry may have been replaced here. A caller
// must therefore read the texts after this call and not before it.
bool CodeGenerator::encodingAndRoundingForms(CallSite &site, QString *result)
{
    const QString &cppName = site.cppName;
    QStringList &texts = site.texts;
    const int n = texts.size();
    // With one argument the plain runtime call is kept. Only a second argument, the number of
    // decimals, selects the other function.
    if (cppName == QLatin1String("ZQ_Round") && n >= 2) {
        *result = QStringLiteral("ZQ_RoundTo(") + texts.at(0) + QStringLiteral(", ") + texts.at(1)
            + QLatin1Char(')');
        return true;
    }
    if (n < 1)
        return false;
    const QString a1 = texts.at(0);

    // Runtime functions that read a narrow string: the first argument converted, the call plain.
    if (cppName == QLatin1String("ZQ_UTF8ToUTF16")) {
        texts[0] = narrowed(QStringLiteral("CP_UTF8"), QStringLiteral("utf8"), a1);
        return false;
    }
    // Both names are converted with code page 936, so they share one branch.
    if (cppName == QLatin1String("ZQ_GBKToUTF16") || cppName == QLatin1String("ZQ_GB2312ToUTF16")) {
        texts[0] = narrowed(QStringLiteral("936"), QStringLiteral("narrow"), a1);
        return false;
    }
    if (cppName == QLatin1String("ZQ_ASCIIToUTF16")) {
        texts[0] = narrowed(QStringLiteral("CP_ACP"), QStringLiteral("narrow"), a1);
        return false;
    }
    if (cppName == QLatin1String("ZQ_EncodeToUTF16")) {
        // The code page is passed as an argument of the lambda and not pasted into its body, so
        // its expression is evaluated once although the conversion uses it twice. Without a second
        // argument the text stays as it was written.
        if (n >= 2)
            texts[0]
                = QStringLiteral("([](const std::wstring& wstr, int cp) -> std::string { int len = "
                                 "WideCharToMultiByte(cp, 0, wstr.c_str(), -1, NULL, 0, NULL, "
                                 "NULL); if (len <= 0) return std::string(); std::string "
                                 "narrow(len - 1, 0); WideCharToMultiByte(cp, 0, wstr.c_str(), "
                                 "-1, &narrow[0], len, NULL, NULL); return narrow; })(")
                + a1 + QStringLiteral(", ") + texts.at(1) + QLatin1Char(')');
        return false;
    }

    // UTF-8 to GBK reads the text's bytes: a text of byte values (all below 256) as it is, any
    // other text as its UTF-8 encoding, so that no character is dropped.
    if (cppName == QLatin1String("ZQ_UTF8ToGBK")) {
        *result = QStringLiteral(
                      "([](const std::wstring& wstr) -> std::wstring { std::string inputStr; bool "
                      "bytes = true; for (wchar_t wc : wstr) {   if (wc >= 256) bytes = false; } "
                      "if (bytes) { for (wchar_t wc : wstr) inputStr += (char)wc; } else { int "
                      "ulen = WideCharToMultiByte(CP_UTF8, 0, wstr.c_str(), -1, NULL, 0, NULL, "
                      "NULL); if (ulen > 1) { inputStr.resize(ulen - 1); "
                      "WideCharToMultiByte(CP_UTF8, 0, wstr.c_str(), -1, &inputStr[0], ulen, "
                      "NULL, NULL); } } std::string gbk = ZQ_UTF8ToGBK(inputStr); ")
            + widenedResult(QStringLiteral("gbk"), QStringLiteral("936")) + QStringLiteral(")(")
            + a1 + QLatin1Char(')');
        return true;
    }
    // The text is encoded as GBK, and each byte of the runtime's result becomes one wide
    // character. The cast through unsigned char keeps a byte such as 0xE4 at 0x00E4 where a signed
    // char would extend to 0xFFE4. The outcome has only values below 256, the form that the
    // ZQ_UTF8ToGBK branch reads as bytes.
    if (cppName == QLatin1String("ZQ_GBKToUTF8")) {
        *result = QStringLiteral(
                      "([](const std::wstring& wstr) -> std::wstring { int len = "
                      "WideCharToMultiByte(936, 0, wstr.c_str(), -1, NULL, 0, NULL, NULL); if "
                      "(len <= 0) return std::wstring(); std::string gbk(len - 1, 0); "
                      "WideCharToMultiByte(936, 0, wstr.c_str(), -1, &gbk[0], len, NULL, NULL); "
                      "std::string htmlEntity = ZQ_GBKToUTF8(gbk); std::wstring result; for "
                      "(char c : htmlEntity) {   result += (wchar_t)(unsigned char)c; } return "
                      "result; })(")
            + a1 + QLatin1Char(')');
        return true;
    }

    // Runtime functions that give a narrow string: decoded again into the program's text.
    static const QHash<QString, QString> narrowResults {
        {QStringLiteral("ZQ_UTF16ToUTF8"), QStringLiteral("CP_UTF8")},
        {QStringLiteral("ZQ_UTF16ToGBK"), QStringLiteral("936")},
        {QStringLiteral("ZQ_UTF16ToGB2312"), QStringLiteral("936")},
        {QStringLiteral("ZQ_UTF16ToASCII"), QStringLiteral("CP_ACP")},
        {QStringLiteral("ZQ_UTF16ToEncode"), QStringLiteral("CP_UTF8")},
    };
    const auto codePage = narrowResults.constFind(cppName);
    // A function that is not in the table needs no conversion of its result and goes on to the
    // ordinary call.
    if (codePage == narrowResults.constEnd())
        return false;
    // With a code page, the lambda's own parameter: a captureless lambda sees no argument text.
    const bool withCodePage = cppName == QLatin1String("ZQ_UTF16ToEncode") && n >= 2;
    *result = QStringLiteral("([](const std::wstring& wstr")
        + (withCodePage ? QStringLiteral(", int cp") : QString())
        + QStringLiteral(") -> std::wstring { std::string narrow = ") + cppName + QLatin1Char('(')
        + (withCodePage ? QStringLiteral("wstr, cp") : QStringLiteral("wstr"))
        + QStringLiteral("); ")
        + widenedResult(QStringLiteral("narrow"), withCodePage ? QStringLiteral("cp") : *codePage)
        + QStringLiteral(")(") + a1
        + (withCodePage ? QStringLiteral(", ") + texts.at(1) : QString()) + QLatin1Char(')');
    return true;
}

// The name is written as soon as the argument proves to be a call with a callee, also when the
// answer is false. Callers may rely on it only after a true result, and must pass a valid pointer.
bool CodeGenerator::callsResultlessArrayCommand(const Parser::ASTNode *argument,
                                                QString *name) const
{
    if (!argument || argument->type != Parser::NodeCall || !argument->child(0))
        return false;
    // Built once on first use. It holds the program's words as well as runtime names, because a
    // callee can be written as either and commandNameMap can lead to a runtime name.
    static const QSet<QString> resultless = [] {
        QSet<QString> names;
        for (const char *word :
             {"数组去重", "数组清空", "数组入栈", "数组追加", "数组删除", "数组插入", "数组排序",
              "数组反转", "数组设置", "数组填充", "ZQ_ArrayUnique", "ZQ_ArrayClear", "ZQ_ArrayPush",
              "ZQ_ArrayRemove", "ZQ_ArrayInsert", "ZQ_ArraySort", "ZQ_ArrayReverse", "ZQ_ArraySet",
              "ZQ_ArrayFill"})
            names.insert(QString::fromUtf8(word));
        return names;
    }();
    // A callee that is neither an identifier nor a member access has no usable name. The empty
    // name then matches nothing in the set.
    const Node *callee = argument->child(0);
    *name = callee->type == Parser::NodeIdentifier || callee->type == Parser::NodeMember
        ? callee->text
        : QString();
    if (resultless.contains(*name) || resultless.contains(nfkc(name->trimmed())))
        return true;
    // Catches other spellings of a command: the name as written is looked up in the map, and its
    // target is tested against the same set.
    const auto mapped = commandNameMap.constFind(*name);
    return mapped != commandNameMap.constEnd() && resultless.contains(*mapped);
}
