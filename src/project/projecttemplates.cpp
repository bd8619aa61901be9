#include "projecttemplates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace ZQ {

namespace {

QString separatorLine()
{
    return QStringLiteral("// ") + QString(44, QLatin1Char('='));
}

bool isPlainWin32(const QString &uiBackend)
{
    return uiBackend.isEmpty() || uiBackend == QLatin1String("win32");
}

QString lines(const QStringList &list)
{
    return list.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The body of a JSON string literal for text, without the quotes.
QString jsonStringBody(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    // ["..."]
    return QString::fromUtf8(array.mid(2, array.size() - 4));
}

QString xmlAttribute(const QString &text)
{
    QString out = text.toHtmlEscaped(); // & < > "
    out.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return out;
}

QString direct2dWindow(const QString &title)
{
    return lines({
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<Window size=\"800,600\""),
        QStringLiteral("        text=\"%1\"").arg(xmlAttribute(title)),
        QStringLiteral("        backColor=\"#2D2D30\""),
        QStringLiteral("        titleBarColor=\"#3C3C3C\">"),
        QString(),
        QStringLiteral("</Window>"),
    });
}

QString duilibWindow(const QString &title, bool isMain)
{
    const QString buttonTail
        = QStringLiteral("\" textcolor=\"#FFAAAAAA\" hottextcolor=\"#FFFFFFFF\" "
                         "hotbkcolor=\"#FF3A3A3A\" font=\"2\"");
    QStringList list;
    list << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>")
         << QStringLiteral("<Window size=\"960,640\" caption=\"0,0,0,%1\">").arg(isMain ? 38 : 36)
         << QStringLiteral("  <VerticalLayout bkcolor=\"#FF2D2D30\">");
    if (isMain)
        list << QStringLiteral("    <!-- 标题栏 -->");
    list << QStringLiteral("    <HorizontalLayout height=\"38\" bkcolor=\"#FF1E1E1E\" "
                           "inset=\"8,0,0,0\">")
         << QStringLiteral("      <Label text=\"%1\" font=\"1\" textcolor=\"#FFCCCCCC\" "
                           "width=\"200\" padding=\"8,0,0,0\" />")
                .arg(xmlAttribute(title))
         << QStringLiteral("      <Control />")
         << QStringLiteral("      <Button name=\"minbtn\"   width=\"52\" height=\"38\" text=\"─")
            + buttonTail + QStringLiteral(" />")
         << QStringLiteral("      <Button name=\"maxbtn\"   width=\"52\" height=\"38\" text=\"□")
            + buttonTail + QStringLiteral(" />")
         << QStringLiteral("      <Button name=\"restorebtn\" width=\"52\" height=\"38\" "
                           "text=\"❐")
            + buttonTail + QStringLiteral(" visible=\"false\" />")
         << QStringLiteral("      <Button name=\"closebtn\" width=\"52\" height=\"38\" text=\"✕\" "
                           "textcolor=\"#FFAAAAAA\" hottextcolor=\"#FFFFFFFF\" "
                           "hotbkcolor=\"#FFE81123\" font=\"2\" />")
         << QStringLiteral("    </HorizontalLayout>");
    if (isMain)
        list << QStringLiteral(
            "    <!-- 客户区 height=\"-1\" 使 Duilib 分配剩余空间，避免客户区空白 -->");
    list << QStringLiteral("    <VerticalLayout height=\"-1\" bkcolor=\"#FF2D2D30\" "
                           "inset=\"8,8,8,8\">")
         << QStringLiteral("    </VerticalLayout>") << QStringLiteral("  </VerticalLayout>")
         << QStringLiteral("</Window>");
    return lines(list);
}

QString nativeWindow(const QString &id, const QString &title)
{
    QJsonObject properties {
        {QStringLiteral("text"), title},
        {QStringLiteral("width"), 640},
        {QStringLiteral("height"), 480},
        {QStringLiteral("backColor"), QStringLiteral("#202020")},
        {QStringLiteral("titleBarColor"), QStringLiteral("#2d2d30")},
        {QStringLiteral("borderless"), true},
        {QStringLiteral("borderResizable"), true},
    };
    QJsonObject window {
        {QStringLiteral("id"), id},         {QStringLiteral("originalName"), id},
        {QStringLiteral("_zqwin_type"), 0}, {QStringLiteral("x"), 10},
        {QStringLiteral("y"), 10},          {QStringLiteral("width"), 640},
        {QStringLiteral("height"), 480},    {QStringLiteral("properties"), properties},
    };
    QJsonObject file {
        {QStringLiteral("format"), QStringLiteral("zqwin")},
        {QStringLiteral("version"), QStringLiteral("1.0")},
        {QStringLiteral("components"), QJsonArray {window}},
    };
    return QString::fromUtf8(QJsonDocument(file).toJson(QJsonDocument::Indented));
}

QString legacyWindow(const QString &name, const QString &title, bool isMain, int width, int height)
{
    const QString n = jsonStringBody(name);
    return lines({
        QStringLiteral("{"),
        QStringLiteral("    \"canvas_width\": 800,"),
        QStringLiteral("    \"canvas_height\": 600,"),
        QStringLiteral("    \"components\": ["),
        QStringLiteral("        {"),
        QStringLiteral("            \"id\": \"%1\",").arg(n),
        QStringLiteral("            \"originalName\": \"%1\",").arg(n),
        QStringLiteral("            \"type\": 0,"),
        QStringLiteral("            \"x\": 10,"),
        QStringLiteral("            \"y\": 10,"),
        QStringLiteral("            \"width\": %1,").arg(width),
        QStringLiteral("            \"height\": %1,").arg(height),
        QStringLiteral("            \"locked\": false,"),
        QStringLiteral("            \"properties\": {"),
        QStringLiteral("                \"name\": \"%1\",").arg(n),
        QStringLiteral("                \"text\": \"%1\",").arg(jsonStringBody(title)),
        QStringLiteral("                \"isMainWindow\": %1,")
            .arg(isMain ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("                \"visible\": true,"),
        QStringLiteral("                \"enabled\": true,"),
        QStringLiteral("                \"resizable\": true,"),
        QStringLiteral("                \"minimizeBox\": true,"),
        QStringLiteral("                \"maximizeBox\": true,"),
        QStringLiteral("                \"showInTaskbar\": true,"),
        QStringLiteral("                \"topMost\": false,"),
        QStringLiteral("                \"opacity\": 100,"),
        QStringLiteral("                \"startPosition\": \"居中\","),
        QStringLiteral("                \"windowState\": \"正常\""),
        QStringLiteral("            },"),
        QStringLiteral("            \"eventHandlers\": {}"),
        QStringLiteral("        }"),
        QStringLiteral("    ]"),
        QStringLiteral("}"),
    });
}

QString designTemplate(const QString &uiBackend, const QString &windowName, const QString &title,
                       bool isMain)
{
    if (uiBackend == QLatin1String("d2dwin"))
        return direct2dWindow(title);
    if (uiBackend == QLatin1String("dezu"))
        return duilibWindow(title, isMain);
    if (uiBackend == QLatin1String("zqwin"))
        return nativeWindow(windowName, title);
    return isMain ? legacyWindow(windowName, title, true, 640, 480)
                  : legacyWindow(windowName, title, false, 400, 300);
}

} // namespace

QString globalsSourceTemplate(const QString &uiBackend)
{
    return lines({
        separatorLine(),
        QStringLiteral("// 全局变量文件 - 自动引用，无需手动导入"),
        QStringLiteral("// 在此文件中定义的变量可在所有源文件中使用"),
        separatorLine(),
        QString(),
        isPlainWin32(uiBackend) ? QStringLiteral("// 示例: 整数 计数 = 0")
                                : QStringLiteral("// 示例: 全局 整数 全局计数 = 0"),
        QString(),
    });
}

QString constantsSourceTemplate(const QString &uiBackend)
{
    const bool plain = isPlainWin32(uiBackend);
    return lines({
        separatorLine(),
        QStringLiteral("// 全局常量文件 - 自动引用，无需手动导入"),
        plain ? QStringLiteral("// 在此文件中定义的常量，在其它 .zc 源文件中须使用 #常量名 引用")
              : QStringLiteral("// 在此文件中定义的常量可在所有源文件中使用"),
        separatorLine(),
        QString(),
        plain ? QStringLiteral("// 示例: 文本 版本号 = \"1.0.0\"   // 其它文件中写作 输出(#版本号)")
              : QStringLiteral("// 示例: 常量 文本 版本号 = \"1.0.0\""),
        QString(),
    });
}

QString mainSourceTemplate(const QString &projectName, const QDateTime &created)
{
    return lines({
        QStringLiteral("// %1 - 主程序").arg(projectName),
        QStringLiteral("// 创建时间: %1")
            .arg(created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
        QString(),
    });
}

QString mainWindowDesignTemplate(const QString &uiBackend, const QString &projectName)
{
    return designTemplate(uiBackend, QStringLiteral("主窗口"), projectName, true);
}

QString windowDesignTemplate(const QString &uiBackend, const QString &windowName)
{
    return designTemplate(uiBackend, windowName, windowName, false);
}

QString uiFileDesignTemplate(const QString &name)
{
    return legacyWindow(name + QStringLiteral("窗口"), name, false, 640, 480);
}

QString uiFileCodeTemplate(const QString &name)
{
    return lines({
        separatorLine(),
        QStringLiteral("// %1 - 界面代码文件").arg(name),
        QStringLiteral("// 对应界面文件: %1.zui").arg(name),
        separatorLine(),
        QString(),
    });
}

QString windowCodeTemplate(const QString &windowName)
{
    return lines({
        QStringLiteral("// 窗口 \"%1\" 的代码文件").arg(windowName),
        QStringLiteral("// 此文件在编译时会与主代码文件合并"),
        QString(),
        QStringLiteral("// 窗口创建完毕事件"),
        QStringLiteral("函数 %1.创建完毕() {").arg(windowName),
        QStringLiteral("    // 在这里编写窗口加载后的初始化代码"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("// 在这里添加窗口 \"%1\" 的其他事件和函数").arg(windowName),
        QStringLiteral("// 例如:"),
        QStringLiteral("// 函数 %1.按钮1.单击() {").arg(windowName),
        QStringLiteral("//     弹窗(\"点击了按钮\")"),
        QStringLiteral("// }"),
    });
}

namespace {

QStringList codeFileHeadLines(const QString &fileName, const QDateTime &created)
{
    return {
        separatorLine(),
        QStringLiteral("// %1").arg(fileName.section(QLatin1Char('.'), 0, 0)),
        QStringLiteral("// 创建时间: %1")
            .arg(created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
    };
}

} // namespace

QString singleFileProgramTemplate()
{
    return lines({
        QStringLiteral("// 新建 Z++ 文件"),
        QString(),
        QStringLiteral("函数 主函数() 整数 {"),
        QStringLiteral("    输出(\"你好，世界！\")"),
        QStringLiteral("    返回(0)"),
        QStringLiteral("}"),
    });
}

QString codeFileHeaderTemplate(const QString &fileName, const QDateTime &created)
{
    return lines(codeFileHeadLines(fileName, created) << separatorLine() << QString());
}

QString projectCodeFileTemplate(const QString &fileName, const QDateTime &created)
{
    QStringList list = codeFileHeadLines(fileName, created);
    if (fileName.endsWith(QLatin1String(".zpi"), Qt::CaseInsensitive)) {
        list << QStringLiteral("// .zpi 文件：声明可在 .zc 中直接调用的 WinAPI 函数")
             << QStringLiteral("// 写法示例（末尾不用写分号；支持多行）：")
             << QStringLiteral("// HWND FindWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName)")
             << QStringLiteral("// BOOL ShowWindow(HWND hWnd, INT nCmdShow)");
    } else if (fileName.endsWith(QLatin1String(".zt"), Qt::CaseInsensitive)) {
        list << QStringLiteral("// .zt 文件：定义项目自定义类型，编译时会自动合并")
             << QStringLiteral("// 可在这里编写类型声明");
    } else {
        list << QStringLiteral("// 此文件会自动引入到项目中，可直接调用其中的函数")
             << QStringLiteral("// 在这里定义你的函数") << QStringLiteral("// 函数 示例函数() {")
             << QStringLiteral("//     输出(\"这是一个示例函数\")") << QStringLiteral("// }");
    }
    return lines(list << separatorLine() << QString());
}

QString classFileTemplate(const QString &className)
{
    return lines({
                     separatorLine(),
                     QStringLiteral("// 自定义类示例：类定义 + 构造函数 + 方法 + 使用"),
                     separatorLine(),
                     QString(),
                     QStringLiteral("类 %1 {"),
                     QStringLiteral("    // 成员变量（属性）"),
                     QStringLiteral("    属性 文本 姓名"),
                     QStringLiteral("    属性 整数 年龄 = 0"),
                     QString(),
                     QStringLiteral("    // 构造函数：用于初始化对象"),
                     QStringLiteral("    方法 构造(文本 名, 整数 岁) {"),
                     QStringLiteral("        姓名 = 名"),
                     QStringLiteral("        年龄 = 岁"),
                     QStringLiteral("    }"),
                     QString(),
                     QStringLiteral("    // 普通方法：返回简介文本"),
                     QStringLiteral("    方法 取简介() 返回 文本 {"),
                     QStringLiteral("        返回 \"姓名：\" + 姓名 + \"，年龄：\" + 到文本(年龄)"),
                     QStringLiteral("    }"),
                     QStringLiteral("}"),
                     QString(),
                     QStringLiteral("// 程序入口：演示如何创建并使用自定义类对象"),
                     QStringLiteral("函数 主函数() 整数 {"),
                     QStringLiteral("    %1 对象1 = %1(\"张三\", 25)"),
                     QStringLiteral("    输出(对象1.取简介())"),
                     QStringLiteral("    返回(0)"),
                     QStringLiteral("}"),
                 })
        .arg(className);
}

} // namespace ZQ
