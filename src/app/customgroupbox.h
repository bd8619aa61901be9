#pragma once

// A titled frame for the sections of a dialog, painted by itself rather than by the widget
// style, so that its colours and title font follow the IDE's skins: an etched frame (the border
// colour on the left and top, a grey line outside a border-colour line at the bottom and
// right) whose top edge leaves a gap for the title. The caller gives it a layout; its contents
// margins leave room for the title above the layout.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

class CustomGroupBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(int titleMargin READ titleMargin WRITE setTitleMargin)

public:
    explicit CustomGroupBox(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QFont titleFont() const { return m_titleFont; }
    QColor titleColor() const { return m_titleColor; }
    QColor borderColor() const { return m_borderColor; }
    QColor backgroundColor() const { return m_backgroundColor; }
    int titleMargin() const { return m_titleMargin; }
    // The height of the frame's top line: half the title font's height, plus 4.
    int frameTop() const { return m_frameTop; }

    // A new value moves the frame line and the margins (title, font, margin) or only repaints
    // (colours); an equal one changes nothing.
    void setTitle(const QString &title);
    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color);
    void setBorderColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    // The colours of the IDE's dark dialogs (its own defaults are a light box with black text,
    // which leaves the dark palette's white labels unreadable).
    void setDarkColours();
    void setTitleMargin(int margin);

    // Recomputes the frame line and the contents margins from the title font.
    void updateTitleGeometry();
    // Fits the margins and the minimum height to the layout (after a restyle, for instance);
    // nothing while the box has no width or no layout.
    void updateContentGeometry();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    QFontMetrics titleMetrics() const;
    int titleLineSpacing() const;
    void applyContentsMargins();
    void titleChanged();

    QString m_title;
    QFont m_titleFont;
    QColor m_titleColor;
    QColor m_borderColor;
    QColor m_backgroundColor;
    int m_titleMargin = 10;
    int m_frameTop = 0;
};
