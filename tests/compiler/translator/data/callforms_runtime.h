// What the call forms and library-class methods of callforms.zc rely on, declared with the
// signatures the forms call (the thread, hotkey, HTTP and classes libraries are not written
// yet): callables without parameters for threads, pools, the UI thread and hotkeys, the integer
// shapes of callback adapters, the byte-array request's out-parameter and configuration
// pointer, the narrow strings of the encodings, connection classes that move and never copy.
#pragma once

#include "calls_runtime.h"

#include <functional>
#include <memory>
#include <vector>

// The constructors are implicit, so numbers and wide strings can be passed where a ZQ_Any is
// expected. They ignore their argument: type stays TypeNone and the values stay 0, which is enough
// for checking that a form compiles but not for reading a value back.
struct ZQ_Any
{
    enum Type { TypeNone, TypeInt, TypeDouble, TypeString, TypeBool, TypeDict };
    Type type = TypeNone;
    int intVal = 0;
    double doubleVal = 0;
    ZQ_Any() { }
    ZQ_Any(int) { }
    ZQ_Any(long long) { }
    ZQ_Any(double) { }
    ZQ_Any(const std::wstring &) { }
    long long toInt64() const;
};
// Has no members, but being a complete type it can be returned, stored and passed by value.
struct ZQ_ByteArray
{
};

// std::function needs a copyable callable. A lambda that captures one of the move-only connections
// by value does not convert, while a capture by reference does.
intptr_t ZQ_Thread_Start(std::function<void()> fn);
bool ZQ_ThreadPool_Submit(intptr_t handle, std::function<void()> func);
void ZQ_InvokeUI(std::function<void()> fn);
// A braced list such as {a, b} binds directly to the vector parameter.
void ZQ_Thread_JoinAll(const std::vector<intptr_t> &handles);
bool ZQ_Hotkey_RegisterGlobal(intptr_t modifiers, intptr_t key, std::function<void()> fn);
bool ZQ_Hotkey_RegisterLocal(intptr_t modifiers, intptr_t key, std::function<void()> fn);

// The callback receives one intptr_t; a lambda without parameters does not convert to this type.
void ZQ_DragDrop_SetDropCallback(intptr_t window, std::function<void(intptr_t)> callback);
void ZQ_ContextMenu_SetDesignPreTrackCallback(const std::function<void(intptr_t, intptr_t)> &);
// Three arguments are enough. To give the fourth-from-last default a miss and still set the text
// after the callback, a call has to pass an empty callback such as {} in between.
bool ZQ_ContextMenu_AddItem(intptr_t, const std::wstring &, int,
                            const std::function<void(intptr_t, int)> & = {},
                            const std::wstring & = L"", int = 0);

// Declared ahead because the request function below takes it by reference; the class body comes
// further down.
class ZQ_HttpRequestConfig;
using ZQ_HttpProgress = std::function<void(intptr_t, intptr_t, intptr_t)>;
// config is a non-const reference, so it needs a named object and not a temporary. progress has no
// default and must be written even when empty; only userData may be left out.
std::wstring ZQ_HTTP_RequestText(const std::wstring &method, const std::wstring &url,
                                 const std::wstring &body, ZQ_HttpRequestConfig &config,
                                 ZQ_HttpProgress progress, intptr_t userData = 0);
// byteCount is an out-parameter bound by reference, so the caller needs a real intptr_t variable;
// an int variable does not bind. The configuration goes in as an address, which converts to void
// pointer by itself.
intptr_t ZQ_HTTP_RequestBytes(const std::wstring &method, const std::wstring &url,
                              const std::wstring &body, void *config, intptr_t &byteCount,
                              ZQ_HttpProgress progress, intptr_t userData);
// The same request without a configuration. The overloads are told apart by argument count, six
// here against seven above, so neither gives userData a default.
intptr_t ZQ_HTTP_RequestBytes(const std::wstring &method, const std::wstring &url,
                              const std::wstring &body, intptr_t &byteCount,
                              ZQ_HttpProgress progress, intptr_t userData);
// Takes the same two types that the byte request gives back, its return value and its byteCount.
ZQ_ByteArray ZQ_ByteArrayFromMemory(intptr_t handle, intptr_t size);

// Encoded bytes are std::string and UTF-16 text is std::wstring. Neither converts to the other, so
// a form that mixes up the direction fails to compile.
std::string ZQ_UTF16ToUTF8(const std::wstring &text);
std::string ZQ_UTF16ToGBK(const std::wstring &text);
std::string ZQ_UTF16ToGB2312(const std::wstring &text);
std::string ZQ_UTF16ToASCII(const std::wstring &text);
std::string ZQ_UTF16ToEncode(const std::wstring &text, intptr_t codePage);
std::wstring ZQ_UTF8ToUTF16(const std::string &bytes);
std::wstring ZQ_GBKToUTF16(const std::string &bytes);
std::wstring ZQ_GB2312ToUTF16(const std::string &bytes);
std::wstring ZQ_ASCIIToUTF16(const std::string &bytes);
std::wstring ZQ_EncodeToUTF16(const std::string &bytes, intptr_t codePage);
// Both sides are narrow here, so the types cannot reveal swapped encodings; only the function name
// tells them apart.
std::string ZQ_UTF8ToGBK(const std::string &utf8);
std::string ZQ_GBKToUTF8(const std::string &gbk);
// Rounding without a digit count gives an int, with one a double, so the result type depends on
// which form was chosen.
int ZQ_Round(double value);
double ZQ_RoundTo(double value, int decimals);

// Methods whose arguments the forms shape; any other takes what it is given.
#define ZQ_TEST_ANY(name) template<typename... A> intptr_t name(A &&...);

// Connection objects own a socket: they move, and a copy does not compile.
#define ZQ_TEST_MOVE_ONLY(Class)                                                                   \
    Class();                                                                                       \
    Class(Class &&);                                                                               \
    Class &operator=(Class &&);                                                                    \
    Class(const Class &) = delete;                                                                 \
    Class &operator=(const Class &) = delete;

// accept, receive and their relatives have exact return types, because forms use the results as
// objects, text or bytes. The remaining methods take any arguments and return intptr_t.
class ZQ_TcpClass
{
public:
    // The macros end in their own semicolon, so none follows here. The default constructor has to
    // be declared as well, since declaring any other constructor removes the implicit one.
    ZQ_TEST_MOVE_ONLY(ZQ_TcpClass)
    ZQ_TEST_ANY(connect)
    ZQ_TEST_ANY(startListen)
    ZQ_TEST_ANY(listen)
    ZQ_TcpClass accept();
    ZQ_TEST_ANY(hasPendingConnection)
    ZQ_TcpClass tryAccept();
    // The template takes any number of arguments, but a bare braced list has no type to deduce and
    // does not compile as an argument.
    ZQ_TEST_ANY(send)
    ZQ_TEST_ANY(sendBytes)
    std::wstring receive();
    ZQ_ByteArray receiveBytes();
    ZQ_TEST_ANY(close)
    ZQ_TEST_ANY(setTimeout)
};
class ZQ_UdpClass
{
public:
    ZQ_TEST_MOVE_ONLY(ZQ_UdpClass)
    ZQ_TEST_ANY(bind)
    ZQ_TEST_ANY(sendTo)
    ZQ_TEST_ANY(sendBytesTo)
    std::wstring receiveFrom();
    ZQ_ByteArray receiveBytesFrom();
    ZQ_TEST_ANY(close)
    ZQ_TEST_ANY(setTimeout)
    ZQ_TEST_ANY(setBroadcast)
};
// Accepting has names of its own, acceptWebSocket and tryAcceptWebSocket, so a form that uses the
// TCP names fails to compile on this class.
class ZQ_WebSocketClass
{
public:
    ZQ_TEST_MOVE_ONLY(ZQ_WebSocketClass)
    ZQ_TEST_ANY(connect)
    ZQ_TEST_ANY(listen)
    ZQ_WebSocketClass acceptWebSocket();
    ZQ_TEST_ANY(hasPendingConnection)
    ZQ_WebSocketClass tryAcceptWebSocket();
    ZQ_TEST_ANY(send)
    ZQ_TEST_ANY(sendBytes)
    std::wstring receive();
    ZQ_ByteArray receiveBytes();
    ZQ_TEST_ANY(close)
    ZQ_TEST_ANY(setHeader)
    ZQ_TEST_ANY(setTimeout)
    ZQ_TEST_ANY(ping)
};
// Not move-only, unlike the connection classes: it declares no constructors, so default
// construction and copying stay available.
class ZQ_HttpClass
{
public:
    ZQ_TEST_ANY(setHeader)
    ZQ_TEST_ANY(setHeaderArray)
    ZQ_TEST_ANY(setProxy)
    ZQ_TEST_ANY(setTimeout)
    ZQ_TEST_ANY(setDisableRedirect)
    ZQ_TEST_ANY(setPostData)
    std::wstring request(const std::wstring &method, const std::wstring &url);
    // 请求A's size comes back through its address.
    intptr_t requestA(const std::wstring &method, const std::wstring &url, intptr_t *size);
    std::wstring get(const std::wstring &url);
    std::wstring post(const std::wstring &url, const std::wstring &body);
    std::wstring getHeader(const std::wstring &name);
    bool download(const std::wstring &url, const std::wstring &path);
    // Progress takes two values here, while ZQ_HttpProgress takes three. A lambda written for one
    // does not convert to the other.
    bool downloadWithProgress(const std::wstring &url, const std::wstring &path,
                              const std::function<void(intptr_t, intptr_t)> &progress);
    // Returns nothing, so it can stand as a statement but not as a value.
    void clear();
};
class ZQ_HttpRequestConfig
{
public:
    ZQ_TEST_ANY(SetHeader)
    ZQ_TEST_ANY(SetHeadersArray)
    ZQ_TEST_ANY(SetProxy)
    ZQ_TEST_ANY(SetNoRedirect)
    ZQ_TEST_ANY(SetTimeout)
    ZQ_TEST_ANY(SetCookie)
    ZQ_TEST_ANY(SetCookieString)
    std::wstring GetResponseHeader(const std::wstring &name);
    // The elements are ZQ_Any and not strings, so a form that needs text has to convert each one.
    std::vector<ZQ_Any> GetAllHeaderNames();
    std::wstring GetResponseCookie(const std::wstring &name);
    std::vector<ZQ_Any> GetAllCookieNames();
};
// Only text and floating-point results are spelled out. Through the catch-all they would be
// intptr_t, which cannot start a wstring and would cut the fraction off a double.
class ZQ_JsonClass
{
public:
    ZQ_TEST_ANY(parse)
    std::wstring getString(const std::wstring &key);
    ZQ_TEST_ANY(getInt)
    double getDouble(const std::wstring &key);
    ZQ_TEST_ANY(getBool)
    ZQ_TEST_ANY(getCount)
    ZQ_TEST_ANY(setString)
    ZQ_TEST_ANY(setInt)
    ZQ_TEST_ANY(setDouble)
    ZQ_TEST_ANY(setBool)
    ZQ_TEST_ANY(exists)
    ZQ_TEST_ANY(remove)
    std::wstring toString();
    ZQ_TEST_ANY(loadFile)
    ZQ_TEST_ANY(saveFile)
};
// Objects reached through getObject or getItem come back by value as the same class, so calls can
// be chained on the result.
class ZQ_ComObject
{
public:
    ZQ_TEST_ANY(create)
    ZQ_TEST_ANY(connect)
    std::wstring invoke(const std::wstring &name, const std::wstring &argument);
    ZQ_TEST_ANY(invokeInt)
    ZQ_TEST_ANY(invokeBool)
    ZQ_ComObject getObject(const std::wstring &name);
    std::wstring getProperty(const std::wstring &name);
    // 设置属性 by the value's literal.
    bool setProperty(const std::wstring &name, const std::wstring &value);
    // The setters carry the type in their names instead of being overloads. With overloads, a wide
    // literal would pick bool, because pointer to bool is a standard conversion and ranks above
    // building a wstring.
    bool setPropertyBool(const std::wstring &name, bool value);
    bool setPropertyDouble(const std::wstring &name, double value);
    bool setPropertyInt(const std::wstring &name, intptr_t value);
    ZQ_TEST_ANY(release)
    ZQ_TEST_ANY(setDisplayAlerts)
    ZQ_TEST_ANY(setVisible)
    ZQ_TEST_ANY(save)
    ZQ_TEST_ANY(saveAs)
    ZQ_TEST_ANY(smartSave)
    ZQ_TEST_ANY(closeDocument)
    ZQ_TEST_ANY(quit)
    std::wstring getCurrentFilePath();
    ZQ_TEST_ANY(getCount)
    ZQ_ComObject getItem(intptr_t index);
    ZQ_TEST_ANY(showHelp)
};
// stop either takes nothing or a list of ids: stop({5}) passes a vector holding the id 5, while
// stop(5) does not compile, since the vector's size constructor is explicit.
class ZQ_TimerClass
{
public:
    intptr_t start(intptr_t interval, const std::function<void()> &callback);
    void stop();
    void stop(const std::vector<intptr_t> &ids);
};
// setDropCallback expects the same callback shape as the free function
// ZQ_DragDrop_SetDropCallback, one intptr_t and no result.
class ZQ_DragDropClass
{
public:
    ZQ_TEST_ANY(registerDrop)
    ZQ_TEST_ANY(unregisterDrop)
    ZQ_TEST_ANY(unregisterAll)
    ZQ_TEST_ANY(isRegistered)
    ZQ_TEST_ANY(getFileCount)
    std::wstring getFilePath(intptr_t index);
    std::vector<ZQ_Any> getFilePaths();
    ZQ_TEST_ANY(clearFiles)
    void setDropCallback(intptr_t window, const std::function<void(intptr_t)> &callback);
    ZQ_TEST_ANY(clearDropCallback)
};
