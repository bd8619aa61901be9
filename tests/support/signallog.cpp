#include "signallog.h"

#include <QMetaMethod>

namespace ZQTest {

SignalLog::SignalLog(QObject *source)
    : QObject(source)
{
    const QMetaObject *meta = source->metaObject();
    const int slot = metaObject()->indexOfSlot("record()");
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            QMetaObject::connect(source, i, this, slot);
    }
}

QStringList SignalLog::declaredSignals(const QObject *source)
{
    QStringList list;
    const QMetaObject *meta = source->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            list << QString::fromLatin1(meta->method(i).methodSignature());
    }
    return list;
}

void SignalLog::record()
{
    names << QString::fromLatin1(
        sender()->metaObject()->method(senderSignalIndex()).methodSignature());
}

} // namespace ZQTest
