// CVAPatcher: brings the installation in its folder up to the update
// server's version. It takes no arguments.

#include "patcher/frame.h"
#include "patcher/state.h"

int main()
{
    patcher::runPatcher();
    return patcher::state().exitCode;
}
