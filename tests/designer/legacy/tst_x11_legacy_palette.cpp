// The component palette shown under a window manager and driven by real pointer and keyboard
// input (xdotool through ZQTest::X11Pointer).

#include "palettecases.h"
#include "x11pointer.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using ZQTest::entry;

class TestX11LegacyPalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void doubleClickOnAnEntryEmitsItsKind();
    void clickOnTheBranchOpensACategory();
    void typedLetterFiltersAsOffscreen();

private:
    // The point of an item's row: at its text, or on the branch mark left of it.
    QPoint rowPoint(QTreeWidgetItem *item, bool onBranch) const;

    ToolBox m_palette;
};

void TestX11LegacyPalette::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();
    // Opened before it is shown: a tree ignores double-clicks while it animates an expansion.
    m_palette.categoryItem(QStringLiteral("基础组件"))->setExpanded(true);
    m_palette.resize(280, 700);
    m_palette.show();
    m_palette.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_palette));
}

QPoint TestX11LegacyPalette::rowPoint(QTreeWidgetItem *item, bool onBranch) const
{
    const QRect rect = m_palette.tree()->visualItemRect(item);
    const int indentation = m_palette.tree()->indentation();
    return QPoint(onBranch ? rect.left() - indentation / 2 : rect.left() + 20, rect.center().y());
}

void TestX11LegacyPalette::clickOnTheBranchOpensACategory()
{
    QTreeWidgetItem *containers = m_palette.categoryItem(QStringLiteral("容器组件"));
    QVERIFY(!containers->isExpanded());
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_palette.tree()->viewport(), rowPoint(containers, true)).click();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_VERIFY(containers->isExpanded());
}

void TestX11LegacyPalette::doubleClickOnAnEntryEmitsItsKind()
{
    QTreeWidgetItem *button = entry(m_palette, QStringLiteral("基础组件"), QStringLiteral("按钮"));
    QSignalSpy doubleClicked(&m_palette, &ToolBox::componentDoubleClicked);
    QSignalSpy selected(&m_palette, &ToolBox::componentSelected);
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_palette.tree()->viewport(), rowPoint(button, false)).click(Qt::LeftButton, 2);
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.at(0).at(0).value<ZQ::ComponentType>(), ZQ::Button);
    QVERIFY(selected.count() >= 1); // the clicks before the double-click
    QCOMPARE(selected.at(0).at(0).value<ZQ::ComponentType>(), ZQ::Button);
}

void TestX11LegacyPalette::typedLetterFiltersAsOffscreen()
{
    QLineEdit *search = m_palette.searchEdit();
    ZQTest::X11Pointer pointer;
    pointer.moveTo(search, search->rect().center()).click().type(QStringLiteral("T"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(search->text(), QStringLiteral("T"));
    QVERIFY(search->hasFocus());
    ZQTest::waitForClearButtonFade(m_palette);
    // One letter matches by containment only, and no entry contains a T.
    QCOMPARE(ZQTest::shownEntries(m_palette), QStringList());
}

QTEST_MAIN(TestX11LegacyPalette)
#include "tst_x11_legacy_palette.moc"
