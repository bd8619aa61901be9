// The build-settings dialog: what it shows for the stored settings and the open project, and
// what it hands back once filled and accepted (the main window's storing is tested with the
// main window).

#include "buildsettingsdialog.h"
#include "projectinfo.h"
#include "settingsdialogtesting.h"
#include "toolchainname.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class TestBuildSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initialValues_data();
    void initialValues();
    void filledAndAccepted();
    void cancelled();
};

void TestBuildSettingsDialog::initialValues_data()
{
    QTest::addColumn<QString>("storedCompiler");
    QTest::addColumn<QString>("storedConfig");
    QTest::addColumn<bool>("hasProject");
    QTest::addColumn<QString>("projectCompiler");
    QTest::addColumn<bool>("projectUnicode");
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<QString>("outputFile");

    QTest::newRow("no project: the stored choices")
        << u("MinGW") << u("debug") << false << QString() << false << u("MinGW") << true << true
        << QString();
    QTest::newRow("configuration compared without case")
        << u("MSVC") << u("Debug") << false << QString() << false << u("MSVC") << true << true
        << QString();
    QTest::newRow("project compiler wins over the stored one")
        << u("MSVC") << u("release") << true << u("MinGW") << false << u("MinGW") << false << false
        << u("Demo.exe");
    QTest::newRow("project without a compiler: the stored one")
        << u("MinGW") << u("release") << true << QString() << true << u("MinGW") << false << true
        << u("Demo.exe");
    // An unknown name shows the tool chain this host builds with: 确定 without a change must not
    // switch the host to one it cannot run.
    QTest::newRow("unknown name: the host's tool chain")
        << u("GCC") << u("fast") << false << QString() << false
        << ZQPlatform::defaultToolChainName() << false << true << QString();
    QTest::newRow("name compared without case")
        << u("mingw") << u("release") << false << QString() << false << u("MinGW") << false << true
        << QString();
}

void TestBuildSettingsDialog::initialValues()
{
    QFETCH(QString, storedCompiler);
    QFETCH(QString, storedConfig);
    QFETCH(bool, hasProject);
    QFETCH(QString, projectCompiler);
    QFETCH(bool, projectUnicode);
    QFETCH(QString, compiler);
    QFETCH(bool, debug);
    QFETCH(bool, unicode);
    QFETCH(QString, outputFile);

    ZQ::ProjectInfo project;
    project.name = u("Demo");
    project.compiler = projectCompiler;
    project.unicode = projectUnicode;
    BuildSettingsDialog dialog(storedCompiler, storedConfig, hasProject ? &project : nullptr);
    QCOMPARE(dialog.windowTitle(), u("编译设置 - Z++ Zelqora"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.compilerCombo()->currentText(), compiler);
    QCOMPARE(dialog.debugCheckBox()->isChecked(), debug);
    QCOMPARE(dialog.buildConfig(), debug ? u("debug") : u("release"));
    QCOMPARE(dialog.unicodeCheckBox()->isChecked(), unicode);
    QVERIFY(!dialog.optimizeCheckBox()->isChecked());
    QVERIFY(dialog.warningsCheckBox()->isChecked());
    QCOMPARE(dialog.outputDirEdit()->text(), u("bin/release"));
    QCOMPARE(dialog.outputDirEdit()->placeholderText(), u("默认: bin/release"));
    QCOMPARE(dialog.outputFileEdit()->text(), outputFile);
}

void TestBuildSettingsDialog::filledAndAccepted()
{
    BuildSettingsDialog dialog(u("MSVC"), u("release"), nullptr);
    dialog.compilerCombo()->setCurrentText(u("MinGW"));
    dialog.debugCheckBox()->setChecked(true);
    dialog.unicodeCheckBox()->setChecked(false);
    dialog.show();
    QPushButton *ok = SettingsDialogTesting::buttonWithText(dialog, u("确定"));
    QVERIFY(ok);
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.compiler(), u("MinGW"));
    QCOMPARE(dialog.buildConfig(), u("debug"));
    QVERIFY(!dialog.unicode());
}

void TestBuildSettingsDialog::cancelled()
{
    BuildSettingsDialog dialog(u("MSVC"), u("release"), nullptr);
    dialog.show();
    QPushButton *cancel = SettingsDialogTesting::buttonWithText(dialog, u("取消"));
    QVERIFY(cancel);
    cancel->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestBuildSettingsDialog)
#include "tst_buildsettingsdialog.moc"
