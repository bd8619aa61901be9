#include "parsehelper.h"

#include "sourcetext.h"
#include "typedefconverter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The library classes exactly as a new parser registers them, before any user class is seen.
const ClassRegistryMap &libraryClassRegistry()
{
    static const ClassRegistryMap registry = Parser().classRegistry();
    return registry;
}

Lexer::Token makeToken(int type, const QString &text, const Lexer::Token &near)
{
    Lexer::Token token;
    token.type = type;
    token.text = text;
    token.line = near.line;
    token.column = near.column;
    return token;
}

// Rewrites the classes of a token list so that the parser's class pre-scan sees every member.
//
// The pre-scan of one class body stops after the first property-like member, which leaves a type
// that is never parsed in full (a ".zd" type, for one) with a single field. Here every class is
// written out once per member, each copy holding only that member:
//     类 点 { 属性 整数 x  属性 整数 y }   becomes   类 点 { 属性 整数 x } 类 点 { 属性 整数 y }
// The pre-scan adds the members of repeated headers to one entry, so the entry ends up with all of
// them, typed by the parser's own rules. A method is cut to "方法 name": its parameters are no
// members. Classes are found as the pre-scan finds them: at every 类 whose header reaches a "{",
// the body running to its matching "}".
QList<Lexer::Token> memberWiseClassTokens(const QList<Lexer::Token> &tokens)
{
    QList<Lexer::Token> out;
    const int size = tokens.size();
    int i = 0;
    while (i < size) {
        if (tokens.at(i).type != Lexer::KeywordClass) {
            ++i;
            continue;
        }
        int open = i + 1;
        QStringList nameParts;
        while (open < size && tokens.at(open).type != Lexer::LeftBrace
               && tokens.at(open).type != Lexer::EndOfInput) {
            nameParts.append(tokens.at(open).text);
            ++open;
        }
        if (open >= size || tokens.at(open).type != Lexer::LeftBrace)
            break; // no "{" up to the end: no later header can succeed either
        if (nameParts.join(QLatin1Char(' ')).trimmed().isEmpty()) {
            ++i;
            continue;
        }
        const QList<Lexer::Token> header = tokens.mid(i, open - i + 1);

        QList<QList<Lexer::Token>> members;
        QList<Lexer::Token> current;
        int braces = 1;
        int parens = 0;
        int brackets = 0;
        int k = open + 1;
        for (; k < size; ++k) {
            const Lexer::Token &token = tokens.at(k);
            if (token.type == Lexer::EndOfInput)
                break;
            if (token.type == Lexer::RightBrace && --braces <= 0)
                break;
            switch (token.type) {
            case Lexer::LeftBrace:
                ++braces;
                break;
            case Lexer::LeftParen:
                ++parens;
                break;
            case Lexer::RightParen:
                parens = qMax(0, parens - 1);
                break;
            case Lexer::LeftBracket:
                ++brackets;
                break;
            case Lexer::RightBracket:
                brackets = qMax(0, brackets - 1);
                break;
            case Lexer::KeywordProperty:
            case Lexer::KeywordMethod:
                if (braces == 1 && parens == 0 && brackets == 0 && !current.isEmpty()) {
                    members.append(current);
                    current.clear();
                }
                break;
            default:
                break;
            }
            current.append(token);
        }
        if (!current.isEmpty())
            members.append(current);
        if (members.isEmpty())
            members.append(QList<Lexer::Token>());

        const Lexer::Token &last = k < size ? tokens.at(k) : tokens.constLast();
        for (QList<Lexer::Token> member : qAsConst(members)) {
            if (!member.isEmpty() && member.constFirst().type == Lexer::KeywordMethod)
                member = member.mid(
                    0, member.size() > 1 && member.at(1).type == Lexer::Identifier ? 2 : 1);
            out += header;
            out += member;
            out.append(makeToken(Lexer::RightBrace, QStringLiteral("}"), last));
        }
        i = k + 1;
    }
    out.append(
        makeToken(Lexer::EndOfInput, QString(), size > 0 ? tokens.constLast() : Lexer::Token()));
    return out;
}

} // namespace

ParseHelper::ParseHelper(Lexer *lexer, Parser *parser, QObject *parent)
    : QObject(parent)
    , m_lexer(lexer)
    , m_parser(parser)
{
    registerParserMetaTypes();
    Lexer::registerMetaTypes();
}

ParseHelper::~ParseHelper()
{
    delete m_lexer;
    m_lexer = nullptr;
    delete m_parser;
    m_parser = nullptr;
}

Parser::ASTNode *ParseHelper::parseSource(const QString &sourceCode)
{
    if (!m_lexer || !m_parser)
        return nullptr;
    m_lexer->setSource(sourceCode);
    return m_parser->parse(m_lexer->tokenize());
}

Parser::ASTNode *ParseHelper::parseTokens(const QList<Lexer::Token> &tokens)
{
    if (!m_parser)
        return nullptr;
    return m_parser->parse(tokens);
}

QStringList ParseHelper::getParserErrors()
{
    return m_parser ? m_parser->errorList() : QStringList();
}

ClassRegistryMap ParseHelper::getClassRegistry()
{
    return m_parser ? m_parser->classRegistry() : ClassRegistryMap();
}

VarTypesMap ParseHelper::getVarTypes()
{
    return m_parser ? m_parser->varTypes() : VarTypesMap();
}

void ParseHelper::preScanZppDir(const QString &projectPath)
{
    // An empty path would name the working folder.
    if (!m_lexer || !m_parser || projectPath.isEmpty())
        return;
    QString scanFolder = QDir(projectPath).filePath(QStringLiteral("source"));
    if (!QFileInfo(scanFolder).isDir()) {
        scanFolder = projectPath;
        if (!QFileInfo(scanFolder).isDir())
            return;
    }

    // Classes deleted from the project since the last scan must not stay registered.
    m_parser->classRegistry() = libraryClassRegistry();

    const QDir dir(scanFolder);
    const auto filesMatching = [&dir](const QString &pattern) {
        return dir.entryInfoList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    };

    QString text;
    for (const QFileInfo &file : filesMatching(QStringLiteral("*.zpp"))) {
        if (readSourceFile(file.absoluteFilePath(), text))
            preScanText(text);
    }

    for (const QString &path : collectZtSourceFiles(projectPath)) {
        if (!fitsSizeLimit(path))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        preScanText(normalizeClassShorthand(QString::fromUtf8(stripUtf8Bom(file.readAll()))));
    }

    for (const QFileInfo &file : filesMatching(QStringLiteral("*.zd"))) {
        if (!readSourceFile(file.absoluteFilePath(), text))
            continue;
        QString problem;
        const QString converted = convertTypeDefinitionFile(text, &problem);
        if (!problem.isEmpty())
            qWarning().noquote() << QStringLiteral("ParseHelper: %1: %2")
                                        .arg(QDir::toNativeSeparators(file.absoluteFilePath()),
                                             problem);
        preScanText(converted);
    }

    for (const QFileInfo &file : filesMatching(QStringLiteral("*.zc"))) {
        if (readSourceFile(file.absoluteFilePath(), text))
            preScanText(text);
    }
}

void ParseHelper::preScanText(const QString &text)
{
    m_lexer->setSource(text);
    m_parser->preScanClasses(memberWiseClassTokens(m_lexer->tokenize()));
}

bool ParseHelper::fitsSizeLimit(const QString &path) const
{
    // The size comes from the file system, so an oversized file is never loaded.
    const qint64 size = QFileInfo(path).size();
    if (size <= maxSourceFileBytes)
        return true;
    qWarning().noquote() << QStringLiteral("ParseHelper: 源文件过大（%1 MB）：%2，预扫描已跳过")
                                .arg(size / 1048576)
                                .arg(QDir::toNativeSeparators(path));
    return false;
}

bool ParseHelper::readSourceFile(const QString &path, QString &text) const
{
    if (!fitsSizeLimit(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    text = stream.readAll();
    return true;
}
