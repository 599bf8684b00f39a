/*
 * Checks that debug text reaches the capture hook only while one is set, embedded null and high
 * byte included.
 */
#include "platform/debug_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PlatformDebugOutput, HookCapturesAndNoDebuggerDropsTheText)
{
    if (platform::isDebuggerAttached())
        GTEST_SKIP() << "runs only without a debugger";
    // No hook and no debugger: dropped, and breaking goes on.
    platform::debugString("dropped");
    platform::debugBreak();

    std::vector<std::string> captured;
    platform::setDebugCaptureHook([&captured](const std::string& text) { captured.push_back(text); });
    platform::debugString(std::string("a\0b\xE9", 4));
    // The hook refers to the local vector, so it must be removed before that vector goes away.
    platform::setDebugCaptureHook(nullptr);
    platform::debugString("after");
    EXPECT_EQ(captured, std::vector<std::string>{std::string("a\0b\xE9", 4)});
}
