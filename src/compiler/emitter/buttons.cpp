// The kind block of a button: a Direct2D push button, an owner-drawn Win32 button or a native
// one (also as command link or split button), with its image, note, drop-down menu, tab order,
// corner radius and colours, in each place controls are created.

#include "codegenerator.h"

#include "controlframe.h"
#include "emittertexts.h"
#include "identifiers.h"

#include <QColor>
#include <QTextStream>

using namespace Win32Emitter;

namespace {

// The first command id of a split button's menu items: far above the control ids (1001 + N)
// and below the design context menus (57345 on), so that choosing an item is never taken for
// a control's click.
constexpr int firstDropDownItemId = 50000;
// Longer texts are cut into pieces joined at run time; a compiler may refuse very long
// literals.
constexpr int literalPieceLength = 2000;

QString text(const ZQ::DesignComponent &c, const char *name)
{
    return c.properties.value(QLatin1String(name)).toString();
}

// The window property value of "ZQ_ButtonTextAlign": 1 left, 2 centre, 3 right. An absent
// textAlign means `absent`; an empty one centre. The legacy designer writes "左对齐" and
// "右对齐", the native one "左" and "右".
int alignProperty(const ZQ::DesignComponent &c, const char *absent)
{
    const QVariant value = c.properties.value(QStringLiteral("textAlign"));
    const QString align = value.isValid() ? value.toString() : QString::fromUtf8(absent);
    if (align == QStringLiteral("左") || align == QStringLiteral("左对齐"))
        return 1;
    if (align == QStringLiteral("右") || align == QStringLiteral("右对齐"))
        return 3;
    return 2;
}

struct ButtonImage
{
    QString path;
    bool background = false;
};

ButtonImage buttonImage(const ZQ::DesignComponent &c)
{
    QString background = text(c, "backImage");
    if (background.isEmpty())
        background = text(c, "backgroundImage");
    if (!background.isEmpty())
        return {background, true};
    return {text(c, "icon"), false};
}

// `{ HBITMAP hBitmap = <loader>(L"<path>", w, h); ...` as one statement list without indentation
// or line ends; the background image fills the button, an icon keeps a 4-unit margin.
QStringList imageStatements(const ButtonImage &image, const ControlFrame &f)
{
    const EmitterTexts::Runtime &runtime = emitterTexts().runtime;
    const QString loader = image.background ? runtime.loadImageStretch : runtime.loadImageScaled;
    const int inset = image.background ? 0 : 8;
    QStringList lines {QStringLiteral("HBITMAP hBitmap = %1(%2, %3, %4);")
                           .arg(loader, toWideStringLiteral(image.path),
                                QString::number(f.width - inset),
                                QString::number(f.height - inset)),
                       QStringLiteral("if (hBitmap) g_buttonImages[%1] = hBitmap;").arg(f.handle)};
    if (image.background)
        lines << QStringLiteral("SetPropW(%1, L\"ZQ_ButtonImageIsBackground\", (HANDLE)1);")
                     .arg(f.handle);
    return lines;
}

void writeImageBlock(QTextStream &out, const ButtonImage &image, const ControlFrame &f)
{
    if (image.path.isEmpty())
        return;
    out << "    {\n";
    for (const QString &line : imageStatements(image, f))
        out << "        " << line << '\n';
    out << "    }\n";
}

void writeImageLine(QTextStream &out, const ButtonImage &image, const ControlFrame &f)
{
    if (image.path.isEmpty())
        return;
    out << frameIndent(f.context) << "{ " << imageStatements(image, f).join(QLatin1Char(' '))
        << " }\n";
}

void writeAlign(QTextStream &out, const ControlFrame &f, int value)
{
    out << frameIndent(f.context) << "SetPropW(" << f.handle
        << ", L\"ZQ_ButtonTextAlign\", (HANDLE)" << value << ");\n";
}

void writeCornerRadius(QTextStream &out, const ZQ::DesignComponent &c, const ControlFrame &f)
{
    const int radius = qBound(0, c.properties.value(QStringLiteral("cornerRadius"), 0).toInt(), 64);
    out << frameIndent(f.context) << "SetPropW(" << f.handle
        << ", L\"ZQ_ButtonCornerRadius\", (HANDLE)(uintptr_t)(" << radius + 1 << "));\n";
}

// Pieces of at most literalPieceLength characters, never splitting a surrogate pair.
QStringList pieces(const QString &text)
{
    QStringList parts;
    int start = 0;
    while (start < text.size()) {
        int length = qMin(literalPieceLength, text.size() - start);
        if (start + length < text.size() && text.at(start + length - 1).isHighSurrogate())
            --length;
        parts << text.mid(start, length);
        start += length;
    }
    return parts;
}

// A design text as a wide literal or, when long, as a std::wstring built from pieces named
// `variable` and then passed as `variable.c_str()`.
void writeLongText(QTextStream &out, const QString &indent, const QString &variable,
                   const QString &text, const QString &callBefore, const QString &callAfter)
{
    const QStringList parts = pieces(text);
    if (parts.size() <= 1) {
        out << indent << callBefore << "L\"" << escapeWideText(text) << '"' << callAfter << ";\n";
        return;
    }
    out << indent << "{\n"
        << indent << "    std::wstring " << variable << " = L\"" << escapeWideText(parts.first())
        << "\";\n";
    for (int i = 1; i < parts.size(); ++i)
        out << indent << "    " << variable << " += L\"" << escapeWideText(parts.at(i)) << "\";\n";
    out << indent << "    " << callBefore << variable << ".c_str()" << callAfter << ";\n"
        << indent << "}\n";
}

void writeColour(QTextStream &out, const QString &setter, const QString &handle,
                 const QString &value, const QString &fallback)
{
    QColor colour(value.trimmed());
    if (value.trimmed().isEmpty() || !colour.isValid())
        colour = QColor(fallback);
    out << "    " << setter << '(' << handle << ", (int)RGB(" << colour.red() << ','
        << colour.green() << ',' << colour.blue() << "));\n";
}

void writeMainWindowButton(QTextStream &out, const ZQ::DesignComponent &c, const ControlFrame &f,
                           bool zqwin)
{
    const QString type
        = c.properties.value(QStringLiteral("buttonType"), QStringLiteral("普通")).toString();
    const QString bt = type == QStringLiteral("命令链接") ? QStringLiteral("BS_COMMANDLINK")
        : type == QStringLiteral("分割按钮")              ? QStringLiteral("BS_SPLITBUTTON")
                                                          : QStringLiteral("BS_PUSHBUTTON");
    QString style = f.style;
    if (c.properties.value(QStringLiteral("isDefault"), false).toBool())
        style += QLatin1String(" | BS_DEFPUSHBUTTON");
    const ButtonImage image = buttonImage(c);
    const bool customColours = zqwin || c.properties.contains(QStringLiteral("foreColor"))
        || c.properties.contains(QStringLiteral("backColor"));
    const QString tail = QStringLiteral(", %1, %2, %3, g_hInstance, NULL);\n")
                             .arg(f.geometry, f.parent, f.menuArgument());
    const int align = alignProperty(c, "居中");

    if (!zqwin && bt == QLatin1String("BS_PUSHBUTTON") && image.path.isEmpty()) {
        out << "    " << f.handle << " = CreateWindowW(L\"ZQ_D2DPushButton\", L\"" << f.text
            << "\", " << style << " | " << bt << tail;
        writeAlign(out, f, align);
    } else if (zqwin || !image.path.isEmpty() || customColours) {
        out << "    " << f.handle << " = CreateWindowW(L\"BUTTON\", L\"" << f.text << "\", "
            << style << " | BS_OWNERDRAW" << tail;
        writeImageBlock(out, image, f);
        writeAlign(out, f, align);
    } else {
        const QString flag = align == 2 ? QStringLiteral(" | BS_CENTER")
            : align == 3                ? QStringLiteral(" | BS_RIGHT")
                                        : QString();
        out << "    " << f.handle << " = CreateWindowW(L\"BUTTON\", L\"" << f.text << "\", "
            << style << flag << " | " << bt << tail;
    }

    const QString note = text(c, "note");
    if (bt == QLatin1String("BS_COMMANDLINK") && !note.isEmpty())
        writeLongText(out, QStringLiteral("    "), QStringLiteral("note"), note,
                      QStringLiteral("SendMessageW(%1, BCM_SETNOTE, 0, (LPARAM)").arg(f.handle),
                      QStringLiteral(")"));

    if (bt == QLatin1String("BS_SPLITBUTTON")) {
        const QStringList items
            = text(c, "dropDownMenu").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (!items.isEmpty()) {
            out << "    {\n        HMENU hMenu = CreatePopupMenu();\n";
            for (int i = 0; i < items.size(); ++i)
                writeLongText(out, QStringLiteral("        "), QStringLiteral("itemText"),
                              items.at(i).trimmed(),
                              QStringLiteral("AppendMenuW(hMenu, MF_STRING, %1, ")
                                  .arg(firstDropDownItemId + i),
                              QStringLiteral(")"));
            out << "        SetPropW(" << f.handle << ", L\"ZQ_DropDownMenu\", (HANDLE)hMenu);\n"
                << "    }\n";
        }
    }

    if (c.properties.value(QStringLiteral("tabOrder"), -1).toInt() >= 0)
        out << "    SetWindowLongPtrW(" << f.handle << ", GWL_EXSTYLE, GetWindowLongPtrW("
            << f.handle << ", GWL_EXSTYLE) | WS_EX_CONTROLPARENT);\n";

    if (zqwin) {
        writeCornerRadius(out, c, f);
        writeColour(out, QStringLiteral("ZQ_SetBgColor"), f.handle, text(c, "backColor"),
                    QStringLiteral("#C0C0C0"));
        writeColour(out, QStringLiteral("ZQ_SetTextColor"), f.handle, text(c, "foreColor"),
                    QStringLiteral("#000000"));
    }
}

} // namespace

void CodeGenerator::emitButton(QTextStream &out, const ZQ::DesignComponent &c,
                               const ControlFrame &f) const
{
    const bool zqwin = uiBackend() == emitterTexts().backend.zqwin;
    if (f.context == CreationContext::MainWindow) {
        writeMainWindowButton(out, c, f, zqwin);
        return;
    }
    const ButtonImage image = buttonImage(c);
    const bool ownerDrawn = zqwin || !image.path.isEmpty();
    const QString indent = frameIndent(f.context);
    const bool secondary = f.context == CreationContext::SecondaryWindow;
    // Secondary windows give their controls no identifier: their procedure knows them by handle.
    const QString tail = QStringLiteral(", %1, %2, %3, g_hInstance, NULL);\n")
                             .arg(f.geometry, f.parent, f.menuArgument());
    const QString style = secondary ? QStringLiteral("WS_CHILD") : f.style;

    if (ownerDrawn) {
        out << indent << f.handle << " = CreateWindowW(L\"BUTTON\", L\"" << f.text << "\", "
            << style << " | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW" << tail;
        writeImageLine(out, image, f);
        writeCornerRadius(out, c, f);
        if (secondary) {
            const QString fore = text(c, "foreColor");
            const QString back = text(c, "backColor");
            out << "    ZQ_SetTextColor(" << f.handle << ", L\""
                << escapeWideText(fore.isEmpty() ? QStringLiteral("#000000") : fore) << "\");\n"
                << "    ZQ_SetBgColor(" << f.handle << ", L\""
                << escapeWideText(back.isEmpty() ? QStringLiteral("#F0F0F0") : back) << "\");\n";
        }
        writeAlign(out, f, alignProperty(c, "居中"));
        return;
    }
    out << indent << f.handle << " = CreateWindowW(L\"ZQ_D2DPushButton\", L\"" << f.text << "\", "
        << style << " | WS_VISIBLE | BS_PUSHBUTTON" << tail;
    // Without a textAlign these buttons are left-aligned.
    writeAlign(out, f, alignProperty(c, "左"));
}
