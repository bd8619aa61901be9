// The pugixml support library (on MSXML 6) under wine: parsing, XPath texts, counts and numbers,
// nodes added and removed, text and files written and read back equal, and documents with a
// document type declaration (external entities) refused. The folder to work in is the first
// argument.

static std::wstring g_dir;

// The checks build on each other: one document is parsed, changed step by step and then saved, so
// moving a step changes the counts and texts expected after it.
static void ZQT_Cases()
{
    // Set before anything else because the file paths below are built from it; the driver needs
    // its first argument.
    g_dir = __wargv[1];

    // The result is a number above 0 that stands for the document, or 0 on failure. The text has
    // an escaped & and a price that is no number, both used below.
    const int doc
        = ZQ_XML_ParseText(L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           L"<书库>\n  <书 id=\"1\"><名>三国</名><价>12.5</价></书>\n"
                           L"  <书 id=\"2\"><名>水浒 &amp; 红楼</名><价>x</价></书>\n</书库>");
    ZQT_CHECK("parse", doc > 0, true);
    ZQT_CHECK("declaration",
              ZQ_XML_DeclarationAttr(doc, L"encoding") + L","
                  + ZQ_XML_DeclarationAttr(doc, L"standalone") + L","
                  + ZQ_XML_DeclarationAttr(doc, L"version"),
              L"UTF-8,yes,1.0");

    // XPath.
    ZQT_CHECK("xpath string", ZQ_XML_XPathString(doc, L"//书[@id='2']/名"), L"水浒 & 红楼");
    ZQT_CHECK("xpath string default", ZQ_XML_XPathString(doc, L"//书[@id='9']/名", L"无"), L"无");
    ZQT_CHECK("xpath count", ZQ_XML_XPathCount(doc, L"//书"), 2);
    ZQT_CHECK("xpath count none", ZQ_XML_XPathCount(doc, L"/书库/杂志"), 0);
    ZQT_CHECK("xpath number", ZQ_XML_XPathDouble(doc, L"//书[1]/价"), 12.5);
    // The price is "x", so the given default comes back.
    ZQT_CHECK("xpath not a number", ZQ_XML_XPathDouble(doc, L"//书[2]/价", -1.0), -1.0);
    // An invalid expression gives -1, which keeps it apart from a valid one that finds nothing and
    // gives 0.
    ZQT_CHECK("xpath bad", ZQ_XML_XPathCount(doc, L"//书[@"), -1);
    ZQT_CHECK("xpath bad says so", ZQ_XML_GetError(), L"XPath 表达式无效或不是节点集：//书[@");

    // Nodes: children, attributes, texts, adding and removing.
    const std::vector<ZQ_Any> roots = ZQ_XML_SelectNodes(doc, L"/*");
    ZQT_CHECK("one root", roots.size(), 1);
    // Node lists carry their nodes as integers inside ZQ_Any, hence the toInt before each use.
    const int root = roots.at(0).toInt();
    const std::vector<ZQ_Any> books = ZQ_XML_Children(root, L"书");
    ZQT_CHECK("children", books.size(), 2);
    ZQT_CHECK("attribute", ZQ_XML_GetAttr(books.at(1).toInt(), L"id"), L"2");
    ZQT_CHECK("missing attribute", ZQ_XML_GetAttr(books.at(1).toInt(), L"年", L"无"), L"无");
    // Text and attribute values are passed unescaped; the output checks below show < as &lt; and a
    // quote in an attribute as &quot;.
    const int added = ZQ_XML_AppendChild(root, L"书", L"西游 <记>");
    ZQT_CHECK("added", added > 0, true);
    ZQT_CHECK("set attribute", ZQ_XML_SetAttr(added, L"id", L"3\"&"), true);
    // The XPath literal stands in single quotes so that it can contain the double quote of the id.
    ZQT_CHECK("added is found", ZQ_XML_XPathString(doc, L"//书[@id='3\"&']"), L"西游 <记>");
    ZQT_CHECK("remove", ZQ_XML_Remove(books.at(0).toInt()), true);
    // Two books were parsed, one added and one removed, so two are left.
    ZQT_CHECK("removed is gone", ZQ_XML_XPathCount(doc, L"//书"), 2);
    // The price is found by its book's id, since positions have shifted after the removal.
    ZQT_CHECK("set text",
              ZQ_XML_SetText(ZQ_XML_SelectNodes(doc, L"//书[@id='2']/价").at(0).toInt(), L"30"),
              true);
    ZQT_CHECK("a second root is refused", ZQ_XML_AppendChild(doc, L"另一个"), 0);
    ZQT_CHECK("and says so", ZQ_XML_GetError(), L"文档只能有一个根元素");
    // XML names cannot start with a digit.
    ZQT_CHECK("a bad name is refused", ZQ_XML_AppendChild(root, L"1坏"), 0);

    // Text out, exactly.
    ZQT_CHECK(
        "to text", ZQ_XML_ToText(doc, false),
        L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><书库><书 id=\"2\"><名>水浒 "
        L"&amp; 红楼</名><价>30</价></书><书 id=\"3&quot;&amp;\">西游 &lt;记&gt;</书></书库>");
    // Starting from the root element and not from the document leaves out the declaration.
    // Elements that hold only text stay on one line.
    ZQT_CHECK("pretty", ZQ_XML_ToText(root, true, true, L"  "),
              L"<书库>\n  <书 id=\"2\">\n    <名>水浒 &amp; 红楼</名>\n    <价>30</价>\n  </书>\n"
              L"  <书 id=\"3&quot;&amp;\">西游 &lt;记&gt;</书>\n</书库>");
    // Gives the content without the 书 tag around it. The second book's number is still valid
    // although the first book was removed.
    ZQT_CHECK("inner", ZQ_XML_ToText(books.at(1).toInt(), false, true, L"", true),
              L"<名>水浒 &amp; 红楼</名><价>30</价>");

    // Save and reload equal, in UTF-8 with a BOM and in GBK.
    const std::wstring path = g_dir + L"\\书库.xml";
    ZQT_CHECK("save", ZQ_XML_SaveFile(doc, path, true, true), true);
    // The raw bytes are compared here, since a reader that takes off the BOM would hide whether it
    // was written.
    ZQT_CHECK("BOM", ZQT_FileBytes(path).compare(0, 3, "\xEF\xBB\xBF") == 0, true);
    const int again = ZQ_XML_LoadFile(path);
    // Both documents are turned into text with the same settings, so the content is compared and
    // not the layout of the file.
    ZQT_CHECK("reload equal", ZQ_XML_ToText(again, false), ZQ_XML_ToText(doc, false));
    const std::wstring gbk = g_dir + L"\\gbk.xml";
    ZQT_CHECK("save GBK", ZQ_XML_SaveFile(doc, gbk, false, false, L"\t", false, true), true);
    // These are the GBK bytes of 书库, CA E9 and BF E2; in UTF-8 the name would take six bytes.
    ZQT_CHECK("GBK bytes", ZQT_FileBytes(gbk).find("<\xCA\xE9\xBF\xE2>") != std::string::npos,
              true);
    const int fromGbk = ZQ_XML_LoadFile(gbk);
    ZQT_CHECK("GBK read back", ZQ_XML_XPathString(fromGbk, L"//书[@id='2']/名"), L"水浒 & 红楼");
    // The source text declared UTF-8. The saved file has to name GBK instead, or a reader would
    // decode its bytes wrongly.
    ZQT_CHECK("GBK declaration", ZQ_XML_DeclarationAttr(fromGbk, L"encoding"), L"GBK");

    // A new document and a copy of its own.
    const int made = ZQ_XML_NewDocument(L"根");
    const int copy = ZQ_XML_Clone(made);
    // Only the copy gets a child, so the check on the first document shows that the two share no
    // nodes.
    ZQ_XML_AppendChild(ZQ_XML_SelectNodes(copy, L"/根").at(0).toInt(), L"子", L"1");
    ZQT_CHECK("new document", ZQ_XML_ToText(made, false),
              L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><根/>");
    ZQT_CHECK("copy changed alone", ZQ_XML_ToText(copy, false, true), L"<根><子>1</子></根>");

    // Bad text: where and why.
    ZQT_CHECK("bad text", ZQ_XML_ParseText(L"<a>\n<b></a>"), 0);
    // Windows names the line and column; wine's MSXML gives none.
    ZQT_VALUE("bad text message", ZQ_XML_GetError());
    ZQT_CHECK("bad text says so", ZQ_XML_GetError().find(L"XML 解析失败：") == 0, true);

    // Document type declarations are refused: an external entity would read a file.
    ZQT_WriteOwnFile(L"secret.txt", "SECRET");
    // The entity names the file written just above, so an expanded &x; would have real content to
    // bring in.
    const std::wstring external = L"<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY x SYSTEM "
                                  L"\"secret.txt\">]>\n<a>&x;</a>";
    ZQT_CHECK("external entity refused", ZQ_XML_ParseText(external), 0);
    ZQT_CHECK("and says why", ZQ_XML_GetError().find(L"文档类型声明（DTD）") != std::wstring::npos,
              true);
    // A comment may stand before the declaration, so looking only at the start of the text would
    // not be enough.
    ZQT_CHECK("after a comment too",
              ZQ_XML_ParseText(L"<!-- c --><!DOCTYPE a SYSTEM \"x.dtd\"><a/>"), 0);
    const std::wstring entityFile = g_dir + L"\\entity.xml";
    ZQ_XML_WriteBytes(entityFile, "<!DOCTYPE a [<!ENTITY x SYSTEM \"secret.txt\">]><a>&x;</a>");
    ZQT_CHECK("from a file too", ZQ_XML_LoadFile(entityFile), 0);
    // The && makes sure the copy is freed first; afterwards its number gives an empty text.
    ZQT_CHECK("freed", ZQ_XML_Free(copy) && ZQ_XML_ToText(copy).empty(), true);
}
