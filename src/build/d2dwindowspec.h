#pragma once

// The main window of a Direct2D ("d2dwin") project as its generated program needs it: read from
// the window file ui/主窗口.xml that the Direct2D designer saves. Only the window and its
// buttons, labels and text boxes are read; the program creates no other kind.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct D2DComponentSpec
{
    // "btn_N", "lbl_N" or "txt_N": N counts the components of the kind in file order from 1.
    QString id;
    QString name; // the element's name, else "按钮N", "标签N" or "文本框N"
    int kind = 0; // 1 button, 2 label, 3 text box (the designer's numbering)
    int x = 0;
    int y = 0; // below the 32-pixel title bar
    int width = 0;
    int height = 0;
    QMap<QString, QString> properties; // every other attribute, "text" among them
};

struct D2DWindowSpec
{
    int width = 800;
    int height = 600;
    QString title = QStringLiteral("高级自绘窗口");
    QString backColor = QStringLiteral("#2D2D30");
    QString titleBarColor = QStringLiteral("#3C3C3C");
    QList<D2DComponentSpec> components;
    // "名称（元素）" of every element of a kind the program does not create, in file order.
    QStringList skippedElements;
};

// Where a window file stopped reading before its end.
struct D2DReadProblem
{
    bool broken = false;
    int line = 0;
    int column = 0;
    QString text; // the XML reader's own text
};

// The window file of the project folder (no trailing separator). A missing file gives the
// defaults. A document broken part-way keeps what came before the error; *problem (when given)
// then says where it broke.
D2DWindowSpec readD2DWindowSpec(const QString &projectPath, D2DReadProblem *problem = nullptr);

// The window file below a project folder.
QString d2dWindowFilePath(const QString &projectPath);
