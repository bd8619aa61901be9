#pragma once

// The value types every unit of a split framework needs whole: the declaration header carries
// its own copy of ZQ_Any and ZQ_ByteArray (the embedded runtime types block) and copies every
// other struct or class definition of the framework core unchanged; the core's own definitions
// of the four names the block covers are dropped, so that no type is defined twice.

#include <QSet>
#include <QString>

// "// __ZQ_EMBEDDED_RUNTIME_TYPES_BEGIN__", its includes, the forward declarations of
// ZQ_InputBoxResult and ZQ_HTTP_Response, the definitions of ZQ_Any and ZQ_ByteArray and
// "// __ZQ_EMBEDDED_RUNTIME_TYPES_END__", each line ended by a line feed. The two definitions
// are taken, once per process, from the runtime text the emitter writes into every program,
// so the header and the framework cannot differ.
QString embeddedRuntimeTypesBlock();

// The names whose definitions the core drops: ZQ_Any, ZQ_ByteArray, ZQ_InputBoxResult and
// ZQ_HTTP_Response.
const QSet<QString> &embeddedRuntimeTypeNames();

// The marker lines written before a dropped and before a copied definition (each followed by
// the type's name).
inline constexpr char skippedStructMarker[] = "// __ZQ_SKIP_EMBEDDED_STRUCT__ ";
inline constexpr char preservedStructMarker[] = "// __ZQ_PRESERVED_STRUCT_OR_CLASS__ ";
inline constexpr char embeddedTypesBeginMarker[] = "// __ZQ_EMBEDDED_RUNTIME_TYPES_BEGIN__";
inline constexpr char embeddedTypesEndMarker[] = "// __ZQ_EMBEDDED_RUNTIME_TYPES_END__";

// Just past `keyword` when the whole word stands at `pos`: no letter, digit or "_" before it,
// and a blank, tab, line break or "/" after it. -1 otherwise, also when nothing follows it.
int matchKeywordAt(const QString &source, int pos, const QString &keyword);

// At the start of a statement: when a struct or class definition (with a name and a body)
// begins at *pos, past white space and comments, it is consumed: its marker line and, unless
// its name is one of embeddedRuntimeTypeNames(), its text from *pos (comments before it
// included) to the closing brace (and a ";" right after it) go to `output`, *pos moves past
// it and the result is true. Otherwise nothing is written and *pos stays.
bool preserveStructOrClass(const QString &source, int *pos, QString &output);
