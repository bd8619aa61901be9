#pragma once

// The built-in command catalogue, builtin_commands.json: the documentation record of every
// built-in command, type and statement keyword, operator, constant and component member.
//
// Every reader of the catalogue goes through this one loader and this one choice of file, so the
// command library panel, the editor's name catalogue and the live source checker always see the
// same commands: a loose copy beside the executable wins over the copy compiled into the
// resources, and a loose copy that cannot be used is passed over. Copies above the executable's
// folder or under the working folder count only behind the registry's developer switch
// (StdlibLoader::developerFolderSearch), like the stdlib folders there: whoever controls the
// working folder must not redefine the language's commands.

#include <QHash>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

// The documentation record of one command. A default record has seven empty texts and no
// parameters. The support-library command record begins with the same eight fields.
struct CommandInfo
{
    QString name; // the written name, cut before its first "(" ("窗口.居中()" -> "窗口.居中")
    QString category; // "/"-separated path ("组件类/列表视图/事件")
    QString description;
    QString syntax; // one written form per line; the first line is the one inserted
    QString example;
    QString note;
    QString returnType; // Z++ type, at times followed by ": " and a remark
    QStringList parameters; // "name: explanation" per parameter
};

// One named record of the file as written, for readers that need the file order, the name with
// its call suffix, or the keys that are not documentation.
struct BuiltinCommandRecord
{
    QString writtenName; // "name" exactly as in the file (not trimmed, call suffix kept)
    CommandInfo info;
    QString cppFunction; // runtime C++ function ("ZQ_StrFormat"), often empty
    QStringList aliases;
    QString type; // "constant" marks a named constant
};

// What one load of the catalogue produced.
struct BuiltinCommandCatalogue
{
    QString sourcePath; // the file the records came from; empty when nothing loaded
    QVector<BuiltinCommandRecord> records; // every record with a non-empty "name", file order
    QMap<QString, CommandInfo> commands; // by cut name; a later record of a name replaces it
    // Return type as written (trimmed) under the trimmed written name, its NFKC form, and each
    // alias with its NFKC form, for the records that give both a name and a return type; a later
    // record replaces an earlier one.
    QHash<QString, QString> returnTypes;

    bool isLoaded() const { return !commands.isEmpty(); }
    // The return type of a command, looked up by the trimmed name, then by its NFKC form; empty
    // when the catalogue has none ("整数", "无", "逻辑: 成功返回真" ...).
    QString returnTypeOf(const QString &name) const;
};

Q_DECLARE_METATYPE(CommandInfo)

// ":/commands/builtin_commands.json", the copy compiled into the program.
QString builtinCommandsResourcePath();

// The places looked at, in order of precedence: "resources/commands/builtin_commands.json" in
// appDir, then (with `developerWalk` only) one to three folders above it and under currentDir,
// then the resource copy. The paths are joined as plain text, not cleaned.
QStringList builtinCommandsCandidatePaths(const QString &appDir, const QString &currentDir,
                                          bool developerWalk);
// The same for the running program (its directory, the current working directory and the
// registry's developer switch).
QStringList builtinCommandsCandidatePaths();

// Reads one catalogue file into `catalogue` (replacing what it held). A leading UTF-8 byte-order
// mark is dropped. Returns true when at least one named record was stored; a file that cannot be
// opened, is not valid JSON or holds no named record gives false and a warning.
bool parseBuiltinCommandsJson(const QString &path, BuiltinCommandCatalogue &catalogue);

// Tries the candidates in order (a loose path only when a file exists there, a ":/" path always)
// and returns the first one that parses with named records; an empty catalogue and a warning
// when none does.
BuiltinCommandCatalogue loadBuiltinCommandCatalogue(const QStringList &candidates);
// The same over builtinCommandsCandidatePaths(). Reads the files again on every call.
BuiltinCommandCatalogue loadBuiltinCommandCatalogue();

// The process-wide catalogue, loaded on first use and then kept; safe to call from any thread.
BuiltinCommandCatalogue builtinCommandCatalogue();

// The catalogue loadBuiltinCommandCatalogue() would read now: the process-wide one when it is
// loaded and came from the file the program's candidate paths name first now (a loose file
// unchanged since), else the files read again. Saves a second parse of the same file.
BuiltinCommandCatalogue currentBuiltinCommandCatalogue();

// Whether `name` is a name or an alias of the process-wide catalogue, compared trimmed and folded
// to NFKC (the form in which the checks and the translator match names). Loads the catalogue on
// first use.
bool isBuiltinCommandName(const QString &name);

// Tests only: forgets the process-wide catalogue so that the next builtinCommandCatalogue() loads
// again, from `candidates` when not empty, else from the program's own candidate paths.
void resetBuiltinCommandCatalogueForTests(const QStringList &candidates = QStringList());
