#pragma once

// Files carried in the IDE's resources and copied out on demand (the script engine's payload
// for generated programs).

#include <QString>

// Whether target holds exactly the bytes of resource. A copy of the same size but other
// content (a payload of another version, a damaged copy) is not current.
bool payloadFileIsCurrent(const QString &resource, const QString &target);

// Copies resource to target (its folder made, an old target removed first); true when the
// target exists afterwards.
bool extractResourceFile(const QString &resource, const QString &target);

// The script engine's files carried under ":/quickjs/" (dll/qjs.dll, dll/qjs.lib, dll/quickjs.h,
// lib/qjs.lib, lib/quickjs.h), copied where missing or not current into "toolchain/quickjs" of
// the per-user application data folder (the temporary folder + "/Zelqora" when there is none).
// Returns that folder, or "" when the IDE carries none of them or a copy failed.
QString extractBuiltinQuickJs();
