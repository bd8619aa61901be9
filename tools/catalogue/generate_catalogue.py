#!/usr/bin/env python3
"""Writes resources/commands/builtin_commands.json from the tables under data/.

The catalogue is the product; this script only keeps it consistent. Run it after editing any
table and commit both the tables and the regenerated JSON:

    python3 tools/catalogue/generate_catalogue.py            # rewrite the catalogue
    python3 tools/catalogue/generate_catalogue.py --check    # exit 1 when the file is stale

Reference tables, shared with the content test (tests/library/data/catalogue_content/):
  categories.tsv                category order of the command library panel and reference counts
  component_members.tsv         member and event names of each component type
The translator's own tables, read here from resources/compiler/ (the files it is built with):
  name_table.tsv                command or constant name -> C++ text the translator writes for it
  command_aliases.tsv           alternative command word -> canonical word

Tables (UTF-8, tab-separated; a line that starts with "# " is a comment):
  data/param_hints.tsv          editor parameter hints: name, then one descriptor per column
  data/param_meanings.tsv       what a parameter of a given name means, for derived explanations
  data/keywords.tsv             type and statement keywords, operators, language features
  data/commands/*.tsv           built-in commands, one file per group of categories
  data/constants.tsv            named constants (families are expanded below)
  data/members.tsv              component members: meaning shared by every component type
  data/member_overrides.tsv     component members whose meaning differs for one type
  data/events.tsv               component events: parameters and meaning
  data/seed_records.json        hand-written records that are kept exactly as they are

Command rows: name, category, parameters, return type, description, example, explanations.
  parameters: descriptors separated by " ; " ("文本 路径", "[整数 长度 = 0]", "...",
              "函数 回调", "整数/文本 进程" for one of several kinds); "@" takes the descriptors
              of the editor hint table; "()" or an empty cell means a call without arguments;
              "-" means no call form (the syntax is the name).
  example:    Z++ lines separated by "\\n"; empty means "build one from the syntax".
  explanations: "名称: 说明" texts separated by " ; ", one per parameter; empty means "derive
              them from the descriptors".
"""

import argparse
import glob
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
ROOT = os.path.dirname(os.path.dirname(HERE))
OUTPUT = os.path.join(ROOT, "resources", "commands", "builtin_commands.json")
# Name lists and tables of the language that the content test checks the catalogue against; the
# generator reads the same files so that the two can never disagree.
REFERENCE = os.path.join(ROOT, "tests", "library", "data", "catalogue_content")
# The translator's name tables: the catalogue names the runtime function a command calls from
# the same files the translator is built with.
TRANSLATOR_TABLES = os.path.join(ROOT, "resources", "compiler")

# The words a syntax line may put before a parameter name; the pre-generation checks and the
# support-library reader understand these and nothing else (a callback is typed 函数). A
# parameter that takes one of several kinds names them joined by "/" ("整数/文本"): the checks
# accept an argument of any of them.
TYPE_WORDS = ["文本", "整数", "小数", "通用", "句柄", "数组", "逻辑", "双浮点", "单浮点", "长整数",
              "字节集", "日期时间", "函数"]


def is_type_word(ptype):
    return all(word in TYPE_WORDS for word in ptype.split("/"))


RECORD_KEYS = ["name", "category", "description", "syntax", "returnType", "example", "note",
               "parameters", "cppFunction", "aliases", "type"]


class TableError(Exception):
    pass


def read_rows(path, min_cols, max_cols=None):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("# "):
                continue
            cells = line.split("\t")
            if len(cells) < min_cols or (max_cols is not None and len(cells) > max_cols):
                raise TableError("%s:%d: expected %d..%s columns, got %d" % (
                    os.path.relpath(path, ROOT), number, min_cols, max_cols, len(cells)))
            rows.append((number, cells))
    return rows


def split_list(text):
    text = text.strip()
    if not text:
        return []
    return [piece.strip() for piece in text.split(" ; ")]


def unescape_lines(text):
    return text.replace("\\n", "\n").replace("\\t", "\t")


# ---------------------------------------------------------------------------------------------
# Parameters


def parse_descriptor(desc):
    """Returns (type, name, default, optional, variadic) of one descriptor."""
    d = desc.strip()
    if d.startswith("..."):
        return (None, None, None, False, True)
    optional = d.startswith("[") and d.endswith("]")
    if optional:
        d = d[1:-1].strip()
    if d.startswith("..."):
        return (None, None, None, True, True)
    default = None
    if " = " in d:
        d, default = d.split(" = ", 1)
        d, default = d.strip(), default.strip()
    if " " not in d:
        raise TableError("descriptor without a type word: %r" % desc)
    ptype, name = d.split(" ", 1)
    return (ptype, name.strip(), default, optional, False)


def check_descriptor(desc, where):
    ptype, name, default, optional, variadic = parse_descriptor(desc)
    if variadic:
        return
    if not is_type_word(ptype):
        raise TableError("%s: type word %r is not one the syntax readers know" % (where, ptype))
    bad = set("()（），,[]; ") & set(name)
    if bad:
        raise TableError("%s: parameter name %r holds %r" % (where, name, "".join(sorted(bad))))
    if default is not None and (set("()[],") & set(default)):
        raise TableError("%s: default %r holds brackets or a comma" % (where, default))


TYPE_TEXT = {
    "文本": "文本", "整数": "整数", "小数": "小数", "通用": "任意类型的值", "句柄": "窗口或组件句柄",
    "数组": "数组", "逻辑": "逻辑值（真或假）", "双浮点": "双精度小数", "单浮点": "单精度小数",
    "长整数": "长整数", "字节集": "字节集", "日期时间": "日期时间文本", "函数": "回调函数名",
}


def load_meanings():
    meanings = {}
    for _, cells in read_rows(os.path.join(DATA, "param_meanings.tsv"), 2, 2):
        meanings[cells[0]] = cells[1]
    return meanings


MEANINGS = None


def meaning_of(name):
    global MEANINGS
    if MEANINGS is None:
        MEANINGS = load_meanings()
    return MEANINGS.get(name, "")


def explain(desc):
    ptype, name, default, optional, variadic = parse_descriptor(desc)
    if variadic:
        return None
    text = "或".join(TYPE_TEXT.get(word, word) for word in ptype.split("/"))
    if meaning_of(name):
        text += "，" + meaning_of(name)
    if default is not None:
        return "%s: %s，可省略，省略时为 %s" % (name, text, default)
    if optional:
        return "%s: %s，可省略" % (name, text)
    return "%s: %s" % (name, text)


SAMPLE_BY_NAME = [
    (re.compile("文件路径|文件名|源文件|源路径"), '"数据.txt"'),
    (re.compile("目标路径|新路径|保存路径"), '"备份.txt"'),
    (re.compile("目录|文件夹"), '"数据"'),
    (re.compile("路径"), '"数据.txt"'),
    (re.compile("URL|网址|地址"), '"https://example.com"'),
    (re.compile("进程名"), '"notepad.exe"'),
    (re.compile("标题"), '"提示"'),
    (re.compile("分隔符"), '","'),
    (re.compile("格式"), '"YYYY-MM-DD"'),
    (re.compile("日期|时间"), '"2024-05-01 08:30:00"'),
    (re.compile("节名"), '"设置"'),
    (re.compile("键名"), '"字号"'),
    (re.compile("JSON"), '"{\\"a\\": 1}"'),
]


def sample_value(desc):
    ptype, name, default, optional, variadic = parse_descriptor(desc)
    ptype = ptype.split("/")[0]  # of several kinds, the first is shown
    if ptype == "函数":
        return "&处理函数"
    if ptype in ("文本", "日期时间"):
        for pattern, value in SAMPLE_BY_NAME:
            if pattern.search(name):
                return value
        return '"你好"'
    if ptype in ("整数", "长整数"):
        return "1"
    if ptype in ("小数", "双浮点", "单浮点"):
        return "2.5"
    if ptype == "逻辑":
        return "真"
    if ptype == "数组":
        return "数据"
    if ptype == "字节集":
        return "字节"
    if ptype == "句柄":
        return "取前台窗口()"
    return '"示例"'


DECL_TYPE = {"整数": "整数", "长整数": "长整数", "小数": "小数", "双浮点": "小数", "单浮点": "小数",
             "文本": "文本", "逻辑": "逻辑", "数组": "数组", "字节集": "字节集"}


def base_return(return_type):
    return return_type.split(":", 1)[0].strip()


def build_example(name, descriptors, return_type):
    needed = [d for d in descriptors if not parse_descriptor(d)[4] and not parse_descriptor(d)[3]]
    args = ", ".join(sample_value(d) for d in needed)
    lines = []
    uses = " ".join(needed)
    if re.search(r"数组 ", uses):
        lines.append("数组 数据 = {3, 1, 2}")
    if re.search(r"字节集 ", uses):
        lines.append('字节集 字节 = 文本到字节集("abc")')
    call = "%s(%s)" % (name, args)
    rtype = base_return(return_type)
    if rtype in ("", "无"):
        lines.append(call)
    else:
        decl = DECL_TYPE.get(rtype, "变量")
        lines.append("%s 结果 = %s" % (decl, call))
        lines.append("输出(结果)")
    return "\n".join(lines)


# ---------------------------------------------------------------------------------------------
# Loading the tables


def load_categories():
    order = []
    for _, cells in read_rows(os.path.join(REFERENCE, "categories.tsv"), 3, 3):
        order.append(cells[0])
    return order


def load_map(folder, filename):
    result = {}
    for _, cells in read_rows(os.path.join(folder, filename), 2, 2):
        result[cells[0]] = cells[1]
    return result


def load_hints():
    hints = {}
    for _, cells in read_rows(os.path.join(DATA, "param_hints.tsv"), 1):
        hints[cells[0]] = [c for c in cells[1:] if c]
    return hints


def runtime_function(name, name_table, aliases):
    # The translator tries the name itself, then the canonical word of an alternative name.
    # Only commands ask: a name in capitals (ZQ_MD5, ZQ_CRC32) is a function as well.
    value = name_table.get(name) or name_table.get(aliases.get(name, ""), "")
    return value if re.fullmatch(r"ZQ_\w+", value) else ""


HINT_TYPES = {"常量": "整数", "数值": "小数", "组件": "句柄", "窗口": "通用", "变量": "通用",
              "对象": "通用", "二维数组": "数组", "三维数组": "数组", "文本/常量": "文本"}


def normalize_hint(hint, where):
    """Turns one editor hint descriptor into a syntax descriptor and its explanation.

    The hints carry notes in parentheses or behind a full-width comma and defaults that hold
    commas or brackets; the syntax readers split at those characters, so the notes and such
    defaults move into the explanation and the syntax keeps the plain form.
    """
    h = hint.strip()
    tail = ""
    if h.startswith("[") and "]" in h and not h.endswith("]"):
        cut = h.rindex("]")
        h, tail = h[:cut + 1], h[cut + 1:].lstrip("，, ")
    if h.startswith("&"):
        return "函数 回调", "回调: 回调函数名，写作 &函数名"
    if "..." in h:
        return "...", None
    optional = h.startswith("[") and h.endswith("]")
    if optional:
        h = h[1:-1].strip()
    h = h.replace('\\"', '"')
    notes = [tail] if tail else []
    paren = re.search(r"[(（][^)）]*[)）]", h)
    comma = h.find("，")
    if comma >= 0 and not (paren and paren.start() < comma < paren.end()):
        h, note = h[:comma], h[comma + 1:]
        notes.insert(0, note.strip())
    if " " not in h:
        raise TableError("%s: hint %r has no type word" % (where, hint))
    ptype, rest = h.split(" ", 1)
    default = None
    if " = " in rest:
        rest, default = rest.split(" = ", 1)
    note_match = re.search(r"[(（](.*)[)）]\s*$", rest)
    if note_match:
        notes.insert(0, note_match.group(1))
        rest = rest[:note_match.start()]
    name = rest.strip()
    if default is not None:
        default = default.strip()
        m = re.match(r'^("[^"]*"|[^\s(（]+)\s*(.*)$', default)
        if m and m.group(2):
            default, extra = m.group(1), m.group(2).strip()
            extra = re.sub(r"^[(（](.*)[)）]$", r"\1", extra)
            notes.append(extra)
    if "/" in ptype or "或" in ptype:
        stype = HINT_TYPES.get(ptype, "通用")
    else:
        stype = HINT_TYPES.get(ptype, ptype)
    shown = default
    if default is not None and set("()[],（），") & set(default):
        default = None  # kept in the explanation only
    text = TYPE_TEXT.get(ptype, ptype)
    if ptype == "常量":
        text = "常量"
    parts = [text] + ([meaning_of(name)] if meaning_of(name) else []) + [n for n in notes if n]
    if optional:
        parts.append("可省略" if shown is None else "可省略，省略时为 %s" % shown)
    desc = stype + " " + name + ("" if default is None else " = " + default)
    if optional:
        desc = "[" + desc + "]"
    return desc, "%s: %s" % (name, "，".join(parts))


def make_command(name, category, params, return_type, description, example, explanations,
                 where, name_table, aliases, hints):
    hinted = []
    if params == "@":
        if name not in hints:
            raise TableError("%s: %s has no editor hint to take the parameters from" % (where, name))
        pairs = [normalize_hint(h, where) for h in hints[name]]
        descriptors = [d for d, _ in pairs]
        hinted = [t for _, t in pairs if t]
    elif params in ("-",):
        descriptors = None
    elif params in ("", "()"):
        descriptors = []
    else:
        descriptors = split_list(params)
    record = {"name": name, "category": category, "description": description,
              "returnType": return_type}
    if descriptors is None:
        record["syntax"] = name
    else:
        for d in descriptors:
            check_descriptor(d, "%s: %s" % (where, name))
        record["syntax"] = "%s(%s)" % (name, ", ".join(descriptors))
    if example:
        record["example"] = unescape_lines(example)
    elif descriptors is not None:
        record["example"] = build_example(name, descriptors, return_type)
    else:
        record["example"] = name
    if descriptors:
        texts = split_list(explanations) if explanations else hinted
        if not texts:
            texts = [t for t in (explain(d) for d in descriptors) if t]
        record["parameters"] = texts
    cpp = runtime_function(name, name_table, aliases)
    if cpp:
        record["cppFunction"] = cpp
    return record


def load_commands(name_table, aliases, hints):
    records = []
    for path in sorted(glob.glob(os.path.join(DATA, "commands", "*.tsv"))):
        for number, cells in read_rows(path, 5, 7):
            cells += [""] * (7 - len(cells))
            name, category, params, rtype, desc, example, explanations = cells
            where = "%s:%d" % (os.path.relpath(path, ROOT), number)
            records.append(make_command(name, category, params, rtype, desc, example,
                                        explanations, where, name_table, aliases, hints))
    return records


def load_keywords():
    records = []
    for _, cells in read_rows(os.path.join(DATA, "keywords.tsv"), 6, 6):
        name, category, syntax, rtype, desc, example = cells
        records.append({"name": name, "category": category, "description": desc,
                        "syntax": unescape_lines(syntax), "returnType": rtype,
                        "example": unescape_lines(example)})
    return records


CONSTANT_CATEGORY = "基础支持库-系统常量"


def constant_rows():
    """Rows of data/constants.tsv plus the regular families of key constants."""
    rows = []
    for _, cells in read_rows(os.path.join(DATA, "constants.tsv"), 3, 4):
        cells += [""] * (4 - len(cells))
        rows.append(tuple(cells))
    for digit in range(10):
        rows.append(("#键%d" % digit, "整数", "数字键 %d 的虚拟键码（0x%02X），用于按键判断和模拟按键。"
                     % (digit, 0x30 + digit), ""))
    for letter in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
        rows.append(("#键" + letter, "整数", "字母键 %s 的虚拟键码（0x%02X），用于按键判断和模拟按键。"
                     % (letter, ord(letter)), ""))
    for n in range(1, 13):
        rows.append(("#F%d" % n, "整数", "功能键 F%d 的虚拟键码。" % n, ""))
    for digit in range(10):
        rows.append(("#小键盘%d" % digit, "整数", "数字小键盘上数字键 %d 的虚拟键码。" % digit, ""))
    return rows


def load_constants():
    records = []
    for name, rtype, desc, example in constant_rows():
        record = {"name": name, "category": CONSTANT_CATEGORY, "description": desc,
                  "syntax": name, "returnType": rtype,
                  "example": unescape_lines(example) if example else "输出(%s)" % name,
                  "type": "constant"}
        records.append(record)
    return records


# ---------------------------------------------------------------------------------------------
# Component members and events

# The object name the examples use for a component of each type: the designer's first name for
# it, and 主窗口 for the main window.
COMPONENT_OBJECTS = {
    "窗口": "主窗口", "按钮": "按钮1", "标签": "标签1", "文本框": "文本框1", "多行文本框": "多行文本框1",
    "富文本框": "富文本框1", "超级文本框": "超级文本框1", "复选框": "复选框1", "单选框": "单选框1",
    "下拉框": "下拉框1", "列表框": "列表框1", "进度条": "进度条1", "滑块": "滑块1", "分组框": "分组框1",
    "面板": "面板1", "画布": "画布1", "图片框": "图片框1", "树形视图": "树形视图1",
    "列表视图": "列表视图1", "选项卡": "选项卡1", "日期选择器": "日期选择器1",
    "时间选择器": "时间选择器1",
}

# Component types whose events the panel shows as a branch of their own.
EVENT_BRANCH = {"列表视图", "树形视图", "选项卡"}

# Window methods are written with their call suffix, as the window's own menu of methods shows.
SUFFIXED_TYPES = {"窗口"}

PROPERTY_SAMPLE = {"文本": '"示例"', "整数": "0", "小数": "0.5", "逻辑": "真", "通用": '"示例"'}

# Values the property examples assign, chosen by what the property's name says it holds.
PROPERTY_SAMPLE_BY_NAME = [
    (re.compile("颜色|色$"), "#蓝色"),
    (re.compile("字体名称"), '"微软雅黑"'),
    (re.compile("字体大小"), "12"),
    (re.compile("图片|图标"), '"图片.png"'),
    (re.compile("透明度"), "80"),
    (re.compile("^(左边|顶边|宽度|高度)$|宽度|高度|长度|最大值|步长|间隔"), "100"),
    (re.compile("日期"), '"2024-05-01"'),
    (re.compile("^时间$"), '"08:30:00"'),
]


def property_sample(member, value_type):
    if value_type in ("整数", "文本"):
        for pattern, sample in PROPERTY_SAMPLE_BY_NAME:
            # A number is never a file name (图标宽度 is a size).
            if pattern.search(member) and not (value_type == "整数" and sample.startswith('"')):
                return sample
    return PROPERTY_SAMPLE.get(value_type, "0")


def load_member_table(filename):
    table = {}
    for number, cells in read_rows(os.path.join(DATA, filename), 5, 7):
        cells += [""] * (7 - len(cells))
        table[cells[0]] = cells + [number]
    return table


# Methods whose runtime loader the translator fills from the default-argument table
# (resources/compiler/default_arguments.tsv, the handle first): that table decides the defaults
# their syntax documents, and a default written in members.tsv must agree with it.
MEMBER_FUNCTIONS = {"急速插入": "ZQ_ListView_ImportDelimitedFile",
                    "虚拟加载": "ZQ_ListView_VirtualLoad",
                    "导入csv": "ZQ_ListView_ImportCsv"}
_DEFAULT_ARGUMENTS = None


def default_arguments():
    global _DEFAULT_ARGUMENTS
    if _DEFAULT_ARGUMENTS is None:
        _DEFAULT_ARGUMENTS = {}
        for _, cells in read_rows(os.path.join(TRANSLATOR_TABLES, "default_arguments.tsv"), 1):
            _DEFAULT_ARGUMENTS[cells[0]] = cells[1:]
    return _DEFAULT_ARGUMENTS


def zpp_default(cpp):
    """The Z++ text of a C++ default, or None for an empty text (written without a default)."""
    if cpp == "false":
        return "假"
    if cpp == "true":
        return "真"
    if re.fullmatch(r"-?\d+", cpp):
        return cpp
    quoted = re.fullmatch(r'L"(.*)"', cpp)
    if quoted:
        return '"%s"' % quoted.group(1)
    if cpp == "std::wstring()":
        return None
    raise TableError("no Z++ form for the default %r" % cpp)


def member_defaults(member, descriptors):
    function = MEMBER_FUNCTIONS.get(member)
    if not function:
        return descriptors
    table = default_arguments().get(function)
    if table is None:
        raise TableError("%s: no row for %s in default_arguments.tsv" % (member, function))
    out = []
    for i, d in enumerate(descriptors):
        ptype, name, default, optional, _ = parse_descriptor(d)
        cpp = table[i + 1] if i + 1 < len(table) else "-"
        if not optional or cpp == "-":
            out.append(d)
            continue
        z = zpp_default(cpp)
        if default is not None and default != z:
            raise TableError("%s: %s defaults to %s in default_arguments.tsv, not %s"
                             % (member, name, z, default))
        out.append("[%s %s = %s]" % (ptype, name, z) if z is not None else "[%s %s]" % (ptype, name))
    return out


def member_record(ctype, obj, member, row):
    if row is None:
        raise TableError("no description for the member %s.%s" % (ctype, member))
    _, kind, vtype, params, desc, example, explanations, _ = row
    bare = member[:-2] if member.endswith("()") else member
    desc = desc.replace("{组件}", ctype)
    record = {"category": "组件类/" + ctype, "description": desc}
    if kind == "属性":
        record["name"] = "%s.%s" % (ctype, bare)
        value = vtype.split(":", 1)[0]
        record["syntax"] = "%s.%s\n%s.%s = %s值" % (obj, bare, obj, bare, value)
        record["returnType"] = vtype
        record["example"] = unescape_lines(example.replace("{对象}", obj)) if example else \
            "%s.%s = %s\n输出(%s.%s)" % (obj, bare, property_sample(bare, value), obj, bare)
        return record
    if kind == "只读":
        record["name"] = "%s.%s" % (ctype, bare)
        record["syntax"] = "%s.%s" % (obj, bare)
        record["returnType"] = vtype
        record["example"] = unescape_lines(example.replace("{对象}", obj)) if example else \
            "输出(%s.%s)" % (obj, bare)
        return record
    if kind != "方法":
        raise TableError("member kind %r of %s is not 属性, 只读 or 方法" % (kind, member))
    descriptors = split_list(params) if params not in ("", "()") else []
    descriptors = member_defaults(bare, descriptors)
    for d in descriptors:
        check_descriptor(d, "%s.%s" % (ctype, member))
    suffix = "()" if (ctype in SUFFIXED_TYPES or member.endswith("()")) else ""
    record["name"] = "%s.%s%s" % (ctype, bare, suffix)
    record["syntax"] = "%s.%s(%s)" % (obj, bare, ", ".join(descriptors))
    record["returnType"] = vtype or "无"
    if example:
        record["example"] = unescape_lines(example.replace("{对象}", obj))
    else:
        args = ", ".join(sample_value(d) for d in descriptors
                         if not parse_descriptor(d)[3] and not parse_descriptor(d)[4])
        call = "%s.%s(%s)" % (obj, bare, args)
        rtype = base_return(record["returnType"])
        record["example"] = call if rtype in ("", "无") else \
            "%s 结果 = %s\n输出(结果)" % (DECL_TYPE.get(rtype, "变量"), call)
    if descriptors:
        texts = split_list(explanations) if explanations else []
        record["parameters"] = texts or [t for t in (explain(d) for d in descriptors) if t]
    return record


def event_record(ctype, obj, event, row):
    if row is None:
        raise TableError("no description for the event %s.%s" % (ctype, event))
    _, _, result, params, desc, example, explanations, _ = row
    descriptors = split_list(params) if params not in ("", "()") else []
    for d in descriptors:
        check_descriptor(d, "%s.%s" % (ctype, event))
    category = "组件类/%s/事件" % ctype if ctype in EVENT_BRANCH else "组件类/" + ctype
    # A handler that can veto the event returns a logical value, written before its name.
    veto = result not in ("", "无")
    head = "函数 %s.%s(%s)%s" % (obj, event, ", ".join(descriptors), " " + result if veto else "")
    record = {"name": "%s.%s" % (ctype, event), "category": category,
              "description": desc.replace("{组件}", ctype), "syntax": head,
              "returnType": result if veto else "无"}
    body = '    输出("%s：%s")' % (obj, event)
    if veto:
        body += "\n    返回 真"
    record["example"] = unescape_lines(example.replace("{对象}", obj)) if example else \
        "%s {\n%s\n}" % (head, body)
    if descriptors:
        texts = split_list(explanations) if explanations else []
        record["parameters"] = texts or [t for t in (explain(d) for d in descriptors) if t]
    return record


def load_component_names():
    """Yields (Chinese type name, member names, event names) per component type."""
    for _, cells in read_rows(os.path.join(REFERENCE, "component_members.tsv"), 2):
        marker = cells.index("|")
        yield cells[0], cells[1:marker], [c for c in cells[marker + 1:] if c]


def load_components():
    members = load_member_table("members.tsv")
    overrides = load_member_table("member_overrides.tsv")
    events = load_member_table("events.tsv")
    event_overrides = load_member_table("event_overrides.tsv")
    records = []
    for ctype, member_names, own_events in load_component_names():
        obj = COMPONENT_OBJECTS[ctype]
        for member in member_names:
            if member in own_events and ctype not in SUFFIXED_TYPES:
                continue  # the event record documents this name
            row = overrides.get("%s.%s" % (ctype, member)) or members.get(member)
            records.append(member_record(ctype, obj, member, row))
        for event in own_events:
            row = event_overrides.get("%s.%s" % (ctype, event)) or events.get(event)
            records.append(event_record(ctype, obj, event, row))
    return records


# ---------------------------------------------------------------------------------------------
# Assembly


def ordered(record):
    out = {}
    for key in RECORD_KEYS:
        if key in record and record[key] not in ("", [], None):
            out[key] = record[key]
    return out


def build():
    order = load_categories()
    name_table = load_map(TRANSLATOR_TABLES, "name_table.tsv")
    aliases = load_map(TRANSLATOR_TABLES, "command_aliases.tsv")
    hints = load_hints()
    records = load_keywords() + load_commands(name_table, aliases, hints) + load_constants() \
        + load_components()
    seeds = json.load(open(os.path.join(DATA, "seed_records.json"), encoding="utf-8"))
    by_name = {r["name"]: r for r in seeds}
    merged = []
    seen = set()
    for record in records:
        if record["name"] in seen:
            raise TableError("the name %s is written twice" % record["name"])
        seen.add(record["name"])
        merged.append(by_name.pop(record["name"], record))
    merged += list(by_name.values())
    for record in merged:
        if not record.get("description", "").strip():
            raise TableError("%s has no description" % record["name"])

    def position(record):
        category = record["category"]
        return order.index(category) if category in order else len(order)

    indexed = sorted(enumerate(merged), key=lambda pair: (position(pair[1]),
                                                          pair[1]["category"], pair[0]))
    document = {"version": "1.0.0", "description": "Zelqora 内置命令库",
                "commands": [ordered(r) for _, r in indexed]}
    return json.dumps(document, ensure_ascii=False, indent=2) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="only compare with the file")
    parser.add_argument("--output", default=OUTPUT)
    args = parser.parse_args()
    try:
        text = build()
    except TableError as error:
        print("generate_catalogue: %s" % error, file=sys.stderr)
        return 2
    if args.check:
        current = open(args.output, encoding="utf-8").read() if os.path.exists(args.output) else ""
        if current != text:
            print("generate_catalogue: %s is not up to date" % args.output, file=sys.stderr)
            return 1
        return 0
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    count = len(json.loads(text)["commands"])
    print("generate_catalogue: wrote %d records to %s" % (count, os.path.relpath(args.output, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
