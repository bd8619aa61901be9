// The legacy property panel beside a canvas: its rows per kind, what it writes into an item
// (and what it must not), the name checks with their scripted message boxes, and the container
// links a rename keeps.

#include "canvasfixture.h"
#include "propertyeditor.h"
#include "propertyeditors.h"
#include "scriptedpromptservice.h"
#include "tabwidgetcomponent.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The row labels in layout order.
QStringList rowLabels(const PropertyEditor &panel)
{
    QStringList labels;
    QLayout *rows = panel.findChild<QScrollArea *>()->widget()->layout();
    for (int i = 0; i < rows->count(); ++i) {
        QWidget *row = rows->itemAt(i)->widget();
        if (!row)
            continue;
        const auto texts = row->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        labels << texts.value(0)->text();
    }
    return labels;
}

QLineEdit *nameField(const PropertyEditor &panel)
{
    return qobject_cast<StringPropertyEditor *>(panel.editors().value(QStringLiteral("name")))
        ->lineEdit();
}

QStringList headerTexts(const PropertyEditor &panel)
{
    QStringList texts;
    for (QLabel *label : panel.findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("无") || label->text() == QStringLiteral("None"))
            texts << label->text();
    }
    return texts;
}

struct Fixture
{
    std::unique_ptr<DesignCanvas> canvas = ZQTest::newCanvas();
    PropertyEditor panel;
    Fixture()
    {
        panel.setupUi();
        panel.resize(320, 900);
        panel.show();
    }
};

void typeName(PropertyEditor &panel, const QString &text)
{
    QLineEdit *edit = nameField(panel);
    // Character by character, as typing reports them (key clicks take ASCII only).
    edit->selectAll();
    edit->del();
    for (const QChar c : text)
        edit->insert(QString(c));
}

} // namespace

class TestLegacyPanel : public QObject
{
    Q_OBJECT

private slots:
    void rowsInSchemaOrder();
    void nullShowsNone();
    void enumWithoutKeyShowsDefaultAndWritesNothing();
    void emptyName();
    void duplicateTrimmedName();
    void refusedNames_data();
    void refusedNames();
    void nameCommitsWhenEditingFinishes();
    void renamedContainersKeepMembers();
    void refreshEmitsNothing();
    void deletedComponentLeavesNone();
    void widthEmitsOnce();
};

void TestLegacyPanel::rowsInSchemaOrder()
{
    Fixture f;
    ComponentWidget *label = ZQTest::addAt(*f.canvas, ZQ::Label, QPointF(40, 80));
    f.panel.setComponent(label);
    QCOMPARE(f.panel.editors().size(), 42);
    ComponentWidget *canvasItem = ZQTest::addAt(*f.canvas, ZQ::DrawingCanvas, QPointF(300, 80));
    f.panel.setComponent(canvasItem);
    QCOMPARE(rowLabels(f.panel),
             (QStringList {"名称:", "左边:", "顶边:", "宽度:", "高度:", "可见:", "启用:",
                           "设计右键菜单:", "背景色:", "抗锯齿:"}));

    f.panel.setComponent(ZQTest::mainWindowOf(*f.canvas));
    QVERIFY(f.panel.editors().value(QStringLiteral("x"))->findChild<QLineEdit *>()->isReadOnly());
    QVERIFY(f.panel.editors().value(QStringLiteral("isMainWindow"))->findChild<QCheckBox *>()
                == nullptr
            || !f.panel.editors()
                    .value(QStringLiteral("isMainWindow"))
                    ->findChild<QCheckBox *>()
                    ->isEnabled());
}

void TestLegacyPanel::nullShowsNone()
{
    Fixture f;
    f.panel.setComponent(ZQTest::addAt(*f.canvas, ZQ::Button, QPointF(40, 80)));
    f.panel.setComponent(nullptr);
    QVERIFY(f.panel.editors().isEmpty());
    QCOMPARE(headerTexts(f.panel), (QStringList {"无", "无"}));
    QCOMPARE(f.panel.findChild<QScrollArea *>()->widget()->layout()->count(), 0);
    f.panel.refreshValues();
}

void TestLegacyPanel::enumWithoutKeyShowsDefaultAndWritesNothing()
{
    Fixture f;
    ComponentWidget *box = ZQTest::addAt(*f.canvas, ZQ::TextBox, QPointF(40, 80));
    box->removeProperties({QStringLiteral("verticalAlign")});
    QSignalSpy spy(&f.panel, &PropertyEditor::propertyChanged);
    f.panel.setComponent(box);
    QCOMPARE(f.panel.editors().value(QStringLiteral("verticalAlign"))->value().toString(),
             QStringLiteral("居中"));
    QVERIFY(!box->properties().contains(QStringLiteral("verticalAlign")));
    QCOMPARE(spy.count(), 0);
}

void TestLegacyPanel::emptyName()
{
    Fixture f;
    ComponentWidget *button = ZQTest::addAt(*f.canvas, ZQ::Button, QPointF(40, 80));
    const QString old = button->componentName();
    f.panel.setComponent(button);
    ZQTest::ScriptedPromptService prompts;
    prompts.answerButton(QMessageBox::Ok);
    QLineEdit *edit = nameField(f.panel);
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("名称错误"));
    QCOMPARE(prompts.questions().at(0).text, QStringLiteral("组件名称不能为空！"));
    QCOMPARE(edit->text(), old);
    QCOMPARE(button->componentName(), old);
}

void TestLegacyPanel::duplicateTrimmedName()
{
    Fixture f;
    ComponentWidget *first = ZQTest::addAt(*f.canvas, ZQ::Button, QPointF(40, 80));
    ComponentWidget *second = ZQTest::addAt(*f.canvas, ZQ::Button, QPointF(40, 200));
    const QString old = second->componentName();
    f.panel.setComponent(second);
    ZQTest::ScriptedPromptService prompts;
    prompts.answerButton(QMessageBox::Ok);
    typeName(f.panel, QStringLiteral(" ") + first->componentName() + QStringLiteral(" "));
    QTest::keyClick(nameField(f.panel), Qt::Key_Return);
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("名称冲突"));
    QCOMPARE(
        prompts.questions().at(0).text,
        QStringLiteral("组件名称 \"%1\" 已存在，请使用其他名称！").arg(first->componentName()));
    QCOMPARE(second->componentName(), old);

    // A padded new name is stored trimmed.
    typeName(f.panel, QStringLiteral("  确定按钮 "));
    QTest::keyClick(nameField(f.panel), Qt::Key_Return);
    QCOMPARE(second->componentName(), QStringLiteral("确定按钮"));
    QCOMPARE(second->componentId(), QStringLiteral("确定按钮"));
}

void TestLegacyPanel::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("leading digit") << QStringLiteral("1按钮");
    QTest::newRow("inner blank") << QStringLiteral("a b");
    QTest::newRow("keyword") << QStringLiteral("如果");
    QTest::newRow("declaration word") << QStringLiteral("属性");
    QTest::newRow("hash word") << QStringLiteral("#常量");
    QTest::newRow("operator") << QStringLiteral("a+b");
}

void TestLegacyPanel::refusedNames()
{
    QFETCH(QString, name);
    Fixture f;
    ComponentWidget *button = ZQTest::addAt(*f.canvas, ZQ::Button, QPointF(40, 80));
    const QString old = button->componentName();
    f.panel.setComponent(button);
    QSignalSpy spy(&f.panel, &PropertyEditor::propertyChanged);
    ZQTest::ScriptedPromptService prompts;
    prompts.answerButton(QMessageBox::Ok);
    typeName(f.panel, name);
    QTest::keyClick(nameField(f.panel), Qt::Key_Return);
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().at(0).title, QStringLiteral("名称错误"));
    QCOMPARE(prompts.questions().at(0).text,
             QStringLiteral(
                 "组件名称 \"%1\" "
                 "不是有效的名称：须以字母、下划线或汉字开头，只含字母、数字、下划线和汉字，且"
                 "不能是关键字。")
                 .arg(name));
    QCOMPARE(button->componentName(), old);
    QCOMPARE(nameField(f.panel)->text(), old);
    QCOMPARE(spy.count(), 0);
}

void TestLegacyPanel::nameCommitsWhenEditingFinishes()
{
    Fixture f;
    ComponentWidget *first = ZQTest::addAt(*f.canvas, ZQ::Button, QPointF(40, 80));
    ComponentWidget *second = ZQTest::addAt(*f.canvas, ZQ::Button, QPointF(40, 200));
    QCOMPARE(first->componentName(), QStringLiteral("按钮1"));
    f.panel.setComponent(second);
    QSignalSpy spy(&f.panel, &PropertyEditor::propertyChanged);
    ZQTest::ScriptedPromptService prompts;
    typeName(f.panel, QStringLiteral("按钮12"));
    QCOMPARE(second->componentName(), QStringLiteral("按钮2"));
    QVERIFY(prompts.questions().isEmpty());
    QTest::keyClick(nameField(f.panel), Qt::Key_Return);
    QVERIFY(prompts.questions().isEmpty());
    QCOMPARE(second->componentName(), QStringLiteral("按钮12"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("按钮12"));
}

void TestLegacyPanel::renamedContainersKeepMembers()
{
    Fixture f;
    ComponentWidget *layout = ZQTest::addAt(*f.canvas, ZQ::HorizontalLayout, QPointF(40, 80));
    ComponentWidget *member = ZQTest::addAt(*f.canvas, ZQ::Button, QPointF(400, 80));
    member->setProperty(QStringLiteral("_parentLayout"), layout->componentId());
    auto *tab = qobject_cast<TabWidgetComponent *>(
        ZQTest::addAt(*f.canvas, ZQ::TabWidget, QPointF(40, 300)));
    ComponentWidget *page = ZQTest::addAt(*f.canvas, ZQ::Label, QPointF(60, 380));
    if (page->parentItem() != tab)
        f.canvas->attachToTabPage(page, tab);

    f.panel.setComponent(layout);
    typeName(f.panel, QStringLiteral("工具栏"));
    QTest::keyClick(nameField(f.panel), Qt::Key_Return);
    f.panel.setComponent(tab);
    typeName(f.panel, QStringLiteral("页面组"));
    QTest::keyClick(nameField(f.panel), Qt::Key_Return);

    QCOMPARE(member->getProperty(QStringLiteral("_parentLayout")).toString(),
             QStringLiteral("工具栏"));
    QCOMPARE(page->getProperty(QStringLiteral("_parentTabWidget")).toString(),
             QStringLiteral("页面组"));
    QCOMPARE(tab->pageOf(page), 0);
    // The design file keeps the links under the new ids.
    QVERIFY(f.canvas->saveToJson().contains(QStringLiteral("页面组")));
}

void TestLegacyPanel::refreshEmitsNothing()
{
    Fixture f;
    ComponentWidget *label = ZQTest::addAt(*f.canvas, ZQ::Label, QPointF(40, 80));
    f.panel.setComponent(label);
    QSignalSpy spy(&f.panel, &PropertyEditor::propertyChanged);
    label->setProperty(QStringLiteral("width"), 222);
    f.panel.refreshValues();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.panel.editors().value(QStringLiteral("width"))->value().toInt(), 222);
}

void TestLegacyPanel::deletedComponentLeavesNone()
{
    Fixture f;
    ComponentWidget *button = ZQTest::addAt(*f.canvas, ZQ::Button, QPointF(40, 80));
    f.panel.setComponent(button);
    f.canvas->selectComponent(button, false);
    f.canvas->clearComponents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.panel.component());
    QVERIFY(f.panel.editors().isEmpty());
    QCOMPARE(headerTexts(f.panel), (QStringList {"无", "无"}));
}

void TestLegacyPanel::widthEmitsOnce()
{
    Fixture f;
    ComponentWidget *button = ZQTest::addAt(*f.canvas, ZQ::Button, QPointF(40, 80));
    f.panel.setComponent(button);
    QSignalSpy spy(&f.panel, &PropertyEditor::propertyChanged);
    f.panel.editors().value(QStringLiteral("width"))->setValue(150);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("width"));
    QCOMPARE(spy.at(0).at(1).toInt(), 150);
    QCOMPARE(button->getProperty(QStringLiteral("width")).toInt(), 150);
}

QTEST_MAIN(TestLegacyPanel)
#include "tst_legacy_panel.moc"
