#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PlatformMessageBox : public ::testing::Test {
protected:
    void TearDown() override { platform::setMessageBoxHook(nullptr); }
};

} // namespace

TEST_F(PlatformMessageBox, HookAnswersAndSeesEveryBox)
{
    std::vector<platform::MessageBoxRequest> seen;
    platform::setMessageBoxHook([&](const platform::MessageBoxRequest& request) {
        seen.push_back(request);
        return platform::MessageBoxAnswer::Yes;
    });
    const platform::MessageBoxAnswer answer =
        platform::showMessageBox({"Question", "Go on?", platform::MessageBoxIcon::Question,
                                  platform::MessageBoxButtons::YesNo, platform::MessageBoxAnswer::No});
    EXPECT_EQ(answer, platform::MessageBoxAnswer::Yes);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Question");
    EXPECT_EQ(seen[0].text, "Go on?");
    EXPECT_EQ(seen[0].buttons, platform::MessageBoxButtons::YesNo);
}

TEST_F(PlatformMessageBox, WithNobodyToAnswerTheBoxGoesToStandardErrorWithTheDefault)
{
    // Standard error is captured into a file here, so nobody can answer.
    testing::internal::CaptureStderr();
    const platform::MessageBoxAnswer question =
        platform::showMessageBox({"Question", "Do you want to restart the patcher?",
                                  platform::MessageBoxIcon::Question, platform::MessageBoxButtons::YesNo,
                                  platform::MessageBoxAnswer::No});
    const platform::MessageBoxAnswer error = platform::showMessageBox(
        {"Error", "Line one\nline two", platform::MessageBoxIcon::Error, platform::MessageBoxButtons::Ok,
         platform::MessageBoxAnswer::Ok});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(question, platform::MessageBoxAnswer::No);
    EXPECT_EQ(error, platform::MessageBoxAnswer::Ok);
    EXPECT_EQ(err, "[Question] Do you want to restart the patcher? [No]\n[Error] Line one\nline two\n");
}
