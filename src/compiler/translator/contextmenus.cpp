// Designed context menus: reading the menu JSON and writing its factories, WM_CONTEXTMENU cases
// and binding functions. The walks over sub-menus recurse; Qt's JSON reader refuses documents
// nested deeper than 1024 levels, which bounds them.

#include "contextmenus.h"

#include "contextmenudocument.h"
#include "identifiers.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QTextStream>

#include <climits>

namespace {

// A missing or non-string kind reads as an empty string, which matches no branch in
// collectHandlers or generateContextMenu, so both walks skip such an entry.
QString kindOf(const QJsonObject &entry)
{
    return entry.value(QStringLiteral("kind")).toString();
}

// Both walks decide through this one reading whether an item has a handler, and they must agree
// because ids are matched by position alone. A handler of blanks is trimmed to nothing and counts
// as none.
QString handlerOf(const QJsonObject &entry)
{
    return entry.value(QStringLiteral("handler")).toString().trimmed();
}

QJsonArray itemsOf(const QJsonObject &object)
{
    return object.value(QStringLiteral("items")).toArray();
}

// Goes into a submenu at the point where it stands among its siblings. generateContextMenu repeats
// this walk and takes the ids by position, so a change of order or of a skip condition here must
// be made there too, or items get another item's id.
void collectHandlers(const QJsonArray &entries, int &nextCommandId, ContextMenuHandlers &list)
{
    for (const QJsonValue &value : entries) {
        if (!value.isObject())
            continue;
        const QJsonObject entry = value.toObject();
        const QString kind = kindOf(entry);
        if (kind == QLatin1String("item")) {
            const QString handler = handlerOf(entry);
            if (handler.isEmpty())
                continue;
            // The counter only grows, so once it reaches the limit every later item is left out
            // too, and the list holds the first items with a handler without a gap. At 0xFFEF an
            // item still gets that id; the next one, at 0xFFF0, gets none.
            const int id = nextCommandId++;
            if (id < contextMenuCommandIdLimit)
                list.append(qMakePair(id, handler));
        } else if (kind == QLatin1String("submenu")) {
            collectHandlers(itemsOf(entry), nextCommandId, list);
        }
    }
}

// The icon arguments that end an item's AddItem call: file name and embedded image id.
QString iconArguments(const QJsonObject &entry)
{
    // Without an icon this is an empty object, so the mode is empty too and the last return
    // applies.
    const QJsonObject icon = entry.value(QStringLiteral("icon")).toObject();
    const QString mode = icon.value(QStringLiteral("mode")).toString();
    if (mode == QLatin1String("embed")) {
        // toInt yields 0 for anything but a whole number, which the test below rejects. An embedId
        // of 7 gives an empty file name followed by 7.
        const int embedId = icon.value(QStringLiteral("embedId")).toInt(0);
        if (embedId >= 1)
            return QStringLiteral("L\"\",") + QString::number(embedId) + QStringLiteral(");\n");
    } else if (mode == QLatin1String("resource")) {
        const QString fileName = icon.value(QStringLiteral("fileName")).toString();
        if (!fileName.isEmpty())
            return toWideStringLiteral(fileName) + QStringLiteral(", 0);\n");
    }
    // Reached without an icon, with another mode, with an id below 1 or with an empty file name.
    // Like the other returns it closes the call's parenthesis and ends the line, so the caller
    // writes nothing after it.
    return QStringLiteral("L\"\", 0);\n");
}

// Layouts and spacers never get a menu case or a binding.
bool isLayoutKind(int type)
{
    // A range test: it relies on the layout and spacer kinds standing together in the enumeration,
    // and a kind numbered between the two bounds counts as one of them.
    return type >= ZQ::HorizontalLayout && type <= ZQ::VerticalSpacer;
}

void writeCaseHead(QTextStream &out)
{
    // Declares the names writeCaseBlock's text uses, so it must come first, and writeCaseTail must
    // close its brace. Windows sends -1 in lParam when the menu is asked for by keyboard; the
    // cursor position is used then. The casts through short keep the sign of coordinates left of
    // or above the primary monitor: a low word of 0xFFF6 becomes -10, not 65526.
    out << "    case WM_CONTEXTMENU: {\n"
           "        HWND _zqTgt = (HWND)wParam;\n"
           "        int _zqXs, _zqYs;\n"
           "        if ((intptr_t)lParam == -1) { POINT _zqPt = {0,0}; GetCursorPos(&_zqPt); "
           "_zqXs = _zqPt.x; _zqYs = _zqPt.y; }\n"
           "        else { _zqXs = (int)(short)LOWORD(lParam); _zqYs = (int)(short)HIWORD(lParam); "
           "}\n";
}

void writeCaseBlock(QTextStream &out, const QString &target, const QString &factory)
{
    // The pre-track callback gets the root before the menu is shown, and a selection of 0 calls no
    // item callback. Once the window matches and is allowed, the case returns 0 even if the
    // factory gave no menu; otherwise control goes on to the next component's block.
    out << "        if (_zqTgt == " << target
        << " && ZQ_ContextMenu_IsDesignContextAllowed((intptr_t)_zqTgt)) {\n"
        << "            intptr_t _zqRoot = " << factory << "();\n"
        << "            if (_zqRoot) {\n"
        << "                ZQ_ContextMenu_InvokeDesignPreTrackCallback((intptr_t)_zqTgt, "
           "_zqRoot);\n"
        << "                int _zqSel = (int)ZQ_ContextMenu_TrackAt((intptr_t)hwnd, _zqRoot, "
           "_zqXs, _zqYs);\n"
        << "                if (_zqSel) ZQ_ContextMenu_InvokeItemCallback(_zqRoot, "
           "(intptr_t)_zqTgt, _zqSel);\n"
        << "            }\n"
        << "            return 0;\n"
        << "        }\n";
}

void writeCaseTail(QTextStream &out)
{
    // Reached when no block took the click: the switch is left without returning, so the code
    // after it decides about the message.
    out << "        break;\n"
           "    }\n";
}

void writeBinding(QTextStream &out, int type, const QString &handle, const QString &factory)
{
    // The emitted braces give each control its own _zqH and _zqOp, since several such lines can
    // stand in one function. The comparison keeps the subclass procedure from being saved as its
    // own old procedure, and the property is set before the swap so that it is there from the new
    // procedure's first message on.
    if (type == ZQ::TextArea || type == ZQ::RichEdit) {
        // The framework's subclass procedure goes in first, once, with the old procedure kept
        // in the window property the runtime's binding looks for: the binding then only
        // records the menu instead of subclassing the text box a second time.
        out << "    { HWND _zqH = " << handle
            << "; if (_zqH) { WNDPROC _zqOp = (WNDPROC)GetWindowLongPtrW(_zqH, GWLP_WNDPROC); "
               "if (_zqOp != ZQ_EditSubclass_ContextMenuBindOnly) { SetPropW(_zqH, "
               "L\"ZQ_OldEditProc\", (HANDLE)_zqOp); SetWindowLongPtrW(_zqH, GWLP_WNDPROC, "
               "(LONG_PTR)ZQ_EditSubclass_ContextMenuBindOnly); } } }\n";
    }
    // The emitted line calls the factory, so the menu is built at binding time at the latest; the
    // WM_CONTEXTMENU case calls the same factory and gets the same root.
    out << "    ZQ_ContextMenu_Bind((intptr_t)" << handle << ", " << factory << "());\n";
}

} // namespace

bool menuJsonHasItems(const QString &json)
{
    return ZQ::contextMenuJsonHasItems(json);
}

// The caller has to pass one counter through all menus. Starting at 0xE001, a menu with two
// handlers takes 0xE001 and 0xE002, and the next menu begins at 0xE003.
ContextMenuHandlers collectMenuHandlers(const QString &json, int &nextCommandId)
{
    ContextMenuHandlers list;
    QJsonArray items;
    if (ZQ::contextMenuItems(json, &items))
        collectHandlers(items, nextCommandId, list);
    return list;
}

// Text and icon come from the JSON, ids from the list, so `handlers` must be what
// collectMenuHandlers returned for the same JSON. The handler's name is not written here, only the
// call of the callback named after the id.
void generateContextMenu(QTextStream &out, const QJsonArray &entries, const QString &parentVariable,
                         const QString &owner, const ContextMenuHandlers &handlers, int &position)
{
    for (const QJsonValue &value : entries) {
        if (!value.isObject())
            continue;
        const QJsonObject entry = value.toObject();
        const QString kind = kindOf(entry);
        if (kind == QLatin1String("separator")) {
            out << "    ZQ_ContextMenu_AddSeparator((intptr_t)" << parentVariable << ");\n";
        } else if (kind == QLatin1String("item")) {
            if (handlerOf(entry).isEmpty() || position >= handlers.size())
                continue;
            // Ids are written in decimal: 0xE001 becomes 57345 and the callback's name ends in
            // _Ctx_57345, so its definition must spell the id the same way.
            const QString id = QString::number(handlers.at(position).first);
            out << "    ZQ_ContextMenu_AddItem((intptr_t)" << parentVariable << ", "
                << toWideStringLiteral(entry.value(QStringLiteral("text")).toString()) << ", " << id
                << ", [](intptr_t _zqH,int _zqC){ (void)_zqH;(void)_zqC; On_" << owner << "_Ctx_"
                << id << "(); }, " << iconArguments(entry);
            ++position;
        } else if (kind == QLatin1String("submenu")) {
            out << "    { intptr_t _zqSub = ZQ_ContextMenu_AddSubmenu((intptr_t)" << parentVariable
                << ", " << toWideStringLiteral(entry.value(QStringLiteral("text")).toString())
                << ");\n";
            generateContextMenu(out, itemsOf(entry), QStringLiteral("_zqSub"), owner, handlers,
                                position);
            out << "    }\n";
        }
    }
}

void generateContextMenuFactory(QTextStream &out, const QString &factoryName, const QString &json,
                                const QString &owner, const ContextMenuHandlers &handlers)
{
    QJsonArray items;
    // No function is written then, so a component with such a text must not be in the maps given
    // to the case and binding writers, whose output would call an undefined factory.
    if (!ZQ::contextMenuItems(json, &items))
        return;
    // In the emitted function 0 means "not built yet": a failed creation leaves it at 0 and the
    // next call tries again.
    out << "static intptr_t " << factoryName << "() {\n"
        << "    static intptr_t _zqRid = 0;\n"
        << "    if (_zqRid) return _zqRid;\n"
        << "    _zqRid = ZQ_ContextMenu_Create();\n"
        << "    if (!_zqRid) return 0;\n"
        << "    intptr_t r = _zqRid;\n";
    int position = 0;
    generateContextMenu(out, items, QStringLiteral("r"), owner, handlers, position);
    out << "    return _zqRid;\n"
        << "}\n\n";
}

QString mainContextMenuFactoryName(int componentIndex)
{
    return QStringLiteral("ZQ_DesignCtx_Main_") + QString::number(componentIndex);
}

// The underscore between the numbers keeps names apart: window 1 with component 23 gives S1_23,
// window 12 with component 3 gives S12_3.
QString subWindowContextMenuFactoryName(int windowIndex, int componentIndex)
{
    return QStringLiteral("ZQ_DesignCtx_S") + QString::number(windowIndex) + QLatin1Char('_')
        + QString::number(componentIndex);
}

void generateMainContextMenuCase(QTextStream &out, const QList<ZQ::DesignComponent> &components,
                                 const MainControlStems &stems, const MainContextMenus &menus)
{
    if (menus.isEmpty())
        return;
    writeCaseHead(out);
    for (auto it = menus.cbegin(); it != menus.cend(); ++it) {
        const int i = it.key();
        if (i < 0 || i >= components.size())
            continue;
        const int type = components.at(i).type;
        if (isLayoutKind(type))
            continue;
        // The window's own menu is compared with the procedure's hwnd parameter, a control's menu
        // with its handle variable.
        const QString target
            = type == ZQ::Window ? QStringLiteral("hwnd") : controlHandleName(stems.value(i));
        writeCaseBlock(out, target, mainContextMenuFactoryName(i));
    }
    writeCaseTail(out);
}

void generateSubWindowContextMenuCase(QTextStream &out,
                                      const QList<ZQ::DesignComponent> &components, int windowIndex,
                                      const QString &windowId, const SubWindowControlStems &stems,
                                      const SubWindowContextMenus &menus)
{
    // The keys of this window, in component order.
    auto first = menus.lowerBound(qMakePair(windowIndex, INT_MIN));
    // lowerBound may land on another window's key. With keys (0,4) and (2,1), window 1 gets (2,1),
    // whose first number differs, so nothing is written.
    if (first == menus.cend() || first.key().first != windowIndex)
        return;
    writeCaseHead(out);
    for (auto it = first; it != menus.cend() && it.key().first == windowIndex; ++it) {
        const int c = it.key().second;
        if (c < 0 || c >= components.size())
            continue;
        const int type = components.at(c).type;
        if (isLayoutKind(type))
            continue;
        const QString target = type == ZQ::Window
            ? QStringLiteral("hwnd")
            : subWindowControlHandleName(windowId, stems.value(it.key()));
        writeCaseBlock(out, target, subWindowContextMenuFactoryName(windowIndex, c));
    }
    writeCaseTail(out);
}

void generateMainContextMenuBinds(QTextStream &out, const QList<ZQ::DesignComponent> &components,
                                  const MainControlStems &stems, const MainContextMenus &menus)
{
    // The handle variables are read when the emitted function runs, so it has to be called after
    // the controls are created.
    out << "static void ZQ_ApplyDesignContextMenuBinds_Main(HWND hwndMain) {\n"
        << "    (void)hwndMain;\n";
    for (auto it = menus.cbegin(); it != menus.cend(); ++it) {
        const int i = it.key();
        if (i < 0 || i >= components.size())
            continue;
        const int type = components.at(i).type;
        // The window itself is not bound; its menu is shown by the WM_CONTEXTMENU case alone.
        if (type == ZQ::Window || isLayoutKind(type))
            continue;
        writeBinding(out, type, controlHandleName(stems.value(i)), mainContextMenuFactoryName(i));
    }
    out << "}\n\n";
}

void generateSubWindowContextMenuBinds(QTextStream &out,
                                       const QList<ZQ::DesignComponent> &components,
                                       int windowIndex, const QString &windowId,
                                       const SubWindowControlStems &stems,
                                       const SubWindowContextMenus &menus)
{
    out << "static void ZQ_ApplyDesignContextMenuBinds_Sub_" << windowId << "(HWND hwndSub) {\n"
        << "    (void)hwndSub;\n";
    // Keys sort by window first, so one window's entries are contiguous and the loop can stop at
    // the first key of another.
    for (auto it = menus.lowerBound(qMakePair(windowIndex, INT_MIN));
         it != menus.cend() && it.key().first == windowIndex; ++it) {
        const int c = it.key().second;
        if (c < 0 || c >= components.size())
            continue;
        const int type = components.at(c).type;
        if (type == ZQ::Window || isLayoutKind(type))
            continue;
        writeBinding(out, type, subWindowControlHandleName(windowId, stems.value(it.key())),
                     subWindowContextMenuFactoryName(windowIndex, c));
    }
    out << "}\n\n";
}
