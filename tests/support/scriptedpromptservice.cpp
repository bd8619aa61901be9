#include "scriptedpromptservice.h"

#include <QtTest>

namespace ZQTest {

namespace {

const char *kindName(ScriptedPromptService::Kind kind)
{
    using Kind = ScriptedPromptService::Kind;
    switch (kind) {
    case Kind::MessageBox:
        return "message box";
    case Kind::Text:
        return "text input";
    case Kind::Integer:
        return "number input";
    case Kind::OpenFile:
        return "open-file chooser";
    case Kind::OpenFiles:
        return "open-files chooser";
    case Kind::SaveFile:
        return "save-file chooser";
    case Kind::Folder:
        return "folder chooser";
    case Kind::Colour:
        return "colour chooser";
    case Kind::Font:
        return "font chooser";
    case Kind::ListItem:
        return "list choice";
    }
    return "question";
}

ScriptedPromptService::Question chooser(ScriptedPromptService::Kind kind, const QString &caption,
                                        const QString &dir, const QString &filter)
{
    ScriptedPromptService::Question q;
    q.kind = kind;
    q.title = caption;
    q.initial = dir;
    q.filter = filter;
    return q;
}

} // namespace

ScriptedPromptService::ScriptedPromptService()
{
    ZQ::setPromptService(this);
}

ScriptedPromptService::~ScriptedPromptService()
{
    ZQ::setPromptService(nullptr);
    if (!m_answers.isEmpty() && !QTest::currentTestFailed()) {
        const QByteArray message = QByteArray::number(m_answers.size())
            + " scripted answer(s) not asked for; the next is for a "
            + kindName(m_answers.first().kind);
        QTest::qVerify(false, "scripted prompt", message.constData(), __FILE__, __LINE__);
    }
}

void ScriptedPromptService::answerButton(QMessageBox::StandardButton button)
{
    m_answers.append({Kind::MessageBox, int(button)});
}

void ScriptedPromptService::answerText(const QString &text)
{
    m_answers.append({Kind::Text, text});
}

void ScriptedPromptService::cancelText()
{
    m_answers.append({Kind::Text, QVariant()});
}

void ScriptedPromptService::answerInt(int value)
{
    m_answers.append({Kind::Integer, value});
}

void ScriptedPromptService::cancelInt()
{
    m_answers.append({Kind::Integer, QVariant()});
}

void ScriptedPromptService::answerPath(Kind kind, const QString &path)
{
    m_answers.append({kind, path});
}

void ScriptedPromptService::answerPaths(const QStringList &paths)
{
    m_answers.append({Kind::OpenFiles, paths});
}

void ScriptedPromptService::answerColour(const QColor &colour)
{
    m_answers.append({Kind::Colour, colour});
}

void ScriptedPromptService::answerFont(const QFont &font)
{
    m_answers.append({Kind::Font, font});
}

void ScriptedPromptService::cancelFont()
{
    m_answers.append({Kind::Font, QVariant()});
}

void ScriptedPromptService::answerListItem(int index)
{
    m_answers.append({Kind::ListItem, index});
}

QVariant ScriptedPromptService::take(const Question &question)
{
    m_questions.append(question);
    if (m_answers.isEmpty() || m_answers.first().kind != question.kind) {
        const QByteArray message = QByteArray("unexpected ") + kindName(question.kind) + " \""
            + question.title.toUtf8() + "\": " + question.text.toUtf8()
            + (m_answers.isEmpty() ? QByteArray(" (no answer left)")
                                   : QByteArray(" (the next answer is for a ")
                       + kindName(m_answers.first().kind) + ")");
        QTest::qVerify(false, "scripted prompt", message.constData(), __FILE__, __LINE__);
        return QVariant();
    }
    return m_answers.takeFirst().value;
}

QMessageBox::StandardButton ScriptedPromptService::messageBox(QWidget *,
                                                              const ZQ::MessageBoxRequest &request)
{
    Question q;
    q.kind = Kind::MessageBox;
    q.title = request.title;
    q.text = request.text;
    q.informativeText = request.informativeText;
    q.icon = request.icon;
    q.buttons = request.buttons;
    q.defaultButton = request.defaultButton;
    q.buttonTexts = request.buttonTexts;
    const QVariant answer = take(q);
    // Unexpected: the box is closed, as a user would dismiss it.
    return answer.isValid() ? QMessageBox::StandardButton(answer.toInt()) : QMessageBox::Cancel;
}

bool ScriptedPromptService::getText(QWidget *, const ZQ::TextInputRequest &request, QString *answer)
{
    Question q;
    q.kind = Kind::Text;
    q.title = request.title;
    q.text = request.label;
    q.initial = request.text;
    const QVariant value = take(q);
    if (!value.isValid())
        return false;
    if (answer)
        *answer = value.toString();
    return true;
}

bool ScriptedPromptService::getInt(QWidget *, const ZQ::IntInputRequest &request, int *answer)
{
    Question q;
    q.kind = Kind::Integer;
    q.title = request.title;
    q.text = request.label;
    q.initial = QString::number(request.value);
    q.minimum = request.minimum;
    q.maximum = request.maximum;
    q.step = request.step;
    const QVariant value = take(q);
    if (!value.isValid())
        return false;
    // The spin box offers nothing outside its range: such an answer is a fault of the script.
    const int number = value.toInt();
    if (number < request.minimum || number > request.maximum) {
        QTest::qVerify(false, "scripted prompt", "the number input has no such value", __FILE__,
                       __LINE__);
        return false;
    }
    if (answer)
        *answer = number;
    return true;
}

QString ScriptedPromptService::getOpenFileName(QWidget *, const QString &caption,
                                               const QString &dir, const QString &filter)
{
    return take(chooser(Kind::OpenFile, caption, dir, filter)).toString();
}

QStringList ScriptedPromptService::getOpenFileNames(QWidget *, const QString &caption,
                                                    const QString &dir, const QString &filter)
{
    return take(chooser(Kind::OpenFiles, caption, dir, filter)).toStringList();
}

QString ScriptedPromptService::getSaveFileName(QWidget *, const QString &caption,
                                               const QString &dir, const QString &filter)
{
    return take(chooser(Kind::SaveFile, caption, dir, filter)).toString();
}

QString ScriptedPromptService::getExistingDirectory(QWidget *, const QString &caption,
                                                    const QString &dir)
{
    return take(chooser(Kind::Folder, caption, dir, QString())).toString();
}

QColor ScriptedPromptService::getColor(QWidget *, const QColor &initial, const QString &title)
{
    const QVariant value = take(chooser(Kind::Colour, title, initial.name(), QString()));
    return value.isValid() ? value.value<QColor>() : QColor();
}

bool ScriptedPromptService::getFont(QWidget *, const QFont &initial, const QString &title,
                                    QFont *answer)
{
    const QVariant value = take(chooser(Kind::Font, title, initial.toString(), QString()));
    if (!value.isValid())
        return false;
    if (answer)
        *answer = value.value<QFont>();
    return true;
}

int ScriptedPromptService::chooseListItem(QWidget *, const ZQ::ListChoiceRequest &request)
{
    Question q;
    q.kind = Kind::ListItem;
    q.title = request.title;
    q.text = request.label;
    for (const ZQ::ListChoiceEntry &entry : request.entries) {
        q.entries.append(entry.text);
        q.entryIcons.append(entry.icon);
    }
    q.iconSize = request.iconSize;
    q.dialogSize = request.dialogSize;
    const QVariant answer = take(q);
    // Unexpected: the list is cancelled. An index outside the entries is a fault of the script.
    const int index = answer.isValid() ? answer.toInt() : -1;
    if (index >= request.entries.size())
        QTest::qVerify(false, "scripted prompt", "the list choice has no such entry", __FILE__,
                       __LINE__);
    return index < request.entries.size() ? index : -1;
}

} // namespace ZQTest
