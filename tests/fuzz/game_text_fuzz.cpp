// Game texts from the server: colour codes at every position, bitmap-text
// widths, glyph layouts and the chat panel's item links. Nothing may read
// outside the palette or the glyph width table.

#include "client/world/starnet.h"
#include "client/legacyui/palette.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/stretch_ship.h"
#include "client/stretch/world_draws.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool widths = [] {
        init_game_variables();
        return true;
    }();
    (void)widths;
    const std::string text = fuzzsupport::text(data, size);
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (const auto code = colorCodeAt(text, at)) {
            if (code->index < 0 || code->index > 32 || code->length < 3 || code->length > 4)
                std::abort();
            (void)paletteColor(code->index);
        }
    }
    const int width = text_width(text);
    int placed = 0;
    for (const GlyphPlacement& glyph : layoutText(0, text))
        placed = glyph.x;
    if (placed > width)
        std::abort();
    (void)text_width(text.c_str());
    (void)layoutSmallTextCentered(0, text);
    (void)centeredInTextStart(0, 100, text);
    // The chat panel's item links: an id is above 100 and fits 32 bits.
    const std::int32_t id = chat_link_item_id(text);
    if (id != 0 && id <= 100)
        std::abort();
    (void)cstring_width(text);
    return 0;
}
