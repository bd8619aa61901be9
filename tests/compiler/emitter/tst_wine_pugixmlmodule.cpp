// The pugixml support library (MSXML 6) under wine.

#include "moduledrivertest.h"

ZQ_MODULE_DRIVER_TEST_MAIN("pugixml")
