#pragma once

// What the settings dialog's tests share.

#include <QPushButton>

namespace SettingsDialogTesting {

// The push button below dialog with this text (buttons without an object name).
inline QPushButton *buttonWithText(const QObject &dialog, const QString &text)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    qWarning("no button %s", qPrintable(text));
    return nullptr;
}

} // namespace SettingsDialogTesting
