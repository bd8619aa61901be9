// Built-in constants
// Text encodings: Windows code-page numbers (ZQ_ENCODING_AUTO: detect from the text).
const int ZQ_ENCODING_UTF8 = 65001;
const int ZQ_ENCODING_GBK = 936;
const int ZQ_ENCODING_GB2312 = 20936;
const int ZQ_ENCODING_ANSI = 0;
const int ZQ_ENCODING_UNICODE = 1200;
const int ZQ_ENCODING_AUTO = -1;
// QR code gradients.
const int ZQ_QR_GRAD_DEFAULT = 0;
const int ZQ_QR_GRAD_VERTICAL = 1;
const int ZQ_QR_GRAD_HORIZONTAL = 2;
// Texts.
const std::wstring ZQ_NEWLINE = L"\r\n";
const std::wstring ZQ_TAB = L"\t";
const std::wstring ZQ_SPACE = L" ";
const std::wstring ZQ_DQUOTE = L"\"";
// Date and time units.
const std::wstring ZQ_UNIT_SECOND = L"\x79D2";
const std::wstring ZQ_UNIT_MINUTE = L"\x5206";
const std::wstring ZQ_UNIT_HOUR = L"\x65F6";
const std::wstring ZQ_UNIT_DAY = L"\x65E5";
const std::wstring ZQ_UNIT_MONTH = L"\x6708";
const std::wstring ZQ_UNIT_YEAR = L"\x5E74";
// File modes.
const int ZQ_MODE_WRITE = 0;
const int ZQ_MODE_APPEND = 1;
const int ZQ_MODE_READ = 2;
// Message box icons and buttons.
const int ZQ_ICON_INFO = MB_ICONINFORMATION;
const int ZQ_ICON_WARN = MB_ICONWARNING;
const int ZQ_ICON_ERROR = MB_ICONERROR;
const int ZQ_ICON_QUESTION = MB_ICONQUESTION;
const int ZQ_BTN_OK = MB_OK;
const int ZQ_BTN_OKCANCEL = MB_OKCANCEL;
const int ZQ_BTN_YESNO = MB_YESNO;
const int ZQ_BTN_YESNOCANCEL = MB_YESNOCANCEL;
// Border styles.
const int ZQ_BORDER_NONE = 0;
const int ZQ_BORDER_SOLID = 1;
const int ZQ_BORDER_SUNKEN = 2;
const int ZQ_BORDER_RAISED = 3;
const int ZQ_BORDER_DASH = 4;
const int ZQ_BORDER_DOT = 5;
const int ZQ_BORDER_DASHDOT = 6;
// Arrays of one, two and three dimensions. The build inserts the support libraries' runtime
// after the last of these lines.
typedef std::vector<ZQ_Any> ZQ_Array;
typedef std::vector<std::vector<ZQ_Any>> ZQ_Array2D;
typedef std::vector<std::vector<std::vector<ZQ_Any>>> ZQ_Array3D;
