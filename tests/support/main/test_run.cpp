/*
 * Turns the outcome of a GoogleTest run into the exit code of the test binary.
 */
#include "test_run.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace {

// Also in cmake/RegisterTestSuites.cmake (SKIP_RETURN_CODE).
constexpr int allSkipped = 77;

} // namespace

int runAllTests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    // One passed test among skipped ones, or an empty selection, keeps GoogleTest's own result.
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0 &&
        run.failed_test_count() == 0)
        return allSkipped;
    return result;
}

} // namespace testsupport
