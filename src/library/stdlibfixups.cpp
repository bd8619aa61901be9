#include "stdlibfixups.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVector>

namespace {

QString removeMatches(QString text, const QRegularExpression &re)
{
    return text.remove(re);
}

const QRegularExpression &bareIncludeLine()
{
    static const QRegularExpression re(QStringLiteral("^\\s*#\\s*include\\s*$"),
                                       QRegularExpression::MultilineOption);
    return re;
}

const QRegularExpression &gluedElse()
{
    static const QRegularExpression re(QStringLiteral("(#\\s*else)(?=\\S)"));
    return re;
}

// Words that may precede a call inside a statement; a "head" made of them is no declaration.
bool isStatementKeyword(const QString &word)
{
    static const QStringList keywords = {
        QStringLiteral("return"), QStringLiteral("else"), QStringLiteral("case"),
        QStringLiteral("throw"),  QStringLiteral("new"),  QStringLiteral("delete"),
    };
    return keywords.contains(word);
}

bool headHasStatementKeyword(const QString &head)
{
    static const QRegularExpression wordRe(QStringLiteral("[A-Za-z_]\\w*"));
    QRegularExpressionMatchIterator it = wordRe.globalMatch(head);
    while (it.hasNext()) {
        if (isStatementKeyword(it.next().captured(0)))
            return true;
    }
    return false;
}

} // namespace

QString normalizeLineBreaks(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString ensureTrailingNewline(const QString &text)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        return text;
    return text + QLatin1Char('\n');
}

QString removeQuotedIncludeLines(const QString &text, const QString &header)
{
    if (text.isEmpty() || header.isEmpty())
        return text;
    const QRegularExpression re(
        QStringLiteral("^\\s*#\\s*include\\s+\"%1\"\\s*$").arg(QRegularExpression::escape(header)));
    const QStringList lines = normalizeLineBreaks(text).split(QLatin1Char('\n'));
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString &line : lines) {
        if (!re.match(line).hasMatch())
            kept.append(line);
    }
    return ensureTrailingNewline(kept.join(QLatin1Char('\n')));
}

QString stripPugixmlHeaderOnlyBlock(const QString &text)
{
    if (text.isEmpty())
        return text;
    static const QRegularExpression blockIf(
        QStringLiteral("^\\s*#\\s*if\\s+defined\\(PUGIXML_HEADER_ONLY\\)\\s*&&\\s*!defined\\("
                       "PUGIXML_SOURCE\\)\\s*$"));
    static const QRegularExpression defineSource(
        QStringLiteral("^\\s*#\\s*define\\s+PUGIXML_SOURCE\\b.*$"));
    static const QRegularExpression includeSource(
        QStringLiteral("^\\s*#\\s*include\\s+PUGIXML_SOURCE\\s*$"));
    static const QRegularExpression endIf(QStringLiteral("^\\s*#\\s*endif\\b.*$"));

    const QStringList lines = normalizeLineBreaks(text).split(QLatin1Char('\n'));
    QStringList kept;
    bool inBlock = false;
    for (const QString &line : lines) {
        if (!inBlock && blockIf.match(line).hasMatch()) {
            inBlock = true;
            continue;
        }
        if (inBlock) {
            if (endIf.match(line).hasMatch())
                inBlock = false;
            continue;
        }
        if (defineSource.match(line).hasMatch() || includeSource.match(line).hasMatch())
            continue;
        kept.append(line);
    }
    return ensureTrailingNewline(removeMatches(kept.join(QLatin1Char('\n')), bareIncludeLine()));
}

QString fixPreprocessorLineBreaks(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out = removeMatches(normalizeLineBreaks(text), bareIncludeLine());
    out.replace(gluedElse(), QStringLiteral("\\1\n"));
    return ensureTrailingNewline(out);
}

QString cppFunctionHeadPrefix()
{
    // A statement word is no return type ("return ZQ_f(a);" calls, it declares nothing), nor is
    // the colon that continues a conditional on the next line; "explicit" makes a constructor.
    // A pointer or reference mark may stand against the name ("const char *ZQ_f(").
    return QStringLiteral(
        "(?:^|[\\n\\r])\\s*(?:inline\\s+|static\\s+|extern\\s+|virtual\\s+)?"
        "(?:(?!(?:return|else|case|goto|throw|delete|new|co_return|explicit|:)\\s)"
        "[\\w:<>~\\*&]+\\s+)+[\\*&]*");
}

namespace {

// Where a declaration or definition of the function `name` may begin.
QRegularExpression functionHead(const QString &name)
{
    return QRegularExpression(cppFunctionHeadPrefix() + QRegularExpression::escape(name)
                              + QStringLiteral("\\s*\\("));
}

QRegularExpression wholeWord(const QString &name)
{
    return QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)));
}

// A fixed function name with a pattern made from it, compiled once.
struct NamedPattern
{
    QString name;
    QRegularExpression pattern;
};

QVector<NamedPattern> namedPatterns(std::initializer_list<const char *> names,
                                    QRegularExpression (*make)(const QString &))
{
    QVector<NamedPattern> list;
    for (const char *name : names)
        list.append({QLatin1String(name), make(QLatin1String(name))});
    return list;
}

// Just after the body that opens at `open` and the line breaks that follow it; -1 when the body
// does not close.
int bodyEnd(const QString &text, int open)
{
    int braces = 0;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('{')) {
            ++braces;
        } else if (c == QLatin1Char('}') && --braces == 0) {
            int end = i + 1;
            while (end < text.size()
                   && (text.at(end) == QLatin1Char('\r') || text.at(end) == QLatin1Char('\n')))
                ++end;
            return end;
        }
    }
    return -1;
}

// Just after the declaration whose parameter list opens at `open`: after its ";", or after its
// body; -1 when it does not end.
int declarationEnd(const QString &text, int open)
{
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (depth > 0)
                --depth;
        } else if (depth == 0 && c == QLatin1Char(';')) {
            return i + 1;
        } else if (depth == 0 && c == QLatin1Char('{')) {
            return bodyEnd(text, i);
        }
    }
    return -1;
}

QString removeDefinitions(const QString &text, const QString &name, const QRegularExpression &head)
{
    if (text.isEmpty() || name.isEmpty())
        return text;
    QString out = text;
    int from = 0;
    while (true) {
        const QRegularExpressionMatch m = head.match(out, from);
        if (!m.hasMatch())
            break;
        const int s = m.capturedStart();
        const int matchEnd = m.capturedEnd();
        // "return ZQ_MD5(x);" has the shape of a head; a statement is not a declaration.
        const QString words = out.mid(s, matchEnd - s);
        if (headHasStatementKeyword(words.left(words.lastIndexOf(name)))) {
            from = matchEnd - 1;
            continue;
        }
        const int p = out.indexOf(QLatin1Char('('), qMax(s, matchEnd - 1));
        if (p < 0)
            break;
        const int e = declarationEnd(out, p);
        if (e < 0)
            break; // unterminated parameter list or body: leave the rest as it is
        out.replace(s, e - s, QStringLiteral("\n"));
        from = qMax(0, s - 1);
    }
    return out;
}

} // namespace

QString removeFunctionDefinitions(const QString &text, const QString &name)
{
    if (text.isEmpty() || name.isEmpty())
        return text;
    return removeDefinitions(text, name, functionHead(name));
}

QString isolateEncodingFunctions(const QString &text, const QString &libraryName)
{
    if (text.isEmpty())
        return text;
    QString prefix;
    QString guard;
    if (libraryName == QLatin1String("file")) {
        prefix = QStringLiteral("ZQ_File_");
        guard = QStringLiteral("ZQ_FILE_ENCODING_FUNCS_DEFINED");
    } else if (libraryName == QLatin1String("network")) {
        prefix = QStringLiteral("ZQ_Network_");
        guard = QStringLiteral("ZQ_NETWORK_ENCODING_FUNCS_DEFINED");
    } else if (libraryName == QLatin1String("http")) {
        prefix = QStringLiteral("ZQ_HTTP_");
        guard = QStringLiteral("ZQ_HTTP_ENCODING_FUNCS_DEFINED");
    } else {
        return text;
    }
    static const QVector<NamedPattern> httpCopies
        = namedPatterns({"Utf8ToWide", "GbkToWide", "WideToUtf8", "WideToGbk"}, &functionHead);
    static const QVector<NamedPattern> words
        = namedPatterns({"GbkToWide", "Utf8ToWide", "WideToGbk", "WideToUtf8"}, &wholeWord);
    QString out = text;
    out.replace(QLatin1String("ZQ_ENCODING_FUNCS_DEFINED"), guard);
    if (libraryName == QLatin1String("http")) {
        for (const NamedPattern &f : httpCopies)
            out = removeDefinitions(out, f.name, f.pattern);
    }
    for (const NamedPattern &word : words)
        out.replace(word.pattern, prefix + word.name);
    return out;
}

QString dedupeFrameworkCryptoFunctions(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Compiled once: this runs for every build that uses the crypto library.
    static const QVector<NamedPattern> frameworkFunctions = namedPatterns(
        {"ZQ_MD5", "ZQ_SHA1", "ZQ_SHA256", "ZQ_HMAC_SHA256", "ZQ_RandomBytes"}, &functionHead);
    static const QRegularExpression gluedBrace(QStringLiteral(
        "(\\})(?=(?:std::wstring|ZQ_ByteArray|bool|void|std::intptr_t|intptr_t)\\s+ZQ_)"));
    static const QRegularExpression endifLine(QStringLiteral("^\\s*#\\s*endif\\b"));

    QString out = text;
    for (const NamedPattern &f : frameworkFunctions)
        out = removeDefinitions(out, f.name, f.pattern);
    out.replace(gluedBrace, QStringLiteral("\\1\n"));
    out.replace(gluedElse(), QStringLiteral("\\1\n"));
    const int lastBreak
        = qMax(out.lastIndexOf(QLatin1Char('\n')), out.lastIndexOf(QLatin1Char('\r')));
    if (lastBreak < out.size() - 1 && endifLine.match(out.mid(lastBreak + 1)).hasMatch())
        out.append(QLatin1Char('\n'));
    return out;
}

QString fixPrependedFile(const QString &text, const QString &entry)
{
    if (text.isEmpty())
        return text;
    static const QRegularExpression minizHeaderIncludes(QStringLiteral(
        "#include\\s+\"miniz_common\\.h\"\\s*\\r?\\n\\s*#include\\s+\"miniz_tdef\\.h\"\\s*\\r?\\n"
        "\\s*#include\\s+\"miniz_tinfl\\.h\"\\s*\\r?\\n\\s*#include\\s+\"miniz_zip\\.h\"\\s*"));
    // The include line alone: the line breaks around it stay, so the line before it (a
    // preprocessor line, say) is not glued to the line after it.
    static const QRegularExpression minizInclude(
        QStringLiteral("^[ \\t]*#[ \\t]*include[ \\t]+\"miniz\\.h\"[ \\t]*(?:\\r?\\n|$)"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression pugixmlTemplate(
        QStringLiteral("\\btemplate\\s+(?=allocation_function|deallocation_function)"));
    static const QRegularExpression pragmaOnce(
        QStringLiteral("^[ \\t]*#[ \\t]*pragma[ \\t]+once[ \\t]*\\r?\\n"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression systemInclude(
        QStringLiteral("^[ \\t]*#[ \\t]*include[ \\t]*<[^>\\n]*>[ \\t]*\\r?\\n"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression qrcodegenInclude(
        QStringLiteral("#include\\s+\"qrcodegen\\.h\"\\s*\\r?\\n"));

    const QString lower = entry.toLower();
    QString out = text;
    if (lower.endsWith(QLatin1String("miniz.h"))) {
        out.remove(minizHeaderIncludes);
    } else if (lower.endsWith(QLatin1String("miniz.c"))
               || lower.endsWith(QLatin1String("miniz_tdef.c"))
               || lower.endsWith(QLatin1String("miniz_tinfl.c"))
               || lower.endsWith(QLatin1String("miniz_zip.c"))) {
        out.remove(minizInclude);
    } else if (lower.endsWith(QLatin1String("pugixml.cpp"))) {
        out = removeQuotedIncludeLines(out, QStringLiteral("pugixml.hpp"));
        out.replace(pugixmlTemplate, QStringLiteral("template<>"));
    } else if (lower.endsWith(QLatin1String("pugixml.hpp"))) {
        out = stripPugixmlHeaderOnlyBlock(out);
    } else if (lower.endsWith(QLatin1String("qrcodegen.c"))) {
        out.remove(qrcodegenInclude);
    } else if (lower.endsWith(QLatin1String("flexnode.cpp"))
               || lower.endsWith(QLatin1String("flexnode.h"))) {
        // The flexbox engine (its header pasted right before its source) is the program unit's
        // own: in an unnamed namespace the declaration header of a split program leaves it out,
        // since other units only call the layout functions. Its standard headers are the
        // preamble's and are not included inside the namespace; "#pragma once" would only draw
        // a warning in a unit.
        out = removeQuotedIncludeLines(out, QStringLiteral("flexnode.h"));
        out.remove(pragmaOnce);
        out.remove(systemInclude);
        out = QStringLiteral("namespace {\n") + out + QStringLiteral("\n} // namespace\n");
    }
    return out;
}
