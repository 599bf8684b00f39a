/*
 * Checks the timing and debug-output helpers by capturing what they emit. The fixture hooks the
 * debug channel and collects each text sent, so tests compare whole messages including the prefix
 * and suffix around them. These frame texts are global state, separate for narrow and wide output,
 * and are reset after each test. The scoped profiler prints to std::cout instead and is tested by
 * swapping the stream's buffer.
 */
#include "trellum/profiler.h"

#include "platform/debug_output.h"

#include <gtest/gtest.h>

#include <iostream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Captures the debug channel and leaves the frame texts empty afterwards.
class TrellumDebug : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook keeps a pointer to this fixture, so it has to be removed in TearDown before the
        // fixture is destroyed.
        platform::setDebugCaptureHook([this](const std::string& text) { captured_.push_back(text); });
    }
    void TearDown() override
    {
        platform::setDebugCaptureHook(nullptr);
        Trellum::setDebugOutputPrefix(std::string());
        Trellum::setDebugOutputSuffix(std::string());
        Trellum::setDebugOutputPrefix(std::wstring());
        Trellum::setDebugOutputSuffix(std::wstring());
    }

    std::vector<std::string> captured_;
};

} // namespace

TEST_F(TrellumDebug, BenchSendsOneFramedLine)
{
    Trellum::setDebugOutputPrefix("CVA> ");
    Trellum::setDebugOutputSuffix(" <");
    int calls = 0;
    Trellum::bench([&calls] { ++calls; }, "render", 1);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(captured_.size(), 1u);
    // The line end is part of the message, and the suffix follows it: the frame is put around the
    // finished line. The seconds carry six decimals.
    EXPECT_TRUE(std::regex_match(captured_[0], std::regex("CVA> bench\\(\\*, \"render\", 1\\) = [0-9]+\\.[0-9]{6}s\r\n <")))
        << captured_[0];

    Trellum::bench([&calls] { ++calls; }, "many", 250);
    // One call from the first bench and 250 from the second. However many runs there are, a bench
    // sends one message.
    EXPECT_EQ(calls, 251);
    EXPECT_EQ(captured_.size(), 2u);
}

TEST_F(TrellumDebug, BenchWithNothingToDoOrAThrowingFunction)
{
    int calls = 0;
    Trellum::bench([&calls] { ++calls; }, "none", 0);
    Trellum::bench(std::function<void()>(), "empty", 5);
    EXPECT_EQ(calls, 0);
    EXPECT_THROW(Trellum::bench([] { throw std::runtime_error("stop"); }, "throws", 3), std::runtime_error);
    // Zero runs, an empty function and a function that throws each leave the channel silent.
    EXPECT_TRUE(captured_.empty());
}

TEST_F(TrellumDebug, NarrowAndWideFramesAreSeparate)
{
    Trellum::setDebugOutputPrefix("CVA> ");
    Trellum::setDebugOutputSuffix(" <");
    // Just the narrow frame is set so far, so the wide text arrives bare.
    Trellum::debugOutput(L"x");
    Trellum::debugOutput("y");
    Trellum::debugOutputLine("z");
    Trellum::setDebugOutputPrefix(L"W\xFFE9:");
    Trellum::debugOutputLine(L"v");
    Trellum::debugOutputFormat("%d-%s", 7, "a");
    Trellum::debugOutputFormat(L"%d", 8);
    const char* rejected = "abc%"; // in a variable so the compiler cannot check it
    Trellum::debugOutputFormat(rejected, 1);
    // The wide prefix character 0xFFE9 arrives as byte 0xE9. The rejected format gives an empty
    // text that is still framed: "CVA> " and " <" meet with two blanks between them.
    EXPECT_EQ(captured_, (std::vector<std::string>{"x", "CVA> y <", "CVA> z\r\n <", "W\xE9:v\r\n",
                                                   "CVA> 7-a <", "W\xE9:8", "CVA>  <"}));
}

TEST_F(TrellumDebug, BreakpointWithoutDebuggerGoesOn)
{
    if (platform::isDebuggerAttached())
        GTEST_SKIP() << "a debugger would stop here";
    Trellum::breakpoint();
    EXPECT_EQ(captured_, std::vector<std::string>{"Breakpoint hit!\r\n"});
}

TEST(TrellumDebugProfiler, PrintsFixedSecondsAndLeavesFixedOn)
{
    std::ostringstream capture;
    std::streambuf* const original = std::cout.rdbuf(capture.rdbuf());
    // The flags are saved before the block runs, because the block leaves std::cout in fixed
    // notation, which would otherwise leak into later tests.
    const std::ios::fmtflags flags = std::cout.flags();
    {
        // The line is printed when the block goes out of scope, hence the braces and reading the
        // capture after them.
        Trellum::ProfilerBlock block("load");
    }
    const std::string line = capture.str();
    capture.str("");
    std::cout << 0.5;
    const std::string after = capture.str();
    std::cout.flags(flags);
    // The old buffer goes back before the expectations run, so that std::cout never points at a
    // stream that has been destroyed.
    std::cout.rdbuf(original);

    EXPECT_TRUE(std::regex_match(line, std::regex("Trellum::ProfilerBlock> load = [0-9]+\\.[0-9]{6}s\n"))) << line;
    EXPECT_EQ(after, "0.500000");
}
