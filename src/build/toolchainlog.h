#pragma once

// The tool-chain error log: "zqerror.log" in the log folder, one line per record of failed
// tool-chain output, appended and never read by the program.
//
// Each record is a small JSON object, XOR-scrambled with a key made from a fresh random salt and
// the digest of a log key, behind the tag "VER1:". This keeps the log from being read at a
// glance; it is obscured, not protected: anyone with the program (or the setting) can read it,
// and it holds tool output only, nothing secret. The log key is the setting "Build/toolchainLogKey"
// of the settings file, read once per process, with a fixed default.
//
// Every function may be called from any thread; appends are serialised by one lock. Failures
// (no folder, a file that cannot be opened or written) drop the record silently.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class QSettings;

// Writes {"k":"toolchain_line","line":<line>,"raw":<raw>} (with "ts").
void logToolchainLine(int line, const QString &raw);
// Writes {"k":"toolchain_session","raw":<raw>,"tool":<tool>} (with "ts").
void logToolchainSession(const QString &tool, const QString &raw);
// Adds "ts" (UTC, ISO 8601 with milliseconds) unless present, scrambles and appends one line.
void appendToolchainErrorRecord(const QJsonObject &record);
// The whole line for these JSON bytes, without its line feed: "VER1:" + Base64 of 16 salt bytes
// followed by the JSON bytes XOR SHA-256(salt + key digest), the key repeating every 32 bytes.
QString scrambleToolchainLogRecord(const QByteArray &json);
// SHA-256 of the log key.
QByteArray toolchainLogKeyDigest();
// ZQ::logDirPath() + "/zqerror.log".
QString toolchainErrorLogPath();

// The log key a settings file gives: its "Build/toolchainLogKey" as UTF-8, or the default
// 29-character text when the setting is missing or empty.
QByteArray toolchainLogKeyFromSettings(const QSettings &settings);
