#pragma once

// The event functions the window procedures call, one table: the main window's and, per control
// kind, those of a control ("On_" + control + "_" + event). Each entry carries both what the
// handler declarations write (result, name, parameters) and what the event stub needs to find
// and call the user's handler: the chain of event names a Z++ handler may be written under, the
// locals the parameters become (named as Z++ handlers name them) and the body written without a
// handler.

#include <QString>
#include <QStringList>
#include <QVector>

namespace Win32Emitter {

// One parameter of a stub turned into a local of the name a Z++ handler uses: a Chinese name
// (written through sanitizeIdentifier) or a name beginning with "_" written as it stands.
struct StubLocal
{
    QString name;
    QString type; // "int", "const std::wstring&", "intptr_t", "bool"
    QString value; // the parameter expression, "_ZQ_x" or "(intptr_t)_ZQ_hItem"
};

// How a stub calls the handler it found.
enum class StubCall {
    Plain, // fn(locals);
    ReturnResult, // return fn(locals);
    ReturnBoolCast, // return (bool)fn(locals);
    ListBoxSelection, // the selection handler through ZQ_InvokeListBoxEventCompat, then a click
    ListBoxDoubleClick, // through ZQ_InvokeListBoxEventCompat
};

// The body of a stub without a handler (after its locals).
enum class NoHandlerBody {
    Nothing,
    Comment, // "    // no handler"
    AllowByDefault, // "    // no handler (allow by default)" and "    return true;"
    AllowQuietly, // "(void)" of every local and "    return true;"
    VoidThenComment, // "(void)" of every local and "    // no handler"
};

struct EventSignature
{
    QString returnType; // "void", or "bool" for the events a handler may veto
    QString event; // "Click"
    QString parameters; // the parameter list as written, "int _ZQ_x, int _ZQ_y, int _ZQ_button"
    QStringList suffixes; // ".单击", ".点击": the preferred event name first
    QVector<StubLocal> locals;
    StubCall call = StubCall::Plain;
    NoHandlerBody noHandler = NoHandlerBody::Nothing;
    bool localsOnOneLine = false;
    // Locals written "(void)<local>;" whether there is a handler or not.
    QStringList alwaysVoid;
};

// The main window's events, in the order they are declared (On_MainWindow_<event>).
const QVector<EventSignature> &mainWindowEvents();

// The events of a control of type code `type`; none for windows, group boxes, panels, canvases,
// layouts, springs and codes without a control.
const QVector<EventSignature> &controlEvents(int type);

// The events a secondary window raises for a control of type `type`: fewer kinds and events
// than in the main window, each writing "// no handler" when it has none, the list box calling
// its handlers directly.
const QVector<EventSignature> &subWindowControlEvents(int type);

// "void On_<prefix>_<event>(<parameters>);"
QString eventDeclaration(const QString &prefix, const EventSignature &event);

} // namespace Win32Emitter
