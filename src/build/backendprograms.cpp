#include "backendprograms.h"

#include "cppliteral.h"
#include "d2dprogramtext.h"
#include "d2dwindowspec.h"
#include "identifiers.h"

#include <QTextStream>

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

void writeLines(QTextStream &out, const QStringList &lines)
{
    for (const QString &line : lines)
        out << line << '\n';
}

namespace {

// The creation of one component inside CreateD2DComponents. Every design text goes through a
// literal or a comment form: a name or text may hold a quote, a backslash or a line break.
QStringList d2dComponentBlock(const D2DComponentSpec &component)
{
    const char *className = nullptr;
    QString kindName;
    QString defaultText;
    switch (component.kind) {
    case 1:
        className = "D2DButton";
        kindName = QStringLiteral("按钮");
        defaultText = QStringLiteral("按钮");
        break;
    case 2:
        className = "D2DLabel";
        kindName = QStringLiteral("标签");
        defaultText = QStringLiteral("标签");
        break;
    case 3:
        className = "D2DTextBox";
        kindName = QStringLiteral("文本框");
        break;
    default:
        return {};
    }
    const QString id = component.id;
    const auto text = component.properties.constFind(QStringLiteral("text"));
    const QString textLiteral
        = toWideStringLiteral(text != component.properties.constEnd() ? *text : defaultText);
    QStringList lines;
    lines << QStringLiteral("    // 创建%1: %2").arg(kindName, ZQ::cppCommentText(component.name))
          << QStringLiteral("    %1* %2 = new %1();").arg(QLatin1String(className), id)
          << QStringLiteral("    %1->m_name = %2;").arg(id, toWideStringLiteral(component.name))
          << QStringLiteral("    %1->m_text = %2;").arg(id, textLiteral);
    if (component.kind == 1) {
        lines << QStringLiteral("    %1->m_onClick = []() {").arg(id)
              << QStringLiteral("        // TODO: 在此处添加按钮点击事件处理代码")
              << QStringLiteral("        MessageBoxW(g_hWndMain, %1, %2, MB_OK);")
                     .arg(toWideStringLiteral(component.name + QStringLiteral(" 被点击")),
                          toWideStringLiteral(QStringLiteral("提示")))
              << QStringLiteral("    };");
    }
    lines << QStringLiteral("    %1->SetRect(%2, %3, %4, %5);")
                 .arg(id)
                 .arg(component.x)
                 .arg(component.y)
                 .arg(component.width)
                 .arg(component.height)
          << QStringLiteral("    g_componentMgr.Add(%1);").arg(id) << QString();
    return lines;
}

} // namespace

QString generateD2DProgram(const QString &projectPath)
{
    return generateD2DProgram(readD2DWindowSpec(projectPath));
}

QString generateD2DProgram(const D2DWindowSpec &spec)
{
    QString program;
    QTextStream out(&program);
    out << D2DProgramText::head();
    writeLines(out,
               {QStringLiteral("    DrawTitleBar(g_pRenderTarget, %1);")
                    .arg(toWideStringLiteral(spec.title))});
    out << D2DProgramText::body();
    for (const D2DComponentSpec &component : spec.components)
        writeLines(out, d2dComponentBlock(component));
    out << "}\n\n";
    out << D2DProgramText::entryHead();
    writeLines(out,
               {QStringLiteral("    int winWidth = %1;").arg(spec.width),
                QStringLiteral("    int winHeight = %1;").arg(spec.height)});
    out << D2DProgramText::entryTail();
    out.flush();
    return program;
}

bool isWin32FamilyBackend(const QString &uiBackend)
{
    return uiBackend != QLatin1String("dezu") && uiBackend != QLatin1String("wxwidgets")
        && uiBackend != QLatin1String("d2dwin");
}
