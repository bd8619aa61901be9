// Method calls: the object expression, the member names and argument texts every method form
// reads, the list-control lookup, the dispatch over the ordered method entries, and the generic
// method form.

#include "methodcalls.h"
#include "codegenerator.h"

#include "componentnaming.h"
#include "identifiers.h"
#include "sourcetext.h"

namespace {

using Node = Parser::ASTNode;

// Control kinds of the designer's default names (按钮1, 列表框12 ...), in the order tried.
const QStringList &defaultNameKinds()
{
    static const QStringList kinds
        = QString::fromUtf8("按钮 标签 文本框 多行文本框 富文本框 复选框 单选按钮 下拉框 "
                            "列表框 分组框 进度条 滑块 面板 选项卡 树形视图 列表视图 "
                            "表格视图 高级表格 图片框")
              .split(QLatin1Char(' '));
    return kinds;
}

// Runtime getters that a member access already calls completely: a call of them without
// arguments takes the member access as it is.
bool callsGetter(const QString &text)
{
    static const QStringList getters
        = QStringLiteral("ZQ_GetItemCount ZQ_GetSelectedIndex ZQ_GetComboOrListItemText "
                         "ZQ_ListView_GetItemText ZQ_GetLineCount ZQ_Tab_GetTabCount "
                         "ZQ_Tab_GetCurrentTab ZQ_ProgressBar_GetState ZQ_GetValue "
                         "ZQ_GetMinValue ZQ_GetMaxValue ZQ_ListView_AddItemsFromArray "
                         "ZQ_ListView_AddItemsFromArrays")
              .split(QLatin1Char(' '));
    for (const QString &getter : getters) {
        if (text.contains(getter))
            return true;
    }
    return false;
}

// The methods whose object is looked up among the controls by name.
bool isListControlMethod(const QString &written, const QString &normalised)
{
    static const QStringList chinese = [] {
        QStringList forms;
        for (const char *name : {"添加项目", "添加行", "添加列", "急速插入", "虚拟加载", "导入csv"})
            forms << nfkc(QString::fromUtf8(name));
        return forms;
    }();
    static const QStringList english {QStringLiteral("fastImportDelimitedFile"),
                                      QStringLiteral("virtualLoad"), QStringLiteral("importCsv")};
    return chinese.contains(normalised) || english.contains(written);
}

} // namespace

bool methodEntryMatches(const MethodEntry &entry, const MethodCall &call)
{
    if (call.texts.size() < entry.minArguments
        || (entry.maxArguments >= 0 && call.texts.size() > entry.maxArguments))
        return false;
    if (entry.objectKind >= 0 && call.objectKind != entry.objectKind)
        return false;
    if (entry.applies && !entry.applies(call))
        return false;
    if (entry.english.contains(call.member))
        return true;
    for (const QString &name : entry.chinese) {
        if (entry.normalised ? nfkc(name) == call.normalisedMember : name == call.member)
            return true;
    }
    return false;
}

namespace MethodEntries {

QString argumentOr(const MethodCall &call, int index, const QString &absent)
{
    return index < call.texts.size() ? call.texts.at(index) : absent;
}

MethodEntry methodEntry(const char *chineseNames, const char *englishNames, bool normalised,
                        int minArguments, int maxArguments,
                        std::function<QString(const MethodCall &)> write)
{
    MethodEntry entry;
    entry.chinese = QString::fromUtf8(chineseNames).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    entry.english = QString::fromUtf8(englishNames).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    entry.normalised = normalised;
    entry.minArguments = minArguments;
    entry.maxArguments = maxArguments;
    entry.write = std::move(write);
    return entry;
}

} // namespace MethodEntries

const QVector<QVector<MethodEntry>> &methodEntryStretches()
{
    // Eleven stretches, tried in order: tree view items; window handles, drawing and full
    // screen; background images and file loading; list controls (first run) and tree-view
    // clearing; text boxes; list controls (second run); tree views; progress bars and sliders;
    // tab controls; focus, balloon tips, cue banners, notes and drop-down menus; window objects.
    // A stretch the controls' method tables do not fill yet is empty: its calls go on down the
    // list, to the generic form at last.
    static const QVector<QVector<MethodEntry>> stretches = [] {
        QVector<QVector<MethodEntry>> all(11);
        all[0] += MethodEntries::treeViewItems();
        all[1] = MethodEntries::windowHandles();
        all[2] = MethodEntries::imagesAndFiles();
        all[3] = MethodEntries::listControlsFirstRun();
        all[3] += MethodEntries::treeViewClearing();
        all[4] = MethodEntries::textBoxes();
        all[5] = MethodEntries::listControlsSecondRun();
        all[6] += MethodEntries::treeViews();
        all[7] = MethodEntries::progressBarsAndSliders();
        all[8] = MethodEntries::tabControls();
        all[9] = MethodEntries::focusAndNotes();
        all[10] = MethodEntries::windowObjects();
        return all;
    }();
    return stretches;
}

MethodCall CodeGenerator::methodCallOf(const Parser::ASTNode *call)
{
    MethodCall none;
    if (!call || call->type != Parser::NodeCall || !call->child(0)
        || call->child(0)->type != Parser::NodeMember)
        return none;
    QString translated;
    bool done = false;
    return methodCallHead(call, [&]() -> const QString & {
        if (!done) {
            translated = translateExpression(call->child(0)->child(0));
            done = true;
        }
        return translated;
    });
}

MethodCall CodeGenerator::methodCallHead(const Parser::ASTNode *node,
                                         const std::function<const QString &()> &objectTranslation)
{
    const Node *callee = node->child(0);
    const Node *objectNode = callee->child(0);
    MethodCall call;
    call.node = node;
    const bool windowControl = objectNode && objectNode->type == Parser::NodeMember
        && !objectNode->children.isEmpty() && objectNode->child(0)
        && objectNode->child(0)->type == Parser::NodeIdentifier;
    if (windowControl)
        call.object = resolveControlHandle(objectNode->child(0)->text.trimmed(),
                                           objectNode->text.trimmed());
    if (call.object.isEmpty())
        call.object = objectTranslation();
    call.member = callee->text;
    call.normalisedMember = nfkc(call.member.trimmed());
    call.errors = &errors;
    for (int i = 1; i < node->children.size(); ++i)
        call.arguments.append(node->child(i));
    for (const Node *argument : qAsConst(call.arguments))
        call.texts << translateExpression(argument);

    if (isListControlMethod(call.member, call.normalisedMember))
        findListControl(call, objectNode, windowControl);
    const ZQ::DesignComponent *designed = designComponentOfHandle(call.object);
    call.objectKind = designed ? designed->type : -1;
    return call;
}

void CodeGenerator::findListControl(MethodCall &call, const Parser::ASTNode *objectNode,
                                    bool windowControl)
{
    QString control;
    if (objectNode && objectNode->type == Parser::NodeIdentifier) {
        control = objectNode->text;
    } else if (windowControl) {
        const QString handle = resolveControlHandle(objectNode->child(0)->text.trimmed(),
                                                    objectNode->text.trimmed());
        if (!handle.isEmpty())
            call.object = handle;
        else
            control = objectNode->text;
    }
    if (control.isEmpty())
        return;
    QString handle = controlHandleNames.value(control);
    if (handle.isEmpty())
        handle = controlHandleNames.value(nfkc(control.trimmed()));
    if (handle.isEmpty() && !currentHandlerObject.trimmed().isEmpty())
        handle = resolveControlHandle(currentHandlerObject, control);
    if (!handle.isEmpty()) {
        call.object = handle;
        return;
    }
    if (!call.object.isEmpty())
        return;
    // A designer's default name that no table knows: the handle it would have.
    const QString form = nfkc(control.trimmed());
    for (const QString &kind : defaultNameKinds()) {
        if (ComponentNaming::numberAfterKindWord(control, form, kind).isEmpty())
            continue;
        call.object = controlHandleName(sanitizeIdentifier(control));
        usedHandleVariables.insert(call.object);
        break;
    }
}

QString CodeGenerator::translateMethodCall(CallSite &site, const QString *objectText)
{
    const Node *callee = site.callee;
    // The object's own translation, made once: the generic form's member access reads it too.
    QString translated;
    bool done = false;
    const auto objectTranslation = [&]() -> const QString & {
        if (!done) {
            translated = objectText ? *objectText : translateExpression(callee->child(0));
            done = true;
        }
        return translated;
    };
    MethodCall call = methodCallHead(site.node, objectTranslation);
    QString result;
    if (libraryObjectMethodCall(site, call, &result))
        return result;

    // A method of the user's own class is that method, even when a control has one of its name
    // (增加, 设置范围 ...).
    if (!userClassMethodCalled(callee)) {
        for (const QVector<MethodEntry> &stretch : methodEntryStretches()) {
            for (const MethodEntry &entry : stretch) {
                if (methodEntryMatches(entry, call))
                    return entry.write(call);
            }
        }
    }

    const QString member = memberAccessText(callee, &objectTranslation());
    if (call.texts.isEmpty() && callsGetter(member))
        return member;
    return member + QLatin1Char('(') + call.texts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool CodeGenerator::userClassMethodCalled(const Parser::ASTNode *callee) const
{
    if (!callee || callee->children.isEmpty())
        return false;
    const QString classKey = objectClassRegistryKey(callee->child(0));
    const auto info
        = classKey.isEmpty() ? classRegistry.constEnd() : classRegistry.constFind(classKey);
    if (info == classRegistry.constEnd() || !info->cppName.startsWith(QLatin1String("ZQ_User_")))
        return false;
    const QString form = nfkc(callee->text.trimmed());
    for (auto it = info->methods.cbegin(); it != info->methods.cend(); ++it) {
        if (it.key() == callee->text.trimmed() || nfkc(it.key()) == form)
            return true;
    }
    return false;
}
