#include "programsections.h"

#include "runtimefiles.h"
#include "stdlibvalidate.h"

namespace Win32Emitter {

namespace {

using C = SectionCondition;
using W = SectionWriter;

ProgramSection files(int number, const char *topic, C condition, QVector<int> kinds,
                     const QStringList &names)
{
    ProgramSection s;
    s.number = number;
    s.topic = QString::fromUtf8(topic);
    s.condition = condition;
    s.kinds = std::move(kinds);
    s.writer = W::RuntimeFiles;
    s.files = names;
    return s;
}

ProgramSection always(int number, const char *topic, const QStringList &names)
{
    return files(number, topic, C::Always, {}, names);
}

ProgramSection step(int number, const char *topic, C condition, W writer,
                    const QStringList &fixedFiles = {})
{
    ProgramSection s;
    s.number = number;
    s.topic = QString::fromUtf8(topic);
    s.condition = condition;
    s.writer = writer;
    s.files = fixedFiles;
    return s;
}

} // namespace

const QVector<ProgramSection> &programSections()
{
    // clang-format off
    static const QVector<ProgramSection> sections = {
        always(1, "build switches, includes, libraries, manifest, encodings, aliases, GDI+, "
                  "resource paths, image loading", {"preamble.cpp"}),
        always(2, "scaled and stretched images, ZQ_Any, dictionaries, JSON text, ZQ_ByteArray, "
                  "external-DLL bridge",
               {"image_scaling.cpp", "any_value.cpp", "dictionaries_json.cpp",
                QString::fromLatin1(extBridgeFileName)}),
        always(3, "ZQ_Any arithmetic, ZQ_Str, text concatenation", {"any_arithmetic.cpp", "any_types.cpp"}),
        step(4, "control IDs", C::Always, W::ControlIds),
        step(5, "global variables and handles", C::Always, W::Globals),
        always(6, "built-in constants and array types", {"constants.cpp"}),
        step(7, "user function forward declarations", C::Always, W::Prototypes),
        files(8, "virtual text box", C::AnyKindUsed, {9}, {"vtb.cpp"}),
        files(9, "virtual text box stubs", C::NoKindUsed, {9}, {"vtb_stubs.cpp"}),
        always(10, "output console and printing", {"console.cpp", "console_input.cpp"}),
        always(11, "message boxes and input boxes", {"message_boxes.cpp"}),
        always(12, "reading control text; combo and list boxes",
               {"control_text_read.cpp", "combo_list.cpp"}),
        always(13, "list view image lists", {"listview_images.cpp"}),
        always(14, "cross-thread UI invoke queue; list view data",
               {"ui_invoke.cpp", "listview_data.cpp", "listview_proxy.cpp", "listview_import.cpp"}),
        files(15, "list view selection; tree view basics", C::AnyKindUsed, {18, 19, 20},
              {"listview_selection.cpp", "treeview.cpp"}),
        always(16, "progress bar and slider values, button subclass, tab panel class",
               {"value_controls.cpp"}),
        always(17, "owner-draw label, group box and edit subclasses", {"owner_draw.cpp"}),
        files(18, "tab control", C::AnyKindUsed, {2}, {"tab_control.cpp"}),
        always(19, "setting control text; path normalisation", {"control_text_set.cpp"}),
        files(20, "rich edit stubs", C::NoKindUsed, {8, 9}, {"richedit_stubs.cpp"}),
        files(21, "virtual text box find stubs", C::NoKindUsed, {9}, {"vtb_find_stubs.cpp"}),
        files(22, "edit files, RTF, rich edit highlight and find", C::AnyKindUsed, {8, 9},
              {"richedit.cpp"}),
        always(23, "find in edits; control geometry and state; value conversions",
               {"edit_find.cpp", "control_geometry.cpp", "value_conversions.cpp"}),
        always(24, "strings", {"strings.cpp"}),
        always(25, "mathematics and bits", {"math.cpp"}),
        always(26, "date and time; window show and enable shortcuts",
               {"datetime.cpp", "datetime_text.cpp", "window_shortcuts.cpp"}),
        always(27, "files, folders and JSON files",
               {"files.cpp", "files_json.cpp", "files_manage.cpp", "files_paths.cpp",
                "files_ini.cpp"}),
        always(28, "variable addresses and arrays",
               {"arrays_address.cpp", "arrays_multi.cpp", "arrays.cpp", "arrays_search.cpp",
                "arrays_stats.cpp", "arrays_text.cpp"}),
        always(29, "further string functions", {"strings_more.cpp"}),
        always(30, "system information, screens, environment, INI, adapters, disks, WMI",
               {"system_info.cpp", "system_environment.cpp", "system_screens.cpp"}),
        always(31, "processes and privileges", {"processes.cpp"}),
        always(32, "common dialogs", {"dialogs.cpp"}),
        always(33, "window management, first part; window backgrounds",
               {"window_management.cpp", "window_backgrounds.cpp", "owner_draw_underlay.cpp"}),
        files(34, "picture box class", C::AnyKindUsed, {22}, {"picture_box.cpp"}),
        always(35, "window management, second part", {"window_management_more.cpp"}),
        always(36, "appearance; properties of designed controls",
               {"appearance.cpp", "control_properties.cpp"}),
        files(37, "progress bar colours and states", C::AnyKindUsed, {14, 15},
              {"progress_colors.cpp"}),
        files(38, "draw canvas", C::AnyKindUsed, {21}, {"draw_canvas.cpp"}),
        files(39, "edit control extras", C::AnyKindUsed, {6, 7, 8, 9},
              {"edit_extras.cpp", "edit_any_box.cpp"}),
        files(40, "tree view check boxes", C::AnyKindUsed, {18}, {"treeview_checks.cpp"}),
        files(41, "button notes", C::AnyKindUsed, {4}, {"button_notes.cpp"}),
        always(42, "multi-window management, Flex layout, sub-window class",
               {"multi_window.cpp"}),
        always(43, "network status and input simulation", {"network_input.cpp"}),
        always(44, "hashes, encodings and ciphers",
               {"hashes.cpp", "hashes_hmac.cpp", "hashes_encodings.cpp", "hashes_ciphers.cpp",
                "hashes_files.cpp"}),
        always(45, "random keys, bytes and UUIDs", {"random_keys.cpp"}),
        always(46, "clipboard text and files", {"clipboard.cpp"}),
        always(47, "clipboard HTML, images and monitoring", {"clipboard_more.cpp"}),
        always(48, "byte arrays",
               {"byte_arrays.cpp", "byte_arrays_text.cpp", "byte_arrays_numbers.cpp",
                "byte_arrays_search.cpp", "byte_arrays_bits.cpp", "byte_arrays_compress.cpp",
                "byte_arrays_files.cpp"}),
        always(49, "sound and registry", {"sound_registry.cpp"}),
        step(50, "user code", C::UserCode, W::UserCode),
        step(51, "event handler declarations", C::Always, W::HandlerDeclarations),
        step(52, "main window procedure", C::Always, W::WindowProcedure,
             {"wndproc_prelude.cpp", "wndproc_painting.cpp", "wndproc_cases.inc"}),
        always(53, "end of the window procedure; DPI scaling", {"dpi_scaling.cpp"}),
        files(54, "Direct2D standard controls", C::Direct2DControls, {},
              {"zq_std_window_d2d_runtime.inc"}),
        step(55, "CreateControls", C::Always, W::CreateControls),
        step(56, "secondary windows", C::Always, W::SecondaryWindows),
        step(57, "program entry", C::Always, W::ProgramEntry),
        step(58, "event handler implementations and window events", C::Always,
             W::EventHandlers),
    };
    // clang-format on
    return sections;
}

const ProgramSection *programSection(int number)
{
    const QVector<ProgramSection> &all = programSections();
    for (const ProgramSection &section : all) {
        if (section.number == number)
            return &section;
    }
    return nullptr;
}

namespace {

bool usesAnyKind(const ProgramSection &section, const QSet<int> &usedKinds)
{
    for (int kind : section.kinds) {
        if (usedKinds.contains(kind))
            return true;
    }
    return false;
}

// The stub sections of a section of kinds: written when none of the same kinds is used.
bool stubsOf(const ProgramSection &stub, const ProgramSection &section)
{
    return stub.condition == SectionCondition::NoKindUsed
        && section.condition == SectionCondition::AnyKindUsed && stub.kinds == section.kinds;
}

// The runtime functions each section of kinds defines, and the stubs of its stub sections.
struct KindSectionNames
{
    int number = 0;
    QSet<QString> defined; // only by the section itself, not by its stubs
};

const QVector<KindSectionNames> &kindSectionNames()
{
    static const QVector<KindSectionNames> table = [] {
        QVector<KindSectionNames> names;
        const QVector<ProgramSection> &all = programSections();
        for (const ProgramSection &section : all) {
            if (section.condition != SectionCondition::AnyKindUsed)
                continue;
            KindSectionNames entry;
            entry.number = section.number;
            for (const RuntimeSignature &s : parseRuntimeSignatures(sectionRuntimeText(section)))
                entry.defined.insert(s.name);
            for (const ProgramSection &stub : all) {
                if (!stubsOf(stub, section))
                    continue;
                for (const RuntimeSignature &s : parseRuntimeSignatures(sectionRuntimeText(stub)))
                    entry.defined.remove(s.name);
            }
            names.append(entry);
        }
        return names;
    }();
    return table;
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Every name beginning "ZQ_" that the texts hold.
QSet<QString> runtimeNamesIn(const QStringList &texts)
{
    QSet<QString> names;
    const QString prefix = QStringLiteral("ZQ_");
    for (const QString &text : texts) {
        for (int at = text.indexOf(prefix); at >= 0; at = text.indexOf(prefix, at + 1)) {
            if (at > 0 && isIdentifierChar(text.at(at - 1)))
                continue;
            int end = at + prefix.size();
            while (end < text.size() && isIdentifierChar(text.at(end)))
                ++end;
            names.insert(text.mid(at, end - at));
            at = end - 1;
        }
    }
    return names;
}

} // namespace

QSet<int> sectionsNamedByCode(const QStringList &codeTexts, const QSet<int> &usedKinds)
{
    QSet<int> named;
    const QSet<QString> names = runtimeNamesIn(codeTexts);
    if (names.isEmpty())
        return named;
    for (const KindSectionNames &entry : kindSectionNames()) {
        const ProgramSection *section = programSection(entry.number);
        if (usesAnyKind(*section, usedKinds))
            continue;
        for (const QString &name : entry.defined) {
            if (names.contains(name)) {
                named.insert(entry.number);
                break;
            }
        }
    }
    return named;
}

bool sectionIsWritten(const ProgramSection &section, const QSet<int> &usedKinds, bool hasUserCode,
                      bool direct2dControls, const QSet<int> &namedSections)
{
    const auto anyUsed = [&] { return usesAnyKind(section, usedKinds); };
    const auto stubbedSectionNamed = [&] {
        for (int number : namedSections) {
            const ProgramSection *full = programSection(number);
            if (full && stubsOf(section, *full))
                return true;
        }
        return false;
    };
    switch (section.condition) {
    case SectionCondition::Always:
        return true;
    case SectionCondition::AnyKindUsed:
        return anyUsed() || namedSections.contains(section.number);
    case SectionCondition::NoKindUsed:
        return !anyUsed() && !stubbedSectionNamed();
    case SectionCondition::UserCode:
        return hasUserCode;
    case SectionCondition::Direct2DControls:
        return direct2dControls;
    }
    return false;
}

QString sectionRuntimeText(const ProgramSection &section)
{
    QString text;
    for (const QString &name : section.files) {
        const QString part = runtimeFileText(name);
        text += part;
        if (!part.isEmpty() && !part.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
    }
    return text;
}

} // namespace Win32Emitter
