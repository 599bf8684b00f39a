// Readable text as the server, a help page or a player may send it: the
// first byte picks the wrap width, the rest is the text. Every line is free
// of line-end and tab characters, and every link tag found is well formed,
// in order and without overlap.

#include "client/gui/feature/gui_feature_readable.h"
#include "client/world/starnet.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool widths = (init_game_variables(), true); // the bitmap glyph widths
    (void)widths;
    if (size == 0)
        return 0;
    const std::int32_t wrap = static_cast<std::int32_t>(data[0]) - 16;
    const std::string text = fuzzsupport::text(data + 1, size - 1);

    CVAClient::GuiFeatureReadable readable(nullptr);
    readable.setLinksEnabled(true);
    readable.setText(text, wrap);
    for (const std::string& line : readable.getLines())
        if (line.find_first_of("\r\n\t") != std::string::npos)
            std::abort();
    if (readable.getLines().size() != readable.getLineWidths().size())
        std::abort();
    for (const auto& link : readable.getLinks())
        if (link.line >= readable.getLines().size() || link.display.size() < 3)
            std::abort();

    std::size_t end = 0;
    for (const auto& tag : CVAClient::GuiFeatureReadable::findTags(text)) {
        if (tag.begin < end || tag.end <= tag.begin + 4 || tag.letter < 'a' || tag.letter > 'z'
            || tag.payload.empty() || tag.payload.find(']') != std::string::npos
            || text.compare(tag.begin, 2, "[&") != 0 || text[tag.end - 1] != ']')
            std::abort();
        end = tag.end;
    }
    return 0;
}
