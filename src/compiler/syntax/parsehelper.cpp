#include "parsehelper.h"

#include "sourcetext.h"
#include "typedefconverter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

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
    m_parser->resetUserClasses();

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
    m_parser->preScanClasses(m_lexer->tokenize());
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
