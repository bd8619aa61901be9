#pragma once

// The generated Z++ program of the front-end and translation benchmarks: a block of classes with
// properties and methods, functions with loops, branches, selections, for-each and calls,
// repeated with a running number until the wanted line count is reached. The program passes
// the checks and its translation compiles.

#include <QString>

inline QString generatedZppProgram(int lines)
{
    static const QString block = QStringLiteral("类 学生%1 {\n"
                                                "    属性 文本 名字 = \"张三\"\n"
                                                "    属性 整数 年龄 = 18\n"
                                                "    方法 说话(文本 内容) 返回 文本 {\n"
                                                "        返回 名字 + 内容\n"
                                                "    }\n"
                                                "}\n"
                                                "函数 计算%1(整数 a, 整数 b) 返回 整数 {\n"
                                                "    整数 和 = 0, 积 = 1\n"
                                                "    循环 (整数 i = 0; i < a; i++) {\n"
                                                "        如果 (i % 2 == 0) {\n"
                                                "            和 += i * b\n"
                                                "        } 否则如果 (i > 10 && b != 0) {\n"
                                                "            和 -= 1\n"
                                                "        } 否则 {\n"
                                                "            输出(\"奇数\" + 到文本(i))\n"
                                                "        }\n"
                                                "        选择 (和) {\n"
                                                "            1: { 跳出 }\n"
                                                "            2: { 积 = 积 * 2 }\n"
                                                "            默认: { 继续 }\n"
                                                "        }\n"
                                                "    }\n"
                                                "    学生%1 同学\n"
                                                "    同学.说话(\"你好\")\n"
                                                "    数组 列表 = [1, 2, 3]\n"
                                                "    整数 序号 = 0\n"
                                                "    通用 元素 = 0\n"
                                                "    遍历 (列表, 序号, 元素) { 和 = 和 + 序号 }\n"
                                                "    当 (和 > 100) { 和 = 和 / 2 }\n"
                                                "    // 注释：返回结果\n"
                                                "    返回 和 > 0 ? 和 : -和\n"
                                                "}\n");
    static const int blockLines = int(block.count(QLatin1Char('\n')));
    QString source;
    source.reserve(lines * 24);
    for (int i = 0, count = 0; count < lines; ++i, count += blockLines)
        source += block.arg(i);
    return source;
}
