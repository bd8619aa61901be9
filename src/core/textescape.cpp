/*
 * Copies the text in one pass, so what a replacement inserts is not escaped again.
 */
#include "textescape.h"

namespace ZQ {

QString escapedText(const QString &text, std::initializer_list<CharEscape> table)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        const CharEscape *found = nullptr;
        for (const CharEscape &entry : table) {
            // The search stops here, so the first entry wins when a character is listed twice.
            if (entry.character == c.unicode()) {
                found = &entry;
                break;
            }
        }
        if (found)
            out += QLatin1String(found->replacement);
        else
            out += c;
    }
    return out;
}

} // namespace ZQ
