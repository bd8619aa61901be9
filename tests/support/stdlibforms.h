#pragma once

// The parameters of one syntax line of a support-library command, for the tests that hold the
// modules' command tables to their runtimes (they link zq_library).

#include "stdlibloader.h"

#include <QList>
#include <QString>

namespace StdlibTest {

// What one line of a syntax passes to the runtime function: in a form that ends in "...", the
// arguments after a callback are the callback's own (the thread and pool-task forms wrap them
// with the function into one callable).
inline QList<StdlibParamInfo> formParameters(const StdlibCommandInfo &command, const QString &form,
                                             bool onlyForm)
{
    QList<StdlibParamInfo> parameters = onlyForm ? command.paramSpecs : paramSpecsFromSyntax(form);
    if (!form.contains(QLatin1String("...")))
        return parameters;
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters.at(i).type == QStringLiteral("函数")
            || parameters.at(i).name.startsWith(QLatin1Char('&')))
            return parameters.mid(0, i + 1);
    }
    return parameters;
}

} // namespace StdlibTest
