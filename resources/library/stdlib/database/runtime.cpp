// Runtime of the database support library (数据库支持库): SQLite (the amalgamation compiled into
// libsqlite3.a beside the IDE), ODBC (odbc32) and MySQL through the machine's MySQL ODBC driver.
//
// SQL text and values stay apart: every command that runs SQL takes an optional array of values
// that are bound to the statement's parameters (? or ?1), never pasted into the text. Rows come
// back as arrays of values (integers, floating numbers, texts, empty for NULL); a BLOB column
// reads as its bytes in hexadecimal, and as a 字节集 through SQLite_查询字节集. Connections are
// integer handles shared by all threads. A failure leaves the engine's own message, in Chinese
// words around it, in the engine's 取错误信息 (per thread), and is never an empty success.

#include <sql.h>
#include <sqlext.h>

#include <mutex>

extern "C" {
typedef struct sqlite3 sqlite3;
typedef struct sqlite3_stmt sqlite3_stmt;
int sqlite3_open_v2(const char *filename, sqlite3 **db, int flags, const char *vfs);
int sqlite3_close_v2(sqlite3 *db);
const void *sqlite3_errmsg16(sqlite3 *db);
int sqlite3_extended_errcode(sqlite3 *db);
int sqlite3_prepare16_v2(sqlite3 *db, const void *sql, int bytes, sqlite3_stmt **statement,
                         const void **tail);
int sqlite3_step(sqlite3_stmt *statement);
int sqlite3_finalize(sqlite3_stmt *statement);
int sqlite3_bind_parameter_count(sqlite3_stmt *statement);
int sqlite3_bind_int64(sqlite3_stmt *statement, int index, long long value);
int sqlite3_bind_double(sqlite3_stmt *statement, int index, double value);
int sqlite3_bind_text16(sqlite3_stmt *statement, int index, const void *text, int bytes,
                        void (*destructor)(void *));
int sqlite3_bind_blob(sqlite3_stmt *statement, int index, const void *data, int bytes,
                      void (*destructor)(void *));
int sqlite3_bind_null(sqlite3_stmt *statement, int index);
int sqlite3_column_count(sqlite3_stmt *statement);
const void *sqlite3_column_name16(sqlite3_stmt *statement, int column);
int sqlite3_column_type(sqlite3_stmt *statement, int column);
long long sqlite3_column_int64(sqlite3_stmt *statement, int column);
double sqlite3_column_double(sqlite3_stmt *statement, int column);
const void *sqlite3_column_text16(sqlite3_stmt *statement, int column);
int sqlite3_column_bytes16(sqlite3_stmt *statement, int column);
const void *sqlite3_column_blob(sqlite3_stmt *statement, int column);
int sqlite3_column_bytes(sqlite3_stmt *statement, int column);
long long sqlite3_last_insert_rowid(sqlite3 *db);
int sqlite3_changes(sqlite3 *db);
int sqlite3_busy_timeout(sqlite3 *db, int milliseconds);
int sqlite3_get_autocommit(sqlite3 *db);
const char *sqlite3_libversion(void);
}

namespace {

const int ZQ_SQLITE_ROW = 100;
const int ZQ_SQLITE_DONE = 101;
const int ZQ_SQLITE_INTEGER = 1;
const int ZQ_SQLITE_FLOAT = 2;
const int ZQ_SQLITE_BLOB = 4;
const int ZQ_SQLITE_NULL = 5;
const int ZQ_SQLITE_OPEN_READWRITE = 0x2;
const int ZQ_SQLITE_OPEN_CREATE = 0x4;
const int ZQ_SQLITE_OPEN_FULLMUTEX = 0x10000;
void (*const ZQ_SQLITE_TRANSIENT)(void *) = reinterpret_cast<void (*)(void *)>(-1);

typedef std::vector<std::vector<ZQ_Any>> ZQ_DbRows;

thread_local std::wstring ZQ_SQLite_Error;
thread_local std::wstring ZQ_ODBC_Error;
std::mutex ZQ_Db_Lock;

bool ZQ_Db_Fail(std::wstring &slot, const std::wstring &message)
{
    slot = message;
    OutputDebugStringW((L"数据库支持库: " + message + L"\n").c_str());
    return false;
}

std::string ZQ_Db_Utf8(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), NULL,
                                      0, NULL, NULL);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n,
                            NULL, NULL);
    return out;
}

std::wstring ZQ_Db_Hex(const unsigned char *data, size_t size)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// ---- SQLite ----

struct ZQ_SQLiteConnection
{
    sqlite3 *db = nullptr;
    std::mutex use; // one statement at a time on a connection
    std::vector<ZQ_Any> columns;
};

std::map<int, std::shared_ptr<ZQ_SQLiteConnection>> ZQ_SQLite_Connections;
int ZQ_SQLite_NextHandle = 1;

std::shared_ptr<ZQ_SQLiteConnection> ZQ_SQLite_Find(int handle)
{
    std::lock_guard<std::mutex> lock(ZQ_Db_Lock);
    const auto it = ZQ_SQLite_Connections.find(handle);
    if (it == ZQ_SQLite_Connections.end()) {
        ZQ_Db_Fail(ZQ_SQLite_Error, L"无效的 SQLite 连接句柄 " + std::to_wstring(handle));
        return nullptr;
    }
    return it->second;
}

bool ZQ_SQLite_FailDb(sqlite3 *db, const std::wstring &what)
{
    const wchar_t *detail = db ? static_cast<const wchar_t *>(sqlite3_errmsg16(db)) : nullptr;
    return ZQ_Db_Fail(ZQ_SQLite_Error,
                      L"SQLite " + what + L"失败（错误码 "
                          + std::to_wstring(db ? sqlite3_extended_errcode(db) : 0) + L"）："
                          + (detail ? detail : L"未知错误"));
}

// Binds values from the first parameter on (the byte set of the blob commands is ?1 and the
// values follow it); the number of values has to match the statement's parameters.
bool ZQ_SQLite_Bind(sqlite3_stmt *statement, const std::vector<ZQ_Any> &values, int first)
{
    const int wanted = sqlite3_bind_parameter_count(statement) - (first - 1);
    if (wanted != static_cast<int>(values.size()))
        return ZQ_Db_Fail(ZQ_SQLite_Error,
                          L"SQL 语句有 " + std::to_wstring(wanted) + L" 个参数，却给了 "
                              + std::to_wstring(values.size()) + L" 个值");
    for (size_t i = 0; i < values.size(); ++i) {
        const ZQ_Any &value = values[i];
        const int index = first + static_cast<int>(i);
        int rc = 0;
        switch (value.type) {
        case ZQ_Any::TypeNone:
            rc = sqlite3_bind_null(statement, index);
            break;
        case ZQ_Any::TypeInt:
        case ZQ_Any::TypeBool:
            rc = sqlite3_bind_int64(statement, index, value.toInt64());
            break;
        case ZQ_Any::TypeDouble:
            rc = sqlite3_bind_double(statement, index, value.doubleVal);
            break;
        case ZQ_Any::TypeString:
            rc = sqlite3_bind_text16(statement, index, value.strVal.data(),
                                     static_cast<int>(value.strVal.size() * sizeof(wchar_t)),
                                     ZQ_SQLITE_TRANSIENT);
            break;
        default:
            return ZQ_Db_Fail(ZQ_SQLite_Error,
                              L"第 " + std::to_wstring(i + 1) + L" 个参数是字典，不能作为值绑定");
        }
        if (rc != 0)
            return ZQ_Db_Fail(ZQ_SQLite_Error,
                              L"绑定第 " + std::to_wstring(i + 1) + L" 个参数失败");
    }
    return true;
}

ZQ_Any ZQ_SQLite_Cell(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case ZQ_SQLITE_NULL:
        return ZQ_Any();
    case ZQ_SQLITE_INTEGER:
        return ZQ_Any(sqlite3_column_int64(statement, column));
    case ZQ_SQLITE_FLOAT:
        return ZQ_Any(sqlite3_column_double(statement, column));
    case ZQ_SQLITE_BLOB:
        return ZQ_Any(
            ZQ_Db_Hex(static_cast<const unsigned char *>(sqlite3_column_blob(statement, column)),
                      static_cast<size_t>(sqlite3_column_bytes(statement, column))));
    default: {
        const wchar_t *text
            = static_cast<const wchar_t *>(sqlite3_column_text16(statement, column));
        const int bytes = sqlite3_column_bytes16(statement, column);
        return ZQ_Any(text ? std::wstring(text, static_cast<size_t>(bytes) / sizeof(wchar_t))
                           : std::wstring());
    }
    }
}

// Runs one statement with its values; rows (at most maxRows when not negative) go to *rows when
// given, the first column of the first row as bytes to *blob. Text after the first statement is
// refused: values bound to one statement must not silently stop applying to the next.
bool ZQ_SQLite_Run(int handle, const std::wstring &sql, const std::vector<ZQ_Any> &values,
                   ZQ_DbRows *rows, int maxRows = -1, const ZQ_ByteArray *bindBlob = nullptr,
                   ZQ_ByteArray *blob = nullptr)
{
    const std::shared_ptr<ZQ_SQLiteConnection> connection = ZQ_SQLite_Find(handle);
    if (!connection)
        return false;
    std::lock_guard<std::mutex> use(connection->use);
    sqlite3_stmt *statement = nullptr;
    const void *tail = nullptr;
    if (sqlite3_prepare16_v2(connection->db, sql.c_str(),
                             static_cast<int>(sql.size() * sizeof(wchar_t)), &statement, &tail)
        != 0)
        return ZQ_SQLite_FailDb(connection->db, L"语句准备");
    if (!statement)
        return ZQ_Db_Fail(ZQ_SQLite_Error, L"SQL 文本中没有语句");
    // What follows the statement may be blanks, semicolons and comments: SQLite itself says
    // whether it holds another statement (preparing only compiles it).
    const wchar_t *const end = sql.c_str() + sql.size();
    for (const wchar_t *rest = static_cast<const wchar_t *>(tail); rest && rest < end && *rest;) {
        sqlite3_stmt *another = nullptr;
        const void *next = nullptr;
        const int result = sqlite3_prepare16_v2(connection->db, rest,
                                                static_cast<int>((end - rest) * sizeof(wchar_t)),
                                                &another, &next);
        if (result != 0 || another) {
            if (another)
                sqlite3_finalize(another);
            sqlite3_finalize(statement);
            return ZQ_Db_Fail(ZQ_SQLite_Error,
                              L"一次只能执行一条带参数的语句；多条语句请用 SQLite_执行脚本");
        }
        if (static_cast<const wchar_t *>(next) <= rest)
            break;
        rest = static_cast<const wchar_t *>(next);
    }
    bool ok = true;
    if (bindBlob) {
        ok = sqlite3_bind_parameter_count(statement) >= 1
            && sqlite3_bind_blob(statement, 1, bindBlob->ptr() ? bindBlob->ptr() : (const void *)"",
                                 static_cast<int>(bindBlob->size()), ZQ_SQLITE_TRANSIENT)
                == 0;
        if (!ok)
            ZQ_Db_Fail(ZQ_SQLite_Error, L"SQL 语句没有放字节集的参数 ?1");
    }
    if (ok)
        ok = ZQ_SQLite_Bind(statement, values, bindBlob ? 2 : 1);
    const int columns = sqlite3_column_count(statement);
    if (ok && rows) {
        connection->columns.clear();
        for (int c = 0; c < columns; ++c) {
            const wchar_t *name = static_cast<const wchar_t *>(sqlite3_column_name16(statement, c));
            connection->columns.push_back(ZQ_Any(name ? name : L""));
        }
    }
    while (ok) {
        const int rc = sqlite3_step(statement);
        if (rc == ZQ_SQLITE_DONE)
            break;
        if (rc != ZQ_SQLITE_ROW) {
            ok = ZQ_SQLite_FailDb(connection->db, L"执行");
            break;
        }
        if (blob) {
            const unsigned char *data
                = static_cast<const unsigned char *>(sqlite3_column_blob(statement, 0));
            *blob = ZQ_ByteArray(data, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
            break;
        }
        if (rows && (maxRows < 0 || static_cast<int>(rows->size()) < maxRows)) {
            std::vector<ZQ_Any> row;
            for (int c = 0; c < columns; ++c)
                row.push_back(ZQ_SQLite_Cell(statement, c));
            rows->push_back(row);
        } else if (rows) {
            break;
        }
    }
    sqlite3_finalize(statement);
    if (ok)
        ZQ_SQLite_Error.clear();
    return ok;
}

// ---- ODBC ----

struct ZQ_OdbcConnection
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    std::mutex use;
    std::vector<ZQ_Any> columns;
    long long rowCount = -1;
};

std::map<int, std::shared_ptr<ZQ_OdbcConnection>> ZQ_ODBC_Connections;
int ZQ_ODBC_NextHandle = 1;

// The diagnostic records of a handle as one text.
std::wstring ZQ_ODBC_Diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    std::wstring out;
    for (SQLSMALLINT record = 1; record <= 8; ++record) {
        SQLWCHAR state[6] = {0};
        SQLWCHAR message[1024] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &native, message,
                                            static_cast<SQLSMALLINT>(1024), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        if (!out.empty())
            out += L"；";
        out += L"[" + std::wstring(reinterpret_cast<wchar_t *>(state)) + L"] "
            + std::wstring(reinterpret_cast<wchar_t *>(message));
    }
    return out.empty() ? L"驱动没有给出原因" : out;
}

bool ZQ_ODBC_Fail(const std::wstring &what, SQLSMALLINT type, SQLHANDLE handle)
{
    return ZQ_Db_Fail(ZQ_ODBC_Error,
                      L"ODBC " + what + L"失败：" + ZQ_ODBC_Diagnostics(type, handle));
}

std::shared_ptr<ZQ_OdbcConnection> ZQ_ODBC_Find(int handle)
{
    std::lock_guard<std::mutex> lock(ZQ_Db_Lock);
    const auto it = ZQ_ODBC_Connections.find(handle);
    if (it == ZQ_ODBC_Connections.end()) {
        ZQ_Db_Fail(ZQ_ODBC_Error, L"无效的数据库连接句柄 " + std::to_wstring(handle));
        return nullptr;
    }
    return it->second;
}

void ZQ_ODBC_Release(ZQ_OdbcConnection &connection)
{
    if (connection.dbc != SQL_NULL_HDBC) {
        SQLDisconnect(connection.dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, connection.dbc);
        connection.dbc = SQL_NULL_HDBC;
    }
    if (connection.env != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, connection.env);
        connection.env = SQL_NULL_HENV;
    }
}

SQLHENV ZQ_ODBC_Environment()
{
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return SQL_NULL_HENV;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return env;
}

// One value of a column, read in pieces as wide text (or as a number where the column is one).
ZQ_Any ZQ_ODBC_Cell(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT type)
{
    SQLLEN indicator = 0;
    if (type == SQL_INTEGER || type == SQL_SMALLINT || type == SQL_TINYINT || type == SQL_BIGINT
        || type == SQL_BIT) {
        long long value = 0;
        if (!SQL_SUCCEEDED(SQLGetData(statement, column, SQL_C_SBIGINT, &value, 0, &indicator))
            || indicator == SQL_NULL_DATA)
            return ZQ_Any();
        return ZQ_Any(value);
    }
    if (type == SQL_REAL || type == SQL_FLOAT || type == SQL_DOUBLE) {
        double value = 0;
        if (!SQL_SUCCEEDED(SQLGetData(statement, column, SQL_C_DOUBLE, &value, 0, &indicator))
            || indicator == SQL_NULL_DATA)
            return ZQ_Any();
        return ZQ_Any(value);
    }
    std::wstring text;
    wchar_t buffer[2048];
    for (;;) {
        const SQLRETURN rc
            = SQLGetData(statement, column, SQL_C_WCHAR, buffer, sizeof(buffer), &indicator);
        if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc))
            break;
        if (indicator == SQL_NULL_DATA)
            return ZQ_Any();
        const size_t room = sizeof(buffer) / sizeof(wchar_t) - 1;
        const size_t got = (indicator == SQL_NO_TOTAL || indicator < 0
                            || static_cast<size_t>(indicator) / sizeof(wchar_t) > room)
            ? room
            : static_cast<size_t>(indicator) / sizeof(wchar_t);
        text.append(buffer, got);
        if (rc == SQL_SUCCESS)
            break;
    }
    return ZQ_Any(text);
}

// Runs one statement with its values bound as parameters; rows as for SQLite.
bool ZQ_ODBC_Run(int handle, const std::wstring &sql, const std::vector<ZQ_Any> &values,
                 ZQ_DbRows *rows, int maxRows = -1)
{
    const std::shared_ptr<ZQ_OdbcConnection> connection = ZQ_ODBC_Find(handle);
    if (!connection)
        return false;
    std::lock_guard<std::mutex> use(connection->use);
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection->dbc, &statement)))
        return ZQ_ODBC_Fail(L"语句分配", SQL_HANDLE_DBC, connection->dbc);
    bool ok = SQL_SUCCEEDED(SQLPrepareW(
        statement, reinterpret_cast<SQLWCHAR *>(const_cast<wchar_t *>(sql.c_str())), SQL_NTS));
    if (!ok)
        ZQ_ODBC_Fail(L"语句准备", SQL_HANDLE_STMT, statement);
    // The bound buffers live until the statement has run.
    std::vector<long long> integers(values.size());
    std::vector<double> doubles(values.size());
    std::vector<SQLLEN> lengths(values.size());
    for (size_t i = 0; ok && i < values.size(); ++i) {
        const ZQ_Any &value = values[i];
        const SQLUSMALLINT index = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN rc = SQL_ERROR;
        switch (value.type) {
        case ZQ_Any::TypeNone:
            lengths[i] = SQL_NULL_DATA;
            rc = SQLBindParameter(statement, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1,
                                  0, NULL, 0, &lengths[i]);
            break;
        case ZQ_Any::TypeInt:
        case ZQ_Any::TypeBool:
            integers[i] = value.toInt64();
            rc = SQLBindParameter(statement, index, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0,
                                  0, &integers[i], 0, NULL);
            break;
        case ZQ_Any::TypeDouble:
            doubles[i] = value.doubleVal;
            rc = SQLBindParameter(statement, index, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                  &doubles[i], 0, NULL);
            break;
        case ZQ_Any::TypeString:
            lengths[i] = static_cast<SQLLEN>(value.strVal.size() * sizeof(wchar_t));
            rc = SQLBindParameter(statement, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                  value.strVal.empty() ? 1 : value.strVal.size(), 0,
                                  const_cast<wchar_t *>(value.strVal.c_str()), lengths[i],
                                  &lengths[i]);
            break;
        default:
            ok = ZQ_Db_Fail(ZQ_ODBC_Error,
                            L"第 " + std::to_wstring(i + 1) + L" 个参数是字典，不能作为值绑定");
            continue;
        }
        if (!SQL_SUCCEEDED(rc))
            ok = ZQ_ODBC_Fail(L"绑定第 " + std::to_wstring(i + 1) + L" 个参数", SQL_HANDLE_STMT,
                              statement);
    }
    if (ok) {
        const SQLRETURN rc = SQLExecute(statement);
        ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
        if (!ok)
            ZQ_ODBC_Fail(L"执行", SQL_HANDLE_STMT, statement);
    }
    if (ok) {
        SQLLEN count = -1;
        SQLRowCount(statement, &count);
        connection->rowCount = count;
    }
    SQLSMALLINT columns = 0;
    if (ok && rows && SQL_SUCCEEDED(SQLNumResultCols(statement, &columns))) {
        std::vector<SQLSMALLINT> types(static_cast<size_t>(columns));
        connection->columns.clear();
        for (SQLSMALLINT c = 1; c <= columns; ++c) {
            SQLWCHAR name[256] = {0};
            SQLSMALLINT nameLength = 0;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            SQLDescribeColW(statement, static_cast<SQLUSMALLINT>(c), name, 256, &nameLength, &type,
                            &size, &digits, &nullable);
            types[static_cast<size_t>(c - 1)] = type;
            connection->columns.push_back(ZQ_Any(reinterpret_cast<wchar_t *>(name)));
        }
        while (columns > 0 && (maxRows < 0 || static_cast<int>(rows->size()) < maxRows)) {
            const SQLRETURN rc = SQLFetch(statement);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc)) {
                ok = ZQ_ODBC_Fail(L"读取结果", SQL_HANDLE_STMT, statement);
                break;
            }
            std::vector<ZQ_Any> row;
            for (SQLSMALLINT c = 1; c <= columns; ++c)
                row.push_back(ZQ_ODBC_Cell(statement, static_cast<SQLUSMALLINT>(c),
                                           types[static_cast<size_t>(c - 1)]));
            rows->push_back(row);
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    if (ok)
        ZQ_ODBC_Error.clear();
    return ok;
}

bool ZQ_ODBC_EndTransaction(int handle, bool commit)
{
    const std::shared_ptr<ZQ_OdbcConnection> connection = ZQ_ODBC_Find(handle);
    if (!connection)
        return false;
    std::lock_guard<std::mutex> use(connection->use);
    if (!SQL_SUCCEEDED(
            SQLEndTran(SQL_HANDLE_DBC, connection->dbc, commit ? SQL_COMMIT : SQL_ROLLBACK)))
        return ZQ_ODBC_Fail(commit ? L"提交事务" : L"回滚事务", SQL_HANDLE_DBC, connection->dbc);
    SQLSetConnectAttrW(connection->dbc, SQL_ATTR_AUTOCOMMIT,
                       reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    return true;
}

// A value inside a connection string: braces where it holds a separator, a brace doubled, so
// that a password cannot add attributes of its own.
std::wstring ZQ_ODBC_Attribute(const std::wstring &value)
{
    if (value.find_first_of(L";{}= ") == std::wstring::npos && !value.empty())
        return value;
    std::wstring out = L"{";
    for (wchar_t c : value) {
        out += c;
        if (c == L'}')
            out += L'}';
    }
    return out + L"}";
}

std::vector<ZQ_Any> ZQ_ODBC_List(bool drivers)
{
    std::vector<ZQ_Any> names;
    SQLHENV env = ZQ_ODBC_Environment();
    if (env == SQL_NULL_HENV)
        return names;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLWCHAR name[512] = {0};
        SQLWCHAR detail[1024] = {0};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT detailLength = 0;
        const SQLRETURN rc = drivers
            ? SQLDriversW(env, direction, name, 512, &nameLength, detail, 1024, &detailLength)
            : SQLDataSourcesW(env, direction, name, 512, &nameLength, detail, 1024, &detailLength);
        if (!SQL_SUCCEEDED(rc))
            break;
        names.push_back(ZQ_Any(reinterpret_cast<wchar_t *>(name)));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return names;
}

// The MySQL ODBC driver of this machine, newest first; empty when none is installed.
std::wstring ZQ_MySQL_DriverName()
{
    std::wstring best;
    for (const ZQ_Any &name : ZQ_ODBC_List(true)) {
        if (name.strVal.find(L"MySQL") != std::wstring::npos
            && (best.empty() || name.strVal > best))
            best = name.strVal;
    }
    return best;
}

// A MySQL failure reads as one; the ODBC text is its detail.
template<typename T> T ZQ_MySQL_Say(T result)
{
    if (!ZQ_ODBC_Error.empty() && ZQ_ODBC_Error.compare(0, 5, L"MySQL") != 0)
        ZQ_ODBC_Error = L"MySQL " + ZQ_ODBC_Error;
    return result;
}

} // namespace

// ---- SQLite commands ----

int ZQ_SQLite_Open(const std::wstring &path)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(
        ZQ_Db_Utf8(path).c_str(), &db,
        ZQ_SQLITE_OPEN_READWRITE | ZQ_SQLITE_OPEN_CREATE | ZQ_SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != 0) {
        ZQ_SQLite_FailDb(db, L"打开“" + path + L"”");
        sqlite3_close_v2(db);
        return 0;
    }
    sqlite3_busy_timeout(db, 5000);
    std::shared_ptr<ZQ_SQLiteConnection> connection = std::make_shared<ZQ_SQLiteConnection>();
    connection->db = db;
    std::lock_guard<std::mutex> lock(ZQ_Db_Lock);
    const int handle = ZQ_SQLite_NextHandle++;
    ZQ_SQLite_Connections[handle] = connection;
    ZQ_SQLite_Error.clear();
    return handle;
}

bool ZQ_SQLite_Close(int handle)
{
    std::shared_ptr<ZQ_SQLiteConnection> connection;
    {
        std::lock_guard<std::mutex> lock(ZQ_Db_Lock);
        const auto it = ZQ_SQLite_Connections.find(handle);
        if (it == ZQ_SQLite_Connections.end())
            return ZQ_Db_Fail(ZQ_SQLite_Error,
                              L"无效的 SQLite 连接句柄 " + std::to_wstring(handle));
        connection = it->second;
        ZQ_SQLite_Connections.erase(it);
    }
    std::lock_guard<std::mutex> use(connection->use);
    sqlite3_close_v2(connection->db);
    connection->db = nullptr;
    return true;
}

bool ZQ_SQLite_Execute(int handle, const std::wstring &sql,
                       const std::vector<ZQ_Any> &parameters = std::vector<ZQ_Any>())
{
    return ZQ_SQLite_Run(handle, sql, parameters, nullptr);
}

std::vector<std::vector<ZQ_Any>> ZQ_SQLite_Query(int handle, const std::wstring &sql,
                                                 const std::vector<ZQ_Any> &parameters
                                                 = std::vector<ZQ_Any>())
{
    ZQ_DbRows rows;
    if (!ZQ_SQLite_Run(handle, sql, parameters, &rows))
        rows.clear();
    return rows;
}

std::vector<ZQ_Any> ZQ_SQLite_QueryRow(int handle, const std::wstring &sql,
                                       const std::vector<ZQ_Any> &parameters
                                       = std::vector<ZQ_Any>())
{
    ZQ_DbRows rows;
    if (!ZQ_SQLite_Run(handle, sql, parameters, &rows, 1) || rows.empty())
        return std::vector<ZQ_Any>();
    return rows.front();
}

ZQ_Any ZQ_SQLite_Scalar(int handle, const std::wstring &sql,
                        const std::vector<ZQ_Any> &parameters = std::vector<ZQ_Any>())
{
    const std::vector<ZQ_Any> row = ZQ_SQLite_QueryRow(handle, sql, parameters);
    return row.empty() ? ZQ_Any() : row.front();
}

std::vector<ZQ_Any> ZQ_SQLite_Columns(int handle)
{
    const std::shared_ptr<ZQ_SQLiteConnection> connection = ZQ_SQLite_Find(handle);
    if (!connection)
        return std::vector<ZQ_Any>();
    std::lock_guard<std::mutex> use(connection->use);
    return connection->columns;
}

long long ZQ_SQLite_LastInsertId(int handle)
{
    const std::shared_ptr<ZQ_SQLiteConnection> connection = ZQ_SQLite_Find(handle);
    return connection ? sqlite3_last_insert_rowid(connection->db) : 0;
}

int ZQ_SQLite_Changes(int handle)
{
    const std::shared_ptr<ZQ_SQLiteConnection> connection = ZQ_SQLite_Find(handle);
    return connection ? sqlite3_changes(connection->db) : 0;
}

bool ZQ_SQLite_Begin(int handle)
{
    return ZQ_SQLite_Run(handle, L"BEGIN", std::vector<ZQ_Any>(), nullptr);
}

bool ZQ_SQLite_Commit(int handle)
{
    return ZQ_SQLite_Run(handle, L"COMMIT", std::vector<ZQ_Any>(), nullptr);
}

bool ZQ_SQLite_Rollback(int handle)
{
    return ZQ_SQLite_Run(handle, L"ROLLBACK", std::vector<ZQ_Any>(), nullptr);
}

bool ZQ_SQLite_InTransaction(int handle)
{
    const std::shared_ptr<ZQ_SQLiteConnection> connection = ZQ_SQLite_Find(handle);
    return connection && sqlite3_get_autocommit(connection->db) == 0;
}

// The byte set is bound to ?1, the values to the parameters after it.
bool ZQ_SQLite_ExecuteBlob(int handle, const std::wstring &sql, const ZQ_ByteArray &bytes,
                           const std::vector<ZQ_Any> &parameters = std::vector<ZQ_Any>())
{
    return ZQ_SQLite_Run(handle, sql, parameters, nullptr, -1, &bytes);
}

ZQ_ByteArray ZQ_SQLite_QueryBlob(int handle, const std::wstring &sql,
                                 const std::vector<ZQ_Any> &parameters = std::vector<ZQ_Any>())
{
    ZQ_ByteArray bytes;
    if (!ZQ_SQLite_Run(handle, sql, parameters, nullptr, -1, nullptr, &bytes))
        bytes.clear();
    return bytes;
}

// Statements separated by semicolons, run one after the other without values; the first that
// fails stops the script.
bool ZQ_SQLite_ExecuteScript(int handle, const std::wstring &sql)
{
    const std::shared_ptr<ZQ_SQLiteConnection> connection = ZQ_SQLite_Find(handle);
    if (!connection)
        return false;
    std::lock_guard<std::mutex> use(connection->use);
    const wchar_t *rest = sql.c_str();
    const wchar_t *end = rest + sql.size();
    while (rest < end) {
        sqlite3_stmt *statement = nullptr;
        const void *tail = nullptr;
        if (sqlite3_prepare16_v2(connection->db, rest,
                                 static_cast<int>((end - rest) * sizeof(wchar_t)), &statement,
                                 &tail)
            != 0)
            return ZQ_SQLite_FailDb(connection->db, L"语句准备");
        if (!statement)
            break;
        if (sqlite3_bind_parameter_count(statement) > 0) {
            sqlite3_finalize(statement);
            return ZQ_Db_Fail(ZQ_SQLite_Error, L"脚本中的语句不能带参数");
        }
        int rc;
        while ((rc = sqlite3_step(statement)) == ZQ_SQLITE_ROW) { }
        sqlite3_finalize(statement);
        if (rc != ZQ_SQLITE_DONE)
            return ZQ_SQLite_FailDb(connection->db, L"执行");
        rest = static_cast<const wchar_t *>(tail);
    }
    ZQ_SQLite_Error.clear();
    return true;
}

bool ZQ_SQLite_TableExists(int handle, const std::wstring &table)
{
    return ZQ_SQLite_Scalar(handle,
                            L"SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'view') "
                            L"AND name = ?",
                            std::vector<ZQ_Any> {ZQ_Any(table)})
               .toInt()
        > 0;
}

std::vector<ZQ_Any> ZQ_SQLite_Tables(int handle)
{
    std::vector<ZQ_Any> names;
    for (const std::vector<ZQ_Any> &row :
         ZQ_SQLite_Query(handle,
                         L"SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                         L"NOT LIKE 'sqlite_%' ORDER BY name"))
        names.push_back(row.front());
    return names;
}

std::wstring ZQ_SQLite_GetError()
{
    return ZQ_SQLite_Error;
}

std::wstring ZQ_SQLite_Version()
{
    const char *version = sqlite3_libversion();
    return std::wstring(version, version + strlen(version));
}

// ---- ODBC commands ----

int ZQ_ODBC_Connect(const std::wstring &connectionString)
{
    std::shared_ptr<ZQ_OdbcConnection> connection = std::make_shared<ZQ_OdbcConnection>();
    connection->env = ZQ_ODBC_Environment();
    if (connection->env == SQL_NULL_HENV)
        return ZQ_Db_Fail(ZQ_ODBC_Error,
                          L"ODBC 环境不可用：系统的 ODBC 驱动管理器（odbc32）不能初始化"),
               0;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, connection->env, &connection->dbc))) {
        ZQ_ODBC_Fail(L"连接分配", SQL_HANDLE_ENV, connection->env);
        ZQ_ODBC_Release(*connection);
        return 0;
    }
    SQLSetConnectAttrW(connection->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15),
                       0);
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnectW(
        connection->dbc, NULL,
        reinterpret_cast<SQLWCHAR *>(const_cast<wchar_t *>(connectionString.c_str())), SQL_NTS, out,
        1024, &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        ZQ_ODBC_Fail(L"连接", SQL_HANDLE_DBC, connection->dbc);
        ZQ_ODBC_Release(*connection);
        return 0;
    }
    std::lock_guard<std::mutex> lock(ZQ_Db_Lock);
    const int handle = ZQ_ODBC_NextHandle++;
    ZQ_ODBC_Connections[handle] = connection;
    ZQ_ODBC_Error.clear();
    return handle;
}

bool ZQ_ODBC_Disconnect(int handle)
{
    std::shared_ptr<ZQ_OdbcConnection> connection;
    {
        std::lock_guard<std::mutex> lock(ZQ_Db_Lock);
        const auto it = ZQ_ODBC_Connections.find(handle);
        if (it == ZQ_ODBC_Connections.end())
            return ZQ_Db_Fail(ZQ_ODBC_Error, L"无效的数据库连接句柄 " + std::to_wstring(handle));
        connection = it->second;
        ZQ_ODBC_Connections.erase(it);
    }
    std::lock_guard<std::mutex> use(connection->use);
    ZQ_ODBC_Release(*connection);
    return true;
}

bool ZQ_ODBC_Execute(int handle, const std::wstring &sql,
                     const std::vector<ZQ_Any> &parameters = std::vector<ZQ_Any>())
{
    return ZQ_ODBC_Run(handle, sql, parameters, nullptr);
}

std::vector<std::vector<ZQ_Any>> ZQ_ODBC_Query(int handle, const std::wstring &sql,
                                               const std::vector<ZQ_Any> &parameters
                                               = std::vector<ZQ_Any>())
{
    ZQ_DbRows rows;
    if (!ZQ_ODBC_Run(handle, sql, parameters, &rows))
        rows.clear();
    return rows;
}

std::vector<ZQ_Any> ZQ_ODBC_QueryRow(int handle, const std::wstring &sql,
                                     const std::vector<ZQ_Any> &parameters = std::vector<ZQ_Any>())
{
    ZQ_DbRows rows;
    if (!ZQ_ODBC_Run(handle, sql, parameters, &rows, 1) || rows.empty())
        return std::vector<ZQ_Any>();
    return rows.front();
}

ZQ_Any ZQ_ODBC_Scalar(int handle, const std::wstring &sql,
                      const std::vector<ZQ_Any> &parameters = std::vector<ZQ_Any>())
{
    const std::vector<ZQ_Any> row = ZQ_ODBC_QueryRow(handle, sql, parameters);
    return row.empty() ? ZQ_Any() : row.front();
}

std::vector<ZQ_Any> ZQ_ODBC_Columns(int handle)
{
    const std::shared_ptr<ZQ_OdbcConnection> connection = ZQ_ODBC_Find(handle);
    if (!connection)
        return std::vector<ZQ_Any>();
    std::lock_guard<std::mutex> use(connection->use);
    return connection->columns;
}

long long ZQ_ODBC_RowCount(int handle)
{
    const std::shared_ptr<ZQ_OdbcConnection> connection = ZQ_ODBC_Find(handle);
    return connection ? connection->rowCount : -1;
}

bool ZQ_ODBC_Begin(int handle)
{
    const std::shared_ptr<ZQ_OdbcConnection> connection = ZQ_ODBC_Find(handle);
    if (!connection)
        return false;
    std::lock_guard<std::mutex> use(connection->use);
    if (!SQL_SUCCEEDED(SQLSetConnectAttrW(connection->dbc, SQL_ATTR_AUTOCOMMIT,
                                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        return ZQ_ODBC_Fail(L"开始事务", SQL_HANDLE_DBC, connection->dbc);
    return true;
}

bool ZQ_ODBC_Commit(int handle)
{
    return ZQ_ODBC_EndTransaction(handle, true);
}

bool ZQ_ODBC_Rollback(int handle)
{
    return ZQ_ODBC_EndTransaction(handle, false);
}

std::vector<ZQ_Any> ZQ_ODBC_Drivers()
{
    return ZQ_ODBC_List(true);
}

std::vector<ZQ_Any> ZQ_ODBC_DataSources()
{
    return ZQ_ODBC_List(false);
}

std::wstring ZQ_ODBC_GetError()
{
    return ZQ_ODBC_Error;
}

// ---- MySQL through ODBC ----

bool ZQ_MySQL_DriverAvailable()
{
    return !ZQ_MySQL_DriverName().empty();
}

int ZQ_MySQL_Connect(const std::wstring &host, const std::wstring &user,
                     const std::wstring &password, const std::wstring &database, int port = 3306,
                     const std::wstring &charset = L"utf8mb4")
{
    const std::wstring driver = ZQ_MySQL_DriverName();
    if (driver.empty())
        return ZQ_Db_Fail(ZQ_ODBC_Error,
                          L"MySQL 连接失败：本机没有 MySQL ODBC 驱动，请安装 MySQL Connector/ODBC "
                          L"（与程序位数相同的 32 位或 64 位版本）"),
               0;
    const std::wstring text = L"DRIVER=" + ZQ_ODBC_Attribute(driver) + L";SERVER="
        + ZQ_ODBC_Attribute(host) + L";PORT=" + std::to_wstring(port) + L";DATABASE="
        + ZQ_ODBC_Attribute(database) + L";UID=" + ZQ_ODBC_Attribute(user) + L";PWD="
        + ZQ_ODBC_Attribute(password) + L";CHARSET=" + ZQ_ODBC_Attribute(charset) + L";";
    return ZQ_MySQL_Say(ZQ_ODBC_Connect(text));
}

bool ZQ_MySQL_Disconnect(int handle)
{
    return ZQ_MySQL_Say(ZQ_ODBC_Disconnect(handle));
}

bool ZQ_MySQL_Execute(int handle, const std::wstring &sql,
                      const std::vector<ZQ_Any> &parameters = std::vector<ZQ_Any>())
{
    return ZQ_MySQL_Say(ZQ_ODBC_Execute(handle, sql, parameters));
}

std::vector<std::vector<ZQ_Any>> ZQ_MySQL_Query(int handle, const std::wstring &sql,
                                                const std::vector<ZQ_Any> &parameters
                                                = std::vector<ZQ_Any>())
{
    return ZQ_MySQL_Say(ZQ_ODBC_Query(handle, sql, parameters));
}

std::vector<ZQ_Any> ZQ_MySQL_QueryRow(int handle, const std::wstring &sql,
                                      const std::vector<ZQ_Any> &parameters = std::vector<ZQ_Any>())
{
    return ZQ_MySQL_Say(ZQ_ODBC_QueryRow(handle, sql, parameters));
}

ZQ_Any ZQ_MySQL_Scalar(int handle, const std::wstring &sql,
                       const std::vector<ZQ_Any> &parameters = std::vector<ZQ_Any>())
{
    return ZQ_MySQL_Say(ZQ_ODBC_Scalar(handle, sql, parameters));
}

std::vector<ZQ_Any> ZQ_MySQL_Columns(int handle)
{
    return ZQ_ODBC_Columns(handle);
}

long long ZQ_MySQL_RowCount(int handle)
{
    return ZQ_ODBC_RowCount(handle);
}

long long ZQ_MySQL_LastInsertId(int handle)
{
    return ZQ_MySQL_Say(ZQ_ODBC_Scalar(handle, L"SELECT LAST_INSERT_ID()")).toInt64();
}

bool ZQ_MySQL_Begin(int handle)
{
    return ZQ_MySQL_Say(ZQ_ODBC_Begin(handle));
}

bool ZQ_MySQL_Commit(int handle)
{
    return ZQ_MySQL_Say(ZQ_ODBC_Commit(handle));
}

bool ZQ_MySQL_Rollback(int handle)
{
    return ZQ_MySQL_Say(ZQ_ODBC_Rollback(handle));
}

std::wstring ZQ_MySQL_GetError()
{
    return ZQ_ODBC_Error;
}
