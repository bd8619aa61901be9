#pragma once

// The main window's eighteen event stubs and the secondary windows' creation events with their
// dispatcher ZQ_CallWindowCreateEvent (windowevents.cpp).

class CodeGenerator;
class QTextStream;

namespace Win32Emitter {

struct EmitRun;

void writeWindowEvents(QTextStream &out, const CodeGenerator &translator, const EmitRun &run);

} // namespace Win32Emitter
