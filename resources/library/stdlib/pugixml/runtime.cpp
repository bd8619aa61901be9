// Runtime of the pugixml support library (XML支持库), built on MSXML 6 (COM), which Windows and
// wine both provide: documents and nodes behind integer handles, XPath 1.0 node-set queries
// through selectNodes (in a form wine's engine reads for names in any script), nodes added and
// removed, and text and files written by a serialiser of our own (indentation, declaration,
// UTF-8 with or without BOM, or GBK).
//
// Documents never reach outside themselves: DTDs are prohibited and external resources are not
// resolved, and a text whose prolog holds a document type declaration is refused before MSXML
// sees it (wine's MSXML does not honour every one of the switches). The declaration is read and
// written here, as MSXML treats it differently for texts and files. Handles belong to the
// thread that made them (COM apartments). Failures leave their reason in XML_取错误信息.

#include <msxml2.h>

namespace {

// The interface IDs, here because MinGW's msxml2.h declares them without a library to define them.
const GUID ZQ_IID_XMLDOMDocument
    = {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const GUID ZQ_IID_XMLDOMElement
    = {0x2933BF86, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};
const GUID ZQ_IID_XMLDOMDocument2
    = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

struct ZQ_XmlDeclaration
{
    std::wstring version = L"1.0";
    std::wstring encoding;
    std::wstring standalone;
};

struct ZQ_XmlHandle
{
    IXMLDOMNode *node = nullptr;
    bool document = false;
    ZQ_XmlDeclaration declaration;
};

thread_local std::wstring ZQ_XML_Error;
thread_local bool ZQ_XML_ComReady = false;
std::map<int, ZQ_XmlHandle> ZQ_XML_Handles;
int ZQ_XML_NextHandle = 1;

bool ZQ_XML_Fail(const std::wstring &message)
{
    ZQ_XML_Error = message;
    OutputDebugStringW((L"XML支持库: " + message + L"\n").c_str());
    return false;
}

std::wstring ZQ_XML_FromBstr(BSTR text)
{
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
}

// A new MSXML 6 document with the safe settings.
IXMLDOMDocument2 *ZQ_XML_CreateDocument(bool keepWhitespace)
{
    if (!ZQ_XML_ComReady) {
        const HRESULT hr = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        ZQ_XML_ComReady = SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
    }
    CLSID clsid;
    IXMLDOMDocument2 *document = nullptr;
    if (FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &clsid))
        || FAILED(CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, ZQ_IID_XMLDOMDocument2,
                                   reinterpret_cast<void **>(&document)))) {
        ZQ_XML_Fail(L"无法创建 MSXML 6 文档（系统缺少 msxml6）");
        return nullptr;
    }
    document->put_async(VARIANT_FALSE);
    document->put_validateOnParse(VARIANT_FALSE);
    document->put_resolveExternals(VARIANT_FALSE);
    document->put_preserveWhiteSpace(keepWhitespace ? VARIANT_TRUE : VARIANT_FALSE);
    VARIANT on;
    VariantInit(&on);
    on.vt = VT_BOOL;
    on.boolVal = VARIANT_TRUE;
    VARIANT off = on;
    off.boolVal = VARIANT_FALSE;
    BSTR name = SysAllocString(L"ProhibitDTD");
    document->setProperty(name, on);
    SysFreeString(name);
    name = SysAllocString(L"AllowDocumentFunction");
    document->setProperty(name, off);
    SysFreeString(name);
    name = SysAllocString(L"SelectionLanguage");
    VARIANT xpath;
    VariantInit(&xpath);
    xpath.vt = VT_BSTR;
    xpath.bstrVal = SysAllocString(L"XPath");
    document->setProperty(name, xpath);
    VariantClear(&xpath);
    SysFreeString(name);
    return document;
}

// An XML name (letters, digits, "_", "-", ".", ":" and every character beyond ASCII; no digit,
// "-" or "." first). MSXML under wine takes any name, and a file with a bad one never reads back.
bool ZQ_XML_ValidName(const std::wstring &name)
{
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const wchar_t c = name[i];
        const bool start = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'
            || c == L':' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
        const bool more = (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == 0xB7;
        if (!start && (i == 0 || !more))
            return false;
    }
    return true;
}

int ZQ_XML_Add(IXMLDOMNode *node, bool document, const ZQ_XmlDeclaration &declaration = {})
{
    ZQ_XmlHandle handle;
    handle.node = node;
    handle.document = document;
    handle.declaration = declaration;
    const int id = ZQ_XML_NextHandle++;
    ZQ_XML_Handles[id] = handle;
    return id;
}

ZQ_XmlHandle *ZQ_XML_Find(int handle)
{
    const auto it = ZQ_XML_Handles.find(handle);
    if (it == ZQ_XML_Handles.end()) {
        ZQ_XML_Fail(L"无效的 XML 句柄 " + std::to_wstring(handle));
        return nullptr;
    }
    return &it->second;
}

// The value of a pseudo-attribute of the declaration's text.
std::wstring ZQ_XML_PseudoAttribute(const std::wstring &text, const std::wstring &name)
{
    size_t at = 0;
    while ((at = text.find(name, at)) != std::wstring::npos) {
        size_t p = at + name.size();
        while (p < text.size() && iswspace(text[p]))
            ++p;
        if (p < text.size() && text[p] == L'=' && (at == 0 || iswspace(text[at - 1]))) {
            ++p;
            while (p < text.size() && iswspace(text[p]))
                ++p;
            if (p < text.size() && (text[p] == L'"' || text[p] == L'\'')) {
                const size_t close = text.find(text[p], p + 1);
                if (close != std::wstring::npos)
                    return text.substr(p + 1, close - p - 1);
            }
        }
        at += name.size();
    }
    return std::wstring();
}

// Takes the declaration off the text, and refuses a prolog with a document type declaration
// (internal subsets and external entities both come with one).
bool ZQ_XML_Prolog(std::wstring &text, ZQ_XmlDeclaration &declaration)
{
    size_t p = 0;
    if (!text.empty() && text[0] == 0xFEFF)
        p = 1;
    if (text.compare(p, 5, L"<?xml") == 0 && p + 5 < text.size() && iswspace(text[p + 5])) {
        const size_t end = text.find(L"?>", p);
        if (end == std::wstring::npos)
            return ZQ_XML_Fail(L"XML 解析失败：XML 声明没有结束");
        const std::wstring body = text.substr(p + 5, end - p - 5);
        const std::wstring version = ZQ_XML_PseudoAttribute(body, L"version");
        if (!version.empty())
            declaration.version = version;
        declaration.encoding = ZQ_XML_PseudoAttribute(body, L"encoding");
        declaration.standalone = ZQ_XML_PseudoAttribute(body, L"standalone");
        // Blanked rather than cut, so that MSXML's lines and columns stay those of the text.
        for (size_t i = 0; i < end + 2; ++i) {
            if (text[i] != L'\n' && text[i] != L'\r')
                text[i] = L' ';
        }
    } else if (p) {
        text[0] = L' ';
    }
    size_t q = 0;
    for (;;) {
        while (q < text.size() && iswspace(text[q]))
            ++q;
        if (text.compare(q, 4, L"<!--") == 0) {
            const size_t end = text.find(L"-->", q + 4);
            if (end == std::wstring::npos)
                return true; // MSXML reports the open comment
            q = end + 3;
        } else if (text.compare(q, 2, L"<?") == 0) {
            const size_t end = text.find(L"?>", q + 2);
            if (end == std::wstring::npos)
                return true;
            q = end + 2;
        } else {
            break;
        }
    }
    if (text.compare(q, 9, L"<!DOCTYPE") == 0)
        return ZQ_XML_Fail(
            L"XML 文档含有文档类型声明（DTD），为安全起见不予解析：DTD 与外部实体被禁止");
    return true;
}

int ZQ_XML_Load(std::wstring text, int options)
{
    ZQ_XmlDeclaration declaration;
    if (!ZQ_XML_Prolog(text, declaration))
        return 0;
    IXMLDOMDocument2 *document = ZQ_XML_CreateDocument(options == 0);
    if (!document)
        return 0;
    BSTR source = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    VARIANT_BOOL loaded = VARIANT_FALSE;
    const HRESULT hr = document->loadXML(source, &loaded);
    SysFreeString(source);
    if (FAILED(hr) || loaded != VARIANT_TRUE) {
        std::wstring message = L"XML 解析失败";
        IXMLDOMParseError *error = nullptr;
        if (SUCCEEDED(document->get_parseError(&error)) && error) {
            long line = 0;
            long column = 0;
            BSTR reason = nullptr;
            error->get_line(&line);
            error->get_linepos(&column);
            error->get_reason(&reason);
            std::wstring why = ZQ_XML_FromBstr(reason);
            while (!why.empty() && iswspace(why.back()))
                why.pop_back();
            // Wine's MSXML gives no position (line 0).
            if (line > 0)
                message += L"：第 " + std::to_wstring(line) + L" 行第 " + std::to_wstring(column)
                    + L" 列";
            if (!why.empty())
                message += L"：" + why;
            error->Release();
        }
        document->Release();
        return ZQ_XML_Fail(message), 0;
    }
    ZQ_XML_Error.clear();
    return ZQ_XML_Add(document, true, declaration);
}

void ZQ_XML_Escape(std::wstring &out, const std::wstring &text, bool attribute)
{
    for (wchar_t c : text) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'"':
            out += attribute ? L"&quot;" : L"\"";
            break;
        case L'\n':
            out += attribute ? L"&#10;" : L"\n";
            break;
        case L'\r':
            out += L"&#13;";
            break;
        case L'\t':
            out += attribute ? L"&#9;" : L"\t";
            break;
        default:
            out += c;
        }
    }
}

std::wstring ZQ_XML_NodeName(IXMLDOMNode *node)
{
    BSTR name = nullptr;
    node->get_nodeName(&name);
    return ZQ_XML_FromBstr(name);
}

std::wstring ZQ_XML_NodeText(IXMLDOMNode *node)
{
    BSTR text = nullptr;
    node->get_text(&text);
    return ZQ_XML_FromBstr(text);
}

std::wstring ZQ_XML_NodeValue(IXMLDOMNode *node)
{
    VARIANT value;
    VariantInit(&value);
    node->get_nodeValue(&value);
    std::wstring out = value.vt == VT_BSTR && value.bstrVal
        ? std::wstring(value.bstrVal, SysStringLen(value.bstrVal))
        : std::wstring();
    VariantClear(&value);
    return out;
}

std::vector<IXMLDOMNode *> ZQ_XML_ChildNodes(IXMLDOMNode *node)
{
    std::vector<IXMLDOMNode *> children;
    IXMLDOMNodeList *list = nullptr;
    if (FAILED(node->get_childNodes(&list)) || !list)
        return children;
    long length = 0;
    list->get_length(&length);
    for (long i = 0; i < length; ++i) {
        IXMLDOMNode *child = nullptr;
        if (SUCCEEDED(list->get_item(i, &child)) && child)
            children.push_back(child);
    }
    list->Release();
    return children;
}

void ZQ_XML_ReleaseAll(std::vector<IXMLDOMNode *> &nodes)
{
    for (IXMLDOMNode *node : nodes)
        node->Release();
    nodes.clear();
}

struct ZQ_XmlStyle
{
    bool pretty = true;
    std::wstring indent = L"\t";
};

void ZQ_XML_Line(std::wstring &out, const ZQ_XmlStyle &style, int depth)
{
    if (!style.pretty)
        return;
    if (!out.empty())
        out += L"\n";
    for (int i = 0; i < depth; ++i)
        out += style.indent;
}

void ZQ_XML_Write(std::wstring &out, IXMLDOMNode *node, const ZQ_XmlStyle &style, int depth)
{
    DOMNodeType type = NODE_INVALID;
    node->get_nodeType(&type);
    switch (type) {
    case NODE_ELEMENT: {
        ZQ_XML_Line(out, style, depth);
        const std::wstring name = ZQ_XML_NodeName(node);
        out += L"<" + name;
        IXMLDOMNamedNodeMap *attributes = nullptr;
        if (SUCCEEDED(node->get_attributes(&attributes)) && attributes) {
            long count = 0;
            attributes->get_length(&count);
            for (long i = 0; i < count; ++i) {
                IXMLDOMNode *attribute = nullptr;
                if (FAILED(attributes->get_item(i, &attribute)) || !attribute)
                    continue;
                out += L" " + ZQ_XML_NodeName(attribute) + L"=\"";
                ZQ_XML_Escape(out, ZQ_XML_NodeText(attribute), true);
                out += L"\"";
                attribute->Release();
            }
            attributes->Release();
        }
        std::vector<IXMLDOMNode *> children = ZQ_XML_ChildNodes(node);
        if (children.empty()) {
            out += L"/>";
            return;
        }
        out += L">";
        // An element with text among its children is written on one line, its text exact.
        bool mixed = false;
        for (IXMLDOMNode *child : children) {
            DOMNodeType childType = NODE_INVALID;
            child->get_nodeType(&childType);
            mixed = mixed || childType == NODE_TEXT || childType == NODE_CDATA_SECTION;
        }
        ZQ_XmlStyle inner = style;
        inner.pretty = style.pretty && !mixed;
        for (IXMLDOMNode *child : children)
            ZQ_XML_Write(out, child, inner, depth + 1);
        ZQ_XML_ReleaseAll(children);
        if (inner.pretty)
            ZQ_XML_Line(out, style, depth);
        out += L"</" + name + L">";
        return;
    }
    case NODE_TEXT:
        ZQ_XML_Escape(out, ZQ_XML_NodeValue(node), false);
        return;
    case NODE_CDATA_SECTION:
        out += L"<![CDATA[" + ZQ_XML_NodeValue(node) + L"]]>";
        return;
    case NODE_COMMENT:
        ZQ_XML_Line(out, style, depth);
        out += L"<!--" + ZQ_XML_NodeValue(node) + L"-->";
        return;
    case NODE_PROCESSING_INSTRUCTION: {
        const std::wstring target = ZQ_XML_NodeName(node);
        if (target == L"xml")
            return; // the declaration is written from the handle
        ZQ_XML_Line(out, style, depth);
        out += L"<?" + target + L" " + ZQ_XML_NodeValue(node) + L"?>";
        return;
    }
    case NODE_DOCUMENT: {
        std::vector<IXMLDOMNode *> children = ZQ_XML_ChildNodes(node);
        for (IXMLDOMNode *child : children)
            ZQ_XML_Write(out, child, style, depth);
        ZQ_XML_ReleaseAll(children);
        return;
    }
    default:
        return;
    }
}

std::wstring ZQ_XML_Serialise(const ZQ_XmlHandle &handle, bool pretty, bool declaration,
                              const std::wstring &indent, bool innerOnly,
                              const std::wstring &encoding)
{
    ZQ_XmlStyle style;
    style.pretty = pretty;
    style.indent = indent;
    std::wstring out;
    if (declaration && handle.document) {
        out = L"<?xml version=\"" + handle.declaration.version + L"\"";
        if (!encoding.empty())
            out += L" encoding=\"" + encoding + L"\"";
        if (!handle.declaration.standalone.empty())
            out += L" standalone=\"" + handle.declaration.standalone + L"\"";
        out += L"?>";
    }
    if (innerOnly) {
        std::vector<IXMLDOMNode *> children = ZQ_XML_ChildNodes(handle.node);
        for (IXMLDOMNode *child : children)
            ZQ_XML_Write(out, child, style, 0);
        ZQ_XML_ReleaseAll(children);
    } else {
        ZQ_XML_Write(out, handle.node, style, 0);
    }
    if (pretty && handle.document)
        out += L"\n";
    return out;
}

// The query as the engine is to read it: a step right after "/" whose name starts beyond ASCII
// is written with its axis, "child::", which it means anyway. Wine's MSXML compiles a path with
// a predicate or a function only when the name after a "/" starts with an ASCII letter: without
// the axis "/根/b[2]" and "/书库/书/text()" are refused as invalid. Literals stay as they are.
std::wstring ZQ_XML_EngineQuery(const std::wstring &xpath)
{
    std::wstring out;
    out.reserve(xpath.size() + 16);
    wchar_t quote = 0;
    for (size_t i = 0; i < xpath.size(); ++i) {
        const wchar_t c = xpath[i];
        out += c;
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == L'\'' || c == L'"') {
            quote = c;
            continue;
        }
        if (c != L'/')
            continue;
        size_t next = i + 1;
        while (next < xpath.size()
               && (xpath[next] == L' ' || xpath[next] == L'\t' || xpath[next] == L'\r'
                   || xpath[next] == L'\n'))
            ++next;
        if (next < xpath.size() && xpath[next] >= 0x80) {
            out.append(xpath, i + 1, next - i - 1);
            out += L"child::";
            i = next - 1;
        }
    }
    return out;
}

IXMLDOMNodeList *ZQ_XML_Select(int handle, const std::wstring &xpath)
{
    ZQ_XmlHandle *entry = ZQ_XML_Find(handle);
    if (!entry)
        return nullptr;
    BSTR query = SysAllocString(ZQ_XML_EngineQuery(xpath).c_str());
    IXMLDOMNodeList *list = nullptr;
    const HRESULT hr = entry->node->selectNodes(query, &list);
    SysFreeString(query);
    if (FAILED(hr) || !list) {
        ZQ_XML_Fail(L"XPath 表达式无效或不是节点集：" + xpath);
        return nullptr;
    }
    ZQ_XML_Error.clear();
    return list;
}

// The text of the first node the query selects; false when it selects none.
bool ZQ_XML_FirstText(int handle, const std::wstring &xpath, std::wstring &text)
{
    IXMLDOMNodeList *list = ZQ_XML_Select(handle, xpath);
    if (!list)
        return false;
    IXMLDOMNode *node = nullptr;
    const bool found = SUCCEEDED(list->get_item(0, &node)) && node;
    if (found) {
        text = ZQ_XML_NodeText(node);
        node->Release();
    }
    list->Release();
    return found;
}

IXMLDOMDocument *ZQ_XML_OwnerDocument(const ZQ_XmlHandle &entry)
{
    IXMLDOMDocument *document = nullptr;
    if (entry.document)
        entry.node->QueryInterface(ZQ_IID_XMLDOMDocument, reinterpret_cast<void **>(&document));
    else
        entry.node->get_ownerDocument(&document);
    return document;
}

bool ZQ_XML_WriteBytes(const std::wstring &path, const std::string &bytes)
{
    const std::wstring temporary = path + L".zqtmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return ZQ_XML_Fail(L"无法写入文件：" + path);
    DWORD written = 0;
    const bool ok = bytes.empty()
        || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL)
            && written == bytes.size());
    CloseHandle(file);
    if (!ok || !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        return ZQ_XML_Fail(L"无法写入文件：" + path);
    }
    return true;
}

} // namespace

// ---- documents ----

int ZQ_XML_NewDocument(const std::wstring &rootName)
{
    if (!ZQ_XML_ValidName(rootName))
        return ZQ_XML_Fail(L"根元素名无效：" + rootName), 0;
    IXMLDOMDocument2 *document = ZQ_XML_CreateDocument(false);
    if (!document)
        return 0;
    BSTR name = SysAllocString(rootName.c_str());
    IXMLDOMElement *root = nullptr;
    const HRESULT hr = document->createElement(name, &root);
    SysFreeString(name);
    IXMLDOMNode *added = nullptr;
    if (FAILED(hr) || !root || FAILED(document->appendChild(root, &added))) {
        if (root)
            root->Release();
        document->Release();
        return ZQ_XML_Fail(L"根元素名无效：" + rootName), 0;
    }
    added->Release();
    root->Release();
    ZQ_XmlDeclaration declaration;
    declaration.encoding = L"UTF-8";
    return ZQ_XML_Add(document, true, declaration);
}

// options: 1 drops text nodes that are only white space, 0 keeps them.
int ZQ_XML_ParseText(const std::wstring &text, int options = 1)
{
    return ZQ_XML_Load(text, options);
}

// encoding: 0 follows the byte-order mark, else the declaration (UTF-8 when it names none);
// 65001 or 936 reads the bytes as UTF-8 or GBK.
int ZQ_XML_LoadFile(const std::wstring &path, int options = 1, int encoding = 0)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return ZQ_XML_Fail(L"无法打开文件：" + path), 0;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart > 512LL * 1024 * 1024) {
        CloseHandle(file);
        return ZQ_XML_Fail(L"文件过大或无法读取：" + path), 0;
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    const bool ok = bytes.empty()
        || (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, NULL)
            && read == bytes.size());
    CloseHandle(file);
    if (!ok)
        return ZQ_XML_Fail(L"读取文件失败：" + path), 0;
    std::wstring text;
    size_t skip = 0;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        text.assign(reinterpret_cast<const wchar_t *>(bytes.data() + 2), (bytes.size() - 2) / 2);
        return ZQ_XML_Load(text, options);
    }
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        skip = 3;
        encoding = 65001;
    }
    if (encoding == 0) {
        const size_t end = bytes.find("?>");
        std::string head = end == std::string::npos ? std::string() : bytes.substr(0, end);
        for (char &c : head)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        encoding = head.compare(0, 5, "<?XML") == 0
                && (head.find("GBK") != std::string::npos
                    || head.find("GB2312") != std::string::npos
                    || head.find("GB18030") != std::string::npos)
            ? 936
            : 65001;
    }
    const int length = static_cast<int>(bytes.size() - skip);
    if (length > 0) {
        const DWORD flags = encoding == 65001 ? MB_ERR_INVALID_CHARS : 0;
        const int n = MultiByteToWideChar(static_cast<UINT>(encoding), flags, bytes.data() + skip,
                                          length, NULL, 0);
        if (n <= 0)
            return ZQ_XML_Fail(L"文件不是所选编码的文本：" + path), 0;
        text.assign(static_cast<size_t>(n), L'\0');
        MultiByteToWideChar(static_cast<UINT>(encoding), flags, bytes.data() + skip, length,
                            &text[0], n);
    }
    return ZQ_XML_Load(text, options);
}

// gbk writes GBK with encoding="GBK" in the declaration; otherwise UTF-8, with a byte-order mark
// when bom is true.
bool ZQ_XML_SaveFile(int handle, const std::wstring &path, bool pretty = true, bool bom = false,
                     const std::wstring &indent = L"\t", bool noDeclaration = false,
                     bool gbk = false)
{
    ZQ_XmlHandle *entry = ZQ_XML_Find(handle);
    if (!entry)
        return false;
    const std::wstring text
        = ZQ_XML_Serialise(*entry, pretty, !noDeclaration, indent, false, gbk ? L"GBK" : L"UTF-8");
    const UINT page = gbk ? 936 : CP_UTF8;
    std::string bytes = bom && !gbk ? "\xEF\xBB\xBF" : "";
    if (!text.empty()) {
        const int size = static_cast<int>(text.size());
        const int n = WideCharToMultiByte(page, 0, text.data(), size, NULL, 0, NULL, NULL);
        std::string body(n > 0 ? static_cast<size_t>(n) : 0, '\0');
        if (n <= 0 || WideCharToMultiByte(page, 0, text.data(), size, &body[0], n, NULL, NULL) != n)
            return ZQ_XML_Fail(L"文本不能转换为所选编码：" + path);
        if (gbk) {
            // A character GBK lacks would be written as "?": refuse instead.
            const int m = MultiByteToWideChar(936, 0, body.data(), n, NULL, 0);
            std::wstring back(m > 0 ? static_cast<size_t>(m) : 0, L'\0');
            if (m > 0)
                MultiByteToWideChar(936, 0, body.data(), n, &back[0], m);
            if (back != text)
                return ZQ_XML_Fail(L"文本含有 GBK 不能表示的字符，未写入：" + path);
        }
        bytes += body;
    }
    if (!ZQ_XML_WriteBytes(path, bytes))
        return false;
    ZQ_XML_Error.clear();
    return true;
}

// innerOnly writes the node's children without the node itself.
std::wstring ZQ_XML_ToText(int handle, bool pretty = true, bool noDeclaration = false,
                           const std::wstring &indent = L"\t", bool innerOnly = false)
{
    ZQ_XmlHandle *entry = ZQ_XML_Find(handle);
    if (!entry)
        return std::wstring();
    return ZQ_XML_Serialise(*entry, pretty, !noDeclaration, indent, innerOnly,
                            entry->declaration.encoding.empty() ? L"" : L"UTF-8");
}

int ZQ_XML_Clone(int handle)
{
    ZQ_XmlHandle *entry = ZQ_XML_Find(handle);
    if (!entry)
        return 0;
    IXMLDOMNode *copy = nullptr;
    if (FAILED(entry->node->cloneNode(VARIANT_TRUE, &copy)) || !copy)
        return ZQ_XML_Fail(L"复制 XML 节点失败"), 0;
    return ZQ_XML_Add(copy, entry->document, entry->declaration);
}

// "version", "encoding" or "standalone" of the document's declaration; empty when it has none.
std::wstring ZQ_XML_DeclarationAttr(int handle, const std::wstring &name)
{
    ZQ_XmlHandle *entry = ZQ_XML_Find(handle);
    if (!entry || !entry->document)
        return std::wstring();
    if (name == L"version")
        return entry->declaration.version;
    if (name == L"encoding")
        return entry->declaration.encoding;
    if (name == L"standalone")
        return entry->declaration.standalone;
    return std::wstring();
}

bool ZQ_XML_Free(int handle)
{
    const auto it = ZQ_XML_Handles.find(handle);
    if (it == ZQ_XML_Handles.end())
        return false;
    it->second.node->Release();
    ZQ_XML_Handles.erase(it);
    return true;
}

std::wstring ZQ_XML_GetError()
{
    return ZQ_XML_Error;
}

// ---- XPath ----

std::wstring ZQ_XML_XPathString(int handle, const std::wstring &xpath,
                                const std::wstring &fallback = L"")
{
    std::wstring text;
    return ZQ_XML_FirstText(handle, xpath, text) ? text : fallback;
}

int ZQ_XML_XPathCount(int handle, const std::wstring &xpath)
{
    IXMLDOMNodeList *list = ZQ_XML_Select(handle, xpath);
    if (!list)
        return -1;
    long length = 0;
    list->get_length(&length);
    list->Release();
    return static_cast<int>(length);
}

double ZQ_XML_XPathDouble(int handle, const std::wstring &xpath, double fallback = 0.0)
{
    std::wstring text;
    if (!ZQ_XML_FirstText(handle, xpath, text))
        return fallback;
    wchar_t *end = nullptr;
    const double value = wcstod(text.c_str(), &end);
    while (end && *end && iswspace(*end))
        ++end;
    return end && end != text.c_str() && *end == 0 ? value : fallback;
}

std::vector<ZQ_Any> ZQ_XML_SelectNodes(int handle, const std::wstring &xpath)
{
    std::vector<ZQ_Any> handles;
    IXMLDOMNodeList *list = ZQ_XML_Select(handle, xpath);
    if (!list)
        return handles;
    long length = 0;
    list->get_length(&length);
    for (long i = 0; i < length; ++i) {
        IXMLDOMNode *node = nullptr;
        if (SUCCEEDED(list->get_item(i, &node)) && node)
            handles.push_back(ZQ_Any(ZQ_XML_Add(node, false)));
    }
    list->Release();
    return handles;
}

// ---- nodes ----

// The element children of the node, or those of one name.
std::vector<ZQ_Any> ZQ_XML_Children(int handle, const std::wstring &name = L"")
{
    std::vector<ZQ_Any> handles;
    ZQ_XmlHandle *entry = ZQ_XML_Find(handle);
    if (!entry)
        return handles;
    std::vector<IXMLDOMNode *> children = ZQ_XML_ChildNodes(entry->node);
    for (IXMLDOMNode *child : children) {
        DOMNodeType type = NODE_INVALID;
        child->get_nodeType(&type);
        if (type == NODE_ELEMENT && (name.empty() || ZQ_XML_NodeName(child) == name)) {
            child->AddRef();
            handles.push_back(ZQ_Any(ZQ_XML_Add(child, false)));
        }
    }
    ZQ_XML_ReleaseAll(children);
    return handles;
}

bool ZQ_XML_SetText(int handle, const std::wstring &text)
{
    ZQ_XmlHandle *entry = ZQ_XML_Find(handle);
    if (!entry)
        return false;
    BSTR value = SysAllocString(text.c_str());
    const HRESULT hr = entry->node->put_text(value);
    SysFreeString(value);
    return SUCCEEDED(hr) || ZQ_XML_Fail(L"不能设置此节点的文本");
}

std::wstring ZQ_XML_GetAttr(int handle, const std::wstring &name,
                            const std::wstring &fallback = L"")
{
    ZQ_XmlHandle *entry = ZQ_XML_Find(handle);
    if (!entry)
        return fallback;
    IXMLDOMElement *element = nullptr;
    if (FAILED(
            entry->node->QueryInterface(ZQ_IID_XMLDOMElement, reinterpret_cast<void **>(&element)))
        || !element)
        return fallback;
    BSTR key = SysAllocString(name.c_str());
    VARIANT value;
    VariantInit(&value);
    const HRESULT hr = element->getAttribute(key, &value);
    SysFreeString(key);
    element->Release();
    std::wstring out = fallback;
    if (hr == S_OK && value.vt == VT_BSTR)
        out = std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
    VariantClear(&value);
    return out;
}

bool ZQ_XML_SetAttr(int handle, const std::wstring &name, const std::wstring &value)
{
    ZQ_XmlHandle *entry = ZQ_XML_Find(handle);
    if (!entry)
        return false;
    IXMLDOMElement *element = nullptr;
    if (FAILED(
            entry->node->QueryInterface(ZQ_IID_XMLDOMElement, reinterpret_cast<void **>(&element)))
        || !element)
        return ZQ_XML_Fail(L"只有元素才有属性");
    if (!ZQ_XML_ValidName(name)) {
        element->Release();
        return ZQ_XML_Fail(L"属性名无效：" + name);
    }
    BSTR key = SysAllocString(name.c_str());
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(value.c_str());
    const HRESULT hr = element->setAttribute(key, text);
    VariantClear(&text);
    SysFreeString(key);
    element->Release();
    return SUCCEEDED(hr) || ZQ_XML_Fail(L"属性名无效：" + name);
}

// A new element as the last child of the node (a document takes one root only); its handle, or
// 0 on failure.
int ZQ_XML_AppendChild(int handle, const std::wstring &name, const std::wstring &text = L"")
{
    ZQ_XmlHandle *entry = ZQ_XML_Find(handle);
    if (!entry)
        return 0;
    if (!ZQ_XML_ValidName(name))
        return ZQ_XML_Fail(L"元素名无效：" + name), 0;
    if (entry->document) {
        std::vector<IXMLDOMNode *> children = ZQ_XML_ChildNodes(entry->node);
        bool rooted = false;
        for (IXMLDOMNode *child : children) {
            DOMNodeType type = NODE_INVALID;
            child->get_nodeType(&type);
            rooted = rooted || type == NODE_ELEMENT;
        }
        ZQ_XML_ReleaseAll(children);
        if (rooted)
            return ZQ_XML_Fail(L"文档只能有一个根元素"), 0;
    }
    IXMLDOMDocument *document = ZQ_XML_OwnerDocument(*entry);
    if (!document)
        return ZQ_XML_Fail(L"节点不属于任何文档"), 0;
    BSTR tag = SysAllocString(name.c_str());
    IXMLDOMElement *element = nullptr;
    const HRESULT hr = document->createElement(tag, &element);
    SysFreeString(tag);
    document->Release();
    if (FAILED(hr) || !element)
        return ZQ_XML_Fail(L"元素名无效：" + name), 0;
    if (!text.empty()) {
        BSTR value = SysAllocString(text.c_str());
        element->put_text(value);
        SysFreeString(value);
    }
    IXMLDOMNode *added = nullptr;
    const HRESULT appended = entry->node->appendChild(element, &added);
    element->Release();
    if (FAILED(appended) || !added)
        return ZQ_XML_Fail(entry->document ? L"文档只能有一个根元素" : L"不能在此节点下添加元素"),
               0;
    return ZQ_XML_Add(added, false);
}

// Takes the node out of its parent; its handle stays usable.
bool ZQ_XML_Remove(int handle)
{
    ZQ_XmlHandle *entry = ZQ_XML_Find(handle);
    if (!entry)
        return false;
    IXMLDOMNode *parent = nullptr;
    if (FAILED(entry->node->get_parentNode(&parent)) || !parent)
        return ZQ_XML_Fail(L"节点没有父节点，不能删除");
    IXMLDOMNode *removed = nullptr;
    const HRESULT hr = parent->removeChild(entry->node, &removed);
    parent->Release();
    if (removed)
        removed->Release();
    return SUCCEEDED(hr) || ZQ_XML_Fail(L"删除节点失败");
}
