#include "backendprograms.h"

QString generateDuilibMain(const QString &projectPath)
{
    Q_UNUSED(projectPath);
    return QString();
}

QString generateWxMain(const QString &projectPath)
{
    Q_UNUSED(projectPath);
    return QString();
}

QString generateD2DProgram(const QString &projectPath)
{
    Q_UNUSED(projectPath);
    return QString();
}

bool isWin32FamilyBackend(const QString &uiBackend)
{
    return uiBackend != QLatin1String("dezu") && uiBackend != QLatin1String("wxwidgets")
        && uiBackend != QLatin1String("d2dwin");
}
