#pragma once

// The large Z++ document the editor benchmarks work on.

#include <QString>
#include <QStringList>

namespace {

// A 20,000-line document of typical Z++: functions with typed locals, calls of built-in
// commands, member access, strings, comments and a raw string now and then.
QString largeDocument()
{
    static const QString text = [] {
        QStringList lines;
        lines.reserve(20000);
        int function = 0;
        while (lines.size() < 20000) {
            const QString n = QString::number(function++);
            lines << QStringLiteral("// 第 %1 组：计算与输出").arg(n)
                  << QStringLiteral("函数 计算总和%1(整数 a, 整数 b = 1, 文本 说明) 整数 {").arg(n)
                  << QStringLiteral("    整数 结果 = a + b * 2")
                  << QStringLiteral("    文本 消息 = \"结果是：\" + 到文本(结果) // 拼接")
                  << QStringLiteral("    如果 (结果 ≥ 100) {")
                  << QStringLiteral("        信息框(消息, \"提示\")")
                  << QStringLiteral("        按钮1.标题 = 消息") << QStringLiteral("    } 否则 {")
                  << QStringLiteral("        输出(R\"(原样 \"文本\" %1)\")").arg(n)
                  << QStringLiteral("    }") << QStringLiteral("    /* 返回 计算的结果 */")
                  << QStringLiteral("    返回 结果") << QStringLiteral("}") << QString();
        }
        lines = lines.mid(0, 20000);
        return lines.join(QLatin1Char('\n'));
    }();
    return text;
}

} // namespace
