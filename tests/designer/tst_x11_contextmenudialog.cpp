// The right-click menu designer on a real display with a window manager: the editor that
// "添加菜单项" opens takes the keyboard, and a click on the image field opens the picker.

#include "menudialogdriver.h"
#include "scriptedpromptservice.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace MenuDialogTest;
using Prompts = ZQTest::ScriptedPromptService;

class TestX11ContextMenuDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }
    void typedHandlerAndImageFieldClick();
};

void TestX11ContextMenuDialog::typedHandlerAndImageFieldClick()
{
    QTemporaryDir project;
    QVERIFY(project.isValid());
    QVERIFY(projectWithOpenImage(project.path()));
    Prompts prompts;
    prompts.answerListItem(0);
    ContextMenuDesignerDialog dialog(project.path(), QStringLiteral("按钮1"), QString(), nullptr,
                                     {QStringLiteral("images/open.png")});
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTreeWidget *menu = tree(&dialog);

    QTest::mouseClick(button(&dialog, QStringLiteral("添加菜单项")), Qt::LeftButton);
    QTreeWidgetItem *row = menu->currentItem();
    QVERIFY(row);
    QLineEdit *editor = cellEditor(menu, row, 2);
    QVERIFY(editor);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
    // What the window system delivers goes to the focus widget.
    editor->selectAll();
    typeText(QApplication::focusWidget(), QStringLiteral("打开"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(row->text(2), QStringLiteral("打开"));
    QCOMPARE(row->data(0, Qt::UserRole).toMap().value(QStringLiteral("handler")).toString(),
             QStringLiteral("打开"));

    QLineEdit *field = sourceEdit(&dialog);
    QCOMPARE(field->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().first().kind, Prompts::Kind::ListItem);
    QCOMPARE(field->text(), QStringLiteral("images/open.png"));
    QCOMPARE(row->text(3), QStringLiteral("images/open.png"));
}

QTEST_MAIN(TestX11ContextMenuDialog)
#include "tst_x11_contextmenudialog.moc"
