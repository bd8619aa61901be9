#pragma once

// Writing one event stub On_<prefix>_<event>: its head, the locals its parameters become, the
// call of the user's handler found under the aliases and event names, or the body without one.

#include "buildrecords.h"
#include "eventsignatures.h"

#include <QList>
#include <QMap>
#include <QSet>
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

// "On_<prefix>_<event>".
QString stubName(const QString &prefix, const EventSignature &event);

// The main window's control stubs that share an empty function (EmitRun::sharedEmptyStubs):
// none unless the window holds more than controlsPerPart components.
QSet<QString> sharedEmptyStubNames(const QList<ZQ::DesignComponent> &components,
                                   const QStringList &prefixes,
                                   const QMap<QString, QString> &handlerDefinitions);

// Whether the stub of the event calls a handler of the user's: one found under the aliases
// and event names (for a list box's selection also its click handler).
bool stubCallsHandler(const EventSignature &event, const QStringList &aliases,
                      const QMap<QString, QString> &handlerDefinitions);

// The stubs of a design of many controls that call no handler. g++ at -O2 spent most of such a
// build on tens of thousands of empty functions; with GCC each stub becomes an alias of one
// shared empty function of its signature, and only other compilers get the functions. A stub
// whose body without a handler would give something other than nothing or "true" is not taken.
class EmptyStubs
{
public:
    // Whether the body of the event's stub without a handler can be shared.
    static bool shareable(const EventSignature &event);
    // Takes the stub of an event without a handler; shareable(event) must hold.
    void add(const QString &prefix, const EventSignature &event, StubWindow window);
    // The shared functions and aliases for GCC, else the plain stubs; nothing when none was added.
    void write(QTextStream &out) const;

private:
    QStringList keys; // "<result>(<parameters>)" of the n-th shared function
    QStringList signatures; // its head
    QStringList bodies; // what stands between its braces
    QString aliases;
    QString plain;
};

} // namespace Win32Emitter
