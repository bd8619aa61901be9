// The kind blocks of combo boxes, list boxes and list views (table views are list views): system
// COMBOBOX and LISTBOX windows with their items and selection, and report-mode list views with
// their styles, the dark look of "zqwin" and the designed columns and rows.

#include "codegenerator.h"

#include "controlframe.h"
#include "emitterhelpers.h"
#include "emittertexts.h"
#include "identifiers.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace Win32Emitter;

namespace {

// The fallback matters for options that are on unless the design turns them off, such as
// `gridLines`.
bool flag(const ZQ::DesignComponent &c, const char *name, bool absent = false)
{
    return c.properties.value(QLatin1String(name), absent).toBool();
}

// The fallback stands in for a missing property only; a text that is no number gives 0.
int number(const ZQ::DesignComponent &c, const char *name, int absent)
{
    return c.properties.value(QLatin1String(name), absent).toInt();
}

QString text(const ZQ::DesignComponent &c, const char *name)
{
    return c.properties.value(QLatin1String(name)).toString();
}

// The `items` text split at ";", each part trimmed and escaped, empty parts dropped.
QStringList designItems(const ZQ::DesignComponent &c)
{
    // " a ;;b; " gives "a" and "b": the split drops the part between the two semicolons, and the
    // check after trimming drops the blank one at the end. An item cannot contain a semicolon
    // itself.
    QStringList items;
    for (const QString &part : text(c, "items").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString item = escapeWideText(part.trimmed());
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

// Builds the text of a call, such as "ZQ_ScaleY(g_hWndMain, 24)", so the scaling happens when the
// generated program runs and not while it is being generated.
QString scaled(const char *axis, const QString &window, int value)
{
    return QStringLiteral("ZQ_Scale%1(%2, %3)").arg(QLatin1String(axis), window).arg(value);
}

// A cell of the designed rows: a string as it is, a number or logical value as its JSON text.
QString cellText(const QJsonValue &cell)
{
    if (cell.isString())
        return cell.toString();
    // A JSON document needs an array or object at its root, so the value is wrapped in an array
    // and the brackets are cut off again: 12.5 is written as "[12.5]" and returned as "12.5".
    if (cell.isDouble() || cell.isBool()) {
        const QByteArray json = QJsonDocument(QJsonArray {cell}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(json.mid(1, json.size() - 2));
    }
    // Null, nested arrays and objects become an empty cell, which keeps the cells after them in
    // their columns.
    return QString();
}

QJsonDocument jsonOf(const QString &textValue)
{
    // Empty or malformed text gives a null document, for which isArray() is false; the callers
    // rely on that test instead of a parse error.
    return QJsonDocument::fromJson(textValue.toUtf8());
}

} // namespace

QString Win32Emitter::comboBoxSizing(const ControlFrame &f)
{
    const QString in = frameIndent(f.context);
    const QString &r = f.scaleWindow;
    // Item -1 is the selection field and item 0 stands for the rows of the list. The minimums
    // differ: a design height of 24 gives 20 for the field and 18 for the rows, while a height of
    // 40 gives 34 for both. The last line sets the width and height and leaves the position alone.
    return in
        + QStringLiteral("SendMessageW(%1, CB_SETITEMHEIGHT, (WPARAM)-1, (LPARAM)%2);\n")
              .arg(f.handle, scaled("Y", r, qMax(20, f.height - 6)))
        + in
        + QStringLiteral("SendMessageW(%1, CB_SETITEMHEIGHT, 0, (LPARAM)%2);\n")
              .arg(f.handle, scaled("Y", r, qMax(18, f.height - 6)))
        + in
        + QStringLiteral("SetWindowPos(%1, NULL, 0, 0, %2, %3, SWP_NOMOVE | SWP_NOZORDER | "
                         "SWP_NOACTIVATE);\n")
              .arg(f.handle, scaled("X", r, f.width), scaled("Y", r, f.height));
}

void CodeGenerator::emitComboBox(QTextStream &out, const ZQ::DesignComponent &c,
                                 const ControlFrame &f) const
{
    const bool zqwin = uiBackend() == emitterTexts().backend.zqwin;
    const QString in = frameIndent(f.context);
    const QString &h = f.handle;
    const QString &r = f.scaleWindow;
    QString style = f.style;
    if (f.context == CreationContext::TabPage)
        style += QStringLiteral(" | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS");
    // Without `editable` the user can only pick from the list; CBS_DROPDOWN adds a field to type
    // in.
    style += flag(c, "editable") ? QStringLiteral(" | CBS_DROPDOWN")
                                 : QStringLiteral(" | CBS_DROPDOWNLIST");
    // Created with room for its drop-down list, then sized to its design height.
    const int drop = qMax(f.height + 160, 200);
    // The position and size are written one by one, because the height here is `drop` and not the
    // design height: 24 gives 200, the minimum, and 60 gives 220.
    out << in << h << " = CreateWindowW(L\"COMBOBOX\", L\"\", " << style << " | WS_VSCROLL, "
        << scaled("X", r, f.x) << ", " << scaled("Y", r, f.y) << ", " << scaled("X", r, f.width)
        << ", " << scaled("Y", r, drop) << ", " << f.parent << ", " << f.menuArgument()
        << ", g_hInstance, NULL);\n";
    // Has to follow the creation line, since its messages go to the new handle.
    out << comboBoxSizing(f);
    // The generated count() checks keep colours that are already recorded for this handle. The
    // other backends get white only when the design has no `backColor`; if it has one, nothing is
    // written for it here.
    if (zqwin) {
        out << in << "ZQ_ZqwinApplyComboNoTheme(" << h << ");\n"
            << in << "if (!g_controlBgColors.count(" << h << ")) ZQ_SetBgColor(" << h
            << ", (int)(COLORREF)g_zqwinClientBgColor);\n"
            << in << "if (!g_controlTextColors.count(" << h << ")) ZQ_SetTextColor(" << h
            << ", (int)RGB(204,204,204));\n";
    } else if (!c.properties.contains(QStringLiteral("backColor"))) {
        out << in << "ZQ_SetBgColor(" << h << ", (int)RGB(255,255,255));\n";
    }
    for (const QString &item : designItems(c))
        out << in << "SendMessageW(" << h << ", CB_ADDSTRING, 0, (LPARAM)L\"" << item << "\");\n";
    // The items must be in the list before one can be selected. The first is selected by default,
    // and a negative index writes no selection at all. The index counts the items that
    // designItems() kept, not the parts of the original text.
    const int selected = number(c, "selectedIndex", 0);
    if (selected >= 0)
        out << in << "SendMessageW(" << h << ", CB_SETCURSEL, (WPARAM)" << selected << ", 0);\n";
}

void CodeGenerator::emitListBox(QTextStream &out, const ZQ::DesignComponent &c,
                                const ControlFrame &f) const
{
    const QString in = frameIndent(f.context);
    const QString &h = f.handle;
    const QString mode
        = c.properties.value(QStringLiteral("selectionMode"), QStringLiteral("单选")).toString();
    // Single selection needs no extra style, so an unknown mode behaves like "单选" here and in the
    // selection code below.
    QString extra;
    if (mode == QStringLiteral("多选"))
        extra += QStringLiteral(" | LBS_MULTIPLESEL");
    else if (mode == QStringLiteral("扩展选择"))
        extra += QStringLiteral(" | LBS_EXTENDEDSEL");
    else if (mode == QStringLiteral("无"))
        extra += QStringLiteral(" | LBS_NOSEL");
    // With LBS_SORT each added item goes to its sorted place, so `selectedIndex` refers to the
    // sorted list: for "b;a", index 0 selects "a".
    if (flag(c, "sorted"))
        extra += QStringLiteral(" | LBS_SORT");
    if (flag(c, "horizontalScroll"))
        extra += QStringLiteral(" | WS_HSCROLL");
    const QString style = f.context == CreationContext::TabPage
        ? f.style + QStringLiteral(" | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | WS_VSCROLL")
        : f.style + QStringLiteral(" | WS_BORDER | WS_VSCROLL | LBS_NOTIFY");
    out << in << h << " = CreateWindowW(L\"LISTBOX\", L\"\", " << style << extra << ", "
        << f.geometry << ", " << f.parent << ", " << f.menuArgument() << ", g_hInstance, NULL);\n";
    // In a secondary window no default background is written here, whatever the design holds.
    if (f.context != CreationContext::SecondaryWindow
        && !c.properties.contains(QStringLiteral("backColor")))
        out << in << "ZQ_SetBgColor(" << h << ", (int)RGB(255,255,255));\n";
    for (const QString &item : designItems(c))
        out << in << "SendMessageW(" << h << ", LB_ADDSTRING, 0, (LPARAM)L\"" << item << "\");\n";
    // Unlike a combo box, a list box starts with nothing selected unless the design names an
    // index.
    const int selected = number(c, "selectedIndex", -1);
    if (selected >= 0) {
        // The multiple-selection modes need LB_SETSEL, which takes the index in its last argument;
        // LB_SETCURSEL works for single selection only. With "无" there is nothing to select, so no
        // message is written.
        if (mode == QStringLiteral("多选") || mode == QStringLiteral("扩展选择"))
            out << in << "SendMessageW(" << h << ", LB_SETSEL, TRUE, (LPARAM)" << selected
                << ");\n";
        else if (mode != QStringLiteral("无"))
            out << in << "SendMessageW(" << h << ", LB_SETCURSEL, (WPARAM)" << selected
                << ", 0);\n";
    }
    // Zero, the default, keeps the height the system chose. Heights and column widths are design
    // units and are scaled against the parent window.
    const int itemHeight = number(c, "itemHeight", 0);
    if (itemHeight >= 1)
        out << in << "SendMessageW(" << h << ", LB_SETITEMHEIGHT, 0, (LPARAM)"
            << scaled("Y", f.parent, itemHeight) << ");\n";
    const int columnWidth = number(c, "columnWidth", 0);
    if (columnWidth >= 1)
        out << in << "SendMessageW(" << h << ", LB_SETCOLUMNWIDTH, (WPARAM)"
            << scaled("X", f.parent, columnWidth) << ", 0);\n";
}

// The order matters: the control is created first, then come its colours and header, its extended
// styles, the columns and finally the rows that fill them.
void CodeGenerator::emitListView(QTextStream &out, const ZQ::DesignComponent &c,
                                 const ControlFrame &f) const
{
    const bool zqwin = uiBackend() == emitterTexts().backend.zqwin;
    const bool tab = f.context == CreationContext::TabPage;
    const QString in = frameIndent(f.context);
    const QString in2 = in + QStringLiteral("  ");
    const QString in4 = in + QStringLiteral("    ");
    const QString &h = f.handle;
    // The name of the local variable in the generated header block, which differs between tab
    // pages and the other places.
    const QString header = tab ? QStringLiteral("_zqLvHdrT") : QStringLiteral("_zqLvHdr");

    QString listStyle = QStringLiteral("LVS_SHOWSELALWAYS | LVS_REPORT");
    if (flag(c, "editLabels"))
        listStyle += QStringLiteral(" | LVS_EDITLABELS");
    // The list view style works the other way round from the property: several rows can be
    // selected unless LVS_SINGLESEL is set, so it is added when `multiSelect` is off or missing.
    if (!flag(c, "multiSelect"))
        listStyle += QStringLiteral(" | LVS_SINGLESEL");
    if (!flag(c, "headerVisible", true))
        listStyle += QStringLiteral(" | LVS_NOCOLUMNHEADER");
    const QString style = tab
        ? f.style + QStringLiteral(" | WS_VISIBLE | WS_TABSTOP | ") + listStyle
        : f.style + QStringLiteral(" | ") + listStyle;
    out << in << h << " = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L\"\", " << style << ", "
        << f.geometry << ", " << f.parent << ", " << f.menuArgument() << ", g_hInstance, NULL);\n";

    // Only the presence of the property counts, not its value: an empty `backColor` also
    // suppresses the default colours below.
    const bool hasBack = c.properties.contains(QStringLiteral("backColor"));
    // The theme is stripped and the header subclassed whether or not the design has a background;
    // only the default colours depend on that. They are recorded in the program's maps and also
    // sent to the control with the LVM messages.
    if (zqwin) {
        out << in << "ZQ_ZqwinStripControlTheme(" << h << ");\n";
        if (!hasBack)
            out << in << "if (!g_controlBgColors.count(" << h << ")) ZQ_SetBgColor(" << h
                << ", (int)(COLORREF)g_zqwinClientBgColor);\n"
                << in << "if (!g_controlTextColors.count(" << h << ")) ZQ_SetTextColor(" << h
                << ", (int)RGB(190,190,195));\n"
                << in << "SendMessageW(" << h
                << ", LVM_SETBKCOLOR, 0, (LPARAM)(COLORREF)g_zqwinClientBgColor);\n"
                << in << "SendMessageW(" << h
                << ", LVM_SETTEXTCOLOR, 0, (LPARAM)RGB(190,190,195));\n";
        // The header subclass paints the header from the list's recorded colours (its own
        // default is the dark grey): no header message carries a background colour.
        out << in << "{ HWND " << header << " = ListView_GetHeader(" << h << ");\n"
            << in2 << "if (" << header << ") {\n"
            << in4 << "ZQ_ZqwinStripControlTheme(" << header << ");\n"
            << in4 << "ZQ_ZqwinAttachListHeaderSubclass(" << header << ", " << h << ");\n"
            << in2 << "}\n"
            << in << "}\n";
    } else if (!hasBack) {
        out << in << "ZQ_SetBgColor(" << h << ", (int)RGB(255,255,255));\n";
    }
    // This list has to be complete, because the macro it is passed to replaces the whole set of
    // extended styles. Full-row selection and grid lines are on unless the design turns them off.
    QString extended = QStringLiteral("LVS_EX_DOUBLEBUFFER");
    if (flag(c, "fullRowSelect", true))
        extended += QStringLiteral(" | LVS_EX_FULLROWSELECT");
    if (flag(c, "gridLines", true))
        extended += QStringLiteral(" | LVS_EX_GRIDLINES");
    if (flag(c, "checkBoxes"))
        extended += QStringLiteral(" | LVS_EX_CHECKBOXES");
    out << in << "ListView_SetExtendedListViewStyle(" << h << ", " << extended << ");\n";
    // The first argument is a mask, so this message clears the check box style and leaves the
    // other extended styles alone. The second message then takes away the state images, which hold
    // the box pictures.
    if (zqwin && !flag(c, "checkBoxes"))
        out << in << "SendMessageW(" << h
            << ", LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, 0);\n"
            << in << "SendMessageW(" << h << ", LVM_SETIMAGELIST, LVSIL_STATE, 0);\n";
    if (zqwin) {
        // A presence flag beside each colour: black is 0, which a property alone cannot tell
        // from no colour.
        const char *const colours[][2]
            = {{"headerBackColor", "ZQ_LvHdrBg"}, {"headerForeColor", "ZQ_LvHdrFg"}};
        // A `headerBackColor` of "#000000" writes ZQ_LvHdrBg as RGB(0, 0, 0) and ZQ_LvHdrBgSet as
        // 1. A missing, blank or unreadable colour writes neither.
        for (const auto &colour : colours) {
            const QString value = text(c, colour[0]).trimmed();
            if (value.isEmpty() || !QColor::isValidColor(value))
                continue;
            const QColor q(value);
            out << in << "SetPropW(" << h << ", L\"" << colour[1] << "\", (HANDLE)(COLORREF)RGB("
                << q.red() << ", " << q.green() << ", " << q.blue() << "));\n"
                << in << "SetPropW(" << h << ", L\"" << colour[1] << "Set\", (HANDLE)1);\n";
        }
    }

    const QString headersText = text(c, "listViewHeaders");
    const QString itemsText = text(c, "listViewItems");
    if (headersText.isEmpty() && itemsText.isEmpty())
        return;
    // Used twice, and both uses must agree: it adds a column in front of the designed ones, and a
    // number in front of the cells of each row. With only one of them the cells would be shifted
    // by a column.
    const bool rowHeader = flag(c, "rowHeaderVisible");
    const QJsonDocument headers = jsonOf(headersText);
    if (headers.isArray()) {
        if (rowHeader) {
            int width = number(c, "rowHeaderWidth", 40);
            // Widths below 20 go back to 40 and those above 200 are cut to 200: 10 gives 40, 20
            // stays, and 500 gives 200.
            width = width < 20 ? 40 : qMin(width, 200);
            out << in << "ZQ_ListView_AddColumn(" << h << ", std::wstring(L\""
                << escapeCppString(text(c, "rowHeaderTitle")) << "\"), " << width << ", 0);\n";
        }
        for (const QJsonValue &entry : headers.array()) {
            // An entry that is no object reads as an empty one and still adds a column, untitled
            // and 100 wide, so that later columns keep their places.
            const QJsonObject column = entry.toObject();
            // A missing or non-numeric width gives 100, and so does one below 20. There is no
            // upper limit, unlike for the row header.
            int width = column.value(QStringLiteral("width")).toInt(100);
            if (width < 20)
                width = 100;
            out << in << "ZQ_ListView_AddColumn(" << h << ", std::wstring(L\""
                << escapeCppString(column.value(QStringLiteral("title")).toString()) << "\"), "
                << width << ", " << column.value(QStringLiteral("align")).toInt(0) << ");\n";
        }
    }
    const QJsonDocument rows = jsonOf(itemsText);
    // Columns without usable rows are fine: the list then simply starts empty.
    if (!rows.isArray())
        return;
    const QJsonArray rowArray = rows.array();
    for (int i = 0; i < rowArray.size(); ++i) {
        if (!rowArray.at(i).isArray())
            continue;
        QStringList cells;
        // The number is the entry's place in the JSON array, so a skipped entry leaves a gap: in
        // [["a"], 5, ["b"]] the two rows are numbered 1 and 3.
        if (rowHeader)
            cells << QStringLiteral("std::wstring(L\"%1\")").arg(i + 1);
        for (const QJsonValue &cell : rowArray.at(i).toArray())
            cells << QStringLiteral("std::wstring(L\"") + escapeCppString(cellText(cell))
                    + QStringLiteral("\")");
        // An empty row array writes nothing, unless the row header is on; then the row holds just
        // its number.
        if (!cells.isEmpty())
            out << in << "ZQ_ListView_AddRow(" << h << ", {" << cells.join(QStringLiteral(", "))
                << "});\n";
    }
}
