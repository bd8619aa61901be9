// Class registry look-ups and the user-class pre-scan.
//
// Names written by the user meet registered names tolerantly: the exact name first, then the
// Unicode NFKC forms, so that full-width and half-width spellings of one name match.

#include "parser.h"
#include "parser_helpers.h"

#include <algorithm>
#include <vector>

namespace {

// ASCII and the CJK unified ideographs are unchanged by every normalisation form and do not
// compose with each other, so most Z++ names need no normalisation call at all.
bool isNormalisationStable(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x80 || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF))
            continue;
        return false;
    }
    return true;
}

QString normalised(const QString &text, QString::NormalizationForm form)
{
    return isNormalisationStable(text) ? text : text.normalized(form);
}

bool sameMembers(const QMap<QString, Parser::MemberInfo> &a,
                 const QMap<QString, Parser::MemberInfo> &b)
{
    if (a.size() != b.size())
        return false;
    for (auto x = a.constBegin(), y = b.constBegin(); x != a.constEnd(); ++x, ++y) {
        if (x.key() != y.key() || x->name != y->name || x->cppName != y->cppName
            || x->type != y->type)
            return false;
    }
    return true;
}

bool sameClass(const Parser::ClassInfo &a, const Parser::ClassInfo &b)
{
    return a.name == b.name && a.cppName == b.cppName && sameMembers(a.methods, b.methods)
        && sameMembers(a.properties, b.properties);
}

QString stripClassWord(QString name)
{
    return name.remove(QStringLiteral("类"));
}

} // namespace

void Parser::rebuildIndexes() const
{
    nfkcIndex.clear();
    cppNameIndex.clear();
    keyIndex.clear();
    keyIndex.reserve(registry.size());
    keysAreOwnForms = true;
    // Keys in key order, so the first key of each form wins.
    for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
        keyIndex.insert(it.key(), &it.value());
        const QString form = normalised(it.key(), QString::NormalizationForm_KC);
        if (form != it.key())
            keysAreOwnForms = false;
        if (!nfkcIndex.contains(form))
            nfkcIndex.insert(form, it.key());
        if (!cppNameIndex.contains(it->cppName))
            cppNameIndex.insert(it->cppName, it.key());
    }
    indexesValid = true;
}

void Parser::storeClass(const QString &key, const ClassInfo &info)
{
    if (!indexesValid || !registryPrivate) {
        registry.insert(key, info);
        indexesValid = false;
        return;
    }
    // The key index holds every key with its entry (see parser.h), so one hash look-up tells
    // a new class from a known one, and a known one is written in place.
    const ClassInfo *previous = previousEntry(key);
    const ClassInfo &value = previous && sameClass(*previous, info) ? *previous : info;
    const ClassInfo *const *existing = keyIndex.find(key);
    const bool isNew = !existing;
    QString oldCppName;
    if (isNew) {
        keyIndex.insert(key, &registry.insert(key, value).value());
    } else {
        auto *entry = const_cast<ClassInfo *>(*existing);
        oldCppName = entry->cppName;
        *entry = value;
    }
    if (isNew) {
        const QString form = normalised(key, QString::NormalizationForm_KC);
        if (form != key)
            keysAreOwnForms = false;
        const QString *hit = nfkcIndex.find(form);
        if (!hit || key < *hit)
            nfkcIndex.insert(form, key);
    }
    if (!isNew && oldCppName == info.cppName)
        return;
    if (!isNew && cppNameIndex.value(oldCppName) == key) {
        cppNameIndex.remove(oldCppName);
        for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
            if (it->cppName == oldCppName) {
                cppNameIndex.insert(oldCppName, it.key());
                break;
            }
        }
    }
    const QString *hit = cppNameIndex.find(info.cppName);
    if (!hit || key < *hit)
        cppNameIndex.insert(info.cppName, key);
}

const Parser::ClassInfo *Parser::findClass(const QString &key) const
{
    if (registryPrivate) {
        if (!indexesValid)
            rebuildIndexes();
        return keyIndex.value(key, nullptr);
    }
    const auto it = registry.constFind(key);
    return it == registry.constEnd() ? nullptr : &it.value();
}

QString Parser::classKeyForCppName(const QString &cppName) const
{
    if (!indexesValid)
        rebuildIndexes();
    return cppNameIndex.value(cppName);
}

QString Parser::resolveClassName(const QString &name) const
{
    if (name.isEmpty())
        return QString();
    if (registryPrivate) {
        if (!indexesValid)
            rebuildIndexes();
        if (keyIndex.contains(name))
            return name;
    } else if (registry.contains(name)) {
        return name;
    }
    if (!indexesValid)
        rebuildIndexes();
    const bool stable = isNormalisationStable(name);
    if (stable && keysAreOwnForms && registryPrivate)
        return QString(); // its form is itself, and no key has it
    const QString form = stable ? name : name.normalized(QString::NormalizationForm_KC);
    QString key = nfkcIndex.value(form);
    if (!key.isEmpty() && !registry.contains(key)) {
        // The registry was changed through an old reference: look again from scratch.
        rebuildIndexes();
        key = nfkcIndex.value(form);
    }
    return key;
}

QString resolveClassMemberName(const Parser::ClassInfo &info, const QString &memberName)
{
    const QString composed = normalised(memberName, QString::NormalizationForm_C);
    if (info.methods.contains(composed))
        return composed;
    if (info.properties.contains(composed))
        return composed;
    const QString wanted = normalised(composed, QString::NormalizationForm_KC);
    for (auto it = info.methods.constBegin(); it != info.methods.constEnd(); ++it) {
        if (normalised(it.key(), QString::NormalizationForm_KC) == wanted)
            return it.key();
    }
    for (auto it = info.properties.constBegin(); it != info.properties.constEnd(); ++it) {
        if (normalised(it.key(), QString::NormalizationForm_KC) == wanted)
            return it.key();
    }
    return QString();
}

void Parser::resetUserClasses()
{
    registry.clear();
    indexesValid = false;
    registerLibraryClasses();
    userClassesStale = false;
}

void Parser::startNewBuild()
{
    previousRegistry = registry;
    previousIndex.clear();
    previousIndexBuilt = false;
    resetUserClasses();
}

const Parser::ClassInfo *Parser::previousEntry(const QString &key)
{
    if (previousRegistry.isEmpty())
        return nullptr;
    if (!previousIndexBuilt) {
        // The kept registry is never written, so its entries stay where they are.
        previousIndex.reserve(previousRegistry.size());
        for (auto it = previousRegistry.constBegin(); it != previousRegistry.constEnd(); ++it)
            previousIndex.insert(it.key(), &it.value());
        previousIndexBuilt = true;
    }
    return previousIndex.value(key, nullptr);
}

void Parser::preScanClasses(const Lexer::TokenList &list)
{
    if (userClassesStale) {
        // First pre-scan of a new build: classes deleted from the project since the previous
        // build must not survive into this one.
        startNewBuild();
    }
    const Lexer::TokenList savedTokens = tokens;
    const int savedPos = pos;
    tokens = list;
    pos = 0;
    {
        const PrivateRegistryScope scope(*this);
        collectUserClasses();
    }
    tokens = savedTokens;
    pos = savedPos;
}

bool Parser::readClassHeader(int &index, QString &name)
{
    // At a 类 token: the header is every token text up to the first "{", joined by spaces.
    const int start = index;
    ++index;
    if (headerSearchFailedFrom >= 0 && index >= headerSearchFailedFrom) {
        // An earlier header of this walk already found no "{" up to the end.
        return false;
    }
    int i = index;
    const int size = tokens.size();
    const Lexer::Token *list = tokens.constData();
    while (i < size && list[i].type != Lexer::LeftBrace)
        ++i;
    if (i >= size) {
        headerSearchFailedFrom = index;
        index = start + 1;
        return false;
    }
    if (i == index + 1) {
        name = list[index].text.trimmed(); // one word, the common case: nothing to join
    } else {
        QStringList parts;
        for (int k = index; k < i; ++k)
            parts.append(list[k].text);
        name = parts.join(QLatin1Char(' ')).trimmed();
    }
    if (name.isEmpty()) {
        index = start + 1;
        return false;
    }
    index = i;
    return true;
}

QString Parser::registerUserClassStub(const QString &rawName)
{
    const QString name = rawName.trimmed();
    if (name.isEmpty())
        return QString();
    const QString existing = resolveClassName(name);
    if (!existing.isEmpty())
        return existing;
    ClassInfo info;
    info.name = name;
    info.cppName
        = QStringLiteral("ZQ_User_") + stripClassWord(name).trimmed() + QStringLiteral("_t");
    storeClass(name, info);
    return name;
}

QString Parser::readMemberType(int &index) const
{
    if (index >= tokens.size())
        return QString();
    const Lexer::Token &token = tokens.at(index);
    QString type;
    switch (token.type) {
    case Lexer::TypeFloat: // the pre-scan reads 单浮点 like 小数
        type = QStringLiteral("double");
        break;
    case Lexer::TypeInteger:
    case Lexer::TypeDecimal:
    case Lexer::TypeText:
    case Lexer::TypeBool:
    case Lexer::TypeArray:
    case Lexer::TypeArray2D:
    case Lexer::TypeArray3D:
    case Lexer::TypeBytes:
    case Lexer::TypeAny:
    case Lexer::TypeVoid:
        type = ParserHelpers::typeWordCppText(token.type);
        break;
    case Lexer::Identifier: {
        const QString key = resolveClassName(token.text);
        type = key.isEmpty() ? QStringLiteral("ZQ_Any") : classCppName(key);
        break;
    }
    default:
        return QString();
    }
    ++index;
    return type;
}

void Parser::skipMemberTail(int &index) const
{
    // A member runs to the next member keyword or to the class's closing brace. What it opens
    // itself (a default value's brackets and braces, a method's parameter list and body) is
    // stepped over whole, so a 属性 or 方法 in there does not end it. A "}" that closes nothing
    // of the member is the class's own, also inside an unclosed bracket, so that one unbalanced
    // default value cannot swallow the classes after it.
    int parens = 0;
    int brackets = 0;
    int braces = 0;
    const int size = tokens.size();
    while (index < size) {
        const int type = tokens.at(index).type;
        if (type == Lexer::EndOfInput)
            return;
        if (type == Lexer::RightBrace) {
            if (braces == 0)
                return;
            --braces;
        } else if (type == Lexer::LeftBrace) {
            ++braces;
        } else if (type == Lexer::LeftParen) {
            ++parens;
        } else if (type == Lexer::RightParen && parens > 0) {
            --parens;
        } else if (type == Lexer::LeftBracket) {
            ++brackets;
        } else if (type == Lexer::RightBracket && brackets > 0) {
            --brackets;
        } else if ((type == Lexer::KeywordProperty || type == Lexer::KeywordMethod) && parens == 0
                   && brackets == 0 && braces == 0) {
            return;
        }
        ++index;
    }
}

void Parser::skipBalancedBlock(int &index) const
{
    // From a "{" to just after its matching "}", or to the end of the list.
    int level = 0;
    const int size = tokens.size();
    while (index < size) {
        const int type = tokens.at(index).type;
        ++index;
        if (type == Lexer::LeftBrace) {
            ++level;
        } else if (type == Lexer::RightBrace) {
            if (--level <= 0)
                return;
        }
    }
}

void Parser::collectUserClasses()
{
    const int size = tokens.size();

    // Every 类 token, from the lexer when this is the list it has just made, else found in one
    // pass over the list; both passes below go from one to the next instead of looking at every
    // token again.
    std::vector<int> classTokens;
    if (!Lexer::takeClassKeywordIndexes(tokens, &classTokens)) {
        const Lexer::Token *list = tokens.constData();
        for (int i = 0; i < size; ++i) {
            if (list[i].type == Lexer::KeywordClass)
                classTokens.push_back(i);
        }
    }
    headerSearchFailedFrom = -1;
    if (classTokens.empty())
        return;
    const auto nextClassToken = [&classTokens, size](int from) {
        const auto at = std::lower_bound(classTokens.cbegin(), classTokens.cend(), from);
        return at == classTokens.cend() ? size : *at;
    };
    if (!indexesValid)
        rebuildIndexes();
    const int expected = keyIndex.size() + int(classTokens.size());
    keyIndex.reserve(expected);
    nfkcIndex.reserve(expected);
    cppNameIndex.reserve(expected);

    // Pass 1: every class name, so that classes may be used before their declaration. Each
    // header read is kept (its "{" and the class's key) for pass 2, which meets the same headers
    // in the same order: a class body ends at its matching brace in both passes.
    struct Header
    {
        int brace;
        QString key;
    };
    std::vector<Header> headers;
    headers.reserve(classTokens.size());
    headerSearchFailedFrom = -1;
    for (int i = nextClassToken(0); i < size; i = nextClassToken(i)) {
        QString name;
        if (!readClassHeader(i, name))
            continue;
        headers.push_back({i, registerUserClassStub(name)});
        skipBalancedBlock(i);
    }

    // Pass 2: every member of each body. A class that is only pre-scanned (a type of a
    // type-definition file, for one) is never declared in the parsed source, so what is
    // recorded here is all the registry ever learns of it.
    for (const Header &header : headers) {
        int i = header.brace;
        const QString &key = header.key;
        const ClassInfo *known = findClass(key);
        ClassInfo info = known ? *known : ClassInfo();
        int level = 0;
        while (i < size) {
            const Lexer::Token &token = tokens.at(i);
            if (token.type == Lexer::LeftBrace) {
                ++level;
                ++i;
                continue;
            }
            if (token.type == Lexer::RightBrace) {
                ++i;
                if (level-- <= 1)
                    break;
                continue;
            }
            if (level != 1) {
                ++i;
                continue;
            }
            if (token.type == Lexer::KeywordMethod) {
                ++i;
                if (i < size && tokens.at(i).type == Lexer::Identifier) {
                    const QString methodName = tokens.at(i).text;
                    info.methods.insert(methodName,
                                        {methodName, methodName, QStringLiteral("void")});
                    ++i;
                }
                // Its parameters are no members of the class.
                skipMemberTail(i);
                continue;
            }
            const bool isProperty = token.type == Lexer::KeywordProperty;
            int at = isProperty ? i + 1 : i;
            const QString type = readMemberType(at);
            if (!type.isEmpty() && at < size && tokens.at(at).type == Lexer::Identifier) {
                const QString propertyName = tokens.at(at).text.trimmed();
                info.properties.insert(propertyName, {propertyName, propertyName, type});
                ++at;
                i = at;
                skipMemberTail(i);
            } else if (isProperty) {
                i = at;
                skipMemberTail(i);
            } else {
                ++i;
            }
        }
        if (!key.isEmpty())
            storeClass(key, info);
    }
    headerSearchFailedFrom = -1;
}
