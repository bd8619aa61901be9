// The sysinfo support library under wine.

#include "moduledrivertest.h"

ZQ_MODULE_DRIVER_TEST_MAIN("sysinfo")
