#pragma once

// The event functions the window procedures call, one table: the main window's and, per control
// kind, those of a control ("On_" + control + "_" + event). The handler declarations and the
// event stubs both write them from here.

#include <QString>
#include <QVector>

namespace Win32Emitter {

struct EventSignature
{
    QString returnType; // "void", or "bool" for the events a handler may veto
    QString event; // "Click"
    QString parameters; // the parameter list as written, "int _ZQ_x, int _ZQ_y, int _ZQ_button"
};

// The main window's events, in the order they are declared (On_MainWindow_<event>).
const QVector<EventSignature> &mainWindowEvents();

// The events of a control of type code `type`; none for windows, group boxes, panels, canvases,
// layouts, springs and codes without a control.
const QVector<EventSignature> &controlEvents(int type);

// "void On_<prefix>_<event>(<parameters>);"
QString eventDeclaration(const QString &prefix, const EventSignature &event);

} // namespace Win32Emitter
