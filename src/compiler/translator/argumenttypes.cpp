// The type check of support-library command arguments. The decision is the pre-generation
// check's (categoryAccepts over canonical words: a 通用 value fits every parameter), so the two
// never disagree on one call; beyond it an integer and a decimal stand for each other in a
// numeric parameter, and parameters of other words (数组, 字节集, 对象 ...) take any value.

#include "codegenerator.h"

#include "semantictypes.h"
#include "stdlibrecords.h"

namespace {

bool argumentFits(const QString &expected, const QString &actual)
{
    const QString e = expected.trimmed();
    const QString want = Semantic::canonicalTypeWord(e);
    // 数组, 字节集, 对象 and the like: whatever the library does with them is its own affair.
    if (want.isEmpty() || want == Semantic::arrayCategory())
        return true;
    const QString have = Semantic::canonicalTypeWord(actual);
    const bool numericParameter = e != QStringLiteral("句柄")
        && (want == Semantic::integerCategory() || want == Semantic::decimalCategory());
    if (numericParameter
        && (have == Semantic::integerCategory() || have == Semantic::decimalCategory()))
        return true;
    return Semantic::categoryAccepts(want, have);
}

} // namespace

void CodeGenerator::checkCommandArgumentTypes(const QString &name,
                                              const QList<const Parser::ASTNode *> &arguments,
                                              const StdlibCommandInfo &record, int line)
{
    const QList<StdlibParamInfo> &parameters = record.paramSpecs;
    const int count = qMin(arguments.size(), parameters.size());
    for (int i = 0; i < count; ++i) {
        const Parser::ASTNode *argument = arguments.at(i);
        if (!argument)
            continue;
        const QString actual = inferExpressionType(argument);
        const QString expected = parameters.at(i).type;
        if (argumentFits(expected, actual))
            continue;
        const QString position = QString::number(i + 1);
        const QString head = line >= 1
            ? QStringLiteral("第%1行：命令「%2」的第%3个参数类型不匹配")
                  .arg(QString::number(line), name, position)
            : QStringLiteral("命令「%1」的第%2个参数类型不匹配").arg(name, position);
        QString message
            = head + QStringLiteral("\n  💡 期望类型：%1\n  💡 实际类型：%2").arg(expected, actual);
        if (argument->type == Parser::NodeMember) {
            const Parser::ASTNode *object = argument->child(0);
            const QString o = object ? object->text.trimmed() : QString();
            const QString m = argument->text.trimmed();
            message += QStringLiteral(
                           "\n  💡 "
                           "提示：如果「%1.%"
                           "2」是属性而不是方法，请检查是否应该使用方法调用（例如：%1.%2()）")
                           .arg(o, m);
        } else {
            message += QStringLiteral(
                "\n  💡 解决方法：使用类型转换函数（如：到文本()、到整数()）或修改参数");
        }
        errors.append(message);
    }
}
