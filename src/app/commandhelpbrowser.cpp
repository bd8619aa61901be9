#include "commandhelpbrowser.h"

#include "panelmenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

CommandHelpBrowser::CommandHelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    QFont large = font();
    if (large.pointSize() < 17)
        large.setPointSize(17);
    setFont(large);
    document()->setDefaultFont(large);
    setStyleSheet(QStringLiteral("QTextBrowser { background-color: #1e1e1e; border: none; }"));
}

CommandHelpBrowser::~CommandHelpBrowser() = default;

void CommandHelpBrowser::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
    } else {
        QTextBrowser::keyPressEvent(event);
    }
}

void CommandHelpBrowser::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = PanelMenu::create(this);
    PanelMenu::add(menu, QStringLiteral("复制(&C)"), QKeySequence::Copy,
                   textCursor().hasSelection(), [this] { copy(); });
    PanelMenu::add(menu, QStringLiteral("全选(&A)"), QKeySequence::SelectAll,
                   !document()->isEmpty(), [this] { selectAll(); });
    menu->popup(event->globalPos());
}
