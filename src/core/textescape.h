#pragma once

// Escaping a text by a small table of characters: each character of the table is replaced by its
// text, every other character is kept. Safe from any thread.

#include <QString>

#include <initializer_list>

namespace ZQ {

struct CharEscape
{
    char16_t character;
    const char *replacement; // ASCII; "" drops the character
};

QString escapedText(const QString &text, std::initializer_list<CharEscape> table);

} // namespace ZQ
