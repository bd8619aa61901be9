// The database support library under wine. SQLite comes from the build's native library.

#include "moduledrivertest.h"

ZQ_MODULE_DRIVER_TEST_MAIN("database")
