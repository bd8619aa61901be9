#pragma once

// The stateless rules of expression type inference.

#include <QString>

// The type of a two-operand expression from its (trimmed) operator and the types of its
// operands: "+" and "-" give 文本 with a text operand, else 小数 with a decimal one, else 通用
// with a general one, else 整数; "*", "/" and "%" follow the check (two integers stay 整数);
// comparisons give 逻辑; anything else 通用.
QString binaryOperatorType(const QString &op, const QString &left, const QString &right);

// The return-type text of a built-in command as the catalogue writes it ("整数", "无",
// "逻辑: 成功返回真" ...), by name, NFKC form or alias; empty when the catalogue has none.
QString builtinCommandReturnType(const QString &name);

// 整数, 小数, 逻辑 or 文本 for a C++ expression text of the name table, or empty.
QString classifyCppExpression(const QString &expression);

// Whether two names are both non-empty after trimming and equal, directly or in NFKC form.
bool namesMatchLoosely(const QString &x, const QString &y);
