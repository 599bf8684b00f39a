// CVAPatcher: brings the installation in its folder up to the update
// server's version. It takes no arguments.

#include "patcher/frame.h"

int main()
{
    patcher::runPatcher();
    return 0;
}
