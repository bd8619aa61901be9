// The script engine that JS引擎类 and JS_ES引擎类 stand on: one Duktape heap per object, from
// the library the IDE compiles into its engine folder (toolchain/quickjs). Both modules paste
// this file in front of their runtime; a program using both classes gets it once, in the
// javascript section.
//
// Every call into the engine that can raise a script error runs inside duk_safe_call: a script
// error, a refused allocation or a time-out ends that call with an error value, which becomes a
// Chinese sentence in the object's error text, and the program goes on. The engine unwinds its
// errors with longjmp, so the functions that run inside a safe call hold no C++ object that
// needs destroying; every text is converted before or after.

#include <duktape.h>

// What the heap's allocation functions and its time-out check share with the object that owns
// the heap (the heap's user data).
struct ZQ_DukHeapState
{
    size_t used = 0; // bytes the heap holds
    size_t limit = 0; // 0: no limit
    bool refused = false; // an allocation past the limit was refused during this run
    ULONGLONG deadline = 0; // GetTickCount64() at which this run stops; 0: no time limit
    bool timedOut = false;
};

// The execution time-out check of the engine's configuration (duk_config.h of the engine folder
// declares it with C linkage, which this definition keeps): once the time is up it keeps
// answering so until the run has unwound, so that no catch of the script goes on.
duk_bool_t zq_duktape_exec_timeout(void *udata)
{
    ZQ_DukHeapState *state = static_cast<ZQ_DukHeapState *>(udata);
    if (!state || state->deadline == 0)
        return 0;
    if (!state->timedOut && GetTickCount64() >= state->deadline)
        state->timedOut = true;
    return state->timedOut ? 1 : 0;
}

// The heap's functions and the text conversions, as members: a split build copies the types
// whole into the framework's declarations, where the script classes' members find them.
struct ZQ_Duk
{
    // Each block carries its size in front of it, so that the heap's use is known at every
    // moment.
    static constexpr size_t blockHeader = 16;

    static bool fits(ZQ_DukHeapState *state, size_t more)
    {
        if (state->limit == 0 || (more <= state->limit && state->used <= state->limit - more))
            return true;
        state->refused = true;
        return false;
    }

    static void *alloc(void *udata, duk_size_t size)
    {
        ZQ_DukHeapState *state = static_cast<ZQ_DukHeapState *>(udata);
        if (!fits(state, size))
            return nullptr;
        char *block = static_cast<char *>(std::malloc(size + blockHeader));
        if (!block)
            return nullptr;
        *reinterpret_cast<size_t *>(block) = size;
        state->used += size;
        return block + blockHeader;
    }

    static void release(void *udata, void *pointer)
    {
        if (!pointer)
            return;
        ZQ_DukHeapState *state = static_cast<ZQ_DukHeapState *>(udata);
        char *block = static_cast<char *>(pointer) - blockHeader;
        state->used -= *reinterpret_cast<size_t *>(block);
        std::free(block);
    }

    static void *resize(void *udata, void *pointer, duk_size_t size)
    {
        if (!pointer)
            return alloc(udata, size);
        if (size == 0) {
            release(udata, pointer);
            return nullptr;
        }
        ZQ_DukHeapState *state = static_cast<ZQ_DukHeapState *>(udata);
        char *block = static_cast<char *>(pointer) - blockHeader;
        const size_t old = *reinterpret_cast<size_t *>(block);
        if (size > old && !fits(state, size - old))
            return nullptr;
        char *moved = static_cast<char *>(std::realloc(block, size + blockHeader));
        if (!moved)
            return nullptr;
        *reinterpret_cast<size_t *>(moved) = size;
        state->used = state->used - old + size;
        return moved + blockHeader;
    }

    // Reached only by an error outside every protected call, which this runtime never makes.
    static void fatal(void *, const char *message)
    {
        OutputDebugStringA(message ? message : "duktape: fatal error");
        std::abort();
    }

    // JavaScript texts are UTF-16 units; the engine keeps each unit as its own UTF-8 sequence
    // (CESU-8), so a pair of surrogates goes in as two sequences and comes back as two units.
    static std::string encode(const std::wstring &text)
    {
        std::string out;
        out.reserve(text.size() * 3);
        for (const wchar_t c : text) {
            const unsigned u = static_cast<unsigned>(c) & 0xFFFFu;
            if (u < 0x80) {
                out += static_cast<char>(u);
            } else if (u < 0x800) {
                out += static_cast<char>(0xC0 | (u >> 6));
                out += static_cast<char>(0x80 | (u & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (u >> 12));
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

    // The value at the top as the text a method returns: undefined as "", arrays and plain
    // objects as JSON, everything else as String(value).
    static void toText(duk_context *ctx)
    {
        if (duk_is_undefined(ctx, -1)) {
            duk_pop(ctx);
            duk_push_string(ctx, "");
            return;
        }
        if (duk_is_object(ctx, -1) && !duk_is_function(ctx, -1) && !duk_is_error(ctx, -1)) {
            duk_dup_top(ctx);
            duk_json_encode(ctx, -1);
            if (duk_is_string(ctx, -1)) {
                duk_remove(ctx, -2);
                return;
            }
            duk_pop(ctx);
        }
        duk_to_string(ctx, -1);
    }
};

// A value handed to the engine, converted from ZQ_Any before the safe call that pushes it.
struct ZQ_DukValue
{
    enum Kind { Undefined, Number, Text, Boolean, Object } kind = Undefined;
    double number = 0;
    bool boolean = false;
    std::string text;
    std::string key; // of a member of an object
    std::vector<ZQ_DukValue> members;

    static ZQ_DukValue of(const ZQ_Any &any)
    {
        ZQ_DukValue value;
        switch (any.type) {
        case ZQ_Any::TypeInt:
            value.kind = Number;
            value.number = static_cast<double>(any.toInt64());
            break;
        case ZQ_Any::TypeDouble:
            value.kind = Number;
            value.number = any.doubleVal;
            break;
        case ZQ_Any::TypeBool:
            value.kind = Boolean;
            value.boolean = any.boolVal;
            break;
        case ZQ_Any::TypeString:
            value.kind = Text;
            value.text = ZQ_Duk::encode(any.strVal);
            break;
        case ZQ_Any::TypeDict:
            value.kind = Object;
            if (any.mapPtr) {
                for (const auto &entry : *any.mapPtr) {
                    value.members.push_back(of(entry.second));
                    value.members.back().key = ZQ_Duk::encode(entry.first);
                }
            }
            break;
        default:
            break;
        }
        return value;
    }

    void push(duk_context *ctx) const
    {
        switch (kind) {
        case Number:
            duk_push_number(ctx, number);
            break;
        case Text:
            duk_push_lstring(ctx, text.data(), text.size());
            break;
        case Boolean:
            duk_push_boolean(ctx, boolean ? 1 : 0);
            break;
        case Object:
            duk_push_object(ctx);
            for (const ZQ_DukValue &member : members) {
                member.push(ctx);
                duk_put_prop_lstring(ctx, -2, member.key.data(), member.key.size());
            }
            break;
        default:
            duk_push_undefined(ctx);
            break;
        }
    }
};

// One call into the engine, run by duk_safe_call: what the jobs read and write is plain data
// (see the top of this file).
struct ZQ_DukJob
{
    const std::string *code = nullptr; // or the name of a global
    const std::string *fileName = nullptr;
    const std::vector<ZQ_DukValue> *values = nullptr;
    int read = 0; // of a global: 0 text, 1 number, 2 logical
    bool missing = false; // the global is not there (or is no function, for a call)

    // [] -> [text of the completion value]
    static duk_ret_t eval(duk_context *ctx, void *udata)
    {
        ZQ_DukJob *job = static_cast<ZQ_DukJob *>(udata);
        duk_push_lstring(ctx, job->fileName->data(), job->fileName->size());
        duk_compile_lstring_filename(ctx, DUK_COMPILE_EVAL, job->code->data(), job->code->size());
        duk_push_global_object(ctx);
        duk_call_method(ctx, 0);
        ZQ_Duk::toText(ctx);
        return 1;
    }

    // [] -> [text of the function's result]
    static duk_ret_t call(duk_context *ctx, void *udata)
    {
        ZQ_DukJob *job = static_cast<ZQ_DukJob *>(udata);
        if (!duk_get_global_lstring(ctx, job->code->data(), job->code->size())
            || !duk_is_callable(ctx, -1)) {
            job->missing = true;
            return 0;
        }
        for (const ZQ_DukValue &value : *job->values)
            value.push(ctx);
        duk_call(ctx, static_cast<duk_idx_t>(job->values->size()));
        ZQ_Duk::toText(ctx);
        return 1;
    }

    static duk_ret_t setGlobal(duk_context *ctx, void *udata)
    {
        ZQ_DukJob *job = static_cast<ZQ_DukJob *>(udata);
        job->values->front().push(ctx);
        duk_put_global_lstring(ctx, job->code->data(), job->code->size());
        return 0;
    }

    // [] -> [the global as text, number or logical value]
    static duk_ret_t getGlobal(duk_context *ctx, void *udata)
    {
        ZQ_DukJob *job = static_cast<ZQ_DukJob *>(udata);
        duk_push_global_object(ctx);
        duk_push_lstring(ctx, job->code->data(), job->code->size());
        if (!duk_has_prop(ctx, -2)) {
            job->missing = true;
            return 0;
        }
        duk_get_prop_lstring(ctx, -1, job->code->data(), job->code->size());
        if (job->read == 1)
            duk_to_number(ctx, -1);
        else if (job->read == 2)
            duk_to_boolean(ctx, -1);
        else
            ZQ_Duk::toText(ctx);
        return 1;
    }

    // [error] -> [line number, text]
    static duk_ret_t describe(duk_context *ctx, void *)
    {
        if (duk_is_object(ctx, -1))
            duk_get_prop_string(ctx, -1, "lineNumber");
        else
            duk_push_undefined(ctx);
        duk_to_int(ctx, -1);
        duk_dup(ctx, -2);
        duk_to_string(ctx, -1);
        return 2;
    }
};

// The engine of one script object. Not copyable: the heap knows the object's state by address.
class ZQ_DuktapeScript
{
public:
    ZQ_DuktapeScript()
        : m_state(new ZQ_DukHeapState)
    {
    }
    ZQ_DuktapeScript(const ZQ_DuktapeScript &) = delete;
    ZQ_DuktapeScript &operator=(const ZQ_DuktapeScript &) = delete;
    ~ZQ_DuktapeScript() { dispose(); }

    bool init()
    {
        if (m_ctx)
            return true;
        m_state->used = 0;
        m_state->refused = false;
        m_ctx = duk_create_heap(ZQ_Duk::alloc, ZQ_Duk::resize, ZQ_Duk::release, m_state.get(),
                                ZQ_Duk::fatal);
        if (!m_ctx) {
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
            duk_destroy_heap(m_ctx);
        m_ctx = nullptr;
    }
    std::wstring execute(const std::wstring &script) { return evaluate(script, std::wstring()); }
    std::wstring executeFile(const std::wstring &path)
    {
        std::wstring script;
        if (!readScriptFile(path, &script))
            return std::wstring();
        return evaluate(script, path);
    }
    // Up to eight arguments of the kinds of 通用 (numbers, texts, logical values, dictionaries).
    template<typename... Values>
    std::wstring callFunction(const std::wstring &name, const Values &...values)
    {
        const std::vector<ZQ_Any> arguments {ZQ_Any(values)...};
        std::vector<ZQ_DukValue> converted;
        for (const ZQ_Any &argument : arguments)
            converted.push_back(ZQ_DukValue::of(argument));
        const std::string key = ZQ_Duk::encode(name);
        ZQ_DukJob job;
        job.code = &key;
        job.values = &converted;
        std::wstring result;
        if (run(ZQ_DukJob::call, &job, std::wstring(), &result) && job.missing) {
            m_error = L"脚本中没有名为「" + name + L"」的函数。";
            result.clear();
        }
        return result;
    }
    void runGC()
    {
        if (!m_ctx)
            return;
        // Twice: the first pass may leave objects that finalizers released.
        duk_gc(m_ctx, 0);
        duk_gc(m_ctx, 0);
    }
    void setMemoryLimit(intptr_t bytes)
    {
        m_state->limit = bytes <= 0 ? 0 : static_cast<size_t>(bytes);
    }
    bool isValid() const { return m_ctx != nullptr; }
    std::wstring getError() const { return m_error; }
    std::wstring getVersion() const
    {
        return L"Duktape " + std::to_wstring(DUK_VERSION / 10000) + L"."
            + std::to_wstring(DUK_VERSION / 100 % 100) + L"." + std::to_wstring(DUK_VERSION % 100);
    }
    intptr_t getMemoryUsage() const { return static_cast<intptr_t>(m_state->used); }

protected:
    // Each run after this many milliseconds is stopped; 0 for no limit.
    void setRunTimeout(intptr_t milliseconds) { m_timeout = milliseconds > 0 ? milliseconds : 0; }
    void fail(const std::wstring &message) { m_error = message; }

    bool setGlobal(const std::wstring &name, const ZQ_Any &value)
    {
        const std::string key = ZQ_Duk::encode(name);
        const std::vector<ZQ_DukValue> converted {ZQ_DukValue::of(value)};
        ZQ_DukJob job;
        job.code = &key;
        job.values = &converted;
        return run(ZQ_DukJob::setGlobal, &job, std::wstring(), nullptr);
    }
    // read: 0 text, 1 number, 2 logical. False with the error text when the global is missing.
    bool getGlobal(const std::wstring &name, int read, std::wstring *text, double *number,
                   bool *logical)
    {
        const std::string key = ZQ_Duk::encode(name);
        ZQ_DukJob job;
        job.code = &key;
        job.read = read;
        if (!run(ZQ_DukJob::getGlobal, &job, std::wstring(), text, number, logical))
            return false;
        if (!job.missing)
            return true;
        m_error = L"脚本中没有名为「" + name + L"」的变量。";
        return false;
    }

private:
    std::wstring evaluate(const std::wstring &script, const std::wstring &fileName)
    {
        const std::string code = ZQ_Duk::encode(script);
        const std::string file
            = ZQ_Duk::encode(fileName.empty() ? std::wstring(L"script") : fileName);
        ZQ_DukJob job;
        job.code = &code;
        job.fileName = &file;
        std::wstring result;
        run(ZQ_DukJob::eval, &job, fileName, &result);
        return result;
    }

    // Runs one job, whose one result (unless the job finds its global missing) is read as text,
    // number or logical value, whichever is asked for; false with the error text.
    bool run(duk_safe_call_function job, ZQ_DukJob *data, const std::wstring &fileName,
             std::wstring *text, double *number = nullptr, bool *logical = nullptr)
    {
        if (!m_ctx && !init())
            return false;
        if (!begin(fileName))
            return false;
        const duk_int_t rc = duk_safe_call(m_ctx, job, data, 0, 1);
        if (rc != DUK_EXEC_SUCCESS) {
            describe();
        } else if (!data->missing) {
            if (text)
                *text = topText();
            if (number)
                *number = duk_get_number(m_ctx, -1);
            if (logical)
                *logical = duk_get_boolean(m_ctx, -1) != 0;
        }
        duk_pop(m_ctx);
        end();
        return rc == DUK_EXEC_SUCCESS;
    }

    bool begin(const std::wstring &fileName)
    {
        m_error.clear();
        m_fileName = fileName;
        m_state->refused = false;
        m_state->timedOut = false;
        m_state->deadline
            = m_timeout > 0 ? GetTickCount64() + static_cast<ULONGLONG>(m_timeout) : 0;
        // Room for the job's values and results, checked outside any protected call.
        if (!duk_check_stack(m_ctx, 8)) {
            m_error = L"脚本引擎内存不足。";
            return false;
        }
        return true;
    }
    void end() { m_state->deadline = 0; }

    std::wstring topText() const
    {
        duk_size_t size = 0;
        const char *text = duk_get_lstring(m_ctx, -1, &size);
        return text ? ZQ_Duk::decode(text, size) : std::wstring();
    }

    // The error at the top as the object's error text.
    void describe()
    {
        if (m_state->timedOut) {
            m_error
                = L"脚本执行超时（超过 " + std::to_wstring(m_timeout) + L" 毫秒），已停止执行。";
            return;
        }
        const bool refused = m_state->refused;
        // Reading the error runs script code of its own (a getter, toString): not against the
        // limits that just stopped the script.
        const size_t limit = m_state->limit;
        m_state->limit = 0;
        m_state->deadline = 0;
        duk_dup_top(m_ctx);
        const duk_int_t rc = duk_safe_call(m_ctx, ZQ_DukJob::describe, nullptr, 1, 2);
        const int line = rc == DUK_EXEC_SUCCESS ? static_cast<int>(duk_get_int(m_ctx, -2)) : 0;
        const std::wstring text = rc == DUK_EXEC_SUCCESS ? topText() : std::wstring(L"Error");
        duk_pop_2(m_ctx);
        m_state->limit = limit;
        if (refused) {
            m_error
                = L"脚本超出内存限制（" + std::to_wstring(limit) + L" 字节），已停止执行：" + text;
            return;
        }
        std::wstring where = L"脚本";
        if (!m_fileName.empty())
            where += L"文件 " + m_fileName + L" ";
        if (line > 0)
            where += L"第 " + std::to_wstring(line) + L" 行";
        m_error = where + L"出错：" + text;
    }

    // The file's text, UTF-8 with or without a byte-order mark.
    bool readScriptFile(const std::wstring &path, std::wstring *script)
    {
        m_error.clear();
        FILE *file = _wfopen(path.c_str(), L"rb");
        if (!file) {
            m_error = L"无法读取脚本文件：" + path;
            return false;
        }
        std::string bytes;
        char buffer[8192];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (failed) {
            m_error = L"无法读取脚本文件：" + path;
            return false;
        }
        if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            bytes.erase(0, 3);
        *script = Utf8ToWide(bytes);
        return true;
    }

    duk_context *m_ctx = nullptr;
    std::unique_ptr<ZQ_DukHeapState> m_state;
    intptr_t m_timeout = 0;
    std::wstring m_error;
    std::wstring m_fileName; // of the running file, "" for a text
};
