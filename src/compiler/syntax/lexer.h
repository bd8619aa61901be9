#pragma once

// The Z++ lexer: turns source text into the token list the parser consumes.
//
// Z++ writes its keywords in Chinese and accepts ASCII, full-width and a few mathematical
// spellings of operators and brackets, so a program typed with a Chinese input method needs no
// switching. The lexer never fails: characters it does not know become Unknown tokens, and
// unterminated strings and comments run to the end of the text. Positions, lines and columns
// count UTF-16 code units (lines and columns from 1).

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVector>

#include <vector>

class Lexer
{
public:
    // Token kinds. The numbers are fixed: the parser, the semantic checks and the translator
    // compare against them. 1, 31, 34, 38, 39, 74 and 75 are never produced.
    enum TokenType {
        TypeVariable = 0, // 变量
        TypeInteger = 2, // 整数, 长整数
        TypeDecimal = 3, // 小数, 双浮点
        TypeFloat = 4, // 单浮点
        TypeText = 5, // 文本
        TypeBool = 6, // 逻辑
        TypeArray = 7, // 数组 (array declaration word)
        TypeArray2D = 8, // 二维数组
        TypeArray3D = 9, // 三维数组
        TypeBytes = 10, // 字节集
        TypeAny = 11, // 通用
        TypeVoid = 12, // 空
        KeywordIf = 13, // 如果
        KeywordElse = 14, // 否则
        KeywordElseIf = 15, // 否则如果
        KeywordSwitch = 16, // 选择
        KeywordCase = 17, // 分支 (no grammar uses it)
        KeywordDefault = 18, // 默认
        KeywordWhile = 19, // 当
        KeywordLoop = 20, // 循环, 计次循环
        KeywordForEach = 21, // 遍历
        KeywordBreak = 22, // 跳出
        KeywordContinue = 23, // 继续
        KeywordFunction = 24, // 函数
        KeywordReturn = 25, // 返回
        KeywordClass = 26, // 类
        KeywordProperty = 27, // 属性
        KeywordMethod = 28, // 方法
        KeywordPublic = 29, // 公开
        KeywordPrivate = 30, // 私有
        KeywordTrue = 32, // 真
        KeywordFalse = 33, // 假
        LogicalAnd = 35, // && 并且 且 (text as written)
        LogicalOr = 36, // || 或者 或 (text as written)
        LogicalNot = 37, // ! ！ -> "!", 非 -> "非"
        IntegerLiteral = 40, // decimal digits; hexadecimal arrives converted to decimal
        DecimalLiteral = 41, // digits with one "."
        StringLiteral = 42, // decoded content of quoted and raw strings
        Identifier = 43, // names, 拖放类, "#" words
        Plus = 44,
        Minus = 45,
        Multiply = 46, // * ×
        Divide = 47, // / ÷
        Modulo = 48,
        Assign = 49, // = ＝
        Equal = 50, // == ≈
        NotEqual = 51, // != ≠
        Less = 52,
        Greater = 53,
        LessEqual = 54, // <= ≤
        GreaterEqual = 55, // >= ≥
        PlusAssign = 56,
        MinusAssign = 57,
        MultiplyAssign = 58,
        DivideAssign = 59,
        Increment = 60,
        Decrement = 61,
        Ampersand = 62, // callback mark
        LeftParen = 63, // ( （
        RightParen = 64, // ) ）
        LeftBrace = 65, // { ｛
        RightBrace = 66, // } ｝
        LeftBracket = 67, // [ 【 ［
        RightBracket = 68, // ] 】 ］
        Comma = 69, // , ，
        Semicolon = 70, // ; ；
        Colon = 71, // : ：
        Dot = 72,
        Question = 73,
        LineBreak = 76, // produced by nextToken(), dropped by tokenize()
        EndOfInput = 77, // empty text
        Unknown = 78 // any other character, and a raw string whose delimiter is too long
    };

    struct Token
    {
        int type = EndOfInput;
        // Keywords keep their Chinese spelling, operators and brackets their normalised ASCII
        // spelling, literals their value text (digits always ASCII), identifiers their name.
        QString text;
        // Position of the first character; the end token carries the position after the last.
        int line = 0;
        int column = 0;
    };
    // Tokens in one contiguous block (a QList would hold each token in a heap node of its own).
    using TokenList = QVector<Token>;

    Lexer() = default;

    // Stores the text and resets the cursor to position 0, line 1, column 1.
    void setSource(const QString &text);

    // Every token up to and including the single end token; line breaks are left out.
    // Does not reset the cursor: call setSource() first.
    TokenList tokenize();

    // One token (line breaks included), advancing past it.
    Token nextToken();

    // The 41 keywords with their token kinds (拖放类 is listed with the identifier kind so that it
    // is read as one name). Built once, shared by every lexer, never changed.
    static const QHash<QString, int> &keywordTable();

    // "/", its full-width form ／ and ÷: two of them in any mix open a line comment, one followed
    // by "*" a block comment.
    static bool isSlashChar(QChar c)
    {
        const ushort u = c.unicode();
        return u == '/' || u == 0xFF0F || u == 0x00F7;
    }

    // The indexes of the 类 tokens in `tokens`, in order, when `tokens` is the very list the
    // last tokenize() of this thread returned, unchanged since; false otherwise (scan the list
    // instead). The class pre-scan of a parse needs them before anything else, and finding them
    // in a large list means reading all of it once more. The lexer keeps a shared reference to
    // that list until this is asked for it or the thread tokenizes again: a change to the list
    // in between copies it first, so a list that still matches is what the lexer made.
    static bool takeClassKeywordIndexes(const TokenList &tokens, std::vector<int> *indexes);

    // Registers Lexer::Token, QList<Lexer::Token> and QVector<Lexer::Token> with the meta-type
    // system (idempotent).
    static void registerMetaTypes();

private:
    QChar currentChar() const;
    QChar charAt(int index) const;
    void advance();
    void skipLineComment();
    void skipBlockComment();
    Token scanNumber();
    Token scanString();
    Token scanRawString();
    Token scanHashWord();
    Token scanWord();
    Token scanOperator();
    bool startsRawString() const;

    QString source;
    int pos = 0;
    int line = 1;
    int column = 1;
    // While tokenize() runs: texts already met, so that repeated names, numbers and short
    // literals share one string, which lasts as long as the process (bounded per thread).
    struct NameTable;
    NameTable *names = nullptr;
};

// A token's members may be moved in memory as they are, so vector growth copies no strings.
Q_DECLARE_TYPEINFO(Lexer::Token, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Lexer::Token)
Q_DECLARE_METATYPE(QList<Lexer::Token>)
Q_DECLARE_METATYPE(Lexer::TokenList)
