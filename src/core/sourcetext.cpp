#include "sourcetext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

const QByteArray &utf8BomBytes()
{
    static const QByteArray bom("\xEF\xBB\xBF", 3);
    return bom;
}

QByteArray stripUtf8Bom(const QByteArray &bytes)
{
    if (bytes.startsWith(utf8BomBytes()))
        return bytes.mid(utf8BomBytes().size());
    return bytes;
}

QString decodeUtf8Text(const QByteArray &bytes)
{
    const QByteArray body = stripUtf8Bom(bytes);
    return QString::fromUtf8(body.constData(), body.size());
}

namespace {

// Brace balance of a line up to its first "//"; braces in strings and block comments count too,
// exactly as the shorthand's users have always written it.
int braceBalance(const QString &line)
{
    const int cut = line.indexOf(QLatin1String("//"));
    const int end = cut < 0 ? line.size() : cut;
    int balance = 0;
    for (int i = 0; i < end; ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('{'))
            ++balance;
        else if (c == QLatin1Char('}'))
            --balance;
    }
    return balance;
}

QString leadingWhiteSpace(const QString &line)
{
    int i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    return line.left(i);
}

} // namespace

QString normalizeClassShorthand(const QString &text)
{
    // Function-local statics are initialised once even when two threads arrive together.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\n|\\r"));
    static const QRegularExpression classOpening(
        QStringLiteral("^(\\s*)([\\p{L}_][\\p{L}\\p{N}_]*)\\s*\\{(.*)$"));
    static const QStringList memberSkips = {
        QStringLiteral("//"), QStringLiteral("/*"),   QStringLiteral("*"),
        QStringLiteral("}"),  QStringLiteral("属性"), QStringLiteral("方法"),
    };

    QStringList lines = text.split(lineBreak);
    bool inClass = false;
    int depth = 0;
    for (QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!inClass) {
            const QRegularExpressionMatch m = classOpening.match(line);
            if (!m.hasMatch() || trimmed.startsWith(QLatin1String("//")))
                continue;
            line = m.captured(1) + QStringLiteral("类 ") + m.captured(2).trimmed()
                + QStringLiteral(" {") + m.captured(3);
            const int count = braceBalance(line);
            if (count > 0) {
                inClass = true;
                depth = count;
            }
            continue;
        }
        if (depth == 1 && !trimmed.isEmpty()) {
            bool skip = false;
            for (const QString &prefix : memberSkips) {
                if (trimmed.startsWith(prefix)) {
                    skip = true;
                    break;
                }
            }
            if (!skip)
                line = leadingWhiteSpace(line) + QStringLiteral("属性 ") + trimmed;
        }
        depth += braceBalance(line);
        if (depth < 1) {
            inClass = false;
            depth = 0;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList collectZtSourceFiles(const QString &projectPath)
{
    const QString root = QFileInfo(projectPath).absoluteFilePath();
    const QStringList folders = {root + QStringLiteral("/source"), root};
    QStringList result;
    for (const QString &folder : folders) {
        QDir dir(folder);
        if (!dir.exists())
            continue;
        const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.zt")}, QDir::Files,
                                                      QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &fi : files) {
            const QString path = fi.absoluteFilePath();
            if (!result.contains(path))
                result.append(path);
        }
    }
    std::sort(result.begin(), result.end());
    return result;
}

QString mergeBoundaryName(const QString &fileName)
{
    QString name = fileName;
    for (QChar &c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return name;
}
