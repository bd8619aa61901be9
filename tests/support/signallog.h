#pragma once

// Records the signals an object emits, in the order emitted, by their normalised signatures
// ("projectClosed(QString)"), so that a test can compare the whole sequence at once.

#include <QObject>
#include <QStringList>

namespace ZQTest {

class SignalLog : public QObject
{
    Q_OBJECT

public:
    // Listens to every signal that the class of source declares itself (not those of its bases).
    explicit SignalLog(QObject *source);

    QStringList names;

    // The signatures of the signals the class of source declares, in declaration order.
    static QStringList declaredSignals(const QObject *source);

private slots:
    void record();
};

} // namespace ZQTest
