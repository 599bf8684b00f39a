// Server texts into the game text log: plain, coloured, coded and
// word-wrapped lines at any log width (the first two bytes choose it). No
// write may leave the grid, no read the text or the palette, and every print
// must finish.

#include "client/starnet.h"
#include "client/textlog.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool tables = [] {
        init_game_variables();
        return true;
    }();
    (void)tables;
    if (size < 2)
        return 0;
    set_text_log_width(static_cast<std::int16_t>(data[0] | (data[1] << 8)));
    const std::string text = fuzzsupport::text(data + 2, size - 2);
    print_text(text.c_str());
    print_text_color(text.c_str(), sf::Color::Yellow);
    print_coded_text(text.c_str());
    print_wrapped_text(text.c_str(), sf::Color::Red);
    print_wrapped_coded_text(text.c_str());
    print_string_color(text, sf::Color::Green);
    print_update_result(text.c_str());
    if (text_code_color < 0 || text_code_color > 32)
        std::abort();
    return 0;
}
