#pragma once
// The run of a test binary's tests, shared by its two main functions.

namespace testsupport {

// GoogleTest's run of the selected tests, except that a run whose selected
// tests were all skipped (a window test without a display) and none failed
// ends with the code CTest is told means "skipped".
int runAllTests(int argc, char** argv);

} // namespace testsupport
