// The chat text panel's drawing read from the canvas recorder: which lines
// of the text log it shows, their backdrops, colours and item links.

#include "client/asset/sprite_sheet.h"
#include "client/environment.h"
#include "client/runtime/launcher.h"
#include "client/chat/chat_input_line.h"
#include "client/legacyui/glyph_widths.h"
#include "client/legacyui/captain_log_notice.h"
#include "client/world/starnet.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/canvas.h"
#include "client/stretch/game_window.h"
#include "client/stretch/world_draws.h"
#include "client/stretch/world_effects.h"
#include "client/world/textlog.h"
#include "support/bottom_panel.h"
#include "support/canvas_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Draws the panel into a recorder under fixed conditions: a view 608 high and glyphs 6 wide, so
// the expected positions can be worked out by hand.
class ChatPanelDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The width table is global and shared with other tests, so the real widths are kept and
        // put back in TearDown.
        std::copy(std::begin(glyphWidths), std::end(glyphWidths), savedWidths);
        std::fill(std::begin(glyphWidths), std::end(glyphWidths), 6);
        savedSheet = bitmapFontSheet;
        bitmapFontSheet = &font;
        GameScreen::playerAreaHeight = 608;
        ChatPanelControls::scrollOffset = 0;
        text_log_display_size = 1;
        panel_ = std::make_unique<bottompaneltest::BottomPanel>(true);
        CVAClient::chatInputLine().inputState = 0;
        clear_text_log();
    }
    void TearDown() override
    {
        std::copy(std::begin(savedWidths), std::end(savedWidths), glyphWidths);
        bitmapFontSheet = savedSheet;
        clear_text_log();
        text_log_display_size = 1;
        panel_.reset();
        // The backdrop test switches these on. Resetting them here also covers a test that stops
        // early at a failed ASSERT.
        CVAClient::startupRouteRunning = false;
        CVAClient::Launcher::destroy();
        ChatPanel::itemLinks.clear();
    }

    // The glyph draws, as text, in drawing order.
    std::string glyphText() const
    {
        std::string text;
        for (const CanvasCall& call : calls)
            if (call.what == "tile")
                text.push_back(static_cast<char>(call.frame + 31));
        return text;
    }

    // Puts text as line `line` of the log in one colour.
    static void setLine(std::size_t line, const std::string& text, const sf::Color& colour)
    {
        // Writes the full width of the line, so that nothing of a longer earlier text remains
        // behind the new one.
        for (std::size_t i = 0; i < textLogColumns; ++i) {
            text_log.chars(line)[i] = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
            text_log.colors(line)[i] = colour;
        }
    }

    int savedWidths[glyphWidthCount] = {};
    SpriteSheet* savedSheet = nullptr;
    SpriteSheet font;
    testsupport::CanvasRecorder canvas;
    std::vector<CanvasCall>& calls = canvas.calls;
    std::unique_ptr<bottompaneltest::BottomPanel> panel_;
};

TEST_F(ChatPanelDrawing, TheSmallPanelShowsTheEightNewestLinesUpward)
{
    for (std::size_t line = 150; line < textLogLines; ++line)
        setLine(line, std::string(1, static_cast<char>('A' + (line - 150))), sf::Color::White);
    textout();
    // Lines 159 ("J") down to 152 ("C").
    EXPECT_EQ(glyphText(), "JIHGFEDC");
    std::vector<int> rows;
    for (const CanvasCall& call : calls)
        if (call.what == "tile")
            rows.push_back(call.y - 1);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front(), 608 - 60);
    EXPECT_EQ(rows[1], 608 - 75);
    EXPECT_EQ(calls.front().x, 0); // the backdrops come first, in one draw
    EXPECT_EQ(calls.front().what, "vertices");
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const CanvasCall& c) { return c.what == "vertices"; }),
              1);
    // The panel's top: the top of its highest line's backdrop.
    EXPECT_EQ(ChatPanel::top, 608 - 60 - 7 * 15 - 2);
    CVAClient::chatInputLine().inputState = 1;
    textout();
    // An open input line pushes the text up by 32, from 60 to 92 above the bottom, so the top
    // moves from 441 to 409.
    EXPECT_EQ(ChatPanel::top, 608 - 92 - 7 * 15 - 2);
    CVAClient::chatInputLine().inputState = 0;

    calls.clear();
    text_log_display_size = 2;
    // Fills 60 lines with one glyph each, so the count of 26 comes from the panel's limit and not
    // from a lack of text.
    for (std::size_t line = 100; line < textLogLines; ++line)
        setLine(line, "x", sf::Color::White);
    textout();
    EXPECT_EQ(glyphText().size(), 26u);
    EXPECT_EQ(ChatPanel::top, 608 - 60 - 25 * 15 - 2);

    calls.clear();
    text_log_display_size = 0;
    // A leftover link is planted to show that hiding the panel also clears the links; otherwise an
    // unseen item could still be clicked.
    ChatPanel::itemLinks = {ChatItemLink{1, 2, 3, 400}};
    textout();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ChatPanel::itemLinks.empty());
    EXPECT_EQ(ChatPanel::top, 608) << "a hidden panel's top is the view's bottom";
}

TEST_F(ChatPanelDrawing, BackdropsColoursAndLinks)
{
    // The near-black colour makes sure that the link colour expected below doesn't come from the
    // log line.
    setLine(159, "[&i12345]", sf::Color(10, 10, 10));
    textout();
    EXPECT_EQ(glyphText(), "[12345]");
    for (const CanvasCall& call : calls) {
        if (call.what == "tile") {
            EXPECT_EQ(call.colour, sf::Color(120, 120, 245));
        }
    }
    ASSERT_EQ(ChatPanel::itemLinks.size(), 1u);
    const ChatItemLink link = ChatPanel::itemLinks[0];
    EXPECT_EQ(link.x, 53);
    EXPECT_EQ(link.y, 548 + 11);
    // The width is 40: seven glyphs of 6 pixels less 2.
    EXPECT_EQ(link.width, 6 + 6 * 6 - 2);
    EXPECT_EQ(link.itemId, 12345);
    const sf::VertexArray& quads = calls.front().vertices;
    // Each quad has four vertices: 0 to 3 are the backdrop, which starts 2 pixels above the row at
    // 548, and 4 to 7 are the underline, one pixel high at the link's y of 559.
    ASSERT_EQ(quads.getVertexCount(), 8u); // the backdrop and the underline
    EXPECT_EQ(quads[0].color, sf::Color(0, 0, 0, 127));
    EXPECT_EQ(quads[0].position, sf::Vector2f(52, 546));
    EXPECT_EQ(quads[4].position.y, 559.0f);
    EXPECT_EQ(quads[6].position.y - quads[4].position.y, 1.0f);

    // Grey while the start-up route runs, and while the launcher stage runs.
    calls.clear();
    CVAClient::startupRouteRunning = true;
    textout();
    EXPECT_EQ(calls.front().vertices[0].color, sf::Color(16, 16, 16, 127));
    CVAClient::startupRouteRunning = false;
    CVAClient::Launcher::create();
    CVAClient::Launcher::setRunning(true);
    calls.clear();
    textout();
    EXPECT_EQ(calls.front().vertices[0].color, sf::Color(16, 16, 16, 127));
    // The launcher still exists here, so the return to black shows that the grey depends on it
    // running and not on its being created.
    CVAClient::Launcher::setRunning(false);
    calls.clear();
    textout();
    EXPECT_EQ(calls.front().vertices[0].color, sf::Color(0, 0, 0, 127));
}

struct ChatLinkRow {
    const char* text;
    const char* shown;
    std::int32_t id; // 0: no link
};

class ChatPanelLinks : public ChatPanelDrawing, public ::testing::WithParamInterface<ChatLinkRow> {};

// The "&i" mark is removed from the drawn text even when the number isn't accepted and no link is
// made.
TEST_P(ChatPanelLinks, OnlyItemIdsBecomeLinks)
{
    const ChatLinkRow& row = GetParam();
    setLine(159, row.text, sf::Color::White);
    textout();
    EXPECT_EQ(glyphText(), row.shown);
    if (row.id == 0) {
        EXPECT_TRUE(ChatPanel::itemLinks.empty());
    } else {
        ASSERT_EQ(ChatPanel::itemLinks.size(), 1u);
        EXPECT_EQ(ChatPanel::itemLinks[0].itemId, row.id);
    }
}

// The limits lie at 100, which is refused, with 101 the first accepted, and at 2147483647, the
// largest 32-bit value. A missing bracket, no digits or a letter among them also gives no link. In
// the last row the bytes 01 and E9 aren't drawn, and its literal is split because the "b" would
// otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(Rows, ChatPanelLinks,
                         ::testing::Values(ChatLinkRow{"[&i50]", "[50]", 0}, ChatLinkRow{"[&i101]", "[101]", 101},
                                           ChatLinkRow{"[&i100]", "[100]", 0},
                                           ChatLinkRow{"[&i123", "[123", 0},
                                           ChatLinkRow{"[&i99999999999]", "[99999999999]", 0},
                                           ChatLinkRow{"[&i2147483647]", "[2147483647]", 2147483647},
                                           ChatLinkRow{"[&i2147483648]", "[2147483648]", 0},
                                           ChatLinkRow{"[&i]", "[]", 0}, ChatLinkRow{"[&i12a3]", "[12a3]", 0},
                                           ChatLinkRow{"]", "]", 0}, ChatLinkRow{"a\x01\xe9" "b", "ab", 0}));

TEST(ChatPanelLinkIds, DigitsAbove100)
{
    EXPECT_EQ(chat_link_item_id("12345"), 12345);
    // Leading zeros don't count against the size, so ten digits can still mean 101.
    EXPECT_EQ(chat_link_item_id("0000000101"), 101);
    EXPECT_EQ(chat_link_item_id("99999999999"), 0);
    // A sign isn't a digit, so the text is refused as a whole instead of being read as 500.
    EXPECT_EQ(chat_link_item_id("-500"), 0);
    EXPECT_EQ(chat_link_item_id(""), 0);
}

} // namespace
