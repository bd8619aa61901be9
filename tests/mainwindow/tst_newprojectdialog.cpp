#include "apppaths.h"
#include "newprojectdialog.h"
#include "scriptedpromptservice.h"
#include "toolchainname.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The parts of an open dialog.
struct Parts
{
    explicit Parts(NewProjectDialog &d)
        : kinds(d.findChild<QButtonGroup *>())
        , uiKindRow(d.findChild<QWidget *>("uiKindRow"))
        , uiKind(d.findChild<QComboBox *>("uiKindCombo"))
        , name(d.findChild<QLineEdit *>("nameEdit"))
        , location(d.findChild<QLineEdit *>("locationEdit"))
        , setDefault(d.findChild<QCheckBox *>("setDefaultPathCheck"))
        , preview(d.findChild<QLabel *>("pathPreviewLabel"))
        , platform(d.findChild<QComboBox *>("platformCombo"))
        , create(d.findChild<QPushButton *>("createButton"))
        , cancel(d.findChild<QPushButton *>("cancelButton"))
    {
    }

    QButtonGroup *kinds;
    QWidget *uiKindRow;
    QComboBox *uiKind;
    QLineEdit *name;
    QLineEdit *location;
    QCheckBox *setDefault;
    QLabel *preview;
    QComboBox *platform;
    QPushButton *create;
    QPushButton *cancel;

    bool complete() const
    {
        return kinds && uiKindRow && uiKind && name && location && setDefault && preview && platform
            && create && cancel;
    }
    void chooseKind(int id) const { kinds->button(id)->click(); }
};

} // namespace

class TestNewProjectDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void defaults();
    void kindsAndUiKinds();
    void x64OnlyBackends_data();
    void x64OnlyBackends();
    void kindsWithoutUiRowGiveWin32_data();
    void kindsWithoutUiRowGiveWin32();
    void singleFile();
    void refusedNames_data();
    void refusedNames();
    void returnKeys();
    void browse();
    void existingProjectProposesAFreeName();
    void defaultLocation();

private:
    QTemporaryDir m_appDir;
    QTemporaryDir m_home;
};

void TestNewProjectDialog::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    ZQ::setApplicationDirPathForTests(m_appDir.path());
    // A home of the test's own: a project the user keeps in ~/Z++_sources/MyProject must not
    // meet the default name (the dialog would stay open asking for another).
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
}

void TestNewProjectDialog::init()
{
    QSettings(ZQ::settingsIniPath(), QSettings::IniFormat).remove("Project/defaultPath");
}

void TestNewProjectDialog::defaults()
{
    NewProjectDialog dialog;
    Parts parts(dialog);
    QVERIFY(parts.complete());
    QCOMPARE(dialog.windowTitle(), QString("新建项目"));
    QCOMPARE(dialog.projectInfo(), ZQ::ProjectInfo());
    const QString location = QDir::homePath() + "/Z++_sources";
    QCOMPARE(parts.location->text(), location);
    QCOMPARE(parts.preview->text(), "项目将创建于：" + location + "/MyProject");
    QVERIFY(parts.create->isEnabled());
    QVERIFY(parts.create->toolTip().isEmpty());

    QSignalSpy accepted(&dialog, &QDialog::accepted);
    parts.create->click();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isSingleFile());
    ZQ::ProjectInfo expected;
    expected.name = "MyProject";
    expected.path = location + "/MyProject";
    expected.targetPlatform = "x64";
    expected.uiBackend = "win32";
    expected.unicode = true;
    expected.compiler = ZQPlatform::defaultToolChainName();
    expected.version = "1.0.0";
    QCOMPARE(dialog.projectInfo(), expected);
    QCOMPARE(dialog.projectInfo().compiler, QString("MinGW"));
    QVERIFY(dialog.projectInfo().created.isNull());
    // Creating without the check box leaves the settings alone.
    QVERIFY(
        !QSettings(ZQ::settingsIniPath(), QSettings::IniFormat).contains("Project/defaultPath"));
}

void TestNewProjectDialog::kindsAndUiKinds()
{
    NewProjectDialog dialog;
    Parts parts(dialog);
    QStringList tips;
    for (int id = 0; id < 4; ++id) {
        tips << parts.kinds->button(id)->toolTip();
        // The icon is drawn from the program's resources.
        const QList<QLabel *> labels = parts.kinds->button(id)->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 2);
        QVERIFY(!labels.at(0)->pixmap(Qt::ReturnByValue).isNull());
    }
    QCOMPARE(tips,
             QStringList({"创建带有窗口界面的应用程序", "创建一个空的项目框架",
                          "创建命令行控制台程序", "创建单个脚本文件"}));
    QVERIFY(parts.kinds->button(0)->isChecked());
    QVERIFY(parts.kinds->exclusive());
    QStringList items;
    for (int i = 0; i < parts.uiKind->count(); ++i)
        items << parts.uiKind->itemText(i) + "=" + parts.uiKind->itemData(i).toString();
    QCOMPARE(items,
             QStringList({"标准窗口=win32", "ZQ窗口=zqwin", "DUI窗口=dezu", "WX窗口=wxwidgets",
                          "高级自绘窗口=d2dwin"}));
    QCOMPARE(parts.uiKind->itemData(2, Qt::ToolTipRole).toString(),
             QString("使用 DUILib 界面库（仅支持 x64 平台）"));
    QVERIFY(parts.uiKind->itemData(0, Qt::ToolTipRole).isNull());
}

void TestNewProjectDialog::x64OnlyBackends_data()
{
    QTest::addColumn<int>("uiKind");
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("platform");
    QTest::newRow("标准窗口") << 0 << "win32"
                              << "x86";
    QTest::newRow("ZQ窗口") << 1 << "zqwin"
                            << "x86";
    QTest::newRow("DUI窗口") << 2 << "dezu"
                             << "x64";
    QTest::newRow("WX窗口") << 3 << "wxwidgets"
                            << "x64";
    QTest::newRow("高级自绘窗口") << 4 << "d2dwin"
                                  << "x64";
}

void TestNewProjectDialog::x64OnlyBackends()
{
    QFETCH(int, uiKind);
    QFETCH(QString, backend);
    QFETCH(QString, platform);
    NewProjectDialog dialog;
    Parts parts(dialog);
    parts.platform->setCurrentText("x86");
    parts.uiKind->setCurrentIndex(uiKind);
    QCOMPARE(parts.platform->currentText(), platform);
    // Choosing x86 again stays possible; creating corrects it.
    parts.platform->setCurrentText("x86");
    parts.create->click();
    QCOMPARE(dialog.projectInfo().uiBackend, backend);
    QCOMPARE(dialog.projectInfo().targetPlatform, platform);
}

void TestNewProjectDialog::kindsWithoutUiRowGiveWin32_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("空项目") << 1;
    QTest::newRow("控制台应用") << 2;
}

void TestNewProjectDialog::kindsWithoutUiRowGiveWin32()
{
    QFETCH(int, kind);
    NewProjectDialog dialog;
    Parts parts(dialog);
    parts.uiKind->setCurrentIndex(2);
    parts.platform->setCurrentText("x86");
    parts.chooseKind(kind);
    QVERIFY(!parts.uiKindRow->isVisibleTo(&dialog));
    parts.create->click();
    QCOMPARE(dialog.projectInfo().uiBackend, QString("win32"));
    QCOMPARE(dialog.projectInfo().targetPlatform, QString("x86"));
    QVERIFY(!dialog.isSingleFile());
    parts.chooseKind(0);
    QVERIFY(parts.uiKindRow->isVisibleTo(&dialog));
}

void TestNewProjectDialog::singleFile()
{
    NewProjectDialog dialog;
    Parts parts(dialog);
    parts.location->setText("/srv/代码");
    parts.chooseKind(3);
    QCOMPARE(parts.preview->text(), QString("项目将创建于：/srv/代码"));
    QVERIFY(!parts.uiKindRow->isVisibleTo(&dialog));
    parts.create->click();
    QVERIFY(dialog.isSingleFile());
    QCOMPARE(dialog.projectInfo().path, QString("/srv/代码"));
    QCOMPARE(dialog.projectInfo().name, QString("MyProject"));
    parts.chooseKind(0);
    QCOMPARE(parts.preview->text(), QString("项目将创建于：/srv/代码/MyProject"));
}

void TestNewProjectDialog::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("hint");
    QTest::newRow("empty") << ""
                           << "/tmp"
                           << "项目名称不能为空";
    QTest::newRow("blanks") << "  "
                            << "/tmp"
                            << "项目名称不能为空";
    QTest::newRow("slash") << "a/b"
                           << "/tmp"
                           << "项目名称不能包含字符 /";
    QTest::newRow("climbs out") << ".."
                                << "/tmp"
                                << "项目名称不能是“.”或“..”";
    QTest::newRow("quote") << "a\"b"
                           << "/tmp"
                           << "项目名称不能包含字符 \"";
    QTest::newRow("trailing dot") << "工程."
                                  << "/tmp"
                                  << "项目名称不能以点或空格结尾";
    QTest::newRow("no location") << "工程"
                                 << ""
                                 << "位置不能为空";
    QTest::newRow("fine") << "工程 2"
                          << "/tmp"
                          << "";
}

void TestNewProjectDialog::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, location);
    QFETCH(QString, hint);
    NewProjectDialog dialog;
    Parts parts(dialog);
    parts.location->setText(location);
    parts.name->setText(name);
    QCOMPARE(parts.create->isEnabled(), hint.isEmpty());
    QCOMPARE(parts.create->toolTip(), hint);
    parts.create->click();
    QCOMPARE(dialog.result(), int(hint.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    // Changing the name back enables the button again.
    parts.name->setText("好名字");
    QCOMPARE(parts.create->isEnabled(), !location.isEmpty());
}

void TestNewProjectDialog::returnKeys()
{
    {
        NewProjectDialog dialog;
        Parts parts(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        parts.name->setFocus();
        parts.name->clear();
        QVERIFY(!parts.create->isEnabled());
        QTest::keyClick(parts.name, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.projectInfo(), ZQ::ProjectInfo());

        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QTest::keyClicks(parts.name, "Keys");
        QTest::keyClick(parts.name, Qt::Key_Return);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dialog.projectInfo().name, QString("Keys"));
    }
    {
        NewProjectDialog dialog;
        Parts parts(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        parts.location->setFocus();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QTest::keyClick(parts.location, Qt::Key_Enter);
        QCOMPARE(accepted.count(), 1);
    }
    {
        NewProjectDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(rejected.count(), 1);
    }
}

void TestNewProjectDialog::existingProjectProposesAFreeName()
{
    using Service = ZQTest::ScriptedPromptService;
    QTemporaryDir where;
    QVERIFY(where.isValid());
    // Demo is taken by a project, Demo2 by a folder holding a project file of that name.
    for (const char *project : {"Demo/Demo.zqproj", "Demo2/Demo2.zqproj"}) {
        const QString path = where.filePath(QString::fromUtf8(project));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    Service service;
    service.answerButton(QMessageBox::Ok);
    NewProjectDialog dialog;
    Parts parts(dialog);
    parts.location->setText(where.path());
    parts.name->setText("Demo");
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    parts.create->click();
    // Nothing accepted, nothing written: the box says so in Chinese and proposes Demo3.
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(service.questions().size(), 1);
    const Service::Question box = service.questions().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(where.path())), qPrintable(box.text));
    QVERIFY2(box.text.contains("“Demo”") && box.text.contains("“Demo3”"), qPrintable(box.text));
    QCOMPARE(parts.name->text(), QString("Demo3"));
    QCOMPARE(QDir(where.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({"Demo", "Demo2"}));
    // The proposed name goes through.
    parts.create->click();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.projectInfo().path, where.path() + "/Demo3");
}

void TestNewProjectDialog::browse()
{
    using Service = ZQTest::ScriptedPromptService;
    Service service;
    NewProjectDialog dialog;
    Parts parts(dialog);
    parts.location->setText("/srv/起点");
    service.answerPath(Service::Kind::Folder, "/srv/选中");
    service.answerPath(Service::Kind::Folder, ""); // cancelled
    QPushButton *browse = dialog.findChild<QPushButton *>("browseButton");
    QVERIFY(browse);
    browse->click();
    QCOMPARE(parts.location->text(), QString("/srv/选中"));
    QCOMPARE(parts.preview->text(), QString("项目将创建于：/srv/选中/MyProject"));
    browse->click();
    QCOMPARE(parts.location->text(), QString("/srv/选中"));
    const QList<Service::Question> asked = service.questions();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).title, QString("选择位置"));
    QCOMPARE(asked.at(0).initial, QString("/srv/起点"));
    QCOMPARE(asked.at(1).initial, QString("/srv/选中"));
}

void TestNewProjectDialog::defaultLocation()
{
    {
        NewProjectDialog dialog;
        Parts parts(dialog);
        parts.location->setText("/srv/默认");
        parts.cancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QVERIFY(
        !QSettings(ZQ::settingsIniPath(), QSettings::IniFormat).contains("Project/defaultPath"));
    {
        NewProjectDialog dialog;
        Parts parts(dialog);
        parts.location->setText("/srv/默认");
        parts.setDefault->setChecked(true);
        parts.create->click();
    }
    NewProjectDialog next;
    QCOMPARE(Parts(next).location->text(), QString("/srv/默认"));
}

QTEST_MAIN(TestNewProjectDialog)
#include "tst_newprojectdialog.moc"
