#pragma once

// Stand-ins for the Microsoft tools, as executable shell scripts with the tools' names: cmd.exe
// for the Visual Studio environment capture, and a tool-chain folder "toolchain" (setenv.bat,
// bin/<arch>/cl.exe, link.exe and rc.exe, the lib folders with empty import libraries).
//
// A tool stand-in writes its arguments ("arg <a>" lines), its working folder and the INCLUDE,
// LIB, PATH, CL and _CL_ it received to $ZQT_RECORD_DIR/<tool>.record, and appends one line, its
// name and its arguments joined by blanks, to $ZQT_RECORD_DIR/sequence.log; then, by the
// variables ZQT_<TOOL>_SLEEP (sleeps that long and prints nothing), ZQT_<TOOL>_OUTPUT (a
// recording to print; "@LINE@" becomes the line of the compiled .cpp that matches the regular
// expression $ZQT_MARK) and ZQT_<TOOL>_EXIT (its exit code, 0 by default), it answers; with
// ZQT_<TOOL>_WHEN (a shell pattern) only a run with an argument that matches it answers so, the
// others succeed. On exit code 0 it writes the files it was to make: "/Fe:<path>" and
// "/Fo<object>" (cl.exe, and the "/Fp" header of a "/Yc" run), "/OUT:<path>" (link.exe), the file
// after "/fo" (rc.exe). The tool environment
// joins PATH with ";", so the scripts name every command they use by its full path.

#include "buildfiles.h"
#include "msvcdiscovery.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QString>

namespace MsvcTest {

inline void writeScript(const QString &path, const QByteArray &body)
{
    BuildTest::writeFile(path, body);
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// cmd.exe /c <batch>: copies the batch file to $ZQT_CMD_RECORD, then sleeps $ZQT_CMD_SLEEP or
// prints $ZQT_CMD_OUTPUT and exits with $ZQT_CMD_EXIT. A build script that succeeds leaves what
// it would have built: the resource object after "rc.exe ... /fo", the executable of its
// "/OUT:" or "/Fe:".
inline void writeCmdStandIn(const QString &binFolder)
{
    writeScript(binFolder + QStringLiteral("/cmd.exe"),
                "#!/bin/sh\n"
                "/usr/bin/cp \"$2\" \"$ZQT_CMD_RECORD\"\n"
                "if [ -n \"$ZQT_CMD_SLEEP\" ]; then exec /usr/bin/sleep \"$ZQT_CMD_SLEEP\"; fi\n"
                "/usr/bin/cat \"$ZQT_CMD_OUTPUT\"\n"
                "if [ \"${ZQT_CMD_EXIT:-0}\" = 0 ]; then\n"
                "  /usr/bin/sed -n -E -e 's/^.*rc\\.exe\"? .*\\/fo \"([^\"]*)\".*$/\\1/p' "
                "-e 's/^.*\\/(OUT|Fe):\"([^\"]*)\".*$/\\2/p' \"$2\" |\n"
                "  while IFS= read -r out; do echo built > \"$out\"; done\n"
                "fi\n"
                "exit \"${ZQT_CMD_EXIT:-0}\"\n");
}

inline QByteArray toolStandIn()
{
    return "#!/bin/sh\n"
           "tool=$(/usr/bin/basename \"$0\" .exe)\n"
           "up=$(echo \"$tool\" | /usr/bin/tr a-z A-Z)\n"
           "rec=\"$ZQT_RECORD_DIR/$tool.record\"\n"
           ": > \"$rec\"\n"
           "prev=\n"
           "outs=\n"
           "pch=\n"
           "yc=\n"
           "line=\"$tool\"\n"
           "for a in \"$@\"; do\n"
           "  printf 'arg %s\\n' \"$a\" >> \"$rec\"\n"
           "  line=\"$line $a\"\n"
           "  case \"$a\" in\n"
           "    /Fe:*) outs=\"$outs\n${a#/Fe:}\";;\n"
           "    /Fo*) outs=\"$outs\n${a#/Fo}\";;\n"
           "    /OUT:*) outs=\"$outs\n${a#/OUT:}\";;\n"
           "    /Fp*) pch=\"${a#/Fp}\";;\n"
           "    /Yc*) yc=1;;\n"
           "    *.cpp) src=\"$a\";;\n"
           "  esac\n"
           "  if [ \"$prev\" = /fo ]; then outs=\"$outs\n$a\"; fi\n"
           "  prev=\"$a\"\n"
           "done\n"
           "if [ -n \"$yc\" ]; then outs=\"$outs\n$pch\"; fi\n"
           "printf '%s\\n' \"$line\" >> \"$ZQT_RECORD_DIR/sequence.log\"\n"
           "printf 'cwd %s\\nINCLUDE %s\\nLIB %s\\nPATH %s\\nCL %s\\n_CL_ %s\\n' \"$(pwd)\" "
           "\"$INCLUDE\" \"$LIB\" \"$PATH\" \"${CL-(unset)}\" \"${_CL_-(unset)}\" >> \"$rec\"\n"
           "eval \"pause=\\${ZQT_${up}_SLEEP}; output=\\${ZQT_${up}_OUTPUT}; "
           "code=\\${ZQT_${up}_EXIT:-0}; when=\\${ZQT_${up}_WHEN}\"\n"
           "if [ -n \"$when\" ]; then\n"
           "  hit=\n"
           "  for a in \"$@\"; do case \"$a\" in $when) hit=1;; esac; done\n"
           "  if [ -z \"$hit\" ]; then pause=; output=; code=0; fi\n"
           "fi\n"
           "if [ -n \"$pause\" ]; then exec /usr/bin/sleep \"$pause\"; fi\n"
           "if [ -n \"$output\" ]; then\n"
           "  line=1\n"
           "  if [ -n \"$ZQT_MARK\" ] && [ -n \"$src\" ]; then\n"
           "    line=$(/usr/bin/grep -n -E -- \"$ZQT_MARK\" \"$src\" | /usr/bin/head -n 1 | "
           "/usr/bin/cut -d: -f1)\n"
           "  fi\n"
           "  /usr/bin/sed \"s/@LINE@/$line/\" \"$output\"\n"
           "fi\n"
           "if [ \"$code\" = 0 ]; then\n"
           "  printf '%s\\n' \"$outs\" | while IFS= read -r out; do\n"
           "    if [ -n \"$out\" ]; then echo built > \"$out\"; fi\n"
           "  done\n"
           "fi\n"
           "exit \"$code\"\n";
}

// A tool-chain folder below appFolder for the architectures, with the tools' stand-ins and
// every default import library in its lib folders except those named in `without`.
inline QString plantToolchain(const QString &appFolder, const QStringList &archs,
                              const QStringList &without = {})
{
    const QString root = appFolder + QStringLiteral("/toolchain");
    BuildTest::writeFile(root + QStringLiteral("/setenv.bat"), "@echo off\r\n");
    for (const QString &arch : archs) {
        for (const char *tool : {"cl.exe", "link.exe", "rc.exe"})
            writeScript(root + QStringLiteral("/bin/") + arch + QLatin1Char('/')
                            + QLatin1String(tool),
                        toolStandIn());
        const QStringList folders {QStringLiteral("/lib/"), QStringLiteral("/lib/um/"),
                                   QStringLiteral("/lib/ucrt/")};
        for (const QString &folder : folders)
            QDir().mkpath(root + folder + arch);
        for (const QString &library : defaultWin32ImportLibraries()) {
            if (!without.contains(library))
                BuildTest::writeFile(root + QStringLiteral("/lib/um/") + arch + QLatin1Char('/')
                                         + library + QStringLiteral(".lib"),
                                     "");
        }
    }
    return root;
}

// The record a stand-in tool wrote: its lines.
inline QStringList toolRecord(const QString &recordDir, const char *tool)
{
    return QString::fromUtf8(BuildTest::readAll(recordDir + QLatin1Char('/') + QLatin1String(tool)
                                                + QStringLiteral(".record")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The first argument of every signal the spy caught, as text: the lines a build reported.
inline QStringList spiedTexts(const QSignalSpy &spy)
{
    QStringList lines;
    for (const QList<QVariant> &arguments : spy)
        lines << arguments.at(0).toString();
    return lines;
}

} // namespace MsvcTest
