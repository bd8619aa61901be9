#pragma once

// The editor's own vocabulary of the user-interface layer: the words a Z++ program writes after
// an object name and a point, the event words of handlers, and the control kinds. The
// highlighter colours them and the completion engine offers them; both read them from here.
// Each list is built once and handed out as a copy, so a caller may change its copy freely.

#include <QStringList>

// The 194 component property names, followed by the method names (each ending in "()").
QStringList propertyNameList();

// The 35 component event names.
QStringList eventNameList();

// The 26 control kind names.
QStringList controlTypeNameList();
