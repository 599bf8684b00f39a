// The main function of every test binary that needs no display.

#include "test_run.h"

int main(int argc, char** argv) { return testsupport::runAllTests(argc, argv); }
