# SQLite for the database module: the amalgamation that scripts/setup.sh fetches (npm package
# better-sqlite3 12.11.1, SQLite 3.53.2) into a cache outside the repository, compiled once per
# architecture into stdlib-native/<arch>/libsqlite3.a. A file whose SHA-256 differs is not
# compiled: the programs would link code nobody checked.
set(zq_sqlite_source "${ZQ_THIRD_PARTY_CACHE}/better-sqlite3-12.11.1/sqlite3.c")
set(zq_sqlite_sha256 60d2f39a3726cd6b9021da6f4e868608d66fbb6528a9f513dc8ffcc640493422)
if(NOT EXISTS "${zq_sqlite_source}")
    message(STATUS "stdlib-native: ${zq_sqlite_source} missing (scripts/setup.sh fetches it), "
                   "libsqlite3.a left out")
else()
    file(SHA256 "${zq_sqlite_source}" zq_sqlite_actual)
    if(NOT zq_sqlite_actual STREQUAL zq_sqlite_sha256)
        message(WARNING "stdlib-native: ${zq_sqlite_source} has SHA-256 ${zq_sqlite_actual}, "
                        "not ${zq_sqlite_sha256}; libsqlite3.a left out")
    else()
        zq_add_stdlib_native(sqlite3
            SOURCES "${zq_sqlite_source}"
            DEFINES SQLITE_THREADSAFE=1 SQLITE_DEFAULT_FOREIGN_KEYS=1 SQLITE_OMIT_LOAD_EXTENSION
                    SQLITE_DQS=0 SQLITE_DEFAULT_MEMSTATUS=0)
    endif()
endif()
