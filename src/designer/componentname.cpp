/*
 * Leaves it to the lexer to say what an identifier is, then rules out keywords.
 */
#include "componentname.h"

#include "lexer.h"
#include "namecatalogue.h"

namespace ZQDesigner {

bool isValidComponentName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return false;
    Lexer lexer;
    lexer.setSource(trimmed);
    const Lexer::TokenList tokens = lexer.tokenize();
    // Comparing the token's text with the whole input rejects names the lexer took only in part.
    if (tokens.size() != 2 || tokens.at(0).type != Lexer::Identifier
        || tokens.at(0).text != trimmed)
        return false;
    return !languageKeywords().contains(trimmed);
}

} // namespace ZQDesigner
