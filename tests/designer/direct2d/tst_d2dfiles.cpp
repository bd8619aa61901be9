// The Direct2D window files: the XML that the designer writes and the build reads, the read-only
// JSON design form, and what a failed load or save leaves on disk.

#include "d2ddesigncanvas.h"
#include "d2dtesting.h"
#include "hostilefiles.h"
#include "projecttemplates.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <unistd.h>

using namespace D2DTest;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QString propertyList(const D2DComponentWidget *comp)
{
    QStringList list;
    const QMap<QString, QVariant> properties = comp->properties();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        list << it.key() + QLatin1Char('=') + it.value().toString();
    return list.join(QLatin1Char(';'));
}

// The lines of the control element named name, "<Button name=..." to "/>".
QStringList elementLines(const QByteArray &file, const QString &name)
{
    const QStringList lines = QString::fromUtf8(file).split(QLatin1Char('\n'));
    const QString start = QStringLiteral(" name=\"%1\"").arg(name);
    QStringList element;
    for (const QString &line : lines) {
        if (element.isEmpty() && !line.endsWith(start))
            continue;
        element << line.trimmed();
        if (line.trimmed() == QLatin1String("/>"))
            break;
    }
    return element;
}

// A Window file with the given control elements.
QByteArray windowWith(const QByteArray &controls)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Window size=\"800,600\" text=\"T\">\n"
        + controls + "\n</Window>\n";
}

} // namespace

class TestD2DFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void goldenWindowFile();
    void saveWithoutAnyPathWritesNothing();
    void attributeTextsRoundTrip_data();
    void attributeTextsRoundTrip();
    void emptyTextIsLeftOut();
    void idsAndKeysAreNotStored();
    void readAttributeForms_data();
    void readAttributeForms();
    void controlsBeforeTheWindowAreIgnored();
    void extensionInAnyCase();
    void allNineKindsReadBack();
    void zoomedDragIsWrittenInWholeNumbers();
    void newProjectWindowFileLoads_data();
    void newProjectWindowFileLoads();
    void jsonDesignForm_data();
    void jsonDesignForm();
    void aFailedLoadChangesNothing_data();
    void aFailedLoadChangesNothing();
    void aFailedLoadOnANewCanvasGivesItNoFile();
    void failedSaveLeavesTheOldFile();
    void propertiesThatCannotBeAttributes();
    void aLargeFileLoadsWithFreeNamesAndUndo();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    QTemporaryDir *m_dir = nullptr;
    D2DDesignCanvas *m_canvas = nullptr;
};

void TestD2DFiles::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_canvas = new D2DDesignCanvas;
}

void TestD2DFiles::cleanup()
{
    delete m_canvas;
    delete m_dir;
    m_canvas = nullptr;
    m_dir = nullptr;
}

void TestD2DFiles::goldenWindowFile()
{
    m_canvas->mainWindow()->setProperty(QStringLiteral("text"), QStringLiteral("演示窗口"));
    m_canvas->addComponent(D2DControlType::Button, QPointF(20, 40), true);
    m_canvas->addComponent(D2DControlType::Label, QPointF(20, 90), true);
    m_canvas->addComponent(D2DControlType::TextBox, QPointF(20, 130), true);
    m_canvas->addComponent(D2DControlType::CheckBox, QPointF(20, 180), true)
        ->setProperty(QStringLiteral("text"), QStringLiteral("记住我"));
    m_canvas->addComponent(D2DControlType::GroupBox, QPointF(200, 40), true);
    QSignalSpy modified(m_canvas, &D2DDesignCanvas::fileModifiedChanged);

    const QString file = path(QStringLiteral("主窗口.xml"));
    QVERIFY(m_canvas->saveToFile(file));
    const QByteArray golden = readBytes(QStringLiteral(ZQ_TEST_DATA_DIR "/window.xml"));
    QVERIFY(!golden.isEmpty());
    QCOMPARE(QString::fromUtf8(readBytes(file)), QString::fromUtf8(golden));
    QCOMPARE(m_canvas->currentFile(), file);
    QVERIFY(!m_canvas->modified());
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.at(0).at(0).toBool(), false);

    // Read back and written again, the file stays as it was.
    D2DDesignCanvas again;
    QVERIFY(again.loadFromFile(file));
    QCOMPARE(again.components().size(), 6);
    QCOMPARE(again.mainWindow()->getProperty(QStringLiteral("text")).toString(),
             QStringLiteral("演示窗口"));
    const QString copy = path(QStringLiteral("copy.xml"));
    QVERIFY(again.saveToFile(copy));
    QCOMPARE(QString::fromUtf8(readBytes(copy)), QString::fromUtf8(golden));
}

void TestD2DFiles::saveWithoutAnyPathWritesNothing()
{
    m_canvas->addComponent(D2DControlType::Button, QPointF(), true);
    QVERIFY(!m_canvas->saveToFile(QString()));
    QVERIFY(QDir(m_dir->path()).isEmpty());
    QVERIFY(m_canvas->modified());
    QVERIFY(!m_canvas->saveToFile(path(QStringLiteral("no/such/folder/主窗口.xml"))));
    QVERIFY(QDir(m_dir->path()).isEmpty());
    QVERIFY(m_canvas->currentFile().isEmpty());

    // With a current file, an empty path saves there.
    m_canvas->setCurrentFile(path(QStringLiteral("w.xml")));
    QVERIFY(m_canvas->saveToFile(QString()));
    QVERIFY(QFile::exists(path(QStringLiteral("w.xml"))));
}

void TestD2DFiles::attributeTextsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // the text attribute's line
    QTest::addColumn<QString>("readBack");

    QTest::newRow("specials") << "A&B \"C\""
                              << "text=\"A&amp;B &quot;C&quot;\""
                              << "A&B \"C\"";
    QTest::newRow("tags") << "<b>1 > 0</b>"
                          << "text=\"&lt;b&gt;1 &gt; 0&lt;/b&gt;\""
                          << "<b>1 > 0</b>";
    QTest::newRow("apostrophe") << "it's"
                                << "text=\"it's\""
                                << "it's";
    QTest::newRow("line break") << "第一行\n第二行"
                                << "text=\"第一行&#10;第二行\""
                                << "第一行\n第二行";
    QTest::newRow("tab and blanks") << " a\tb "
                                    << "text=\" a&#9;b \""
                                    << " a\tb ";
    QTest::newRow("control character left out") << QString("响\x07铃") << "text=\"响铃\""
                                                << "响铃";
}

void TestD2DFiles::attributeTextsRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(QString, readBack);

    m_canvas->addComponent(D2DControlType::Button, QPointF(20, 40), true)
        ->setProperty(QStringLiteral("text"), text);
    m_canvas->mainWindow()->setProperty(QStringLiteral("text"), text);
    const QString file = path(QStringLiteral("主窗口.xml"));
    QVERIFY(m_canvas->saveToFile(file));
    const QStringList lines = elementLines(readBytes(file), QStringLiteral("按钮1"));
    QCOMPARE(lines.value(lines.size() - 2), written);

    D2DDesignCanvas again;
    QVERIFY2(again.loadFromFile(file), qPrintable(again.lastLoadError()));
    QCOMPARE(again.components().at(1)->getProperty(QStringLiteral("text")).toString(), readBack);
    QCOMPARE(again.mainWindow()->getProperty(QStringLiteral("text")).toString(), readBack);
}

void TestD2DFiles::emptyTextIsLeftOut()
{
    m_canvas->addComponent(D2DControlType::Button, QPointF(20, 40), true);
    D2DComponentWidget *second
        = m_canvas->addComponent(D2DControlType::Button, QPointF(20, 90), true);
    second->setName(QStringLiteral("确定"));
    second->setProperty(QStringLiteral("text"), QString());
    const QString file = path(QStringLiteral("主窗口.xml"));
    QVERIFY(m_canvas->saveToFile(file));
    QCOMPARE(elementLines(readBytes(file), QStringLiteral("确定")),
             (QStringList {"<Button name=\"确定\"", "pos=\"20,90\"", "size=\"100,32\"",
                           "bkcolor=\"#404048\"", "enabled=\"true\"", "textcolor=\"#FFFFFF\"",
                           "visible=\"true\"", "/>"}));

    D2DDesignCanvas again;
    QVERIFY(again.loadFromFile(file));
    D2DComponentWidget *read = again.components().at(2);
    QCOMPARE(read->name(), QStringLiteral("确定"));
    QCOMPARE(read->getProperty(QStringLiteral("text")).toString(), QStringLiteral("按钮2"));
}

void TestD2DFiles::idsAndKeysAreNotStored()
{
    D2DComponentWidget *label = m_canvas->addComponent(D2DControlType::Label, QPointF(), true);
    label->setId(QStringLiteral("自定义标识"));
    label->setName(QStringLiteral("提示"));
    const QString key = label->instanceKey();
    const QString file = path(QStringLiteral("主窗口.xml"));
    QVERIFY(m_canvas->saveToFile(file));
    const QByteArray bytes = readBytes(file);
    QVERIFY(!bytes.contains("自定义标识"));
    QVERIFY(!bytes.contains(key.toUtf8()));
    QVERIFY(!bytes.contains("instanceKey"));
    QVERIFY(!bytes.contains(" id="));

    QVERIFY(m_canvas->loadFromFile(file));
    D2DComponentWidget *read = m_canvas->components().at(1);
    QCOMPARE(read->name(), QStringLiteral("提示"));
    QCOMPARE(read->id(), QStringLiteral("标签1"));
    QCOMPARE(read->instanceKey().size(), 36);
    QVERIFY(read->instanceKey() != key);
}

void TestD2DFiles::readAttributeForms_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QPointF>("pos"); // in the scene: the window's client area starts at (10, 42)
    QTest::addColumn<QSizeF>("size");

    QTest::newRow("both given") << QByteArray("pos=\"30,40\" size=\"120,40\"") << QPointF(40, 82)
                                << QSizeF(120, 40);
    QTest::newRow("neither") << QByteArray() << QPointF(20, 52) << QSizeF(100, 32);
    QTest::newRow("pos of one part")
        << QByteArray("pos=\"5\"") << QPointF(20, 52) << QSizeF(100, 32);
    QTest::newRow("pos of three parts")
        << QByteArray("pos=\"1,2,3\"") << QPointF(20, 52) << QSizeF(100, 32);
    QTest::newRow("blanks around the numbers")
        << QByteArray("pos=\" 30 , 40 \"") << QPointF(40, 82) << QSizeF(100, 32);
    QTest::newRow("decimals are rounded")
        << QByteArray("pos=\"12.5,7.4\" size=\"99.6,31.2\"") << QPointF(23, 49) << QSizeF(100, 31);
    QTest::newRow("not a number reads 0")
        << QByteArray("pos=\"-5,abc\"") << QPointF(5, 42) << QSizeF(100, 32);
    QTest::newRow("size starting with letters")
        << QByteArray("size=\"abc,20\"") << QPointF(20, 52) << QSizeF(0, 20);
    QTest::newRow("empty size") << QByteArray("size=\"\"") << QPointF(20, 52) << QSizeF(100, 32);
    QTest::newRow("infinite size")
        << QByteArray("size=\"inf,5\"") << QPointF(20, 52) << QSizeF(0, 5);
}

void TestD2DFiles::readAttributeForms()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QPointF, pos);
    QFETCH(QSizeF, size);

    const QString file = path(QStringLiteral("主窗口.xml"));
    writeBytes(file, windowWith("<Button name=\"b\" " + attributes + "/>"));
    QVERIFY(m_canvas->loadFromFile(file));
    QCOMPARE(m_canvas->components().size(), 2);
    QCOMPARE(m_canvas->components().at(1)->pos(), pos);
    QCOMPARE(m_canvas->components().at(1)->size(), size);
}

void TestD2DFiles::controlsBeforeTheWindowAreIgnored()
{
    const QString file = path(QStringLiteral("主窗口.xml"));
    writeBytes(file,
               "<Root><Button name=\"早\"/><Label/>\n"
               "<Window size=\"640,480\" text=\"后来\"><Button name=\"晚\"/></Window>"
               "<Edit name=\"外\"/><Unknown><Label name=\"里\"/></Unknown></Root>");
    QVERIFY(m_canvas->loadFromFile(file));
    QStringList names;
    for (const D2DComponentWidget *comp : m_canvas->components())
        names << comp->name();
    // The reader walks every start element after the Window's, inside or outside it.
    QCOMPARE(names, (QStringList {"主窗口", "晚", "外", "里"}));
    QCOMPARE(m_canvas->mainWindow()->size(), QSizeF(640, 480));
    QCOMPARE(m_canvas->mainWindow()->getProperty(QStringLiteral("text")).toString(),
             QStringLiteral("后来"));
}

void TestD2DFiles::extensionInAnyCase()
{
    const QString file = path(QStringLiteral("主窗口.XML"));
    writeBytes(file, windowWith("<Label name=\"大写\"/>"));
    QVERIFY2(m_canvas->loadFromFile(file), qPrintable(m_canvas->lastLoadError()));
    QCOMPARE(m_canvas->components().at(1)->name(), QStringLiteral("大写"));
    QCOMPARE(m_canvas->currentFile(), file);
    QVERIFY(m_canvas->lastLoadError().isEmpty());
}

void TestD2DFiles::allNineKindsReadBack()
{
    for (int kind = 1; kind <= 9; ++kind)
        m_canvas->addComponent(D2DControlType(kind), QPointF(10 * kind, 30 * kind), true);
    m_canvas->components().at(4)->setProperty(QStringLiteral("checked"), true);
    m_canvas->components().at(9)->setProperty(QStringLiteral("image"), QStringLiteral("logo.png"));
    const QString file = path(QStringLiteral("主窗口.xml"));
    QVERIFY(m_canvas->saveToFile(file));

    D2DDesignCanvas again;
    QVERIFY(again.loadFromFile(file));
    QCOMPARE(again.components().size(), 10);
    for (int i = 1; i <= 9; ++i) {
        const D2DComponentWidget *saved = m_canvas->components().at(i);
        const D2DComponentWidget *read = again.components().at(i);
        QCOMPARE(read->controlType(), saved->controlType());
        QCOMPARE(read->name(), saved->name());
        QCOMPARE(read->pos(), saved->pos());
        QCOMPARE(read->size(), saved->size());
        QCOMPARE(propertyList(read), propertyList(saved));
    }

    // Without names and sizes: a name per kind with its own counter, the kind's default size.
    writeBytes(file,
               windowWith("<CheckBox/><Radio/><TextArea/><ComboBox/><GroupBox/>"
                          "<PictureBox/><CheckBox/><Button/><Label/><Edit/>"));
    QVERIFY(again.loadFromFile(file));
    QStringList read;
    for (const D2DComponentWidget *comp : again.components()) {
        read << QStringLiteral("%1 %2x%3")
                    .arg(comp->name())
                    .arg(comp->size().width())
                    .arg(comp->size().height());
    }
    QCOMPARE(
        read,
        (QStringList {"主窗口 800x600", "复选框1 100x24", "单选框1 100x24", "文本区域1 200x100",
                      "下拉框1 150x28", "分组框1 300x200", "图片框1 200x150", "复选框2 100x24",
                      "按钮1 100x32", "标签1 80x24", "文本框1 150x28"}));
}

void TestD2DFiles::zoomedDragIsWrittenInWholeNumbers()
{
    m_canvas->resize(1000, 800);
    m_canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_canvas));
    for (int i = 0; i < 5; ++i) {
        const QPointF at(100, 100);
        QWheelEvent event(at, m_canvas->viewport()->mapToGlobal(at.toPoint()), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(m_canvas->viewport(), &event);
    }
    QCOMPARE(m_canvas->zoom(), 1.5);
    D2DComponentWidget *button
        = m_canvas->addComponent(D2DControlType::Button, QPointF(20, 40), true);
    const QPoint from = m_canvas->mapFromScene(button->mapToScene(QPointF(50, 16)));
    drag(m_canvas, m_canvas->mapToScene(from), m_canvas->mapToScene(from + QPoint(7, 4)));
    const QPoint corner = m_canvas->mapFromScene(button->mapToScene(QPointF(98, 30)));
    drag(m_canvas, m_canvas->mapToScene(corner), m_canvas->mapToScene(corner + QPoint(5, 2)));

    const QPointF client = button->pos() - QPointF(10, 42);
    QVERIFY2(client.x() != qRound(client.x()), "the drag at 1.5 left a whole position");
    QVERIFY(button->size().width() != qRound(button->size().width()));
    const QString file = path(QStringLiteral("主窗口.xml"));
    QVERIFY(m_canvas->saveToFile(file));
    const QStringList lines = elementLines(readBytes(file), QStringLiteral("按钮1"));
    QCOMPARE(lines.value(1),
             QStringLiteral("pos=\"%1,%2\"").arg(qRound(client.x())).arg(qRound(client.y())));
    QCOMPARE(lines.value(2),
             QStringLiteral("size=\"%1,%2\"")
                 .arg(qRound(button->size().width()))
                 .arg(qRound(button->size().height())));
}

void TestD2DFiles::newProjectWindowFileLoads_data()
{
    QTest::addColumn<QString>("projectName");
    QTest::newRow("plain") << "我的程序";
    QTest::newRow("with specials") << "A&B <\"项目\">";
}

void TestD2DFiles::newProjectWindowFileLoads()
{
    QFETCH(QString, projectName);

    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("ui")));
    const QString file = path(QStringLiteral("ui/主窗口.xml"));
    writeBytes(file, ZQ::mainWindowDesignTemplate(QStringLiteral("d2dwin"), projectName).toUtf8());
    QVERIFY2(m_canvas->loadFromFile(file), qPrintable(m_canvas->lastLoadError()));
    D2DComponentWidget *window = m_canvas->mainWindow();
    QCOMPARE(window->getProperty(QStringLiteral("text")).toString(), projectName);
    QCOMPARE(window->getProperty(QStringLiteral("backColor")).toString(),
             QStringLiteral("#2D2D30"));
    QCOMPARE(window->size(), QSizeF(800, 600));
    QCOMPARE(m_canvas->components().size(), 1);
    QVERIFY(!m_canvas->modified());
    QCOMPARE(m_canvas->undoStack()->count(), 0);

    m_canvas->addComponent(D2DControlType::Button, QPointF(20, 40), true);
    QVERIFY(m_canvas->saveToFile(QString()));
    D2DDesignCanvas again;
    QVERIFY(again.loadFromFile(file));
    QCOMPARE(again.mainWindow()->getProperty(QStringLiteral("text")).toString(), projectName);
    QCOMPARE(again.components().size(), 2);
}

void TestD2DFiles::jsonDesignForm_data()
{
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QPointF>("windowPos");

    QTest::newRow("with pos") << QByteArray(
        R"({"id":"w","name":"主","text":"标题","pos":{"x":40,"y":30}})")
                              << QPointF(40, 30);
    QTest::newRow("without pos") << QByteArray(R"({"id":"w","name":"主","text":"标题"})")
                                 << QPointF(10, 10);
    QTest::newRow("pos without y")
        << QByteArray(R"({"id":"w","name":"主","text":"标题","pos":{"x":70}})") << QPointF(70, 10);
}

void TestD2DFiles::jsonDesignForm()
{
    QFETCH(QByteArray, window);
    QFETCH(QPointF, windowPos);

    m_canvas->addComponent(D2DControlType::Label, QPointF(), true); // replaced by the load
    const QString file = path(QStringLiteral("design.json"));
    writeBytes(file, R"({"format":"d2dwin","window":)" + window + R"(,"components":[
        {"type":1,"id":"b","name":"确定","instanceKey":"k1","pos":{"x":100,"y":120},
         "size":{"w":90,"h":30},"properties":{"text":"好","enabled":false}},
        5, {"type":0,"name":"窗口"}, {"type":11}, {"type":3,"name":"输入"}]})");
    QSignalSpy modified(m_canvas, &D2DDesignCanvas::fileModifiedChanged);
    QVERIFY2(m_canvas->loadFromFile(file), qPrintable(m_canvas->lastLoadError()));

    D2DComponentWidget *main = m_canvas->mainWindow();
    QCOMPARE(main->pos(), windowPos);
    QCOMPARE(main->id(), QStringLiteral("w"));
    QCOMPARE(main->name(), QStringLiteral("主"));
    QCOMPARE(main->getProperty(QStringLiteral("text")).toString(), QStringLiteral("标题"));
    QCOMPARE(m_canvas->components().size(), 3);
    D2DComponentWidget *button = m_canvas->components().at(1);
    QCOMPARE(button->controlType(), D2DControlType::Button);
    QCOMPARE(button->id(), QStringLiteral("b"));
    QCOMPARE(button->name(), QStringLiteral("确定"));
    QCOMPARE(button->instanceKey(), QStringLiteral("k1"));
    QCOMPARE(button->pos(), QPointF(100, 120)); // the scene position
    QCOMPARE(button->size(), QSizeF(90, 30));
    QCOMPARE(button->getProperty(QStringLiteral("text")).toString(), QStringLiteral("好"));
    QCOMPARE(button->getProperty(QStringLiteral("enabled")), QVariant(false));
    QCOMPARE(m_canvas->components().at(2)->name(), QStringLiteral("输入"));
    QCOMPARE(m_canvas->components().at(2)->pos(), QPointF(0, 0));
    QCOMPARE(m_canvas->currentFile(), file);
    QCOMPARE(m_canvas->undoStack()->count(), 0);
    QVERIFY(!m_canvas->modified());
    // Modified by the label before; the reading's own changes report nothing more.
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.at(0).at(0), QVariant(false));
    QCOMPARE(m_canvas->addComponent(D2DControlType::TextBox, QPointF(), true)->name(),
             QStringLiteral("文本框2"));

    // The form is read only: a save writes the XML window file, relative to the window.
    const QString xml = path(QStringLiteral("主窗口.xml"));
    QVERIFY(m_canvas->saveToFile(xml));
    const QStringList lines = elementLines(readBytes(xml), QStringLiteral("确定"));
    QCOMPARE(
        lines.value(1),
        QStringLiteral("pos=\"%1,%2\"").arg(100 - windowPos.x()).arg(120 - windowPos.y() - 32));
    QCOMPARE(lines.value(3), QStringLiteral("bkcolor=\"#404048\""));
    QCOMPARE(lines.value(4), QStringLiteral("enabled=\"false\""));
}

void TestD2DFiles::aFailedLoadChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error"); // a pattern; %1 is the file

    const QString notWindowFile = QStringLiteral("^不是高级自绘窗口的窗口文件：%1$");
    // Its first controls read well: nothing of them may reach the canvas.
    QTest::newRow("XML broken after two buttons")
        << "窗口1.xml" << readBytes(QStringLiteral(ZQ_TEST_DATA_DIR "/broken.xml"))
        << QStringLiteral("^窗口文件 %1 第 19 行第 \\d+ 列有错误：.+；原文件未改动。$");
    QTest::newRow("JSON of another format")
        << "design.json" << QByteArray(R"({"format":"legacy","windows":[]})") << notWindowFile;
    QTest::newRow("JSON without a format")
        << "design.json" << QByteArray(R"({"window":{}})") << notWindowFile;
    QTest::newRow("not JSON") << "design.zui" << QByteArray("<Window size=\"10,10\"/>")
                              << notWindowFile;
    QTest::newRow("XML without a Window")
        << "design.xml" << QByteArray("<Form><Button/></Form>") << notWindowFile;
    QTest::newRow("empty XML") << "design.xml" << QByteArray() << QStringLiteral(".");
}

void TestD2DFiles::aFailedLoadChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);

    // The design shown: saved once, then changed.
    const QString shown = path(QStringLiteral("主窗口.xml"));
    m_canvas->addComponent(D2DControlType::TextArea, QPointF(), true);
    QVERIFY(m_canvas->saveToFile(shown));
    m_canvas->addComponent(D2DControlType::Label, QPointF(20, 40), true);
    const QList<D2DComponentWidget *> components = m_canvas->components();
    const int steps = m_canvas->undoStack()->count();
    QVERIFY(m_canvas->modified());
    const QString file = path(name);
    writeBytes(file, content);
    writeBytes(file + QStringLiteral(".bak"), "an older backup");
    QSignalSpy modified(m_canvas, &D2DDesignCanvas::fileModifiedChanged);

    QVERIFY(!m_canvas->loadFromFile(file));
    QCOMPARE(m_canvas->components(), components);
    QCOMPARE(m_canvas->components().at(2)->name(), QStringLiteral("标签1"));
    QCOMPARE(m_canvas->currentFile(), shown);
    QVERIFY(m_canvas->modified());
    QCOMPARE(modified.count(), 0);
    QCOMPARE(m_canvas->undoStack()->count(), steps);
    const QRegularExpression pattern(
        error.contains(QLatin1String("%1")) ? error.arg(QRegularExpression::escape(file)) : error);
    QVERIFY2(pattern.match(m_canvas->lastLoadError()).hasMatch(),
             qPrintable(m_canvas->lastLoadError()));

    // Saves write the design to its own file, twice; the unreadable one stays for the user.
    QVERIFY(m_canvas->saveToFile(QString()));
    QVERIFY(m_canvas->saveToFile(QString()));
    QVERIFY(readBytes(shown).contains("标签1"));
    QCOMPARE(readBytes(file), content);
    QCOMPARE(readBytes(file + QStringLiteral(".bak")), QByteArray("an older backup"));

    // A successful load clears the error.
    QVERIFY(m_canvas->loadFromFile(shown));
    QVERIFY(m_canvas->lastLoadError().isEmpty());
}

void TestD2DFiles::aFailedLoadOnANewCanvasGivesItNoFile()
{
    const QByteArray broken = readBytes(QStringLiteral(ZQ_TEST_DATA_DIR "/broken.xml"));
    const QString file = path(QStringLiteral("broken.xml"));
    writeBytes(file, broken);
    QVERIFY(!m_canvas->loadFromFile(file));
    QVERIFY(m_canvas->currentFile().isEmpty());
    QCOMPARE(m_canvas->components(), QList<D2DComponentWidget *> {m_canvas->mainWindow()});
    QVERIFY(!m_canvas->saveToFile(QString()));
    QCOMPARE(readBytes(file), broken);
    const QString other = path(QStringLiteral("other.xml"));
    QVERIFY(m_canvas->saveToFile(other));
    QCOMPARE(m_canvas->currentFile(), other);
    QCOMPARE(readBytes(file), broken);
}

void TestD2DFiles::failedSaveLeavesTheOldFile()
{
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("ui")));
    const QString folder = path(QStringLiteral("ui"));
    const QString file = path(QStringLiteral("ui/主窗口.xml"));
    m_canvas->addComponent(D2DControlType::Button, QPointF(20, 40), true);
    QVERIFY(m_canvas->saveToFile(file));
    const QByteArray old = readBytes(file);
    m_canvas->addComponent(D2DControlType::Label, QPointF(20, 90), true);

    // The folder takes no new entry, so the file cannot be replaced (it could be rewritten).
    const bool root = ::geteuid() == 0;
    if (root) {
        if (!ZQTest::setImmutable(folder, true))
            QSKIP("the file system has no immutable flag");
    } else {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const bool saved = m_canvas->saveToFile(QString());
    if (root)
        QVERIFY(ZQTest::setImmutable(folder, false));
    else
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!saved);
    QCOMPARE(readBytes(file), old);
    QVERIFY(m_canvas->modified());
    QVERIFY(m_canvas->saveToFile(QString()));
    QVERIFY(readBytes(file) != old);
}

void TestD2DFiles::propertiesThatCannotBeAttributes()
{
    const QJsonObject snapshot = QJsonDocument::fromJson(R"({"type":1,"name":"按钮1",
        "properties":{"a b":"1","pos":"9,9","名称":"好","x:y":"2","":"e","xmlns":"u",
                      "1st":"n","ok-name.2":"3"}})")
                                     .object();
    QVERIFY(m_canvas->createComponentFromJson(snapshot));
    const QString file = path(QStringLiteral("主窗口.xml"));
    QVERIFY(m_canvas->saveToFile(file));
    D2DDesignCanvas again;
    QVERIFY2(again.loadFromFile(file), qPrintable(again.lastLoadError()));
    const D2DComponentWidget *read = again.components().at(1);
    QCOMPARE(read->getProperty(QStringLiteral("名称")).toString(), QStringLiteral("好"));
    QCOMPARE(read->getProperty(QStringLiteral("ok-name.2")).toString(), QStringLiteral("3"));
    for (const char *left : {"a b", "x:y", "", "xmlns", "1st", "pos"})
        QVERIFY2(!read->getProperty(QLatin1String(left)).isValid(), left);
}

// A file of thousands of controls, some named in it out of order: every control comes back, the
// names stay apart, a new control takes the lowest free number, and the undo stack of the
// loaded canvas takes and gives back that control.
void TestD2DFiles::aLargeFileLoadsWithFreeNamesAndUndo()
{
    const QString file = path(QStringLiteral("大窗口.xml"));
    constexpr int count = 3000;
    for (int i = 0; i < count; ++i)
        QVERIFY(m_canvas->addComponent(D2DControlType(1 + i % 9), QPointF(i % 50, i / 50), true));
    const int buttons = (count + 8) / 9; // 按钮1 .. 按钮334
    // A control named ahead of the numbering: the new buttons pass its number by.
    m_canvas->components().last()->setName(QStringLiteral("按钮%1").arg(buttons + 2));
    QVERIFY(m_canvas->saveToFile(file));

    D2DDesignCanvas loaded;
    QVERIFY(loaded.loadFromFile(file));
    QCOMPARE(loaded.components().size(), count + 1);
    QSet<QString> names;
    for (const D2DComponentWidget *comp : loaded.components())
        names.insert(comp->name());
    QCOMPARE(names.size(), count + 1);

    QStringList added;
    for (int i = 0; i < 3; ++i)
        added << loaded.addComponent(D2DControlType::Button, QPointF(5, 5), true)->name();
    QCOMPARE(added,
             (QStringList {QStringLiteral("按钮%1").arg(buttons + 1),
                           QStringLiteral("按钮%1").arg(buttons + 3),
                           QStringLiteral("按钮%1").arg(buttons + 4)}));
    loaded.undoStack()->undo();
    QCOMPARE(loaded.components().size(), count + 3);
    loaded.undoStack()->redo();
    QCOMPARE(loaded.components().size(), count + 4);
    QCOMPARE(loaded.components().last()->name(), added.last());
}

QTEST_MAIN(TestD2DFiles)
#include "tst_d2dfiles.moc"
