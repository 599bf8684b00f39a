#include "client/world/textlog.h"

#include "client/world/bolts.h"
#include "client/config/settings_schema.h"
#include "client/legacyui/palette.h"
#include "client/folders/pending_actions.h"
#include "client/world/starnet.h"
#include "client/world/starnet_items.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/vudavir_evod.h"
#include "platform/console.h"
#include "platform/random_draw.h"
#include "platform/write_all.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

TextLogGrid text_log;

TextLogGrid::TextLogGrid()
{
    for (std::size_t line = 0; line < textLogLines; ++line)
        for (std::size_t column = 0; column < textLogColumns; ++column) {
            chars_[line][column] = 0;
            colors_[line][column] = colorBlack;
        }
}

void TextLogGrid::scroll()
{
    const std::size_t newest = oldest_;
    oldest_ = (oldest_ + 1) % textLogLines;
    std::fill_n(chars_[newest], textLogColumns, 0);
    std::fill_n(colors_[newest], textLogColumns, sf::Color(colorBlack));
}

namespace {

// The start-up form of the console print.
constexpr std::int32_t consoleLineWidth = 79;
// How far the word wrap steps back looking for a space.
constexpr std::size_t wrapLookBack = 20;
// Running pixel width at the start of a continuation line.
constexpr std::int32_t continuationWidth = 10;

// Where the line being written stands.
std::size_t column = 0;
std::int64_t running_width = 0;

std::int32_t byte_width(unsigned char byte)
{
    return byte < 32 || byte >= 128 ? 0 : glyph_width[byte];
}

unsigned char* last_line() { return text_log.chars(textLogLines - 1); }

void new_line()
{
    text_log.scroll();
    column = 0;
    running_width = 0;
}

void continuation_line()
{
    new_line();
    for (column = 0; column < 2; ++column) {
        last_line()[column] = ' ';
        text_log.colors(textLogLines - 1)[column] = colorWhite;
    }
    running_width = continuationWidth;
}

// Every writer goes through here, so no line ever runs past its last column.
void put(unsigned char byte, sf::Color colour)
{
    if (column >= textLogColumns)
        continuation_line();
    last_line()[column] = byte;
    text_log.colors(textLogLines - 1)[column] = colour;
    ++column;
}

bool printable(unsigned char byte) { return byte >= 32 && byte <= 126; }

// The width a line in a colour adds for the byte after the one it wrote:
// every code from 32 up counts, also those it skips (127 and above).
std::int32_t following_width(unsigned char byte)
{
    return byte < 32 ? 0 : glyph_width[byte];
}

// One plain line: printable bytes only, a continuation line whenever the
// columns run out.
void write_plain_line(const unsigned char* text, std::size_t length)
{
    new_line();
    for (std::size_t i = 0; i < length; ++i)
        if (printable(text[i]))
            put(text[i], colorSoftBlue);
}

// One line in a colour: printable bytes only; before a byte, a running width
// above the log width starts a continuation line; after it, the width of the
// byte that follows it in the text is added, a byte that is not written
// (127 and above) included.
void write_color_line(const unsigned char* text, std::size_t length, sf::Color colour)
{
    new_line();
    for (std::size_t i = 0; i < length; ++i) {
        if (!printable(text[i]))
            continue;
        if (running_width > text_log_width)
            continuation_line();
        put(text[i], colour);
        if (i + 1 < length)
            running_width += following_width(text[i + 1]);
    }
}

// One coded line: codes set the colour and are not shown, "##" is dropped,
// every other byte (control bytes too) is written in the current code colour.
void write_coded_line(const unsigned char* text, std::size_t length)
{
    new_line();
    const std::string_view view(reinterpret_cast<const char*>(text), length);
    for (std::size_t i = 0; i < length;) {
        if (text[i] == '#' && i + 1 < length && text[i + 1] == '#') {
            i += 2;
            continue;
        }
        if (const std::optional<ColorCode> code = colorCodeAt(view, i)) {
            text_code_color = code->index;
            i += code->length;
            continue;
        }
        if (running_width > text_log_width)
            continuation_line();
        put(text[i], paletteColor(text_code_color));
        running_width += byte_width(text[i]);
        ++i;
    }
}

// Prints a piece of the word wrap without one leading space.
void write_piece(const unsigned char* text, std::size_t length, bool coded, sf::Color colour)
{
    if (length > 0 && text[0] == ' ') {
        ++text;
        --length;
    }
    if (coded)
        write_coded_line(text, length);
    else
        write_color_line(text, length, colour);
}

// Cuts the text into pieces of the log width. Each piece and the rest are
// printed as single lines and never wrapped again.
void print_wrapped(const char* text, bool coded, sf::Color colour)
{
    // One byte more than the text can fill, so the byte after the last is 0.
    unsigned char buffer[sharedTextSize + 1] = {};
    const std::size_t length = strnlen(text, sharedTextSize);
    std::memcpy(buffer, text, length);

    std::size_t position = 0;
    while (position < length) {
        const unsigned char* piece = buffer + position;
        const std::size_t left = length - position;

        // The break: the first index at which the widths before it reach the
        // log width.
        std::int64_t width = 0;
        std::size_t end = 0;
        while (width < text_log_width && end < left)
            width += byte_width(piece[end++]);
        if (width < text_log_width) {
            write_piece(piece, left, coded, colour);
            return;
        }

        // Inside a word: go back to just after the nearest space, or 20 bytes.
        std::int64_t cut = static_cast<std::int64_t>(end);
        if (end >= 1 && piece[end - 1] != ' ' && piece[end] != ' ') {
            cut -= static_cast<std::int64_t>(wrapLookBack);
            for (std::size_t back = 1; back <= wrapLookBack && back <= end; ++back)
                if (piece[end - back] == ' ') {
                    cut = static_cast<std::int64_t>(end - back + 1);
                    break;
                }
        }
        const std::size_t taken = static_cast<std::size_t>(std::max<std::int64_t>(cut - 1, 1));
        write_piece(piece, taken, coded, colour);
        position += taken;
    }
}

const unsigned char* bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

bool starts_with(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

void write_stdout(const std::string& text)
{
    platform::writeAll(STDOUT_FILENO, text);
}

} // namespace

void set_text_log_width(std::int32_t width)
{
    // The lines already in the log keep the width they were written at;
    // only the lines added from now on wrap at the new width.
    text_log_width = width;
}

void clear_text_log()
{
    text_log = TextLogGrid();
}

void reset_text_log_for_testing()
{
    clear_text_log();
    text_log_width = textLogStartWidth;
    text_code_color = 32;
    std::fill(std::begin(shared_text), std::end(shared_text), '\0');
}

void print_text(const char* text)
{
    if (text == nullptr)
        return;
    if (text_width(text) > text_log_width)
        print_wrapped(text, false, colorSoftBlue);
    else
        write_plain_line(bytes(text), std::strlen(text));
}

void print_text_color(const char* text, sf::Color colour)
{
    if (text == nullptr)
        return;
    if (text_width(text) > text_log_width)
        print_wrapped(text, false, colour);
    else
        write_color_line(bytes(text), std::strlen(text), colour);
}

void print_string_color(const std::string& text, sf::Color colour)
{
    std::snprintf(shared_text, sizeof shared_text, "%s", text.c_str());
    print_text_color(shared_text, colour);
}

void print_coded_text(const char* text)
{
    if (text == nullptr)
        return;
    if (text_width(text) > text_log_width)
        print_wrapped(text, true, sf::Color());
    else
        write_coded_line(bytes(text), std::strlen(text));
}

void print_wrapped_text(const char* text, sf::Color colour)
{
    if (text != nullptr)
        print_wrapped(text, false, colour);
}

void print_wrapped_coded_text_for_testing(const char* text)
{
    if (text != nullptr)
        print_wrapped(text, true, sf::Color());
}

void print_damage_taken(std::int32_t points, const ItemStructure* weapon, std::int32_t attacker_id)
{
    if (!CVAClient::Settings::gameplay::damageText.get() || (weapon != nullptr && weapon->name.empty()) || points < 1)
        return;
    const std::int32_t slot = find_gid(attacker_id);
    if (slot < 2)
        return;
    std::snprintf(shared_text, sizeof shared_text, "#22#%s hits you for %d points of damage.",
                  ships[static_cast<std::size_t>(slot)].name.c_str(), points);
    print_coded_text(shared_text);
}

void print_damage_dealt(std::int32_t points, const ItemStructure* weapon)
{
    if (!CVAClient::Settings::gameplay::damageText.get() || (weapon != nullptr && weapon->name.empty()) || points < 1)
        return;
    if (weapon != nullptr)
        std::snprintf(shared_text, sizeof shared_text, "#4#Your %s hits for %d points of damage.",
                      weapon->name.c_str(), points);
    else
        std::snprintf(shared_text, sizeof shared_text, "#4#You hit for %d points of damage.", points);
    print_coded_text(shared_text);
}

void add_damage_number(std::int32_t x, std::int32_t y, std::int32_t points, std::int32_t type)
{
    const auto free_entry = std::find_if(effects.begin(), effects.end(), [](const Effect& e) { return e.kind == 0; });
    if (free_entry == effects.end())
        return;
    effects_present = 1;
    Effect& effect = *free_entry;
    effect.kind = 7;
    effect.x = x + 16;
    effect.y = y + 16;
    // A number without a direction of its own floats straight up.
    effect.vx = 0;
    effect.vy = -2;
    if (points > 0 && type <= 4) {
        const std::int32_t speed = 2 + platform::randomDraw15() % 10;
        const std::int32_t angle = platform::randomDraw15() % 256;
        effect.vx = dir_x[speed][angle] >> 2;
        effect.vy = dir_y[speed][angle] >> 2;
        if (effect.vx == 0)
            effect.vx = 2;
        if (effect.vy == 0)
            effect.vy = -2;
    } else if (type == 6) {
        effect.vx = -2;
    } else if (type == 7) {
        effect.vx = 2;
    }
    effect.life = 60;
    effect.frame = 1;
    effect.variant = points;
    effect.spin = 0;
    effect.extra = type;
}

void print_update_result(const char* result)
{
    if (result == nullptr)
        return;
    std::snprintf(shared_text, sizeof shared_text, "- %s", result);
    sf::Color colour = colorPureRed;
    if (starts_with(result, "Latest")) {
        colour = colorPureGreen;
    } else if (starts_with(result, "Outdated")) {
        colour = colorPureYellow;
        updatePending = true;
        clientState = 5;
    }
    print_text_color(shared_text, colour);
    print_text("< Checking update done!");
}

void print_console(std::uint16_t attribute, std::int32_t width, const char* text, bool rewind)
{
    std::string shown = text != nullptr ? text : "";
    if (width > 0) {
        const auto wanted = static_cast<std::size_t>(width);
        if (shown.size() < wanted)
            shown.append(wanted - shown.size(), ' ');
        else if (shown.size() > wanted)
            shown = shown.substr(0, static_cast<std::size_t>(std::max(width - 3, 0))) + "...";
    }
    const bool coloured = attribute != 0 && platform::isStandardOutputTerminal();
    if (coloured)
        write_stdout(platform::consoleColorSequence(attribute) + shown + platform::consoleResetSequence());
    else
        write_stdout(shown);
    if (rewind)
        write_stdout(std::string(shown.size(), '\b'));
}

void print_console_line(std::uint16_t attribute, const char* text)
{
    print_console(attribute, consoleLineWidth, text, false);
    write_stdout("\n");
}
