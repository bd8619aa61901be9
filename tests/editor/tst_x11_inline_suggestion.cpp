/*
 * Makes a test program of its own from the class in the header.
 */
#include "inlinesuggestiontests.h"

QTEST_MAIN(TestInlineSuggestionFocus)
#include "moc_inlinesuggestiontests.cpp"
