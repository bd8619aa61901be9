// The kind blocks of rich text boxes (Msftedit rich edit controls) and super text boxes (the
// runtime's own virtual text box class) in each place controls are created. Neither takes the
// design text: both start empty.

#include "codegenerator.h"

#include "controlframe.h"
#include "emitterhelpers.h"

#include <QTextStream>

using namespace Win32Emitter;

namespace {

bool flag(const ZQ::DesignComponent &c, const char *name, bool absent)
{
    return c.properties.value(QLatin1String(name), absent).toBool();
}

// The control identifier of the context: secondary windows give their controls none.
QString controlId(const ControlFrame &f)
{
    const QString menu = f.menuArgument();
    return menu == QLatin1String("NULL") ? QStringLiteral("0") : menu.mid(int(qstrlen("(HMENU)")));
}

void writeRichEdit(QTextStream &out, const ZQ::DesignComponent &c, const ControlFrame &f,
                   const QString &indent)
{
    // A tab page's pass style is bare WS_CHILD; the box gets the first pass's style there too.
    QString style = f.style;
    if (f.context == CreationContext::TabPage)
        style += QStringLiteral(" | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS");
    style += QStringLiteral(
        " | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL");
    if (!flag(c, "wordWrap", true))
        style += QStringLiteral(" | ES_AUTOHSCROLL | WS_HSCROLL");
    const QString menu = f.menuArgument();
    out << indent << f.handle << " = CreateWindowW(MSFTEDIT_CLASS, L\"\", " << style << ", "
        << f.geometry << ", " << f.parent << ", " << menu << ", g_hInstance, NULL);\n";
    out << indent << "SendMessageW(" << f.handle << ", EM_EXLIMITTEXT, 0, 0x7FFFFFFE);\n";
    // A rich edit control sends EN_CHANGE only with this event mask.
    out << indent << "SendMessageW(" << f.handle << ", EM_SETEVENTMASK, 0, ENM_CHANGE);\n";
    if (flag(c, "readOnly", false))
        out << indent << "SendMessageW(" << f.handle << ", EM_SETREADONLY, TRUE, 0);\n";
}

void writeSuperTextBox(QTextStream &out, const ZQ::DesignComponent &c, const ControlFrame &f,
                       const QString &indent)
{
    // The scaled geometry, as its neighbours have: design numbers would overlap them above
    // 96 DPI.
    out << indent << f.handle << " = ZQ_CreateVirtualTextBox(" << f.geometry << ", " << f.parent
        << ", " << controlId(f) << ");\n";
    if (flag(c, "showLineNumbers", false))
        out << indent << "ZQ_VTB_ShowLineNumbers(" << f.handle << ", true);\n";
    if (flag(c, "readOnly", false))
        out << indent << "ZQ_VTB_SetReadOnly(" << f.handle << ", true);\n";
    if (!flag(c, "syntaxHighlight", true))
        out << indent << "ZQ_VTB_SetSyntaxHighlight(" << f.handle << ", false);\n";
    if (flag(c, "wordWrap", false))
        out << indent << "SetPropW(" << f.handle << ", L\"ZQ_WordWrap\", (HANDLE)1);\n";
    const int tab = qBound(1, c.properties.value(QStringLiteral("tabWidth"), 4).toInt(), 32);
    out << indent << "SetPropW(" << f.handle << ", L\"ZQ_VTB_TabSpaces\", (HANDLE)(INT_PTR)" << tab
        << ");\n";
    const CreationPass pass
        = f.context == CreationContext::TabPage ? CreationPass::Second : CreationPass::First;
    emitColorCall(out, c.properties, QStringLiteral("foreColor"),
                  QStringLiteral("ZQ_VTB_SetTextColor"), f.handle, pass);
    emitColorCall(out, c.properties, QStringLiteral("backColor"),
                  QStringLiteral("ZQ_VTB_SetBgColor"), f.handle, pass);
}

} // namespace

void CodeGenerator::emitRichTextBox(QTextStream &out, const ZQ::DesignComponent &c,
                                    const ControlFrame &f) const
{
    const QString indent = frameIndent(f.context);
    if (c.type == ZQ::SuperTextBox)
        writeSuperTextBox(out, c, f, indent);
    else
        writeRichEdit(out, c, f, indent);
}
