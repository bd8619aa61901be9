#include "projectio.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace ZQ {

QString decodeUtf8KeepingBom(const QByteArray &bytes)
{
    // QString::fromUtf8 would drop a leading byte-order mark, which is the callers' choice.
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return utf8->toUnicode(bytes.constData(), bytes.size(), &state);
}

bool writeNewTextFile(const QString &path, const QString &text, QString *error)
{
    QFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text
                   | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.close();
        file.remove();
        return false;
    }
    file.close();
    return true;
}

} // namespace ZQ
