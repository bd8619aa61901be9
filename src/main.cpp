#include "startup.h"

int main(int argc, char *argv[])
{
    return ZQ::runIde(argc, argv);
}
