#include "singlefile.h"

#include "filereading.h"
#include "projectmanager.h"

#include <QFileInfo>

namespace ZQ {

SingleFileSections splitSingleFileProgram(const QString &text)
{
    static const QString codeMarker = QStringLiteral("===ZQ_CODE===");
    static const QString uiMarker = QStringLiteral("===ZQ_UI===");
    SingleFileSections sections;
    const int code = text.indexOf(codeMarker);
    if (code < 0) {
        sections.code = text;
        return sections;
    }
    const int codeStart = code + codeMarker.size();
    const int ui = text.indexOf(uiMarker);
    if (ui < 0) {
        sections.code = text.mid(codeStart).trimmed();
    } else if (ui < code) {
        sections.code = text.mid(codeStart).trimmed();
        sections.ui = text.mid(ui + uiMarker.size()).trimmed();
    } else {
        sections.code = text.mid(codeStart, ui - codeStart).trimmed();
        sections.ui = text.mid(ui + uiMarker.size()).trimmed();
    }
    return sections;
}

} // namespace ZQ

bool ProjectManager::parseSingleFileSections(const QString &text)
{
    const ZQ::SingleFileSections sections = ZQ::splitSingleFileProgram(text);
    m_singleFileCode = sections.code;
    m_singleFileUi = sections.ui;
    return true;
}

void ProjectManager::enterSingleFileMode()
{
    // No project's record may mix with the program; projects that stay open remain in the
    // table until one is activated again.
    m_currentProject = ZQ::ProjectInfo();
    m_activeProjectPath.clear();
    m_singleFileMode = true;
    m_hasProject = true;
}

bool ProjectManager::openSingleFileProgram(const QString &filePath)
{
    closeProject(m_activeProjectPath);
    ZQ::FileReadStatus status;
    QString text = ZQ::readUtf8File(filePath, &status);
    if (status != ZQ::FileReadStatus::Ok) {
        emit errorOccurred(tr("Failed to open file"));
        return false;
    }
    // Read as a text stream would: line feeds only.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    parseSingleFileSections(text);

    enterSingleFileMode();
    m_singleFilePath = filePath;
    addRecentProject(filePath);
    const QFileInfo info(filePath);
    m_currentProject.name = info.baseName();
    m_currentProject.path = info.absolutePath();
    emit projectOpened(m_currentProject);
    return true;
}

void ProjectManager::startNewSingleFileProgram(const QString &code)
{
    closeProject(m_activeProjectPath);
    enterSingleFileMode();
    m_singleFileCode = code;
    m_singleFileUi.clear();
    m_singleFilePath.clear();
}
