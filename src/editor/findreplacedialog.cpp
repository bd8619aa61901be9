#include "findreplacedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>

// The check mark of the option boxes lives in the application's resources.
static void initCheckMarkResource()
{
    Q_INIT_RESOURCE(app);
}

namespace {

// Find All lists at most this many rows: "." over a large document would make a million.
constexpr int maximumResultRows = 10000;

const char *const fontFragment
    = "font-size: 13px; font-family: 'Microsoft YaHei UI', 'Segoe UI', sans-serif;";

QString withFont(const char *sheet)
{
    return QString::fromUtf8(sheet).arg(QLatin1String(fontFragment));
}

const char *const labelSheet = "QLabel { color: #cccccc; font-weight: 500; %1 }";

const char *const fieldSheet
    = "QLineEdit { background-color: #2d2d2d; border: 1px solid #404040; border-radius: 6px;"
      " padding: 10px 14px; color: #e0e0e0; selection-background-color: #264f78; %1 }"
      "QLineEdit:hover { border: 1px solid #505050; background-color: #333333; }"
      "QLineEdit:focus { border: 2px solid #0078d4; background-color: #363636; }";

const char *const checkBoxSheet
    = "QCheckBox { color: #b0b0b0; spacing: 8px; %1 }"
      "QCheckBox:hover { color: #ffffff; }"
      "QCheckBox::indicator { width: 18px; height: 18px; border-radius: 4px;"
      " border: 2px solid #505050; background-color: #2d2d2d; }"
      "QCheckBox::indicator:checked { background-color: #0078d4; border-color: #0078d4;"
      " image: url(:/icons/checkbox_check.svg); }"
      "QCheckBox::indicator:checked:hover { background-color: #1084d8; border-color: #1084d8; }";

const char *const buttonSheet
    = "QPushButton { background-color: #3c3c3c; border: 1px solid #505050; border-radius: 6px;"
      " padding: 10px 18px; color: #e0e0e0; min-width: 90px; %1 }"
      "QPushButton:hover { background-color: #4a4a4a; border-color: #606060; }"
      "QPushButton:pressed { background-color: #2d2d2d; }"
      "QPushButton:disabled { background-color: #2d2d2d; color: #6e6e6e; }";

const char *const findAllSheet
    = "QPushButton { background-color: #0078d4; border: none; border-radius: 6px;"
      " padding: 10px 22px; color: #ffffff; font-weight: bold; min-width: 100px; %1 }"
      "QPushButton:hover { background-color: #1084d8; }"
      "QPushButton:pressed { background-color: #006cc1; }";

const char *const replaceAllSheet
    = "QPushButton { background-color: #ca5010; border: none; border-radius: 6px;"
      " padding: 10px 18px; color: #ffffff; min-width: 90px; %1 }"
      "QPushButton:hover { background-color: #da5a1a; }"
      "QPushButton:pressed { background-color: #ba4600; }";

const char *const tableSheet
    = "QTableWidget { background-color: #252526; alternate-background-color: #292929;"
      " color: #cccccc; border: 1px solid #3c3c3c; border-radius: 6px; outline: none; %1 }"
      "QTableWidget::item { padding: 8px 10px; border-bottom: 1px solid #2d2d2d; }"
      "QTableWidget::item:hover { background-color: #2a2d2e; }"
      "QTableWidget::item:selected { background-color: #094771; color: #ffffff; }"
      "QHeaderView::section { background-color: #333333; color: #cccccc; font-weight: bold;"
      " padding: 10px 8px; border: none; border-bottom: 2px solid #0078d4; %1 }"
      "QHeaderView::section:hover { background-color: #3c3c3c; }"
      "QScrollBar:vertical { width: 12px; background: #252526; margin: 0; }"
      "QScrollBar::handle:vertical { background: #5a5a5a; min-height: 30px; border-radius: 6px; }"
      "QScrollBar::handle:vertical:hover { background: #6a6a6a; }"
      "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }";

const char *const idleStatusSheet = "QLabel { color: #8a8a8a; padding: 6px 0; %1 }";

QString statusSheet(const char *colour)
{
    return QStringLiteral("QLabel { color: %1; font-size: 13px; padding: 6px 0; }")
        .arg(QLatin1String(colour));
}

QPushButton *makeButton(const QString &text, const QString &toolTip, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setToolTip(toolTip);
    // Return belongs to the two fields; no button may take it as the dialog's default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The trimmed line, or for a long one "..." + 100 characters from 40 before the match + "...".
QString excerptOf(const QString &line, int column)
{
    const QString trimmed = line.trimmed();
    if (trimmed.size() <= 120)
        return trimmed;
    int leading = 0;
    while (leading < line.size() && line.at(leading).isSpace())
        ++leading;
    const int from = qMax(0, column - leading - 40);
    return QStringLiteral("...") + trimmed.mid(from, 100) + QStringLiteral("...");
}

QTableWidgetItem *centredItem(int value)
{
    auto *item = new QTableWidgetItem(QString::number(value));
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

FindReplaceDialog::FindReplaceDialog(QWidget *parent)
    : QDialog(parent)
{
    initCheckMarkResource();
    setWindowTitle(QStringLiteral("查找"));
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    setModal(false);
    resize(750, 350);
    buildLayout();
    // Never smaller than its content in this font: the replace row's buttons, shown after the
    // find mode sized the dialog, widen it instead of being cut at the right edge.
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    applyStyles();

    connect(m_nextButton, &QPushButton::clicked, this, &FindReplaceDialog::onFindNext);
    connect(m_findField, &QLineEdit::returnPressed, this, &FindReplaceDialog::onFindNext);
    connect(m_previousButton, &QPushButton::clicked, this, &FindReplaceDialog::onFindPrevious);
    connect(m_findAllButton, &QPushButton::clicked, this, &FindReplaceDialog::onFindAll);
    connect(m_replaceButton, &QPushButton::clicked, this, &FindReplaceDialog::onReplace);
    connect(m_replaceField, &QLineEdit::returnPressed, this, &FindReplaceDialog::onReplace);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::onReplaceAll);
    connect(m_resultTable, &QTableWidget::cellClicked, this,
            &FindReplaceDialog::onResultItemClicked);
    connect(m_resultTable, &QTableWidget::cellDoubleClicked, this,
            &FindReplaceDialog::onResultItemClicked);
    connect(m_findField, &QLineEdit::textChanged, this, [this](const QString &text) {
        forgetMatches();
        if (!text.isEmpty() && m_editor)
            m_statusLabel->clear();
    });
    // The options change what matches, so a list built under others is of no use.
    for (QCheckBox *box : {m_caseBox, m_wholeWordBox, m_regexBox})
        connect(box, &QCheckBox::toggled, this, [this] { forgetMatches(); });

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto *next = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(next, &QShortcut::activated, this, &FindReplaceDialog::onFindNext);
    auto *previous = new QShortcut(QKeySequence(Qt::SHIFT + Qt::Key_F3), this);
    connect(previous, &QShortcut::activated, this, &FindReplaceDialog::onFindPrevious);
}

void FindReplaceDialog::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);

    const auto addFieldRow = [&](const QString &labelText, const QString &placeholder,
                                 const QString &name, QLabel *&label, QLineEdit *&field) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        label = new QLabel(labelText, this);
        label->setMinimumWidth(50);
        field = new QLineEdit(this);
        field->setObjectName(name);
        field->setMinimumHeight(40);
        field->setPlaceholderText(placeholder);
        row->addWidget(label);
        row->addWidget(field, 1);
        layout->addLayout(row);
    };
    addFieldRow(QStringLiteral("查找:"), QStringLiteral("输入要查找的内容... (支持正则表达式)"),
                QStringLiteral("findField"), m_findLabel, m_findField);
    addFieldRow(QStringLiteral("替换:"), QStringLiteral("输入替换后的内容..."),
                QStringLiteral("replaceField"), m_replaceLabel, m_replaceField);

    auto *optionRow = new QHBoxLayout;
    optionRow->setSpacing(12);
    m_caseBox = new QCheckBox(QStringLiteral("区分大小写 (Aa)"), this);
    m_caseBox->setObjectName(QStringLiteral("caseSensitive"));
    m_wholeWordBox = new QCheckBox(QStringLiteral("全字匹配 [ab]"), this);
    m_wholeWordBox->setObjectName(QStringLiteral("wholeWord"));
    m_regexBox = new QCheckBox(QStringLiteral("正则表达式 (.*)"), this);
    m_regexBox->setObjectName(QStringLiteral("regularExpression"));
    optionRow->addWidget(m_caseBox);
    optionRow->addWidget(m_wholeWordBox);
    optionRow->addWidget(m_regexBox);
    optionRow->addStretch();
    layout->addLayout(optionRow);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(10);
    buttonRow->addStretch();
    m_previousButton = makeButton(QStringLiteral("◀ 上一个"),
                                  QStringLiteral("查找上一个匹配项 (Shift+F3)"), this);
    m_nextButton
        = makeButton(QStringLiteral("下一个 ▶"), QStringLiteral("查找下一个匹配项 (F3)"), this);
    m_findAllButton
        = makeButton(QStringLiteral("🔍 查找全部"), QStringLiteral("列出所有匹配项"), this);
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setFixedWidth(1);
    separator->setStyleSheet(QStringLiteral("QFrame { color: #505050; margin: 0 8px; }"));
    m_replaceButton
        = makeButton(QStringLiteral("替换"), QStringLiteral("替换当前选中的匹配项"), this);
    m_replaceAllButton = makeButton(QStringLiteral("全部替换"),
                                    QStringLiteral("替换所有匹配项（不可撤销）"), this);
    buttonRow->addWidget(m_previousButton);
    buttonRow->addWidget(m_nextButton);
    buttonRow->addWidget(m_findAllButton);
    buttonRow->addWidget(separator);
    buttonRow->addWidget(m_replaceButton);
    buttonRow->addWidget(m_replaceAllButton);
    layout->addLayout(buttonRow);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("status"));
    layout->addWidget(m_statusLabel);

    m_resultTable = new QTableWidget(0, 3, this);
    m_resultTable->setObjectName(QStringLiteral("results"));
    m_resultTable->setHorizontalHeaderLabels(
        {QStringLiteral("行"), QStringLiteral("列"), QStringLiteral("匹配内容")});
    m_resultTable->setColumnWidth(0, 55);
    m_resultTable->setColumnWidth(1, 55);
    m_resultTable->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_resultTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_resultTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultTable->setAlternatingRowColors(true);
    m_resultTable->verticalHeader()->hide();
    m_resultTable->setShowGrid(false);
    m_resultTable->hide();
    layout->addWidget(m_resultTable, 1);
}

void FindReplaceDialog::applyStyles()
{
    setStyleSheet(
        QStringLiteral("FindReplaceDialog { background-color: #1e1e1e; border: 1px solid #3c3c3c;"
                       " border-radius: 8px; }"));
    for (QLabel *label : {m_findLabel, m_replaceLabel})
        label->setStyleSheet(withFont(labelSheet));
    for (QLineEdit *field : {m_findField, m_replaceField}) {
        field->setStyleSheet(withFont(fieldSheet));
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, QColor(0x6e, 0x6e, 0x6e));
        field->setPalette(palette);
    }
    for (QCheckBox *box : {m_caseBox, m_wholeWordBox, m_regexBox})
        box->setStyleSheet(withFont(checkBoxSheet));
    for (QPushButton *button : {m_previousButton, m_nextButton, m_replaceButton})
        button->setStyleSheet(withFont(buttonSheet));
    m_findAllButton->setStyleSheet(withFont(findAllSheet));
    m_replaceAllButton->setStyleSheet(withFont(replaceAllSheet));
    m_statusLabel->setStyleSheet(withFont(idleStatusSheet));
    m_resultTable->setStyleSheet(withFont(tableSheet));
}

void FindReplaceDialog::setEditor(QPlainTextEdit *editor)
{
    if (m_editor == editor)
        return;
    disconnect(m_documentChange);
    m_editor = editor;
    forgetMatches();
    if (!editor)
        return;
    // Edits in the editor move the text under the matches: a later F3 must not select stale
    // positions.
    m_documentChange = connect(editor->document(), &QTextDocument::contentsChange, this,
                               &FindReplaceDialog::forgetMatches);
}

void FindReplaceDialog::showFindMode()
{
    if (m_editor) {
        const QString selected = m_editor->textCursor().selectedText();
        // A selection over several lines cannot be found: matches never span lines.
        if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) {
            m_findField->setText(selected);
            m_findField->selectAll();
            forgetMatches();
        }
    }
    setReplaceRowVisible(false);
    setWindowTitle(QStringLiteral("查找"));
    adjustSize();
    show();
    raise();
    activateWindow();
    m_findField->setFocus(Qt::OtherFocusReason);
}

void FindReplaceDialog::showReplaceMode()
{
    setReplaceRowVisible(true);
    setWindowTitle(QStringLiteral("查找和替换"));
    show();
}

void FindReplaceDialog::setReplaceRowVisible(bool visible)
{
    for (QWidget *widget : std::initializer_list<QWidget *> {m_replaceLabel, m_replaceField,
                                                             m_replaceButton, m_replaceAllButton})
        widget->setVisible(visible);
}

TextSearchOptions FindReplaceDialog::options() const
{
    TextSearchOptions result;
    result.text = m_findField->text();
    result.caseSensitive = m_caseBox->isChecked();
    result.wholeWord = m_wholeWordBox->isChecked();
    result.regularExpression = m_regexBox->isChecked();
    return result;
}

bool FindReplaceDialog::collectMatches(QString *error)
{
    m_matches.clear();
    if (!m_editor)
        return true;
    return findTextMatches(m_editor->document(), options(), m_matches, error);
}

void FindReplaceDialog::forgetMatches()
{
    m_matches.clear();
    m_currentIndex = -1;
}

void FindReplaceDialog::selectRange(int position, int length)
{
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    m_editor->centerCursor();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void FindReplaceDialog::selectMatch(int i, bool announce)
{
    if (!m_editor || i < 0 || i >= m_matches.size())
        return;
    selectRange(m_matches.at(i).position, m_matches.at(i).length);
    if (announce)
        showStatus(QStringLiteral("✓ 第 %1/%2 个匹配").arg(i + 1).arg(m_matches.size()),
                   Status::Success);
}

void FindReplaceDialog::showStatus(const QString &text, Status status)
{
    switch (status) {
    case Status::Success:
        m_statusLabel->setStyleSheet(statusSheet("#89d185"));
        break;
    case Status::Failure:
        m_statusLabel->setStyleSheet(statusSheet("#f48771"));
        break;
    case Status::Wrap:
        m_statusLabel->setStyleSheet(statusSheet("#dcdcaa"));
        break;
    }
    m_statusLabel->setText(text);
}

void FindReplaceDialog::onFindNext()
{
    step(true);
}

void FindReplaceDialog::onFindPrevious()
{
    step(false);
}

void FindReplaceDialog::step(bool forward)
{
    if (!m_editor || m_findField->text().isEmpty())
        return;
    if (m_matches.isEmpty())
        collectMatches();
    if (m_matches.isEmpty()) {
        showStatus(QStringLiteral("⚠️ 未找到匹配项"), Status::Failure);
        return;
    }
    m_currentIndex += forward ? 1 : -1;
    if (m_currentIndex >= 0 && m_currentIndex < m_matches.size()) {
        selectMatch(m_currentIndex);
        return;
    }
    // Past either end: round to the other one, saying so.
    m_currentIndex = forward ? 0 : m_matches.size() - 1;
    selectMatch(m_currentIndex);
    showStatus(forward ? QStringLiteral("🔄 已循环到第一个匹配项")
                       : QStringLiteral("🔄 已循环到最后一个匹配项"),
               Status::Wrap);
}

void FindReplaceDialog::onFindAll()
{
    if (!m_editor || m_findField->text().isEmpty()) {
        showStatus(QStringLiteral("⚠️ 请输入查找内容"), Status::Failure);
        return;
    }
    m_resultTable->setRowCount(0);
    m_resultTable->show();
    QVector<TextMatch> found;
    QString error;
    const QTextDocument *document = m_editor->document();
    if (!findTextMatches(document, options(), found, &error)) {
        showStatus(QStringLiteral("❌ 正则表达式无效: ") + error, Status::Failure);
        return;
    }

    const int rows = qMin(found.size(), maximumResultRows);
    m_resultTable->setUpdatesEnabled(false);
    m_resultTable->setRowCount(rows);
    QTextBlock block = document->begin();
    int blockNumber = 0;
    QString line = block.text();
    for (int row = 0; row < rows; ++row) {
        const TextMatch &match = found.at(row);
        if (blockNumber != match.blockNumber) {
            while (blockNumber < match.blockNumber) {
                block = block.next();
                ++blockNumber;
            }
            line = block.text();
        }
        m_resultTable->setItem(row, 0, centredItem(match.blockNumber + 1));
        m_resultTable->setItem(row, 1, centredItem(match.column + 1));
        m_resultTable->setItem(row, 2, new QTableWidgetItem(excerptOf(line, match.column)));
    }
    m_resultTable->setUpdatesEnabled(true);

    if (rows == 0) {
        showStatus(QStringLiteral("⚠️ 未找到匹配项"), Status::Failure);
        m_resultTable->hide();
    } else {
        const QString text = found.size() > maximumResultRows
            ? QStringLiteral("✓ 找到 %1 处匹配（列出前 10000 处）")
            : QStringLiteral("✓ 找到 %1 处匹配");
        showStatus(text.arg(found.size()), Status::Success);
        if (height() < 450)
            resize(width(), 500);
    }
    m_matches = found;
    m_currentIndex = -1;
}

void FindReplaceDialog::onResultItemClicked(int row, int)
{
    if (!m_editor || row < 0 || row >= m_resultTable->rowCount())
        return;
    const QTableWidgetItem *lineItem = m_resultTable->item(row, 0);
    const QTableWidgetItem *columnItem = m_resultTable->item(row, 1);
    if (!lineItem || !columnItem)
        return;
    const QTextBlock block = m_editor->document()->findBlockByNumber(lineItem->text().toInt() - 1);
    if (!block.isValid())
        return;
    const int column = qBound(0, columnItem->text().toInt() - 1, block.length() - 1);
    const int position = block.position() + column;
    if (m_matches.isEmpty())
        collectMatches();
    // The row's match, when the text there still is one; else as many characters as the find
    // text has.
    const auto it
        = std::lower_bound(m_matches.cbegin(), m_matches.cend(), position,
                           [](const TextMatch &match, int at) { return match.position < at; });
    if (it != m_matches.cend() && it->position == position) {
        m_currentIndex = int(it - m_matches.cbegin());
        selectRange(position, it->length);
    } else {
        m_currentIndex = -1;
        selectRange(position, qMin(m_findField->text().size(), block.length() - 1 - column));
    }
}

void FindReplaceDialog::onReplace()
{
    if (!m_editor)
        return;
    collectMatches();
    QTextCursor cursor = m_editor->textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    const bool isMatch = cursor.hasSelection()
        && std::any_of(m_matches.cbegin(), m_matches.cend(), [&](const TextMatch &match) {
                             return match.position == start && match.length == length;
                         });
    if (!isMatch) {
        showStatus(QStringLiteral("⚠️ 当前选中内容不是匹配项"), Status::Failure);
        return;
    }
    cursor.insertText(m_replaceField->text());
    const int after = cursor.position();
    collectMatches();
    m_currentIndex = -1;
    if (!m_matches.isEmpty()) {
        const auto next
            = std::find_if(m_matches.cbegin(), m_matches.cend(),
                           [after](const TextMatch &match) { return match.position >= after; });
        m_currentIndex = next == m_matches.cend() ? 0 : int(next - m_matches.cbegin());
        selectMatch(m_currentIndex, false);
    }
    showStatus(QStringLiteral("✓ 已替换"), Status::Success);
}

void FindReplaceDialog::onReplaceAll()
{
    if (!m_editor)
        return;
    collectMatches();
    const QVector<TextMatch> matches = m_matches;
    const QString replacement = m_replaceField->text();
    // From the last match back, so that the positions before each one stay valid. Each run of
    // adjacent changed lines is an edit of its own joined to the first one's undo step: the whole
    // replacement is undone at once, and the document reports (and highlights again) only the
    // changed lines, with one report for a run instead of one per line.
    QTextCursor cursor(m_editor->document());
    bool first = true;
    for (int end = matches.size(); end > 0;) {
        int begin = end - 1;
        while (begin > 0 && matches.at(begin).blockNumber - matches.at(begin - 1).blockNumber <= 1)
            --begin;
        if (first)
            cursor.beginEditBlock();
        else
            cursor.joinPreviousEditBlock();
        first = false;
        for (int i = end - 1; i >= begin; --i) {
            cursor.setPosition(matches.at(i).position);
            cursor.setPosition(matches.at(i).position + matches.at(i).length,
                               QTextCursor::KeepAnchor);
            cursor.insertText(replacement);
        }
        cursor.endEditBlock();
        end = begin;
    }
    showStatus(QStringLiteral("✓ 已替换 %1 处").arg(matches.size()), Status::Success);
    forgetMatches();
    if (!m_resultTable->isHidden())
        onFindAll();
}
