// The main function of the test binaries labelled "display": where no
// display is named (DISPLAY unset or empty), the binary starts an X server
// of its own and names it before any test runs, so that its window tests
// run on a machine without a desktop too. The server ends with the process.
// Listing the tests starts none.

#include "support/graphics/x_control.h"
#include "test_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool listsTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

void provideDisplay()
{
    const char* named = std::getenv("DISPLAY");
    if (named != nullptr && *named != '\0')
        return;
    // Never destroyed: the server stays up until the process ends, after
    // every window and X connection of the tests has gone.
    static const auto* server = new testsupport::x::PrivateDisplay();
    if (server->name().empty()) {
        std::fprintf(stderr, "No display, and no Xvfb could be started: the window tests skip.\n");
        return;
    }
    ::setenv("DISPLAY", server->name().c_str(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (!listsTests(argc, argv))
        provideDisplay();
    return testsupport::runAllTests(argc, argv);
}
