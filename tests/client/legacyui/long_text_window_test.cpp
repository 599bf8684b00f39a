// The long text window: its size, what it draws where, scrolling by wheel
// and the clamps, its own text against a bound one, and entries added in
// front wrapping as the whole text does.

#include "client/legacyui/gui_window_text_long.h"
#include "client/legacyui/text_helpers.h"
#include "client/stretch/bitmap_font.h"
#include "hud_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CVClient::GuiWindowTextLong;

// n lines "line 0" .. "line n-1", one below the other.
std::string numberedLines(int n)
{
    // No line feed follows the last line, because a trailing one would wrap to an additional empty
    // row. numberedLines(40) therefore gives exactly 40 rows at a width that fits them.
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i == 0 ? "line " : "\nline ") + std::to_string(i);
    return text;
}

class LongTextWindow : public legacytest::RegistryTest {
protected:
    // Opens a window at (250, 200), 400 wide and 25 lines high, which the expected positions below
    // rely on. The text is bound by address: a test that later assigns to log changes what the
    // window wraps next, without calling setText.
    GuiWindowTextLong* captain(const std::string* bound)
    {
        auto* window = new GuiWindowTextLong(nullptr, 250, 200, bound, 400, 25, manager, registry->root,
                                             "Captain's Log");
        manager->open(window->getWindowId());
        return window;
    }
    // The recording is emptied first, so each check sees one draw only. Drawing also brings the
    // line count and the scroll position up to date, which is why tests draw before they look at
    // either.
    void drawOnce(GuiWindowTextLong& window)
    {
        drawn.clear();
        window.draw(0.0f, 0, 0);
    }
    // The title is not among these, since it is recorded as "textCenteredIn"; empty rows are
    // missing too, as nothing is drawn for them.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> found;
        for (const auto& call : calls("text"))
            found.push_back(call.text);
        return found;
    }
    // The pointer is placed 10 right and 40 down from the window's corner, because the wheel is
    // ignored when the pointer is outside.
    void wheel(GuiWindowTextLong& window, int delta)
    {
        CVClient::GuiMouseState mouse = mouseAt(window.x + 10, window.y + 40);
        mouse.wheel = delta;
        window.update(0.0f, &mouse, 0, 0);
    }

    std::string log;
};

TEST_F(LongTextWindow, FittingTextIsOneRowUnderTheCentredTitle)
{
    log = "Hello";
    GuiWindowTextLong* window = captain(&log);
    // The size follows from the arguments: 400 + 12 = 412 wide, and 25 rows of 12 plus 38 = 338
    // high. One of the 25 lines is not available for text, leaving 24 visible.
    EXPECT_EQ(window->w, 412);
    EXPECT_EQ(window->h, 338);
    EXPECT_EQ(window->visibleLines, 24);
    EXPECT_EQ(window->getType(), CVClient::T_WINDOW_TEXTLONG);
    drawOnce(*window);

    const auto titles = calls("textCenteredIn");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].text, "Captain's Log");
    EXPECT_EQ(titles[0].x, 250);
    EXPECT_EQ(titles[0].y, 205);
    EXPECT_EQ(titles[0].w, 412);
    EXPECT_EQ(titles[0].colour, sf::Color(255, 255, 255));
    EXPECT_TRUE(titles[0].shadow);

    const auto rows = calls("text");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "Hello");
    EXPECT_EQ(rows[0].x, 258);
    // A single row sits at 200 + 27, three lower than the first of several rows, which starts at
    // 200 + 24.
    EXPECT_EQ(rows[0].y, 227);
    EXPECT_EQ(rows[0].colour, sf::Color(50, 220, 50));
    EXPECT_FALSE(rows[0].shadow);
}

TEST_F(LongTextWindow, LineBreaksAlwaysTakeTheirOwnRows)
{
    log = "one\ntwo";
    GuiWindowTextLong* window = captain(&log);
    drawOnce(*window);
    const auto rows = calls("text");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "one");
    // Rows begin 24 below the window's top and are 12 apart: 200 + 24 = 224, then 236.
    EXPECT_EQ(rows[0].y, 224);
    EXPECT_EQ(rows[1].text, "two");
    EXPECT_EQ(rows[1].y, 236);
}

TEST_F(LongTextWindow, ScrollButtonsAndWheelStopAtBothEnds)
{
    log = numberedLines(40);
    GuiWindowTextLong* window = captain(&log);
    // Before any draw the line count is the visible lines: nothing to scroll.
    wheel(*window, -5);
    EXPECT_EQ(window->firstLine, 0);

    drawOnce(*window);
    ASSERT_EQ(window->lineCount, 40);
    // The last valid first line is 40 - 24 = 16, so the fifth step of 4 stays at 16 instead of
    // reaching 20.
    for (int expected : {4, 8, 12, 16, 16}) {
        window->scrollBy(4);
        EXPECT_EQ(window->firstLine, expected);
    }
    struct Turn {
        int from;
        int delta;
        int to;
    };
    // A negative delta moves down by its full size, 10 to 15 for -5, until the limit of 16. A
    // positive one goes back two rows at most, 10 to 8 for both 5 and 1000000, and stops at 0. The
    // huge deltas check that the clamp holds far beyond the range.
    for (const Turn turn : {Turn{10, 5, 8}, Turn{10, -5, 15}, Turn{10, -20, 16}, Turn{10, 1000000, 8},
                            Turn{1, 1000000, 0}, Turn{0, -1000000, 16}, Turn{16, -1, 16}}) {
        window->firstLine = turn.from;
        wheel(*window, turn.delta);
        EXPECT_EQ(window->firstLine, turn.to) << turn.from << " " << turn.delta;
    }
    window->firstLine = 0;

    // Outside the window the wheel does nothing.
    CVClient::GuiMouseState away = mouseAt(window->x + window->w + 1, window->y + 40);
    // Scrolling down from 0 has room to move, so an unchanged first line proves that the event was
    // ignored and not merely clamped.
    away.wheel = -3;
    window->update(0.0f, &away, 0, 0);
    EXPECT_EQ(window->firstLine, 0);
}

TEST_F(LongTextWindow, ScrolledRowsStartAtTheFirstLineAndKeepEmptyRows)
{
    log = "a\n\nb\nc\nd\ne\n";
    // Four lines give three visible rows: "a", an empty one and "b". The empty row draws no text
    // but keeps its place, so "b" is at 24 + 2 * 12.
    auto* window = new GuiWindowTextLong(nullptr, 0, 0, &log, 400, 4, manager, nullptr, "t");
    manager->open(window->getWindowId());
    drawOnce(*window);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b"})) << "three rows, the second empty";
    EXPECT_EQ(calls("text")[1].y, 24 + 24);

    // The view is now the empty row, "b" and "c", which moves "b" up to the second place at 24 +
    // 12.
    window->firstLine = 1;
    drawOnce(*window);
    EXPECT_EQ(texts(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(calls("text")[0].y, 24 + 12);
}

TEST_F(LongTextWindow, FewerLinesThanRowsDrawFromTheTopWhateverTheScroll)
{
    log = "x\ny";
    GuiWindowTextLong* window = captain(&log);
    // Two lines in 24 rows leave nothing to scroll, so the draw has to pull this out-of-range
    // position back to 0 before it picks the rows.
    window->firstLine = 7;
    drawOnce(*window);
    EXPECT_EQ(texts(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(window->firstLine, 0);
}

TEST_F(LongTextWindow, OwnTextReplacesTheBoundOneAndClampsAtTheNextDraw)
{
    log = numberedLines(40);
    GuiWindowTextLong* window = captain(&log);
    EXPECT_EQ(window->getText(), "") << "a bound window has no own text";
    drawOnce(*window);
    window->firstLine = 16;

    // From here the bound string is no longer read, which the later change to log confirms. The
    // scroll position of 16 is far past the three new lines and must be back at 0 after the draw.
    window->setText("p\nq\nr");
    EXPECT_EQ(window->getText(), "p\nq\nr");
    log = "changed";
    drawOnce(*window);
    EXPECT_EQ(texts(), (std::vector<std::string>{"p", "q", "r"}));
    EXPECT_EQ(window->firstLine, 0);
}

TEST_F(LongTextWindow, DegenerateLineCountsReadNothingOutsideTheLines)
{
    // One line is taken off the count and the result is held at zero: 1 gives 0, while 0 and -3
    // would otherwise give -1 and -4.
    for (int lines : {1, 0, -3}) {
        SCOPED_TRACE(lines);
        auto* window = new GuiWindowTextLong("t", numberedLines(50), 100, lines, manager, nullptr);
        manager->open(window->getWindowId());
        EXPECT_EQ(window->visibleLines, 0);
        drawOnce(*window);
        EXPECT_TRUE(texts().empty());
        wheel(*window, -1000000);
        EXPECT_GE(window->firstLine, 0);
        // The bound includes lineCount: with no visible rows the end of 50 lines may be 50 - 0 =
        // 50, one past the last index. The second draw checks that nothing is read from there.
        EXPECT_LE(window->firstLine, window->lineCount);
        drawOnce(*window);
        EXPECT_TRUE(texts().empty());
    }
}

TEST_F(LongTextWindow, TenThousandLinesDrawOnlyTheVisibleRows)
{
    auto* window = new GuiWindowTextLong("t", numberedLines(10000), 400, 25, manager, nullptr);
    manager->open(window->getWindowId());
    drawOnce(*window);
    wheel(*window, -1000000);
    drawOnce(*window);
    const auto shown = texts();
    ASSERT_EQ(shown.size(), 24u);
    EXPECT_EQ(shown.back(), "line 9999");
}

TEST_F(LongTextWindow, HiddenWindowDrawsNothing)
{
    log = "Hello";
    auto* window = new GuiWindowTextLong(nullptr, 0, 0, &log, 400, 25, manager, nullptr, "t");
    window->visible = false;
    drawOnce(*window);
    // Checks the whole recording and not just texts(), so a title or a frame would fail it as
    // well.
    EXPECT_TRUE(drawn.empty());
}

// Each row: the text first shown, then heads put in front one after the
// other (or, where a head has no line feed at its end, a text that does not
// simply grow), at a width. After every step the lines are those of wrapping
// the whole text.
struct LongTextGrowthRow {
    std::string start;
    std::vector<std::string> heads;
    int width;
};

// The expected lines come from a fresh wrapText of the complete text, so whatever wrapLines keeps
// from the previous step must not show in its result. The check runs after every head because an
// error in one step could carry over into the next.
TEST_F(LongTextWindow, EntriesInFrontWrapAsTheWholeText)
{
    const std::string longWord(60, 'w');
    const std::vector<LongTextGrowthRow> rows{
        {"", {"2026-03-05 14:07:09 Connected Nova.\n", "2026-03-05 14:07:10 Docked.\n"}, 120},
        {"older entry\n", {"a b c d e f g h i j k l m n o p\n", longWord + " tail\n", "x\n"}, 40},
        // A first word longer than a line with no separator before it wraps
        // differently once something stands in front.
        {longWord + " rest\n", {"head\n", "more " + longWord + "\n"}, 40},
        {" leading blank\n", {"h\n", "i\n"}, 30},
        {"ab\r\ncd", {"ef\r\n", "\n", "\r\n"}, 100},
        // Not a head ending in a line feed: the text is wrapped whole.
        {"one two three\n", {"zero ", "", "\n"}, 30},
        {"narrow\n", {"x\n", "y\n"}, 11},
    };
    for (const LongTextGrowthRow& row : rows) {
        log = row.start;
        GuiWindowTextLong* window = captain(&log);
        // Set directly and followed by wrapLines, as changing the field alone does not wrap the
        // text again.
        window->wrapWidth = row.width;
        window->wrapLines();
        EXPECT_EQ(window->wrappedLines, ::wrapText(log, row.width)) << row.start;
        for (const std::string& head : row.heads) {
            log = head + log;
            window->wrapLines();
            EXPECT_EQ(window->wrappedLines, ::wrapText(log, row.width)) << log;
        }
        // Its own text takes the same road, and a new width wraps afresh.
        window->setText("new entry\n" + log);
        EXPECT_EQ(window->wrappedLines, ::wrapText("new entry\n" + log, row.width));
        // The width and the text change together here: the old text is still the tail of the new
        // one, but lines wrapped at the former width must not be reused for it.
        window->wrapWidth = row.width + 25;
        window->setText("wider\n" + window->getText());
        EXPECT_EQ(window->wrappedLines, ::wrapText(window->getText(), row.width + 25));
    }
}

TEST_F(LongTextWindow, ALogEntryAddsItsRowsAboveTheOlderOnes)
{
    log = "2026-03-05 14:07:09 Connected to Nova.\n";
    GuiWindowTextLong* window = captain(&log);
    window->wrapWidth = 100;
    window->wrapLines();
    log = "2026-03-05 14:07:10 Docked at the station.\n" + log;
    window->wrapLines();
    // Blanks and line feeds stay at the end of the row they close, and the final line feed leaves
    // one empty row. The new entry adds four rows in front of the older four without altering
    // them.
    EXPECT_EQ(window->wrappedLines,
              (std::vector<std::string>{"2026-03-05 ", "14:07:10 ", "Docked at the ", "station.\n", "2026-03-05 ",
                                        "14:07:09 ", "Connected to ", "Nova.\n", ""}));
}

} // namespace
