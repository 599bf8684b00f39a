// CVAPatcher: brings the installation in its folder up to the update
// server's version. It takes no arguments.

#include "patcher/frame.h"
#include "patcher/state.h"

int main()
{
    patcher::runPatcher();
    // Not a constant 0: a run that showed a failure (the permission test, a
    // locked update server, a broken update) ended with the success code, so
    // whatever started the patcher took a failed update for a finished one.
    // It is 0 when the installation is current, 1 after a reported failure.
    return patcher::state().exitCode;
}
