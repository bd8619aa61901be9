#pragma once

// Text helpers shared by the source merge, the editor, the parse service's pre-scan, the
// support-library loader and the build controller. All are free functions without state between
// calls, safe to call from any thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>

// A text in Unicode Normalization Form KC. Names the user writes meet table names exactly first,
// then in this form, so that full-width and half-width spellings match.
inline QString nfkc(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC);
}

// Source, library and catalogue files larger than this (48 MiB) are not read: no hand-written
// file comes near it, and reading such a file whole would only exhaust memory.
constexpr qint64 maxSourceFileBytes = 50331648;

// The three-byte UTF-8 byte-order mark EF BB BF.
const QByteArray &utf8BomBytes();

// The bytes without a leading UTF-8 byte-order mark; unchanged when they do not start with one.
QByteArray stripUtf8Bom(const QByteArray &bytes);

// The bytes as UTF-8 text without a leading byte-order mark. Every byte counts: a NUL byte is a
// character like any other (QString::fromUtf8 of a QByteArray would stop there).
QString decodeUtf8Text(const QByteArray &bytes);

// Writes the class shorthand of type-definition text out in full: a line holding only a name and
// "{" opens a class ("类 名 {"), and the plain member lines directly inside it get "属性 ".
// Line ends come out as "\n".
QString normalizeClassShorthand(const QString &text);

// Absolute paths of a project's ".zt" files (the "source" folder first, then the project folder),
// without duplicates, sorted by UTF-16 code units.
QStringList collectZtSourceFiles(const QString &projectPath);

// A file name as the boundary comment of a merged source names it: every control character
// and line or paragraph separator becomes a space, so that the name cannot end the comment and
// turn the rest of itself into code.
QString mergeBoundaryName(const QString &fileName);

// A fixed table of words written as UTF-16 literals, as a list in table order.
template<std::size_t N> QStringList wordList(const char16_t *const (&table)[N])
{
    QStringList list;
    list.reserve(int(N));
    for (const char16_t *word : table)
        list.append(QString::fromUtf16(word));
    return list;
}
