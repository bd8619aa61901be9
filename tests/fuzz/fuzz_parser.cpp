// Feeds random bytes and token-shaped Z++ text to the lexer and the parser, and checks the
// invariants every reader of their output relies on.
//
// Input: the first byte chooses the form. Even: the rest is UTF-8 (or UTF-16) source text. Odd:
// every following byte picks a word from a Z++ vocabulary, so that the parser sees deep and
// unusual but token-rich programs.

#include "lexer.h"
#include "parser.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const QStringList &vocabulary()
{
    static const QStringList words = [] {
        QStringList list = QString::fromUtf8("变量 整数 长整数 小数 双浮点 单浮点 文本 逻辑 数组 "
                                             "二维数组 三维数组 字节集 通用 空 "
                                             "如果 否则 否则如果 选择 分支 默认 当 循环 计次循环 "
                                             "遍历 跳出 继续 函数 返回 类 属性 "
                                             "方法 公开 私有 真 假 并且 且 或者 或 非 全局 拖放类 "
                                             "HTTP类 定时器类 ＨＴＴＰ类 学生 "
                                             "张三 说话 名字 a b i x f 0 1 10 0x1F 3.14 １２ \"s\" "
                                             "'#' r\"(raw)\" + - * / % = == != "
                                             "< > <= >= += -= *= /= ++ -- & && || ! ！ （ ） ｛ ｝ "
                                             "【 】 ， ； ： ＝ ≠ ≤ × ÷ 。 ( ) { } "
                                             "[ ] , ; : . ? # // /* */ \n")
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

void checkTree(const Parser::ASTNode *root)
{
    check(root != nullptr);
    check(root->type == Parser::NodeProgram);
    std::vector<const Parser::ASTNode *> pending {root};
    while (!pending.empty()) {
        const Parser::ASTNode *node = pending.back();
        pending.pop_back();
        check(node->type >= Parser::NodeProgram && node->type <= Parser::NodeArrayLiteral);
        check(node->child(node->children.size()) == nullptr);
        for (const Parser::ASTNode *child : node->children) {
            check(child != nullptr);
            pending.push_back(child);
        }
    }
}

void checkTokens(const Lexer::TokenList &tokens)
{
    check(!tokens.isEmpty());
    for (int i = 0; i < tokens.size(); ++i) {
        const Lexer::Token &token = tokens.at(i);
        check((token.type == Lexer::EndOfInput) == (i == tokens.size() - 1));
        check(token.type != Lexer::LineBreak);
        check(token.line >= 1 && token.column >= 1);
        if (token.type == Lexer::IntegerLiteral) {
            for (const QChar c : token.text)
                check(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    QString source;
    const uint8_t mode = data[0];
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const int restSize = int(size - 1);
    if (mode % 4 == 0) {
        source = QString::fromUtf8(rest, restSize);
    } else if (mode % 4 == 2) {
        source = QString::fromUtf16(reinterpret_cast<const char16_t *>(rest), restSize / 2);
    } else {
        const QStringList &words = vocabulary();
        for (int i = 0; i < restSize; ++i) {
            source += words.at(uint8_t(rest[i]) % words.size());
            if (mode & 2)
                source += QLatin1Char(' ');
        }
    }

    Lexer lexer;
    lexer.setSource(source);
    const Lexer::TokenList tokens = lexer.tokenize();
    checkTokens(tokens);

    Parser parser;
    parser.setFriendlyErrors(mode & 8);
    parser.preScanClasses(tokens);
    Parser::ASTNode *root = parser.parse(tokens);
    checkTree(root);
    delete root;
    // A second parse on the same parser starts from a clean state.
    root = parser.parse(tokens);
    checkTree(root);
    delete root;
    return 0;
}
