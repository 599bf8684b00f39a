/*
 * Checks the download progress line: its text, its speed and time estimates, and the result that
 * lets a transfer go on or stops it. A hand-set nanosecond clock replaces the real one, so the
 * estimates are exact and no test waits.
 */
#include "patcher/state.h"
#include "patcher/update_api.h"
#include "patcher_fixture.h"

#include <cstdint>
#include <memory>

using patchertest::PatcherFixture;

namespace {

class PatcherProgress : public PatcherFixture {
protected:
    void SetUp() override
    {
        PatcherFixture::SetUp();
        // The clock reads now_ at each call, so progress() moves time just by setting it.
        patcher::state().clock = [this] { return *now_; };
        // The download starts at t = 0.
        patcher::state().sampleStart = 0;
        patcher::state().sampleBytes = 0;
        patcher::state().downloadSpeed = 0;
    }

    std::string progress(std::int64_t atNanoseconds, std::int64_t total, std::int64_t received, int* result)
    {
        *now_ = atNanoseconds;
        testing::internal::CaptureStdout();
        *result = patcher::showDownloadProgress(total, received);
        return testing::internal::GetCapturedStdout();
    }

    std::shared_ptr<std::int64_t> now_ = std::make_shared<std::int64_t>(0);
};

std::string progressLine(const std::string& text)
{
    // Padding to 79 columns wipes a longer earlier line, and 79 backspaces bring the cursor back
    // to its start. A text of 52 characters gets 27 blanks. The text must not exceed 79
    // characters, or the unsigned subtraction wraps.
    return text + std::string(79 - text.size(), ' ') + std::string(79, '\b');
}

} // namespace

TEST_F(PatcherProgress, LineShowsSizesPercentSpeedAndTimeLeft)
{
    struct Row {
        std::int64_t at;
        std::int64_t received;
        std::string line;
    };
    // The rows build on each other, so their order counts. In the second, 819200 bytes remain at
    // 204800 a second: 4 s. In the third, 716800 remain: 3.5, shown as 3.
    const Row rows[] = {
        // No speed during the first second.
        {500000000, 102400, "    Downloading: 100.00 KByte of 1000.00 KByte (10%)"},
        // One whole second: 200 KByte/s, 800 KByte left.
        {1200000000, 204800, "    Downloading: 200.00 KByte of 1000.00 KByte (20%) ~200.00 KByte/s (~4s)"},
        // Half a second later the speed stays; 700 KByte left.
        {1700000000, 307200, "    Downloading: 300.00 KByte of 1000.00 KByte (30%) ~200.00 KByte/s (~3s)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        int result = -1;
        EXPECT_EQ(progress(row.at, 1024000, row.received, &result), progressLine(row.line));
        EXPECT_EQ(result, 0);
    }
}

TEST_F(PatcherProgress, UnknownTotalPrintsNothing)
{
    int result = -1;
    EXPECT_EQ(progress(2000000000, 0, 5000, &result), "");
    EXPECT_EQ(result, 0);
}

TEST_F(PatcherProgress, StopFlagAbortsTheTransfer)
{
    patcher::requestStop();
    // Starts at 0 so that the nonzero result must come from the call.
    int result = 0;
    EXPECT_EQ(progress(100, 1024000, 1024, &result), "");
    EXPECT_NE(result, 0);
}
