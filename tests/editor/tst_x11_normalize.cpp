/*
 * Makes a test program of its own from the class in the header.
 */
#include "normalizetests.h"

QTEST_MAIN(TestNormalizeFocus)
#include "moc_normalizetests.cpp"
