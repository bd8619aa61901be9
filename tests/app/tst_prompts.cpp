/*
 * Exercises the question boxes and input dialogs behind ZQ::prompts() in two ways. The qt tests
 * open real modal dialogs: a callback is registered with whenModalShows first, the blocking call
 * follows, and the callback inspects the dialog and ends it so that the call can return. The
 * scripted tests create a ScriptedPromptService, which answers ZQ::prompts() from queued answers
 * for as long as it lives and records what was asked. A failed check inside a callback leaves only
 * that callback, so the outcome is checked once more after the call.
 */
#include "appicon.h"
#include "modalwait.h"
#include "prompts.h"
#include "scriptedpromptservice.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using ZQTest::ScriptedPromptService;

namespace {

// Sorted, so that a comparison does not depend on the order in which the box holds its buttons.
// The expected list must be in the same code-unit order.
QStringList buttonTexts(const QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *button : box->buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

} // namespace

class TestPrompts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, before the first test. A slot whose name ends in _data
    // fills the rows for the slot named without that ending and is not run as a test itself.
    void initTestCase();
    void qtSaveDiscardCancelBox_data();
    void qtSaveDiscardCancelBox();
    void qtYesNoBox_data();
    void qtYesNoBox();
    void qtTextInput();
    void qtIntInput();
    void qtBoxWithInformativeText();
    void scriptedServiceAnswersAndRecords();
    void scriptedServiceFailsOnUnexpectedQuestion();
    void scriptedServiceFailsOnUnusedAnswer();
    void scriptedIntInput();
};

// The icon goes on the application because a widget without a window icon of its own reports the
// application's; the windowIcon() check in qtSaveDiscardCancelBox builds on that.
void TestPrompts::initTestCase()
{
    QApplication::setWindowIcon(ZQ::applicationIcon());
}

void TestPrompts::qtSaveDiscardCancelBox_data()
{
    // The single-save box and the save-all box of the closing commands.
    QTest::addColumn<bool>("saveAll");
    QTest::addColumn<QString>("press"); // "" closes the box by its close button
    QTest::addColumn<int>("expected");
    // Each text is paired with the standard button expected back, so a label attached to the wrong
    // button fails its row: 不保存 must return Discard. Closing the box must read as Cancel, not as
    // the default save.
    QTest::newRow("save") << false << "保存" << int(QMessageBox::Save);
    QTest::newRow("discard") << false << "不保存" << int(QMessageBox::Discard);
    QTest::newRow("cancel") << false << "取消" << int(QMessageBox::Cancel);
    QTest::newRow("closed") << false << "" << int(QMessageBox::Cancel);
    QTest::newRow("save all") << true << "全部保存" << int(QMessageBox::SaveAll);
    QTest::newRow("save all: discard") << true << "不保存" << int(QMessageBox::Discard);
    QTest::newRow("save all: cancel") << true << "取消" << int(QMessageBox::Cancel);
    QTest::newRow("save all: closed") << true << "" << int(QMessageBox::Cancel);
}

void TestPrompts::qtSaveDiscardCancelBox()
{
    QFETCH(bool, saveAll);
    QFETCH(QString, press);
    QFETCH(int, expected);
    const QString saveText = saveAll ? QStringLiteral("全部保存") : QStringLiteral("保存");
    // Shows that a box really appeared; without this flag an answer returned with no box on screen
    // could pass the row.
    bool seen = false;
    // Registered before asking, because the ask functions block until the box is gone. Capturing
    // locals by reference works for the same reason: they outlive the callback while the call is
    // blocked.
    ZQTest::whenModalShows([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        seen = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("保存更改"));
        QCOMPARE(box->text(), QStringLiteral("是否保存更改?"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QStringList texts {QStringLiteral("不保存"), saveText, QStringLiteral("取消")};
        texts.sort();
        QCOMPARE(buttonTexts(box), texts);
        QCOMPARE(box->defaultButton()->text(), saveText);
        QVERIFY(!box->windowIcon().isNull());
        if (press.isEmpty()) {
            box->close();
            return;
        }
        // Clicks by visible text rather than by standard button, which ties the label to the
        // returned value. The three labels differ, so at most one button matches.
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == press)
                button->click();
        }
    });
    const QString title = QStringLiteral("保存更改");
    const QString text = QStringLiteral("是否保存更改?");
    const int answer = saveAll ? ZQ::askSaveAllDiscardCancel(nullptr, title, text)
                               : ZQ::askSaveDiscardCancel(nullptr, title, text);
    QVERIFY(seen);
    QCOMPARE(answer, expected);
}

void TestPrompts::qtYesNoBox_data()
{
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<bool>("close");
    QTest::addColumn<int>("expected");
    // The rows named Enter click the default button from code; no key event is sent. The closed
    // row makes Yes the default and still expects No, so closing cannot pass for accepting the
    // default.
    QTest::newRow("default no, Enter") << int(QMessageBox::No) << false << int(QMessageBox::No);
    QTest::newRow("default yes, Enter") << int(QMessageBox::Yes) << false << int(QMessageBox::Yes);
    QTest::newRow("closed") << int(QMessageBox::Yes) << true << int(QMessageBox::No);
}

void TestPrompts::qtYesNoBox()
{
    QFETCH(int, defaultButton);
    QFETCH(bool, close);
    QFETCH(int, expected);
    ZQTest::whenModalShows([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        // 否 (U+5426) sorts before 是 (U+662F), so this literal is already in the order that
        // buttonTexts returns.
        QCOMPARE(buttonTexts(box), (QStringList {QStringLiteral("否"), QStringLiteral("是")}));
        if (close)
            box->close();
        else
            box->defaultButton()->click();
    });
    QCOMPARE(int(ZQ::askYesNoQuestion(nullptr, QStringLiteral("确认清空"),
                                      QStringLiteral("确定要清空所有最近项目记录吗？"),
                                      QMessageBox::StandardButton(defaultButton))),
             expected);
}

void TestPrompts::qtBoxWithInformativeText()
{
    // A long help text: plain (its Markdown marks and <tags> shown as they are), selectable,
    // in a box the requested size at least, even though QMessageBox sizes itself on showing.
    const QString help = QStringLiteral("**粗体** <b>不是标签</b>\n- 第二行");
    // Filled inside the callback, while the box is on screen and has its final size, and judged
    // after messageBox has returned.
    QSize shown;
    ZQTest::whenModalShows([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        QCOMPARE(box->informativeText(), help);
        // This is the object name Qt itself gives the informative text label inside QMessageBox,
        // not a name set by the application.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(box->styleSheet(), QStringLiteral("QLabel { color: #333333; }"));
        // The single number in the request becomes the margin on all four sides.
        QCOMPARE(box->layout()->contentsMargins(), QMargins(20, 20, 20, 20));
        shown = box->size();
        box->button(QMessageBox::Ok)->click();
    });
    ZQ::MessageBoxRequest request;
    request.title = QStringLiteral("说明");
    request.text = QStringLiteral("格式说明");
    request.informativeText = help;
    request.styleSheet = QStringLiteral("QLabel { color: #333333; }");
    request.margins = 20;
    request.minimumSize = QSize(600, 500);
    // The request sets no buttons, yet an Ok button is expected; the callback needs it to end the
    // box.
    QCOMPARE(ZQ::prompts().messageBox(nullptr, request), QMessageBox::Ok);
    // Both sizes are lower bounds: 620 x 500 passes and 599 x 500 fails. The message prints the
    // size that was found.
    QVERIFY2(shown.width() >= 600 && shown.height() >= 500,
             qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
}

// Covers both ways out of the text dialog. Accepting returns true and hands back the edited text;
// rejecting returns false and must leave the caller's string alone.
void TestPrompts::qtTextInput()
{
    ZQTest::whenModalShows([](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->labelText(), QStringLiteral("请输入文件名（不需要扩展名）："));
        // Read before it is overwritten, so this proves that the request's text was the starting
        // value.
        QCOMPARE(dialog->textValue(), QStringLiteral("未命名"));
        dialog->setTextValue(QStringLiteral("模块一"));
        dialog->accept();
    });
    ZQ::TextInputRequest request;
    request.title = QStringLiteral("保存文件");
    request.label = QStringLiteral("请输入文件名（不需要扩展名）：");
    request.text = QStringLiteral("未命名");
    QString answer;
    QVERIFY(ZQ::prompts().getText(nullptr, request, &answer));
    QCOMPARE(answer, QStringLiteral("模块一"));

    ZQTest::whenModalShows([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    // A marker that differs from the starting text and from the first answer, so a write on cancel
    // would show.
    answer = QStringLiteral("kept");
    QVERIFY(!ZQ::prompts().getText(nullptr, request, &answer));
    QCOMPARE(answer, QStringLiteral("kept"));
}

void TestPrompts::qtIntInput()
{
    ZQTest::whenModalShows([](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("转到行"));
        QCOMPARE(dialog->labelText(), QStringLiteral("行号:"));
        QCOMPARE(dialog->intValue(), 1);
        QCOMPARE(dialog->intMinimum(), 1);
        QCOMPARE(dialog->intMaximum(), 7);
        // QInputDialog clamps to its range, so the number must lie within 1 to 7 to come back
        // unchanged.
        dialog->setIntValue(5);
        dialog->accept();
    });
    ZQ::IntInputRequest request;
    request.title = QStringLiteral("转到行");
    request.label = QStringLiteral("行号:");
    request.value = 1;
    request.minimum = 1;
    request.maximum = 7;
    int answer = 0;
    QVERIFY(ZQ::prompts().getInt(nullptr, request, &answer));
    QCOMPARE(answer, 5);

    ZQTest::whenModalShows([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    // 99 lies outside the range and can survive only if a cancelled getInt writes nothing.
    answer = 99;
    QVERIFY(!ZQ::prompts().getInt(nullptr, request, &answer));
    QCOMPARE(answer, 99);
}

// Answers are used up in the order they were queued: first the 3, then the cancel, which returns
// false and leaves the 3 in place.
void TestPrompts::scriptedIntInput()
{
    ScriptedPromptService script;
    script.answerInt(3);
    script.cancelInt();
    ZQ::IntInputRequest request;
    request.title = QStringLiteral("转到行");
    request.label = QStringLiteral("行号:");
    request.value = 1;
    request.minimum = 1;
    request.maximum = 4;
    int answer = 0;
    QVERIFY(ZQ::prompts().getInt(nullptr, request, &answer));
    QCOMPARE(answer, 3);
    QVERIFY(!ZQ::prompts().getInt(nullptr, request, &answer));
    QCOMPARE(answer, 3);
    const ScriptedPromptService::Question asked = script.questions().constFirst();
    QCOMPARE(asked.kind, ScriptedPromptService::Kind::Integer);
    // The record keeps the starting value as text, hence a string for the number 1.
    QCOMPARE(asked.initial, QStringLiteral("1"));
    QCOMPARE(asked.minimum, 1);
    QCOMPARE(asked.maximum, 4);
    // The request above sets no step, so 1 is the expected default.
    QCOMPARE(asked.step, 1);

    // A number the spin box would not offer is a fault of the script.
    script.answerInt(5);
    // Qt Test applies this to the next check, which is the one the service fails inside getInt.
    // The QVERIFY below must then pass on its own: a refused number reads as a cancel, and answer
    // keeps its 3.
    QEXPECT_FAIL("", "5 is outside 1 to 4", Continue);
    QVERIFY(!ZQ::prompts().getInt(nullptr, request, &answer));
    QCOMPARE(answer, 3);
}

void TestPrompts::scriptedServiceAnswersAndRecords()
{
    ScriptedPromptService script;
    // Box and text answers go into one sequence, so the questions below have to come in the same
    // order and be of the same kinds.
    script.answerButton(QMessageBox::Discard);
    script.answerText(QStringLiteral("新名字"));
    QCOMPARE(ZQ::askSaveDiscardCancel(nullptr, QStringLiteral("保存更改"),
                                      QStringLiteral("项目有未保存的更改。\n是否保存?")),
             int(QMessageBox::Discard));
    ZQ::TextInputRequest request;
    request.title = QStringLiteral("重命名");
    request.label = QStringLiteral("新名称：");
    request.text = QStringLiteral("旧名字");
    QString answer;
    QVERIFY(ZQ::prompts().getText(nullptr, request, &answer));
    QCOMPARE(answer, QStringLiteral("新名字"));

    const QList<ScriptedPromptService::Question> asked = script.questions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].kind, ScriptedPromptService::Kind::MessageBox);
    QCOMPARE(asked[0].title, QStringLiteral("保存更改"));
    QCOMPARE(asked[0].text, QStringLiteral("项目有未保存的更改。\n是否保存?"));
    // From here the record shows what askSaveDiscardCancel adds by itself, as the caller passed
    // only a title and a text.
    QCOMPARE(asked[0].buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(asked[0].defaultButton, QMessageBox::Save);
    QCOMPARE(asked[0].buttonTexts.value(QMessageBox::Discard), QStringLiteral("不保存"));
    QCOMPARE(asked[1].kind, ScriptedPromptService::Kind::Text);
    QCOMPARE(asked[1].text, QStringLiteral("新名称："));
    QCOMPARE(asked[1].initial, QStringLiteral("旧名字"));
    QCOMPARE(script.pendingAnswers(), 0);
}

void TestPrompts::scriptedServiceFailsOnUnexpectedQuestion()
{
    ScriptedPromptService script;
    script.answerText(QStringLiteral("x"));
    // A yes/no box where the script expects text input is a failure of the test; the box
    // reads as closed.
    QEXPECT_FAIL("", "the script expects text input, not a box", Continue);
    const QMessageBox::StandardButton answer = ZQ::askYesNoQuestion(
        nullptr, QStringLiteral("打开文件"), QStringLiteral("是否打开？"), QMessageBox::Yes);
    // No is returned although Yes is the default, so the mismatch cannot be taken for a
    // confirmation.
    QCOMPARE(answer, QMessageBox::No);
    // The unexpected question is still recorded, but it does not use up the queued text, which the
    // getText below receives.
    QCOMPARE(script.questions().size(), 1);
    QString text;
    QVERIFY(ZQ::prompts().getText(nullptr, ZQ::TextInputRequest(), &text));
    QCOMPARE(text, QStringLiteral("x"));
}

void TestPrompts::scriptedServiceFailsOnUnusedAnswer()
{
    {
        // The inner scope matters: the unused answer is reported when script is destroyed at the
        // closing brace, so the expected failure has to be announced before that.
        ScriptedPromptService script;
        script.answerButton(QMessageBox::Yes);
        QEXPECT_FAIL("", "the box the script expects is never asked", Continue);
    }
    // Leaving restores Qt's own dialogs.
    ZQTest::whenModalShows([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    // Yes is the default here, so No shows that a real box opened and was rejected by the
    // callback.
    QCOMPARE(
        ZQ::askYesNoQuestion(nullptr, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Yes),
        QMessageBox::No);
}

// Supplies main(), which creates the QApplication that the dialogs need. The moc output is
// included below it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
