#include "stdlibruntime.h"

#include "cppliteral.h"
#include "stdlibfiles.h"
#include "stdlibfixups.h"
#include "stdlibloader.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// The entry is library.json text: a line break in it would end the marker's comment.
QString runtimePrependBeginMarker(const QString &entry)
{
    return QStringLiteral("// [[ZQ_RUNTIME_PREPEND_BEGIN:%1]]\n").arg(ZQ::cppCommentText(entry));
}

QString runtimePrependEndMarker(const QString &entry)
{
    return QStringLiteral("// [[ZQ_RUNTIME_PREPEND_END:%1]]\n").arg(ZQ::cppCommentText(entry));
}

void prependRuntimeSources(const QString &folder, StdlibLibraryInfo &info)
{
    if (info.runtimePrepend.isEmpty())
        return;
    QString blocks;
    // One file named in several spellings ("ok.h", "./ok.h", "sub/../ok.h") is pasted once.
    QSet<QString> pasted;
    for (const QString &entry : qAsConst(info.runtimePrepend)) {
        const QString path = containedLibraryPath(folder, entry);
        if (path.isEmpty()) {
            qWarning().noquote() << "StdlibLoader: runtimePrepend entry outside the library "
                                    "folder refused:"
                                 << entry << "library=" << info.name << "folder=" << folder;
            continue;
        }
        const QString real = QFileInfo(path).canonicalFilePath();
        const QString identity = real.isEmpty() ? path : real;
        if (pasted.contains(identity))
            continue;
        QString text = readUtf8TextFile(path);
        if (text.isEmpty())
            continue;
        pasted.insert(identity);
        text = fixPreprocessorLineBreaks(fixPrependedFile(text, entry));
        blocks += runtimePrependBeginMarker(entry);
        blocks += text;
        blocks += runtimePrependEndMarker(entry);
        blocks += QLatin1Char('\n');
    }
    info.runtimeCode = blocks + info.runtimeCode;
}

void collectRuntimeSymbols(StdlibLibraryInfo &info)
{
    static const QRegularExpression called(
        QStringLiteral("\\b(ZQ_[\\p{L}_][\\p{L}\\p{N}_]*)\\s*\\("));
    static const QRegularExpression declared(
        QStringLiteral("\\b(?:class|struct)\\s+(ZQ_[\\p{L}_][\\p{L}\\p{N}_]*)\\b"));
    info.runtimeSymbols.clear();
    if (info.runtimeCode.isEmpty())
        return;
    for (const QRegularExpression *re : {&called, &declared}) {
        QRegularExpressionMatchIterator it = re->globalMatch(info.runtimeCode);
        while (it.hasNext()) {
            const QString symbol = it.next().captured(1);
            if (symbol.size() > 4)
                info.runtimeSymbols.insert(symbol);
        }
    }
}

QString removeRuntimePrependBlock(const QString &text, const QString &entry)
{
    if (text.isEmpty() || entry.isEmpty())
        return text;
    const QString begin = runtimePrependBeginMarker(entry);
    const QString end = runtimePrependEndMarker(entry);
    QString out = text;
    int p = out.indexOf(begin);
    while (p >= 0) {
        const int e = out.indexOf(end, p + begin.size());
        if (e < 0)
            break;
        int q = e + end.size();
        while (q < out.size() && (out.at(q) == QLatin1Char('\r') || out.at(q) == QLatin1Char('\n')))
            ++q;
        out.remove(p, q - p);
        p = out.indexOf(begin, p);
    }
    return out;
}

QString adjustRuntimeForBuild(const QString &text, const QSet<QString> &used,
                              const QString &libraryName)
{
    if (text.isEmpty())
        return text;
    if (libraryName == QLatin1String("crypto"))
        return dedupeFrameworkCryptoFunctions(text);
    // The two script classes share one engine core; the javascript section comes first.
    if (libraryName == QLatin1String("js_es") && used.contains(QStringLiteral("javascript")))
        return removeRuntimePrependBlock(text, QStringLiteral("quickjs_core.h"));
    if (libraryName != QLatin1String("excel_basic"))
        return text;
    QString out = text;
    if (used.contains(QStringLiteral("pugixml"))) {
        for (const char *entry : {"third_party/pugixml.hpp", "third_party/pugixml.cpp"})
            out = removeRuntimePrependBlock(out, QLatin1String(entry));
    }
    if (used.contains(QStringLiteral("zip"))) {
        for (const char *entry :
             {"third_party/miniz_export.h", "third_party/miniz_common.h", "third_party/miniz.h",
              "third_party/miniz_tdef.h", "third_party/miniz_tinfl.h", "third_party/miniz_zip.h",
              "third_party/miniz_tinfl.c", "third_party/miniz_tdef.c", "third_party/miniz_zip.c",
              "third_party/miniz.c"})
            out = removeRuntimePrependBlock(out, QLatin1String(entry));
    }
    return out;
}

const QStringList &runtimeModuleOrder()
{
    static const QStringList order = {
        QStringLiteral("file"),          QStringLiteral("csv"),
        QStringLiteral("pugixml"),       QStringLiteral("zip"),
        QStringLiteral("qrcode"),        QStringLiteral("crypto"),
        QStringLiteral("sysinfo"),       QStringLiteral("debug"),
        QStringLiteral("regex"),         QStringLiteral("thread"),
        QStringLiteral("hotkey"),        QStringLiteral("http"),
        QStringLiteral("encoding"),      QStringLiteral("winapi"),
        QStringLiteral("contextmenu"),   QStringLiteral("dragdrop"),
        QStringLiteral("serial"),        QStringLiteral("audio"),
        QStringLiteral("image_convert"), QStringLiteral("keyboard"),
        QStringLiteral("mouse"),         QStringLiteral("network"),
        QStringLiteral("json"),          QStringLiteral("classes"),
        QStringLiteral("database"),      QStringLiteral("javascript"),
        QStringLiteral("js_es"),         QStringLiteral("subclass"),
        QStringLiteral("layout"),
    };
    return order;
}

QString runtimeSection(const StdlibLibraryInfo &info, const QString &runtimeText)
{
    static const QString rule
        = QStringLiteral("// ") + QString(60, QLatin1Char('=')) + QLatin1Char('\n');
    QString out = rule;
    // Names and version come from library.json: folded so that they cannot leave the comment.
    out += QStringLiteral("// ")
        + (info.builtin ? QStringLiteral("内置库") : QStringLiteral("扩展库"))
        + QStringLiteral(": ") + ZQ::cppCommentText(info.displayName) + QStringLiteral(" (")
        + ZQ::cppCommentText(info.name) + QStringLiteral(")\n");
    out += QStringLiteral("// 版本: ") + ZQ::cppCommentText(info.version) + QLatin1Char('\n');
    out += rule + QLatin1Char('\n');
    out += runtimeText;
    out += QStringLiteral("\n\n");
    return out;
}

QString StdlibRegistry::buildRuntimeSource(const QString &generatedCode,
                                           const QStringList &excluded,
                                           const QString &sourceText) const
{
    return buildRuntimeSource(excluded, detectUsedLibraries(generatedCode, excluded, sourceText));
}

QString StdlibRegistry::buildRuntimeSource(const QStringList &excluded,
                                           const QSet<QString> &used) const
{
    QString out;
    auto appendSection = [&](const QString &name) {
        if (!used.contains(name) || excluded.contains(name))
            return;
        const auto it = libraries.constFind(name);
        if (it == libraries.constEnd() || it->runtimeCode.isEmpty())
            return;
        out += runtimeSection(*it, adjustRuntimeForBuild(it->runtimeCode, used, name));
    };
    const QStringList &order = runtimeModuleOrder();
    for (const QString &name : order)
        appendSection(name);
    for (auto it = libraries.constBegin(); it != libraries.constEnd(); ++it) {
        if (!order.contains(it.key()))
            appendSection(it.key());
    }
    return out;
}
