#include "client/environment.h"

#include "platform/x11_display.h"

#include <gtest/gtest.h>

TEST(ClipboardOnADisplay, TextComesBackByteForByteUpToItsFirstNul)
{
    if (!platform::canOpenX11Display())
        GTEST_SKIP() << "no X display";
    struct Row {
        std::string set;
        std::string expected;
    };
    const Row rows[] = {
        {"abc", "abc"},
        {"caf\xE9", "caf\xE9"},
        {std::string("a\0b", 3), "a"},
        {std::string(1 << 20, 'x'), std::string(1 << 20, 'x')},
    };
    for (const Row& row : rows) {
        CVAClient::setClipboardText(row.set);
        EXPECT_EQ(CVAClient::getClipboardText(), row.expected) << row.expected.substr(0, 10);
    }
}
