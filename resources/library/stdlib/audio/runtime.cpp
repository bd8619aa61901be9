// Runtime of the audio support library (音频播放库): WAV and MP3 files played through the
// Windows multimedia interface (MCI), each behind a handle: play (once or in a loop), pause,
// resume, stop, volume, length and position in milliseconds.
//
// Every command answers at once; playing runs in the background. A failure (a file that is not
// there, no sound device) returns false, 0 or -1 and leaves the reason for 音频_取错误信息.
// Where MCI cannot start at all (a machine without a sound device), a WAV file still opens:
// its length comes from its header and its position is kept here, and playing fails with
// MCI's reason.

#include <mutex>

namespace {

struct ZQ_AudioEntry
{
    bool loop = false; // replayed at its end by the notify window
    bool mci = true; // false: opened without MCI (see above)
    std::wstring mciError; // why MCI refused it
    intptr_t length = -1; // of a file opened without MCI, in ms
    intptr_t position = 0;
};

struct ZQ_AudioState
{
    std::mutex lock;
    std::map<intptr_t, ZQ_AudioEntry> open;
    intptr_t next = 0;
    HWND window = NULL; // receives the end of a looped file that MCI cannot repeat itself
};

ZQ_AudioState &ZQ_Audio_State()
{
    static ZQ_AudioState state;
    return state;
}

thread_local std::wstring ZQ_Audio_Error;

std::wstring ZQ_Audio_Alias(intptr_t handle)
{
    return L"zq_audio_" + std::to_wstring(handle);
}

bool ZQ_Audio_Fail(const std::wstring &message)
{
    ZQ_Audio_Error = message;
    OutputDebugStringW((L"音频播放库: " + message + L"\n").c_str());
    return false;
}

// Sends one MCI command; on failure the error text says what went wrong.
bool ZQ_Audio_Command(const std::wstring &command, std::wstring *answer = nullptr,
                      HWND notify = NULL)
{
    wchar_t buffer[256] = {};
    const MCIERROR error = mciSendStringW(command.c_str(), buffer, 256, notify);
    if (error != 0) {
        wchar_t text[256] = {};
        if (!mciGetErrorStringW(error, text, 256))
            swprintf(text, 256, L"MCI 错误 %u", static_cast<unsigned>(error));
        return ZQ_Audio_Fail(text);
    }
    if (answer)
        *answer = buffer;
    ZQ_Audio_Error.clear();
    return true;
}

// A copy of the handle's entry; false for a handle that is none.
bool ZQ_Audio_Known(intptr_t handle, ZQ_AudioEntry *entry = nullptr)
{
    ZQ_AudioState &state = ZQ_Audio_State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.open.find(handle);
    if (it == state.open.end())
        return ZQ_Audio_Fail(L"无效的音频句柄");
    if (entry)
        *entry = it->second;
    return true;
}

// A handle that MCI plays; otherwise false with the reason MCI gave when it was opened.
bool ZQ_Audio_Playable(intptr_t handle)
{
    ZQ_AudioEntry entry;
    if (!ZQ_Audio_Known(handle, &entry))
        return false;
    return entry.mci || ZQ_Audio_Fail(L"无法播放：" + entry.mciError);
}

void ZQ_Audio_Update(intptr_t handle, const std::function<void(ZQ_AudioEntry &)> &change)
{
    ZQ_AudioState &state = ZQ_Audio_State();
    std::lock_guard<std::mutex> guard(state.lock);
    const auto it = state.open.find(handle);
    if (it != state.open.end())
        change(it->second);
}

// The length in ms of a PCM WAV file from its header; -1 for a file that is none.
intptr_t ZQ_Audio_WavLength(const std::wstring &path)
{
    FILE *file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return -1;
    const auto read32 = [](const unsigned char *p) {
        return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8)
            | (static_cast<unsigned>(p[2]) << 16) | (static_cast<unsigned>(p[3]) << 24);
    };
    unsigned char head[12];
    intptr_t length = -1;
    unsigned byteRate = 0;
    if (fread(head, 1, 12, file) == 12 && memcmp(head, "RIFF", 4) == 0
        && memcmp(head + 8, "WAVE", 4) == 0) {
        unsigned char chunk[8];
        while (fread(chunk, 1, 8, file) == 8) {
            const unsigned size = read32(chunk + 4);
            if (memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
                unsigned char format[16];
                if (fread(format, 1, 16, file) != 16)
                    break;
                byteRate = read32(format + 8);
                fseek(file, static_cast<long>(size - 16 + (size & 1)), SEEK_CUR);
            } else if (memcmp(chunk, "data", 4) == 0) {
                if (byteRate > 0)
                    length = static_cast<intptr_t>(static_cast<unsigned long long>(size) * 1000
                                                   / byteRate);
                break;
            } else if (fseek(file, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
                break;
            }
        }
    }
    fclose(file);
    return length;
}

intptr_t ZQ_Audio_Status(intptr_t handle, const wchar_t *item)
{
    ZQ_AudioEntry entry;
    if (!ZQ_Audio_Known(handle, &entry))
        return -1;
    if (!entry.mci) {
        ZQ_Audio_Error.clear();
        return wcscmp(item, L"length") == 0 ? entry.length : entry.position;
    }
    std::wstring answer;
    if (!ZQ_Audio_Command(L"status " + ZQ_Audio_Alias(handle) + L" " + item, &answer))
        return -1;
    return static_cast<intptr_t>(_wtoi64(answer.c_str()));
}

LRESULT CALLBACK ZQ_Audio_WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == MM_MCINOTIFY && wParam == MCI_NOTIFY_SUCCESSFUL) {
        // A looped file ended: play it again from the start.
        ZQ_AudioState &state = ZQ_Audio_State();
        std::vector<intptr_t> loops;
        {
            std::lock_guard<std::mutex> guard(state.lock);
            for (const auto &entry : state.open) {
                if (entry.second.loop
                    && mciGetDeviceIDW(ZQ_Audio_Alias(entry.first).c_str())
                        == static_cast<MCIDEVICEID>(lParam))
                    loops.push_back(entry.first);
            }
        }
        for (const intptr_t handle : loops)
            ZQ_Audio_Command(L"play " + ZQ_Audio_Alias(handle) + L" from 0 notify", nullptr, hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND ZQ_Audio_NotifyWindow()
{
    ZQ_AudioState &state = ZQ_Audio_State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.window && IsWindow(state.window))
        return state.window;
    const wchar_t *className = L"ZQ_AudioMessageWindow";
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ZQ_Audio_WindowProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    state.window = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                   GetModuleHandleW(NULL), NULL);
    return state.window;
}

} // namespace

// A handle of the opened file, 0 when it cannot be opened.
intptr_t ZQ_音频_打开(const std::wstring &path)
{
    if (path.empty() || path.find(L'"') != std::wstring::npos) {
        ZQ_Audio_Fail(L"文件路径无效");
        return 0;
    }
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        ZQ_Audio_Fail(L"文件不存在：" + path);
        return 0;
    }
    intptr_t handle = 0;
    {
        ZQ_AudioState &state = ZQ_Audio_State();
        std::lock_guard<std::mutex> guard(state.lock);
        handle = ++state.next;
    }
    const std::wstring alias = ZQ_Audio_Alias(handle);
    ZQ_AudioEntry entry;
    // The device of the file's type, else the media player's device, which takes MP3 and WAV.
    if (!ZQ_Audio_Command(L"open \"" + path + L"\" alias " + alias)
        && !ZQ_Audio_Command(L"open \"" + path + L"\" type mpegvideo alias " + alias)) {
        entry.mci = false;
        entry.mciError = ZQ_Audio_Error;
        entry.length = ZQ_Audio_WavLength(path);
        if (entry.length < 0)
            return 0;
    } else if (!ZQ_Audio_Command(L"set " + alias + L" time format milliseconds")) {
        const std::wstring reason = ZQ_Audio_Error;
        ZQ_Audio_Command(L"close " + alias);
        ZQ_Audio_Fail(reason);
        return 0;
    }
    ZQ_AudioState &state = ZQ_Audio_State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.open[handle] = entry;
    ZQ_Audio_Error.clear();
    return handle;
}

// Plays from the current position; with `loop` the file starts again at its end.
bool ZQ_音频_播放(intptr_t handle, bool loop = false)
{
    if (!ZQ_Audio_Playable(handle))
        return false;
    const std::wstring alias = ZQ_Audio_Alias(handle);
    ZQ_Audio_Update(handle, [](ZQ_AudioEntry &entry) { entry.loop = false; });
    if (!loop)
        return ZQ_Audio_Command(L"play " + alias);
    if (ZQ_Audio_Command(L"play " + alias + L" repeat"))
        return true;
    if (!ZQ_Audio_Command(L"play " + alias + L" notify", nullptr, ZQ_Audio_NotifyWindow()))
        return false;
    ZQ_Audio_Update(handle, [](ZQ_AudioEntry &entry) { entry.loop = true; });
    return true;
}

// Stops and goes back to the start.
bool ZQ_音频_停止(intptr_t handle)
{
    ZQ_AudioEntry entry;
    if (!ZQ_Audio_Known(handle, &entry))
        return false;
    ZQ_Audio_Update(handle, [](ZQ_AudioEntry &e) {
        e.loop = false;
        e.position = 0;
    });
    const std::wstring alias = ZQ_Audio_Alias(handle);
    return !entry.mci
        || (ZQ_Audio_Command(L"stop " + alias)
            && ZQ_Audio_Command(L"seek " + alias + L" to start"));
}

bool ZQ_音频_暂停(intptr_t handle)
{
    return ZQ_Audio_Playable(handle) && ZQ_Audio_Command(L"pause " + ZQ_Audio_Alias(handle));
}

bool ZQ_音频_继续(intptr_t handle)
{
    return ZQ_Audio_Playable(handle) && ZQ_Audio_Command(L"resume " + ZQ_Audio_Alias(handle));
}

bool ZQ_音频_关闭(intptr_t handle)
{
    ZQ_AudioEntry entry;
    if (!ZQ_Audio_Known(handle, &entry))
        return false;
    if (entry.mci)
        ZQ_Audio_Command(L"close " + ZQ_Audio_Alias(handle));
    ZQ_AudioState &state = ZQ_Audio_State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.open.erase(handle);
    ZQ_Audio_Error.clear();
    return true;
}

// 0 (silent) to 100.
bool ZQ_音频_置音量(intptr_t handle, intptr_t volume)
{
    if (!ZQ_Audio_Known(handle))
        return false;
    if (volume < 0 || volume > 100)
        return ZQ_Audio_Fail(L"音量须在 0 到 100 之间");
    if (!ZQ_Audio_Playable(handle))
        return false;
    if (ZQ_Audio_Command(L"setaudio " + ZQ_Audio_Alias(handle) + L" volume to "
                         + std::to_wstring(volume * 10)))
        return true;
    // The wave device has no volume of its own: the program's wave output takes it.
    const DWORD level = static_cast<DWORD>(volume * 0xFFFF / 100);
    if (waveOutSetVolume(NULL, level | (level << 16)) != MMSYSERR_NOERROR)
        return ZQ_Audio_Fail(L"无法设置音量");
    ZQ_Audio_Error.clear();
    return true;
}

// The length in milliseconds, -1 on failure.
intptr_t ZQ_音频_取长度(intptr_t handle)
{
    return ZQ_Audio_Status(handle, L"length");
}

// The position in milliseconds, -1 on failure.
intptr_t ZQ_音频_取位置(intptr_t handle)
{
    return ZQ_Audio_Status(handle, L"position");
}

// Moves to a position (milliseconds); a playing file plays on from there.
bool ZQ_音频_置位置(intptr_t handle, intptr_t position)
{
    ZQ_AudioEntry entry;
    if (!ZQ_Audio_Known(handle, &entry))
        return false;
    if (position < 0)
        return ZQ_Audio_Fail(L"位置不能小于 0");
    if (!entry.mci) {
        if (position > entry.length)
            return ZQ_Audio_Fail(L"位置超出音频长度");
        ZQ_Audio_Update(handle, [position](ZQ_AudioEntry &e) { e.position = position; });
        ZQ_Audio_Error.clear();
        return true;
    }
    const std::wstring alias = ZQ_Audio_Alias(handle);
    std::wstring mode;
    ZQ_Audio_Command(L"status " + alias + L" mode", &mode);
    if (!ZQ_Audio_Command(L"seek " + alias + L" to " + std::to_wstring(position)))
        return false;
    return mode != L"playing" || ZQ_Audio_Command(L"play " + alias);
}

std::wstring ZQ_音频_取错误信息()
{
    return ZQ_Audio_Error;
}
