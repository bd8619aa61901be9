// Filling arguments of runtime functions from the default-argument table.

#include "codegenerator.h"

QString CodeGenerator::defaultArgumentText(const QString &function, int position) const
{
    const QString text = defaultArguments.value(function).value(position);
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QStringList CodeGenerator::trailingDefaultArguments(const QString &function, int writtenCount) const
{
    const QStringList texts = defaultArguments.value(function);
    QStringList appended;
    for (int i = qMax(0, writtenCount); i < texts.size() && !texts.at(i).isEmpty(); ++i)
        appended.append(texts.at(i));
    return appended;
}
