#include "pinyininitials.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <atomic>
#include <memory>

namespace {

constexpr char16_t firstIdeograph = 0x4E00;
constexpr char16_t lastIdeograph = 0x9FFF;
constexpr int ideographCount = lastIdeograph - firstIdeograph + 1;

// Slot values of the per-ideograph initial table.
constexpr unsigned char notLookedUp = 0;
constexpr unsigned char noInitial = 1;

// Every initial of the polyphonic characters, in a fixed order.
constexpr struct
{
    char16_t character;
    const char *letters;
} polyphoneRows[] = {
    {u'行', "hx"}, {u'长', "cz"}, {u'重', "cz"}, {u'数', "s"},  {u'度', "d"},
    {u'中', "z"},  {u'调', "dt"}, {u'间', "j"},  {u'乐', "ly"}, {u'弹', "dt"},
    {u'还', "h"},  {u'种', "z"},  {u'率', "ls"}, {u'差', "c"},  {u'空', "k"},
    {u'处', "c"},  {u'为', "w"},  {u'作', "z"},  {u'贴', "t"},
};
constexpr int maxPolyphoneLetters = 2;

// One initial per character; a polyphonic character holds the letter of one reading here.
const struct
{
    char letter;
    const char16_t *characters;
} initialRows[] = {
    {'a', (u"按安爱暗")},
    {'b', (u"本并比表遍标板边编变闭包八百不被部保版柄播拨备背败白摆鼻薄别帮布绑捕步报")},
    {'c',
     (u"长串出除插查次戳差存创重程窗菜错超常传迟参此称成测触藏操册磁充寸尺粗从撤垂"
      "裁拆橙草吃穿抽床储侧唇肠丑初冲呈层词池")},
    {'d',
     (u"度到大读打倒对当动档多单顶敌定调地端等待的但都第段点底递叠挡迭断淡电带得道"
      "灯低短登堆渡")},
    {'e', (u"二而额耳")},
    {'f', (u"符分返反方复防否富发范放蜂份非覆粉飞愤风房服肺法肤浮访封")},
    {'g', (u"割给根格改工高怪攻告果过关个更固光规隔归挂盖滚勾跟感狗肝干贵观功构够广")},
    {'h',
     (u"换回合弧化后好滑活环函哈含和或还会坏户号核恢话毁获缓横红黄黑灰海喝恨欢火河"
      "湖花厚很忽绘画")},
    {'j',
     (u"基间结急加接绝机较解件径建季今进具见禁警辑级继假计境均九及就旧检击键剪句居"
      "局几卷截节景激交焦际即将兼镜聚经记金酒价决觉鸡据角脚贱界矩监仅举极降集")},
    {'k', (u"开空扩口框块卡宽可库客括看哭快控款")},
    {'l', (u"路录列历临拉栏量亮逻类络连令六了乱率龄联轮离链滤拦绿蓝乐老料冷凉零例流略论")},
    {'m', (u"幂秒目命名末明面模码密们每幕鸣猫马门眉慢满美么没描母")},
    {'n', (u"年钮内你那能拟拿怒女男鸟牛脑哪逆纽")},
    {'p', (u"排拼片平品配屏盘派牌偏匹跑判怕皮评频抛")},
    {'q', (u"取清切求期前签启确请器七千全其驱区去权起嵌青浅轻穷强")},
    {'r', (u"入日闰如容让然任认扔人软热弱染融")},
    {'s',
     (u"数输删素四舍随时式设首属速是束上送收三十少商算生始试示鼠声使升筛所色刷双缩"
      "失树视锁索释尚搜深说睡识水山身手舌湿谁什实事散适栅述史受授")},
    {'t', (u"头替添条态弹贴帖跳通停统他她它图填天体提透退台题拖听躺脱踢推挑太特套")},
    {'w', (u"文尾五误问网围万我为无物外未位维务完忘屋胃晚温")},
    {'x',
     (u"小写虚序弦星现协析修效行选下项性血消息询信循续型响希系些新象显心向绪限线销"
      "形渲旋斜箱醒想喜笑雪享晰像")},
    {'y',
     (u"右印元余月议移友有用样语应延运一亿与以也要钥验隐言原音已阳域异颜压页银义邮"
      "引云雨鱼羊鸭椅硬眼牙于圆源远")},
    {'z',
     (u"左中字转整找组值正最周在制缀子展桌置昨作状琢柱址则执真载暂追总这只账帐止择注知主准种"
      "自钟指增粘做驻折抓阻纵证终踪志紫棕走站坐挣猪资嘴窄早怎助赞者章拽栈遮骤之")},
};

// The initial of a character's Mandarin reading from ICU's Han-Latin transliterator, for the
// ideographs the fixed table does not hold: the first letter of the reading without its tone
// mark. ICU's transliterators are not safe for concurrent use, so one instance serves behind a
// lock; each character is asked once, its answer kept in the table.
unsigned char readingInitial(char16_t c)
{
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    static const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> created(icu::Transliterator::createInstance(
            icu::UnicodeString(u"Han-Latin"), UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            qWarning("Pinyin: ICU Han-Latin transliterator unavailable (%s)", u_errorName(status));
            created.reset();
        }
        return created;
    }();
    if (!transliterator)
        return noInitial;
    icu::UnicodeString reading(c);
    transliterator->transliterate(reading);
    if (reading.isEmpty())
        return noInitial;
    const QString first
        = QString(QChar(reading.charAt(0))).normalized(QString::NormalizationForm_D);
    const char16_t letter = first.isEmpty() ? 0 : first.at(0).toLower().unicode();
    return letter >= u'a' && letter <= u'z' ? static_cast<unsigned char>(letter) : noInitial;
}

// Flat tables over U+4E00 to U+9FFF, indexed by code point.
struct PinyinTables
{
    PinyinTables()
    {
        for (std::atomic<unsigned char> &slot : initials)
            slot.store(notLookedUp, std::memory_order_relaxed);
        for (const auto &row : initialRows) {
            for (const char16_t *p = row.characters; *p; ++p)
                initials[*p - firstIdeograph].store(static_cast<unsigned char>(row.letter),
                                                    std::memory_order_relaxed);
        }
        for (unsigned char &row : polyphone)
            row = 0;
        for (int i = 0; i < int(sizeof(polyphoneRows) / sizeof(polyphoneRows[0])); ++i)
            polyphone[polyphoneRows[i].character - firstIdeograph]
                = static_cast<unsigned char>(i + 1);
    }

    // A letter, noInitial, or notLookedUp until the first request reads it from ICU.
    mutable std::atomic<unsigned char> initials[ideographCount];
    // 1 + the row of polyphoneRows, or 0.
    unsigned char polyphone[ideographCount];

    unsigned char ideographInitial(char16_t c) const
    {
        std::atomic<unsigned char> &slot = initials[c - firstIdeograph];
        unsigned char value = slot.load(std::memory_order_relaxed);
        if (value == notLookedUp) {
            value = readingInitial(c);
            slot.store(value, std::memory_order_relaxed);
        }
        return value;
    }
};

// Built on first use; the function-local static makes the first build safe even when two
// threads arrive at once.
const PinyinTables &tables()
{
    static const PinyinTables built;
    return built;
}

bool isCjkIdeograph(char16_t c)
{
    return c >= firstIdeograph && c <= lastIdeograph;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// pinyinInitialOf with the tables at hand: a letter or digit, or 0.
char16_t initialIn(const PinyinTables &t, char16_t c)
{
    if (isAsciiLetter(c))
        return asciiLower(c);
    if (isAsciiDigit(c))
        return c;
    if (!isCjkIdeograph(c))
        return 0;
    const unsigned char value = t.ideographInitial(c);
    return value == noInitial ? 0 : value;
}

// pinyinInitialCandidates without a list: the letters written to `out`, their number returned.
int candidatesIn(const PinyinTables &t, char16_t c, char16_t (&out)[maxPolyphoneLetters])
{
    if (isCjkIdeograph(c)) {
        if (const unsigned char row = t.polyphone[c - firstIdeograph]) {
            int n = 0;
            for (const char *p = polyphoneRows[row - 1].letters; *p && n < maxPolyphoneLetters; ++p)
                out[n++] = char16_t(*p);
            return n;
        }
    }
    const char16_t initial = initialIn(t, c);
    if (!initial)
        return 0;
    out[0] = initial;
    return 1;
}

// Matches the lower-cased query from position i against the text from position j, one initial
// per character, passing over characters that have none. The initials listed for one character
// are distinct letters, so at most one reading fits a query letter and a single forward walk
// decides the match (no recursion, whatever the text's length).
bool matchPolyphoneInitials(const QString &q, const QString &text, int i, int j)
{
    const PinyinTables &t = tables();
    char16_t letters[maxPolyphoneLetters];
    while (i < q.size()) {
        if (j >= text.size())
            return false;
        const QChar c = q.at(i).toLower();
        const int count = candidatesIn(t, text.at(j).unicode(), letters);
        ++j;
        if (count == 0)
            continue;
        bool found = false;
        for (int k = 0; k < count && !found; ++k)
            found = QChar(letters[k]).toLower() == c;
        if (!found)
            return false;
        ++i;
    }
    return true;
}

// Text without characters whose lower case changes length or needs more than ASCII rules:
// for such a text the plain comparisons below work on the text itself, without a lower-case
// copy.
bool lowerCaseIsAscii(const QString &text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x80 && !isCjkIdeograph(c))
            return false;
    }
    return true;
}

bool startsWithLower(const QString &text, const QString &q)
{
    if (q.size() > text.size())
        return false;
    for (int i = 0; i < q.size(); ++i) {
        if (asciiLower(text.at(i).unicode()) != q.at(i).unicode())
            return false;
    }
    return true;
}

bool containsLower(const QString &text, const QString &q)
{
    for (int start = 0; start + q.size() <= text.size(); ++start) {
        int i = 0;
        while (i < q.size() && asciiLower(text.at(start + i).unicode()) == q.at(i).unicode())
            ++i;
        if (i == q.size())
            return true;
    }
    return false;
}

} // namespace

void ensurePinyinTables()
{
    tables();
}

QChar pinyinInitialOf(QChar ch)
{
    return QChar(initialIn(tables(), ch.unicode()));
}

QStringList pinyinInitialCandidates(QChar ch)
{
    char16_t letters[maxPolyphoneLetters];
    const int count = candidatesIn(tables(), ch.unicode(), letters);
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QString(QChar(letters[i]));
    return result;
}

QString pinyinInitials(const QString &text)
{
    const PinyinTables &t = tables();
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    int n = 0;
    for (const QChar ch : text) {
        if (const char16_t initial = initialIn(t, ch.unicode()))
            out[n++] = QChar(initial);
    }
    result.truncate(n);
    return result;
}

bool matchesPinyinInitials(const QString &query, const QString &text)
{
    return matchesPinyinInitials(query, text, pinyinInitials(text));
}

bool matchesPinyinInitials(const QString &query, const QString &text, const QString &textInitials)
{
    if (query.isEmpty())
        return true;
    if (text.isEmpty())
        return false;
    const QString q = query.toLower();
    if (textInitials.startsWith(q))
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
        if (!isAsciiLetter(ch.unicode()))
            return false;
    }
    return true;
}

int pinyinMatchScore(const QString &query, const QString &text)
{
    return pinyinMatchScore(query, text, pinyinInitials(text));
}

int pinyinMatchScore(const QString &query, const QString &text, const QString &initials)
{
    if (query.isEmpty())
        return 1;
    if (text.isEmpty())
        return 0;
    const QString q = query.toLower();
    if (initials == q)
        return 100;
    if (initials.startsWith(q))
        return 90 + q.size() - initials.size();
    if (matchPolyphoneInitials(q, text, 0, 0))
        return 88 + q.size() - text.size();
    const int inner = initials.indexOf(q);
    if (inner >= 1)
        return 70 - inner;
    if (lowerCaseIsAscii(text) && lowerCaseIsAscii(q)) {
        if (startsWithLower(text, q))
            return 60;
        if (containsLower(text, q))
            return 40;
    } else {
        const QString t = text.toLower();
        if (t.startsWith(q))
            return 60;
        if (t.contains(q))
            return 40;
    }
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
