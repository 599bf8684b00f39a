// Laying out a generated 20 kB help-like page at wrap 400, in the bitmap
// font and in TrueType (DejaVuSans at size 10, which needs an X display for
// its glyph textures; skipped without one). Beside each, the linear floor of
// any greedy wrap: one pass that sums glyph advances and breaks at the last
// blank.

#include "client/gui/feature/gui_feature_readable.h"
#include "client/gui/gui.h"
#include "client/world/starnet.h"
#include "client/stretch/bitmap_font.h"
#include "platform/x11_display.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Glyph.hpp>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using namespace CVAClient;

constexpr std::int32_t wrapWidth = 400;
const char* const fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// About 20 kB of paragraphs with words of varied length and link tags.
const std::string& helpPage()
{
    static const std::string page = [] {
        std::string text;
        const char* words[] = {"the", "ship", "mining", "laser", "[&c/who]", "asteroid", "yields", "ore",
                               "[&hGameplay/Mining]", "when", "cargo", "hold", "is", "empty", "[&i4000]"};
        for (int i = 0; text.size() < 20000; ++i) {
            text += words[(i * 7) % 15];
            text += (i % 40 == 39) ? "\n\n" : " ";
        }
        return text;
    }();
    return page;
}

bool loadFont(sf::Font& font)
{
    static const bool display = platform::canOpenX11Display();
    return display && font.loadFromFile(fontPath);
}

void layout(benchmark::State& state, bool trueType)
{
    init_game_variables();
    sf::Font font;
    if (trueType && !loadFont(font)) {
        state.SkipWithError("no X display or no DejaVuSans");
        return;
    }
    Gui::trueTypeFont = trueType;
    GuiFeatureReadable readable(nullptr);
    if (trueType)
        readable.setFont(font);
    readable.setLinksEnabled(true);
    for (auto _ : state) {
        readable.setText(helpPage(), wrapWidth);
        benchmark::DoNotOptimize(readable.getLines().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * helpPage().size()));
    Gui::trueTypeFont = false;
}

// One pass: sum advances, break at the last blank once past the width.
std::size_t greedyFloor(const std::string& text, const std::function<int(char)>& advance)
{
    std::size_t lines = 0;
    int width = 0;
    int sinceBlank = 0;
    for (const char c : text) {
        if (c == '\n') {
            ++lines;
            width = sinceBlank = 0;
            continue;
        }
        const int w = advance(c);
        width += w;
        sinceBlank = c == ' ' ? 0 : sinceBlank + w;
        if (width > wrapWidth) {
            ++lines;
            width = sinceBlank;
        }
    }
    return lines + 1;
}

void wrapFloor(benchmark::State& state, bool trueType)
{
    init_game_variables();
    sf::Font font;
    if (trueType && !loadFont(font)) {
        state.SkipWithError("no X display or no DejaVuSans");
        return;
    }
    const std::function<int(char)> advance = trueType
        ? std::function<int(char)>([&font](char c) {
              return static_cast<int>(font.getGlyph(static_cast<unsigned char>(c), 10, false).advance);
          })
        : std::function<int(char)>([](char c) { return text_width(std::string_view(&c, 1)); });
    for (auto _ : state)
        benchmark::DoNotOptimize(greedyFloor(helpPage(), advance));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * helpPage().size()));
}

void BM_ReadableLayout(benchmark::State& state) { layout(state, state.range(0) != 0); }
void BM_GreedyWrapFloor(benchmark::State& state) { wrapFloor(state, state.range(0) != 0); }

// Argument 0: bitmap font; 1: TrueType.
BENCHMARK(BM_ReadableLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GreedyWrapFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
