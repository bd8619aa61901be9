// Runtime of the serial support library (串口支持库): COM ports opened behind handles, bytes
// and texts (UTF-8) written and read with time-outs in milliseconds, the input waiting, the
// buffers cleared, and the ports of the machine listed.
//
// Settings of 串口_打开: parity 0 none, 1 odd, 2 even, 3 mark, 4 space; stop bits 1 or 2 (15
// for one and a half). A failure leaves its reason for 串口_取错误信息.

#include <mutex>

namespace {

struct ZQ_SerialPort
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::mutex lock; // one read or write at a time
    ~ZQ_SerialPort()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

struct ZQ_SerialState
{
    std::mutex lock;
    std::map<intptr_t, std::shared_ptr<ZQ_SerialPort>> ports;
    intptr_t next = 0;
};

ZQ_SerialState &ZQ_Serial_State()
{
    static ZQ_SerialState state;
    return state;
}

thread_local std::wstring ZQ_Serial_Error;

std::wstring ZQ_Serial_SystemText(DWORD code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        NULL, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, NULL);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text.empty() ? L"错误 " + std::to_wstring(code) : text;
}

bool ZQ_Serial_Fail(const std::wstring &message)
{
    ZQ_Serial_Error = message;
    OutputDebugStringW((L"串口支持库: " + message + L"\n").c_str());
    return false;
}

bool ZQ_Serial_FailSystem(const std::wstring &what)
{
    const DWORD code = GetLastError();
    return ZQ_Serial_Fail(what + L"（" + ZQ_Serial_SystemText(code) + L"）");
}

std::shared_ptr<ZQ_SerialPort> ZQ_Serial_Find(intptr_t handle)
{
    ZQ_SerialState &state = ZQ_Serial_State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.ports.find(handle);
    if (it == state.ports.end()) {
        ZQ_Serial_Fail(L"无效的串口句柄");
        return nullptr;
    }
    return it->second;
}

// "COM3", "com3", "\\.\COM12" -> the device path "\\.\COM3".
std::wstring ZQ_Serial_DevicePath(const std::wstring &name)
{
    std::wstring port = name;
    while (!port.empty() && port.back() == L':')
        port.pop_back();
    if (port.rfind(L"\\\\.\\", 0) == 0)
        return port;
    return L"\\\\.\\" + port;
}

// Waits up to `timeout` ms for up to `count` bytes; returns what came.
bool ZQ_Serial_ReadBytes(intptr_t handle, intptr_t count, intptr_t timeout,
                         std::vector<unsigned char> &bytes)
{
    bytes.clear();
    const std::shared_ptr<ZQ_SerialPort> port = ZQ_Serial_Find(handle);
    if (!port)
        return false;
    if (count <= 0 || count > 16 * 1024 * 1024)
        return ZQ_Serial_Fail(L"读取的字节数须在 1 到 16777216 之间");
    std::lock_guard<std::mutex> guard(port->lock);
    COMMTIMEOUTS timeouts = {};
    const DWORD wait = timeout < 0 ? 0 : static_cast<DWORD>(timeout);
    // With wait 0 what has arrived returns at once; otherwise the read ends when `count` bytes
    // are there, when `wait` ms have passed, or when no byte followed the last for 20 ms.
    timeouts.ReadIntervalTimeout = wait == 0 ? MAXDWORD : 20;
    timeouts.ReadTotalTimeoutConstant = wait;
    SetCommTimeouts(port->handle, &timeouts);
    bytes.resize(static_cast<size_t>(count));
    DWORD got = 0;
    if (!ReadFile(port->handle, bytes.data(), static_cast<DWORD>(bytes.size()), &got, NULL)) {
        bytes.clear();
        return ZQ_Serial_FailSystem(L"读取串口失败");
    }
    bytes.resize(got);
    ZQ_Serial_Error.clear();
    return true;
}

intptr_t ZQ_Serial_Write(intptr_t handle, const unsigned char *data, size_t size)
{
    const std::shared_ptr<ZQ_SerialPort> port = ZQ_Serial_Find(handle);
    if (!port)
        return -1;
    std::lock_guard<std::mutex> guard(port->lock);
    COMMTIMEOUTS timeouts = {};
    GetCommTimeouts(port->handle, &timeouts);
    timeouts.WriteTotalTimeoutConstant = 5000;
    timeouts.WriteTotalTimeoutMultiplier = 2;
    SetCommTimeouts(port->handle, &timeouts);
    DWORD written = 0;
    if (size > 0 && !WriteFile(port->handle, data, static_cast<DWORD>(size), &written, NULL)) {
        ZQ_Serial_FailSystem(L"写入串口失败");
        return -1;
    }
    if (written < size)
        ZQ_Serial_Fail(L"写入超时，只写出 " + std::to_wstring(written) + L" 字节");
    else
        ZQ_Serial_Error.clear();
    return static_cast<intptr_t>(written);
}

} // namespace

// The serial ports of the machine ("COM1", "COM3" ...), from the system's device map.
std::vector<ZQ_Any> ZQ_串口_枚举()
{
    std::vector<std::wstring> names;
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key)
        == ERROR_SUCCESS) {
        for (DWORD index = 0;; ++index) {
            wchar_t name[256];
            DWORD nameLength = 256;
            wchar_t value[256] = {};
            DWORD size = sizeof(value) - sizeof(wchar_t);
            DWORD type = 0;
            if (RegEnumValueW(key, index, name, &nameLength, NULL, &type,
                              reinterpret_cast<BYTE *>(value), &size)
                != ERROR_SUCCESS)
                break;
            if (type == REG_SZ && value[0])
                names.push_back(value);
        }
        RegCloseKey(key);
    }
    // Ports the device map lacks but the system knows by name (a redirected or virtual port).
    for (int n = 1; n <= 64; ++n) {
        const std::wstring name = L"COM" + std::to_wstring(n);
        wchar_t target[512];
        if (QueryDosDeviceW(name.c_str(), target, 512)
            && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::wstring &a, const std::wstring &b) {
        const bool comA = a.rfind(L"COM", 0) == 0;
        const bool comB = b.rfind(L"COM", 0) == 0;
        if (comA && comB)
            return _wtoi(a.c_str() + 3) < _wtoi(b.c_str() + 3);
        return a < b;
    });
    std::vector<ZQ_Any> list;
    for (const std::wstring &name : names)
        list.emplace_back(name);
    return list;
}

// A handle (0 when the port cannot be opened or set up; the reason is in 串口_取错误信息).
intptr_t ZQ_串口_打开(const std::wstring &portName, intptr_t baudRate = 9600, intptr_t dataBits = 8,
                      intptr_t parity = 0, intptr_t stopBits = 1)
{
    if (portName.empty()) {
        ZQ_Serial_Fail(L"没有给出串口名称");
        return 0;
    }
    if (baudRate <= 0 || dataBits < 5 || dataBits > 8 || parity < 0 || parity > 4
        || (stopBits != 1 && stopBits != 2 && stopBits != 15)) {
        ZQ_Serial_Fail(
            L"串口参数无效：波特率须大于 0，数据位 5 到 8，校验 0 到 4，停止位 1、2 或 15");
        return 0;
    }
    HANDLE handle = CreateFileW(ZQ_Serial_DevicePath(portName).c_str(),
                                GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (handle == INVALID_HANDLE_VALUE) {
        ZQ_Serial_FailSystem(L"无法打开串口 " + portName);
        return 0;
    }
    DCB dcb = {};
    dcb.DCBlength = sizeof(dcb);
    if (!GetCommState(handle, &dcb)) {
        ZQ_Serial_FailSystem(L"无法读取串口 " + portName + L" 的设置");
        CloseHandle(handle);
        return 0;
    }
    dcb.BaudRate = static_cast<DWORD>(baudRate);
    dcb.ByteSize = static_cast<BYTE>(dataBits);
    dcb.Parity = static_cast<BYTE>(parity);
    dcb.fParity = parity != 0;
    dcb.StopBits = stopBits == 2 ? TWOSTOPBITS : stopBits == 15 ? ONE5STOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    if (!SetCommState(handle, &dcb)) {
        ZQ_Serial_FailSystem(L"串口 " + portName + L" 不接受这些设置");
        CloseHandle(handle);
        return 0;
    }
    PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
    auto port = std::make_shared<ZQ_SerialPort>();
    port->handle = handle;
    ZQ_SerialState &state = ZQ_Serial_State();
    std::lock_guard<std::mutex> guard(state.lock);
    const intptr_t id = ++state.next;
    state.ports[id] = port;
    ZQ_Serial_Error.clear();
    return id;
}

bool ZQ_串口_关闭(intptr_t handle)
{
    ZQ_SerialState &state = ZQ_Serial_State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.ports.find(handle);
    if (it == state.ports.end())
        return ZQ_Serial_Fail(L"无效的串口句柄");
    state.ports.erase(it);
    return true;
}

// The number of bytes written, -1 on failure.
intptr_t ZQ_串口_写文本(intptr_t handle, const std::wstring &text)
{
    const std::string bytes = WideToUtf8(text);
    return ZQ_Serial_Write(handle, reinterpret_cast<const unsigned char *>(bytes.data()),
                           bytes.size());
}

intptr_t ZQ_串口_写字节集(intptr_t handle, const ZQ_ByteArray &bytes)
{
    return ZQ_Serial_Write(handle, bytes.ptr(), bytes.size());
}

// Up to `count` bytes that arrive within `timeout` ms (fewer, or none, when the time runs out).
ZQ_ByteArray ZQ_串口_读字节集(intptr_t handle, intptr_t count, intptr_t timeout = 1000)
{
    std::vector<unsigned char> bytes;
    ZQ_Serial_ReadBytes(handle, count, timeout, bytes);
    return ZQ_ByteArray(bytes);
}

// As 串口_读字节集, the bytes read as UTF-8.
std::wstring ZQ_串口_读文本(intptr_t handle, intptr_t count, intptr_t timeout = 1000)
{
    std::vector<unsigned char> bytes;
    ZQ_Serial_ReadBytes(handle, count, timeout, bytes);
    return Utf8ToWide(std::string(bytes.begin(), bytes.end()));
}

// 0 both buffers, 1 the input, 2 the output.
bool ZQ_串口_清空缓冲(intptr_t handle, intptr_t which = 0)
{
    const std::shared_ptr<ZQ_SerialPort> port = ZQ_Serial_Find(handle);
    if (!port)
        return false;
    if (which < 0 || which > 2)
        return ZQ_Serial_Fail(L"清空方式须为 0、1 或 2");
    const DWORD flags = which == 1 ? PURGE_RXCLEAR
        : which == 2               ? PURGE_TXCLEAR
                                   : PURGE_RXCLEAR | PURGE_TXCLEAR;
    if (!PurgeComm(port->handle, flags))
        return ZQ_Serial_FailSystem(L"清空串口缓冲失败");
    return true;
}

// The bytes that have arrived and wait to be read; -1 for an invalid handle.
intptr_t ZQ_串口_取可读字节数(intptr_t handle)
{
    const std::shared_ptr<ZQ_SerialPort> port = ZQ_Serial_Find(handle);
    if (!port)
        return -1;
    DWORD errors = 0;
    COMSTAT status = {};
    if (!ClearCommError(port->handle, &errors, &status)) {
        ZQ_Serial_FailSystem(L"无法读取串口状态");
        return -1;
    }
    return static_cast<intptr_t>(status.cbInQue);
}

std::wstring ZQ_串口_取错误信息()
{
    return ZQ_Serial_Error;
}
