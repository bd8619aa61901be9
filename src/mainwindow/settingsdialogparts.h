#pragma once

// Pieces the pages of the settings dialog share.

#include <QString>

class CustomGroupBox;
class QCheckBox;
class QFontComboBox;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace SettingsPages {

// A page of the stack in the dialog's frame: a scroll area (no frame) whose content holds the
// groups above a stretch; returns the content's layout. The stretch is added by finishPage.
QVBoxLayout *addScrollPage(QStackedWidget *stack, bool horizontalScrollBar);
void finishPage(QVBoxLayout *content);

// A painted group box at the end of the layout (the layout adopts it).
CustomGroupBox *addGroupBox(QVBoxLayout *layout, const QString &title);
// The same with a vertical layout of its own, which is returned.
QVBoxLayout *addGroup(QVBoxLayout *layout, const QString &title);

// A switch that nothing reads yet: shown in its initial state, disabled, and saying so, so
// that it does not look as if it acted.
QCheckBox *inactiveCheck(const QString &text, bool checked, QWidget *parent);

// The family a font combo shows: its text, which may name a family this system lacks.
QString shownFontFamily(const QFontComboBox *combo);

// The dynamic property in which a colour button keeps its colour: its palette holds the style's
// default until the button has been polished.
constexpr char colorButtonProperty[] = "zqColor";

} // namespace SettingsPages
