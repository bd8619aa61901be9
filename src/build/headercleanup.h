#pragma once

// The last pass over the declarations header of a split framework before it is written: drops
// what the copies out of statement code carry over and a header of declarations cannot hold.
// Conditional directive lines whose group does not open and close within the header, lines that
// break a string or character literal, comparisons taken for declarations and runtime calls
// whose arguments hold braces, each at file scope. Every other line, the lines inside the braces
// of a definition the header copied whole and the embedded runtime types block whole stay
// exactly as they were.

#include <QString>

void removeStrayStatementLines(QString &header);
