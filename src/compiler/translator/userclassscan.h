#pragma once

// The scan of the merged source for user class definitions. It runs over the text line by line,
// independent of the syntax tree, and makes sure that every class written in the source is in
// the translator's registry under the C++ name "ZQ_User_" + sanitised name + "_t", with its data
// members, even where the parser's registry lacks the class or some of its members.

#include "parser.h"

#include <QString>

// Adds the classes defined in `source` and their properties to `registry`: a class header is
// 类, blanks, a class name and "{" on one line; members are the lines directly inside its body
// (brace depth 1) of the form "[属性] type name [= ...]". Existing members are kept as they
// are; library classes keep their C++ name. Nothing for a null registry or a blank source.
void scanUserClassDefinitions(const QString &source, ClassRegistryMap *registry);

// The C++ type text recorded for a member declared with `typeWord` (the short form the parser
// uses for class members: "intptr_t", "wstring", "ZQ_Array" ...); a class of the registry gives
// its C++ name, any other word "ZQ_Any".
QString classMemberCppType(const QString &typeWord, const ClassRegistryMap &registry);

// The number of "{" minus the number of "}" before the first "//" of the line.
int braceDepthDelta(const QString &line);
