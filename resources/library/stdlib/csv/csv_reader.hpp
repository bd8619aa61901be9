// The CSV reader of the csv support library: an RFC 4180 state machine fed with text in pieces
// of any size, so that a file is read block by block and a field may span blocks. Quoted fields
// may hold separators, line breaks and doubled quotes; a quote inside an unquoted field is kept
// as a character; CR LF, LF and CR all end a record; lines without any character are skipped.

#include <deque>
#include <string>
#include <vector>

class ZQ_CsvReader
{
public:
    explicit ZQ_CsvReader(wchar_t separator) : m_separator(separator) {}

    // Parses `text`; complete records go to rows() (or are only counted when counting is set).
    void feed(const wchar_t *text, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            const wchar_t c = text[i];
            if (m_skipLineFeed) {
                m_skipLineFeed = false;
                if (c == L'\n')
                    continue;
            }
            switch (m_state) {
            case State::FieldStart:
                if (c == L'"') {
                    m_state = State::Quoted;
                    m_started = true;
                } else if (c == m_separator) {
                    endField();
                } else if (c == L'\r' || c == L'\n') {
                    endRecord(c);
                } else {
                    m_field += c;
                    m_started = true;
                    m_state = State::Unquoted;
                }
                break;
            case State::Unquoted:
                if (c == m_separator) {
                    endField();
                } else if (c == L'\r' || c == L'\n') {
                    endRecord(c);
                } else {
                    m_field += c;
                }
                break;
            case State::Quoted:
                if (c == L'"')
                    m_state = State::QuoteInQuoted;
                else
                    m_field += c;
                break;
            case State::QuoteInQuoted:
                if (c == L'"') {
                    m_field += L'"';
                    m_state = State::Quoted;
                } else if (c == m_separator) {
                    endField();
                } else if (c == L'\r' || c == L'\n') {
                    endRecord(c);
                } else {
                    // Text after a closing quote: kept, as a lenient reader does.
                    m_field += c;
                    m_state = State::Unquoted;
                }
                break;
            }
        }
    }

    // The end of the input: a last record without a line break is complete now.
    void finish()
    {
        if (m_started || !m_record.empty())
            endRecord(L'\n');
        m_skipLineFeed = false;
    }

    bool counting = false;
    long long count = 0;
    std::deque<std::vector<ZQ_Any>> &rows() { return m_rows; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    void endField()
    {
        if (!counting)
            m_record.push_back(ZQ_Any(m_field));
        else
            m_record.push_back(ZQ_Any());
        m_field.clear();
        m_started = true;
        m_state = State::FieldStart;
    }
    void endRecord(wchar_t breakChar)
    {
        if (m_started || !m_record.empty()) {
            endField();
            ++count;
            if (!counting)
                m_rows.push_back(std::move(m_record));
            m_record.clear();
        }
        m_field.clear();
        m_started = false;
        m_state = State::FieldStart;
        m_skipLineFeed = breakChar == L'\r';
    }

    wchar_t m_separator;
    State m_state = State::FieldStart;
    std::wstring m_field;
    bool m_started = false; // the record being read has a character
    bool m_skipLineFeed = false;
    std::vector<ZQ_Any> m_record;
    std::deque<std::vector<ZQ_Any>> m_rows;
};
