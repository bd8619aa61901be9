// The editor's outline of its own text: user functions with their parameter lists, their
// parameters and locals, and the variables declared outside every function. A line scanner with
// prefix tests and a brace count, rebuilt from the whole text on every call.

#include "codeeditor.h"

#include "namecatalogue.h"
#include "sourcetext.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const char16_t *const declarationTypeWordTable[] = {
    u"变量",   u"整数",   u"长整数",   u"小数",     u"单浮点",      u"双浮点", u"文本",
    u"逻辑",   u"常量",   u"二维数组", u"三维数组", u"通用",        u"数组",   u"字节集",
    u"HTTP类", u"JSON类", u"TCP类",    u"UDP类",    u"WebSocket类", u"对象类", u"定时器类",
};

const char16_t *const parameterTypeWordTable[] = {
    u"整数", u"长整数", u"小数", u"单浮点",   u"双浮点",   u"文本",
    u"逻辑", u"通用",   u"数组", u"二维数组", u"三维数组",
};

const char16_t *const valueTypeWordTable[] = {
    u"整数", u"长整数", u"小数", u"单浮点", u"双浮点", u"文本", u"逻辑", u"通用", u"空",
};

// The first word of `words` that `text` starts with, followed by a blank or a tab; or empty.
QString leadingTypeWord(const QString &text, const QStringList &words)
{
    for (const QString &word : words) {
        if (text.size() > word.size() && text.startsWith(word)
            && (text.at(word.size()) == QLatin1Char(' ')
                || text.at(word.size()) == QLatin1Char('\t')))
            return word;
    }
    return QString();
}

bool isOutlineNameChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_')
        || (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF);
}

// A list that takes each name once, with a set beside it: a document of a thousand functions
// would make a linear "already there?" test quadratic.
struct NameList
{
    QStringList &list;
    QSet<QString> seen;

    void add(const QString &name)
    {
        if (!seen.contains(name)) {
            seen.insert(name);
            list.append(name);
        }
    }
};

void appendOnce(QStringList &list, const QString &name)
{
    if (!list.contains(name))
        list.append(name);
}

} // namespace

const QStringList &outlineDeclarationTypeWords()
{
    static const QStringList words = wordList(declarationTypeWordTable);
    return words;
}

const QStringList &outlineParameterTypeWords()
{
    static const QStringList words = wordList(parameterTypeWordTable);
    return words;
}

const QStringList &outlineValueTypeWords()
{
    static const QStringList words = wordList(valueTypeWordTable);
    return words;
}

void CodeEditor::parseCurrentDocument()
{
    // The outline of an unchanged text is the one already held.
    if (outlineGeneration == textGeneration)
        return;
    outlineGeneration = textGeneration;
    globalVariables.clear();
    userFunctionNames.clear();
    functionLocals.clear();
    userFunctionParams.clear();
    userFunctionOverloads.clear();
    normalizedLineCache.clear();

    const QStringList keywordList = languageKeywords();
    QSet<QString> excluded(keywordList.cbegin(), keywordList.cend());
    for (const QStringList *words :
         {&outlineDeclarationTypeWords(), &outlineParameterTypeWords(), &outlineValueTypeWords()})
        excluded.unite(QSet<QString>(words->cbegin(), words->cend()));
    static const QRegularExpression headerName(QStringLiteral("^([\\w\\x{4e00}-\\x{9fff}.]+)"));

    QString current;
    int depth = 0;
    NameList functions {userFunctionNames, {}};
    NameList globals {globalVariables, {}};
    const auto startFunction = [&](const QString &name) {
        current = name;
        functions.add(name);
        if (!functionLocals.contains(name))
            functionLocals.insert(name, QStringList());
    };

    const QStringList lines = toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("//")))
            continue;
        for (const QChar ch : t) {
            if (ch == QLatin1Char('{')) {
                ++depth;
            } else if (ch == QLatin1Char('}')) {
                if (--depth <= 0) {
                    current.clear();
                    depth = 0;
                }
            }
        }

        if (t.startsWith(QStringLiteral("函数 ")) || t.startsWith(QStringLiteral("函数\t"))) {
            const QString h = t.mid(3).trimmed();
            const int open = h.indexOf(QLatin1Char('('));
            const int close = h.indexOf(QLatin1Char(')'));
            if (open > 0 && close > open) {
                const QString name = h.left(open).trimmed();
                const QString parameterText = h.mid(open + 1, close - open - 1).trimmed();
                startFunction(name);
                QStringList descriptors;
                if (!parameterText.isEmpty()) {
                    for (const QString &rawPiece : parameterText.split(QLatin1Char(','))) {
                        const QString piece = rawPiece.trimmed();
                        if (piece.isEmpty())
                            continue;
                        const int eq = piece.indexOf(QLatin1Char('='));
                        const QString declaration = eq > 0 ? piece.left(eq).trimmed() : piece;
                        const QString defaultValue
                            = eq > 0 ? piece.mid(eq + 1).trimmed() : QString();
                        QString type = leadingTypeWord(declaration, outlineParameterTypeWords());
                        QString parameterName;
                        if (type.isEmpty()) {
                            type = QStringLiteral("通用");
                            parameterName = declaration;
                        } else {
                            parameterName = declaration.mid(type.size()).trimmed();
                        }
                        descriptors.append(defaultValue.isEmpty()
                                               ? type + QLatin1Char(' ') + parameterName
                                               : QStringLiteral("[%1 %2 = %3]")
                                                     .arg(type, parameterName, defaultValue));
                        if (!parameterName.isEmpty() && !excluded.contains(parameterName))
                            appendOnce(functionLocals[name], parameterName);
                    }
                }
                userFunctionParams.insert(name, descriptors);
                userFunctionOverloads[name].append(descriptors);
            } else {
                const QRegularExpressionMatch match = headerName.match(h);
                if (match.hasMatch())
                    startFunction(match.captured(1));
            }
            continue;
        }

        const QString type = leadingTypeWord(t, outlineDeclarationTypeWords());
        if (type.isEmpty())
            continue;
        const QString rest = t.mid(type.size()).trimmed();
        int end = 0;
        while (end < rest.size() && isOutlineNameChar(rest.at(end)))
            ++end;
        const QString name = rest.left(end);
        if (name.isEmpty() || excluded.contains(name))
            continue;
        if (!current.isEmpty())
            appendOnce(functionLocals[current], name);
        else
            globals.add(name);
    }
}
