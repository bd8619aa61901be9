/*
 * Turns one EventSignature into the C++ text of its stub: the head, the locals, then a call of the
 * user's handler or the body without one. writeEventStub runs these steps in that order, and
 * findStubHandler decides which of the two bodies is written. stubCallsHandler asks the same
 * question without writing, so both must follow the same lookup rules. EmptyStubs gathers stubs
 * without a handler, one shared function per signature, and puts them out in a single block; its
 * add calls must come before write.
 */
#include "eventstubwriter.h"

#include "emitterhelpers.h"
#include "identifiers.h"
#include "sourcetext.h"

#include <QTextStream>

namespace Win32Emitter {

namespace {

// The name as written whose NFKC form is `key`, when the definitions hold one with the same
// definition; else the key itself.
QString nameAsWritten(const QString &key, const QString &definition,
                      const QMap<QString, QString> &handlerDefinitions)
{
    // Equal definition text ties the written name to its NFKC key. With the names alone, a
    // different handler whose name normalizes to the same key could be picked.
    for (auto it = handlerDefinitions.constBegin(); it != handlerDefinitions.constEnd(); ++it) {
        if (it.key() != key && it.value() == definition && nfkc(it.key().trimmed()) == key)
            return it.key();
    }
    return key;
}

void writeVoids(QTextStream &out, const QStringList &names)
{
    // Returning before the indent is written keeps an empty list from leaving a line of blanks.
    if (names.isEmpty())
        return;
    // Three blanks here and one before each cast make up the indent: two names give "    (void)a;
    // (void)b;".
    out << "   ";
    for (const QString &name : names)
        out << " (void)" << stubLocalName(name) << ';';
    out << '\n';
}

QStringList localNames(const EventSignature &event)
{
    QStringList names;
    for (const StubLocal &local : event.locals)
        names << local.name;
    return names;
}

void writeCall(QTextStream &out, const EventSignature &event, const FoundHandler &handler)
{
    const QString call = handler.function + QLatin1Char('(') + stubArguments(event) + ')';
    switch (event.call) {
    case StubCall::ReturnResult:
        out << "    return " << call << ";\n";
        break;
    case StubCall::ReturnBoolCast:
        out << "    return (bool)" << call << ";\n";
        break;
    case StubCall::ListBoxSelection:
    case StubCall::ListBoxDoubleClick:
        // The handler's address goes first and ", " always follows it, so an event with one of
        // these two calls needs at least one local; without any the generated call would not
        // compile.
        out << "    ZQ_InvokeListBoxEventCompat(&" << handler.function << ", "
            << stubArguments(event) << ");\n";
        break;
    case StubCall::Plain:
        out << "    " << call << ";\n";
        break;
    }
}

void writeNoHandler(QTextStream &out, const EventSignature &event, StubWindow window)
{
    // Only Nothing is replaced for a secondary window. The bodies that return true stay as they
    // are, since a bool stub still has to return a value.
    NoHandlerBody body = event.noHandler;
    if (window == StubWindow::Secondary && body == NoHandlerBody::Nothing)
        body = NoHandlerBody::Comment;
    switch (body) {
    case NoHandlerBody::Nothing:
        break;
    case NoHandlerBody::Comment:
        out << "    // no handler\n";
        break;
    case NoHandlerBody::AllowByDefault:
        out << "    // no handler (allow by default)\n"
               "    return true;\n";
        break;
    case NoHandlerBody::AllowQuietly:
        // Without a call nothing reads the locals, so they are cast to void to keep the generated
        // code free of unused-variable warnings.
        writeVoids(out, localNames(event));
        out << "    return true;\n";
        break;
    case NoHandlerBody::VoidThenComment:
        writeVoids(out, localNames(event));
        out << "    // no handler\n";
        break;
    }
}

} // namespace

FoundHandler findStubHandler(const QStringList &aliases, const QStringList &suffixes,
                             const QMap<QString, QString> &handlerDefinitions)
{
    // The event name outranks the alias: with aliases A, B and suffixes .单击, .点击, a handler B.单击
    // is taken before A.点击.
    for (const QString &suffix : suffixes) {
        const QString key = findHandlerDefinition(aliases, suffix, handlerDefinitions);
        if (key.isEmpty())
            continue;
        FoundHandler handler;
        handler.key = key;
        handler.definition = handlerDefinitions.value(key);
        handler.function
            = sanitizeIdentifier(nameAsWritten(key, handler.definition, handlerDefinitions));
        return handler;
    }
    // An empty key is what found() reports as no handler.
    return {};
}

QString stubLocalName(const QString &name)
{
    // The declaration, the void casts and the call arguments all take the name from here; a
    // different spelling in one of them would refer to an undeclared variable.
    return name.startsWith(QLatin1Char('_')) ? name : sanitizeIdentifier(name);
}

void writeStubHead(QTextStream &out, const QString &prefix, const EventSignature &event)
{
    out << event.returnType << " On_" << prefix << '_' << event.event << '(' << event.parameters
        << ") {\n";
    if (event.locals.isEmpty())
        return;
    if (event.localsOnOneLine) {
        out << "   ";
        for (const StubLocal &local : event.locals)
            out << ' ' << local.type << ' ' << stubLocalName(local.name) << " = " << local.value
                << ';';
        out << '\n';
        return;
    }
    for (const StubLocal &local : event.locals)
        out << "    " << local.type << ' ' << stubLocalName(local.name) << " = " << local.value
            << ";\n";
}

QString stubArguments(const EventSignature &event)
{
    QStringList names;
    for (const StubLocal &local : event.locals)
        names << stubLocalName(local.name);
    return names.join(QStringLiteral(", "));
}

void writeEventStub(QTextStream &out, const QString &prefix, const EventSignature &event,
                    const QStringList &aliases, const QMap<QString, QString> &handlerDefinitions,
                    StubWindow window, const std::function<void(QTextStream &)> &afterBody)
{
    writeStubHead(out, prefix, event);
    // Has to follow the head, because the casts name locals that the head declares.
    writeVoids(out, event.alwaysVoid);
    const FoundHandler handler = findStubHandler(aliases, event.suffixes, handlerDefinitions);
    if (event.call == StubCall::ListBoxSelection) {
        // The selection handler, then a click handler: both may exist.
        const FoundHandler click
            = findStubHandler(aliases, {QStringLiteral(".单击")}, handlerDefinitions);
        // A secondary window calls the selection handler directly, the main window through
        // writeCall. The click handler comes second and gets no arguments.
        if (handler.found()) {
            if (window == StubWindow::Secondary)
                out << "    " << handler.function << '(' << stubArguments(event) << ");\n";
            else
                writeCall(out, event, handler);
        }
        if (click.found())
            out << "    " << click.function << "();\n";
        // Either handler alone is enough to leave out the body without a handler.
        if (!handler.found() && !click.found())
            writeNoHandler(out, event, window);
    } else if (handler.found()) {
        writeCall(out, event, handler);
    } else {
        writeNoHandler(out, event, window);
    }
    // Written before the closing brace, so the added lines can still use the stub's parameters and
    // locals.
    if (afterBody)
        afterBody(out);
    out << "}\n\n";
}

QString stubName(const QString &prefix, const EventSignature &event)
{
    return QStringLiteral("On_") + prefix + QLatin1Char('_') + event.event;
}

bool stubCallsHandler(const EventSignature &event, const QStringList &aliases,
                      const QMap<QString, QString> &handlerDefinitions)
{
    if (findStubHandler(aliases, event.suffixes, handlerDefinitions).found())
        return true;
    // A list box with only a click handler still has something to call. Without this test its
    // selection stub could be shared as empty and the click handler would never run.
    return event.call == StubCall::ListBoxSelection
        && findStubHandler(aliases, {QStringLiteral(".单击")}, handlerDefinitions).found();
}

namespace {

// The shared function's body: what the stub does without a handler, less its locals.
bool sharedBody(const EventSignature &event, QString *body)
{
    // For a void event, comments and void casts have no effect at run time, so an empty body is
    // equivalent whatever noHandler says.
    if (event.returnType == QLatin1String("void")) {
        body->clear();
        return true;
    }
    if (event.returnType == QLatin1String("bool")
        && (event.noHandler == NoHandlerBody::AllowByDefault
            || event.noHandler == NoHandlerBody::AllowQuietly)) {
        *body = QStringLiteral(" return true; ");
        return true;
    }
    return false;
}

QString sharedName(int number)
{
    return QStringLiteral("ZQ_EmptyEventStub_") + QString::number(number);
}

} // namespace

bool EmptyStubs::shareable(const EventSignature &event)
{
    QString body;
    return sharedBody(event, &body);
}

void EmptyStubs::add(const QString &prefix, const EventSignature &event, StubWindow window)
{
    QString body;
    sharedBody(event, &body);
    const QString parameters = QLatin1Char('(') + event.parameters + ')';
    // The key holds the parameter list as text, so two events share a function only when their
    // parameter names match as well as their types.
    const QString key = event.returnType + parameters;
    int number = keys.indexOf(key);
    if (number < 0) {
        // The index counts from 0 and the name from 1: the first signature gets index 0 and
        // ZQ_EmptyEventStub_1, and a later stub with the same key finds index 0 and the same name.
        number = keys.size();
        keys << key;
        signatures << event.returnType + QLatin1Char(' ') + sharedName(number + 1) + parameters;
        bodies << body;
    }
    aliases += event.returnType + QLatin1Char(' ') + stubName(prefix, event) + parameters
        + QStringLiteral(" __attribute__((alias(\"") + sharedName(number + 1)
        + QStringLiteral("\")));\n");
    // The stream appends to what earlier calls left in plain and flushes when it is destroyed at
    // the end of this call.
    QTextStream out(&plain);
    // Empty aliases and definitions make the lookup find nothing, so the body without a handler is
    // written.
    writeEventStub(out, prefix, event, {}, {}, window);
}

void EmptyStubs::write(QTextStream &out) const
{
    if (signatures.isEmpty())
        return;
    // The shared functions have C names, which the alias attribute names.
    out << "#ifdef __GNUC__\n";
    // GCC requires an alias target to be defined in the same translation unit, so the shared
    // functions are written along with their aliases.
    for (int i = 0; i < signatures.size(); ++i)
        out << "extern \"C\" " << signatures.at(i) << " {" << bodies.at(i) << "}\n";
    // Both branches define the same On_ names, and the preprocessor keeps one of them.
    out << aliases << "#else\n" << plain << "#endif\n\n";
}

} // namespace Win32Emitter
