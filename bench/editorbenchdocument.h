#pragma once

// The large Z++ documents the editor benchmarks work on.

#include <QString>
#include <QStringList>

namespace {

// A document of typical Z++ in groups of 14 lines: functions with typed locals, calls of
// built-in commands, member access, strings, comments and a raw string now and then. Stops at
// `lineCount` lines, or earlier once its UTF-8 form holds `byteLimit` bytes (when positive).
QString largeDocumentOf(int lineCount, qint64 byteLimit = 0)
{
    QStringList lines;
    lines.reserve(qMin(lineCount, 1 << 18));
    qint64 bytes = 0;
    int function = 0;
    while (lines.size() < lineCount && (byteLimit <= 0 || bytes < byteLimit)) {
        const QString n = QString::number(function++);
        const QStringList group {
            QStringLiteral("// 第 %1 组：计算与输出").arg(n),
            QStringLiteral("函数 计算总和%1(整数 a, 整数 b = 1, 文本 说明) 整数 {").arg(n),
            QStringLiteral("    整数 结果 = a + b * 2"),
            QStringLiteral("    文本 消息 = \"结果是：\" + 到文本(结果) // 拼接"),
            QStringLiteral("    如果 (结果 ≥ 100) {"),
            QStringLiteral("        信息框(消息, \"提示\")"),
            QStringLiteral("        按钮1.标题 = 消息"),
            QStringLiteral("    } 否则 {"),
            QStringLiteral("        输出(R\"(原样 \"文本\" %1)\")").arg(n),
            QStringLiteral("    }"),
            QStringLiteral("    /* 返回 计算的结果 */"),
            QStringLiteral("    返回 结果"),
            QStringLiteral("}"),
            QString(),
        };
        for (const QString &line : group) {
            if (lines.size() >= lineCount || (byteLimit > 0 && bytes >= byteLimit))
                break;
            lines << line;
            bytes += line.toUtf8().size() + 1;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// The 20,000-line document.
QString largeDocument()
{
    static const QString text = largeDocumentOf(20000);
    return text;
}

} // namespace
