#pragma once

// Type words between their three forms: the Z++ word the user writes (整数, 文本, 二维数组 ...),
// the short C++ key of a declaration's `varType` (intptr_t, wstring, array, ZQ_Array2D ...) and
// the full C++ type of the generated program (std::wstring, std::vector<ZQ_Any> ...).
// Stateless; comparisons are exact and case-sensitive.

#include <QString>

// A short key for comparing a declared with an inferred type: the array, integer, decimal,
// text, logical, byte-set and general words by prefix, anything else trimmed as it is.
QString typeCompatibilityKey(const QString &type);
// Whether a value of the inferred type may initialise a variable of the declared type: equal
// keys, a general value on either side, two array keys, two integer or two floating keys, and
// an integer for a floating variable (it widens).
bool typesCompatible(const QString &declared, const QString &inferred);
// The Z++ word shown for a type in messages (任意 written by the user shows as 通用, the key
// ZQ_Any as 任意); unknown texts unchanged.
QString displayTypeWord(const QString &type);

// The C++ type of a parameter typed with `typeWord`: an absent type (empty or "auto") is
// intptr_t, every other word as typeWordToCpp.
QString paramTypeToCpp(const QString &typeWord);
// The C++ type of a type word or key, one table for parameters and results: void only for 空
// and an absent result type (the empty text; callers pass "void" for no result); texts beginning
// with "ZQ_" are runtime or struct types (kept when they are C++ identifiers); other words the
// general type ZQ_Any.
QString typeWordToCpp(const QString &typeWord);
// The canonical Z++ word of a C++ type or Z++ word, matched whole after trimming (整数, 小数,
// 逻辑, 文本, 数组, 二维数组, 三维数组, 字节集, 通用); empty when unknown (class names, void, 空,
// auto).
QString normalizeTypeName(const QString &type);
