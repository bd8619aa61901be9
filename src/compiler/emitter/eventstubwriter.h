#pragma once

// Writing one event stub On_<prefix>_<event>: its head, the locals its parameters become, the
// call of the user's handler found under the aliases and event names, or the body without one.

#include "eventsignatures.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

namespace Win32Emitter {

// The handler a stub calls: the key of handlerDefinitions it was found under, its definition
// and the C++ function the definition defines.
struct FoundHandler
{
    QString key;
    QString definition;
    QString function;
    bool found() const { return !key.isEmpty(); }
};

// The first handler that an alias followed by one of the suffixes names, the suffixes tried in
// order, each over all aliases (as written, then in trimmed NFKC form). The function is
// sanitizeIdentifier of the name as written in the source, also when the NFKC key was found.
FoundHandler findStubHandler(const QStringList &aliases, const QStringList &suffixes,
                             const QMap<QString, QString> &handlerDefinitions);

// The C++ name of a stub local: a Chinese name through sanitizeIdentifier, "_X" as it stands.
QString stubLocalName(const QString &name);

// "<result> On_<prefix>_<event>(<parameters>) {" and the locals.
void writeStubHead(QTextStream &out, const QString &prefix, const EventSignature &event);
// The locals as the handler's arguments, "a, b".
QString stubArguments(const EventSignature &event);

// Where a stub is written: a secondary window writes "// no handler" in every empty stub (the
// table says so) and calls its list box's selection handler directly.
enum class StubWindow { Main, Secondary };

// A whole stub for a control event, ending with "}" and an empty line. `afterBody`, when set,
// writes lines after the call or the body without a handler.
void writeEventStub(QTextStream &out, const QString &prefix, const EventSignature &event,
                    const QStringList &aliases, const QMap<QString, QString> &handlerDefinitions,
                    StubWindow window, const std::function<void(QTextStream &)> &afterBody = {});

} // namespace Win32Emitter
