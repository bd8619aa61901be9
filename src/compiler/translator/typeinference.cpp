// Expression type inference over the syntax tree, the translator's tables, the build's
// support-library registry and the built-in command catalogue.

#include "typeinference.h"
#include "codegenerator.h"

#include "catalogue.h"
#include "identifiers.h"
#include "semanticcheck.h"
#include "semantictree.h"
#include "semantictypes.h"
#include "sourcetext.h"
#include "stdlibloader.h"
#include "typemapping.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <vector>

namespace {

using Node = Parser::ASTNode;

// The rules below compare type words by plain equality, so a type written in source or in a table
// passes through normalizeTypeName before it reaches them.
const QString anyType = QStringLiteral("通用");
const QString textType = QStringLiteral("文本");
const QString integerType = QStringLiteral("整数");
const QString decimalType = QStringLiteral("小数");
const QString logicalType = QStringLiteral("逻辑");

// Decides which binary nodes inferExpressionType follows down their left side. An operator added
// here also needs a rule in binaryOperatorType, or the whole chain falls back to 通用.
bool isArithmetic(const QString &op)
{
    return op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("*")
        || op == QLatin1String("/") || op == QLatin1String("%");
}

// Flags are stored as attribute text. An empty value counts as false, and case and surrounding
// blanks are ignored, so " True " counts as true.
bool isTrueFlag(const QString &value)
{
    return value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The list is split at spaces and read as UTF-8, so an entry cannot contain a space itself, and
// doubled spaces between literals do no harm.
QSet<QString> wordSet(const char *words)
{
    const QStringList list = QString::fromUtf8(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(list.cbegin(), list.cend());
}

// Commands whose result type is known by name when no table says.
QString typeByCommandName(const QString &name)
{
    // The sets are built once, on the first call, and tried in the order text, integer, decimal; a
    // name put in two of them would take the earlier type.
    static const QSet<QString> text = wordSet(
        "到文本 取运行目录 取临时目录 取系统目录 取文本左边 取文本右边 取文本中间 到大写 到小写 "
        "读入文本文件 取剪贴板文本 MD5 SHA256 SHA1 Base64编码 JSON取文本 SQLite取文本 "
        "SQLite取错误 取文件创建时间 取文件修改时间");
    static const QSet<QString> integer
        = wordSet("到整数 取文本长度 取数组长度 数组长度 取项目数 启动线程 SQLite打开 SQLite查询 "
                  "SQLite取整数 XML_创建文档 JSON解析 文件是否存在 取文件大小");
    static const QSet<QString> decimal = wordSet("到小数 到单浮点 到双浮点 到数值 文本转小数");
    if (text.contains(name))
        return textType;
    if (integer.contains(name))
        return integerType;
    if (decimal.contains(name))
        return decimalType;
    if (name == QStringLiteral("取文件列表"))
        return QStringLiteral("数组");
    // An empty result means "not known here" and lets inferCallType settle on 通用.
    return QString();
}

} // namespace

// Every declaration and function definition of the program that can answer a type question,
// indexed by the names it answers to, each with its position in a pre-order walk so that the
// first one in the tree wins.
struct CodeGenerator::ProgramIndex
{
    // These four fields are the fingerprint of the indexed tree. After build() the stored pointers
    // are only compared, not followed, so they may outlive the nodes they point to.
    const Node *root = nullptr;
    int rootChildren = 0;
    const Node *firstChild = nullptr;
    const Node *lastChild = nullptr;

    struct Declared
    {
        // Position in the walk, starting at 1 for the root. It lets findDeclaredType choose
        // between two entries found under different keys.
        int order = 0;
        QString type;
    };
    QHash<QString, Declared> declared; // by trimmed name and its identifier

    struct Function
    {
        int order = 0;
        // Either flag keeps a function out of lookups without a class; lookups with a class need
        // the method flag and ignore the dotted one.
        bool method = false;
        bool dotted = false;
        // The class name as written, after nfkc and as an identifier, worked out once here so that
        // findFunctionReturnType need not convert it for each candidate.
        QString className, classForm, classIdentifier;
        QString returnType; // canonical, never empty
    };
    QVector<Function> functions; // in pre-order
    // One function stands under up to three keys, and several functions may share a key. The lists
    // hold indexes rather than pointers because the vector may move its elements while it grows.
    QHash<QString, QVector<int>> byName, byIdentifier, byForm; // index into functions

    // Compares only the root's address, its child count and its first and last child. A change
    // deeper in the tree therefore shows up only after setProgramRoot has dropped the index. The
    // tree must not be null.
    bool describes(const Node *tree) const
    {
        return root == tree && rootChildren == tree->children.size() && firstChild == tree->child(0)
            && lastChild == tree->child(tree->children.size() - 1);
    }

    // The first declaration keeps the key and later ones are ignored. Where the name is already a
    // plain identifier both keys are equal, and the second round does nothing.
    void declare(const QString &name, int order, const QString &type)
    {
        for (const QString &key : {name, sanitizeIdentifier(name)}) {
            if (!declared.contains(key))
                declared.insert(key, Declared {order, type});
        }
    }

    // The canonical type word of a type attribute; most nodes have none to look up.
    static QString typeOf(const Node *node, const QString &key)
    {
        // Returning early for an empty attribute spares normalizeTypeName a call for the many
        // nodes that carry no type.
        const QString written = node->attribute(key);
        return written.isEmpty() ? QString() : normalizeTypeName(written);
    }

    // Walks the tree in pre-order with a stack on the heap, so a deeply nested program cannot
    // exhaust the call stack. For a root with children A and B, where A has the child A1, the
    // order numbers are root 1, A 2, A1 3, B 4.
    void build(const Node *tree)
    {
        root = tree;
        rootChildren = tree->children.size();
        firstChild = tree->child(0);
        lastChild = tree->child(rootChildren - 1);
        std::vector<const Node *> pending {tree};
        int order = 0;
        while (!pending.empty()) {
            const Node *node = pending.back();
            pending.pop_back();
            if (!node)
                continue;
            // Nodes that are not indexed are counted too; only the relative order matters.
            ++order;
            if (node->type == Parser::NodeDeclaration) {
                // A written type wins; a class instance without one is recorded as 对象.
                QString type = typeOf(node, QStringLiteral("varType"));
                if (type.isEmpty()
                    && isTrueFlag(node->attribute(QStringLiteral("isClassInstance"))))
                    type = QStringLiteral("对象");
                // A declaration without a type is left out, so a later typed one of the same name
                // can still answer.
                if (!type.isEmpty())
                    declare(node->text.trimmed(), order, type);
            } else if (node->type == Parser::NodeIdentifier) {
                // An identifier counts as a declaration only if it carries a type of its own, with
                // paramType preferred to varType. Ordinary uses of a name carry neither and are
                // passed over.
                QString type = typeOf(node, QStringLiteral("paramType"));
                if (type.isEmpty())
                    type = typeOf(node, QStringLiteral("varType"));
                if (!type.isEmpty())
                    declare(node->text.trimmed(), order, type);
            } else if (node->type == Parser::NodeFunction) {
                Function function;
                function.order = order;
                function.returnType
                    = normalizeTypeName(node->attribute(QStringLiteral("returnType")).trimmed());
                // Functions without a return type are not indexed, which lets an empty result of
                // findFunctionReturnType stand for "no such function".
                if (!function.returnType.isEmpty()) {
                    const QString name = node->text.trimmed();
                    function.method = isTrueFlag(node->attribute(QStringLiteral("classMethod")));
                    function.dotted = name.contains(QLatin1Char('.'));
                    function.className = node->attribute(QStringLiteral("className")).trimmed();
                    function.classForm = nfkc(function.className);
                    function.classIdentifier = sanitizeIdentifier(function.className);
                    // Taken before the append, this is the index the new entry will have; the
                    // three tables below must all refer to it.
                    const int at = functions.size();
                    functions.append(function);
                    byName[name].append(at);
                    byIdentifier[sanitizeIdentifier(name)].append(at);
                    byForm[nfkc(name)].append(at);
                }
            }
            const auto &children = node->children;
            // Pushed from last to first, so that the first child is popped next and the walk stays
            // in source order.
            for (int i = children.size() - 1; i >= 0; --i) {
                if (const Node *child = children.at(i))
                    pending.push_back(child);
            }
        }
    }
};

// Dropping the index forces a rebuild even when the same root is set again after its contents
// changed. The tree is held by plain pointer and must stay alive while types are asked for.
void CodeGenerator::setProgramRoot(Parser::ASTNode *root)
{
    programRoot = root;
    programIndexCache.reset();
}

// Builds the index on first need. Callers check programRoot for null beforehand, since both
// describes() and build() read through it. The reference holds until the index is next replaced.
const CodeGenerator::ProgramIndex &CodeGenerator::programIndex() const
{
    // Rebuilt when the root changed; a tree freed and replaced at the same address is told by
    // its top-level children as well.
    if (!programIndexCache || !programIndexCache->describes(programRoot)) {
        auto index = std::make_shared<ProgramIndex>();
        index->build(programRoot);
        programIndexCache = index;
    }
    return *programIndexCache;
}

// Scope plays no part: the earliest typed declaration anywhere in the program answers. An empty
// result means that there is none, or that no program is set.
QString CodeGenerator::findDeclaredType(const QString &name) const
{
    const QString n = name.trimmed();
    if (!programRoot || n.isEmpty())
        return QString();
    const ProgramIndex &index = programIndex();
    const auto byName = index.declared.constFind(n);
    const auto byIdentifier = index.declared.constFind(sanitizeIdentifier(n));
    const ProgramIndex::Declared *first = nullptr;
    if (byName != index.declared.constEnd())
        first = &*byName;
    // Both keys may hit different declarations. With the written name found at position 12 and the
    // identifier form at position 5, the one at 5 is taken.
    if (byIdentifier != index.declared.constEnd() && (!first || byIdentifier->order < first->order))
        first = &*byIdentifier;
    return first ? first->type : QString();
}

// An empty className asks for a plain function, neither a method nor dotted; otherwise only
// methods of a matching class count. The first fitting function in tree order gives the type.
QString CodeGenerator::findFunctionReturnType(const QString &name, const QString &className) const
{
    const QString d = name.trimmed();
    if (!programRoot || d.isEmpty())
        return QString();
    const QString dn = nfkc(d);
    const QString ds = sanitizeIdentifier(d);
    const QString a = className.trimmed();
    const QString an = nfkc(a);
    const QString as = sanitizeIdentifier(a);
    const ProgramIndex &index = programIndex();

    // F or Fs equal to d or ds, or Fn or Fs equal to dn.
    QVector<int> candidates;
    for (const QString &key : {d, ds})
        candidates += index.byName.value(key) + index.byIdentifier.value(key);
    candidates += index.byForm.value(dn) + index.byIdentifier.value(dn);
    // The lists of several keys were joined, so they are sorted back into tree order. The same
    // index may occur more than once, which is harmless because the test gives the same answer
    // each time.
    std::sort(candidates.begin(), candidates.end());
    for (int at : qAsConst(candidates)) {
        const ProgramIndex::Function &f = index.functions.at(at);
        // namesMatchLoosely rejects empty names, so a method recorded without a class never fits a
        // lookup by class.
        const bool fits = a.isEmpty() ? !f.method && !f.dotted
                                      : f.method
                && (namesMatchLoosely(f.className, a) || namesMatchLoosely(f.className, as)
                    || namesMatchLoosely(f.classIdentifier, a)
                    || namesMatchLoosely(f.classIdentifier, as)
                    || namesMatchLoosely(f.classForm, an));
        if (fits)
            return f.returnType;
    }
    return QString();
}

// Collects the chain of operators from the outside in, infers the leftmost operand, then applies
// the operators from the inside out. For (a + b) - c with a 整数, b 小数 and c 通用, the addition gives
// 小数 and the subtraction keeps 小数. Each right operand starts a call of its own.
QString CodeGenerator::inferExpressionType(const Parser::ASTNode *node)
{
    // Arithmetic chains nest on their left: followed with a heap stack.
    std::vector<const Node *> spine;
    const Node *bottom = node;
    while (bottom && bottom->type == Parser::NodeBinary && isArithmetic(bottom->text.trimmed())) {
        // At the limit the whole expression is reported and typed 通用 instead of being followed
        // further.
        if (int(spine.size()) >= Semantic::maxExpressionDepth) {
            reportExpressionTooDeep(node);
            return anyType;
        }
        spine.push_back(bottom);
        bottom = bottom->child(0);
    }
    QString type = inferNodeType(bottom);
    // The spine holds the outermost operator first, hence the reverse walk: each operator needs
    // the type of everything to its left.
    for (auto it = spine.crbegin(); it != spine.crend(); ++it)
        type
            = binaryOperatorType((*it)->text.trimmed(), type, inferExpressionType((*it)->child(1)));
    return type;
}

QString CodeGenerator::inferNodeType(const Parser::ASTNode *node)
{
    // A missing operand counts as 通用, so incomplete trees still get an answer.
    if (!node)
        return anyType;
    switch (node->type) {
    case Parser::NodeLiteral: {
        // The placeholder of an omitted argument has no type of its own.
        if (node->attribute(QStringLiteral("literalType")) == QLatin1String("empty")
            || node->hasFlag(QStringLiteral("isEmpty")))
            return anyType;
        return Semantic::literalCategory(node);
    }
    case Parser::NodeBinary:
        // inferExpressionType has already taken off the arithmetic operators, so the operand types
        // do not matter here: comparisons give 逻辑 and the rest 通用.
        return binaryOperatorType(node->text.trimmed(), anyType, anyType);
    case Parser::NodeUnary: {
        const QString &op = node->text;
        if (op == QLatin1String("!") || op == QStringLiteral("非"))
            return logicalType;
        const QString operand = inferExpressionType(node->child(0));
        // As in C++, a sign in front of a logical value promotes it to an integer: -true is the
        // integer -1.
        return operand == logicalType ? integerType : operand;
    }
    case Parser::NodeCall:
        return inferCallType(node);
    case Parser::NodeMember: {
        if (node->children.isEmpty())
            return anyType;
        // The type is judged from the member's name alone, whatever the object is; names in
        // neither list stay 通用.
        static const QSet<QString> text = wordSet("文本 标题 内容 标签 备注 路径 文件名 目录");
        static const QSet<QString> integer = wordSet("项目数 宽度 高度 左边 顶边 句柄 状态码");
        const QString member = node->text.trimmed();
        return text.contains(member) ? textType : integer.contains(member) ? integerType : anyType;
    }
    case Parser::NodeIdentifier:
        return inferIdentifierType(node);
    case Parser::NodeArrayLiteral: {
        bool ok = false;
        // A missing, unreadable or non-positive attribute falls back to the nesting of the literal
        // itself. Four or more dimensions are also reported as 三维数组.
        int dimensions = node->attribute(QStringLiteral("dimensions")).toInt(&ok, 10);
        if (!ok || dimensions < 1)
            dimensions = Semantic::arrayLiteralDepth(node);
        return dimensions == 2 ? QStringLiteral("二维数组")
            : dimensions >= 3  ? QStringLiteral("三维数组")
                               : QStringLiteral("数组");
    }
    default:
        return anyType;
    }
}

// The steps run from the most specific source to the least, and the first that knows a type ends
// the search. Each tries the name as written before its alias.
QString CodeGenerator::inferCallType(const Parser::ASTNode *node)
{
    const Node *callee = node->child(0);
    if (!callee)
        return anyType;
    const QString u = callee->text.trimmed();
    const QString t = commandAliases(u);
    const bool member = callee->type == Parser::NodeMember;

    // 1. User functions; a method's class for step 4.
    QString className;
    if (!member) {
        // Plain user functions come first, so a user function hides a library or built-in command
        // of the same name.
        for (const QString &name : {u, t}) {
            const QString r = findFunctionReturnType(name, QString());
            if (!r.isEmpty())
                return r;
        }
    } else {
        // The class comes from the callee's own attribute or, failing that, from the object's
        // entry in classInstanceTypes, looked up as written and then as an identifier.
        className = callee->attribute(QStringLiteral("className")).trimmed();
        const Node *object = callee->child(0);
        if (className.isEmpty() && object) {
            const QString o = object->text.trimmed();
            className = classInstanceTypes.value(o).trimmed();
            if (className.isEmpty())
                className = classInstanceTypes.value(sanitizeIdentifier(o)).trimmed();
        }
    }

    // 2. Support libraries of the build.
    const QString library = libraryReturnType(u, t);
    if (!library.isEmpty())
        return library;

    // 3. The built-in catalogue.
    QString written = catalogueReturnType(u);
    if (written.isEmpty())
        written = catalogueReturnType(t);
    const QString catalogued = normalizeTypeName(written);
    if (!catalogued.isEmpty())
        return catalogued;

    // 4. Methods of user classes.
    if (member) {
        // User methods are asked only after libraries and catalogue. If the class is still
        // unknown, className is empty and this lookup finds plain functions instead of methods.
        for (const QString &name : {u, t}) {
            const QString r = findFunctionReturnType(name, className);
            if (!r.isEmpty())
                return r;
        }
    }

    // 5. Commands known by name.
    for (const QString &name : {u, t}) {
        const QString r = typeByCommandName(name);
        if (!r.isEmpty())
            return r;
    }
    return anyType;
}

QString CodeGenerator::inferIdentifierType(const Parser::ASTNode *node)
{
    const QString i = node->text.trimmed();
    // These names are settled before any table is asked, so a variable whose name begins with 编码_
    // is typed as text too.
    if (i.startsWith(QStringLiteral("#编码_")) || i.startsWith(QStringLiteral("编码_"))
        || i == QStringLiteral("#换行符") || i == QStringLiteral("换行符")
        || i == QStringLiteral("#制表符") || i == QStringLiteral("制表符")
        || i == QStringLiteral("#空格") || i == QStringLiteral("空格"))
        return textType;

    // Catalogue names take precedence over variables of the same name.
    const QString command = normalizeTypeName(catalogueReturnType(i));
    if (!command.isEmpty())
        return command;

    // The entry's value is C++ text, so its type is read off its spelling; if that tells nothing,
    // the search goes on with the variables.
    if (const QString *constant = findCommandName(i)) {
        const QString r = classifyCppExpression(constant->trimmed());
        if (!r.isEmpty())
            return r;
    }

    // The translator's own table is asked first, by name and then by identifier, because
    // findDeclaredType searches the whole program and may find a like-named variable of another
    // function.
    QString v = normalizeTypeName(varTypes.value(i));
    const QString s = sanitizeIdentifier(i);
    if (v.isEmpty() && s != i)
        v = normalizeTypeName(varTypes.value(s));
    if (v.isEmpty())
        v = findDeclaredType(i);
    if (!v.isEmpty())
        return v;

    // A parameter without a known type stops here, so that it is not mistaken for a control or
    // class instance of the same name.
    if (userFunctionParams.contains(i))
        return anyType;
    if (controlHandleNames.contains(i))
        return QStringLiteral("句柄");
    if (classInstanceTypes.contains(i))
        return QStringLiteral("对象");
    return anyType;
}

// For + and - the strongest type wins, in the order 文本, 小数, 通用. 文本 with 小数 gives 文本, 小数 with 通用
// gives 小数, and two 逻辑 values, matching none of these, give 整数.
QString binaryOperatorType(const QString &op, const QString &left, const QString &right)
{
    if (op == QLatin1String("+") || op == QLatin1String("-")) {
        for (const QString &type : {textType, decimalType, anyType}) {
            if (left == type || right == type)
                return type;
        }
        return integerType;
    }
    if (op == QLatin1String("*") || op == QLatin1String("/") || op == QLatin1String("%")) {
        // An empty category means the operand types do not combine to a known result, which is
        // passed on as 通用.
        const QString r = Semantic::multiplicativeCategory(Semantic::canonicalTypeWord(left),
                                                           Semantic::canonicalTypeWord(right));
        return r.isEmpty() ? anyType : r;
    }
    if (op == QLatin1String("==") || op == QLatin1String("!=") || op == QLatin1String("<")
        || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">="))
        return logicalType;
    return anyType;
}

QString builtinCommandReturnType(const QString &name)
{
    return builtinCommandCatalogue().returnTypeOf(name);
}

// Answers are remembered under the written name alone, so the alias passed in must follow from
// that name, as it does in inferCallType.
QString CodeGenerator::libraryReturnType(const QString &written, const QString &alias) const
{
    const std::shared_ptr<const StdlibRegistry> libraries = registry();
    // A remembered empty type is returned as well, which saves searching again for names that no
    // library has.
    if (const QString *known = libraryReturnTypes.find(libraries, written))
        return *known;
    QString type;
    // The first record found decides even if its return type is empty; the names that follow are
    // not tried then.
    for (const QString &name : {written, alias, nfkc(written), nfkc(alias)}) {
        const StdlibCommandInfo record = libraries->commandInfo(name);
        if (record.name.isEmpty())
            continue;
        type = normalizeTypeName(record.returnType);
        break;
    }
    return libraryReturnTypes.remember(written, type);
}

QString CodeGenerator::catalogueReturnType(const QString &name) const
{
    // The catalogue is copied on the first lookup and kept by this generator, so later lookups do
    // not fetch it again.
    if (!catalogueCopy)
        catalogueCopy = std::make_shared<const BuiltinCommandCatalogue>(builtinCommandCatalogue());
    return catalogueCopy->returnTypeOf(name);
}

// Judges a piece of C++ text by its spelling, and the order of the tests matters. "-12" and "0x1F"
// are integers, "1." and "1e3" decimals; "1.5f" fits no pattern and gives an empty result.
QString classifyCppExpression(const QString &expression)
{
    const QString e = expression.trimmed();
    if (e.isEmpty())
        return QString();
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression hexadecimal(QStringLiteral("^[+-]?0[xX][0-9A-Fa-f]+$"));
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(?:(?:\\d+\\.\\d*)|(?:\\d*\\.\\d+)|(?:\\d+[eE][+-]?\\d+)|(?:\\d+\\."
                       "\\d*[eE][+-]?\\d+)|"
                       "(?:\\d*\\.\\d+[eE][+-]?\\d+))$"));
    if (integer.match(e).hasMatch() || hexadecimal.match(e).hasMatch())
        return integerType;
    if (decimal.match(e).hasMatch())
        return decimalType;
    if (e == QLatin1String("true") || e == QLatin1String("false"))
        return logicalType;
    // Since std::wstring is searched for anywhere and before the casts, text that starts with
    // "(int)" but mentions std::wstring is classed as text.
    if (e.startsWith(QLatin1String("L\"")) || e.startsWith(QLatin1Char('"'))
        || e == QLatin1String("ZQ_NEWLINE") || e == QLatin1String("ZQ_TAB")
        || e == QLatin1String("ZQ_SPACE") || e == QLatin1String("ZQ_DQUOTE")
        || e.contains(QLatin1String("std::wstring")))
        return textType;
    // The cast must open the expression and be written without inner spaces to be recognised.
    for (const char *prefix :
         {"(int)", "(intptr_t)", "(DWORD)", "(UINT)", "(LONG)", "(COLORREF)"}) {
        if (e.startsWith(QLatin1String(prefix)))
            return integerType;
    }
    if (e.contains(QLatin1String("RGB(")) || e.contains(QLatin1String("MAKEINTRESOURCE")))
        return integerType;
    // Prefixes are matched with case, and "ID" has no underscore so that names such as IDOK and
    // IDYES are covered; other names beginning with ID match as well.
    for (const char *prefix :
         {"VK_", "WM_", "WS_", "MOD_", "FILE_ATTRIBUTE_", "MB_", "SW_", "ID"}) {
        if (e.startsWith(QLatin1String(prefix)))
            return integerType;
    }
    return QString();
}

// Blank names match nothing, not even each other, so an unknown class cannot pass for a match.
bool namesMatchLoosely(const QString &x, const QString &y)
{
    const QString a = x.trimmed();
    const QString b = y.trimmed();
    if (a.isEmpty() || b.isEmpty())
        return false;
    return a == b || nfkc(a) == nfkc(b);
}
