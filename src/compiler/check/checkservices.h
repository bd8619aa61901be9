#pragma once

// What the pre-generation check needs from its surroundings: the parser state of the build, the
// controls of the windows registered with the translator and the line map of the merged source.
//
// The build controller implements the interface on its worker thread; ValueCheckServices holds
// plain values and serves tests and callers that already have everything at hand. The check
// only reads through the interface and never reports anything through it: its errors and
// warnings go back to the caller as messages that carry merged-source lines, which the caller
// maps to files once.

#include "buildrecords.h"
#include "parser.h"

#include <QMap>
#include <QSet>
#include <QString>

class SemanticCheckServices
{
public:
    virtual ~SemanticCheckServices() = default;

    // The class registry of the parse service; empty when there is no service.
    virtual ClassRegistryMap parseServiceClassRegistry() const = 0;
    // The class registry of the build controller's own parser; empty when it has none.
    virtual ClassRegistryMap ownParserClassRegistry() const = 0;
    // The variable-type map of the parser the checks use (the build controller's own parser,
    // else the parse service's); empty when there is neither.
    virtual VarTypesMap variableTypes() const = 0;

    // Window name to the names its controls answer to (the window name itself included).
    virtual QMap<QString, QSet<QString>> windowControlNames() const = 0;
    // Control name to the Chinese name of its kind ("按钮").
    virtual QMap<QString, QString> controlKindsByName() const = 0;

    // Merged-source line to the file and line it came from.
    virtual SourceLineMap lineMap() const = 0;
    // The project's constants file (absolute, or relative to the project folder); empty when the
    // project has none. Its file-scope declarations are the constants written "#name" elsewhere.
    virtual QString constantsFile() const = 0;
};

// Value-backed services.
class ValueCheckServices : public SemanticCheckServices
{
public:
    ClassRegistryMap parseServiceClassRegistry() const override { return serviceRegistry; }
    ClassRegistryMap ownParserClassRegistry() const override { return ownRegistry; }
    VarTypesMap variableTypes() const override { return varTypes; }
    QMap<QString, QSet<QString>> windowControlNames() const override { return controlNames; }
    QMap<QString, QString> controlKindsByName() const override { return controlKinds; }
    SourceLineMap lineMap() const override { return sourceLines; }
    QString constantsFile() const override { return constantsPath; }

    ClassRegistryMap serviceRegistry;
    ClassRegistryMap ownRegistry;
    VarTypesMap varTypes;
    QMap<QString, QSet<QString>> controlNames;
    QMap<QString, QString> controlKinds;
    SourceLineMap sourceLines;
    QString constantsPath;
};
