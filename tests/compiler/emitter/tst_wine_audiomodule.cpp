// The audio support library under wine. Wine here has no sound device: playing is tested for its
// answer, never for sound.

#include "moduledrivertest.h"

ZQ_MODULE_DRIVER_TEST_MAIN("audio")
