// The main function of every test binary: GoogleTest's, except that a run
// whose selected tests were all skipped (a window test without a display)
// and none failed ends with the code CTest is told means "skipped".

#include <gtest/gtest.h>

namespace {

// Also in cmake/Warnings.cmake (SKIP_RETURN_CODE).
constexpr int allSkipped = 77;

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0 &&
        run.failed_test_count() == 0)
        return allSkipped;
    return result;
}
