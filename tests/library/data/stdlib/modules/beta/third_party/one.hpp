#pragma once
#include
#if defined(ONE)
#else// other
int one() { return 1; }
#endif