#pragma once

// The vocabulary of the compiler-output translator: an ordered table of rules that recognise
// MSVC and GCC error lines (English, and the Chinese wording of a Chinese-language MSVC) and
// replace them by Chinese messages about Z++ commands, names and lines, with hint lines. The
// first rule whose condition a line meets decides; a line no rule knows gets the generic message.

#include "runtimecommandmap.h"

#include <QString>

class GeneratedMainSource;

// One error line as the rules see it.
struct DiagnosticLine
{
    QString text; // the error line, trimmed, as the tool wrote it
    QString prefix; // "（第 %1 行）" with the Z++ line, or empty without one
    int zqLine = 0; // 0 when unknown
    int generatedLine = 0; // from the line's location; 0 when it has none
    int messageStart = 0; // where the text after the location ("file(12): ") begins
    // The merged Z++ line's text, empty when unknown: of the commands of one runtime function
    // the message names the one written there.
    QString writtenLine;
};

// The Chinese message of an error line.
QString translateErrorLine(const DiagnosticLine &line, const RuntimeCommandMap &map,
                           GeneratedMainSource &source);

// "参数一" .. "参数十", then "参数11" and so on.
QString parameterLabel(int n);

// "编译错误%1：命令%2%3类型不匹配。" and its forms without a command or without a parameter.
QString typeMismatchMessage(const QString &prefix, const QString &command, int parameterIndex);
