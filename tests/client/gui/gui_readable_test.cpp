// Readable text in the bitmap font: line ends, wrapping, the laid-out size,
// alignment, scrolling, the password frame and the link tags with their
// clicks.

#include "gui_test_support.h"

#include "client/chat/chat_factory.h"
#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/widget/gui_widget.h"
#include "client/gui/widget/gui_widget_label.h"
#include "client/gui/window/gui_window_dialog.h"
#include "client/gui/window/gui_windows.h"
#include "client/world/item_requests.h"
#include "support/item_request_ids.h"
#include "client/world/starnet.h"
#include "support/gui_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CVAClient;
namespace ev = testsupport::events;

// Puts a widget at (96, 196) so that text drawn at (100, 200) lies inside it and mouse events
// there reach its links. Chat lines and item requests set off by a click are collected instead of
// being judged by their effects.
class GuiReadable : public guitest::GuiDrawingFixture {
public:
    void SetUp() override
    {
        GuiDrawingFixture::SetUp();
        widget_ = Gui::create<GuiWidget>("tb", Gui::layer(0));
        widget_->setPosition(96, 196);
        widget_->setSize(300, 100);
        widget_->setEnabled(true, false);
        widget_->setVisible(true, false);
        text_ = widget_->getReadable();
        // The hook captures this, so TearDown replaces it with an empty one before the fixture
        // goes away.
        ChatFactory::setExecuteHookForTesting([this](const std::string& line, ChatOrigin) { chat_.push_back(line); });
        itemrequesttest::start();
    }
    void TearDown() override
    {
        ChatFactory::setExecuteHookForTesting({});
        itemrequesttest::stop();
        GuiDrawingFixture::TearDown();
    }

    // Lays out with links on and draws once at (100, 200).
    void showLinks(const std::string& text)
    {
        // Links must be on before setText(), because the tags are turned into links while the text
        // is laid out. The draw then fixes where on the screen a link can be hit.
        text_->setLinksEnabled(true);
        text_->setText(text, 0);
        text_->draw(100, 200, sf::Color::White);
    }

    // Neither pointer is freed by this fixture; text_ is a feature obtained from widget_ and is of
    // no use without it.
    GuiWidget* widget_ = nullptr;
    GuiFeatureReadable* text_ = nullptr;
    std::vector<std::string> chat_;
};

// One case of the wrapping table: the text, the width in pixels, where 0 means no wrapping, and
// the lines expected from it.
struct LayoutRow {
    std::string text;
    std::int32_t wrap;
    std::vector<std::string> lines;
};

// wrap() is static, so no widget or layer is needed here, and the game variables are set up once
// for the whole suite.
class GuiReadableLayout : public ::testing::TestWithParam<LayoutRow> {
public:
    static void SetUpTestSuite() { init_game_variables(); }
};

TEST_P(GuiReadableLayout, Lines)
{
    const LayoutRow& row = GetParam();
    EXPECT_EQ(GuiFeatureReadable::wrap(row.text, row.wrap), row.lines) << "wrap " << row.wrap;
}

// "\r\n" and "\n\r" are one line end each, a lone "\r" vanishes, a tab becomes a blank and
// "__EOL__" breaks the line. Empty lines are dropped at width 0 and kept when wrapping. A letter
// is 7 wide, so four of them (28) fit into 30 and a longer word is cut there.
INSTANTIATE_TEST_SUITE_P(
    Table, GuiReadableLayout,
    ::testing::Values(LayoutRow{"a\r\nb\n\rc\rd\te", 0, {"a", "b", "cd e"}}, LayoutRow{"a\n\nb", 0, {"a", "b"}},
                      LayoutRow{"a\n\nb", 100, {"a", "", "b"}},
                      // The word after a blank carries its own trailing blank: "aaa bbb " is 52.
                      LayoutRow{"aaa bbb ccc", 51, {"aaa", "bbb ccc"}},
                      LayoutRow{"aaa bbb ccc", 52, {"aaa bbb", "ccc"}},
                      LayoutRow{"aaaaaaaaaa", 30, {"aaaa", "aaaa", "aa"}}, LayoutRow{"a\n", 100, {"a"}},
                      LayoutRow{"\r", 100, {}}, LayoutRow{"x__EOL__y", 0, {"x", "y"}},
                      LayoutRow{"a  b", 100, {"a  b"}}));

TEST_F(GuiReadable, SizeOfNoLinesAndOfAnEmptyText)
{
    text_->setMinWidth(33);
    // A lone "\r" leaves no line at all, yet the height is still that of one line, 12, and the
    // width falls back to the minimum of 33.
    text_->setText("\r", 100);
    EXPECT_TRUE(text_->getLines().empty());
    EXPECT_EQ(text_->getHeight(), 12);
    EXPECT_EQ(text_->getWidth(), 33);

    text_->setText("aaa\nb", 0);
    ASSERT_EQ(text_->getHeight(), 24);
    // An empty text switches the feature off and does not measure again: the height stays at the
    // 24 of the two lines before it.
    text_->setText("", 0);
    EXPECT_FALSE(text_->isEnabled());
    EXPECT_EQ(text_->getHeight(), 24);
    EXPECT_EQ(text_->getWidth(), 33);
    EXPECT_EQ(text_->getLine(0), "");
    // The index turns into the largest std::size_t; such an index yields a width of -1 instead of
    // reading past the lines.
    EXPECT_EQ(text_->getLineWidth(static_cast<std::size_t>(-1)), -1);

    // Neither a small nor a negative height gets below 12.
    text_->setLineHeight(5);
    EXPECT_EQ(text_->getLineHeight(), 12);
    text_->setLineHeight(-3);
    EXPECT_EQ(text_->getLineHeight(), 12);
}

TEST_F(GuiReadable, SelectedLine)
{
    text_->setSelectedLine(0);
    EXPECT_EQ(text_->getSelectedLine(), static_cast<std::uint32_t>(-1)); // no lines yet
    text_->setText("a\nb\nc", 0);
    text_->setSelectedLine(5);
    EXPECT_EQ(text_->getSelectedLineText(), "");
    text_->setSelectedLine(2);
    EXPECT_EQ(text_->getSelectedLineText(), "c");
    // setText() keeps the selected index, 2 here, although one line is left, so the text is looked
    // up with a range check.
    text_->setText("a", 0);
    EXPECT_EQ(text_->getSelectedLineText(), ""); // the index is past the new lines
}

TEST_F(GuiReadable, FormattedTextIsCutTo2047Bytes)
{
    const std::string longText(5000, 'x');
    text_->setTextFormat("%s", longText.c_str());
    EXPECT_EQ(text_->getText().size(), 2047u);
}

TEST_F(GuiReadable, RightAlignmentWithinTheMinimumWidth)
{
    // The minimum width is the box that lines are aligned in. The first text is laid out but not
    // drawn, and its 84 pixels must not widen the box for the second, which would then start at 10
    // + 84 - 35 = 59.
    text_->setMinWidth(75);
    text_->setAlignment(1);
    text_->setText("aaa\nbbbbbbbbbbbb", 0); // 21 and 84 wide: wider than the minimum starts at x
    text_->setText("aaaaa", 0);             // 35 wide
    sink_.calls.clear();
    text_->draw(10, 20, sf::Color::White);
    ASSERT_EQ(sink_.of("text").size(), 1u);
    EXPECT_EQ(sink_.of("text")[0].substr(0, 6), "50 20 "); // 10 + 75 - 35
}

TEST_F(GuiReadable, ScrollingWithModifiers)
{
    std::string forty;
    // The line end after the last entry adds no line, so there are exactly 40.
    for (int i = 0; i < 40; ++i)
        forty += "l" + std::to_string(i) + "\n";
    text_->setText(forty, 0);
    text_->setVisibleLines(10);
    struct Row {
        KeyboardModifiers keys;
        std::uint32_t first;
    };
    // The first, second and third modifier raise a step of one line to 5, 10 and 20 lines.
    for (const Row& row : {Row{{true, false, false}, 5}, Row{{false, true, false}, 10},
                           Row{{false, false, true}, 20}, Row{{}, 1}}) {
        keys_ = row.keys;
        text_->scrollToTop();
        text_->scrollDown(1, true);
        EXPECT_EQ(text_->getFirstVisibleLine(), row.first);
    }
    keys_ = {};
    // The last possible first line is 40 - 10 = 30. Scrolling up stops at 0, where the unsigned
    // index would otherwise wrap.
    text_->scrollDown(100, false);
    EXPECT_EQ(text_->getFirstVisibleLine(), 30u);
    text_->scrollUp(100, false);
    EXPECT_EQ(text_->getFirstVisibleLine(), 0u);

    text_->setText("1\n2\n3\n4\n5", 0);
    text_->setVisibleLines(0);
    // With no visible lines set, the last of the five lines can still become the first one shown:
    // 5 - 1 = 4.
    EXPECT_EQ(text_->scrollMax(), 4u);
}

TEST_F(GuiReadable, ObfuscatedTextDrawsOneSixPixelFrameAndNoText)
{
    text_->setObfuscated(true);
    // Two lengths show that the frame follows the width of the first line and not a fixed size.
    for (const std::string& secret : {std::string("ab1"), std::string("secret7")}) {
        text_->setText(secret + "\nmore\nlines", 0);
        const std::int32_t width = text_->getLineWidth(0);
        ASSERT_EQ(width, GuiFeatureReadable::measure(secret));
        sink_.calls.clear();
        // Draws the expected frame directly to record its calls: one pixel inside the text's
        // position (10, 20) and two narrower than the line. They are copied before the sink is
        // cleared for the real draw.
        Gui::drawFrame(11, 21, width - 2, 6, sf::Color::White);
        const std::vector<std::string> frameOfTheFirstLine = sink_.calls;
        ASSERT_FALSE(frameOfTheFirstLine.empty());

        sink_.calls.clear();
        text_->draw(10, 20, sf::Color::White);
        // One frame inside the first line's box; no character of any line.
        EXPECT_EQ(sink_.calls, frameOfTheFirstLine) << secret;
        EXPECT_TRUE(sink_.of("text").empty());
    }
}

TEST_F(GuiReadable, CommandLinkRunsOnceOnARelease)
{
    showLinks("see [&c/who] now");
    EXPECT_EQ(text_->getLine(0), "see [/who] now");
    ASSERT_EQ(sink_.of("text").size(), 1u);
    EXPECT_EQ(sink_.of("text")[0].substr(0, 8), "100 200 ");
    ASSERT_EQ(text_->getLinks().size(), 1u);
    // The link begins at its bracket, after "see ": three letters of 7 and a blank of 5.
    EXPECT_EQ(text_->getLinks()[0].offset, 26);
    EXPECT_EQ(text_->getLinks()[0].width, 44);

    // The hot rectangle is a little smaller than the link: 100 + 26 + 1 = 127 from the left and 44
    // - 4 = 40 wide.
    frame(ev::release(168, 205)); // just right of (127, 200, 40, 10)
    EXPECT_TRUE(chat_.empty());
    frame(ev::release(130, 205));
    EXPECT_EQ(chat_, std::vector<std::string>{"/who"});
    for (const sf::Event& event : gameEvents_) // handled: the game never sees the release on the link
        EXPECT_FALSE(event.type == sf::Event::MouseButtonReleased && event.mouseButton.x == 130);
}

TEST_F(GuiReadable, HotRectangleEdgesCount)
{
    showLinks("see [&c/who] now");
    // Both edges belong to the rectangle: 127 and 127 + 40 = 167 across, 200 and 200 + 10 = 210
    // down. One pixel further misses.
    for (const auto& [x, y, hit] : std::vector<std::tuple<int, int, bool>>{
             {127, 200, true}, {167, 210, true}, {126, 205, false}, {130, 211, false}, {130, 199, false}}) {
        frame(ev::move(x, y));
        EXPECT_EQ(text_->getLinks()[0].hovered, hit) << x << "," << y;
    }
}

struct TagRow {
    std::string text;
    std::string line;
    std::vector<std::int32_t> items;
};

// The fixture already derives from the test class, so the parameter comes in through the interface
// alone.
class GuiReadableTags : public GuiReadable, public ::testing::WithParamInterface<TagRow> {};

TEST_P(GuiReadableTags, ShownAndClicked)
{
    const TagRow& row = GetParam();
    showLinks(row.text);
    EXPECT_EQ(text_->getLine(0), row.line);
    // A link at the start of the line can be hit from x 101 on, so this point is on it if the tag
    // became a link.
    frame(ev::release(102, 205));
    EXPECT_EQ(itemrequesttest::requestedIds(), row.items);
}

// A tag that is not accepted stays in the line as written and asks for no item: an unknown or
// capital letter, no payload, no closing bracket, or a number that is too small, negative or too
// large. In the nested row the outer tag is the link and the inner one is its plain payload.
INSTANTIATE_TEST_SUITE_P(Table, GuiReadableTags,
                         ::testing::Values(TagRow{"[&i4000]", "[4000]", {4000}}, TagRow{"[&i99]", "[&i99]", {}},
                                           TagRow{"[&iabc]", "[&iabc]", {}}, TagRow{"[&x1]", "[&x1]", {}},
                                           TagRow{"[&c]", "[&c]", {}}, TagRow{"[&C/who]", "[&C/who]", {}},
                                           TagRow{"[&i99999999999]", "[&i99999999999]", {}},
                                           TagRow{"[&i-5]", "[&i-5]", {}},
                                           TagRow{"[&c[&hx]]", "[[&hx]]", {}},
                                           TagRow{"[&c/who", "[&c/who", {}}));

TEST_F(GuiReadable, LinkAfterAPlainTagIsPlacedAfterIt)
{
    showLinks("[&x1] [&c/w]");
    ASSERT_EQ(text_->getLinks().size(), 1u);
    // The refused tag is drawn with its "&x", so its full text counts towards the offset of the
    // link.
    EXPECT_EQ(text_->getLinks()[0].offset, GuiFeatureReadable::measure("[&x1] "));
}

TEST_F(GuiReadable, LinksOffKeepTagsAndForgetOldLinks)
{
    showLinks("see [&c/who] now");
    text_->setLinksEnabled(false);
    // Laying the text out again is what drops the old link; the release below hits the place where
    // it used to be.
    text_->setText("see [&c/who] now", 0);
    EXPECT_EQ(text_->getLine(0), "see [&c/who] now");
    EXPECT_TRUE(text_->getLinks().empty());
    text_->draw(100, 200, sf::Color::White);
    frame(ev::release(130, 205));
    EXPECT_TRUE(chat_.empty());
}

TEST_F(GuiReadable, HelpLinkWithoutHelpWindowShowsAnError)
{
    // With the static pointer empty, a click on a help link has to end in the error dialog instead
    // of using the window.
    Gui::InfoHelp = nullptr;
    showLinks("[&hGameplay/Mining]");
    frame(ev::release(102, 205));
    ASSERT_NE(Gui::Dialog, nullptr);
    EXPECT_EQ(Gui::Dialog->getTitle(), "Error");
    EXPECT_EQ(Gui::Dialog->getLabel()->getText(), "Help window is not available!");
}

TEST_F(GuiReadable, HelpLinkOpensThePage)
{
    ASSERT_NE(Gui::InfoHelp, nullptr);
    showLinks("[&hGameplay/Mining]");
    frame(ev::release(102, 205));
    // The link builds the window and opens it; its next execute read the
    // library (none here).
    EXPECT_TRUE(Gui::InfoHelp->isBuilt());
    EXPECT_TRUE(Gui::InfoHelp->isVisible());
    EXPECT_FALSE(Gui::InfoHelp->isRefreshPending());
}

TEST_F(GuiReadable, CallbackReplacesTheDefault)
{
    std::vector<std::string> seen;
    // The callback receives the payload without brackets and marker, and nothing is sent to the
    // chat any more.
    text_->setOnLinkClickCommand(
        [&seen](GuiFeatureReadable*, const std::string& payload, GuiEvent&) { seen.push_back(payload); });
    showLinks("[&c/who]");
    frame(ev::release(102, 205));
    EXPECT_EQ(seen, std::vector<std::string>{"/who"});
    EXPECT_TRUE(chat_.empty());
}

TEST_F(GuiReadable, MissingFontAssetChangesNothing)
{
    const std::uint32_t size = text_->getCharacterSize();
    // None of the three calls supplies a usable font, so the text keeps its size and stays in the
    // bitmap font, for which getFont() is null.
    text_->setFont(Font::Mono);
    text_->setFont(static_cast<Font>(7));
    text_->setFont(static_cast<AssetTextFont*>(nullptr));
    EXPECT_EQ(text_->getCharacterSize(), size);
    EXPECT_EQ(text_->getFont(), nullptr);
}

TEST(GuiReadableTagScan, StaysLinearOnHugeInput)
{
    std::string open = "x [&c";
    open.append(100000, 'y');
    EXPECT_TRUE(GuiFeatureReadable::findTags(open).empty());
    // 40000 openings share a single closing bracket at the end. A scan that ran on from each
    // opening would take some two billion steps over these 100001 bytes.
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "[&c[&";
    many += "]";
    EXPECT_EQ(GuiFeatureReadable::findTags(many).size(), 1u);
    std::string payload = "[&c";
    payload.append(30000, 'p');
    payload += "]";
    // A long payload is neither refused nor shortened.
    ASSERT_EQ(GuiFeatureReadable::findTags(payload).size(), 1u);
    EXPECT_EQ(GuiFeatureReadable::findTags(payload)[0].payload.size(), 30000u);
}

TEST_F(GuiReadable, BadTextsLayOut)
{
    // The length is needed because the text would otherwise end at the zero byte.
    const std::string withNul("a\0b", 3);
    std::string bytes;
    // Every byte from 1 to 255, so control characters and values that are negative as a signed
    // char are measured and drawn too.
    for (int c = 1; c < 256; ++c)
        bytes += static_cast<char>(c);
    std::string huge = "[&c";
    huge.append(100000, 'z');
    for (const std::string& text : {withNul, bytes, huge, std::string("__EOL__")}) {
        text_->setLinksEnabled(true);
        text_->setText(text, 120);
        text_->draw(0, 0, sf::Color::White);
        // Even the text that is nothing but a line end gives a line here, unlike the lone "\r"
        // above.
        EXPECT_FALSE(text_->getLines().empty());
    }
}

} // namespace
