// Adds one() to the argument: with one() giving 1, 4 becomes 5.
int ZQ_Beta_Run(int a) { return one() + a; }
