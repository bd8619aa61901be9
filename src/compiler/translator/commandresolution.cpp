// Command aliases and the resolution of a command name, as written, to the C++ function the
// generated call uses: the built-in table first (exact, alias, NFKC form), then the support
// libraries of the build's registry snapshot, then a sanitised identifier.

#include "codegenerator.h"

#include "identifiers.h"
#include "nametables.h"
#include "sourcetext.h"
#include "stdlibloader.h"

QString commandAliases(const QString &name)
{
    const QString key = nfkc(name.trimmed());
    return NameTables::commandAliasTable().value(key, key);
}

QString CodeGenerator::resolveCommandName(const QString &name) const
{
    const std::shared_ptr<const StdlibRegistry> libraries = registry();
    if (const QString *known = resolvedCommandNames.find(libraries, name))
        return *known;
    return resolvedCommandNames.remember(name, resolveCommandNameIn(*libraries, name));
}

QString CodeGenerator::resolveCommandNameIn(const StdlibRegistry &libraries,
                                            const QString &name) const
{
    const QString trimmed = name.trimmed();
    const QString canonical = commandAliases(trimmed);
    const QString form = nfkc(trimmed);
    for (const QString &key : {trimmed, canonical, form}) {
        if (const QString *found = findCommandName(key))
            return *found;
    }
    const auto byForm = commandNamesByForm.constFind(form);
    if (byForm != commandNamesByForm.constEnd())
        return *byForm;

    // A support-library command whose record names no C++ function cannot be called by name;
    // it is passed over rather than written as an empty callee.
    for (const QString &key : {trimmed, canonical, form}) {
        if (!libraries.hasCommand(key))
            continue;
        const QString function = libraries.cppFunctionName(key);
        if (!function.isEmpty())
            return function;
    }
    return sanitizeIdentifier(trimmed);
}
