// The support modules every designed program needs: the program the emitter writes for a
// design selects the context-menu and drag-and-drop modules, whose runtime defines the calls the
// program makes into them, so the support-library call check finds nothing to report.

#include "../translator/programtesting.h"
#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "stdlibloader.h"

#include <QtTest>

using namespace TranslatorTesting;

class TestDesignModules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        StdlibLoader::instance().setDeveloperFolderSearch(false);
        StdlibLoader::instance().loadAll(QStringLiteral(ZQ_TEST_DATA_DIR "/no-stdlib-folder"));
    }

    void designProgramNeedsTheModules_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("win32") << u("win32");
        QTest::newRow("zqwin") << u("zqwin");
    }
    void designProgramNeedsTheModules()
    {
        QFETCH(QString, backend);
        CodeGenerator translator;
        translator.setUiBackend(backend);
        const CompilerWindowBuildSpec main
            = window(u("主窗口"),
                     {component(ZQ::Window, u("主窗口")), component(ZQ::Button, u("按钮1")),
                      component(ZQ::TextBox, u("文本框1")), component(ZQ::Label, u("标签1"))},
                     true);
        translator.addWindowSpec(main.windowName, main.uiFile, main.components, true, true);
        const QString source = u("函数 按钮1.被单击() {\n    输出(\"好\")\n}\n");
        const ParsedProgram program = parseInto(translator, source);
        VERIFY_PARSED(program);
        const QString text = translator.generateFramework(program.root.get());
        QVERIFY2(translator.errors.isEmpty(), qPrintable(translator.errors.join('\n')));
        QVERIFY(text.contains(u("ZQ_ContextMenu_DestroyAll()")));
        QVERIFY(text.contains(u("ZQ_DragDrop_UnregisterAll()")));

        const std::shared_ptr<const StdlibRegistry> registry = StdlibLoader::instance().snapshot();
        const QSet<QString> used = registry->detectUsedLibraries(text, {}, source);
        QVERIFY(used.contains(u("contextmenu")));
        QVERIFY(used.contains(u("dragdrop")));
        QCOMPARE(registry->validateLibraryCalls(text, {}, used), QStringList());
        // The check reads the module's signature: a call of its command with one argument too
        // many is reported.
        const QString tooMany = text + u("\nvoid f() { ZQ_DragDrop_Register(1, true, 3); }\n");
        QVERIFY(!registry->validateLibraryCalls(tooMany, {}, used).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDesignModules)
#include "tst_designmodules.moc"
