// Takes no input and gives the constant 0 as its result.
int ZQ_Zeta() { return 0; }
