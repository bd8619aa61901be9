/*
 * Feeds source text through one lexer into one parser, and hands out copies of what the parser has
 * gathered. A build first pre-scans the project folder, so that classes declared in other files
 * are known by name, then parses, then reads errors, classes and variable types. That order
 * matters: pre-scanned classes serve the next parse only, and a further parse without a new
 * pre-scan starts without them.
 */
#include "parsehelper.h"

#include "filereading.h"
#include "sourcetext.h"
#include "typedefconverter.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

ParseHelper::ParseHelper(Lexer *lexer, Parser *parser, QObject *parent)
    : QObject(parent)
    , m_lexer(lexer)
    , m_parser(parser)
{
    // The Parser constructor registers these types too, but the parser may be null here, and calls
    // by name still need the result types.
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
    return m_parser->parse(Lexer::TokenList::fromList(tokens));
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
        // Without a "source" subfolder the project folder itself is scanned; when neither exists,
        // the return below leaves the registry as it was.
        scanFolder = projectPath;
        if (!QFileInfo(scanFolder).isDir())
            return;
    }

    // Classes deleted from the project since the last scan must not stay registered.
    m_parser->resetUserClasses();

    const QDir dir(scanFolder);
    // Lists the folder itself without its subfolders, sorted by name so that the scan order is
    // stable.
    const auto filesMatching = [&dir](const QString &pattern) {
        return dir.entryInfoList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    };

    QString text;
    for (const QFileInfo &file : filesMatching(QStringLiteral("*.zpp"))) {
        if (readSourceFile(file.absoluteFilePath(), text))
            preScanText(text);
    }

    // Takes the project folder, not scanFolder, unlike the other three kinds.
    for (const QString &path : collectZtSourceFiles(projectPath)) {
        if (readSourceFile(path, text))
            preScanText(normalizeClassShorthand(text));
    }

    for (const QFileInfo &file : filesMatching(QStringLiteral("*.zd"))) {
        if (!readSourceFile(file.absoluteFilePath(), text))
            continue;
        // A conversion problem is only logged; whatever text was converted is still scanned.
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

// Classes add up from call to call, so each file can be scanned separately.
void ParseHelper::preScanText(const QString &text)
{
    m_lexer->setSource(text);
    m_parser->preScanClasses(m_lexer->tokenize());
}

bool ParseHelper::readSourceFile(const QString &path, QString &text)
{
    ZQ::FileReadStatus status;
    // Overwrites text even on failure, so callers use it only after a true result.
    text = ZQ::readUtf8File(path, &status);
    if (status == ZQ::FileReadStatus::TooLarge)
        qWarning().noquote() << QStringLiteral("ParseHelper: 源文件过大（%1 MB）：%2，预扫描已跳过")
                                    .arg(QFileInfo(path).size() / 1048576)
                                    .arg(QDir::toNativeSeparators(path));
    return status == ZQ::FileReadStatus::Ok;
}
