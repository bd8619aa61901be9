#pragma once

// What the native property panel's editing aids rest on: the value a row's "默认" button
// restores for a control type, the twenty preset colours with the chooser built on them, and the
// font families the font row offers.

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QPushButton;

// The default of a property key (compared case-sensitively) for a control type (a
// ZQWinControlType as int); the invalid QVariant when the type has none for that key.
QVariant zqwinDefaultPropertyValue(int type, const QString &key);

// The twenty preset colours, in swatch order.
QVector<QColor> zqwinPresetColors();

// The chooser of a colour row: the preset swatches in rows of eight, "其他颜色…" (any colour,
// asked through the prompt service) and Cancel. A swatch or an accepted other colour accepts
// the dialog; a cancelled other colour leaves it open.
class ZQWinColorChooser : public QDialog
{
    Q_OBJECT

public:
    explicit ZQWinColorChooser(const QColor &initial, QWidget *parent = nullptr);

    // The chosen colour; invalid until a swatch or another colour was chosen.
    QColor chosenColor() const { return m_chosen; }
    QList<QPushButton *> swatches() const { return m_swatches; }
    QPushButton *otherColorButton() const { return m_otherButton; }

private:
    void choose(const QColor &colour);
    void chooseOther();

    QColor m_initial;
    QColor m_chosen;
    QList<QPushButton *> m_swatches;
    QPushButton *m_otherButton = nullptr;
};

// Runs the chooser modally over the parent; the chosen colour, or an invalid one when cancelled.
QColor zqwinChooseColor(QWidget *parent, const QColor &initial);

// The families listed first by the font row, whether installed or not.
QStringList zqwinPreferredFontFamilies();
// The font row's families: the preferred ones, then the given system families without
// "."-names and without those already listed, sorted by the locale.
QStringList zqwinFontFamilyList(const QStringList &systemFamilies);
// The same over the system's font database.
QStringList zqwinFontFamilyList();
