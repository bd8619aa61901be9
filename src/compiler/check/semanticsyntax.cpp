/*
 * Reads the signature texts of commands and sorts control properties by the kind of value they
 * take. The signature readers work in two ways: signaturePieces runs to the last ")" and splits at
 * every comma, and callbackParameterIndexes counts in its pieces, while syntaxArgumentRange and
 * parseSyntaxParameters stop at the first ")" and split only outside square brackets. A position
 * in one result therefore need not be the same position in the other. syntaxArgumentRange looks at
 * every form of a text, the other readers only at the first. Nothing is kept between calls except
 * constant tables built on first use.
 */
#include "semanticsyntax.h"

#include <QSet>

#include <climits>

namespace Semantic {

namespace {

// The words are stored in NFKC form, so a lookup matches only when the caller has normalised its
// name the same way. Letter case is not folded, which is why "X" and "x" are listed separately.
QSet<QString> normalisedSet(std::initializer_list<const char *> words)
{
    QSet<QString> set;
    for (const char *word : words)
        set.insert(QString::fromUtf8(word).normalized(QString::NormalizationForm_KC));
    return set;
}

// The first form of a syntax text: the text up to its first line feed.
QString firstForm(const QString &syntax)
{
    const int feed = syntax.indexOf(QLatin1Char('\n'));
    // A text without a line feed comes back untrimmed; only a cut form is trimmed.
    return feed < 0 ? syntax : syntax.left(feed).trimmed();
}

// The text between a form's first "(" and the first ")" after it, trimmed, in `inner`; false
// when the form has no such parameter list.
bool parameterList(const QString &form, QString *inner)
{
    const int open = form.indexOf(QLatin1Char('('));
    // The search for ")" starts at the "(", so an earlier ")" is ignored and text after the list
    // does no harm: "f(整数 a) 说明(x)" gives "整数 a".
    const int close = open < 0 ? -1 : form.indexOf(QLatin1Char(')'), open);
    // A missing ")" leaves close at -1 and fails here too. "f()" passes and gives an empty
    // `inner`, so callers can tell an empty list from none.
    if (open < 0 || open >= close)
        return false;
    *inner = form.mid(open + 1, close - open - 1).trimmed();
    return true;
}

// Where a parameter piece's type word ends: its first blank from position 1 on, else -1 (the
// piece is a name alone).
int firstBlank(const QString &piece)
{
    // Starting at 1 means 0 is never returned, so callers may take any result of at least 1 as
    // "there is a type word".
    for (int i = 1; i < piece.size(); ++i) {
        if (piece.at(i).isSpace())
            return i;
    }
    return -1;
}

} // namespace

// The three sets are built once, on the first call, and asked in the order text, numeric, logical.
// A name added to two of them would get the kind of the first.
PropertyValueKind propertyValueKind(const QString &name)
{
    // The translator's property setters check literals by these kinds too: every setter name
    // it checks is listed here under the same kind.
    static const QSet<QString> text = normalisedSet(
        {"标题",      "文本",     "内容",          "提示文本", "占位文本",   "提示横幅",
         "字体名称",  "密码字符", "注释文本",      "备解",     "选中文本",   "text",
         "title",     "content",  "追加",          "append",   "appendText", "图片路径",
         "imagePath", "缩放模式", "imageScaleMode"});
    static const QSet<QString> numeric = normalisedSet(
        {"左边",     "顶边",     "宽度",     "高度",     "字体大小", "最大长度", "Tab顺序",
         "透明度",   "最小宽度", "最小高度", "最大宽度", "最大高度", "选中索引", "选中项索引",
         "当前索引", "值",       "最小值",   "最大值",   "步长",     "页步长",   "单行步长",
         "刻度间隔", "当前标签", "X",        "Y",        "x",        "y",        "left",
         "top",      "width",    "height"});
    static const QSet<QString> logical
        = normalisedSet({"可见",     "启用",     "粗体",     "斜体",     "只读",     "密码模式",
                         "默认按钮", "取消按钮", "扁平样式", "自动换行", "自动大小", "横幅始终显示",
                         "三态",     "选中",     "visible",  "enabled",  "checked",  "threeState",
                         "triState", "抗锯齿",   "antialias"});
    if (text.contains(name))
        return PropertyValueKind::Text;
    if (numeric.contains(name))
        return PropertyValueKind::Numeric;
    if (logical.contains(name))
        return PropertyValueKind::Logical;
    return PropertyValueKind::None;
}

QList<SignaturePiece> signaturePieces(const QString &syntax)
{
    QList<SignaturePiece> pieces;
    if (syntax.isEmpty())
        return pieces;
    const QString text = firstForm(syntax);
    const int open = text.indexOf(QLatin1Char('('));
    // Taking the last ")" keeps parentheses inside a default value: "f(整数 a = g(1), 文本 b)" gives
    // the two pieces "整数 a = g(1)" and "文本 b".
    const int close = text.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || open >= close)
        return pieces;
    const QString list = text.mid(open + 1, close - open - 1);
    if (list.trimmed().isEmpty())
        return pieces;
    const QString callbackType = QStringLiteral("函数");
    // Empty pieces are kept by split, so "a,,b" counts three and the positions reported by
    // callbackParameterIndexes stay in step with the commas.
    for (const QString &raw : list.split(QLatin1Char(','))) {
        const QString written = raw.trimmed();
        SignaturePiece piece;
        piece.variadic = written.startsWith(QLatin1String("..."));
        piece.optional = written.startsWith(QLatin1Char('[')) || written.contains(QLatin1Char('='));
        // Only the leading "[" goes here, so that the type word can be read; the closing "]" is
        // still on the piece and is removed from the name below.
        QString p = written.startsWith(QLatin1Char('[')) ? written.mid(1).trimmed() : written;
        const int blank = firstBlank(p);
        const QString typeWord = blank >= 1 ? p.left(blank).trimmed() : p;
        // Without a blank the whole piece serves as type word, so a bare "函数" is a callback
        // although its type and name stay empty.
        piece.callback = typeWord == callbackType
            || (p.startsWith(QLatin1Char('&')) && p.contains(callbackType));
        if (blank >= 1 && !piece.variadic) {
            piece.type = typeWord;
            // The default is cut before "&" and "]" are removed. For "[文本 &名称 = 1]" the name text
            // is "&名称 = 1]", then "&名称", then "名称"; the "]" went with the default. In "[文本 名称]"
            // there is no "=", and the chop removes it.
            QString name = p.mid(blank + 1).trimmed();
            const int equals = name.indexOf(QLatin1Char('='));
            if (equals >= 1)
                name = name.left(equals).trimmed();
            if (name.startsWith(QLatin1Char('&')))
                name = name.mid(1);
            if (name.endsWith(QLatin1Char(']')))
                name.chop(1);
            piece.name = name.trimmed();
        }
        pieces.append(piece);
    }
    return pieces;
}

QList<int> callbackParameterIndexes(const QString &syntax)
{
    QList<int> result;
    const QList<SignaturePiece> pieces = signaturePieces(syntax);
    for (int i = 0; i < pieces.size(); ++i) {
        if (pieces.at(i).callback)
            result.append(i);
    }
    return result;
}

QStringList splitTopLevelArguments(const QString &text)
{
    QStringList pieces;
    const QString t = text.trimmed();
    // Without this return the final append would turn an empty list into one empty piece.
    if (t.isEmpty())
        return pieces;
    int depth = 0;
    QString current;
    for (const QChar c : t) {
        if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']')) {
            // Held at 0 so that a stray "]" cannot make the depth negative, which would stop later
            // commas from splitting: "a], b" still gives "a]" and "b".
            depth = qMax(0, depth - 1);
        } else if (c == QLatin1Char(',') && depth == 0) {
            pieces.append(current.trimmed());
            current.clear();
            continue;
        }
        current.append(c);
    }
    // No comma follows the last piece, so it is added here, even when empty.
    pieces.append(current.trimmed());
    return pieces;
}

QString expandEscapedNewlines(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\\n"), QStringLiteral("\n"));
    return result;
}

void syntaxArgumentRange(const QString &syntax, int *minimum, int *maximum, bool *variadic)
{
    // Starts at the top so that the first form read sets the minimum. Lines without a parameter
    // list are skipped and do not pull it down to 0.
    int low = INT_MAX;
    int high = 0;
    bool manyArguments = false;
    bool sawList = false;
    const QString ellipsis = QStringLiteral("...");
    const QStringList lines = syntax.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        QString inner;
        if (!parameterList(line, &inner))
            continue;
        sawList = true;
        if (inner.startsWith(ellipsis))
            manyArguments = true;
        int count = 0;
        int required = 0;
        // For "f(整数 a, [文本 b])" count is 2 and required is 1. A second form with three required
        // parameters gives 3 and 3, and the merged range is 1 to 3.
        for (const QString &raw : splitTopLevelArguments(inner)) {
            const QString piece = raw.trimmed();
            if (piece.isEmpty())
                continue;
            if (piece.startsWith(ellipsis)) {
                manyArguments = true;
                continue;
            }
            ++count;
            // Only a leading "[" makes a parameter optional here; signaturePieces also goes by
            // "=".
            if (!piece.startsWith(QLatin1Char('[')))
                ++required;
        }
        low = qMin(low, required);
        high = qMax(high, count);
    }
    if (!sawList || low == INT_MAX)
        low = 0;
    // One variadic form opens the upper end for the whole text; the minimum still comes from the
    // written parameters.
    if (manyArguments)
        high = qMax(high, 999999);
    // Each result pointer may be null when the caller does not need that value.
    if (minimum)
        *minimum = low;
    if (maximum)
        *maximum = high;
    if (variadic)
        *variadic = manyArguments;
}

QList<SyntaxParameter> parseSyntaxParameters(const QString &syntax)
{
    QList<SyntaxParameter> result;
    if (syntax.isEmpty())
        return result;
    QString inner;
    if (!parameterList(firstForm(syntax), &inner) || inner.isEmpty())
        return result;
    const QString ellipsis = QStringLiteral("...");
    for (const QString &raw : splitTopLevelArguments(inner)) {
        QString g = raw.trimmed();
        // The variadic tail is left out of the result, whereas signaturePieces keeps a piece for
        // it.
        if (g.startsWith(ellipsis))
            continue;
        SyntaxParameter parameter;
        parameter.optional = g.startsWith(QLatin1Char('['));
        // The brackets go first, so the name is clean when the default is cut: "[文本 b = 1]"
        // becomes "文本 b = 1", then type "文本" and name "b".
        if (parameter.optional) {
            g = g.mid(1).trimmed();
            if (g.endsWith(QLatin1Char(']')))
                g = g.left(g.size() - 1).trimmed();
        }
        const int blank = firstBlank(g);
        if (blank < 1) {
            parameter.name = g;
        } else {
            parameter.type = g.left(blank).trimmed();
            parameter.name = g.mid(blank + 1).trimmed();
            const int equals = parameter.name.indexOf(QLatin1Char('='));
            if (equals >= 1)
                parameter.name = parameter.name.left(equals).trimmed();
        }
        // Drops empty pieces, and also "[...]" and "整数 ...", which do not begin with the ellipsis
        // and so pass the test at the top of the loop.
        if (!parameter.name.isEmpty() && parameter.name != ellipsis)
            result.append(parameter);
    }
    return result;
}

QString ordinalParameterName(int n)
{
    static const QString digits = QStringLiteral("一二三四五六七八九十");
    // Position 1 reads digit 0 and position 10 reads digit 9. Zero and negative numbers take the
    // numeric form below, so the index stays in range.
    if (n >= 1 && n <= 10)
        return QStringLiteral("参数") + digits.at(n - 1);
    return QStringLiteral("参数%1").arg(n);
}

} // namespace Semantic
