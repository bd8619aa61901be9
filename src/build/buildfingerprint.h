#pragma once

// The three short texts that decide whether a project must be translated and compiled again:
// an exact content hash of the source and the main window's design, the same ignoring white
// space, and a fingerprint of every other build input. All of them use textHash, and none reads
// a file.

#include "buildrecords.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The 32-bit hash of the build's hash texts and hash files: h starts at 0 and becomes
// h * 31 + byte for every byte, modulo 2^32. Written out here rather than taken from qHash, so
// that the hash files of a build folder stay readable whatever Qt's hash becomes.
quint32 textHash(const QByteArray &bytes);

// The design part of the content hashes: per component in list order its id, type, geometry,
// properties and events in ascending name order, then "|". Children, z-order, selection and
// lock do not enter it.
QString componentDigest(const QList<ZQ::DesignComponent> &components);

// "<hash of the text's UTF-8, hex>_<its byte count>_ui<hash of the component digest, hex>".
QString computeContentHash(const QString &text, const QList<ZQ::DesignComponent> &components);
// The same over the text with every run of white space made one blank and both ends trimmed.
QString computeNormalizedContentHash(const QString &text,
                                     const QList<ZQ::DesignComponent> &components);

// Every input of a build besides the source.
struct BuildInputs
{
    QString srcHash; // the white-space-insensitive content hash
    QList<ZQ::DesignComponent> components;
    QString uiBackend;
    QString platform;
    QString buildConfig; // as stored, empty when never set
    bool debugMode = false;
    CompilerDebugBreakpointsMap breakpoints;
    bool useBeautification = false;
    int beautificationScheme = 0;
    int useMinGW = 0; // 1 MinGW, 0 MSVC
    bool staticLink = false;
    QString quickjsRoot;
};

// One component and its children as the fingerprint writes them.
QJsonObject designComponentToJson(const ZQ::DesignComponent &component);

// The inputs as compact JSON with sorted keys (the form of Qt's JSON writer).
QByteArray buildInputsJson(const BuildInputs &inputs);
// textHash of buildInputsJson, as an unsigned decimal number.
QString computeBuildInputsJson(const BuildInputs &inputs);
