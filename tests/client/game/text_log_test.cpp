/*
 * Prints to the game's text log, damage numbers and console, then compares the resulting lines,
 * cell colours and effect entries with exact values. The log tests set a width, print, and read
 * the log back: as texts the lines run from oldest to newest, while a colour lookup counts from
 * the newest line, which is 0. The log, its width and the current code colour carry over from one
 * print to the next, so the tables reset what they depend on before each row. Console output is
 * caught by swapping the process's standard output for a pipe or pseudo-terminal.
 */
#include "game_fixture.h"

#include "client/stretch/bitmap_font.h"

#include "client/config/settings_schema.h"
#include "client/folders/pending_actions.h"
#include "client/world/starnet_items.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/game_screen.h"
#include "client/stretch/game_window.h"
#include "client/stretch/vudavir_evod.h"
#include "support/gui_events.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <memory>

namespace {

using gametest::logColor;
using gametest::logLine;
using gametest::logLines;

using TextLog = gametest::GameFixture;

std::string repeat(std::size_t count, char c) { return std::string(count, c); }

// One print at one log width in pixels. The expected lines stand in the order they entered the
// log, oldest first, and must be the log's whole content.
struct PrintRow {
    std::int32_t width;
    std::string text;
    std::vector<std::string> lines;
};

TEST_F(TextLog, PrintTextWrapsAtTheLogWidth)
{
    // An "a" is 7 pixels wide, so 106 of them take 742 and the last character decides between 750
    // and 751. When a word has no space to break at, the piece ends 20 bytes before the last byte
    // that fits: 106 fit, so 86 go out. For 200 "a" 107 fit, so pieces of 87 follow until the
    // remaining 26 fit.
    const PrintRow rows[] = {
        // 750 pixels fit; 751 go through the word wrap, cut 20 bytes early.
        {750, repeat(106, 'a') + "4", {repeat(106, 'a') + "4"}},
        {750, repeat(106, 'a') + "C", {repeat(86, 'a'), repeat(20, 'a') + "C"}},
        {50, "aaaa bbbb cccc dddd", {"aaaa", "bbbb", "cccc", "dddd"}},
        {750, repeat(200, 'a'), {repeat(87, 'a'), repeat(87, 'a'), repeat(26, 'a')}},
        // Fits the pixels, not the columns: a continuation line.
        {2000, repeat(400, 'l'), {repeat(360, 'l'), "  " + repeat(40, 'l')}},
        {750, "a\xE9" "b\tc", {"abc"}},
    };
    for (const PrintRow& row : rows) {
        // The comparison below takes in the whole log, so lines left by the previous row would
        // make this one fail.
        clear_text_log();
        set_text_log_width(row.width);
        print_text(row.text.c_str());
        EXPECT_EQ(logLines(), row.lines) << row.text.size() << " bytes at width " << row.width;
    }
}

TEST_F(TextLog, PlainLinesUseTheDefaultColourAndAWhiteIndent)
{
    // The literal is split because "b" is a hex digit: written in one piece, the escape would run
    // on and swallow it.
    print_text("a\xE9" "b\tc");
    for (std::size_t column = 0; column < 3; ++column)
        EXPECT_EQ(logColor(0, column), sf::Color(120, 120, 245, 255));
    // Without the \xE9 and the tab three columns remain, so column 3 lies past the text and does
    // not have the line's colour.
    EXPECT_EQ(logColor(0, 3), sf::Color(10, 10, 10, 255));

    set_text_log_width(2000);
    // 400 letters exceed the 360 columns, so the newest line is the continuation: two indent cells
    // in white, then the text from column 2 in the default colour.
    print_text(repeat(400, 'l').c_str());
    EXPECT_EQ(logColor(0, 0), sf::Color::White);
    EXPECT_EQ(logColor(0, 1), sf::Color::White);
    EXPECT_EQ(logColor(0, 2), sf::Color(120, 120, 245, 255));
}

TEST_F(TextLog, ColourLinesFitExactlyOrWrap)
{
    // 20 "a" are 140 pixels: one line at width 140, two at 139.
    set_text_log_width(140);
    print_text_color(repeat(20, 'a').c_str(), sf::Color::Red);
    EXPECT_EQ(logLines(), std::vector<std::string>{repeat(20, 'a')});
    EXPECT_EQ(logColor(0, 19), sf::Color::Red);
    clear_text_log();
    set_text_log_width(139);
    // Only 19 letters fit into 139 pixels. Cutting 20 bytes earlier would leave nothing, so the
    // first piece is a single byte and the other 19 letters, 133 pixels, follow.
    print_text_color(repeat(20, 'a').c_str(), sf::Color::Red);
    // A word with no space before the break is cut 20 bytes early.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"a", repeat(19, 'a')}));
}

// A narrower log leaves the lines already in it as they were written, in
// their own colours; only the lines added afterwards wrap at the new width.
TEST_F(TextLog, LinesInTheLogKeepTheirWidthWhenTheLogNarrows)
{
    set_text_log_width(750);
    print_text_color("short", sf::Color::Green);
    // 100 letters of 7 pixels are 700: they fit the log at 750 but would not fit at 350, so a log
    // that wrapped its old lines again would show it here.
    print_text_color(repeat(100, 'a').c_str(), sf::Color::Red);
    set_text_log_width(350);
    EXPECT_EQ(text_log_width, 350);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"short", repeat(100, 'a')}));
    // Counted from the newest line.
    EXPECT_EQ(logColor(1, 0), sf::Color::Green);
    EXPECT_EQ(logColor(0, 0), sf::Color::Red);
    EXPECT_EQ(logColor(0, 99), sf::Color::Red);

    // 60 "e" of 7 pixels: 420 pixels, wider than the log now is.
    print_text_color(repeat(60, 'e').c_str(), sf::Color::Red);
    const std::vector<std::string> lines = logLines();
    // Two old lines and at least two pieces of the new one; the index below relies on it.
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[1], repeat(100, 'a'));
    // The new pieces start at index 2. At 7 pixels a letter, 350 pixels hold at most 50 bytes.
    for (std::size_t line = 2; line < lines.size(); ++line)
        EXPECT_LE(lines[line].size(), 50u) << lines[line];
}

// The window made narrower twice by the player, through its resize events:
// the log width follows the window each time, the lines already in the log
// stay as they were written, and a new line wraps at the new width.
TEST_F(TextLog, LinesKeepTheirWidthWhileTheWindowNarrows)
{
    auto owned = std::make_unique<FakeWindowBackend>();
    // The reference is taken before ownership moves to the window code. It is good only while that
    // backend stays installed, so no resize may follow the reset at the end of the test.
    FakeWindowBackend& window = *owned;
    setWindowBackend(std::move(owned));
    const int width = GameScreen::screenWidth;
    const int height = GameScreen::screenHeight;
    window.open = true;
    // The window manager gives the window the size; the event tells it.
    const auto resizeTo = [&window](unsigned w, unsigned h) {
        window.windowSize = {w, h};
        sf::Event event = testsupport::events::resized(w, h);
        WindowProc(event, 0.016f);
    };
    resizeTo(1600, 1200);
    // The log is 274 pixels narrower than the window: 1326 here, which holds the 1260 pixels of
    // the 180 letters below in one line.
    ASSERT_EQ(text_log_width, 1600 - 274);

    print_text_color("short", sf::Color::Green);
    print_text_color(repeat(180, 'a').c_str(), sf::Color::Red);
    // The two leading spaces look just like a continuation line's indent, yet this stays a line of
    // its own through both resizes.
    print_text_color("  own", sf::Color::White);
    const std::vector<std::string> written = {"short", repeat(180, 'a'), "  own"};
    ASSERT_EQ(logLines(), written);

    resizeTo(1280, 1024);
    EXPECT_EQ(text_log_width, 1280 - 274);
    EXPECT_EQ(logLines(), written);
    resizeTo(1024, 768);
    EXPECT_EQ(text_log_width, 1024 - 274);
    EXPECT_EQ(logLines(), written);
    EXPECT_EQ(logColor(1, 0), sf::Color::Red);
    EXPECT_EQ(logColor(1, 179), sf::Color::Red);
    EXPECT_EQ(logColor(2, 0), sf::Color::Green);

    // 750 pixels: the break falls inside the word at 108 bytes, no space
    // lies in the 20 before it, so the piece is cut 20 bytes early.
    print_text_color(repeat(180, 'a').c_str(), sf::Color::Red);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{"short", repeat(180, 'a'), "  own", repeat(87, 'a'), repeat(93, 'a')}));

    // The resizes work on state that outlives the test, so the backend, the saved screen size and
    // the two flags are put back for the tests that follow.
    setWindowBackend(nullptr);
    GameScreen::screenWidth = width;
    GameScreen::screenHeight = height;
    hudResetRequested = false;
    GameScreen::windowChanged = false;
}

TEST_F(TextLog, PrintStringColorIsNeverAFormat)
{
    // Used as a format, this text would read arguments that were not passed, and %n would write
    // through one of them.
    print_string_color("%d %s %n", sf::Color::Green);
    EXPECT_EQ(logLine(), "%d %s %n");
    EXPECT_EQ(logColor(0, 0), sf::Color::Green);
}

struct CodedRow {
    std::string text;
    std::string shown;
    std::int32_t colour; // the code colour afterwards
};

TEST_F(TextLog, CodedLinesSelectPaletteColours)
{
    // A code is one or two digits between two "#", with a value from 0 to 32; it vanishes from the
    // text and sets the colour. An empty pair "##" vanishes without setting one, so "###" leaves a
    // single "#". Anything else stays as typed: 33 is too large, 123 has three digits, "#1" is not
    // closed. "#7#" still adds a line, an empty one, and selects 7.
    const CodedRow rows[] = {
        {"#12#abc", "abc", 12}, {"#33#x", "#33#x", 32},  {"a##b", "ab", 32},    {"#", "#", 32},
        {"#1", "#1", 32},       {"#123#", "#123#", 32},  {"#0#z", "z", 0},      {"#32#z", "z", 32},
        {"###", "#", 32},       {"x#4", "x#4", 32},      {"#a#", "#a#", 32},    {"#7#", "", 7},
        {"a\x01" "b", "a\x01" "b", 32},
    };
    for (const CodedRow& row : rows) {
        // A code's colour outlasts its line, so without this reset the 12 of the first row would
        // show up in the second.
        text_code_color = 32;
        print_coded_text(row.text.c_str());
        EXPECT_EQ(logLine(), row.shown) << row.text;
        EXPECT_EQ(text_code_color, row.colour) << row.text;
    }
}

TEST_F(TextLog, CodeColourStaysForTheNextCodedLine)
{
    print_coded_text("#12#abc");
    EXPECT_EQ(logColor(0, 0), sf::Color(170, 170, 255));
    // This text has no code of its own and takes over entry 12 from the line before.
    print_coded_text("xyz");
    EXPECT_EQ(logLine(), "xyz");
    EXPECT_EQ(logColor(0, 2), sf::Color(170, 170, 255));
}

TEST_F(TextLog, WrappedCodedLinesKeepTheirColour)
{
    set_text_log_width(100);
    print_coded_text("#17#alpha beta gamma delta epsilon");
    const auto lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "alpha beta");
    // The code stands only at the head of the text, but each wrapped piece must start in its
    // colour, (255, 0, 0).
    for (std::size_t back = 0; back < lines.size(); ++back)
        EXPECT_EQ(logColor(back, 0), sf::Color(255, 0, 0));
}

TEST_F(TextLog, NullTextsPrintNothing)
{
    print_text("marker");
    print_text(nullptr);
    print_text_color(nullptr, sf::Color::Red);
    print_coded_text(nullptr);
    print_wrapped_text(nullptr, sf::Color::Red);
    print_wrapped_coded_text_for_testing(nullptr);
    print_update_result(nullptr);
    // The marker alone in the log shows that the null texts added not even an empty line, and that
    // the update result left out its closing line too.
    EXPECT_EQ(logLines(), std::vector<std::string>{"marker"});
    EXPECT_EQ(text_width(nullptr), 0);
}

TEST_F(TextLog, HostileTextsFinishAtEveryWidth)
{
    std::string hostile = "aa #12#bb ## #3 #33# cc### \x01\x02\x7f\x80\xff #";
    // Doubling takes the 34 bytes to 1088. The mix holds valid codes, unclosed ones, the
    // out-of-range 33, control bytes and bytes above 127.
    while (hostile.size() < 700)
        hostile += hostile;
    for (const std::int32_t width : {-5, 0, 1, 2, 9, 10, 11, 50, 120, 400, 750, 5000}) {
        clear_text_log();
        set_text_log_width(width);
        print_text(hostile.c_str());
        print_text_color(hostile.c_str(), sf::Color::Yellow);
        print_coded_text(hostile.c_str());
        print_wrapped_coded_text_for_testing(hostile.c_str());
        // The colour indexes the palette, so no broken code may push it outside 0 to 32.
        EXPECT_GE(text_code_color, 0);
        EXPECT_LE(text_code_color, 32);
        if (width <= 1) { // at most one byte behind a continuation's indent
            for (const std::string& line : logLines())
                EXPECT_LE(line.size(), 3u) << width;
        }
    }
}

TEST_F(TextLog, OnlyTheFirst600BytesAreWrapped)
{
    std::string text;
    // 100 words of 6 bytes with their space, exactly 600 bytes.
    for (int i = 0; i < 100; ++i)
        text += "word" + std::to_string(i % 10) + " ";
    print_text(text.c_str());
    std::size_t shown = 0;
    for (const std::string& line : logLines())
        shown += line.size();
    EXPECT_LE(shown, 600u);
    // Spaces at a line break are not shown, so up to 10 bytes may be missing.
    EXPECT_GE(shown, 590u);
}

// Switches the damage text setting on, since the damage messages print nothing without it, and
// puts a marker line into the log: a message that is held back leaves the marker as the newest
// line.
class CombatMessages : public gametest::GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        CVAClient::Settings::gameplay::damageText.set(true);
        laser.name = "Laser";
        print_text("marker");
    }
    void TearDown() override
    {
        CVAClient::Settings::gameplay::damageText.set(false);
        GameFixture::TearDown();
    }

    // Puts a ship named by a detail into slot 2.
    void addRaider(std::int32_t id)
    {
        // The player has slot 1, so the first ship added gets slot 2. A failed assertion here
        // leaves only this helper, not the test that called it.
        ASSERT_EQ(add_ship(id, 1, 1), 2);
        ShipDetail detail;
        detail.id = id;
        detail.name = "Raider";
        apply_ship_detail(detail);
    }

    ItemStructure laser;
};

TEST_F(CombatMessages, DealtAndTakenInTheirPaletteColours)
{
    print_damage_dealt(5, &laser);
    EXPECT_EQ(logLine(), "Your Laser hits for 5 points of damage.");
    EXPECT_EQ(logColor(0, 0), sf::Color(85, 170, 255));
    // Without an item the sentence loses its "Your Laser" and starts with "You hit".
    print_damage_dealt(5, nullptr);
    EXPECT_EQ(logLine(), "You hit for 5 points of damage.");
    // Dealt damage leaves the code colour at entry 4 and taken damage at entry 22, so the next
    // coded text without a code would continue in that colour.
    EXPECT_EQ(text_code_color, 4);

    addRaider(77);
    print_damage_taken(7, nullptr, 77);
    EXPECT_EQ(logLine(), "Raider hits you for 7 points of damage.");
    EXPECT_EQ(logColor(0, 0), sf::Color(255, 85, 85));
    EXPECT_EQ(text_code_color, 22);
}

TEST_F(CombatMessages, SuppressedCases)
{
    addRaider(77);
    ships[1].gid = 5;
    // An item without a name holds the message back, unlike a null item, which only changes the
    // wording.
    ItemStructure unnamed;
    print_damage_dealt(5, &unnamed);
    print_damage_dealt(0, &laser);
    print_damage_dealt(-3, nullptr);
    print_damage_taken(7, &unnamed, 77);
    print_damage_taken(0, nullptr, 77);
    print_damage_taken(7, nullptr, 5);   // the player's own slot
    print_damage_taken(7, nullptr, 999); // not in the table
    CVAClient::Settings::gameplay::damageText.set(false);
    print_damage_dealt(5, &laser);
    print_damage_taken(7, nullptr, 77);
    EXPECT_EQ(logLine(), "marker");
}

TEST_F(CombatMessages, NamesAreNeverFormats)
{
    laser.name = "%s%n%d";
    print_damage_dealt(5, &laser);
    EXPECT_EQ(logLine(), "Your %s%n%d hits for 5 points of damage.");
}

TEST_F(TextLog, DamageNumberTakesTheFirstFreeEffect)
{
    // A kind other than 0 marks an entry as taken, so the number must go into entry 1.
    effects[0].kind = 3;
    add_damage_number(100, 200, 35, 6);
    const Effect& e = effects[1];
    EXPECT_EQ(e.kind, 7);
    // The number starts 16 pixels right of and below the given point: 100 becomes 116 and 200
    // becomes 216. The points travel in variant and the type in extra.
    EXPECT_EQ(e.x, 116);
    EXPECT_EQ(e.y, 216);
    EXPECT_EQ(e.vx, -2);
    EXPECT_EQ(e.vy, -2);
    EXPECT_EQ(e.life, 60);
    EXPECT_EQ(e.frame, 1);
    EXPECT_EQ(e.variant, 35);
    EXPECT_EQ(e.spin, 0);
    EXPECT_EQ(e.extra, 6);
    EXPECT_EQ(effects_present, 1);
}

TEST_F(TextLog, DamageNumberVelocities)
{
    // Type 6 drifts to the left, type 7 to the right and type 5 straight up. With zero or negative
    // points the types 2 and 9 rise straight up as well.
    const std::int32_t rows[][4] = {
        // points, type, vx, vy
        {10, 5, 0, -2}, {10, 6, -2, -2}, {10, 7, 2, -2}, {0, 2, 0, -2}, {-4, 9, 0, -2},
    };
    for (const auto& row : rows) {
        effects.fill(Effect{});
        // An expected 0 would also match an entry that was just emptied; the 99 makes sure that
        // the velocity is really written.
        effects[0].vx = 99;
        effects[0].vy = 99;
        add_damage_number(0, 0, row[0], row[1]);
        EXPECT_EQ(effects[0].vx, row[2]) << row[0] << "/" << row[1];
        EXPECT_EQ(effects[0].vy, row[3]) << row[0] << "/" << row[1];
    }
    // Type 1 has no fixed velocity, so it is checked by its range over 50 numbers. Neither part
    // may be 0.
    for (int i = 0; i < 50; ++i) {
        effects.fill(Effect{});
        add_damage_number(0, 0, 10, 1);
        EXPECT_NE(effects[0].vx, 0);
        EXPECT_NE(effects[0].vy, 0);
        // A quarter of at most 11 pixels, shifted: -3 to 2.
        EXPECT_GE(effects[0].vx, -3);
        EXPECT_LE(effects[0].vx, 2);
        EXPECT_GE(effects[0].vy, -3);
        EXPECT_LE(effects[0].vy, 2);
    }
}

TEST_F(TextLog, DamageNumberIsDroppedWhenTheTableIsFull)
{
    for (Effect& e : effects)
        e.kind = 1;
    add_damage_number(100, 200, 35, 6);
    for (const Effect& e : effects)
        ASSERT_EQ(e.kind, 1);
    EXPECT_EQ(effects_present, 0);
}

// The result text, the line it becomes in the log, that line's colour, and whether it must set the
// pending update and move the client from state 4 to 5.
struct UpdateRow {
    const char* result;
    std::string line;
    sf::Color colour;
    bool outdated;
};

TEST_F(TextLog, UpdateResult)
{
    const UpdateRow rows[] = {
        {"Outdated 1.2", "- Outdated 1.2", sf::Color(255, 255, 0), true},
        {"Latest", "- Latest", sf::Color(0, 255, 0), false},
        {"Server unreachable", "- Server unreachable", sf::Color(255, 0, 0), false},
        {"", "- ", sf::Color(255, 0, 0), false},
    };
    for (const UpdateRow& row : rows) {
        // An outdated result changes both values, so each row starts again from the same state.
        updatePending = false;
        clientState = 4;
        print_update_result(row.result);
        // The closing "done" line is printed after the result, which makes the result the second
        // newest.
        EXPECT_EQ(logLine(1), row.line);
        EXPECT_EQ(logColor(1, 0), row.colour);
        EXPECT_EQ(logLine(0), "< Checking update done!");
        EXPECT_EQ(logColor(0, 0), sf::Color(120, 120, 245));
        EXPECT_EQ(updatePending.load(), row.outdated) << row.result;
        EXPECT_EQ(clientState, row.outdated ? 5 : 4) << row.result;
    }
    updatePending = false;
    clientState = 2;
}

// What the code writes to standard output while it runs, through a pipe or a
// pseudo-terminal.
template <typename Code>
std::string captureStdout(bool terminal, Code code)
{
    int readEnd = -1;
    int writeEnd = -1;
    // A pseudo-terminal makes standard output look like a terminal to the code, a pipe does not.
    // If either cannot be made, the returned text fails the caller's comparison.
    if (terminal) {
        if (openpty(&readEnd, &writeEnd, nullptr, nullptr, nullptr) != 0)
            return "openpty failed";
    } else {
        int ends[2];
        if (pipe(ends) != 0)
            return "pipe failed";
        readEnd = ends[0];
        writeEnd = ends[1];
    }
    const int saved = dup(STDOUT_FILENO);
    dup2(writeEnd, STDOUT_FILENO);
    // Nothing reads until the code has returned, so its output must fit into the pipe's buffer. It
    // must also be flushed by then, as later bytes would go to the restored output.
    code();
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string out;
    // The write end is still open, so a read on the drained pipe would wait for ever.
    // Non-blocking, it returns -1 and ends the loop.
    fcntl(readEnd, F_SETFL, O_NONBLOCK);
    char chunk[4096];
    for (ssize_t got; (got = read(readEnd, chunk, sizeof chunk)) > 0;)
        out.append(chunk, static_cast<std::size_t>(got));
    close(writeEnd);
    close(readEnd);
    return out;
}

TEST_F(TextLog, ConsolePrintThroughAPipe)
{
    // The line is padded to 79 columns before its newline: 7 letters and 72 spaces. The colour
    // 0x0A leaves no trace, as a pipe gets no escape codes.
    EXPECT_EQ(captureStdout(false, [] { print_console_line(0x0A, "Loading"); }), "Loading" + repeat(72, ' ') + "\n");
    // Ten letters in a width of 8 are cut to 5 and three dots. Below, width 0 neither pads nor
    // cuts, and a null text counts as empty.
    EXPECT_EQ(captureStdout(false, [] { print_console(0x0C, 8, "abcdefghij", false); }), "abcde...");
    EXPECT_EQ(captureStdout(false, [] { print_console(0, 5, "abc", true); }), "abc  \b\b\b\b\b");
    EXPECT_EQ(captureStdout(false, [] { print_console(0, 0, "abcdefghij", false); }), "abcdefghij");
    EXPECT_EQ(captureStdout(false, [] { print_console(0, 3, nullptr, false); }), "   ");
}

TEST_F(TextLog, ConsolePrintColoursATerminal)
{
    EXPECT_EQ(captureStdout(true, [] { print_console(0x0A, 0, "ok", false); }), "\033[92mok\033[0m");
    // Attribute 0 prints without escape codes even on a terminal.
    EXPECT_EQ(captureStdout(true, [] { print_console(0, 0, "ok", false); }), "ok");
}

} // namespace
