// The find dialog's keys under a window manager, typed through the X server (xdotool) into
// whichever window has the input focus: Return in the find field, F3 and Shift+F3 while the
// dialog is the active window, and Escape, which hands the activation back to the editor's
// window.

#include "editortestsupport.h"
#include "findreplacedialog.h"

#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Presses keys on the X server, as the keyboard would.
bool pressKeys(const QStringList &keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), QStringList {QStringLiteral("key")} + keys);
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit
        && xdotool.exitCode() == 0;
}

} // namespace

class TestFindReplaceKeys : public QObject
{
    Q_OBJECT

private slots:
    void keysOfTheDialog();
};

void TestFindReplaceKeys::keysOfTheDialog()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL("xdotool is missing");
        QSKIP("xdotool is missing");
    }
    // "ab" at 0, 6 and 12.
    EditorTest::Host host(QStringLiteral("ab x  ab y  ab"));
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    host.setCaret(9);

    FindReplaceDialog dialog(&host.window);
    dialog.setEditor(host.editor);
    dialog.showFindMode();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("findField"));
    QTRY_VERIFY(field->hasFocus());

    QVERIFY(pressKeys({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Return")}));
    QTRY_COMPARE(host.editor->textCursor().selectionStart(), 0);
    QCOMPARE(host.editor->textCursor().selectedText(), QStringLiteral("ab"));
    QCOMPARE(field->text(), QStringLiteral("ab"));
    // The editor took the focus of its own window; the dialog stays the active one.
    QCOMPARE(QApplication::activeWindow(), &dialog);

    QVERIFY(pressKeys({QStringLiteral("F3")}));
    QTRY_COMPARE(host.editor->textCursor().selectionStart(), 6);
    QVERIFY(pressKeys({QStringLiteral("F3")}));
    QTRY_COMPARE(host.editor->textCursor().selectionStart(), 12);
    QVERIFY(pressKeys({QStringLiteral("shift+F3")}));
    QTRY_COMPARE(host.editor->textCursor().selectionStart(), 6);
    QCOMPARE(QApplication::activeWindow(), &dialog);
    // Return stays with the field: it steps on rather than pressing a button.
    QVERIFY(pressKeys({QStringLiteral("Return")}));
    QTRY_COMPARE(host.editor->textCursor().selectionStart(), 12);
    QCOMPARE(host.text(), QStringLiteral("ab x  ab y  ab"));

    QVERIFY(pressKeys({QStringLiteral("Escape")}));
    QTRY_VERIFY(dialog.isHidden());
    QTRY_COMPARE(QApplication::activeWindow(), &host.window);
    QTRY_VERIFY(host.editor->hasFocus());
    QCOMPARE(host.editor->textCursor().selectionStart(), 12);
    QCOMPARE(host.editor->textCursor().selectedText(), QStringLiteral("ab"));

    // Typing now goes to the editor, over the selected match.
    QVERIFY(pressKeys({QStringLiteral("x")}));
    QTRY_COMPARE(host.text(), QStringLiteral("ab x  ab y  x"));
}

QTEST_MAIN(TestFindReplaceKeys)
#include "tst_x11_find_replace.moc"
