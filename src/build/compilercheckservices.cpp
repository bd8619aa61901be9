#include "compilercheckservices.h"

#include "codegenerator.h"
#include "compiler.h"
#include "parsehelper.h"

ClassRegistryMap CompilerCheckServices::parseServiceClassRegistry() const
{
    return m_compiler.m_parseHelper ? m_compiler.m_parseHelper->getClassRegistry()
                                    : ClassRegistryMap();
}

ClassRegistryMap CompilerCheckServices::ownParserClassRegistry() const
{
    return m_compiler.m_parser ? m_compiler.m_parser->classRegistry() : ClassRegistryMap();
}

VarTypesMap CompilerCheckServices::variableTypes() const
{
    if (m_compiler.m_parser)
        return m_compiler.m_parser->varTypes();
    return m_compiler.m_parseHelper ? m_compiler.m_parseHelper->getVarTypes() : VarTypesMap();
}

QMap<QString, QSet<QString>> CompilerCheckServices::windowControlNames() const
{
    return m_compiler.m_codeGenerator->windowControlNames();
}

QMap<QString, QString> CompilerCheckServices::controlKindsByName() const
{
    return m_compiler.m_codeGenerator->controlKindsByName();
}

SourceLineMap CompilerCheckServices::lineMap() const
{
    return m_compiler.m_lineMap;
}

QString CompilerCheckServices::constantsFile() const
{
    if (!m_compiler.m_hasProject || m_compiler.m_projectPath.isEmpty())
        return QString();
    return m_compiler.m_projectPath + QStringLiteral("/source/constants.zc");
}
