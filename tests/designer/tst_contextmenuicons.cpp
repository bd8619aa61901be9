// Icons of the right-click menu designer: choosing a project image, the bitmap it becomes, the
// embed ids, and importing images into the project.

#include "menubitmap.h"
#include "menudialogdriver.h"
#include "scriptedpromptservice.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace MenuDialogTest;
using Prompts = ZQTest::ScriptedPromptService;

namespace {

// The exact text shown when the resource list has no raster image at all. A list whose images
// cannot be found on disk leads to a different message; see allImagesMissing().
const QString noImagesText = QStringLiteral("请先在工程管理器「资源」中导入或添加图片文件，再为右键"
                                            "菜单选择图标。\n（所有组件与窗口的右键菜单共"
                                            "用同一份工程资源列表。）");

// Two top-level items, t and u. The icon, given as a JSON object, goes to t, the row that is
// current once the dialog has loaded. With no argument the "icon" key is left out entirely; the
// comma in front of it is part of the inserted text, so the JSON stays valid either way.
QString itemMenu(const QString &icon = QString())
{
    return QStringLiteral(R"({"items":[{"kind":"item","text":"t","handler":"h"%1},)"
                          R"({"kind":"item","text":"u","handler":"u"}]})")
        .arg(icon.isEmpty() ? QString() : QStringLiteral(",\"icon\":") + icon);
}

// Creates the folder as needed and fills the image with a single colour, which lets tests compare
// single pixels. The suffix of the path decides the file format, so it has to be one that Qt can
// write.
bool writeImage(const QString &path, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path);
}

// For files that are not images and for files placed in the way of a folder. The result of
// mkpath() needs no check of its own: without the folder, open() fails and the function returns
// false.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The icon as the dialog stores it in the row: a map under the key "icon" in the user data of
// column 0. A row without an icon gives an empty map, whose values convert to an empty string or
// 0. The row must not be null.
QVariantMap iconOf(QTreeWidgetItem *row)
{
    return row->data(0, Qt::UserRole).toMap().value(QStringLiteral("icon")).toMap();
}

// Selects by the item data and not by the visible label. Setting the index that is already current
// emits no change signal, so calling this twice with the same mode does nothing the second time.
void chooseMode(QWidget *dialog, const char *mode)
{
    QComboBox *combo = modeCombo(dialog);
    combo->setCurrentIndex(combo->findData(QLatin1String(mode)));
}

} // namespace

// These tests run the dialog on a real project folder, because choosing and importing images
// writes files there. init() builds a fresh folder before each test, project() gives paths in it,
// and the images the dialog knows come from the list passed to its constructor, not from a scan of
// the disk. Results are checked in the icon map of a row, in the files written and in the
// questions Prompts has recorded. Answers must be queued in the order in which the dialog will
// ask.
class TestContextMenuIcons : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void nothingForSeparatorsAndSubmenus();
    void noImagesSwitchesToResourceAndSays();
    void pickerOffersTheListedImages();
    void pickerCancelledKeepsTheIcon();
    void allImagesMissing();
    void unreadableImageGivesNoBitmap();
    void embedIdsCountUp_data();
    void embedIdsCountUp();
    void embedIdsSkipTheProjectsBitmaps();
    void resourceBitmapsAreNamedAfresh_data();
    void resourceBitmapsAreNamedAfresh();
    void bitmapSide_data();
    void bitmapSide();
    void wideImageCentredOnTheMenuColour();
    void importInsideTheProject();
    void importFromOutside();
    void importCountsOnlyWhatIsAvailable();

private:
    // An empty path gives the project folder itself, without a trailing slash. The project is a
    // subfolder of the temporary directory, so tests can put other folders beside it that lie
    // outside the project yet are removed with it.
    QString project(const QString &path = QString()) const
    {
        return path.isEmpty() ? m_dir->filePath(QStringLiteral("Demo"))
                              : m_dir->filePath(QStringLiteral("Demo/") + path);
    }

    // Held by pointer so that init() can replace it. Replacing it destroys the previous directory
    // object, which by default deletes its folder and everything written there.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test and each data row, so bitmaps from one row cannot affect the
// ids in the next. If a check fails here, the test itself is not run.
void TestContextMenuIcons::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeImage(project(QStringLiteral("images/open.png")), QSize(16, 16), Qt::blue));
    QVERIFY(writeImage(project(QStringLiteral("images/save.png")), QSize(16, 16), Qt::green));
}

// No question is asked: the scripted service fails the test on any.
void TestContextMenuIcons::nothingForSeparatorsAndSubmenus()
{
    Prompts prompts;
    ContextMenuDesignerDialog dialog(
        project(), QStringLiteral("按钮1"),
        QStringLiteral(
            R"({"items":[{"kind":"separator"},{"kind":"submenu","text":"s","items":[]}]})"),
        nullptr, {QStringLiteral("images/open.png")});
    dialog.show();
    QTreeWidget *menu = tree(&dialog);
    // Row 0 is the separator and row 1 the sub-menu. Both ways to the picker are tried on each,
    // the button and a click on the image field.
    for (const char *path : {"0", "1"}) {
        menu->setCurrentItem(rowAt(menu, QLatin1String(path)));
        QVERIFY(click(&dialog, QStringLiteral("浏览资源图片…")));
        QTest::mouseClick(sourceEdit(&dialog), Qt::LeftButton);
    }
    QCOMPARE(prompts.questions().size(), 0);
    // The folder "resource" is created only when a bitmap or a copied file is to be stored, so its
    // absence shows that nothing was written.
    QVERIFY(!QFileInfo::exists(project(QStringLiteral("resource"))));
}

void TestContextMenuIcons::noImagesSwitchesToResourceAndSays()
{
    Prompts prompts;
    prompts.answerButton(QMessageBox::Ok);
    // Neither entry counts as a raster image, not even the SVG, so the dialog starts with an empty
    // image list. The PNG files made by init() are on disk but not listed, and they are not picked
    // up.
    ContextMenuDesignerDialog dialog(project(), QStringLiteral("按钮1"), itemMenu(), nullptr,
                                     {QStringLiteral("notes.txt"), QStringLiteral("logo.svg")});
    QCOMPARE(dialog.resourceImages(), QStringList());
    QVERIFY(click(&dialog, QStringLiteral("浏览资源图片…")));
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().first().icon, QMessageBox::Information);
    QCOMPARE(prompts.questions().first().title, QStringLiteral("无资源图片"));
    QCOMPARE(prompts.questions().first().text, noImagesText);
    // The item had no icon. Browsing switches it to the resource mode before looking for images,
    // and the mode stays although no image could be chosen.
    QCOMPARE(modeCombo(&dialog)->currentData().toString(), QStringLiteral("resource"));
    QVERIFY(click(&dialog, QStringLiteral("确定")));
    // An icon with a mode but no image does not prevent acceptance; it is written with the mode
    // alone.
    QCOMPARE(
        dialog.resultJson(),
        QStringLiteral(R"({"items":[{"handler":"h","icon":{"mode":"resource"},"kind":"item",)"
                       R"("text":"t"},{"handler":"u","kind":"item","text":"u"}],"version":1})"));
}

void TestContextMenuIcons::pickerOffersTheListedImages()
{
    // Exists on disk but cannot be decoded. It is offered all the same, as the picker leaves out
    // only entries that are missing or have no image suffix.
    QVERIFY(writeBytes(project(QStringLiteral("images/broken.png")), "no image"));
    Prompts prompts;
    // The index refers to the filtered list: gone.png and readme.txt drop out, which leaves
    // broken.png at 0 and save.png at 1.
    prompts.answerListItem(1);
    ContextMenuDesignerDialog dialog(
        project(), QStringLiteral("按钮1"), itemMenu(), nullptr,
        {QStringLiteral("images/gone.png"), QStringLiteral("images/broken.png"),
         QStringLiteral("images/save.png"), QStringLiteral("readme.txt")});
    chooseMode(&dialog, "resource");
    // A click on the image field opens the picker as the button does.
    QTest::mouseClick(sourceEdit(&dialog), Qt::LeftButton);
    QCOMPARE(prompts.questions().size(), 1);
    const Prompts::Question picker = prompts.questions().first();
    QCOMPARE(picker.kind, Prompts::Kind::ListItem);
    QCOMPARE(picker.title, QStringLiteral("工程资源图片"));
    QCOMPARE(picker.text,
             QStringLiteral("以下为工程「资源」中的可用图片（栅格图）。若列表为空，请先在"
                            "工程管理器「资源」中导入或添加图片。"));
    QCOMPARE(
        picker.entries,
        (QStringList {QStringLiteral("images/broken.png"), QStringLiteral("images/save.png")}));
    // An image that cannot be decoded has no preview; its null icon keeps the icons aligned with
    // the entries.
    QVERIFY(picker.entryIcons.at(0).isNull());
    QVERIFY(!picker.entryIcons.at(1).isNull());
    QCOMPARE(picker.iconSize, QSize(40, 40));
    QCOMPARE(picker.dialogSize, QSize(480, 380));

    const QVariantMap icon = iconOf(tree(&dialog)->currentItem());
    QCOMPARE(icon.value(QStringLiteral("mode")).toString(), QStringLiteral("resource"));
    QCOMPARE(icon.value(QStringLiteral("sourceResource")).toString(),
             QStringLiteral("images/save.png"));
    // The row keeps both forms of the path, one relative to the project for display and one
    // absolute.
    QCOMPARE(icon.value(QStringLiteral("sourcePath")).toString(),
             QFileInfo(project(QStringLiteral("images/save.png"))).absoluteFilePath());
    // Ids belong to the embed mode only, so the column below shows the path without one.
    QVERIFY(!icon.contains(QStringLiteral("embedId")));
    QCOMPARE(tree(&dialog)->currentItem()->text(3), QStringLiteral("images/save.png"));
    QCOMPARE(sourceEdit(&dialog)->text(), QStringLiteral("images/save.png"));
}

void TestContextMenuIcons::pickerCancelledKeepsTheIcon()
{
    Prompts prompts;
    // An answer of -1 stands for closing the picker without a choice.
    prompts.answerListItem(-1);
    const QString stored
        = QStringLiteral(R"({"mode":"embed","embedId":304,"fileName":"zq_cm_按钮1_)"
                         R"(304.bmp","sourceResource":"images/open.png"})");
    ContextMenuDesignerDialog dialog(project(), QStringLiteral("按钮1"), itemMenu(stored), nullptr,
                                     {QStringLiteral("images/open.png")});
    QVERIFY(click(&dialog, QStringLiteral("浏览资源图片…")));
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(tree(&dialog)->currentItem()->text(3), QStringLiteral("images/open.png → #304"));
    // Cancelling happens before a bitmap is made, so the id 304 stays with the item and no new
    // file appears.
    QVERIFY(!QFileInfo::exists(project(QStringLiteral("resource"))));
}

// Both entries have an image suffix, so the list is not empty and the message of
// noImagesSwitchesToResourceAndSays() does not apply. Neither can be used, though: the first is
// not on disk, and the second points out of the project.
void TestContextMenuIcons::allImagesMissing()
{
    Prompts prompts;
    prompts.answerButton(QMessageBox::Ok);
    ContextMenuDesignerDialog dialog(
        project(), QStringLiteral("按钮1"), itemMenu(), nullptr,
        {QStringLiteral("images/gone.png"), QStringLiteral("../elsewhere.png")});
    chooseMode(&dialog, "embed");
    QVERIFY(click(&dialog, QStringLiteral("浏览资源图片…")));
    QCOMPARE(prompts.questions().size(), 1);
    QCOMPARE(prompts.questions().first().icon, QMessageBox::Warning);
    QCOMPARE(prompts.questions().first().title, QStringLiteral("无可用图片"));
    QCOMPARE(prompts.questions().first().text,
             QStringLiteral("资源列表中的图片在磁盘上不存在或路径无效，请检查工程目录。"));
    // The mode chosen before the failure stays, and nothing else is added: no source, no file name
    // and no id.
    QCOMPARE(iconOf(tree(&dialog)->currentItem()),
             (QVariantMap {{QStringLiteral("mode"), QStringLiteral("embed")}}));
}

// The picker accepts the choice, and only the conversion to a bitmap fails. That makes two
// questions, the picker and then the message, so two answers are queued.
void TestContextMenuIcons::unreadableImageGivesNoBitmap()
{
    QVERIFY(writeBytes(project(QStringLiteral("images/broken.png")), "no image"));
    Prompts prompts;
    prompts.answerListItem(0);
    prompts.answerButton(QMessageBox::Ok);
    ContextMenuDesignerDialog dialog(project(), QStringLiteral("按钮1"), itemMenu(), nullptr,
                                     {QStringLiteral("images/broken.png")});
    chooseMode(&dialog, "embed");
    QVERIFY(click(&dialog, QStringLiteral("浏览资源图片…")));
    QCOMPARE(prompts.questions().size(), 2);
    QCOMPARE(prompts.questions().at(1).title, QString());
    QCOMPARE(prompts.questions().at(1).text,
             QStringLiteral("无法生成菜单用图标，请确认所选文件为有效图片且工程路径可写。"));
    // A failed conversion uses up no id and records no source, so the column shows the embed mode
    // with #0.
    QCOMPARE(tree(&dialog)->currentItem()->text(3), QStringLiteral("嵌入 #0"));
    // entryList() is also empty for a folder that does not exist, so this holds whether or not the
    // folder was created before the conversion failed.
    QVERIFY(QDir(project(QStringLiteral("resource"))).entryList(QDir::Files).isEmpty());
}

// Ids begin at 301 or one above the highest already in the menu. The component name becomes part
// of the file name: characters unfit for one turn into underscores, so "a-b c" gives a_b_c, and an
// empty name gives "menu".
void TestContextMenuIcons::embedIdsCountUp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("storedIcon"); // of the second item
    QTest::addColumn<QStringList>("files"); // of the two choices, in order

    QTest::newRow("301 then 302") << QStringLiteral("按钮1") << QString()
                                  << QStringList {QStringLiteral("zq_cm_按钮1_301.bmp"),
                                                  QStringLiteral("zq_cm_按钮1_302.bmp")};
    // The stored 305 belongs to an item inside the sub-menu, and its bitmap does not exist on
    // disk, yet it counts: the next ids are 305 + 1 = 306 and then 307.
    QTest::newRow("306 after 305")
        << QStringLiteral("按钮1")
        << QStringLiteral(R"({"mode":"embed","embedId":305,"fileName":"zq_cm_x_305.bmp"})")
        << QStringList {QStringLiteral("zq_cm_按钮1_306.bmp"),
                        QStringLiteral("zq_cm_按钮1_307.bmp")};
    QTest::newRow("name made fit for a file")
        << QStringLiteral("a-b c") << QString()
        << QStringList {QStringLiteral("zq_cm_a_b_c_301.bmp"),
                        QStringLiteral("zq_cm_a_b_c_302.bmp")};
    QTest::newRow("empty name") << QString() << QString()
                                << QStringList {QStringLiteral("zq_cm_menu_301.bmp"),
                                                QStringLiteral("zq_cm_menu_302.bmp")};
}

void TestContextMenuIcons::embedIdsCountUp()
{
    QFETCH(QString, name);
    QFETCH(QString, storedIcon);
    QFETCH(QStringList, files);
    Prompts prompts;
    // The first choice takes images/open.png and the second images/save.png, so the two ids belong
    // to different images.
    prompts.answerListItem(0);
    prompts.answerListItem(1);
    const QString menuJson
        = QStringLiteral(R"({"items":[{"kind":"item","text":"t","handler":"h"},)"
                         R"({"kind":"submenu","text":"s","items":[{"kind":"item","text":"u",)"
                         R"("handler":"u"%1}]},{"kind":"item","text":"v","handler":"v"}]})")
              .arg(storedIcon.isEmpty() ? QString() : QStringLiteral(",\"icon\":") + storedIcon);
    ContextMenuDesignerDialog dialog(
        project(), name, menuJson, nullptr,
        {QStringLiteral("images/open.png"), QStringLiteral("images/save.png")});
    QTreeWidget *menu = tree(&dialog);
    QStringList written;
    // Rows 0 and 2 are the two plain items at the top level. Row 1 is the sub-menu that holds the
    // stored icon, if there is one.
    for (const char *path : {"0", "2"}) {
        menu->setCurrentItem(rowAt(menu, QLatin1String(path)));
        chooseMode(&dialog, "embed");
        QVERIFY(click(&dialog, QStringLiteral("浏览资源图片…")));
        written << iconOf(menu->currentItem()).value(QStringLiteral("fileName")).toString();
        // Takes the id back out of the file name: zq_cm_按钮1_301.bmp has the base name
        // zq_cm_按钮1_301, whose last part after an underscore is 301. Name and embedId have to
        // agree.
        const QString id
            = QFileInfo(written.last()).completeBaseName().section(QLatin1Char('_'), -1);
        QCOMPARE(iconOf(menu->currentItem()).value(QStringLiteral("embedId")).toString(), id);
        // The bitmap is written as soon as the image is chosen, not when the dialog is accepted.
        QVERIFY(QFileInfo(project(QStringLiteral("resource/")) + written.last()).isFile());
    }
    QCOMPARE(written, files);
}

// A built program holds one bitmap per id: another component's menu does not take an id that a
// bitmap of the project carries.
void TestContextMenuIcons::embedIdsSkipTheProjectsBitmaps()
{
    // Id 301 is taken by a bitmap of another component, 按钮1. The menu opened below belongs to 按钮2
    // and has no ids of its own, so only a look into the folder can tell that 301 is in use.
    QVERIFY(writeImage(project(QStringLiteral("resource/zq_cm_按钮1_301.bmp")), QSize(20, 20),
                       Qt::red));
    // Has the eight hex digits of a resource mode name, which are not an id. It must not influence
    // the count, so the expected id is still 302.
    QVERIFY(writeImage(project(QStringLiteral("resource/zq_cm_按钮1_5a5a5a5a.bmp")), QSize(20, 20),
                       Qt::red));
    Prompts prompts;
    prompts.answerListItem(0);
    ContextMenuDesignerDialog dialog(project(), QStringLiteral("按钮2"), itemMenu(), nullptr,
                                     {QStringLiteral("images/open.png")});
    chooseMode(&dialog, "embed");
    QVERIFY(click(&dialog, QStringLiteral("浏览资源图片…")));
    QCOMPARE(iconOf(tree(&dialog)->currentItem()).value(QStringLiteral("embedId")).toInt(), 302);
    QVERIFY(QFileInfo(project(QStringLiteral("resource/zq_cm_按钮2_302.bmp"))).isFile());
}

void TestContextMenuIcons::resourceBitmapsAreNamedAfresh_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stem");
    QTest::newRow("按钮1") << QStringLiteral("按钮1") << QStringLiteral("按钮1");
    QTest::newRow("empty name") << QString() << QStringLiteral("menu");
}

// In the resource mode the name ends in eight hex digits in place of an id, and they differ for
// each choice, even when the same image is chosen twice.
void TestContextMenuIcons::resourceBitmapsAreNamedAfresh()
{
    QFETCH(QString, name);
    QFETCH(QString, stem);
    Prompts prompts;
    prompts.answerListItem(0);
    prompts.answerListItem(0);
    ContextMenuDesignerDialog dialog(project(), name, itemMenu(), nullptr,
                                     {QStringLiteral("images/open.png")});
    // The stem goes into the pattern unescaped, so the data rows may only use names without
    // special characters of regular expressions.
    const QRegularExpression pattern(QStringLiteral("^zq_cm_%1_[0-9a-f]{8}\\.bmp$").arg(stem));
    QStringList names;
    for (int i = 0; i < 2; ++i) {
        // In the second round the mode is already set, so this changes nothing and the new name
        // comes from browsing again.
        chooseMode(&dialog, "resource");
        QVERIFY(click(&dialog, QStringLiteral("浏览资源图片…")));
        names << iconOf(tree(&dialog)->currentItem()).value(QStringLiteral("fileName")).toString();
        QVERIFY2(pattern.match(names.last()).hasMatch(), qPrintable(names.last()));
    }
    QVERIFY(names.at(0) != names.at(1));
    // The older bitmap stays behind.
    QCOMPARE(QDir(project(QStringLiteral("resource"))).entryList(QDir::Files).size(), 2);
}

// The side has two steps instead of growing with the ratio: 20 below 1.5 and 32 from there on, so
// a ratio of 3 still gives 32. The rows 1.49 and 1.5 pin the boundary. A ratio of 0 stands for
// having no screen and gives 24.
void TestContextMenuIcons::bitmapSide_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("side");
    QTest::newRow("1") << qreal(1) << 20;
    QTest::newRow("1.49") << qreal(1.49) << 20;
    QTest::newRow("1.5") << qreal(1.5) << 32;
    QTest::newRow("2") << qreal(2) << 32;
    QTest::newRow("3") << qreal(3) << 32;
    QTest::newRow("no screen") << qreal(0) << 24;
}

void TestContextMenuIcons::bitmapSide()
{
    QFETCH(qreal, ratio);
    QFETCH(int, side);
    QCOMPARE(menuBitmapSide(ratio), side);
}

// A 4:1 image fills the width; the menu colour (the Windows default) above and below it.
void TestContextMenuIcons::wideImageCentredOnTheMenuColour()
{
    // The unpainted area is filled with this colour instead of being left transparent, so the test
    // has to know the exact value.
    const QColor menuColour(240, 240, 240);
    QVERIFY(writeImage(project(QStringLiteral("images/wide.png")), QSize(40, 10), Qt::red));
    Prompts prompts;
    prompts.answerListItem(0);
    ContextMenuDesignerDialog dialog(project(), QStringLiteral("按钮1"), itemMenu(), nullptr,
                                     {QStringLiteral("images/wide.png")});
    chooseMode(&dialog, "embed");
    QVERIFY(click(&dialog, QStringLiteral("浏览资源图片…")));
    // The offscreen screen has a device pixel ratio of 1.
    const QImage bitmap(project(QStringLiteral("resource/zq_cm_按钮1_301.bmp")), "BMP");
    QCOMPARE(bitmap.size(), QSize(20, 20));
    // 40 by 10 scaled to a width of 20 is 20 by 5. The 15 rows left over put the image (20 - 5) /
    // 2 = 7 rows from the top, rounded down, so rows 7 to 11 are red, and rows 6 and 12 are the
    // first ones outside it.
    QCOMPARE(bitmap.pixelColor(10, 6), menuColour);
    QCOMPARE(bitmap.pixelColor(10, 7), QColor(Qt::red));
    QCOMPARE(bitmap.pixelColor(0, 11), QColor(Qt::red));
    QCOMPARE(bitmap.pixelColor(19, 12), menuColour);
    QCOMPARE(bitmap.pixelColor(0, 0), menuColour);

    // At a ratio of 2 the same image is 32 wide and 8 high, 12 from the top.
    QImage source(40, 10, QImage::Format_ARGB32);
    source.fill(Qt::red);
    // Calls the conversion directly, since the ratio of the test's screen is fixed. 32 - 8 leaves
    // 24 rows, 12 on each side, so red covers rows 12 to 19, and the pixels checked lie on both
    // sides of each edge.
    const QImage large = menuBitmapImage(source, menuBitmapSide(2), menuColour);
    QCOMPARE(large.size(), QSize(32, 32));
    QCOMPARE(large.pixelColor(16, 11), menuColour);
    QCOMPARE(large.pixelColor(16, 12), QColor(Qt::red));
    QCOMPARE(large.pixelColor(16, 19), QColor(Qt::red));
    QCOMPARE(large.pixelColor(16, 20), menuColour);
}

// A file already inside the project is registered where it lies, under its relative path, and not
// copied. That is why no "resource" folder may appear.
void TestContextMenuIcons::importInsideTheProject()
{
    QVERIFY(writeImage(project(QStringLiteral("art/in.png")), QSize(8, 8), Qt::red));
    Prompts prompts;
    // Answers the file chooser; the button answer after it closes the message that reports the
    // import.
    prompts.answerPaths({project(QStringLiteral("art/in.png"))});
    prompts.answerButton(QMessageBox::Ok);
    // No image list is passed, so whatever resourceImages() returns later comes from the import.
    ContextMenuDesignerDialog dialog(project(), QStringLiteral("按钮1"), itemMenu());
    QSignalSpy imported(&dialog, &ContextMenuDesignerDialog::resourceImageImported);
    QVERIFY(click(&dialog, QStringLiteral("导入资源图片…")));
    const Prompts::Question chooser = prompts.questions().first();
    QCOMPARE(chooser.kind, Prompts::Kind::OpenFiles);
    QCOMPARE(chooser.title, QStringLiteral("导入资源图片"));
    QCOMPARE(chooser.initial, project());
    QCOMPARE(chooser.filter,
             QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.ico);;所有"
                            "文件 (*.*)"));
    QCOMPARE(dialog.resourceImages(), QStringList {QStringLiteral("art/in.png")});
    QCOMPARE(imported.size(), 1);
    // The signal carries the path relative to the project, the same form as in resourceImages().
    QCOMPARE(imported.first().first().toString(), QStringLiteral("art/in.png"));
    QVERIFY(!QFileInfo::exists(project(QStringLiteral("resource"))));
    QCOMPARE(prompts.questions().at(1).title, QStringLiteral("导入完成"));
    QCOMPARE(prompts.questions().at(1).text,
             QStringLiteral(
                 "已导入 1 张图片到工程资源。现在可以点击「浏览资源图片」为菜单项选择图标。"));
}

// From outside: copied into "resource" (never over a file of that name), registered once; a
// non-image is copied but not offered; a sibling folder whose name begins with the project's is
// outside.
void TestContextMenuIcons::importFromOutside()
{
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    QVERIFY(writeImage(outside + QStringLiteral("/a.png"), QSize(8, 8), Qt::red));
    QVERIFY(writeImage(outside + QStringLiteral("/logo.png"), QSize(8, 8), Qt::red));
    QVERIFY(writeBytes(outside + QStringLiteral("/notes.txt"), "notes"));
    QVERIFY(writeImage(m_dir->filePath(QStringLiteral("Demo2/b.png")), QSize(8, 8), Qt::red));
    // Occupies the name of one imported file with different content, so that overwriting it would
    // show in the final read.
    QVERIFY(writeBytes(project(QStringLiteral("resource/logo.png")), "kept"));

    Prompts prompts;
    prompts.answerPaths({outside + QStringLiteral("/a.png"), outside + QStringLiteral("/logo.png"),
                         outside + QStringLiteral("/notes.txt"),
                         m_dir->filePath(QStringLiteral("Demo2/b.png"))});
    prompts.answerButton(QMessageBox::Ok);
    // A second import of the same file. Its copy already exists and is already registered, so it
    // adds no entry and sends no signal.
    prompts.answerPaths({outside + QStringLiteral("/a.png")});
    prompts.answerButton(QMessageBox::Ok);
    ContextMenuDesignerDialog dialog(project(), QStringLiteral("按钮1"), itemMenu());
    QSignalSpy imported(&dialog, &ContextMenuDesignerDialog::resourceImageImported);
    QVERIFY(click(&dialog, QStringLiteral("导入资源图片…")));
    QVERIFY(click(&dialog, QStringLiteral("导入资源图片…")));

    // In the order of the files chosen. logo.png is registered although the existing file was
    // kept, and notes.txt is missing because it is no image.
    const QStringList registered {QStringLiteral("resource/a.png"),
                                  QStringLiteral("resource/logo.png"),
                                  QStringLiteral("resource/b.png")};
    QCOMPARE(dialog.resourceImages(), registered);
    QStringList announced;
    for (const QList<QVariant> &signal : imported)
        announced << signal.first().toString();
    // Equal lists prove that each path was announced once, even though a.png was imported twice.
    QCOMPARE(announced, registered);
    QCOMPARE(readFile(project(QStringLiteral("resource/logo.png"))), QByteArray("kept"));
    QCOMPARE(readFile(project(QStringLiteral("resource/notes.txt"))), QByteArray("notes"));
    QVERIFY(QImage(project(QStringLiteral("resource/b.png"))).size() == QSize(8, 8));
    // Four files were chosen but three counted: a.png, logo.png and b.png. The questions alternate
    // between chooser and report, so the reports are at 1 and 3.
    QCOMPARE(prompts.questions().at(1).text,
             QStringLiteral(
                 "已导入 3 张图片到工程资源。现在可以点击「浏览资源图片」为菜单项选择图标。"));
    // The repeated a.png still counts as imported, since it is available in the project, even
    // though nothing new was registered.
    QCOMPARE(prompts.questions().at(3).text,
             QStringLiteral(
                 "已导入 1 张图片到工程资源。现在可以点击「浏览资源图片」为菜单项选择图标。"));
}

// A failed copy is said and not counted.
void TestContextMenuIcons::importCountsOnlyWhatIsAvailable()
{
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    QVERIFY(writeImage(outside + QStringLiteral("/a.png"), QSize(8, 8), Qt::red));
    // A file where the folder should be: nothing can be copied into "resource".
    QVERIFY(writeBytes(project(QStringLiteral("resource")), "in the way"));
    Prompts prompts;
    // The first file has to be copied and fails. The second is already in the project and needs no
    // copy, so it succeeds despite the blocked folder, which shows that one failure does not end
    // the import.
    prompts.answerPaths(
        {outside + QStringLiteral("/a.png"), project(QStringLiteral("images/open.png"))});
    prompts.answerButton(QMessageBox::Ok);
    prompts.answerButton(QMessageBox::Ok);
    ContextMenuDesignerDialog dialog(project(), QStringLiteral("按钮1"), itemMenu());
    QVERIFY(click(&dialog, QStringLiteral("导入资源图片…")));
    // The chooser, the warning about a.png and the closing report, in that order. The warning
    // names the file without its folder.
    QCOMPARE(prompts.questions().size(), 3);
    QCOMPARE(prompts.questions().at(1).icon, QMessageBox::Warning);
    QCOMPARE(prompts.questions().at(1).title, QStringLiteral("导入失败"));
    QCOMPARE(prompts.questions().at(1).text, QStringLiteral("无法将文件复制到工程目录：a.png"));
    // Only the file that needed no copy is registered; a failed one must not end up in the list as
    // a path without a file.
    QCOMPARE(dialog.resourceImages(), QStringList {QStringLiteral("images/open.png")});
    QCOMPARE(prompts.questions().at(2).text,
             QStringLiteral(
                 "已导入 1 张图片到工程资源。现在可以点击「浏览资源图片」为菜单项选择图标。"));
}

// The application object from QTEST_MAIN is required by the widgets and images used here. As the
// class is declared in this .cpp file, the moc include below must stay after it.
QTEST_MAIN(TestContextMenuIcons)
#include "tst_contextmenuicons.moc"
