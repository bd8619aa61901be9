#pragma once

// The settable control properties: each known by Chinese and English names, each written as one
// call of a runtime setter (or a Win32 message, or a no-op), some with a check that rejects a
// literal value of the wrong kind. The kinds are those of the pre-generation check's property
// table (Semantic::propertyValueKind), so that the check and the translator judge a literal
// alike.

#include "semanticsyntax.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct PropertySetter
{
    // Names compared with the member name after trimming and NFKC (the Chinese names are stored
    // in NFKC form), exactly and case-sensitively.
    QStringList names;
    // Besides the names, a member whose sanitised name holds this text also takes the row: the
    // name as written for the three-state row, its NFKC form for the icon row.
    enum class Containment { None, WrittenName, NormalizedName };
    Containment containment = Containment::None;
    QString containedText;
    // The literal check; None for rows that take any value.
    Semantic::PropertyValueKind check = Semantic::PropertyValueKind::None;
    // The C++ text, %1 the handle expression and %2 the value.
    QString result;
};

// The rows in the order they are tried; the first that matches decides.
const QVector<PropertySetter> &propertySetterTable();

// The first row for a member name: `property` trimmed and in NFKC form, `writtenName` trimmed as
// written. Null when the name is no settable property.
const PropertySetter *findPropertySetter(const QString &property, const QString &writtenName);

// A property of one kind of designed window or control (the data file control_properties.tsv):
// its read and its write, "%1" the handle and "%2" the value; an empty write marks a property
// that is only read.
struct KindProperty
{
    QVector<int> kinds; // ZQ::ComponentType values
    QStringList names; // NFKC
    Semantic::PropertyValueKind check = Semantic::PropertyValueKind::None;
    QString read;
    QString write;
};

// The row of the kind for the member name (trimmed, NFKC), or null.
const KindProperty *findKindProperty(int kind, const QString &property);
