#pragma once

// How one row of the completion pop-up is drawn. Every row is a completion label: an optional
// one-character kind marker and a blank, the name, and optionally "|" and a secondary text (the
// name's pinyin initials). The marker picks a coloured kind box with an icon, the name's colour
// and, for members, a small badge; the secondary text is drawn in grey at the right.

#include <QColor>
#include <QHash>
#include <QString>
#include <QStyledItemDelegate>

#include <array>

// The six name colours the user can choose (settings group "Editor").
struct CompletionColors
{
    QColor command;
    QColor method;
    QColor variable;
    QColor globalVariable;
    QColor constant;
    QColor globalConstant;
};

// The six colours, read from the settings file at most once per 500 ms.
CompletionColors completionColors();

// The keys of the six colours in group "Editor" with their defaults (#RRGGBB), in the order the
// settings dialog lists them.
struct CompletionColorSetting
{
    const char *key;
    const char *fallback;
    QColor CompletionColors::*field;
};
const std::array<CompletionColorSetting, 6> &completionColorSettings();

// The kind icon of a marker (":/icons/completion/…svg").
QString completionIconPath(const QString &marker);

// The bare name of a label: without the secondary text, the marker and its blank.
QString completionLabelName(const QString &label);

// The parts of a label: marker (empty when none), name and secondary text.
struct CompletionLabelParts
{
    QString marker;
    QString name;
    QString secondary;
};
CompletionLabelParts splitCompletionLabel(const QString &label);

class CompletionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~CompletionDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Sizes by label. The pop-up is as wide as its widest row, measured over every row on each
    // key press (thousands of rows when the document has many names alike, a text layout each).
    // The completion models hold plain labels, so a row's size depends on its label and on the
    // view's options alone: the sizes hold while the options that shape them stay.
    struct SizeOptions
    {
        QFont font;
        QSize decorationSize;
        QSize rectSize;
        int features = 0;
        int alignment = 0;
        int decorationPosition = 0;
        int direction = 0;
        const QWidget *widget = nullptr;
        const QStyle *style = nullptr;
        bool operator==(const SizeOptions &other) const;
    };
    mutable SizeOptions m_sizeOptions;
    mutable QHash<QString, QSize> m_sizes;
};

// Registers the editor's resources (the kind icons); the library is static, so the resource
// object is linked only through this call.
void initEditorResources();

// Tests only: the next completionColors() reads the settings file again.
void resetCompletionColorsForTests();
