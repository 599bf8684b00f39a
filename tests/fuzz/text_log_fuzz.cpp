// Server texts into the game text log: plain, coloured, coded and
// word-wrapped lines at any log width the game window can give (its width
// less the margin, from the 1024 pixels it needs up to 8192; the first two
// bytes choose it). No write may leave the grid, no read the text or the
// palette, and every print must finish. Texts are as long as a line the
// client formats (the shared text buffer) at most; each line the log takes
// moves the whole grid, so longer ones would only slow the search.

#include "client/world/starnet.h"
#include "client/world/textlog.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool tables = [] {
        init_game_variables();
        return true;
    }();
    (void)tables;
    if (size < 2 || size > sharedTextSize + 2)
        return 0;
    constexpr int narrowest = 1024 - textLogWidthMargin;
    constexpr int widest = 8192 - textLogWidthMargin;
    set_text_log_width(narrowest + (data[0] | (data[1] << 8)) % (widest - narrowest + 1));
    const std::string text = fuzzsupport::text(data + 2, size - 2);
    print_text(text.c_str());
    print_text_color(text.c_str(), sf::Color::Yellow);
    print_coded_text(text.c_str());
    print_wrapped_text(text.c_str(), sf::Color::Red);
    print_wrapped_coded_text_for_testing(text.c_str());
    print_string_color(text, sf::Color::Green);
    print_update_result(text.c_str());
    if (text_code_color < 0 || text_code_color > 32)
        std::abort();
    return 0;
}
