/*
 * Supplies qr(), which takes no input and gives the constant 2.
 */
#include "qrcodegen.h"
int qr() { return 2; }
