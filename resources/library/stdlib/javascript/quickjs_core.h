// The script engine that JS引擎类 and JS_ES引擎类 stand on: one QuickJS runtime and context per
// object, from the library the IDE compiles into its engine folder (toolchain/quickjs). Both
// modules paste this file in front of their runtime; a program using both classes gets it once,
// in the javascript section.
//
// A script error, a refused allocation or a time-out ends the call with the reason, as a
// Chinese sentence, in the object's error text, and the program goes on.
//
// The limits hold inside the engine's built-in functions too: every allocation passes through
// this runtime's functions, which refuse it once the run's time is up (a join of a huge array
// stops at its next string), and the engine folder's matcher polls the interrupt handler while
// it matches. A refused allocation is an error a script may catch; the interrupt the engine
// raises at its next poll is not, so no catch goes on past the limit.

#include <quickjs.h>

#include <cstring>

// What the runtime's allocation functions and its interrupt handler share with the object that
// owns the runtime (the allocation state's opaque pointer).
struct ZQ_QjsState
{
    size_t used = 0; // bytes the runtime holds
    size_t limit
        = 0; // the object's memory limit, 0 for none (the runtime's is JS_SetMemoryLimit's)
    bool refused = false; // an allocation past the limit was refused during this run
    ULONGLONG deadline = 0; // GetTickCount64() at which this run stops; 0: no time limit
    bool timedOut = false;
    // Bytes the engine may still take after the time is up: its "interrupted" error needs an
    // object, a message and a backtrace, or it would throw null, which a catch could hold.
    size_t grace = 0;
};

// The runtime's functions and the text conversions, as members: a split build copies the types
// whole into the framework's declarations, where the script classes' members find them.
struct ZQ_Qjs
{
    // What the engine's own allocator counts per block besides its usable size.
    static constexpr size_t blockOverhead = 8;

    static ZQ_QjsState *state(JSMallocState *s) { return static_cast<ZQ_QjsState *>(s->opaque); }

    static bool timeIsUp(ZQ_QjsState *state)
    {
        if (!state->timedOut && state->deadline != 0 && GetTickCount64() >= state->deadline)
            state->timedOut = true;
        return state->timedOut;
    }

    // Whether `more` bytes may be taken now, within the runtime's memory limit.
    static bool fits(JSMallocState *s, size_t more)
    {
        ZQ_QjsState *st = state(s);
        if (timeIsUp(st)) {
            if (st->grace < more)
                return false;
            st->grace -= more;
        }
        const size_t limit = s->malloc_limit;
        if (limit == static_cast<size_t>(-1) || (more <= limit && st->used <= limit - more))
            return true;
        st->refused = true;
        return false;
    }

    static size_t usable(const void *pointer) { return _msize(const_cast<void *>(pointer)); }

    static void *alloc(JSMallocState *s, size_t size)
    {
        ZQ_QjsState *st = state(s);
        if (!fits(s, size + blockOverhead))
            return nullptr;
        void *block = std::malloc(size);
        if (!block)
            return nullptr;
        s->malloc_count++;
        st->used += usable(block) + blockOverhead;
        s->malloc_size = st->used;
        return block;
    }

    static void release(JSMallocState *s, void *pointer)
    {
        if (!pointer)
            return;
        ZQ_QjsState *st = state(s);
        s->malloc_count--;
        st->used -= usable(pointer) + blockOverhead;
        s->malloc_size = st->used;
        std::free(pointer);
    }

    static void *resize(JSMallocState *s, void *pointer, size_t size)
    {
        if (!pointer)
            return size == 0 ? nullptr : alloc(s, size);
        if (size == 0) {
            release(s, pointer);
            return nullptr;
        }
        ZQ_QjsState *st = state(s);
        const size_t old = usable(pointer);
        if (size > old && !fits(s, size - old))
            return nullptr;
        void *moved = std::realloc(pointer, size);
        if (!moved)
            return nullptr;
        st->used = st->used - old + usable(moved);
        s->malloc_size = st->used;
        return moved;
    }

    // Polled by the engine while it runs: once the time is up it keeps answering so, and lets
    // the engine make the error it raises.
    static int interrupt(JSRuntime *, void *opaque)
    {
        ZQ_QjsState *st = static_cast<ZQ_QjsState *>(opaque);
        if (!timeIsUp(st))
            return 0;
        st->grace = 64 * 1024;
        return 1;
    }

    // Texts go in as UTF-8, a pair of surrogates as one character; a lone surrogate keeps its
    // unit as a three-byte sequence, as the engine writes it back.
    static std::string encode(const std::wstring &text)
    {
        std::string out;
        out.reserve(text.size() * 3);
        for (size_t i = 0; i < text.size(); ++i) {
            unsigned u = static_cast<unsigned>(text[i]) & 0xFFFFu;
            if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size()) {
                const unsigned low = static_cast<unsigned>(text[i + 1]) & 0xFFFFu;
                if (low >= 0xDC00 && low < 0xE000) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            if (u < 0x80) {
                out += static_cast<char>(u);
            } else if (u < 0x800) {
                out += static_cast<char>(0xC0 | (u >> 6));
                out += static_cast<char>(0x80 | (u & 0x3F));
            } else if (u < 0x10000) {
                out += static_cast<char>(0xE0 | (u >> 12));
                out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (u & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | (u >> 18));
                out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        return out;
    }

    static std::wstring decode(const char *text, size_t size)
    {
        std::wstring out;
        out.reserve(size);
        const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
        size_t i = 0;
        while (i < size) {
            const unsigned lead = p[i];
            int extra = -1;
            unsigned value = 0;
            if (lead < 0x80) {
                extra = 0;
                value = lead;
            } else if (lead >= 0xC0 && lead < 0xE0) {
                extra = 1;
                value = lead & 0x1F;
            } else if (lead >= 0xE0 && lead < 0xF0) {
                extra = 2;
                value = lead & 0x0F;
            } else if (lead >= 0xF0 && lead < 0xF8) {
                extra = 3;
                value = lead & 0x07;
            }
            bool valid = extra >= 0 && i + extra < size;
            for (int k = 1; valid && k <= extra; ++k) {
                if ((p[i + k] & 0xC0) != 0x80)
                    valid = false;
                else
                    value = (value << 6) | (p[i + k] & 0x3F);
            }
            if (!valid || value > 0x10FFFF) {
                out += static_cast<wchar_t>(0xFFFD);
                ++i;
                continue;
            }
            i += extra + 1;
            if (value >= 0x10000) {
                value -= 0x10000;
                out += static_cast<wchar_t>(0xD800 + (value >> 10));
                out += static_cast<wchar_t>(0xDC00 + (value & 0x3FF));
            } else {
                out += static_cast<wchar_t>(value);
            }
        }
        return out;
    }

    // The value as text; false when converting it raised an error (left pending).
    static bool plainText(JSContext *ctx, JSValueConst value, std::wstring *text)
    {
        size_t size = 0;
        const char *bytes = JS_ToCStringLen(ctx, &size, value);
        if (!bytes)
            return false;
        *text = decode(bytes, size);
        JS_FreeCString(ctx, bytes);
        return true;
    }

    // The value as the text a method returns: undefined as "", arrays and plain objects as JSON,
    // everything else as String(value). False when that raised an error (left pending).
    static bool toText(JSContext *ctx, JSValueConst value, std::wstring *text)
    {
        text->clear();
        if (JS_IsUndefined(value))
            return true;
        if (JS_IsObject(value) && !JS_IsFunction(ctx, value) && !JS_IsError(ctx, value)) {
            JSValue json = JS_JSONStringify(ctx, value, JS_UNDEFINED, JS_UNDEFINED);
            if (JS_IsString(json)) {
                const bool ok = plainText(ctx, json, text);
                JS_FreeValue(ctx, json);
                return ok;
            }
            if (JS_IsException(json))
                JS_FreeValue(ctx, JS_GetException(ctx)); // a cycle: String(value) then
            JS_FreeValue(ctx, json);
        }
        return plainText(ctx, value, text);
    }

    static std::wstring folderOf(const std::string &name, char *separator)
    {
        const size_t cut = name.find_last_of("/\\");
        if (cut == std::string::npos)
            return std::wstring();
        *separator = name[cut];
        return decode(name.data(), cut + 1);
    }

    // An import's module name: "./" and "../" names against the importing module's folder, with
    // its "." and ".." steps taken; other names as written (a path, or a file of the working
    // folder).
    static char *normalize(JSContext *ctx, const char *base, const char *name, void *)
    {
        std::string resolved = name;
        if (resolved.compare(0, 2, "./") == 0 || resolved.compare(0, 3, "../") == 0
            || resolved.compare(0, 2, ".\\") == 0 || resolved.compare(0, 3, "..\\") == 0) {
            const std::string from = base ? base : "";
            const size_t cut = from.find_last_of("/\\");
            const char separator = cut == std::string::npos ? '/' : from[cut];
            std::vector<std::string> steps;
            std::string path = cut == std::string::npos ? std::string() : from.substr(0, cut);
            std::string prefix;
            if (path.size() >= 2 && path[1] == ':') { // a drive
                prefix = path.substr(0, 2);
                path.erase(0, 2);
            }
            const bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
            std::string all = path + separator + resolved;
            std::string step;
            for (size_t i = 0; i <= all.size(); ++i) {
                if (i == all.size() || all[i] == '/' || all[i] == '\\') {
                    if (step == "..") {
                        if (!steps.empty() && steps.back() != "..")
                            steps.pop_back();
                        else if (!absolute)
                            steps.push_back(step);
                    } else if (!step.empty() && step != ".") {
                        steps.push_back(step);
                    }
                    step.clear();
                } else {
                    step += all[i];
                }
            }
            resolved = prefix + (absolute ? std::string(1, separator) : std::string());
            for (size_t i = 0; i < steps.size(); ++i)
                resolved += (i ? std::string(1, separator) : std::string()) + steps[i];
        }
        char *copy = static_cast<char *>(js_malloc(ctx, resolved.size() + 1));
        if (copy)
            std::memcpy(copy, resolved.c_str(), resolved.size() + 1);
        return copy;
    }

    // The file's bytes, UTF-8 with or without a byte-order mark; false when it cannot be read.
    static bool readFile(const std::wstring &path, std::string *bytes)
    {
        FILE *file = _wfopen(path.c_str(), L"rb");
        if (!file)
            return false;
        bytes->clear();
        char buffer[8192];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes->append(buffer, n);
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (failed)
            return false;
        if (bytes->size() >= 3 && bytes->compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes->erase(0, 3);
        return true;
    }

    // An imported module, read from its file and compiled; the engine runs it before the module
    // that imports it.
    static JSModuleDef *loadModule(JSContext *ctx, const char *name, void *)
    {
        const std::wstring path = decode(name, std::strlen(name));
        std::string code;
        if (!readFile(path, &code)) {
            JS_ThrowReferenceError(ctx, "无法读取模块文件：%s", name);
            return nullptr;
        }
        JSValue module = JS_Eval(ctx, code.c_str(), code.size(), name,
                                 JS_EVAL_TYPE_MODULE | JS_EVAL_FLAG_COMPILE_ONLY);
        if (JS_IsException(module))
            return nullptr;
        JSModuleDef *def = static_cast<JSModuleDef *>(JS_VALUE_GET_PTR(module));
        JS_FreeValue(ctx, module);
        return def;
    }
};

// A value handed to the engine, converted from ZQ_Any.
struct ZQ_QjsValue
{
    static JSValue of(JSContext *ctx, const ZQ_Any &any)
    {
        switch (any.type) {
        case ZQ_Any::TypeInt:
            return JS_NewInt64(ctx, static_cast<int64_t>(any.toInt64()));
        case ZQ_Any::TypeDouble:
            return JS_NewFloat64(ctx, any.doubleVal);
        case ZQ_Any::TypeBool:
            return JS_NewBool(ctx, any.boolVal ? 1 : 0);
        case ZQ_Any::TypeString: {
            const std::string text = ZQ_Qjs::encode(any.strVal);
            return JS_NewStringLen(ctx, text.data(), text.size());
        }
        case ZQ_Any::TypeDict: {
            JSValue object = JS_NewObject(ctx);
            if (JS_IsException(object) || !any.mapPtr)
                return object;
            for (const auto &entry : *any.mapPtr) {
                const std::string key = ZQ_Qjs::encode(entry.first);
                const JSAtom atom = JS_NewAtomLen(ctx, key.data(), key.size());
                JSValue member = of(ctx, entry.second);
                const bool failed = atom == JS_ATOM_NULL || JS_IsException(member)
                    || JS_DefinePropertyValue(ctx, object, atom, member, JS_PROP_C_W_E) < 0;
                if (atom != JS_ATOM_NULL)
                    JS_FreeAtom(ctx, atom);
                if (failed) {
                    JS_FreeValue(ctx, object);
                    return JS_EXCEPTION;
                }
            }
            return object;
        }
        default:
            return JS_UNDEFINED;
        }
    }
};

// The engine of one script object. Not copyable: the runtime knows the object's state by
// address.
class ZQ_QuickJsScript
{
public:
    ZQ_QuickJsScript()
        : m_state(new ZQ_QjsState)
    {
    }
    ZQ_QuickJsScript(const ZQ_QuickJsScript &) = delete;
    ZQ_QuickJsScript &operator=(const ZQ_QuickJsScript &) = delete;
    ~ZQ_QuickJsScript() { dispose(); }

    bool init()
    {
        if (m_ctx)
            return true;
        m_state->used = 0;
        m_state->refused = false;
        m_state->deadline = 0;
        m_state->timedOut = false;
        static const JSMallocFunctions functions
            = {ZQ_Qjs::alloc, ZQ_Qjs::release, ZQ_Qjs::resize, ZQ_Qjs::usable};
        m_rt = JS_NewRuntime2(&functions, m_state.get());
        if (m_rt) {
            applyMemoryLimit(m_state->limit);
            JS_SetMaxStackSize(m_rt, m_stackSize);
            JS_SetInterruptHandler(m_rt, ZQ_Qjs::interrupt, m_state.get());
            JS_SetModuleLoaderFunc(m_rt, ZQ_Qjs::normalize, ZQ_Qjs::loadModule, nullptr);
            m_ctx = JS_NewContext(m_rt);
        }
        if (!m_ctx) {
            if (m_rt)
                JS_FreeRuntime(m_rt);
            m_rt = nullptr;
            m_error = m_state->limit != 0
                ? L"无法创建脚本引擎：内存限制 " + std::to_wstring(m_state->limit) + L" 字节太小。"
                : L"无法创建脚本引擎：内存不足。";
            return false;
        }
        m_error.clear();
        return true;
    }
    void dispose()
    {
        if (m_ctx)
            JS_FreeContext(m_ctx);
        if (m_rt)
            JS_FreeRuntime(m_rt);
        m_ctx = nullptr;
        m_rt = nullptr;
    }
    std::wstring execute(const std::wstring &script)
    {
        return evaluate(ZQ_Qjs::encode(script), std::wstring(), JS_EVAL_TYPE_GLOBAL);
    }
    std::wstring executeFile(const std::wstring &path)
    {
        m_error.clear();
        std::string code;
        if (!ZQ_Qjs::readFile(path, &code)) {
            m_error = L"无法读取脚本文件：" + path;
            return std::wstring();
        }
        // Through the wide text: invalid bytes become U+FFFD as in every other text.
        return evaluate(ZQ_Qjs::encode(Utf8ToWide(code)), path, JS_EVAL_TYPE_GLOBAL);
    }
    // Up to eight arguments of the kinds of 通用 (numbers, texts, logical values, dictionaries).
    template<typename... Values>
    std::wstring callFunction(const std::wstring &name, const Values &...values)
    {
        const std::vector<ZQ_Any> arguments {ZQ_Any(values)...};
        std::wstring result;
        if (!begin(std::wstring()))
            return result;
        const std::string key = ZQ_Qjs::encode(name);
        JSValue global = JS_GetGlobalObject(m_ctx);
        JSValue function = JS_UNDEFINED;
        const JSAtom atom = JS_NewAtomLen(m_ctx, key.data(), key.size());
        bool ok = atom != JS_ATOM_NULL;
        if (ok) {
            function = JS_GetProperty(m_ctx, global, atom);
            JS_FreeAtom(m_ctx, atom);
            ok = !JS_IsException(function);
        }
        bool missing = false;
        if (ok && !JS_IsFunction(m_ctx, function)) {
            missing = true;
        } else if (ok) {
            std::vector<JSValue> converted;
            for (const ZQ_Any &argument : arguments) {
                converted.push_back(ZQ_QjsValue::of(m_ctx, argument));
                ok = ok && !JS_IsException(converted.back());
            }
            if (ok) {
                JSValue value = JS_Call(m_ctx, function, JS_UNDEFINED,
                                        static_cast<int>(converted.size()), converted.data());
                ok = !JS_IsException(value) && ZQ_Qjs::toText(m_ctx, value, &result);
                JS_FreeValue(m_ctx, value);
            }
            for (JSValue value : converted)
                JS_FreeValue(m_ctx, value);
        }
        JS_FreeValue(m_ctx, function);
        JS_FreeValue(m_ctx, global);
        if (!ok || ranOutOfTime()) {
            describe();
            result.clear();
        } else if (missing) {
            m_error = L"脚本中没有名为「" + name + L"」的函数。";
        }
        end();
        return result;
    }
    void runGC()
    {
        if (m_rt)
            JS_RunGC(m_rt);
    }
    void setMemoryLimit(intptr_t bytes)
    {
        m_state->limit = bytes <= 0 ? 0 : static_cast<size_t>(bytes);
        applyMemoryLimit(m_state->limit);
    }
    bool isValid() const { return m_ctx != nullptr; }
    std::wstring getError() const { return m_error; }
    std::wstring getVersion() const
    {
#ifdef ZQ_QUICKJS_VERSION
        return L"QuickJS " + ZQ_Qjs::decode(ZQ_QUICKJS_VERSION, std::strlen(ZQ_QUICKJS_VERSION));
#else
        return L"QuickJS";
#endif
    }
    intptr_t getMemoryUsage() const
    {
        return static_cast<intptr_t>(m_state->used);
    }

protected:
    // Each run after this many milliseconds is stopped; 0 for no limit.
    void setRunTimeout(intptr_t milliseconds)
    {
        m_timeout = milliseconds > 0 ? milliseconds : 0;
    }
    // The engine's recursion limit in bytes of the thread's stack; 0 or less for the engine's
    // default.
    void setStackLimit(intptr_t bytes)
    {
        m_stackSize = bytes > 0 ? static_cast<size_t>(bytes) : defaultStackSize;
        if (m_rt)
            JS_SetMaxStackSize(m_rt, m_stackSize);
    }

    std::wstring evaluateModule(const std::wstring &script, const std::wstring &name)
    {
        return evaluate(ZQ_Qjs::encode(script), name.empty() ? std::wstring(L"module") : name,
                        JS_EVAL_TYPE_MODULE);
    }

    // Runs the jobs that promises queued, and the jobs those queue, until none is left or one
    // fails; the number run.
    intptr_t runJobs()
    {
        if (!begin(std::wstring()))
            return 0;
        intptr_t count = 0;
        for (;;) {
            JSContext *jobContext = nullptr;
            const int rc = JS_ExecutePendingJob(m_rt, &jobContext);
            if (rc == 0)
                break;
            ++count;
            if (rc < 0 || ranOutOfTime()) {
                describe();
                break;
            }
        }
        end();
        return count;
    }

    bool setGlobal(const std::wstring &name, const ZQ_Any &value)
    {
        if (!begin(std::wstring()))
            return false;
        const std::string key = ZQ_Qjs::encode(name);
        JSValue converted = ZQ_QjsValue::of(m_ctx, value);
        bool ok = !JS_IsException(converted);
        if (ok) {
            JSValue global = JS_GetGlobalObject(m_ctx);
            const JSAtom atom = JS_NewAtomLen(m_ctx, key.data(), key.size());
            ok = atom != JS_ATOM_NULL && JS_SetProperty(m_ctx, global, atom, converted) >= 0;
            if (atom == JS_ATOM_NULL)
                JS_FreeValue(m_ctx, converted);
            else
                JS_FreeAtom(m_ctx, atom);
            JS_FreeValue(m_ctx, global);
        }
        if (!ok)
            describe();
        end();
        return ok;
    }
    // read: 0 text, 1 number, 2 logical. False with the error text when the global is missing.
    bool getGlobal(const std::wstring &name, int read, std::wstring *text, double *number,
                   bool *logical)
    {
        if (!begin(std::wstring()))
            return false;
        const std::string key = ZQ_Qjs::encode(name);
        JSValue global = JS_GetGlobalObject(m_ctx);
        const JSAtom atom = JS_NewAtomLen(m_ctx, key.data(), key.size());
        int has = atom == JS_ATOM_NULL ? -1 : JS_HasProperty(m_ctx, global, atom);
        bool ok = has >= 0;
        if (has > 0) {
            JSValue value = JS_GetProperty(m_ctx, global, atom);
            ok = !JS_IsException(value);
            if (ok && read == 1)
                ok = JS_ToFloat64(m_ctx, number, value) == 0;
            else if (ok && read == 2)
                *logical = JS_ToBool(m_ctx, value) > 0;
            else if (ok)
                ok = ZQ_Qjs::toText(m_ctx, value, text);
            JS_FreeValue(m_ctx, value);
        }
        if (atom != JS_ATOM_NULL)
            JS_FreeAtom(m_ctx, atom);
        JS_FreeValue(m_ctx, global);
        if (!ok)
            describe();
        else if (has == 0)
            m_error = L"脚本中没有名为「" + name + L"」的变量。";
        end();
        return ok && has > 0;
    }

private:
    static constexpr size_t defaultStackSize = 256 * 1024;

    void applyMemoryLimit(size_t bytes)
    {
        if (m_rt)
            JS_SetMemoryLimit(m_rt, bytes == 0 ? static_cast<size_t>(-1) : bytes);
    }

    std::wstring evaluate(const std::string &code, const std::wstring &fileName, int kind)
    {
        std::wstring result;
        if (!begin(fileName))
            return result;
        const std::string file
            = ZQ_Qjs::encode(fileName.empty() ? std::wstring(L"script") : fileName);
        // The engine reads the code up to its terminating zero, which std::string keeps.
        JSValue value = JS_Eval(m_ctx, code.c_str(), code.size(), file.c_str(), kind);
        if (JS_IsException(value) || !ZQ_Qjs::toText(m_ctx, value, &result) || ranOutOfTime()) {
            describe();
            result.clear();
        }
        JS_FreeValue(m_ctx, value);
        end();
        return result;
    }

    bool begin(const std::wstring &fileName)
    {
        m_error.clear();
        if (!m_ctx && !init())
            return false;
        m_fileName = fileName;
        m_state->refused = false;
        m_state->timedOut = false;
        m_state->grace = 0;
        m_state->deadline
            = m_timeout > 0 ? GetTickCount64() + static_cast<ULONGLONG>(m_timeout) : 0;
        // The recursion limit counts from the calling thread's stack.
        JS_UpdateStackTop(m_rt);
        return true;
    }
    void end()
    {
        m_state->deadline = 0;
    }

    // Whether the run's time ran out while the run still ended without an error: the promise
    // machinery turns even the engine's uncatchable interrupt into a rejection. The run counts as
    // stopped, with nothing pending for describe() to read.
    bool ranOutOfTime()
    {
        if (!m_state->timedOut)
            return false;
        JS_ThrowInternalError(m_ctx, "interrupted");
        return true;
    }

    // The pending error as the object's error text.
    void describe()
    {
        const bool timedOut = m_state->timedOut;
        const bool refused = m_state->refused;
        // Reading the error runs script code of its own (a getter, toString): not against the
        // limits that just stopped the script.
        const size_t limit = m_state->limit;
        applyMemoryLimit(0);
        m_state->deadline = 0;
        m_state->timedOut = false;
        JSValue error = JS_GetException(m_ctx);
        int line = 0;
        std::wstring text;
        std::wstring file = m_fileName;
        if (JS_IsError(m_ctx, error)) {
            // The first frame of the error's backtrace: a module's error may lie in a module it
            // imported.
            JSValue stack = JS_GetPropertyStr(m_ctx, error, "stack");
            std::wstring trace;
            std::wstring frameFile;
            if (JS_IsString(stack) && ZQ_Qjs::plainText(m_ctx, stack, &trace))
                line = firstFrame(trace, &frameFile);
            JS_FreeValue(m_ctx, stack);
            if (!m_fileName.empty() && !frameFile.empty())
                file = frameFile;
        }
        if (!ZQ_Qjs::plainText(m_ctx, error, &text)) {
            JS_FreeValue(m_ctx, JS_GetException(m_ctx));
            text = L"Error";
        }
        JS_FreeValue(m_ctx, error);
        applyMemoryLimit(limit);
        if (timedOut) {
            m_error
                = L"脚本执行超时（超过 " + std::to_wstring(m_timeout) + L" 毫秒），已停止执行。";
            return;
        }
        // A refused allocation surfaces as the engine's "out of memory" error, or as null when
        // even that error found no room.
        if (refused && (text == L"null" || text.find(L"out of memory") != std::wstring::npos)) {
            m_error = L"脚本超出内存限制（" + std::to_wstring(limit) + L" 字节），已停止执行。";
            return;
        }
        std::wstring where = L"脚本";
        if (!file.empty())
            where += L"文件 " + file + L" ";
        if (line > 0)
            where += L"第 " + std::to_wstring(line) + L" 行";
        m_error = where + L"出错：" + text;
    }

    // The line of the first frame of an error's backtrace ("    at f (file:12)", or
    // "    at file:12" for a syntax error) and its file; 0 and no file if it has none.
    static int firstFrame(const std::wstring &trace, std::wstring *file)
    {
        std::wstring frame = trace.substr(0, trace.find(L'\n'));
        const size_t at = frame.find(L"at ");
        if (at == std::wstring::npos)
            return 0;
        frame.erase(0, at + 3);
        if (!frame.empty() && frame.back() == L')') {
            frame.pop_back();
            const size_t open = frame.find(L" (");
            if (open == std::wstring::npos)
                return 0;
            frame.erase(0, open + 2);
        }
        size_t digits = frame.size();
        while (digits > 0 && frame[digits - 1] >= L'0' && frame[digits - 1] <= L'9')
            --digits;
        if (digits == frame.size() || digits == 0 || frame[digits - 1] != L':')
            return 0;
        *file = frame.substr(0, digits - 1);
        return std::stoi(frame.substr(digits));
    }

    JSRuntime *m_rt = nullptr;
    JSContext *m_ctx = nullptr;
    std::unique_ptr<ZQ_QjsState> m_state;
    intptr_t m_timeout = 0;
    size_t m_stackSize = defaultStackSize;
    std::wstring m_error;
    std::wstring m_fileName; // of the running file or module, "" for a text
};
