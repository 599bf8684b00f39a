/*
 * Prints one line to standard output and ends the process with code 0.
 */
#include "client/gui/window/gui_test_environment.h"

#include "platform/process_end.h"

#include <cstdio>

namespace CVAClient {

void runGuiTestEnvironment()
{
    std::fputs("GUI test environment\n", stdout);
    platform::endProcess(0, platform::ProcessEnd::Orderly);
}

} // namespace CVAClient
