// The database support library under wine: SQLite tables written with bound values (a quote,
// Chinese, 10 KB of bytes) and read back equal, transactions, errors in SQLite_取错误信息, and
// ODBC and MySQL connections that cannot be made. The folder to work in is the first argument.

static std::wstring g_dir;

static std::wstring ZQT_Rows(const std::vector<std::vector<ZQ_Any>> &rows)
{
    std::wstring out;
    for (const std::vector<ZQ_Any> &row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            out += (i ? L"|" : L"") + ZQT_Text(row[i]);
        out += L"/";
    }
    return out;
}

static void ZQT_Cases()
{
    g_dir = __wargv[1];
    typedef std::vector<ZQ_Any> Values;

    const int db = ZQ_SQLite_Open(g_dir + L"\\数据.db");
    ZQT_CHECK("open", db > 0, true);
    ZQT_CHECK("version", ZQ_SQLite_Version(), L"3.53.2");
    ZQT_CHECK("create",
              ZQ_SQLite_Execute(db,
                                L"CREATE TABLE 人 (id INTEGER PRIMARY KEY, 名字 TEXT, "
                                L"年龄 INTEGER, 身高 REAL, 照片 BLOB)"),
              true);

    // A quote and Chinese in a bound text, never in the SQL.
    const std::wstring tricky = L"O'Brien\"); DROP TABLE 人; -- 张三";
    ZQT_CHECK("insert bound",
              ZQ_SQLite_Execute(db, L"INSERT INTO 人 (名字, 年龄, 身高) VALUES (?, ?, ?)",
                                Values {ZQ_Any(tricky), ZQ_Any(30), ZQ_Any(1.5)}),
              true);
    ZQT_CHECK("last id", ZQ_SQLite_LastInsertId(db), 1LL);
    ZQT_CHECK("insert null",
              ZQ_SQLite_Execute(db, L"INSERT INTO 人 (名字, 年龄) VALUES (?1, ?2)",
                                Values {ZQ_Any(L"李四"), ZQ_Any()}),
              true);
    ZQT_CHECK("read back",
              ZQT_Rows(ZQ_SQLite_Query(db, L"SELECT 名字, 年龄, 身高 FROM 人 ORDER BY id")),
              L"text:" + tricky + L"|int:30|double:1.5/text:李四|none|none/");
    ZQT_CHECK("columns",
              ZQ_SQLite_Columns(db).size() == 3 && ZQ_SQLite_Columns(db)[0].toStr() == L"名字",
              true);
    ZQT_CHECK("the table is still there", ZQ_SQLite_TableExists(db, L"人"), true);
    ZQT_CHECK("row by value",
              ZQT_Text(ZQ_SQLite_QueryRow(db, L"SELECT id FROM 人 WHERE 名字 = ?",
                                          Values {ZQ_Any(tricky)})
                           .at(0)),
              L"int:1");
    ZQT_CHECK("scalar", ZQ_SQLite_Scalar(db, L"SELECT count(*) FROM 人"), ZQ_Any(2));
    ZQT_CHECK("no row",
              ZQ_SQLite_QueryRow(db, L"SELECT id FROM 人 WHERE id = ?", Values {ZQ_Any(9)}).size(),
              0);

    // 10 KB of every byte value through a BLOB.
    ZQ_ByteArray bytes;
    for (int i = 0; i < 10240; ++i)
        bytes.append(static_cast<unsigned char>((i * 7 + i / 256) & 0xFF));
    ZQT_CHECK("blob in",
              ZQ_SQLite_ExecuteBlob(db, L"UPDATE 人 SET 照片 = ?1 WHERE id = ?2", bytes,
                                    Values {ZQ_Any(1)}),
              true);
    ZQT_CHECK("changes", ZQ_SQLite_Changes(db), 1);
    const ZQ_ByteArray back
        = ZQ_SQLite_QueryBlob(db, L"SELECT 照片 FROM 人 WHERE id = ?", Values {ZQ_Any(1)});
    ZQT_CHECK("blob size", static_cast<int>(back.size()), 10240);
    ZQT_CHECK("blob equal", back == bytes, true);
    ZQT_CHECK("blob in a row is hex",
              ZQ_SQLite_Scalar(db, L"SELECT substr(照片, 1, 3) FROM 人 WHERE id = 1").toStr(),
              L"00070E");

    // A transaction rolled back leaves nothing; one committed stays.
    ZQT_CHECK("begin", ZQ_SQLite_Begin(db) && ZQ_SQLite_InTransaction(db), true);
    ZQ_SQLite_Execute(db, L"INSERT INTO 人 (名字) VALUES (?)", Values {ZQ_Any(L"王五")});
    ZQ_SQLite_Execute(db, L"DELETE FROM 人 WHERE id = 1");
    ZQT_CHECK("rollback", ZQ_SQLite_Rollback(db) && !ZQ_SQLite_InTransaction(db), true);
    ZQT_CHECK("nothing left of it",
              ZQT_Rows(ZQ_SQLite_Query(db, L"SELECT id, 名字 FROM 人 ORDER BY id")),
              L"int:1|text:" + tricky + L"/int:2|text:李四/");
    ZQ_SQLite_Begin(db);
    ZQ_SQLite_Execute(db, L"INSERT INTO 人 (名字) VALUES (?)", Values {ZQ_Any(L"赵六")});
    ZQT_CHECK("commit", ZQ_SQLite_Commit(db), true);
    ZQT_CHECK("committed", ZQ_SQLite_Scalar(db, L"SELECT count(*) FROM 人"), ZQ_Any(3));

    // Scripts and tables.
    ZQT_CHECK("script",
              ZQ_SQLite_ExecuteScript(db,
                                      L"CREATE TABLE 乙 (x); INSERT INTO 乙 VALUES (1);\n"
                                      L"CREATE TABLE 甲 (y);"),
              true);
    ZQT_CHECK("tables",
              ZQ_SQLite_Tables(db).size() == 3 && ZQ_SQLite_Tables(db)[0].toStr() == L"乙", true);

    // Errors come back with SQLite's own words, never as an empty success.
    ZQT_CHECK("bad SQL", ZQ_SQLite_Execute(db, L"SELEC 1"), false);
    ZQT_CHECK("bad SQL says so", ZQ_SQLite_GetError(),
              L"SQLite 语句准备失败（错误码 1）：near \"SELEC\": syntax error");
    ZQT_CHECK("a good statement clears it",
              ZQ_SQLite_Execute(db, L"SELECT 1") && ZQ_SQLite_GetError().empty(), true);
    ZQT_CHECK("bad query gives no rows", ZQ_SQLite_Query(db, L"SELECT * FROM 没有").size(), 0);
    ZQT_CHECK("bad query says so", ZQ_SQLite_GetError(),
              L"SQLite 语句准备失败（错误码 1）：no such table: 没有");
    ZQT_CHECK("constraint",
              ZQ_SQLite_Execute(db, L"INSERT INTO 人 (id) VALUES (?)", Values {ZQ_Any(1)}), false);
    ZQT_CHECK("constraint says so",
              ZQ_SQLite_GetError().find(L"UNIQUE constraint failed") != std::wstring::npos, true);
    ZQT_CHECK(
        "too few values",
        ZQ_SQLite_Execute(db, L"INSERT INTO 人 (名字, 年龄) VALUES (?, ?)", Values {ZQ_Any(L"x")}),
        false);
    ZQT_CHECK("too few values says so", ZQ_SQLite_GetError(),
              L"SQL 语句有 2 个参数，却给了 1 个值");
    ZQT_CHECK(
        "two statements with values",
        ZQ_SQLite_Execute(db, L"DELETE FROM 人 WHERE id = ?; DELETE FROM 人", Values {ZQ_Any(1)}),
        false);
    ZQT_CHECK("and nothing deleted", ZQ_SQLite_Scalar(db, L"SELECT count(*) FROM 人"), ZQ_Any(3));
    // Comments after the one statement are no second statement.
    ZQT_CHECK("a line comment after it", ZQ_SQLite_Execute(db, L"SELECT 1; -- 注释"), true);
    ZQT_CHECK("a block comment after it",
              ZQ_SQLite_Scalar(db, L"SELECT count(*) FROM 人 /* 全部 */ ; /* 完 */"), ZQ_Any(3));
    ZQT_CHECK("a dictionary is no value",
              ZQ_SQLite_Execute(db, L"SELECT ?", Values {ZQ_NewDictAny()}), false);
    ZQT_CHECK("close", ZQ_SQLite_Close(db), true);
    ZQT_CHECK("closed handle", ZQ_SQLite_Execute(db, L"SELECT 1"), false);
    ZQT_CHECK("closed handle says so", ZQ_SQLite_GetError(),
              L"无效的 SQLite 连接句柄 " + std::to_wstring(db));
    ZQT_CHECK("a folder is no database", ZQ_SQLite_Open(g_dir), 0);
    ZQT_CHECK("and says so", ZQ_SQLite_GetError().find(L"SQLite 打开") == 0, true);

    // The data survive the connection.
    const int again = ZQ_SQLite_Open(g_dir + L"\\数据.db");
    ZQT_CHECK("reopened", ZQ_SQLite_Scalar(again, L"SELECT 名字 FROM 人 WHERE id = 1").toStr(),
              tricky);
    ZQ_SQLite_Close(again);

    // ODBC: a data source that does not exist fails with the driver manager's words.
    ZQT_CHECK("missing data source", ZQ_ODBC_Connect(L"DSN=ZqNoSuchSource;UID=a;PWD=b"), 0);
    // Where wine finds no ODBC driver manager of the host, the environment itself fails.
    ZQT_VALUE("missing data source message", ZQ_ODBC_GetError());
    ZQT_CHECK("message names the failure",
              ZQ_ODBC_GetError().find(L"ODBC 连接失败：[") == 0
                  || ZQ_ODBC_GetError().find(L"ODBC 环境不可用") == 0,
              true);
    ZQT_CHECK("bad ODBC handle", ZQ_ODBC_Execute(77, L"SELECT 1"), false);
    ZQT_CHECK("bad ODBC handle says so", ZQ_ODBC_GetError(), L"无效的数据库连接句柄 77");

    // MySQL without its ODBC driver names the driver to install.
    ZQT_VALUE("MySQL driver", ZQ_MySQL_DriverAvailable() ? L"yes" : L"no");
    if (!ZQ_MySQL_DriverAvailable()) {
        ZQT_CHECK("MySQL without a driver",
                  ZQ_MySQL_Connect(L"127.0.0.1", L"root", L"p;w}d", L"db"), 0);
        ZQT_CHECK("MySQL names the driver",
                  ZQ_MySQL_GetError().find(L"MySQL Connector/ODBC") != std::wstring::npos, true);
    }
}
