// Runtime of the js_es support library (JS_ES支持库): the class JS_ES引擎类 on the script engine
// of duktape_core.h (pasted in front of this file, or found in the javascript section when the
// program uses both classes). Besides JS引擎类's members it has typed globals, a time limit per
// run and a reset. What the engine lacks is said, not pretended: it has no ES modules and no
// promise jobs, and its recursion limit is fixed when the engine is compiled.

class ZQ_JSES_Engine : public ZQ_DuktapeScript
{
public:
    bool reset()
    {
        dispose();
        return init();
    }
    std::wstring executeModule(const std::wstring &, const std::wstring & = std::wstring())
    {
        fail(L"当前脚本引擎不支持 ES 模块（import/export）");
        return std::wstring();
    }
    // The number of jobs run: the engine has no job queue.
    intptr_t runPromiseJobs() { return 0; }
    void setTimeout(intptr_t milliseconds) { setRunTimeout(milliseconds); }
    void disableTimeout() { setRunTimeout(0); }
    // Accepted for the programs written for it; the engine's limit is built in.
    void setMaxStackSize(intptr_t) { }

    bool setGlobalText(const std::wstring &name, const std::wstring &value)
    {
        return setGlobal(name, ZQ_Any(value));
    }
    bool setGlobalInt(const std::wstring &name, long long value)
    {
        return setGlobal(name, ZQ_Any(value));
    }
    bool setGlobalDouble(const std::wstring &name, double value)
    {
        return setGlobal(name, ZQ_Any(value));
    }
    bool setGlobalBool(const std::wstring &name, bool value)
    {
        return setGlobal(name, ZQ_Any(value));
    }
    std::wstring getGlobalText(const std::wstring &name)
    {
        std::wstring text;
        getGlobal(name, 0, &text, nullptr, nullptr);
        return text;
    }
    // NaN and values beyond the range of the integer read as 0.
    intptr_t getGlobalInt(const std::wstring &name)
    {
        const double number = getGlobalDouble(name);
        const double limit = std::ldexp(1.0, static_cast<int>(sizeof(intptr_t) * 8 - 1));
        if (!(number >= -limit && number < limit))
            return 0;
        return static_cast<intptr_t>(number);
    }
    double getGlobalDouble(const std::wstring &name)
    {
        double number = 0;
        getGlobal(name, 1, nullptr, &number, nullptr);
        return number;
    }
    bool getGlobalBool(const std::wstring &name)
    {
        bool logical = false;
        getGlobal(name, 2, nullptr, nullptr, &logical);
        return logical;
    }
};
