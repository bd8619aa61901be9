#include "pinyininitials.h"

#include <QMap>

namespace {

struct PinyinTables
{
    // One initial per character; a polyphonic character holds the letter of one reading here.
    QMap<QChar, QChar> initials;
    // Every initial of the polyphonic characters, in a fixed order.
    QMap<QChar, QStringList> polyphones;
};

void buildPolyphoneInitials(QMap<QChar, QStringList> &polyphones)
{
    const struct
    {
        const char16_t *character;
        const char *letters;
    } rows[] = {
        {u"行", "hx"}, {u"长", "cz"}, {u"重", "cz"}, {u"数", "s"},  {u"度", "d"},
        {u"中", "z"},  {u"调", "dt"}, {u"间", "j"},  {u"乐", "ly"}, {u"弹", "dt"},
        {u"还", "h"},  {u"种", "z"},  {u"率", "ls"}, {u"差", "c"},  {u"空", "k"},
        {u"处", "c"},  {u"为", "w"},  {u"作", "z"},  {u"贴", "t"},
    };
    for (const auto &row : rows) {
        QStringList letters;
        for (const char *p = row.letters; *p; ++p)
            letters << QString(QLatin1Char(*p));
        polyphones.insert(QChar(row.character[0]), letters);
    }
}

PinyinTables buildTables()
{
    PinyinTables tables;
    buildPolyphoneInitials(tables.polyphones);
    const struct
    {
        char letter;
        QString characters;
    } rows[] = {
        {'a', QStringLiteral("按安爱暗")},
        {'b',
         QStringLiteral(
             "本并比表遍标板边编变闭包八百不被部保版柄播拨备背败白摆鼻薄别帮布绑捕步报")},
        {'c',
         QStringLiteral("长串出除插查次戳差存创重程窗菜错超常传迟参此称成测触藏操册磁充寸尺粗从撤垂"
                        "裁拆橙草吃穿抽床储侧唇肠丑初冲呈层词池")},
        {'d',
         QStringLiteral("度到大读打倒对当动档多单顶敌定调地端等待的但都第段点底递叠挡迭断淡电带得道"
                        "灯低短登堆渡")},
        {'e', QStringLiteral("二而额耳")},
        {'f', QStringLiteral("符分返反方复防否富发范放蜂份非覆粉飞愤风房服肺法肤浮访封")},
        {'g',
         QStringLiteral("割给根格改工高怪攻告果过关个更固光规隔归挂盖滚勾跟感狗肝干贵观功构够广")},
        {'h',
         QStringLiteral("换回合弧化后好滑活环函哈含和或还会坏户号核恢话毁获缓横红黄黑灰海喝恨欢火河"
                        "湖花厚很忽绘画")},
        {'j',
         QStringLiteral("基间结急加接绝机较解件径建季今进具见禁警辑级继假计境均九及就旧检击键剪句居"
                        "局几卷截节景激交焦际即将兼镜聚经记金酒价决觉鸡据角脚贱界矩监仅举极降集")},
        {'k', QStringLiteral("开空扩口框块卡宽可库客括看哭快控款")},
        {'l',
         QStringLiteral(
             "路录列历临拉栏量亮逻类络连令六了乱率龄联轮离链滤拦绿蓝乐老料冷凉零例流略论")},
        {'m', QStringLiteral("幂秒目命名末明面模码密们每幕鸣猫马门眉慢满美么没描母")},
        {'n', QStringLiteral("年钮内你那能拟拿怒女男鸟牛脑哪逆纽")},
        {'p', QStringLiteral("排拼片平品配屏盘派牌偏匹跑判怕皮评频抛")},
        {'q', QStringLiteral("取清切求期前签启确请器七千全其驱区去权起嵌青浅轻穷强")},
        {'r', QStringLiteral("入日闰如容让然任认扔人软热弱染融")},
        {'s',
         QStringLiteral("数输删素四舍随时式设首属速是束上送收三十少商算生始试示鼠声使升筛所色刷双缩"
                        "失树视锁索释尚搜深说睡识水山身手舌湿谁什实事散适栅述史受授")},
        {'t',
         QStringLiteral("头替添条态弹贴帖跳通停统他她它图填天体提透退台题拖听躺脱踢推挑太特套")},
        {'w', QStringLiteral("文尾五误问网围万我为无物外未位维务完忘屋胃晚温")},
        {'x',
         QStringLiteral("小写虚序弦星现协析修效行选下项性血消息询信循续型响希系些新象显心向绪限线销"
                        "形渲旋斜箱醒想喜笑雪享晰像")},
        {'y',
         QStringLiteral("右印元余月议移友有用样语应延运一亿与以也要钥验隐言原音已阳域异颜压页银义邮"
                        "引云雨鱼羊鸭椅硬眼牙于圆源远")},
        {'z',
         QStringLiteral(
             "左中字转整找组值正最周在制缀子展桌置昨作状琢柱址则执真载暂追总这只账帐止择注知主准种"
             "自钟指增粘做驻折抓阻纵证终踪志紫棕走站坐挣猪资嘴窄早怎助赞者章拽栈遮骤之")},
    };
    for (const auto &row : rows) {
        for (const QChar ch : row.characters)
            tables.initials.insert(ch, QLatin1Char(row.letter));
    }
    return tables;
}

// Built on first use; the function-local static makes the first build safe even when two
// threads arrive at once.
const PinyinTables &tables()
{
    static const PinyinTables built = buildTables();
    return built;
}

bool isCjkIdeograph(QChar ch)
{
    return ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF;
}

bool isAsciiLetter(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar ch)
{
    return ch.unicode() >= u'0' && ch.unicode() <= u'9';
}

QChar lookupPinyinInitial(QChar ch)
{
    if (!isCjkIdeograph(ch))
        return QChar();
    return tables().initials.value(ch, QChar());
}

// Matches the lower-cased query from position i against the text from position j, one initial
// per character, passing over characters that have none. The initials listed for one character
// are distinct letters, so at most one reading fits a query letter and a single forward walk
// decides the match (no recursion, whatever the text's length).
bool matchPolyphoneInitials(const QString &q, const QString &text, int i, int j)
{
    while (i < q.size()) {
        if (j >= text.size())
            return false;
        const QChar c = q.at(i).toLower();
        const QStringList candidates = pinyinInitialCandidates(text.at(j));
        ++j;
        if (candidates.isEmpty())
            continue;
        bool found = false;
        for (const QString &candidate : candidates) {
            if (!candidate.isEmpty() && candidate.at(0).toLower() == c) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
        ++i;
    }
    return true;
}

} // namespace

void ensurePinyinTables()
{
    tables();
}

QChar pinyinInitialOf(QChar ch)
{
    ensurePinyinTables();
    if (isAsciiLetter(ch))
        return ch.toLower();
    if (isAsciiDigit(ch))
        return ch;
    return lookupPinyinInitial(ch);
}

QStringList pinyinInitialCandidates(QChar ch)
{
    const PinyinTables &t = tables();
    if (isAsciiLetter(ch))
        return {QString(ch.toLower())};
    if (isAsciiDigit(ch))
        return {QString(ch)};
    const auto poly = t.polyphones.constFind(ch);
    if (poly != t.polyphones.constEnd())
        return poly.value();
    const QChar initial = lookupPinyinInitial(ch);
    if (!initial.isNull())
        return {QString(initial)};
    return {};
}

QString pinyinInitials(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        const QChar initial = pinyinInitialOf(ch);
        if (!initial.isNull())
            result.append(initial);
    }
    return result;
}

bool matchesPinyinInitials(const QString &query, const QString &text)
{
    if (query.isEmpty())
        return true;
    if (text.isEmpty())
        return false;
    const QString q = query.toLower();
    if (pinyinInitials(text).startsWith(q))
        return true;
    return matchPolyphoneInitials(q, text, 0, 0);
}

bool isAsciiLetterWord(const QString &text)
{
    if (text.isEmpty())
        return false;
    // ASCII only: a few other letters (the Kelvin sign, dotted capital I) lower-case into a to z
    // but are not what a user types as an abbreviation.
    for (const QChar ch : text) {
        if (!isAsciiLetter(ch))
            return false;
    }
    return true;
}

int pinyinMatchScore(const QString &query, const QString &text)
{
    if (query.isEmpty())
        return 1;
    if (text.isEmpty())
        return 0;
    const QString q = query.toLower();
    const QString t = text.toLower();
    const QString initials = pinyinInitials(text);
    if (initials == q)
        return 100;
    if (initials.startsWith(q))
        return 90 + q.size() - initials.size();
    if (matchPolyphoneInitials(q, text, 0, 0))
        return 88 + q.size() - text.size();
    const int inner = initials.indexOf(q);
    if (inner >= 1)
        return 70 - inner;
    if (t.startsWith(q))
        return 60;
    if (t.contains(q))
        return 40;
    int hits = 0;
    int last = -1;
    for (const QChar ch : q) {
        const int p = initials.indexOf(ch, last + 1);
        if (p >= 0) {
            ++hits;
            last = p;
        }
    }
    return hits >= 1 ? 5 * hits + 20 : 0;
}
