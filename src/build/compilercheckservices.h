#pragma once

// What the semantic checks read of the build controller's current build: the parser state of
// the parse service and of the controller's own parser, the controls the translator registered,
// the request's line map and the project's constants file. Owned by the controller and used on
// its worker thread only.

#include "checkservices.h"

class Compiler;

class CompilerCheckServices final : public SemanticCheckServices
{
public:
    explicit CompilerCheckServices(const Compiler &compiler)
        : m_compiler(compiler)
    {
    }

    ClassRegistryMap parseServiceClassRegistry() const override;
    ClassRegistryMap ownParserClassRegistry() const override;
    VarTypesMap variableTypes() const override;
    QMap<QString, QSet<QString>> windowControlNames() const override;
    QMap<QString, QString> controlKindsByName() const override;
    SourceLineMap lineMap() const override;
    // <project folder>/source/constants.zc for a request with a project, else "".
    QString constantsFile() const override;

private:
    const Compiler &m_compiler;
};
