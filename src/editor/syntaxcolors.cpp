/*
 * Turns a colour scheme into a SyntaxColors record, either from a table of named schemes or from
 * single values in the settings. loadSyntaxColors reads the chosen scheme name and passes it to
 * colorSchemeByName, which finds the table row by index and has colorsOfRow parse it; the custom
 * scheme goes through readCustomSyntaxColors and its key table instead. The preset list and the
 * index lookup walk the same table, so a position means the same scheme in both. Wherever a name,
 * a key or the settings object is absent, the values of the default constructor take over.
 */
#include "syntaxcolors.h"

#include <QSettings>

#include <iterator>

namespace {

// A "#RRGGBB" string carries no transparency and parses as opaque, so the alpha (0 to 255) is set
// afterwards.
QColor withAlpha(const char *name, int alpha)
{
    QColor colour {QLatin1String(name)};
    colour.setAlpha(alpha);
    return colour;
}

// One row of the scheme tables: the 17 colours a scheme sets, in table order.
struct SchemeRow
{
    // UTF-16, because several names hold Chinese characters; the colour strings below are plain
    // ASCII and go through QLatin1String.
    const char16_t *name;
    // The rows fill these fields by position. Neighbouring fields share one type, so two swapped
    // colours in a row, or two swapped fields here, still compile and only show as wrong colours.
    const char *keyword, *type, *function, *string, *number, *comment, *constant, *component,
        *variable, *operatorColor, *bracket, *bracketMatch;
    // Alpha of the bracketMatch colour alone: 80 of 255 lets roughly two thirds of what lies
    // beneath show through, 255 covers it.
    int bracketMatchAlpha;
    const char *background, *currentLine;
    int currentLineAlpha;
    const char *text, *lineNumber, *lineNumberBackground;
};

// clang-format off
const SchemeRow schemeRows[] = {
    {u"VS Code 暗色", "#569CD6", "#4EC9B0", "#DCDCAA", "#CE9178", "#B5CEA8", "#6A9955", "#BD93F9", "#9CDCFE", "#9CDCFE", "#D4D4D4",
     "#FFD700", "#FFD700", 80, "#1E1E1E", "#282828", 255, "#D4D4D4", "#858585", "#1E1E1E"},
    {u"Visual Studio 2017 暗色", "#569CD6", "#4EC9B0", "#DCDCAA", "#D69D85", "#B5CEA8", "#57A64A", "#BD63C5", "#4EC9B0", "#9CDCFE", "#B4B4B4",
     "#FFD700", "#0E4583", 255, "#1E1E1E", "#0F0F0F", 255, "#DCDCDC", "#2B91AF", "#1E1E1E"},
    {u"Visual Studio 2017 亮色", "#0000FF", "#2B91AF", "#74531F", "#A31515", "#000000", "#008000", "#6F008A", "#2B91AF", "#000000", "#000000",
     "#000000", "#DBE0CC", 255, "#FFFFFF", "#FFFFCC", 255, "#000000", "#2B91AF", "#FFFFFF"},
    {u"Visual Studio 2019 暗色", "#569CD6", "#4EC9B0", "#DCDCAA", "#CE9178", "#B5CEA8", "#6A9955", "#BD93F9", "#9CDCFE", "#9CDCFE", "#D4D4D4",
     "#FFD700", "#006400", 100, "#1E1E1E", "#282828", 255, "#D4D4D4", "#858585", "#1E1E1E"},
    {u"Visual Studio 2019 亮色", "#0000FF", "#2B91AF", "#74531F", "#A31515", "#098658", "#008000", "#6F008A", "#2B91AF", "#1F377F", "#000000",
     "#000000", "#ADD6FF", 255, "#FFFFFF", "#FFFFE0", 255, "#000000", "#2B91AF", "#FFFFFF"},
    {u"Visual Studio 2022 暗色", "#569CD6", "#4EC9B0", "#DCDCAA", "#CE9178", "#B5CEA8", "#57A64A", "#BD93F9", "#9CDCFE", "#9CDCFE", "#B4B4B4",
     "#FFD700", "#006400", 100, "#1F1F1F", "#262626", 255, "#DCDCDC", "#6A9955", "#1F1F1F"},
    {u"Monokai", "#F92672", "#66D9EF", "#A6E22E", "#E6DB74", "#AE81FF", "#75715E", "#AE81FF", "#66D9EF", "#F8F8F2", "#F92672",
     "#F8F8F2", "#49483E", 255, "#272822", "#3E3D32", 255, "#F8F8F2", "#90908A", "#272822"},
    {u"Monokai Pro", "#FF6188", "#78DCE8", "#A9DC76", "#FFD866", "#AB9DF2", "#727062", "#AB9DF2", "#78DCE8", "#FCFCFA", "#FF6188",
     "#FCFCFA", "#515048", 255, "#2D2A2E", "#39353A", 255, "#FCFCFA", "#727062", "#2D2A2E"},
    {u"Dracula", "#FF79C6", "#8BE9FD", "#50FA7B", "#F1FA8C", "#BD93F9", "#6272A4", "#BD93F9", "#8BE9FD", "#F8F8F2", "#FF79C6",
     "#F8F8F2", "#44475A", 255, "#282A36", "#44475A", 255, "#F8F8F2", "#6272A4", "#282A36"},
    {u"One Dark", "#C678DD", "#E06C75", "#61AFEF", "#98C379", "#D19A66", "#5C6370", "#D19A66", "#56B6C2", "#E06C75", "#ABB2BF",
     "#ABB2BF", "#3E4451", 255, "#282C34", "#2C313A", 255, "#ABB2BF", "#4C5263", "#282C34"},
    {u"One Light", "#A626A4", "#C18401", "#4078F2", "#50A14F", "#986801", "#A0A1A7", "#986801", "#0184BC", "#E45649", "#383A42",
     "#383A42", "#E9EAED", 255, "#FAFAFA", "#F1F1F1", 255, "#383A42", "#A0A1A7", "#FAFAFA"},
    {u"GitHub 亮色", "#D73A49", "#005CC5", "#6F42C1", "#032F62", "#005CC5", "#6A737D", "#005CC5", "#E36209", "#24292E", "#D73A49",
     "#24292E", "#FFDF5D", 255, "#FFFFFF", "#FFFBDD", 255, "#24292E", "#959DA5", "#FFFFFF"},
    {u"GitHub 暗色", "#FF7B72", "#79C0FF", "#D2A8FF", "#A5D6FF", "#79C0FF", "#8B949E", "#79C0FF", "#FFA657", "#C9D1D9", "#FF7B72",
     "#C9D1D9", "#3A3F46", 255, "#0D1117", "#161B22", 255, "#C9D1D9", "#6E7681", "#0D1117"},
    {u"Solarized 暗色", "#859900", "#B58900", "#268BD2", "#2AA198", "#D33682", "#586E75", "#CB4B16", "#6C71C4", "#93A1A1", "#859900",
     "#93A1A1", "#073642", 255, "#002B36", "#073642", 255, "#839496", "#586E75", "#002B36"},
    {u"Solarized 亮色", "#859900", "#B58900", "#268BD2", "#2AA198", "#D33682", "#93A1A1", "#CB4B16", "#6C71C4", "#657B83", "#859900",
     "#657B83", "#EEE8D5", 255, "#FDF6E3", "#EEE8D5", 255, "#657B83", "#93A1A1", "#FDF6E3"},
    {u"Nord", "#81A1C1", "#8FBCBB", "#88C0D0", "#A3BE8C", "#B48EAD", "#4C566A", "#B48EAD", "#8FBCBB", "#D8DEE9", "#81A1C1",
     "#D8DEE9", "#434C5E", 255, "#2E3440", "#3B4252", 255, "#D8DEE9", "#4C566A", "#2E3440"},
    {u"Gruvbox 暗色", "#FB4934", "#FABD2F", "#B8BB26", "#B8BB26", "#D3869B", "#928374", "#D3869B", "#83A598", "#EBDBB2", "#FB4934",
     "#EBDBB2", "#504945", 255, "#282828", "#32302F", 255, "#EBDBB2", "#928374", "#282828"},
    {u"Gruvbox 亮色", "#9D0006", "#B57614", "#79740E", "#79740E", "#8F3F71", "#928374", "#8F3F71", "#076678", "#3C3836", "#9D0006",
     "#3C3836", "#D5C4A1", 255, "#FBF1C7", "#F2E5BC", 255, "#3C3836", "#928374", "#FBF1C7"},
    {u"Tokyo Night", "#BB9AF7", "#2AC3DE", "#7DCFFF", "#9ECE6A", "#FF9E64", "#565F89", "#FF9E64", "#2AC3DE", "#C0CAF5", "#89DDFF",
     "#C0CAF5", "#292E42", 255, "#1A1B26", "#292E42", 255, "#C0CAF5", "#3B4261", "#1A1B26"},
    {u"Catppuccin Mocha", "#CBA6F7", "#F5E0DC", "#89B4FA", "#A6E3A1", "#FAB387", "#6C7086", "#FAB387", "#94E2D5", "#CDD6F4", "#89DCEB",
     "#CDD6F4", "#45475A", 255, "#1E1E2E", "#313244", 255, "#CDD6F4", "#6C7086", "#1E1E2E"},
    {u"Material 暗色", "#C792EA", "#FFCB6B", "#82AAFF", "#C3E88D", "#F78C6C", "#546E7A", "#F78C6C", "#89DDFF", "#EEFFFF", "#89DDFF",
     "#EEFFFF", "#37474F", 255, "#263238", "#000000", 25, "#EEFFFF", "#546E7A", "#263238"},
    {u"Sublime Text", "#F92672", "#66D9EF", "#A6E22E", "#E6DB74", "#AE81FF", "#75715E", "#AE81FF", "#66D9EF", "#FD971F", "#F92672",
     "#F8F8F2", "#49483E", 255, "#272822", "#3E3D32", 255, "#F8F8F2", "#90908A", "#272822"},
    {u"Ayu 暗色", "#FFA759", "#59C7FF", "#FFB454", "#AAD94C", "#D7A37F", "#ABB2BF", "#D7A37F", "#39BAE6", "#CBCCC6", "#FFA759",
     "#CBCCC6", "#394B5C", 255, "#0A0E14", "#0E141B", 255, "#CBCCC6", "#3F4352", "#0A0E14"},
    {u"Palenight", "#C792EA", "#FFCB6B", "#82AAFF", "#C3E88D", "#F78C6C", "#676E95", "#F78C6C", "#89DDFF", "#A6ACCD", "#89DDFF",
     "#A6ACCD", "#373C55", 255, "#292D3E", "#303446", 255, "#A6ACCD", "#676E95", "#292D3E"},
};
// clang-format on

SyntaxColors colorsOfRow(const SchemeRow &row)
{
    // Starts from the defaults because a row has no userFunction or memberEvent: those two stay
    // #C586C0 and #D7BA7D in every named scheme.
    SyntaxColors colors;
    colors.keyword = QColor(QLatin1String(row.keyword));
    colors.type = QColor(QLatin1String(row.type));
    colors.function = QColor(QLatin1String(row.function));
    colors.string = QColor(QLatin1String(row.string));
    colors.number = QColor(QLatin1String(row.number));
    colors.comment = QColor(QLatin1String(row.comment));
    colors.constant = QColor(QLatin1String(row.constant));
    colors.component = QColor(QLatin1String(row.component));
    colors.variable = QColor(QLatin1String(row.variable));
    colors.operatorColor = QColor(QLatin1String(row.operatorColor));
    colors.bracket = QColor(QLatin1String(row.bracket));
    // The first row, for example, gives #FFD700 with alpha 80 here, while its plain bracket colour
    // is the same gold but opaque.
    colors.bracketMatch = withAlpha(row.bracketMatch, row.bracketMatchAlpha);
    colors.background = QColor(QLatin1String(row.background));
    // Most rows use 255; "Material 暗色" lays black over the line with alpha 25, which only darkens
    // it slightly.
    colors.currentLine = withAlpha(row.currentLine, row.currentLineAlpha);
    colors.text = QColor(QLatin1String(row.text));
    colors.lineNumber = QColor(QLatin1String(row.lineNumber));
    colors.lineNumberBackground = QColor(QLatin1String(row.lineNumberBackground));
    return colors;
}

} // namespace

// The values repeat the first table row and add userFunction and memberEvent, which no row holds.
// Change both places together, or an unknown scheme name will no longer look like "VS Code 暗色".
SyntaxColors::SyntaxColors()
    : keyword(0x56, 0x9C, 0xD6)
    , type(0x4E, 0xC9, 0xB0)
    , function(0xDC, 0xDC, 0xAA)
    , string(0xCE, 0x91, 0x78)
    , number(0xB5, 0xCE, 0xA8)
    , comment(0x6A, 0x99, 0x55)
    , constant(0xBD, 0x93, 0xF9)
    , component(0x9C, 0xDC, 0xFE)
    , variable(0x9C, 0xDC, 0xFE)
    , userFunction(0xC5, 0x86, 0xC0)
    , memberEvent(0xD7, 0xBA, 0x7D)
    , operatorColor(0xD4, 0xD4, 0xD4)
    , bracket(0xFF, 0xD7, 0x00)
    , bracketMatch(0xFF, 0xD7, 0x00, 80)
    , background(0x1E, 0x1E, 0x1E)
    , currentLine(0x28, 0x28, 0x28)
    , text(0xD4, 0xD4, 0xD4)
    , lineNumber(0x85, 0x85, 0x85)
    , lineNumberBackground(0x1E, 0x1E, 0x1E)
{
}

// Compares all 19 colours; a member added to the record has to be added here too, or a change in
// it goes unnoticed. QColor equality includes alpha, so #FFD700 at alpha 80 differs from the
// opaque one.
bool SyntaxColors::operator==(const SyntaxColors &other) const
{
    return keyword == other.keyword && type == other.type && function == other.function
        && string == other.string && number == other.number && comment == other.comment
        && constant == other.constant && component == other.component && variable == other.variable
        && userFunction == other.userFunction && memberEvent == other.memberEvent
        && operatorColor == other.operatorColor && bracket == other.bracket
        && bracketMatch == other.bracketMatch && background == other.background
        && currentLine == other.currentLine && text == other.text && lineNumber == other.lineNumber
        && lineNumberBackground == other.lineNumberBackground;
}

QList<ColorSchemePreset> colorSchemePresets()
{
    QList<ColorSchemePreset> presets;
    presets.reserve(int(std::size(schemeRows)));
    // Appends in table order, which keeps each list position equal to the result of
    // colorSchemeIndex().
    for (const SchemeRow &row : schemeRows)
        presets.append({QString::fromUtf16(row.name), colorsOfRow(row)});
    return presets;
}

int colorSchemeIndex(const QString &name)
{
    const QString wanted = name.trimmed();
    const int count = int(std::size(schemeRows));
    // The exact pass covers the whole table before case is ignored, so an exact name further down
    // beats a looser match above it.
    for (int i = 0; i < count; ++i) {
        if (QString::fromUtf16(schemeRows[i].name) == wanted)
            return i;
    }
    // " dracula " is trimmed to "dracula", fails the exact pass and is found here as "Dracula" at
    // index 8.
    for (int i = 0; i < count; ++i) {
        if (QString::fromUtf16(schemeRows[i].name).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

SyntaxColors colorSchemeByName(const QString &name)
{
    const int index = colorSchemeIndex(name);
    // The index is tested before the table is touched, since -1 is no valid row.
    return index < 0 ? SyntaxColors() : colorsOfRow(schemeRows[index]);
}

const std::array<SyntaxColorKey, 16> &customSyntaxColorKeys()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference. The size 16 is part of the type here and in the header: a longer list does not
    // compile, but a shorter one does and ends in entries with a null key.
    static const std::array<SyntaxColorKey, 16> keys = {{
        {"color_keyword", &SyntaxColors::keyword},
        {"color_function", &SyntaxColors::function},
        {"color_string", &SyntaxColors::string},
        {"color_number", &SyntaxColors::number},
        {"color_comment", &SyntaxColors::comment},
        {"color_constant", &SyntaxColors::constant},
        {"color_component", &SyntaxColors::component},
        {"color_variable", &SyntaxColors::variable},
        {"color_userFunction", &SyntaxColors::userFunction},
        {"color_memberEvent", &SyntaxColors::memberEvent},
        {"color_operator", &SyntaxColors::operatorColor},
        {"color_bracketMatch", &SyntaxColors::bracketMatch},
        {"color_background", &SyntaxColors::background},
        {"color_currentLine", &SyntaxColors::currentLine},
        {"color_text", &SyntaxColors::text},
        {"color_lineNumber", &SyntaxColors::lineNumber},
    }};
    return keys;
}

void readCustomSyntaxColors(QSettings *settings, SyntaxColors *colors)
{
    // Writes through member pointers, so only the members named in the key table change; type,
    // bracket and lineNumberBackground keep what the caller put into *colors.
    const SyntaxColors defaults;
    for (const SyntaxColorKey &entry : customSyntaxColorKeys()) {
        // HexRgb drops the alpha: the default bracketMatch, gold at alpha 80, becomes the text
        // "#FFD700" and is read back opaque.
        const QString fallback = (defaults.*entry.member).name(QColor::HexRgb).toUpper();
        // A missing key yields the fallback text. A stored value that is empty or misspelt gives
        // an invalid QColor, which the next line replaces.
        const QColor read(settings->value(QLatin1String(entry.key), fallback).toString());
        colors->*entry.member = read.isValid() ? read : QColor(fallback);
    }
}

SyntaxColors loadSyntaxColors(QSettings *settings)
{
    if (!settings)
        return SyntaxColors();
    // The group is read at the top level whatever group the caller stands in; the caller's groups
    // are entered again afterwards, one level per "/".
    const QString callerGroup = settings->group();
    // beginGroup() nests inside the current group, so without leaving every level first "Editor"
    // would be looked up below the caller's group.
    while (!settings->group().isEmpty())
        settings->endGroup();

    settings->beginGroup(QStringLiteral("Editor"));
    // This value only serves as the fallback for "colorScheme", so a stored user choice wins over
    // it.
    const QString defaultScheme
        = settings->value(QStringLiteral("defaultColorScheme"), QStringLiteral("VS Code 暗色"))
              .toString();
    const QString scheme = settings->value(QStringLiteral("colorScheme"), defaultScheme).toString();
    // Begins with the defaults, which the custom branch needs for the three members that have no
    // key.
    SyntaxColors colors;
    // Tested before the name lookup because the table has no row of this name; colorSchemeByName()
    // would answer with the defaults.
    if (scheme == QStringLiteral("自定义")) {
        readCustomSyntaxColors(settings, &colors);
    } else {
        colors = colorSchemeByName(scheme);
    }
    // Leaves "Editor" before the caller's groups are entered again, otherwise they would be nested
    // inside it.
    settings->endGroup();

    // Splitting an empty string gives one empty part, so a caller at the top level must skip the
    // loop. For "a/b" the loop enters "a" and then "b", and group() reads "a/b" again.
    if (!callerGroup.isEmpty()) {
        for (const QString &level : callerGroup.split(QLatin1Char('/')))
            settings->beginGroup(level);
    }
    return colors;
}
