// Shows the command library dock in a bare main window, for looking at it by eye.
//
//   librarypanel_demo [--stdlib DIR] [--external DIR] [--backend KEY] [--search TEXT]
//                     [--expand PATH]... [--link PATH] [--screenshot FILE]
//
// PATH names a tree item by its column texts joined with ">" ("基础支持库>文本函数").
// With --screenshot the program grabs its own window into FILE (PNG) and quits.

#include "../treepath.h"
#include "commandlibrary.h"
#include "extlib.h"
#include "stdlibloader.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QTimer>
#include <QTreeWidget>

// Splits at every '>', so "a>b" is looked up as "a" and then "b" below it; an item whose own text
// contains '>' cannot be named this way. Null when a step is missing, which callers must check.
static QTreeWidgetItem *findPath(QTreeWidget *tree, const QString &path)
{
    return treeItemAt(tree, path.split(QLatin1Char('>')));
}

// Loads the libraries, builds the panel, then applies the options. The link press and the
// screenshot need a running event loop, so they are only scheduled here and happen inside exec().
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption stdlibOption(QStringLiteral("stdlib"), QStringLiteral("stdlib folder"),
                                          QStringLiteral("dir"));
    const QCommandLineOption externalOption(QStringLiteral("external"),
                                            QStringLiteral("external DLL library folder"),
                                            QStringLiteral("dir"));
    const QCommandLineOption backendOption(
        QStringLiteral("backend"), QStringLiteral("UI back-end key"), QStringLiteral("key"));
    const QCommandLineOption searchOption(QStringLiteral("search"), QStringLiteral("search text"),
                                          QStringLiteral("text"));
    const QCommandLineOption expandOption(QStringLiteral("expand"), QStringLiteral("item to open"),
                                          QStringLiteral("path"));
    const QCommandLineOption linkOption(
        QStringLiteral("link"), QStringLiteral("item to show as a link"), QStringLiteral("path"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"),
                                        QStringLiteral("grab the window into a PNG and quit"),
                                        QStringLiteral("file"));
    parser.addOptions({stdlibOption, externalOption, backendOption, searchOption, expandOption,
                       linkOption, shotOption});
    // Ends the program itself on --help or an unknown option, so the code below sees only options
    // that parsed.
    parser.process(app);

    // The panel fills its tree from the loaded libraries, so both loads must come before
    // CommandLibrary is constructed. A failed external load only warns, and the window still
    // opens.
    StdlibLoader::instance().loadAll(parser.value(stdlibOption));
    if (parser.isSet(externalOption) && !loadExternalDllLibraries(parser.value(externalOption)))
        qWarning("librarypanel_demo: no external library in %s",
                 qPrintable(parser.value(externalOption)));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("支持库"));
    auto *central = new QLabel(QStringLiteral("代码编辑区"), &window);
    central->setAlignment(Qt::AlignCenter);
    central->setStyleSheet(QStringLiteral("background: #1e1e1e; color: #808080;"));
    window.setCentralWidget(central);

    auto *dock = new QDockWidget(QStringLiteral("支持库"), &window);
    dock->setObjectName(QStringLiteral("CommandLibDock"));
    auto *library = new CommandLibrary(dock);
    dock->setWidget(library);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.resize(900, 720);
    window.resizeDocks({dock}, {380}, Qt::Horizontal);

    // A new back-end key rebuilds the tree and replaces its items, so it is set before any item is
    // looked up.
    if (parser.isSet(backendOption))
        library->setUiBackend(parser.value(backendOption));
    auto *tree = library->findChild<QTreeWidget *>();
    // The option may be repeated, and values() gives each path in turn. A path that matches
    // nothing is skipped silently.
    for (const QString &path : parser.values(expandOption)) {
        if (QTreeWidgetItem *item = findPath(tree, path)) {
            // Opens the ancestors too, since an open item below a closed parent would stay out of
            // sight.
            for (QTreeWidgetItem *p = item; p; p = p->parent())
                p->setExpanded(true);
        }
    }
    // Filters at once, as typing would. It comes after the expansion because the filter opens and
    // hides branches itself.
    if (parser.isSet(searchOption))
        library->findChild<QLineEdit *>()->setText(parser.value(searchOption));
    window.show();

    if (parser.isSet(linkOption)) {
        // A Ctrl+left press on the item, as the user would make it.
        const QString path = parser.value(linkOption);
        // The delay lets the window be shown and laid out first, so that item positions are real.
        // The path is captured by value because this block has ended by the time the timer fires.
        QTimer::singleShot(100, tree, [tree, path] {
            QTreeWidgetItem *item = findPath(tree, path);
            if (!item)
                return;
            // Scrolling comes first because the rectangle is in viewport coordinates, and the
            // press must land inside the visible area.
            tree->scrollToItem(item);
            const QPoint pos = tree->visualItemRect(item).center();
            QMouseEvent press(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton,
                              Qt::ControlModifier);
            QApplication::sendEvent(tree->viewport(), &press);
            // The button state describes what is still held after the event, hence NoButton here
            // but LeftButton in the press.
            QMouseEvent release(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton,
                                Qt::ControlModifier);
            QApplication::sendEvent(tree->viewport(), &release);
        });
    }

    // With a link, the press comes at 100 ms and the grab at 130 ms; a link timer of 80 ms would
    // first tick at about 180 ms.
    if (parser.isSet(shotOption)) {
        const QString file = parser.value(shotOption);
        // Grab after the link press (the link ends at the first timer tick without Ctrl held,
        // so the picture is taken before that tick).
        QTimer::singleShot(parser.isSet(linkOption) ? 130 : 400, &window, [&window, file] {
            // The format is fixed to PNG whatever suffix the file name has. A failed save makes
            // the exit code 1, which exec() hands back to main.
            const bool saved = window.grab().save(file, "PNG");
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
