// alpha runtime
std::wstring ZQ_JSON_Parse(const std::wstring &text) { return text; }
// Holds no data; run() accepts an int and has no effect.
class ZQ_AlphaClass {
public:
    void run(int n) {}
};
