#pragma once
// The game text log: the scrolling panel of coloured lines in which the game
// tells the player what happens (server texts, chat, combat messages,
// errors). A fixed grid of 160 lines by 360 columns, one byte and one colour
// per cell; line 159 is the newest, and a line ends at its first empty cell.
// Adding text never allocates. Also the combat messages, the floating damage
// numbers and the start-up code's coloured console print.
//
// Bytes are unsigned throughout; only the codes 32 to 127 have a width, every
// other byte counts 0 (text widths are the bitmap font's text_width). Null
// texts are ignored everywhere. Main thread only.

#include <SFML/Graphics/Color.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

struct ItemStructure;

inline constexpr std::size_t textLogLines = 160;
inline constexpr std::size_t textLogColumns = 360;
inline constexpr std::size_t sharedTextSize = 600;
inline constexpr std::int32_t textLogStartWidth = 750;
// The window width less this is the log width.
inline constexpr std::int32_t textLogWidthMargin = 274;

// The lines are kept in a ring, so a new line costs one line's work, not a
// move of the whole grid.
class TextLogGrid {
public:
    TextLogGrid();
    // Line 0 is the oldest, textLogLines - 1 the newest.
    unsigned char* chars(std::size_t line) { return chars_[slot(line)]; }
    const unsigned char* chars(std::size_t line) const { return chars_[slot(line)]; }
    sf::Color* colors(std::size_t line) { return colors_[slot(line)]; }
    const sf::Color* colors(std::size_t line) const { return colors_[slot(line)]; }
    // Drops the oldest line; the newest is then empty, in the blank colour.
    void scroll();

private:
    std::size_t slot(std::size_t line) const { return (oldest_ + line) % textLogLines; }

    std::size_t oldest_ = 0;
    unsigned char chars_[textLogLines][textLogColumns];
    sf::Color colors_[textLogLines][textLogColumns];
};

// --- Module state (main thread only) -----------------------------------------

// The log, empty at start (every character 0, every colour the blank colour).
extern TextLogGrid text_log;
// Pixel width available for one line.
inline std::int32_t text_log_width = textLogStartWidth;
// The palette colour (0..32) of coded lines; kept from one line to the next.
inline std::int32_t text_code_color = 32;
// Where callers format a line before printing it.
inline char shared_text[sharedTextSize] = {};

// --- Operations --------------------------------------------------------------------

// The log width; the game window sets its width less 274 when it is created.
void set_text_log_width(std::int32_t width);
// Empties every line.
void clear_text_log();
// The log as at start-up: empty, textLogStartWidth wide, code colour 32, the
// shared line buffer blank.
void reset_text_log_for_testing();

// A line in the default colour; wider texts are word-wrapped.
void print_text(const char* text);
// A line in the given colour; wider texts are word-wrapped.
void print_text_color(const char* text, sf::Color colour);
// The string copied as it stands (never used as a format) into shared_text,
// then printed in the given colour.
void print_string_color(const std::string& text, sf::Color colour);
// A line whose "#n#" codes (n 0..32) select the palette colour of the text
// that follows; "##" is dropped. Wider texts are word-wrapped.
void print_coded_text(const char* text);
// Word-wrapped into lines of the log width, at spaces where one lies within
// 20 bytes of the break; at most the first 600 bytes.
void print_wrapped_text(const char* text, sf::Color colour);
void print_wrapped_coded_text_for_testing(const char* text);

// Combat messages, printed only with gameplay.damageText on, for at least 1
// point and a weapon item that is absent or named; the attacker must hold a
// slot from 2 on.
void print_damage_taken(std::int32_t points, const ItemStructure* weapon, std::int32_t attacker_id);
void print_damage_dealt(std::int32_t points, const ItemStructure* weapon);

// A floating damage number at the pixel position, in the first free effect
// entry; nothing when the effect table is full.
void add_damage_number(std::int32_t x, std::int32_t y, std::int32_t points, std::int32_t type);

// Shows the answer of the update check: "- " and the result, green for
// "Latest...", yellow for "Outdated..." (which also marks the client outdated
// and makes it quit), red otherwise; then "< Checking update done!".
void print_update_result(const char* result);

// Writes the text to standard output padded with spaces to width bytes, or
// cut to width - 3 bytes and "..." (width 0 leaves it). A non-zero console
// attribute colours it while standard output is a terminal. With rewind as
// many backspaces as were written follow.
void print_console(std::uint16_t attribute, std::int32_t width, const char* text, bool rewind);
// The start-up form: padded to 79 columns and ended by a line feed.
void print_console_line(std::uint16_t attribute, const char* text);
