// The typed editors of the legacy property panel: what each shows from its schema row, what it
// emits for typed and chosen values, and the dialogs it asks through the prompt service.

#include "propertyeditors.h"
#include "scriptedpromptservice.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// The name is fixed so that a test can recognise it as the first argument of valueChanged. Limits
// are not set here; a test that needs one sets it on the result.
PropertyDefinition row(PropertyType type, QVariant defaultValue = QVariant(),
                       QStringList options = QStringList())
{
    PropertyDefinition d;
    d.name = QStringLiteral("key");
    d.type = int(type);
    d.defaultValue = defaultValue;
    d.options = options;
    return d;
}

// The tool tip is what tells an editor's buttons apart. Callers use the result unchecked, so the
// texts passed in must match the editors' exactly.
QPushButton *buttonWithTip(QWidget *editor, const QString &tip)
{
    for (QPushButton *button : editor->findChildren<QPushButton *>()) {
        if (button->toolTip() == tip)
            return button;
    }
    return nullptr;
}

} // namespace

// Each test builds an editor from a schema row, acts on its child widgets or through setValue(),
// and reads the outcome from valueChanged and value(). No state is kept between tests.
class TestLegacyEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<QVariant>(); }
    void editorPerType_data();
    void editorPerType();
    void colourText_data();
    void colourText();
    void colourClear_data();
    void colourClear();
    void colourDialog();
    void intEmptyTextEmitsZero();
    void fontSize();
    void enumUnknownTextIsSilent();
    void fileClearEmitsOnce();
    void fileAndFontDialogs();
    void wheelOnUnfocusedComboPassesOn();
};

void TestLegacyEditors::editorPerType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("className");
    QTest::newRow("string") << int(PropertyType::String) << "StringPropertyEditor";
    QTest::newRow("int") << int(PropertyType::Int) << "IntPropertyEditor";
    QTest::newRow("color") << int(PropertyType::Color) << "ColorPropertyEditor";
    QTest::newRow("enum") << int(PropertyType::Enum) << "EnumPropertyEditor";
    QTest::newRow("file") << int(PropertyType::File) << "FilePropertyEditor";
    // Codes without an editor of their own fall back to the text editor, so create() still returns
    // a usable widget.
    QTest::newRow("code 11") << 11 << "StringPropertyEditor";
    QTest::newRow("code 40") << 40 << "StringPropertyEditor";
}

void TestLegacyEditors::editorPerType()
{
    QFETCH(int, type);
    QFETCH(QString, className);
    PropertyDefinition d = row(PropertyType::String);
    // Set as a number, because a code such as 40 comes from the data row and need not be a named
    // PropertyType.
    d.type = type;
    std::unique_ptr<PropertyEditorWidget> editor(PropertyEditorWidget::create(d));
    // The meta object gives the class actually created, although the pointer is of the base type.
    QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), className);
}

void TestLegacyEditors::colourText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("emitted"); // invalid: nothing emitted
    // Half-typed colours: two or five digits are no complete form, so typing towards #123456
    // passes through them without a signal.
    QTest::newRow("#12") << "#12" << QColor();
    QTest::newRow("#12345") << "#12345" << QColor();
    // In the short form each digit is doubled: 1, 2, 3 become 0x11, 0x22, 0x33.
    QTest::newRow("#123") << "#123" << QColor(0x11, 0x22, 0x33);
    QTest::newRow("#123456") << "#123456" << QColor(0x12, 0x34, 0x56);
    QTest::newRow("name") << "red" << QColor(255, 0, 0);
}

void TestLegacyEditors::colourText()
{
    QFETCH(QString, text);
    QFETCH(QColor, emitted);
    ColorPropertyEditor editor(row(PropertyType::Color));
    QSignalSpy spy(&editor, &PropertyEditorWidget::valueChanged);
    // setText() raises the line edit's textChanged just as typing does.
    editor.findChild<QLineEdit *>()->setText(text);
    if (!emitted.isValid()) {
        QCOMPARE(spy.count(), 0);
        // Text that is no colour leaves the value where it was, at the white the editor starts
        // with.
        QCOMPARE(editor.value().value<QColor>(), QColor(Qt::white));
        return;
    }
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("key"));
    QCOMPARE(spy.at(0).at(1).value<QColor>(), emitted);
    // The button's face is built from QColor::name(), so the text "red" shows up as #ff0000.
    QCOMPARE(buttonWithTip(&editor, QStringLiteral("选择颜色"))->styleSheet(),
             QStringLiteral("background-color: %1;").arg(emitted.name()));
}

void TestLegacyEditors::colourClear_data()
{
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");
    // A default may be stored as text or as a QColor. Both are shown in the lower case form of
    // name(), which turns #FF0000 into #ff0000.
    QTest::newRow("text default") << QVariant(QStringLiteral("#FF0000")) << "#ff0000"
                                  << "background-color: #ff0000;";
    QTest::newRow("colour default") << QVariant(QColor(242, 242, 242)) << "#f2f2f2"
                                    << "background-color: #f2f2f2;";
    // Without a default the text is empty and the button gets a neutral grey, while the emitted
    // colour is invalid.
    QTest::newRow("no default") << QVariant() << ""
                                << "background-color: #f0f0f0;";
}

void TestLegacyEditors::colourClear()
{
    QFETCH(QVariant, defaultValue);
    QFETCH(QString, text);
    QFETCH(QString, face);
    ColorPropertyEditor editor(row(PropertyType::Color, defaultValue));
    auto *edit = editor.findChild<QLineEdit *>();
    QVERIFY(edit->text().isEmpty()); // the default is not shown at construction
    QCOMPARE(buttonWithTip(&editor, QStringLiteral("选择颜色"))->styleSheet(),
             QStringLiteral("background-color: #ffffff;"));
    // A value different from all the defaults, so that clearing has a visible effect in each row.
    editor.setValue(QColor(Qt::blue));
    QSignalSpy spy(&editor, &PropertyEditorWidget::valueChanged);
    // Clearing means going back to the row's default, not to an empty value.
    buttonWithTip(&editor, QStringLiteral("清除颜色"))->click();
    QCOMPARE(edit->text(), text);
    QCOMPARE(buttonWithTip(&editor, QStringLiteral("选择颜色"))->styleSheet(), face);
    // How many signals one click raises is left open; the last one has to carry the final value.
    QVERIFY(spy.count() >= 1);
    const QColor last = spy.last().at(1).value<QColor>();
    QCOMPARE(last.isValid(), !text.isEmpty());
    if (last.isValid())
        QCOMPARE(last.name(), text);
}

void TestLegacyEditors::colourDialog()
{
    // The editor is given no pointer to the service; creating the service before the click is what
    // lets it answer. Answers are used in the order they were queued.
    ZQTest::ScriptedPromptService prompts;
    prompts.answerColour(QColor(1, 2, 3));
    prompts.answerColour(QColor()); // cancelled
    ColorPropertyEditor editor(row(PropertyType::Color));
    QSignalSpy spy(&editor, &PropertyEditorWidget::valueChanged);
    buttonWithTip(&editor, QStringLiteral("选择颜色"))->click();
    QCOMPARE(editor.value().value<QColor>(), QColor(1, 2, 3));
    QCOMPARE(editor.findChild<QLineEdit *>()->text(), QStringLiteral("#010203"));
    QCOMPARE(spy.last().at(1).value<QColor>(), QColor(1, 2, 3));
    // A count taken now, since choosing a colour may emit more than once. The cancelled second
    // dialog must add nothing to it.
    const int emitted = spy.count();
    buttonWithTip(&editor, QStringLiteral("选择颜色"))->click();
    QCOMPARE(spy.count(), emitted);
    QCOMPARE(editor.value().value<QColor>(), QColor(1, 2, 3));
    // Shows that the second click did ask: the silence comes from the cancelled answer, not from a
    // dialog that was not opened.
    QCOMPARE(prompts.questions().size(), 2);
    QCOMPARE(prompts.questions().at(0).kind, ZQTest::ScriptedPromptService::Kind::Colour);
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("选择颜色"));
}

void TestLegacyEditors::intEmptyTextEmitsZero()
{
    PropertyDefinition d = row(PropertyType::Int, 5);
    // The minimum does not hold back the signal: an empty text is sent as 0 although the row
    // starts at 1.
    d.minValue = 1;
    IntPropertyEditor editor(d);
    auto *edit = editor.findChild<QLineEdit *>();
    QCOMPARE(edit->text(), QStringLiteral("5"));
    int pos = 0;
    // validate() takes its text by non-const reference, so the samples must be variables. The
    // upper limit lies at 99999.
    QString big = QStringLiteral("99999"), tooBig = QStringLiteral("100000");
    QCOMPARE(edit->validator()->validate(big, pos), QValidator::Acceptable);
    QVERIFY(edit->validator()->validate(tooBig, pos) != QValidator::Acceptable);
    QSignalSpy spy(&editor, &PropertyEditorWidget::valueChanged);
    edit->clear();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1), QVariant(0));
}

void TestLegacyEditors::fontSize()
{
    FontSizePropertyEditor editor(row(PropertyType::FontSize));
    auto *combo = editor.findChild<QComboBox *>();
    // The row has no default, so 9 is the editor's own starting size.
    QCOMPARE(combo->currentText(), QStringLiteral("9"));
    QStringList sizes;
    for (int i = 0; i < combo->count(); ++i)
        sizes << combo->itemText(i);
    QCOMPARE(sizes.join(QLatin1Char(' ')),
             QStringLiteral("6 7 8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72"));
    QSignalSpy spy(&editor, &PropertyEditorWidget::valueChanged);
    // 0 is no usable size and is swallowed. 15 is missing from the list but goes out: the list
    // offers sizes and does not limit them.
    combo->setEditText(QStringLiteral("0"));
    QCOMPARE(spy.count(), 0);
    combo->setEditText(QStringLiteral("15"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1), QVariant(15));
}

void TestLegacyEditors::enumUnknownTextIsSilent()
{
    EnumPropertyEditor editor(
        row(PropertyType::Enum, QStringLiteral("居中"), {"上", "居中", "下"}));
    QCOMPARE(editor.value().toString(), QStringLiteral("上")); // the default is the panel's to show
    QSignalSpy spy(&editor, &PropertyEditorWidget::valueChanged);
    // A text outside the options changes neither the choice nor the listeners' state.
    editor.setValue(QStringLiteral("左"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(editor.value().toString(), QStringLiteral("上"));
    editor.setValue(QStringLiteral("下"));
    // setValue() emits like a choice by the user when the entry really changes.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("下"));
}

void TestLegacyEditors::fileClearEmitsOnce()
{
    FilePropertyEditor editor(row(PropertyType::File, QStringLiteral("a.ico")));
    QSignalSpy spy(&editor, &PropertyEditorWidget::valueChanged);
    buttonWithTip(&editor, QStringLiteral("清除"))->click();
    QCOMPARE(spy.count(), 1);
    // The signal carries an empty string, not an invalid QVariant, so a receiver can still read it
    // as a path.
    QCOMPARE(spy.at(0).at(1), QVariant(QString()));
    QVERIFY(editor.value().toString().isEmpty());
}

void TestLegacyEditors::fileAndFontDialogs()
{
    ZQTest::ScriptedPromptService prompts;
    prompts.answerPath(ZQTest::ScriptedPromptService::Kind::OpenFile,
                       QStringLiteral("/p/icon.png"));
    QFont chosen(QStringLiteral("Serif"), 14);
    prompts.answerFont(chosen);
    // Order matters between the two font answers: the first click gets the font, the second the
    // cancel.
    prompts.cancelFont();

    FilePropertyEditor file(row(PropertyType::File, QStringLiteral("old.ico")));
    QSignalSpy fileSpy(&file, &PropertyEditorWidget::valueChanged);
    buttonWithTip(&file, QStringLiteral("浏览选择文件"))->click();
    QCOMPARE(fileSpy.count(), 1);
    QCOMPARE(fileSpy.at(0).at(1).toString(), QStringLiteral("/p/icon.png"));

    FontNamePropertyEditor name(row(PropertyType::FontName));
    // The family shown when the row brings no default.
    QCOMPARE(name.value().toString(), QStringLiteral("宋体"));
    QSignalSpy nameSpy(&name, &PropertyEditorWidget::valueChanged);
    buttonWithTip(&name, QStringLiteral("选择字体"))->click();
    QCOMPARE(name.value().toString(), chosen.family());
    QCOMPARE(nameSpy.last().at(1).toString(), chosen.family());
    const int emitted = nameSpy.count();
    buttonWithTip(&name, QStringLiteral("选择字体"))->click(); // cancelled
    QCOMPARE(nameSpy.count(), emitted);
    name.setValue(QString());
    // An empty name stays empty; the starting family does not come back.
    QVERIFY(name.findChild<QLineEdit *>()->text().isEmpty());

    const auto questions = prompts.questions();
    QCOMPARE(questions.size(), 3);
    QCOMPARE(questions.at(0).title, QStringLiteral("选择文件"));
    // The dialog starts from the value shown, which for this row is its default.
    QCOMPARE(questions.at(0).initial, QStringLiteral("old.ico"));
    QCOMPARE(questions.at(0).filter,
             QStringLiteral("图标文件 (*.ico *.png *.jpg *.bmp);;所有文件 (*.*)"));
    QCOMPARE(questions.at(1).kind, ZQTest::ScriptedPromptService::Kind::Font);
    QCOMPARE(questions.at(1).title, QStringLiteral("选择字体"));
}

void TestLegacyEditors::wheelOnUnfocusedComboPassesOn()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit(&window);
    // Created without a parent; adding it to the layout makes it a child of the window, which
    // deletes it.
    auto *editor = new EnumPropertyEditor(row(PropertyType::Enum, QVariant(), {"a", "b", "c"}));
    layout->addWidget(other);
    layout->addWidget(editor);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QComboBox *combo = editor->comboBox();
    other->setFocus();

    // -120 is one wheel notch downwards, enough to move a combo box that handles it to its next
    // entry.
    QWheelEvent down(QPointF(5, 5), combo->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &down);
    // Left unaccepted, the event can go on to a parent, so scrolling a panel does not change
    // values under the pointer.
    QVERIFY(!down.isAccepted());
    QCOMPARE(combo->currentIndex(), 0);

    combo->setFocus();
    // Focus may arrive only after events have been processed, hence the waiting check.
    QTRY_VERIFY(combo->hasFocus());
    // A new event, since the first one carries the result of its own delivery. The same notch now
    // moves the index from 0 to 1.
    QWheelEvent again(QPointF(5, 5), combo->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &again);
    QCOMPARE(combo->currentIndex(), 1);
}

QTEST_MAIN(TestLegacyEditors)
#include "tst_legacy_editors.moc"
