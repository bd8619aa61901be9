// The user class scan over the source text. Class headers need 类 as a word of its own followed
// by a class name, so that a line such as `类型 = {1,2}` (a variable whose name begins with 类)
// is no class.

#include "userclassscan.h"

#include "identifiers.h"
#include "sourcetext.h"

#include <QRegularExpression>
#include <QVector>

namespace {

// Has to remain a single character: scanUserClassDefinitions takes only at(0) of it to preselect
// lines.
const QString &classKeyword()
{
    static const QString word = QStringLiteral("类");
    return word;
}

// Capture 1 is the class name, so "类 点 {" gives 点. The brace must follow on the same line, which
// lets the scan start counting depth from the header itself.
const QRegularExpression &classHeaderPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*") + QRegularExpression::escape(classKeyword())
        + QStringLiteral("\\s+([\\p{L}_][\\p{L}\\p{N}_]*)\\s*\\{"));
    return pattern;
}

// Capture 1 is the type and capture 2 the name: "属性 整数 数量 = 5" gives 整数 and 数量, and "整数 表[3]"
// gives 整数 and 表. If only one word follows 属性, as in "属性 数量", the optional group gives way and 属性
// itself is captured as the type, which classMemberCppType normally turns into ZQ_Any.
const QRegularExpression &memberPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:") + QRegularExpression::escape(QStringLiteral("属性"))
        + QStringLiteral("\\s+)?([\\p{L}_][\\p{L}\\p{N}_]*)\\s+([\\p{L}_][\\p{L}\\p{N}_]*)\\s*"
                         "(?:\\[.*\\])?\\s*(?:=|$)"));
    return pattern;
}

// A line directly inside a class body that may declare a data member.
bool isMemberCandidate(const QStringRef &line)
{
    const QStringRef trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('(')))
        return false;
    for (const QString &start : {QStringLiteral("//"), QStringLiteral("方法"),
                                 QStringLiteral("函数"), QStringLiteral("}")}) {
        if (trimmed.startsWith(start))
            return false;
    }
    return true;
}

// Negative when a line closes more than it opens: "} // {" gives -1, because the brace in the
// comment is cut off first.
int lineBraceDepthDelta(const QStringRef &line)
{
    const int comment = line.indexOf(QLatin1String("//"));
    const QStringRef code = comment < 0 ? line : line.left(comment);
    return code.count(QLatin1Char('{')) - code.count(QLatin1Char('}'));
}

// The lines of the text, split at "\r\n", "\n" and "\r", as views into it.
QVector<QStringRef> sourceLines(const QString &source)
{
    QVector<QStringRef> lines;
    const int size = source.size();
    const QChar *text = source.constData();
    int start = 0;
    for (int i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(source.midRef(start, i - start));
        // Steps over the second half of "\r\n"; otherwise each such break would add an empty line.
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // The rest after the last break is always added, even when empty, so the result holds one line
    // more than there are breaks. The views point into the source text, which must outlive them.
    lines.append(source.midRef(start));
    return lines;
}

bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace

int braceDepthDelta(const QString &line)
{
    return lineBraceDepthDelta(QStringRef(&line));
}

QString classMemberCppType(const QString &typeWord, const ClassRegistryMap &registry)
{
    const QString word = typeWord.trimmed();
    if (word.isEmpty())
        return QString();
    // These are the short forms, unlike the full types of typeWordToCpp: 文本 is recorded as
    // "wstring", which that function later expands to std::wstring.
    static const QMap<QString, QString> words {
        {QStringLiteral("整数"), QStringLiteral("intptr_t")},
        {QStringLiteral("小数"), QStringLiteral("double")},
        {QStringLiteral("单精度小数"), QStringLiteral("float")},
        {QStringLiteral("文本"), QStringLiteral("wstring")},
        {QStringLiteral("逻辑"), QStringLiteral("bool")},
        {QStringLiteral("任意"), QStringLiteral("ZQ_Any")},
        {QStringLiteral("字节集"), QStringLiteral("ZQ_ByteArray")},
        {QStringLiteral("数组"), QStringLiteral("ZQ_Array")},
        {QStringLiteral("二维数组"), QStringLiteral("ZQ_Array2D")},
        {QStringLiteral("三维数组"), QStringLiteral("ZQ_Array3D")},
        {QStringLiteral("空"), QStringLiteral("void")},
    };
    const auto known = words.constFind(word);
    if (known != words.constEnd())
        return *known;
    if (word.startsWith(QLatin1String("ZQ_")))
        return word;
    // The exact name is tried before the NFKC comparison, so that a class written exactly this way
    // wins over another whose name merely has the same normal form.
    const auto exact = registry.constFind(word);
    if (exact != registry.constEnd())
        return exact->cppName;
    const QString form = nfkc(word);
    for (auto it = registry.cbegin(); it != registry.cend(); ++it) {
        if (nfkc(it.key()) == form)
            return it->cppName;
    }
    return QStringLiteral("ZQ_Any");
}

// Each class starts from its existing registry entry, so a second definition of the same name adds
// its new members to those of the first.
void scanUserClassDefinitions(const QString &source, ClassRegistryMap *registry)
{
    if (!registry || isBlank(source))
        return;
    const QVector<QStringRef> lines = sourceLines(source);
    const QChar keyword = classKeyword().at(0);
    for (int i = 0; i < lines.size(); ++i) {
        // Only a line that holds the keyword can be a header; the pattern runs on those alone.
        if (!lines.at(i).contains(keyword))
            continue;
        const QRegularExpressionMatch header = classHeaderPattern().match(lines.at(i));
        if (!header.hasMatch())
            continue;
        const QString name = header.captured(1).trimmed();
        if (name.isEmpty())
            continue;
        Parser::ClassInfo info = registry->value(name);
        if (info.name.isEmpty())
            info.name = name;
        // A "ZQ_User_" name is rebuilt even when it is already set, which replaces the parser's
        // unsanitised form.
        if (info.cppName.isEmpty() || info.cppName.startsWith(QLatin1String("ZQ_User_")))
            info.cppName
                = QStringLiteral("ZQ_User_") + sanitizeIdentifier(name) + QStringLiteral("_t");
        // A body closed on the header line gives depth 0: the loop is skipped and the class is
        // registered without reading members from that line.
        int depth = lineBraceDepthDelta(lines.at(i));
        int j = i + 1;
        // If the braces never balance, the loop stops at the end of the text and the class is
        // still registered with what was found.
        for (; depth > 0 && j < lines.size(); ++j) {
            const QStringRef &line = lines.at(j);
            // The depth is still that of the line's start. After "方法 f() {" it is 2, so the
            // method's local variables are passed over, and its "}" brings it back to 1.
            if (depth == 1 && isMemberCandidate(line)) {
                const QRegularExpressionMatch member = memberPattern().match(line);
                if (member.hasMatch()) {
                    const QString type = member.captured(1).trimmed();
                    const QString memberName = member.captured(2).trimmed();
                    // The first entry for a name stays, whether it came from the parser or from an
                    // earlier line.
                    if (!memberName.isEmpty() && !info.properties.contains(memberName)) {
                        info.properties.insert(
                            memberName,
                            {memberName, memberName, classMemberCppType(type, *registry)});
                    }
                }
            }
            depth += lineBraceDepthDelta(line);
        }
        // Stored only once the body has been read, so a member type is looked up among the classes
        // registered up to then.
        registry->insert(name, info);
        // Go on after the line that closed the body (j is one past it); a header sharing that
        // line is not looked for.
        i = j - 1;
    }
}
