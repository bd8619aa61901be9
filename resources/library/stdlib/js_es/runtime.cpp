// Runtime of the js_es support library (JS_ES支持库): the class JS_ES引擎类 on the script engine
// of quickjs_core.h (pasted in front of this file, or found in the javascript section when the
// program uses both classes). Besides JS引擎类's members it has ES modules, the jobs promises
// queue (run when the program asks, not by 执行), typed globals, a time limit per run, a
// recursion limit and a reset.

class ZQ_JSES_Engine : public ZQ_QuickJsScript
{
public:
    bool reset()
    {
        dispose();
        return init();
    }
    // The module's imports name files: "./" and "../" against the module name's folder.
    std::wstring executeModule(const std::wstring &script,
                               const std::wstring &name = std::wstring())
    {
        return evaluateModule(script, name);
    }
    // The number of jobs run.
    intptr_t runPromiseJobs() { return runJobs(); }
    void setTimeout(intptr_t milliseconds) { setRunTimeout(milliseconds); }
    void disableTimeout() { setRunTimeout(0); }
    void setMaxStackSize(intptr_t bytes) { setStackLimit(bytes); }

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
