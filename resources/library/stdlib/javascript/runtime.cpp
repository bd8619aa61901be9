// Runtime of the javascript support library (JS引擎库): the class JS引擎类 on the script engine
// of quickjs_core.h (pasted in front of this file). The engine starts with the first call that
// needs it, so 初始化 is optional; a script's errors and a refused memory limit end the call
// with an empty text and the reason in 错误信息.

class ZQ_JSEngine : public ZQ_QuickJsScript
{
public:
    bool setVariable(const std::wstring &name, const ZQ_Any &value)
    {
        return setGlobal(name, value);
    }
    std::wstring getVariable(const std::wstring &name)
    {
        std::wstring text;
        getGlobal(name, 0, &text, nullptr, nullptr);
        return text;
    }
};
