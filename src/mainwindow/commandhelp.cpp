#include "commandhelp.h"

#include "commandlibrary.h"
#include "stdlibcommandinfo.h"
#include "stdlibloader.h"

bool lookUpCommandInfo(const CommandLibrary *library, const QString &name, CommandInfo *info)
{
    if (name.isEmpty())
        return false;
    if (library) {
        const CommandInfo found = library->commandInfo(name);
        if (!found.name.isEmpty()) {
            *info = found;
            return true;
        }
    }
    StdlibLoader &loader = StdlibLoader::instance();
    if (!loader.isLoaded())
        loader.loadAll(QString());
    StdlibCommandInfo record = loader.commandInfo(name);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (record.name.isEmpty() && dot >= 0)
        record = loader.commandInfo(name.mid(dot + 1));
    if (record.name.isEmpty())
        return false;
    *info = commandInfoOf(record);
    return true;
}

CommandInfo customFunctionInfo(const QString &name)
{
    CommandInfo info;
    info.name = name;
    info.description = QStringLiteral("用户自定义函数或未找到说明");
    return info;
}

QString commandHintHtml(const CommandInfo &info)
{
    QString hint = QStringLiteral("<b style='color:#4fc3f7;'>%1</b> - %2")
                       .arg(info.name.toHtmlEscaped(), info.description.toHtmlEscaped());
    if (!info.category.isEmpty()) {
        hint += QStringLiteral(" | <span style='color:#888;'>位置: %1</span>")
                    .arg(info.category.toHtmlEscaped());
    }
    return hint;
}

QString customFunctionHintHtml(const QString &name)
{
    return QStringLiteral("<span style='color:#666;'>%1 (自定义函数)</span>")
        .arg(name.toHtmlEscaped());
}

QString commandHintToolTip(const CommandInfo &info)
{
    const QString syntax = info.syntax.isEmpty() ? info.name + QStringLiteral("()") : info.syntax;
    return QStringLiteral("<b>%1</b><br><br><b>语法:</b> %2<br><br><b>位置:</b> %3<br><br>"
                          "<b>说明:</b> %4")
        .arg(info.name.toHtmlEscaped(), syntax.toHtmlEscaped(), info.category.toHtmlEscaped(),
             info.description.toHtmlEscaped());
}
