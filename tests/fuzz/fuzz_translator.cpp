// Feeds random bytes and mutated Z++ through the parser into the statement translator and checks
// what every caller of the translation relies on: it ends, stays within the stack and the
// sanitizers' rules, and gives whole lines.
//
// Input: a first byte below 0x10 chooses the form: bit 0 set, every following byte picks a word
// from a Z++ vocabulary; otherwise the rest is UTF-8 (bit 1 clear) or UTF-16 (bit 1 set) text.
// Any other first byte begins UTF-8 source, so .zc files serve as seeds as they are.

#include "codegenerator.h"
#include "lexer.h"
#include "parser.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const QStringList &vocabulary()
{
    static const QStringList words = [] {
        QStringList list
            = QString::fromUtf8(
                  "变量 整数 小数 单浮点 文本 逻辑 数组 二维数组 三维数组 字节集 通用 空 "
                  "如果 否则 否则如果 选择 分支 默认 当 循环 遍历 跳出 继续 函数 返回 "
                  "类 属性 方法 真 假 并且 或者 非 拖放类 TCP类 学生 "
                  "按钮1 主窗口 确定 窗口2 标题 文本 宽度 句柄 "
                  "输出 到文本 取文本长度 解析JSON 读JSON 延时 信息框 "
                  "a b i x 0 1 -2 10 3.5 1e3 \"s\" \"北\\\"京\" \"#\" #FF8000 #红色 "
                  "+ - * / % = == != < > <= >= += ++ -- & && || ! "
                  "( ) { } [ ] , ; : . ? \n")
                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        list << QStringLiteral("\n") << QStringLiteral(" ");
        return list;
    }();
    return words;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString sourceOf(const uint8_t *data, size_t size)
{
    if (size == 0 || data[0] >= 0x10)
        return QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const uint8_t mode = data[0];
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const int restSize = int(size - 1);
    if (mode & 1) {
        QString source;
        const QStringList &words = vocabulary();
        for (int i = 0; i < restSize; ++i) {
            source += words.at(uint8_t(rest[i]) % words.size());
            source += QLatin1Char(' ');
        }
        return source;
    }
    if (mode & 2)
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(rest), restSize / 2);
    return QString::fromUtf8(rest, restSize);
}

// Whole lines: empty, or ended by a line feed, with no carriage return anywhere.
void checkLines(const QString &text)
{
    check(text.isEmpty() || text.endsWith(QLatin1Char('\n')));
    check(!text.contains(QLatin1Char('\r')));
}

void translateItem(CodeGenerator &translator, const Parser::ASTNode *item, int level)
{
    switch (item->type) {
    case Parser::NodeFunction: {
        const Parser::ASTNode *body = item->child(item->children.size() - 1);
        if (body && body->type == Parser::NodeBlock)
            checkLines(translator.translateStatementList(body, level + 1));
        break;
    }
    case Parser::NodeClass:
        for (const Parser::ASTNode *member : item->children)
            translateItem(translator, member, level + 1);
        break;
    default:
        checkLines(translator.translateStatement(item, level));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString source = sourceOf(data, size);
    Lexer lexer;
    lexer.setSource(source);
    const Lexer::TokenList tokens = lexer.tokenize();
    Parser parser;
    Parser::ASTNode *root = parser.parse(tokens);

    // One translator for the whole run, as the build controller keeps one: everything a
    // translation reads is set again for each input.
    static CodeGenerator translator;
    translator.resetForBuild();
    translator.classInstanceTypes.clear();
    translator.jsonObjectVariables.clear();
    translator.currentClassMembers.clear();
    translator.currentUserClass.clear();
    translator.userTypeCppNames.clear();
    translator.userFunctionParams.clear();
    translator.errors.clear();
    translator.addWindowSpec(QStringLiteral("主窗口"), QString(), {}, true, true);
    ZQ::DesignComponent button;
    button.type = ZQ::Button;
    button.id = QStringLiteral("确定");
    translator.addWindowSpec(QStringLiteral("窗口2"), QString(), {button}, false, false);
    translator.sourceText = source;
    translator.setClassRegistry(parser.classRegistry());
    translator.setVarTypes(parser.varTypes());
    translator.setProgramRoot(root);
    for (const Parser::ASTNode *item : root->children)
        translateItem(translator, item, 0);
    for (const QString &message : qAsConst(translator.errors))
        check(!message.isEmpty());
    delete root;
    return 0;
}
