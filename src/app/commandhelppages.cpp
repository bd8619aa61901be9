// The two kinds of page of the command-help tab, and the panel operations that show them.

#include "catalogue.h"
#include "commandhelpbrowser.h"
#include "outputpanel.h"

#include <QTabWidget>
#include <QTimer>

namespace {

const char kFontFamily[] = "font-family: 'Microsoft YaHei', 'Segoe UI', sans-serif;";

QString page(const QString &style, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>%1</style>"
                          "</head><body>%2</body></html>")
        .arg(style, body);
}

QString cardStyle()
{
    return QStringLiteral("body { %1 background: #1e1e1e; color: #d4d4d4; margin: 0; "
                          "padding: 10px 14px; font-size: 17px; line-height: 1.55; }"
                          ".cmd-name { color: #4fc3f7; font-size: 18px; font-weight: 600; }"
                          ".separator { color: #555; margin: 0 6px; }"
                          ".label { color: #81c784; font-weight: 500; }"
                          ".syntax { color: #ce9178; }"
                          ".desc { color: #9cdcfe; }"
                          ".param { color: #dcdcaa; }"
                          ".return { color: #b5cea8; }"
                          ".example { color: #6a9955; }"
                          ".category { color: #c586c0; }"
                          ".line { margin: 2px 0; padding: 2px 0; }")
        .arg(QLatin1String(kFontFamily));
}

QString span(const char *cls, const QString &html)
{
    return QStringLiteral("<span class=\"%1\">%2</span>").arg(QLatin1String(cls), html);
}

// One "label │ value" line of the card; valueHtml is already escaped.
QString labelledLine(const QString &label, const char *cls, const QString &valueHtml)
{
    return QStringLiteral("<div class=\"line\">%1%2%3</div>")
        .arg(span("label", label), span("separator", QStringLiteral("│")), span(cls, valueHtml));
}

} // namespace

QString commandHelpCardHtml(const CommandInfo &info)
{
    QString body
        = QStringLiteral("<div class=\"line\">") + span("cmd-name", info.name.toHtmlEscaped());
    if (!info.description.isEmpty()) {
        body += span("separator", QStringLiteral("—"))
            + span("desc", info.description.toHtmlEscaped());
    }
    body += QStringLiteral("</div>");

    if (!info.parameters.isEmpty()) {
        QStringList params;
        for (const QString &p : info.parameters)
            params << p.toHtmlEscaped();
        body += labelledLine(QStringLiteral("参数"), "param", params.join(QStringLiteral("；")));
    }
    const QString syntax = info.syntax.isEmpty() ? info.name + QStringLiteral("()") : info.syntax;
    body += labelledLine(QStringLiteral("语法"), "syntax",
                         syntax.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    if (!info.returnType.isEmpty())
        body += labelledLine(QStringLiteral("返回值"), "return", info.returnType.toHtmlEscaped());
    if (!info.example.isEmpty()) {
        QStringList lines;
        for (const QString &line : info.example.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << line.toHtmlEscaped();
        const QString indent = QStringLiteral("<br>") + QStringLiteral("&nbsp;").repeated(8);
        body += labelledLine(QStringLiteral("示例"), "example", lines.join(indent));
    }
    if (!info.category.isEmpty())
        body += labelledLine(QStringLiteral("位置"), "category", info.category.toHtmlEscaped());
    return page(cardStyle(), body);
}

QString helpPlaceholderHtml(const QString &richText)
{
    const QString style = QStringLiteral("body { %1 background: #1e1e1e; color: #888; margin: 0; "
                                         "padding: 20px; text-align: center; font-size: 17px; }"
                                         ".hint { color: #666; font-size: 17px; }"
                                         ".highlight { color: #4fc3f7; }"
                                         ".copy-hint { color: #555; font-size: 16px; "
                                         "margin-top: 12px; }")
                              .arg(QLatin1String(kFontFamily));
    const QString copyHint = QStringLiteral("点击此处后可使用 Ctrl+C 复制、Ctrl+A 全选");
    return page(style,
                QStringLiteral("<div class=\"hint\">%1</div><div class=\"copy-hint\">%2</div>")
                    .arg(richText, copyHint.toHtmlEscaped()));
}

void OutputPanel::showHelpPlaceholder(const QString &richText)
{
    if (m_helpBrowser)
        m_helpBrowser->setHtml(helpPlaceholderHtml(richText));
}

void OutputPanel::showDefaultHelpTip()
{
    showHelpPlaceholder(QStringLiteral("💡 在左侧<span style='color:#4fc3f7'>支持库</span>"
                                       "中点击命令，或在代码中输入函数名查看帮助"));
}

void OutputPanel::showCommandHelp(const CommandInfo &info)
{
    if (m_helpBrowser)
        m_helpBrowser->setHtml(commandHelpCardHtml(info));
    showHelpPage();
}

void OutputPanel::updateCommandHelp(const CommandInfo &info)
{
    if (!info.name.isEmpty() && m_helpBrowser)
        m_helpBrowser->setHtml(commandHelpCardHtml(info));
}
