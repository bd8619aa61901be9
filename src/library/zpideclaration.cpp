#include "zpideclaration.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {

QMutex &typeNamesMutex()
{
    static QMutex m;
    return m;
}

QSet<QString> &typeNamesStore()
{
    static QSet<QString> names;
    return names;
}

constexpr QRegularExpression::PatternOptions kUnicode
    = QRegularExpression::UseUnicodePropertiesOption;
constexpr QRegularExpression::PatternOptions kUnicodeNoCase
    = QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;

// "MyType*&" -> "MyType" when the project's .zt files declare MyType.
QString projectTypeForCType(const QString &cType, const QSet<QString> &names)
{
    if (names.isEmpty())
        return QString();
    if (names.contains(cType))
        return cType;
    QString base = cType;
    while (!base.isEmpty() && (base.endsWith(QLatin1Char('*')) || base.endsWith(QLatin1Char('&'))))
        base.chop(1);
    base = normalizeCType(base);
    if (!base.isEmpty() && names.contains(base))
        return base;
    return QString();
}

bool isUnsupportedStructType(const QString &upper)
{
    if (upper == QLatin1String("SIZE_T") || upper == QLatin1String("SSIZE_T"))
        return false;
    static const char *const structs[] = {"RECT",
                                          "POINT",
                                          "SIZE",
                                          "MSG",
                                          "WNDCLASS",
                                          "PAINTSTRUCT",
                                          "SYSTEMTIME",
                                          "FILETIME",
                                          "GUID",
                                          "IID",
                                          "CLSID",
                                          "COORD",
                                          "SECURITY_ATTRIBUTES",
                                          "PROCESS_INFORMATION",
                                          "STARTUPINFO",
                                          "OVERLAPPED"};
    for (const char *s : structs) {
        if (upper.contains(QLatin1String(s)))
            return true;
    }
    return upper.endsWith(QLatin1String("STRUCT")) || upper.endsWith(QLatin1String("INFO"));
}

bool isIn(const QString &upper, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        if (upper == QLatin1String(w))
            return true;
    }
    return false;
}

} // namespace

QString zpiLibraryKey()
{
    return QStringLiteral("__project_zpi__");
}

QString zpiCategory()
{
    return QStringLiteral("项目 WinAPI");
}

void setZpiProjectTypeNames(const QSet<QString> &names)
{
    QMutexLocker lock(&typeNamesMutex());
    typeNamesStore() = names;
}

QSet<QString> zpiProjectTypeNames()
{
    QMutexLocker lock(&typeNamesMutex());
    return typeNamesStore();
}

QString normalizeCType(const QString &cText)
{
    static const QRegularExpression declspec(QStringLiteral("__declspec\\s*\\([^\\)]*\\)"),
                                             kUnicodeNoCase);
    static const QRegularExpression constWord(QStringLiteral("\\bconst\\b"), kUnicodeNoCase);
    static const QRegularExpression volatileWord(QStringLiteral("\\bvolatile\\b"), kUnicodeNoCase);
    static const QRegularExpression callWords(
        QStringLiteral("\\bWINAPI\\b|\\bAPIENTRY\\b|\\bCALLBACK\\b|\\bNTAPI\\b|\\bPASCAL\\b|"
                       "\\bSTDAPICALLTYPE\\b|\\bEXTERN_C\\b|\\bNTSYSAPI\\b|\\bWINBASEAPI\\b|"
                       "\\bUSER32API\\b|\\bKERNEL32API\\b|\\bGDI32API\\b|\\bWSOCKAPI\\b|"
                       "\\b__stdcall\\b|\\b__cdecl\\b|\\b__fastcall\\b|\\b__vectorcall\\b"),
        kUnicodeNoCase);
    static const QRegularExpression optionalWord(QStringLiteral("\\bOPTIONAL\\b"), kUnicodeNoCase);
    static const QRegularExpression annotation(QStringLiteral("\\b_[A-Za-z0-9_]+_\\b"), kUnicode);
    static const QRegularExpression blanks(QStringLiteral("\\s+"), kUnicode);

    QString t = cText.trimmed();
    t.remove(declspec);
    t.remove(constWord);
    t.remove(volatileWord);
    t.remove(callWords);
    t.remove(optionalWord);
    t.remove(annotation);
    t.replace(blanks, QStringLiteral(" "));
    t.replace(QLatin1String(" *"), QLatin1String("*"));
    t.replace(QLatin1String("* "), QLatin1String("*"));
    t.replace(QLatin1String(" &"), QLatin1String("&"));
    t.replace(QLatin1String("& "), QLatin1String("&"));
    return t.trimmed();
}

QString cTypeToZppType(const QString &cType)
{
    const QString project = projectTypeForCType(cType, zpiProjectTypeNames());
    if (!project.isEmpty())
        return project;

    const QString upper = cType.toUpper();
    if (upper == QLatin1String("VOID"))
        return QStringLiteral("空");
    if (isIn(upper, {"BOOL", "BOOLEAN", "WINBOOL"}))
        return QStringLiteral("逻辑");
    if (isIn(upper, {"FLOAT", "DOUBLE", "REAL"}))
        return QStringLiteral("小数");
    if (isIn(upper, {"LPCTSTR", "PCTSTR", "LPCWSTR", "PCWSTR", "BSTR", "LPCSTR", "PCSTR"}))
        return QStringLiteral("文本");
    if (isUnsupportedStructType(upper))
        return QString();

    // A handle is one word beginning with H. A pointer or reference to a handle is an address
    // the function writes through; passing a Z++ integer there would let it write anywhere.
    static const QRegularExpression handleWord(QStringLiteral("^H[A-Z0-9_]+$"));
    if (upper != QLatin1String("HRESULT") && handleWord.match(upper).hasMatch())
        return QStringLiteral("整数");
    if (isIn(upper,
             {"HRESULT", "LPARAM", "WPARAM", "LRESULT", "INT_PTR", "UINT_PTR", "LONG_PTR",
              "ULONG_PTR", "DWORD_PTR", "SIZE_T", "SSIZE_T", "ATOM"}))
        return QStringLiteral("整数");
    if (isIn(upper,
             {"INT",          "UINT",          "LONG",          "ULONG",       "DWORD",
              "WORD",         "SHORT",         "USHORT",        "BYTE",        "CHAR",
              "UCHAR",        "COLORREF",      "HRESULT",       "NTSTATUS",    "LANGID",
              "SIGNED INT",   "UNSIGNED INT",  "UNSIGNED LONG", "SIGNED LONG", "UNSIGNED SHORT",
              "SIGNED SHORT", "UNSIGNED CHAR", "SIGNED CHAR"}))
        return QStringLiteral("整数");
    return QString();
}

QStringList splitCParams(const QString &paramList)
{
    QStringList pieces;
    QString current;
    int parens = 0;
    int brackets = 0;
    for (const QChar c : paramList) {
        if (c == QLatin1Char('(')) {
            ++parens;
        } else if (c == QLatin1Char(')')) {
            parens = qMax(0, parens - 1);
        } else if (c == QLatin1Char('[')) {
            ++brackets;
        } else if (c == QLatin1Char(']')) {
            brackets = qMax(0, brackets - 1);
        } else if (c == QLatin1Char(',') && parens == 0 && brackets == 0) {
            pieces << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    current = current.trimmed();
    if (!current.isEmpty())
        pieces << current;
    return pieces;
}

bool parseCParam(const QString &paramText, QString *cType, QString *name)
{
    const QString t = normalizeCType(paramText);
    if (t.isEmpty() || t.compare(QLatin1String("void"), Qt::CaseInsensitive) == 0)
        return false;
    if (t.contains(QLatin1Char('(')) || t.contains(QLatin1Char(')')))
        return false;

    static const QRegularExpression typeAndName(
        QStringLiteral("^(.*?)([\\p{L}_][\\p{L}\\p{N}_]*)$"), kUnicode);
    const QRegularExpressionMatch m = typeAndName.match(t);
    if (m.hasMatch()) {
        const QString type = normalizeCType(m.captured(1));
        const QString n = m.captured(2).trimmed();
        if (!type.isEmpty() && !n.isEmpty()) {
            if (cType)
                *cType = type;
            if (name)
                *name = n;
            return true;
        }
    }
    if (cTypeToZppType(t).isEmpty())
        return false;
    if (cType)
        *cType = t;
    if (name)
        name->clear();
    return true;
}

bool parseZpiDeclaration(const QString &declaration, StdlibCommandInfo *command, QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };

    QString text = declaration;
    const int comment = text.indexOf(QLatin1String("//"));
    if (comment >= 0)
        text.truncate(comment);
    text = text.trimmed();
    // Without a "(" the signature cannot match (normalising never adds one); a long run of
    // joined lines is not worth the patterns.
    const bool hasParenthesis = text.contains(QLatin1Char('('));
    if (hasParenthesis)
        text = normalizeCType(text);
    if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
        return false;
    if (!hasParenthesis)
        return fail(QStringLiteral("签名格式无法识别"));

    static const QRegularExpression signature(
        QStringLiteral("^(?<ret>[\\p{L}_][\\p{L}\\p{N}_\\s\\*&]*?)\\s+"
                       "(?<name>[\\p{L}_][\\p{L}\\p{N}_]*)\\s*\\((?<params>.*)\\)\\s*;?\\s*$"),
        kUnicode);
    const QRegularExpressionMatch m = signature.match(text);
    if (!m.hasMatch())
        return fail(QStringLiteral("签名格式无法识别"));

    const QString returnCType = normalizeCType(m.captured(QStringLiteral("ret")));
    const QString name = m.captured(QStringLiteral("name")).trimmed();
    const QString params = m.captured(QStringLiteral("params")).trimmed();
    const QString returnType = cTypeToZppType(returnCType);
    if (returnType.isEmpty() || name.isEmpty())
        return fail(QStringLiteral("返回类型暂不支持"));

    QList<StdlibParamInfo> specs;
    QStringList lines;
    int unnamed = 0;
    const QStringList pieces = splitCParams(params);
    for (const QString &piece : pieces) {
        QString cType;
        QString paramName;
        if (parseCParam(piece, &cType, &paramName)) {
            const QString zppType = cTypeToZppType(cType);
            if (zppType.isEmpty())
                return fail(QStringLiteral("参数类型暂不支持"));
            if (paramName.isEmpty())
                paramName = QStringLiteral("arg%1").arg(++unnamed);
            StdlibParamInfo spec;
            spec.name = paramName;
            spec.type = zppType;
            spec.optional = false;
            spec.nativeType = cType;
            specs << spec;
            lines << zppType + QLatin1Char(' ') + paramName;
        } else if (piece.trimmed().compare(QLatin1String("void"), Qt::CaseInsensitive) != 0) {
            return fail(QStringLiteral("参数格式暂不支持"));
        }
    }

    if (command) {
        StdlibCommandInfo c;
        c.name = name;
        c.category = zpiCategory();
        c.description = QStringLiteral("来自 .zpi 的 WinAPI 声明");
        c.returnType = returnType;
        c.parameters = lines;
        c.syntax = name + QLatin1Char('(') + lines.join(QLatin1String(", ")) + QLatin1Char(')');
        if (returnType != QStringLiteral("空"))
            c.syntax += QLatin1Char(' ') + returnType;
        c.cppFunction = name;
        c.paramSpecs = specs;
        c.nativeDeclaration = true;
        c.nativeReturnType = returnCType;
        c.library = zpiLibraryKey();
        *command = c;
    }
    return true;
}
