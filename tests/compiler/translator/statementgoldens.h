/*
 * Pairs syntax trees built by hand with the exact C++ text the translator must produce for them. A
 * table entry holds a case name, a function that builds the tree, the indent level, the expected
 * text and the variable declarations that text needs in order to compile. addGoldenRows turns a
 * table into test rows that carry positions, and checkGolden takes one entry, builds its tree,
 * translates it and compares text and errors. Trees are built only when an entry's function is
 * called, so the static tables hold no nodes.
 */
#pragma once

// Golden C++ of the loop, selection and declaration translations. Each table is compared text
// for text by its own test and compiled as a whole by the syntax test, for x86 and x64, against
// a small header that declares the runtime names the texts use (goldensyntax header).

#include "codegenerator.h"
#include "translatortesting.h"

#include <QVector>
#include <QtTest>

namespace TranslatorTesting {

// The literalType attribute decides how the label is written: "1" with "int" becomes _switch_val
// == 1, while a label with "string" is wrapped as std::wstring(L"..."). A null body gives a case
// node without children.
inline Node *caseOf(const QString &label, const char *literalType, Node *body)
{
    return nodeOf(Parser::NodeCase, label, body ? QList<Node *> {body} : QList<Node *> {},
                  {{QStringLiteral("literalType"), QLatin1String(literalType)}});
}

// Unlike caseOf, this puts the body into the child list without a null check, so pass a block,
// even if it is empty.
inline Node *defaultOf(Node *body)
{
    return nodeOf(Parser::NodeDefault, QString(), {body});
}

// x = x + <addend>, as an expression statement on `line`.
inline Node *addTo(const char *target, Node *addend, int line = 0)
{
    return statement(assign(id(target), bin("+", id(target), addend)), line);
}

// The value is the text of a number literal, so setTo("x", "2", 13) becomes zu_x = 2; with the
// marker ZQ_LINE:13.
inline Node *setTo(const char *target, const char *value, int line = 0)
{
    return statement(assign(id(target), num(value)), line);
}

// Line numbers on the statements differ within a case, so a marker in the expected text shows
// which node it came from. The text's variables carry the zu_ prefix, which keeps them apart from
// the translator's own names such as _n and _zq_step.
inline const QVector<Golden> &loopGoldens()
{
    static const QVector<Golden> table = {
        {"count",
         [] {
             // The children are the count and then the body. _n runs from 0 to 2 for a count of 3,
             // and level 1 puts the loop at four spaces and its body at eight.
             return loop("count", {num("3"), block({addTo("x", num("1"), 5)})});
         },
         1, text(R"(
    for (int _n = 0; _n < 3; _n = _n + 1) {
        zu_x = (zu_x + 1); // ZQ_LINE:5
    }
)"),
         "intptr_t zu_x = 0;"},
        {"count without body", [] { return loop("count", {num("3")}); }, 1, text(R"(
    for (int _n = 0; _n < 3; _n = _n + 1) {
    }
)"),
         ""},
        {"nested counts",
         [] {
             // Both loops name their counter _n. The inner one is declared in its own for
             // statement and hides the outer one without changing it, so the body runs 2 * 3 = 6
             // times.
             return loop(
                 "count",
                 {num("2"),
                  block({loop("count", {num("3"), block({nodeOf(Parser::NodeContinue)})})})});
         },
         0, text(R"(
for (int _n = 0; _n < 2; _n = _n + 1) {
    for (int _n = 0; _n < 3; _n = _n + 1) {
        continue;
    }
}
)"),
         ""},
        {"count_var counter first",
         [] {
             // The loop sets no start value: it goes on from what the variable already holds. The
             // increment follows the body, so from 0 the body sees 0 to 9 and zu_i ends at 10.
             return loop("count_var", {id("i"), num("10"), block({addTo("x", id("i"), 6)})});
         },
         1, text(R"(
    while (zu_i < 10) {
        zu_x = (zu_x + zu_i); // ZQ_LINE:6
        zu_i = zu_i + 1;
    }
)"),
         "intptr_t zu_x = 0, zu_i = 0;"},
        {"while_cond",
         [] {
             // The doubled parentheses are expected: the binary expression brings one pair and the
             // while statement the other.
             return loop("while_cond",
                         {bin("<", id("x"), num("10")), block({addTo("x", num("2"), 7)})});
         },
         1, text(R"(
    while ((zu_x < 10)) {
        zu_x = (zu_x + 2); // ZQ_LINE:7
    }
)"),
         "intptr_t zu_x = 0;"},
        {"c_style",
         [] {
             // The children are declaration, condition, step and body. In the step position an
             // assignment keeps its single =, unlike one used as a condition, and the declaration
             // is written without a line marker.
             return loop("c_style",
                         {decl("j", "intptr_t", num("0")), bin("<", id("j"), num("3")),
                          assign(id("j"), bin("+", id("j"), num("1"))),
                          block({addTo("x", id("j"), 8)})});
         },
         1, text(R"(
    for (intptr_t zu_j = 0; (zu_j < 3); zu_j = (zu_j + 1)) {
        zu_x = (zu_x + zu_j); // ZQ_LINE:8
    }
)"),
         "intptr_t zu_x = 0;"},
        {"range",
         [] {
             // The end value is excluded, so the body sees 1 to 9. The variable is assigned, not
             // declared, and therefore still holds 10 after the loop.
             return loop("range", {id("i"), num("1"), num("10"), block({addTo("x", id("i"), 9)})});
         },
         1, text(R"(
    for (zu_i = 1; zu_i < 10; zu_i = zu_i + 1) {
        zu_x = (zu_x + zu_i); // ZQ_LINE:9
    }
)"),
         "intptr_t zu_x = 0, zu_i = 0;"},
        {"range_step counting down",
         [] {
             // The minus sign on a literal step is visible during translation, so the comparison
             // turns to >. The body sees 10, 8, 6, 4 and 2; the end value 0 is excluded.
             return loop("range_step",
                         {id("i"), num("10"), num("0"), unary(u("-"), num("2")),
                          block({addTo("x", id("i"), 10)})});
         },
         1, text(R"(
    for (zu_i = 10; zu_i > 0; zu_i = zu_i + -2) {
        zu_x = (zu_x + zu_i); // ZQ_LINE:10
    }
)"),
         "intptr_t zu_x = 0, zu_i = 0;"},
        {"range_step counting up",
         [] {
             // A positive literal step keeps the < comparison, giving 0, 3, 6 and 9. The body
             // statement has no line, so no marker is expected.
             return loop("range_step",
                         {id("i"), num("0"), num("10"), num("3"), block({addTo("x", id("i"))})});
         },
         1, text(R"(
    for (zu_i = 0; zu_i < 10; zu_i = zu_i + 3) {
        zu_x = (zu_x + zu_i);
    }
)"),
         "intptr_t zu_x = 0, zu_i = 0;"},
        {"range_step with a step known at run time",
         [] {
             // The sign of a variable step is unknown during translation, so the condition chooses
             // < or > while running. The step is copied once, so a body that changes zu_s does not
             // alter it, and the outer braces keep _zq_step local. With zu_s = -1 the test 0 > 10
             // fails at once and the body never runs.
             return loop("range_step",
                         {id("i"), num("0"), num("10"), id("s"), block({addTo("x", id("i"), 11)})});
         },
         1, text(R"(
    {
        const auto _zq_step = zu_s;
        for (zu_i = 0; (_zq_step < 0) ? (zu_i > 10) : (zu_i < 10); zu_i = zu_i + _zq_step) {
            zu_x = (zu_x + zu_i); // ZQ_LINE:11
        }
    }
)"),
         "intptr_t zu_x = 0, zu_i = 0, zu_s = -1;"},
        {"range over a variable that is no identifier",
         [] {
             // The first child is the number 5 where a variable belongs, so the translator falls
             // back to the name _i, which the last string therefore declares.
             return loop("range", {num("5"), num("0"), num("3"), block({})});
         },
         1, text(R"(
    for (_i = 0; _i < 3; _i = _i + 1) {
    }
)"),
         "intptr_t _i = 0;"},
        {"if chain, = compared under &&",
         [] {
             // An else-if is a NodeIf among the children of the outer if. The assignment under !
             // has to come out as ==, giving !(zu_x == 0).
             Node *elseIf
                 = nodeOf(Parser::NodeIf, QString(),
                          {unary(u("!"), assign(id("x"), num("0"))), block({setTo("x", "2", 13)})});
             Node *otherwise = block({setTo("x", "3", 14)});
             // This attribute marks the block as the else branch; the block that follows the
             // condition carries no such mark.
             otherwise->attributes.insert(QStringLiteral("isElse"), QStringLiteral("true"));
             // Both assignments sit below &&, not at the top of the condition, so the change from
             // = to == has to reach into operands. The assignments in the branch bodies must stay
             // =.
             return nodeOf(Parser::NodeIf, QString(),
                           {bin("&&", assign(id("a"), num("1")), assign(id("b"), num("2"))),
                            block({setTo("x", "1", 12)}), elseIf, otherwise});
         },
         1, text(R"(
    if ((zu_a == 1 && zu_b == 2)) {
        zu_x = 1; // ZQ_LINE:12
    } else if (!(zu_x == 0)) {
        zu_x = 2; // ZQ_LINE:13
    } else {
        zu_x = 3; // ZQ_LINE:14
    }
)"),
         "intptr_t zu_x = 0, zu_a = 0, zu_b = 0;"},
        {"while with = compared, break",
         [] {
             return nodeOf(
                 Parser::NodeWhile, QString(),
                 {assign(id("x"), num("0")),
                  block({setTo("x", "1", 15), nodeOf(Parser::NodeBreak, QString(), {}, {}, 16)})});
         },
         1, text(R"(
    while (zu_x == 0) {
        zu_x = 1; // ZQ_LINE:15
        break;
    }
)"),
         "intptr_t zu_x = 0;"},
    };
    return table;
}

// A selection becomes an if/else chain over _switch_val, a copy of the selector, so the selector
// is evaluated once however many cases follow. The form of the enclosing block depends on whether
// a 跳出 belongs to the selection. The for-each cases are kept in this table too.
inline const QVector<Golden> &selectionGoldens()
{
    static const QVector<Golden> table = {
        {"numeric cases and default",
         [] {
             // The selector is the first child and the cases follow it. With x = 2 the first
             // comparison fails, the second sets zu_y to 2, and the else is skipped.
             return nodeOf(Parser::NodeSwitch, QString(),
                           {id("x"), caseOf(u("1"), "int", block({setTo("y", "1", 20)})),
                            caseOf(u("2"), "int", block({setTo("y", "2", 21)})),
                            defaultOf(block({setTo("y", "3", 22)}))});
         },
         1, text(R"(
    {
        auto _switch_val = zu_x;
        if (_switch_val == 1) {
            zu_y = 1; // ZQ_LINE:20
        } else if (_switch_val == 2) {
            zu_y = 2; // ZQ_LINE:21
        } else {
            zu_y = 3; // ZQ_LINE:22
        }
    }
)"),
         "intptr_t zu_x = 0, zu_y = 0;"},
        {"default written first comes last",
         [] {
             return nodeOf(Parser::NodeSwitch, QString(),
                           {id("x"), defaultOf(block({setTo("y", "0", 23)})),
                            caseOf(u("1"), "int", block({setTo("y", "1", 24)}))});
         },
         1, text(R"(
    {
        auto _switch_val = zu_x;
        if (_switch_val == 1) {
            zu_y = 1; // ZQ_LINE:24
        } else {
            zu_y = 0; // ZQ_LINE:23
        }
    }
)"),
         "intptr_t zu_x = 0, zu_y = 0;"},
        {"only a default",
         [] {
             // Without a case there is no if for an else to follow, so the default body stands in
             // plain braces and runs unconditionally.
             return nodeOf(Parser::NodeSwitch, QString(),
                           {id("x"), defaultOf(block({setTo("y", "0")}))});
         },
         1, text(R"(
    {
        auto _switch_val = zu_x;
        {
            zu_y = 0;
        }
    }
)"),
         "intptr_t zu_x = 0, zu_y = 0;"},
        {"only the selector", [] { return nodeOf(Parser::NodeSwitch, QString(), {id("x")}); }, 1,
         text(R"(
    {
        auto _switch_val = zu_x;
    }
)"),
         "intptr_t zu_x = 0;"},
        {"two text selections in one block",
         [] {
             return block(
                 {nodeOf(Parser::NodeSwitch, QString(),
                         {id("s"), caseOf(u("北\"京"), "string", block({setTo("y", "1")}))}),
                  nodeOf(Parser::NodeSwitch, QString(),
                         {id("s"), caseOf(u("a\\b"), "string", block({setTo("y", "2")}))})});
         },
         1, text(R"(
    {
        auto _switch_val = zu_s;
        if (_switch_val == std::wstring(L"\u5317\"\u4eac")) {
            zu_y = 1;
        }
    }
    {
        auto _switch_val = zu_s;
        if (_switch_val == std::wstring(L"a\\b")) {
            zu_y = 2;
        }
    }
)"),
         "std::wstring zu_s; intptr_t zu_y = 0;"},
        {"outside every loop 跳出 ends the selection",
         [] {
             // No loop surrounds this selection, so a C++ break would have nothing to leave; do {
             // } while (false) gives it a target. The statement behind the break is still
             // translated, but with x = 1 zu_y stays 1.
             return nodeOf(Parser::NodeSwitch, QString(),
                           {id("x"),
                            caseOf(u("1"), "int",
                                   block({setTo("y", "1", 40),
                                          nodeOf(Parser::NodeBreak, QString(), {}, {}, 41),
                                          setTo("y", "9", 42)})),
                            caseOf(u("2"), "int", block({setTo("y", "2", 43)}))});
         },
         1, text(R"(
    do {
        auto _switch_val = zu_x;
        if (_switch_val == 1) {
            zu_y = 1; // ZQ_LINE:40
            break;
            zu_y = 9; // ZQ_LINE:42
        } else if (_switch_val == 2) {
            zu_y = 2; // ZQ_LINE:43
        }
    } while (false);
)"),
         "intptr_t zu_x = 0, zu_y = 0;"},
        {"inside a loop 跳出 leaves the loop",
         [] {
             // The selection must keep plain braces here. A do { } while (false) around it would
             // catch the break, and the while loop would go on.
             return nodeOf(
                 Parser::NodeWhile, QString(),
                 {id("c"),
                  block({nodeOf(
                      Parser::NodeSwitch, QString(),
                      {id("x"), caseOf(u("1"), "int", block({nodeOf(Parser::NodeBreak)}))})})});
         },
         1, text(R"(
    while (zu_c) {
        {
            auto _switch_val = zu_x;
            if (_switch_val == 1) {
                break;
            }
        }
    }
)"),
         "bool zu_c = true; intptr_t zu_x = 0;"},
        {"跳出 ends the innermost selection only",
         [] {
             // Only this inner selection holds the break, so only it gets the do { } while (false)
             // form.
             Node *inner
                 = nodeOf(Parser::NodeSwitch, QString(),
                          {id("y"), caseOf(u("2"), "int", block({nodeOf(Parser::NodeBreak)}))});
             // The outer selection has no break of its own and keeps plain braces. With x = 1 and
             // y = 2 the break leaves the inner block, and zu_y = 3 still runs.
             return nodeOf(Parser::NodeSwitch, QString(),
                           {id("x"), caseOf(u("1"), "int", block({inner, setTo("y", "3")}))});
         },
         1, text(R"(
    {
        auto _switch_val = zu_x;
        if (_switch_val == 1) {
            do {
                auto _switch_val = zu_y;
                if (_switch_val == 2) {
                    break;
                }
            } while (false);
            zu_y = 3;
        }
    }
)"),
         "intptr_t zu_x = 0, zu_y = 0;"},
        {"for-each from index 0, body once",
         [] {
             // The index and element names are attributes, not children, and both variables are
             // assigned rather than declared. The length is read once before the loop, so an empty
             // array leaves the element variable untouched. Chinese names are spelled by code
             // point: 列表 becomes _u5217_u8868.
             return nodeOf(Parser::NodeForEach, QString(),
                           {id("列表"), block({addTo("总数", id("元素"), 30)})},
                           {{QStringLiteral("indexVar"), QStringLiteral("i")},
                            {QStringLiteral("elementVar"), u("元素")}});
         },
         0, text(R"(
{
    const int _zq_fe_n = ZQ_ArrayLen(_u5217_u8868);
    for (zu_i = 0; zu_i < _zq_fe_n; ++zu_i) {
        _u5143_u7d20 = ZQ_ArrayGet(_u5217_u8868, zu_i);
        _u603b_u6570 = (_u603b_u6570 + _u5143_u7d20); // ZQ_LINE:30
    }
}
)"),
         "std::vector<ZQ_Any> _u5217_u8868; ZQ_Any _u5143_u7d20, _u603b_u6570; intptr_t zu_i = 0;"},
        {"nested for-each without bodies",
         [] {
             // With no body child the loop must still assign its index and element. It walks row,
             // the outer loop's element, and its _zq_fe_n hides the outer one inside a nested
             // scope, leaving the outer bound intact.
             Node *inner = nodeOf(Parser::NodeForEach, QString(), {id("row")},
                                  {{QStringLiteral("indexVar"), QStringLiteral("j")},
                                   {QStringLiteral("elementVar"), QStringLiteral("cell")}});
             return nodeOf(Parser::NodeForEach, QString(), {id("rows"), block({inner})},
                           {{QStringLiteral("indexVar"), QStringLiteral("i")},
                            {QStringLiteral("elementVar"), QStringLiteral("row")}});
         },
         1, text(R"(
    {
        const int _zq_fe_n = ZQ_ArrayLen(zu_rows);
        for (zu_i = 0; zu_i < _zq_fe_n; ++zu_i) {
            zu_row = ZQ_ArrayGet(zu_rows, zu_i);
            {
                const int _zq_fe_n = ZQ_ArrayLen(zu_row);
                for (zu_j = 0; zu_j < _zq_fe_n; ++zu_j) {
                    zu_cell = ZQ_ArrayGet(zu_row, zu_j);
                }
            }
        }
    }
)"),
         "std::vector<ZQ_Any> zu_rows; ZQ_Any zu_row, zu_cell; intptr_t zu_i = 0, zu_j = 0;"},
    };
    return table;
}

// Keys and values are read as UTF-8, which class names such as 学生 need. If a key is given twice,
// the later value replaces the earlier one.
inline QMap<QString, QString>
attrs(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QMap<QString, QString> map;
    for (const auto &pair : pairs)
        map.insert(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second));
    return map;
}

// The type name selects the C++ type: "wstring" is written as std::wstring and "array" as
// std::vector<ZQ_Any>, while names such as double or ZQ_Array2D appear unchanged. A null
// initialiser leaves out the = part.
inline const QVector<Golden> &declarationGoldens()
{
    static const QVector<Golden> table = {
        {"text", [] { return decl("名字", "wstring", str("a"), 3); }, 1, text(R"(
    std::wstring _u540d_u5b57 = std::wstring(L"a"); // ZQ_LINE:3
)"),
         ""},
        {"array with a length",
         [] {
             // With no initialiser, the length hint becomes the vector's constructor argument, so
             // zu_a starts with ten default elements.
             return decl("a", "array", nullptr, 4,
                         attrs({{"lengthHint", "10"}, {"dimensions", "1"}}));
         },
         1, text(R"(
    std::vector<ZQ_Any> zu_a(10); // ZQ_LINE:4
)"),
         ""},
        {"two-dimensional array ignores the length",
         [] {
             // The same hint of 10 has no effect with two dimensions, and the array starts empty.
             return decl("t", "ZQ_Array2D", nullptr, 5,
                         attrs({{"lengthHint", "10"}, {"dimensions", "2"}}));
         },
         1, text(R"(
    ZQ_Array2D zu_t; // ZQ_LINE:5
)"),
         ""},
        {"three-dimensional literal",
         [] {
             // The nested literals carry no dimensions attribute here, so the vector type of each
             // level has to follow from the nesting. Only the numbers at the innermost level are
             // wrapped in ZQ_Any.
             return decl("c", "ZQ_Array3D",
                         array({array({array({num("1"), num("2")})}), array({num("3")})}), 9,
                         attrs({{"dimensions", "3"}}));
         },
         1, text(R"(
    ZQ_Array3D zu_c = std::vector<std::vector<std::vector<ZQ_Any>>>{std::vector<std::vector<ZQ_Any>>{std::vector<ZQ_Any>{ZQ_Any(1), ZQ_Any(2)}}, std::vector<std::vector<ZQ_Any>>{std::vector<ZQ_Any>{ZQ_Any(3)}}}; // ZQ_LINE:9
)"),
         ""},
        {"empty dictionary",
         [] {
             // The braceLiteral attribute is what makes an empty literal a dictionary, created by
             // ZQ_NewDictAny(), instead of an empty vector.
             return decl("d", "ZQ_Any", array({}, attrs({{"braceLiteral", "true"}})), 6);
         },
         1, text(R"(
    ZQ_Any zu_d = ZQ_NewDictAny(); // ZQ_LINE:6
)"),
         ""},
        {"parsed JSON", [] { return decl("j", "ZQ_Any", call("解析JSON", {id("text")}), 7); }, 1,
         text(R"(
    ZQ_Any zu_j = ZQ_ParseJsonToAny(zu_text); // ZQ_LINE:7
)"),
         "std::wstring zu_text;"},
        {"integer", [] { return decl("x", "intptr_t", num("5"), 9); }, 1, text(R"(
    intptr_t zu_x = 5; // ZQ_LINE:9
)"),
         ""},
        {"decimal sum", [] { return decl("f", "double", bin("+", num("1.5"), num("2.5"))); }, 1,
         text(R"(
    double zu_f = (1.5 + 2.5);
)"),
         ""},
        {"decimal from an integer", [] { return decl("p", "double", num("0")); }, 1, text(R"(
    double zu_p = 0;
)"),
         ""},
        {"single float", [] { return decl("g", "float", num("1.5")); }, 0, text(R"(
float zu_g = 1.5;
)"),
         ""},
        {"logical", [] { return decl("ok", "bool", lit(QStringLiteral("true"), "bool")); }, 0,
         text(R"(
bool zu_ok = true;
)"),
         ""},
        {"untyped", [] { return decl("v", "auto", str("x")); }, 1, text(R"(
    auto zu_v = std::wstring(L"x");
)"),
         ""},
        {"array literal",
         [] {
             return decl("a", "array", array({num("1"), num("2")}), 0,
                         attrs({{"dimensions", "1"}}));
         },
         1, text(R"(
    std::vector<ZQ_Any> zu_a = std::vector<ZQ_Any>{ZQ_Any(1), ZQ_Any(2)};
)"),
         ""},
        {"two-dimensional literal",
         [] {
             // Rows may differ in length: the first holds two values and the second one. Here each
             // literal states its own dimensions, 1 for a row and 2 for the whole.
             return decl("m", "ZQ_Array2D",
                         array({array({num("1"), num("2")}, attrs({{"dimensions", "1"}})),
                                array({num("3")}, attrs({{"dimensions", "1"}}))},
                               attrs({{"dimensions", "2"}})),
                         0, attrs({{"dimensions", "2"}}));
         },
         1, text(R"(
    ZQ_Array2D zu_m = std::vector<std::vector<ZQ_Any>>{std::vector<ZQ_Any>{ZQ_Any(1), ZQ_Any(2)}, std::vector<ZQ_Any>{ZQ_Any(3)}};
)"),
         ""},
        {"instance of a user class",
         [] {
             // The type argument is empty because the C++ type comes from cppClass. Its Chinese
             // part is spelled by code point, so ZQ_User_学生_t becomes ZQ_User__u5b66_u751f_t, with
             // the doubled underscore that the syntax header's struct also has.
             return decl(u("s1"), QString(), nullptr, 0,
                         attrs({{"isClassInstance", "true"},
                                {"className", "学生"},
                                {"cppClass", "ZQ_User_学生_t"}}));
         },
         1, text(R"(
    ZQ_User__u5b66_u751f_t zu_s1;
)"),
         ""},
        {"instance of a library class",
         [] {
             // A class name made of ASCII characters passes through unchanged.
             return decl(u("c"), QString(), nullptr, 0,
                         attrs({{"isClassInstance", "true"},
                                {"className", "TCP类"},
                                {"cppClass", "ZQ_TcpClass"}}));
         },
         1, text(R"(
    ZQ_TcpClass zu_c;
)"),
         ""},
    };
    return table;
}

// The rows of a golden table for a QtTest _data function: one row per case, by position.
inline void addGoldenRows(const QVector<Golden> &table)
{
    // The column holds only a position, so the test function has to look it up in the same table
    // the rows were made from.
    QTest::addColumn<int>("row");
    for (int i = 0; i < table.size(); ++i)
        QTest::newRow(table.at(i).name) << i;
}

// Translates the golden's tree as one statement and compares the text; a golden case reports
// no error.
inline void checkGolden(const Golden &golden)
{
    // A new translator for each golden keeps errors and other state of one case out of the next.
    CodeGenerator translator;
    const Tree tree(golden.build());
    // Indentation and line breaks count in this comparison. On a mismatch QCOMPARE returns from
    // checkGolden, so the errors are compared only once the text agrees.
    QCOMPARE(translator.translateStatement(tree.get(), golden.level), golden.expected);
    QCOMPARE(translator.errors, QStringList());
}

} // namespace TranslatorTesting
