// The Duilib XML window file: the written form (golden file), what the reader accepts, the
// repairs made on load, the windows of new projects, and the failures that must leave the
// canvas or the file on disk as they were.

#include "duilibdesigncanvas.h"
#include "duilibtesting.h"
#include "projecttemplates.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace DuilibTest;

namespace {

// The first line of a saved file, whatever declaration the loaded file had. Expected texts are
// this line plus the elements.
const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");

// The folder comes from a macro set by the build. It has to be a string literal, since it is
// joined to the file name at compile time.
QString goldenPath()
{
    return QStringLiteral(ZQ_TEST_DATA_DIR "/window_titlebar.xml");
}

// The window size as the build reads it from the file.
QSize buildWindowSize(const QString &text)
{
    // The blank required before "size" keeps names that merely end in it, such as "minsize", from
    // matching. Single and double quotes are accepted, and <Window size="640,480"> gives 640 and
    // 480.
    static const QRegularExpression pattern(
        QStringLiteral("<Window[^>]*\\ssize\\s*=\\s*[\"'](\\d+)\\s*,\\s*(\\d+)[\"']"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return QSize();
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

// Writes the design to a new file of dir and returns its text.
QString savedText(DuilibDesignCanvas &canvas, const QTemporaryDir &dir,
                  const QString &name = QStringLiteral("saved.xml"))
{
    // Calls that use the default name overwrite the same file. A successful save also makes this
    // path the current file of the canvas.
    const QString path = dir.filePath(name);
    // The error goes into the returned text, so a failed save appears in the comparison message
    // with its reason.
    if (!canvas.saveToFile(path))
        return QStringLiteral("(save failed: %1)").arg(canvas.lastError());
    return QString::fromUtf8(readFile(path));
}

// The outer element counts as level one, so the loops start at 1 and add levels - 1 inner
// elements. Three levels of A in Window give <Window><A><A></A></A></Window>.
QString nestedText(const QString &outer, const QString &tag, int levels)
{
    QString text = QStringLiteral("<%1>").arg(outer);
    for (int i = 1; i < levels; ++i)
        text += QStringLiteral("<%1>").arg(tag);
    for (int i = 1; i < levels; ++i)
        text += QStringLiteral("</%1>").arg(tag);
    return text + QStringLiteral("</%1>").arg(outer);
}

// Lowers the file size limit of the process, as a full disk stops a write half-way.
class FileSizeLimit
{
public:
    // The limit holds for the whole process and not just for the file under test, so an object of
    // this class should live no longer than the write it is meant to stop.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error, so it has to be set before the limit is lowered.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, while the signal is still ignored; the other way round, a
        // write in between could end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // False when the system refused the limit. A test should check this first, or the save would
    // succeed and the failure would point at the wrong place.
    bool isActive() const { return m_ok; }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

// The slots build their own canvas and folder and share nothing but the golden file, which they
// read and do not write.
class TestDuilibXml : public QObject
{
    Q_OBJECT

private slots:
    void goldenRoundTrip();
    void savedSizeReadsBack();
    void projectTemplates_data();
    void projectTemplates();
    void writtenForm_data();
    void writtenForm();
    void entitiesHoldCharacters();
    void byteOrderMark();
    void loadRepairs_data();
    void loadRepairs();
    void titleBarButtonRepaired();
    void positionsAreNotRead();
    void failuresBeforeTheTree_data();
    void failuresBeforeTheTree();
    void brokenDocumentEmptiesCanvas();
    void saveWithoutTarget();
    void saveCannotReplace_data();
    void saveCannotReplace();
    void nestingDepth_data();
    void nestingDepth();
};

void TestDuilibXml::goldenRoundTrip()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QSignalSpy modified(&canvas, &DuilibDesignCanvas::fileModified);
    QVERIFY(canvas.loadFromFile(goldenPath()));
    // The golden file needs no repair that counts as a change, so loading it must neither set the
    // flag nor emit the signal.
    QVERIFY(!canvas.isModified());
    QCOMPARE(modified.count(), 0);
    QCOMPARE(canvas.currentFilePath(), goldenPath());
    QVERIFY(canvas.lastError().isEmpty());
    QCOMPARE(canvas.designWidth(), 800);
    QCOMPARE(canvas.designHeight(), 500);
    // The scene is 60 larger than the design both ways: 800 + 60 and 500 + 60.
    QCOMPARE(canvas.sceneRect(), QRectF(0, 0, 860, 560));
    QCOMPARE(canvas.allComponents().size(), 16);

    const QString path = dir.filePath(QStringLiteral("out.xml"));
    QVERIFY(canvas.saveToFile(path));
    // Saving under another name moves the canvas to that file, so a later save without a path
    // would go there.
    QCOMPARE(canvas.currentFilePath(), path);
    // Compared as bytes, so attribute order, indentation, line ends and the final newline are all
    // part of the written form.
    QCOMPARE(readFile(path), readFile(goldenPath()));
}

void TestDuilibXml::savedSizeReadsBack()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(goldenPath()));
    QCOMPARE(buildWindowSize(savedText(canvas, dir)), QSize(800, 500));
    DuilibComponentWidget *root = canvas.rootComponent();
    // Resizing the item does not by itself tell the canvas. The call after it does, and the new
    // size then reaches the "size" attribute that is written.
    root->resize(640, 480);
    canvas.onRootResized(root);
    const QString text = savedText(canvas, dir);
    QCOMPARE(buildWindowSize(text), QSize(640, 480));
    // Line ends are a bare newline on every platform, which keeps saved files comparable byte for
    // byte.
    QVERIFY(!text.contains(QLatin1Char('\r')));
}

void TestDuilibXml::projectTemplates_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<bool>("modified");
    // The expected flag differs because the second template still has a caption of 36, which
    // loading raises to 38 and counts as a change.
    QTest::newRow("main window") << true << false;
    QTest::newRow("secondary window, caption 36") << false << true;
}

void TestDuilibXml::projectTemplates()
{
    QFETCH(bool, mainWindow);
    QFETCH(bool, modified);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    const QString text = mainWindow
        ? ZQ::mainWindowDesignTemplate(QStringLiteral("dezu"), QStringLiteral("演示"))
        : ZQ::windowDesignTemplate(QStringLiteral("dezu"), QStringLiteral("设置窗口"));
    // One template carries comments and the other has none. This makes the later check that the
    // saved text has no comments mean something for the main window.
    QVERIFY(text.contains(QLatin1String("<!--")) == mainWindow);
    QVERIFY(loadXml(canvas, dir, text));
    QCOMPARE(canvas.isModified(), modified);
    DuilibComponentWidget *root = canvas.rootComponent();
    QCOMPARE(root->attribute(QStringLiteral("caption")), QStringLiteral("0,0,0,38"));

    // Both templates nest alike: the window holds one layout, whose first child is the title bar
    // and second the client area. value() gives null for a missing child, which the checks catch
    // before use.
    DuilibComponentWidget *outer = root->childComponents().value(0);
    QVERIFY(outer);
    DuilibComponentWidget *titleBar = outer->childComponents().value(0);
    DuilibComponentWidget *client = outer->childComponents().value(1);
    QVERIFY(titleBar && client);
    QVERIFY(titleBar->isLocked());
    QVERIFY(!outer->isLocked() && !client->isLocked());
    // The four buttons are locked along with the bar, while the layout around it and the client
    // area stay free. The name is the failure message, since the loop would otherwise not tell
    // which button failed.
    for (const char *name : {"minbtn", "maxbtn", "restorebtn", "closebtn"})
        QVERIFY2(findNamed(canvas, QLatin1String(name))->isLocked(), name);
    QCOMPARE(client->attribute(QStringLiteral("height")), QStringLiteral("-1"));
    // The client area takes what the 38-pixel title bar leaves; the hidden restore button
    // takes nothing.
    QCOMPARE(titleBar->size(), QSizeF(960, 38));
    QCOMPARE(client->pos(), QPointF(0, 38));
    // 640 less the 38 of the title bar leaves 602. A visible restore button would change the bar's
    // layout, so its hidden state is checked next.
    QCOMPARE(client->size(), QSizeF(960, 602));
    QVERIFY(!findNamed(canvas, QStringLiteral("restorebtn"))->isVisible());

    const QString saved = savedText(canvas, dir);
    QVERIFY(saved.startsWith(declaration));
    QVERIFY(!saved.contains(QLatin1String("<!--")));
    QCOMPARE(buildWindowSize(saved), QSize(960, 640));
    // The six blanks are three levels of two: layout, title bar, button. The attributes come out
    // sorted by name, whatever order the template used.
    QVERIFY(saved.contains(QStringLiteral(
        R"(      <Button font="2" height="38" hotbkcolor="#FFE81123" hottextcolor="#FFFFFFFF" )"
        R"(name="closebtn" text="✕" textcolor="#FFAAAAAA" width="52" />)")));
}

void TestDuilibXml::writtenForm_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("written"); // after the declaration line
    // Tags are matched without regard to case and written in their proper form. An empty layout
    // still gets an opening and a closing line, while the button closes itself.
    QTest::newRow("tags in any case")
        << R"(<WINDOW size="300,200"><button text="a"/><verticallayout></verticallayout></WINDOW>)"
        << "<Window size=\"300,200\">\n  <Button text=\"a\" />\n  <VerticalLayout>\n"
           "  </VerticalLayout>\n</Window>\n";
    // The name Foo is lost on saving, but its attributes and children are kept.
    QTest::newRow("unknown tag becomes Control")
        << R"(<Window size="300,200"><Foo name="x" color="1"><Bar/></Foo></Window>)"
        << "<Window size=\"300,200\">\n  <Control color=\"1\" name=\"x\">\n    <Control />\n"
           "  </Control>\n</Window>\n";
    // The added Window gets no "size", so none is invented in the file; the original root moves
    // one level deeper.
    QTest::newRow("another root is wrapped in a Window without size")
        << R"(<VerticalLayout name="v"><Button/></VerticalLayout>)"
        << "<Window>\n  <VerticalLayout name=\"v\">\n    <Button />\n  </VerticalLayout>\n"
           "</Window>\n";
    // A strict XML parser rejects a blank after the bracket, so the reader has to deal with it
    // before parsing.
    QTest::newRow("blank after the opening bracket")
        << R"(<Window size="300,200">< Button name="x"/></Window>)"
        << "<Window size=\"300,200\">\n  <Button name=\"x\" />\n</Window>\n";
    // The name has to match as a whole: "roundcorner" goes wherever it stands in the tag, but the
    // same letters inside "xroundcorner" must not be cut out.
    QTest::newRow("roundcorner dropped in any quotes, xroundcorner kept")
        << R"(<Window size="300,200"><Button name="a" roundcorner="4,4" text="b"/>)"
           R"(<Button roundcorner='2,2' name="c"/><Button xroundcorner="1" name="d" )"
           R"(roundcorner="3"/></Window>)"
        << "<Window size=\"300,200\">\n  <Button name=\"a\" text=\"b\" />\n"
           "  <Button name=\"c\" />\n  <Button name=\"d\" xroundcorner=\"1\" />\n</Window>\n";
    // Z is 0x5A, the underscore 0x5F and b 0x62, which puts "Zorder" first and "_x" second. A sort
    // by locale or without case would give another order.
    QTest::newRow("sorted by UTF-16 code units")
        << R"(<Window size="300,200"><Button width="1" text="t" name="n" height="2" bkcolor="b" )"
           R"(Zorder="z" _x="u"/></Window>)"
        << "<Window size=\"300,200\">\n  <Button Zorder=\"z\" _x=\"u\" bkcolor=\"b\" height=\"2\" "
           "name=\"n\" text=\"t\" width=\"1\" />\n</Window>\n";
    // The apostrophe is read from its entity but written plain, which is valid because values are
    // put in double quotes.
    QTest::newRow("escapes")
        << R"(<Window size="300,200"><Button text="a &amp; b &lt;c&gt; &quot;d&quot; it's )"
           R"(&apos;e&apos;"/></Window>)"
        << "<Window size=\"300,200\">\n  <Button text=\"a &amp; b &lt;c&gt; &quot;d&quot; it's "
           "'e'\" />\n</Window>\n";
    // None of these is kept by the canvas, so a save drops them from the file for good.
    QTest::newRow("comments, text and instructions skipped")
        << R"(<Window size="300,200"><!-- c --><?pi x?>words<Button/></Window>)"
        << "<Window size=\"300,200\">\n  <Button />\n</Window>\n";
    QTest::newRow("empty window") << R"(<Window size="300,200"/>)"
                                  << "<Window size=\"300,200\">\n</Window>\n";
}

void TestDuilibXml::writtenForm()
{
    QFETCH(QString, input);
    QFETCH(QString, written);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadXml(canvas, dir, input));
    QCOMPARE(savedText(canvas, dir), declaration + written);
}

void TestDuilibXml::entitiesHoldCharacters()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadXml(canvas, dir,
                    QStringLiteral(R"(<Window size="300,200"><Button name="b" )"
                                   R"(text="&lt;&amp;&gt;&quot;&#x4E2D;"/></Window>)")));
    // The named entities and the numeric reference are decoded on load: 4E2D in hexadecimal is the
    // character 中.
    QCOMPARE(findNamed(canvas, QStringLiteral("b"))->text(), QStringLiteral("<&>\"中"));
    // Written back and read again, the value is the same.
    const QString first = savedText(canvas, dir, QStringLiteral("one.xml"));
    QVERIFY(canvas.loadFromFile(dir.filePath(QStringLiteral("one.xml"))));
    QCOMPARE(findNamed(canvas, QStringLiteral("b"))->text(), QStringLiteral("<&>\"中"));
    // A second round must change nothing. Escaping twice would turn &amp; into &amp;amp; and make
    // this comparison fail.
    QCOMPARE(savedText(canvas, dir, QStringLiteral("two.xml")), first);
}

void TestDuilibXml::byteOrderMark()
{
    QTemporaryDir dir;
    // The mark stands in front of the declaration, where a reader that took it for text would
    // report an error.
    const QString path = writeFile(dir, QStringLiteral("bom.xml"),
                                   QByteArray("\xEF\xBB\xBF")
                                       + "<?xml version=\"1.0\"?><Window size=\"300,200\"/>");
    DuilibDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(path));
    QCOMPARE(canvas.designWidth(), 300);
    QVERIFY(canvas.saveToFile(path));
    // The file is rewritten without the mark, and its declaration gains the encoding.
    QCOMPARE(readFile(path), (declaration + "<Window size=\"300,200\">\n</Window>\n").toUtf8());
}

void TestDuilibXml::loadRepairs_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("modified");
    // An empty name stands for the window itself; otherwise the control of this name is checked.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("attributes");
    // The blanks around the old value do not prevent the match, and the new value is written
    // without them.
    QTest::newRow("caption 36 becomes 38")
        << R"(<Window size="300,200" caption=" 0,0,0,36 "/>)" << true << ""
        << QStringList {"caption=0,0,0,38", "size=300,200"};
    // Unlike most repairs here this one leaves the design unmodified, so opening such a file does
    // not ask for a save.
    QTest::newRow("client area gets -1, not modified")
        << R"(<Window size="300,200"><VerticalLayout><HorizontalLayout/>)"
           R"(<VerticalLayout name="client"/></VerticalLayout></Window>)"
        << false << "client" << QStringList {"height=-1", "name=client"};
    QTest::newRow("client area keeps its height")
        << R"(<Window size="300,200"><VerticalLayout><HorizontalLayout/>)"
           R"(<VerticalLayout name="client" height="50"/></VerticalLayout></Window>)"
        << false << "client" << QStringList {"height=50", "name=client"};
    // Missing attributes are filled in, while the border size of 2 that the file gives is kept.
    QTest::newRow("group title added")
        << R"(<Window size="300,200"><Container name="g" bordersize="2"/></Window>)" << true << "g"
        << QStringList {"bkcolor=#00000000", "bordercolor=#FF505050", "bordersize=2",
                        "inset=10,28,10,10", "name=g"};
    QTest::newRow("label colour") << R"(<Window size="300,200"><Text name="t"/></Window>)" << true
                                  << "t" << QStringList {"name=t", "textcolor=#FFCCCCCC"};
    // A text that is just the English word gets the box sign in front, and the two missing colours
    // are added.
    QTest::newRow("check box word")
        << R"(<Window size="300,200"><CheckBox name="c" text="CheckBox"/></Window>)" << true << "c"
        << QStringList {"bordercolor=#FF969696", "name=c", "text=☐ CheckBox",
                        "textcolor=#FFCCCCCC"};
    // A text of its own is left without a sign, and both colours are present, so nothing is
    // repaired and the design stays unmodified.
    QTest::newRow("option keeps its own text")
        << R"(<Window size="300,200"><Option name="o" text="甲" textcolor="#FF000000" )"
           R"(bordercolor="#FF000000"/></Window>)"
        << false << "o"
        << QStringList {"bordercolor=#FF000000", "name=o", "text=甲", "textcolor=#FF000000"};
    // An empty text is replaced by the sign and the default word. The colours are given, so the
    // text alone accounts for the modified flag.
    QTest::newRow("empty option text")
        << R"(<Window size="300,200"><Option name="o" text="" textcolor="#FF000000" )"
           R"(bordercolor="#FF000000"/></Window>)"
        << true << "o"
        << QStringList {"bordercolor=#FF000000", "name=o", "text=◯ Option", "textcolor=#FF000000"};
}

void TestDuilibXml::loadRepairs()
{
    QFETCH(QString, input);
    QFETCH(bool, modified);
    QFETCH(QString, control);
    QFETCH(QStringList, attributes);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    // Created before the load, so it sees a signal sent while loading.
    QSignalSpy modifiedSpy(&canvas, &DuilibDesignCanvas::fileModified);
    QVERIFY(loadXml(canvas, dir, input));
    QCOMPARE(canvas.isModified(), modified);
    // The check box row repairs three attributes and still gives one signal: the change is
    // reported per load and not per attribute.
    QCOMPARE(modifiedSpy.count(), modified ? 1 : 0);
    const DuilibComponentWidget *comp
        = control.isEmpty() ? canvas.rootComponent() : findNamed(canvas, control);
    QVERIFY(comp);
    QCOMPARE(attributeDump(comp), attributes);
    // Applies to the group row. The title is a child added by the load, and it has to be in the
    // canvas's list like a control read from the file.
    if (comp->controlType() == DuilibControlType::Container) {
        const DuilibComponentWidget *title = comp->childComponents().value(0);
        QVERIFY(title);
        QCOMPARE(title->name(), QStringLiteral("__group_title"));
        QCOMPARE(title->text(), QStringLiteral("分组"));
        // The cast is there because the list holds non-const pointers; nothing is changed through
        // it.
        QVERIFY(canvas.allComponents().contains(const_cast<DuilibComponentWidget *>(title)));
    }
}

void TestDuilibXml::titleBarButtonRepaired()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadXml(canvas, dir, QStringLiteral(R"(<Window size="300,200"><HorizontalLayout>
  <Button name="closebtn" text="X" width="10" height="5" /><Label name="l" textcolor="#FF000000" /></HorizontalLayout>
</Window>)")));
    const DuilibComponentWidget *close = findNamed(canvas, QStringLiteral("closebtn"));
    // Name, text and both sizes are put right: X becomes ✕ and 10 by 5 becomes 52 by 38. The item
    // itself must have the new size too, not just the attributes.
    QCOMPARE(attributeDump(close),
             (QStringList {"height=38", "name=closebtn", "text=✕", "width=52"}));
    QCOMPARE(close->size(), QSizeF(52, 38));
    QVERIFY(close->isLocked());
    const DuilibComponentWidget *bar = close->parentComponent();
    QCOMPARE(bar->attribute(QStringLiteral("height")), QString()); // only a bar with minbtn
    // The close button alone is enough for its parent to be locked as a title bar, but the lock
    // does not spread to other children such as the label.
    QVERIFY(bar->isLocked());
    QVERIFY(!findNamed(canvas, QStringLiteral("l"))->isLocked());
    // The repaired button does not count as a change, in contrast to the caption of the window.
    QVERIFY(!canvas.isModified());
}

void TestDuilibXml::positionsAreNotRead()
{
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(loadXml(canvas, dir, QStringLiteral(R"(<Window size="400,300"><TabLayout>
  <Container name="g" width="200" height="150"><Button name="b" pos="50,60,150,90" /></Container>
  <ChildLayout name="c"><Label name="l" pos="5,5,50,20" width="40" /></ChildLayout>
</TabLayout></Window>)")));
    DuilibComponentWidget *b = findNamed(canvas, QStringLiteral("b"));
    // The text "50,60,150,90" has no effect: the button sits at the origin of its parent with a
    // size of 120 by 30, although it gives no width or height.
    QCOMPARE(b->pos(), QPointF(0, 0));
    QCOMPARE(b->size(), QSizeF(120, 30));
    QCOMPARE(findNamed(canvas, QStringLiteral("l"))->pos(), QPointF(0, 0));
    // A position given with the keys is not saved; "pos" stays the text it was.
    canvas.selectComponent(b, false);
    // Shift with an arrow moves the selected control by 5, from x 0 to x 5, so the control has to
    // be selected first.
    QTest::keyClick(&canvas, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(b->pos(), QPointF(5, 0));
    QVERIFY(savedText(canvas, dir)
                .contains(QStringLiteral(R"(<Button name="b" pos="50,60,150,90" />)")));
}

void TestDuilibXml::failuresBeforeTheTree_data()
{
    QTest::addColumn<QByteArray>("content"); // empty with missing: no file at all
    QTest::addColumn<bool>("missing");
    // The start of the message is enough, because the rest holds a path or a position that depends
    // on the parser.
    QTest::addColumn<QString>("errorStart");
    QTest::newRow("missing file") << QByteArray() << true << "无法打开界面文件：";
    QTest::newRow("empty file") << QByteArray() << false << "界面文件第 ";
    QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?><!-- only -->") << false
                                << "界面文件第 ";
    QTest::newRow("not XML") << QByteArray("hello") << false << "界面文件第 1 行第 ";
}

void TestDuilibXml::failuresBeforeTheTree()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, missing);
    QFETCH(QString, errorStart);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(goldenPath()));
    // Set on purpose: a failed load that cleared the flag would otherwise go unnoticed, because a
    // fresh load leaves it false.
    canvas.setModified();
    DuilibComponentWidget *root = canvas.rootComponent();
    const QString path = missing ? dir.filePath(QStringLiteral("none.xml"))
                                 : writeFile(dir, QStringLiteral("bad.xml"), content);
    // This expects the warning as well as silencing it: the test fails if the message does not
    // come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^DuilibDesignCanvas: ")));
    QVERIFY(!canvas.loadFromFile(path));
    QVERIFY2(canvas.lastError().startsWith(errorStart), qPrintable(canvas.lastError()));
    if (missing)
        QCOMPARE(canvas.lastError(), QStringLiteral("无法打开界面文件：") + path);
    // The design, its file and its modified flag are as they were.
    QCOMPARE(canvas.rootComponent(), root);
    QCOMPARE(canvas.allComponents().size(), 16);
    QCOMPARE(canvas.currentFilePath(), goldenPath());
    QVERIFY(canvas.isModified());
}

void TestDuilibXml::brokenDocumentEmptiesCanvas()
{
    QTemporaryDir dir;
    // A copy, because the saves tried below could overwrite the file if they went wrong.
    const QString good = writeFile(dir, QStringLiteral("good.xml"), readFile(goldenPath()));
    const QByteArray brokenText = "<Window size=\"300,200\">\n<VerticalLayout>\n<Button>\n"
                                  "</VerticalLayout>\n</Window>\n";
    const QString broken = writeFile(dir, QStringLiteral("broken.xml"), brokenText);
    DuilibDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(good));
    QSignalSpy selection(&canvas, &DuilibDesignCanvas::selectionChanged);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("XML parse error")));
    QVERIFY(!canvas.loadFromFile(broken));
    QVERIFY(!canvas.rootComponent());
    QVERIFY(canvas.allComponents().isEmpty());
    QVERIFY(canvas.scene()->items().isEmpty());
    // The signal comes once although nothing was selected, so listeners such as a property panel
    // learn that the old controls are gone.
    QCOMPARE(selection.count(), 1);
    // The canvas still names the last good file while holding no design. That makes the refused
    // saves below important: writing now would replace the file with nothing.
    QCOMPARE(canvas.currentFilePath(), good);
    QVERIFY(!canvas.isModified());
    QVERIFY2(canvas.lastError().startsWith(QStringLiteral("界面文件第 4 行第 ")),
             qPrintable(canvas.lastError()));

    // Nothing to write: both files keep every byte.
    QVERIFY(!canvas.saveToFile(QString()));
    QVERIFY(!canvas.saveToFile(broken));
    QVERIFY(!canvas.lastError().isEmpty());
    QCOMPARE(readFile(good), readFile(goldenPath()));
    QCOMPARE(readFile(broken), brokenText);
}

// A new canvas has neither a design nor a file, so saving has to fail with a message.
void TestDuilibXml::saveWithoutTarget()
{
    DuilibDesignCanvas canvas;
    QVERIFY(!canvas.saveToFile(QString()));
    QVERIFY(!canvas.lastError().isEmpty());
}

void TestDuilibXml::saveCannotReplace_data()
{
    QTest::addColumn<bool>("folderInTheWay");
    // Two different points of failure: here the target cannot be replaced, while in the next row
    // the data itself cannot be written in full.
    QTest::newRow("a folder in the way") << true;
    QTest::newRow("the disk fills up while writing") << false;
}

void TestDuilibXml::saveCannotReplace()
{
    QFETCH(bool, folderInTheWay);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(goldenPath()));
    // The flag has to be set beforehand, so that a failed save which cleared it would be noticed.
    canvas.setModified();
    const QByteArray oldText = "<?xml version=\"1.0\"?>\n<Window size=\"300,200\">\n</Window>\n";
    QString target = dir.filePath(QStringLiteral("主窗口.xml"));
    // Starts as true, so the check at the end passes only if the save itself returned false.
    bool saved = true;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Failed to save to")));
    if (folderInTheWay) {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("主窗口.xml")));
        // A file inside keeps the folder from being removed as an empty one, and its content shows
        // afterwards that nothing was touched.
        QVERIFY(!writeFile(dir, QStringLiteral("主窗口.xml/keep.txt"), oldText).isEmpty());
        saved = canvas.saveToFile(target);
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(readFile(target + QStringLiteral("/keep.txt")), oldText);
    } else {
        QVERIFY(!writeFile(dir, QStringLiteral("主窗口.xml"), oldText).isEmpty());
        {
            // The inner braces end the limit right after the save, so reading the file back and
            // reporting results run without it. 200 of about 1900 bytes stops the write well
            // before the end.
            const FileSizeLimit limit(200); // the design takes about 1900 bytes
            QVERIFY(limit.isActive());
            saved = canvas.saveToFile(target);
        }
        // The old content is whole, so the new text must not be written straight into the target.
        QCOMPARE(readFile(target), oldText);
    }
    QVERIFY(!saved);
    QCOMPARE(canvas.lastError(), QStringLiteral("无法保存界面文件：") + target);
    QVERIFY(canvas.isModified());
    QCOMPARE(canvas.currentFilePath(), goldenPath());
    // Looks for temporary files left behind, hidden ones too. The list does not enter folders, so
    // keep.txt is not counted: no file in the first case, the old one in the second.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), folderInTheWay ? 0 : 1);
}

void TestDuilibXml::nestingDepth_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("loads");
    // The window counts as a level, so this is 255 layouts inside it and exactly the limit; one
    // more is refused.
    QTest::newRow("256 levels") << "VerticalLayout" << 256 << true;
    QTest::newRow("257 levels") << "VerticalLayout" << 257 << false;
    // Far past the limit, so the refusal has to come before any step that would recurse once per
    // level and run out of stack.
    QTest::newRow("100,000 Containers") << "Container" << 100000 << false;
}

void TestDuilibXml::nestingDepth()
{
    QFETCH(QString, tag);
    QFETCH(int, levels);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    DuilibDesignCanvas canvas;
    QVERIFY(canvas.loadFromFile(goldenPath()));
    DuilibComponentWidget *root = canvas.rootComponent();
    const QString path = writeFile(dir, QStringLiteral("deep.xml"),
                                   nestedText(QStringLiteral("Window"), tag, levels).toUtf8());
    // Too deep a file is refused before the canvas is touched: design, path and flag stay, whereas
    // a document that breaks off midway empties the canvas.
    if (!loads) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("nested deeper")));
        QVERIFY(!canvas.loadFromFile(path));
        QCOMPARE(canvas.lastError(), QStringLiteral("界面文件嵌套过深（超过 256 层）"));
        QCOMPARE(canvas.rootComponent(), root);
        QCOMPARE(canvas.currentFilePath(), goldenPath());
        QVERIFY(!canvas.isModified());
        return;
    }
    QVERIFY(canvas.loadFromFile(path));
    // Each level gives one control, the window included, so the counts are equal.
    QCOMPARE(canvas.allComponents().size(), levels);
    // The innermost layout lies 255 levels below the window and is indented by 510 blanks, which
    // shows that the deepest level was saved too.
    QVERIFY(savedText(canvas, dir).contains(QString(2 * 255, QLatin1Char(' ')) + "<" + tag));
}

QTEST_MAIN(TestDuilibXml)
#include "tst_duilibxml.moc"
