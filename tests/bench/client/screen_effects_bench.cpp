// The screen's full-picture pieces: the post-processing chain against one
// plain copy of the scene (under xvfb-run -a), the chat panel's 26 lines
// against one glyph batch of the same glyphs, and the star field against a
// plain loop doing the same arithmetic. CPU time of the whole process, since
// the software renderer draws on threads of its own.

#include "bench/bench_window.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/post_effects.h"
#include "client/asset/sprite_sheet.h"
#include "client/chat/chat_input_line.h"
#include "client/config/render_switches.h"
#include "client/legacyui/glyph_widths.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/stretch/bitmap_font.h"
#include "client/stretch/graphics_batcher.h"
#include "client/stretch/post_processing.h"
#include "client/stretch/stretch_ship.h"
#include "client/stretch/world_draws.h"
#include "client/stretch/world_effects.h"
#include "client/world/textlog.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// --- Post-processing -------------------------------------------------------------------

const char* const benchPassThrough = R"(
uniform sampler2D texture;
void main() { gl_FragColor = texture2D(texture, gl_TexCoord[0].xy); }
)";

// Prepares window and shaders once and remembers the answer. A failure is remembered too, so later
// calls return false without trying again.
bool effectsReady()
{
    static bool ready = [] {
        if (!benchsupport::openBenchWindow() || !sf::Shader::isAvailable())
            return false;
        // Static, because the global slots keep its address after the lambda has returned.
        static sf::Shader shader;
        if (!shader.loadFromMemory(benchPassThrough, sf::Shader::Fragment))
            return false;
        // Binds whatever texture is being drawn to the sampler of that name in the shader.
        shader.setUniform("texture", sf::Shader::CurrentTexture);
        // All nine effects get the same copying shader, so the benchmark measures the cost of
        // running passes and not the arithmetic of the real effects.
        for (sf::Shader** slot : {&shader_fxaa, &shader_blur2, &shader_grain, &shader_grayscale, &shader_pixelate,
                                  &shader_rgb, &shader_hsv, &shader_gamma, &shader_vignette})
            *slot = &shader;
        CVAClient::Settings::video::shaders.set(true);
        shadersEnabled = true;
        return true;
    }();
    return ready;
}

// Parameters that make the first `passes` passes of the chain run.
void dueEffects(int passes)
{
    namespace P = PostProcessing;
    // Each parameter gets either a value that makes its pass due or its neutral one. With 3, the
    // first three are on and the rest neutral; with 0 everything is neutral, which also serves to
    // clean up.
    postFxaa = passes >= 1;
    P::BlurOffset = passes >= 2 ? 0.001f : 0.0f;
    P::GrainStrength = passes >= 3 ? 4.0f : 0.0f;
    // The neutral value here is 1, unlike the offset and strength above, which are off at 0.
    P::GrayscaleColorize = passes >= 4 ? 0.5f : 1.0f;
    P::PixelateThreshold = passes >= 5 ? 0.0001f : 0.0f;
    P::RGBValue = passes >= 6 ? std::array<float, 3>{1.0f, 1.0f, 0.9f} : std::array<float, 3>{1.0f, 1.0f, 1.0f};
    // Neutral is no hue shift with the other two factors at 1, so it differs from the RGB triple.
    P::HSVValue = passes >= 7 ? std::array<float, 3>{10.0f, 1.0f, 1.0f} : std::array<float, 3>{0.0f, 1.0f, 1.0f};
    P::GammaValue = passes >= 8 ? 1.2f : 1.0f;
    postVignette = passes >= 9;
}

void BM_PostProcessingChain(benchmark::State& state)
{
    if (!effectsReady()) {
        state.SkipWithError("no X display or no shaders: run under xvfb-run -a");
        return;
    }
    dueEffects(static_cast<int>(state.range(0)));
    double passes = 0;
    for (auto _ : state) {
        // The pass count is treated as a running total, so one frame's share is the difference.
        const int before = lastEffectPasses;
        // When the chain reports that it drew nothing, the scene is copied plainly. The frame then
        // still reaches the window and matches BM_PlainSceneCopy.
        if (!applyPostProcessing(1.0f / 60)) {
            drawToWindow = true;
            drawToCurrentTarget(sf::Sprite(sceneTexture->getTexture()));
        }
        passes += lastEffectPasses - before;
        windowBackend().window()->display();
    }
    // The parameters are globals, so they go back to neutral for later benchmarks.
    dueEffects(0);
    state.counters["effect passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
}

void BM_PlainSceneCopy(benchmark::State& state)
{
    if (!effectsReady()) {
        state.SkipWithError("no X display or no shaders: run under xvfb-run -a");
        return;
    }
    for (auto _ : state) {
        drawToWindow = true;
        drawToCurrentTarget(sf::Sprite(sceneTexture->getTexture()));
        windowBackend().window()->display();
    }
}

BENCHMARK(BM_PostProcessingChain)->Arg(0)->Arg(1)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PlainSceneCopy)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// --- Chat panel ---------------------------------------------------------------------------

// 26 lines of 360 characters, two links in most of them (50 in all).
void fillChatLog()
{
    clear_text_log();
    int links = 0;
    // Fills the newest 26 lines at the end of the log; the older ones stay cleared.
    for (std::size_t line = textLogLines - 26; line < textLogLines; ++line) {
        std::string text;
        bool secondLink = false;
        // Stops 16 columns short of the end. The longest piece is nine characters, so the last one
        // always fits and the resize below cuts no link.
        while (text.size() < textLogColumns - 16) {
            // One link opens the line and a second follows once 180 characters are reached. A link
            // takes 9 characters and a word 5, so the second starts at 9 + 35 * 5 = 184. Two per
            // line use up the 50 links in 25 lines, and the last line holds words alone.
            const bool due = text.empty() || (!secondLink && text.size() >= 180);
            if (links < 50 && due) {
                secondLink = !text.empty();
                // Numbers run from 1000 to 1049, so all links have the same length.
                text += "[&i" + std::to_string(1000 + links) + "] ";
                ++links;
            } else {
                text += "word ";
            }
        }
        text.resize(textLogColumns);
        for (std::size_t i = 0; i < textLogColumns; ++i) {
            text_log.chars(line)[i] = static_cast<unsigned char>(text[i]);
            text_log.colors(line)[i] = sf::Color(200, 200, 200);
        }
    }
}

SpriteSheet* benchFont()
{
    // Made once and kept for the rest of the process, as the font setter is handed this pointer by
    // both chat benchmarks.
    static SpriteSheet* font = [] {
        init_game_variables();
        auto* sheet = new SpriteSheet();
        // Without a display the sheet stays empty, and the chat benchmarks still run.
        if (testsupport::holdDisplay()) {
            // The generated glyphs take their widths from the game's own table, the same one that
            // advances x in the plain batch.
            std::vector<int> widths(glyphWidths, glyphWidths + glyphWidthCount);
            sheet->buildPages(testsupport::makeGlyphSheet(widths, 16), 16);
        }
        return sheet;
    }();
    return font;
}

// Needs no window: without one the text is still laid out, but the scene texture is not touched
// here.
void BM_Textout26Lines(benchmark::State& state)
{
    const bool window = benchsupport::openBenchWindow();
    setBitmapFontSheet(benchFont());
    fillChatLog();
    text_log_display_size = 2;
    // The same 768 that the plain batch counts its rows up from.
    GameScreen::playerAreaHeight = 768;
    ChatPanelControls::scrollOffset = 0;
    double calls = 0;
    for (auto _ : state) {
        drawCalls = 0;
        drawToWindow = false;
        textout();
        calls += drawCalls;
        // Finishes the frame on the scene texture, so its drawing falls within the measured time.
        if (window)
            sceneTexture->display();
    }
    drawToWindow = true;
    state.counters["draw calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
    // The size of the list as the last frame left it, to set against the 50 links in the log.
    state.counters["links"] = static_cast<double>(ChatPanel::itemLinks.size());
}

void BM_PlainGlyphBatch(benchmark::State& state)
{
    const bool window = benchsupport::openBenchWindow();
    SpriteSheet* font = benchFont();
    setBitmapFontSheet(font);
    fillChatLog();
    double calls = 0;
    for (auto _ : state) {
        drawCalls = 0;
        drawToWindow = false;
        // Created anew each frame, so filling the batch is timed along with drawing it.
        CGraphicsBatcher glyphs(font);
        for (std::size_t line = textLogLines - 26; line < textLogLines; ++line) {
            int x = 53;
            for (std::size_t column = 0; column < textLogColumns; ++column) {
                const int frame = text_log.chars(line)[column] - 31;
                // Where the panel puts the line: the newest 60 rows above the bottom.
                const int y = 768 - 60 - static_cast<int>(textLogLines - 1 - line) * 15;
                // The newest line has y = 708 and is drawn at 709. The oldest of the 26 is 25 rows
                // of 15 higher, at 334.
                glyphs.addTile(x, y + 1, frame, text_log.colors(line)[column]);
                x += glyphWidths[frame];
            }
        }
        // One draw for all 26 lines, after the last glyph has been added.
        glyphs.draw();
        calls += drawCalls;
        if (window)
            sceneTexture->display();
    }
    drawToWindow = true;
    state.counters["draw calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_Textout26Lines)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PlainGlyphBatch)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// --- Star field ---------------------------------------------------------------------------

constexpr std::size_t benchStars = 12288;

void BM_StarField(benchmark::State& state)
{
    GameScreen::screenWidth = 1024;
    GameScreen::screenHeight = 768;
    // The field is filled for the same 1024 by 768 area that the screen size was just set to.
    fill_star_field(starField, benchStars, 1024, 768);
    ships[playerSlot].z = 0;
    float step = 1.0f;
    for (auto _ : state) {
        // The player moves one unit forward and then one back, so the stars have movement to
        // follow in each frame while the position does not drift over a long run.
        ships[playerSlot].px += step;
        step = -step;
        move_stars();
        show_stars();
    }
    // Counts the stars the field really holds instead of repeating the number asked for.
    state.counters["stars"] = static_cast<double>(starField.x.size());
}

void BM_PlainStarLoop(benchmark::State& state)
{
    // Parallel arrays with one entry per star, all starting at the same point and speed.
    std::vector<float> xs(benchStars, 100.0f);
    std::vector<float> ys(benchStars, 100.0f);
    std::vector<float> speeds(benchStars, 50.0f);
    std::vector<sf::Color> colours(benchStars, sf::Color::White);
    float moved = 1.0f;
    for (auto _ : state) {
        // Starts empty each frame, so growing the vertex array is part of the floor.
        sf::VertexArray points(sf::Points);
        for (std::size_t i = 0; i < benchStars; ++i) {
            // 50 / 100 * 1 * 0.5 moves a star by 0.25, from 100 to 100.25, and the reversed sign
            // brings it back.
            xs[i] += speeds[i] / 100.0f * moved * 0.5f;
            // A star leaving one edge enters at the other. With these values none gets that far,
            // so the comparisons are made but the wrap is not.
            if (xs[i] < 0.0f)
                xs[i] = 1024.0f;
            else if (xs[i] > 1024.0f)
                xs[i] = 0.0f;
            points.append(sf::Vertex(sf::Vector2f(xs[i], ys[i]), colours[i]));
        }
        moved = -moved;
        // Nothing is drawn here, so this is what keeps the points from being optimised away.
        benchmark::DoNotOptimize(points);
    }
}

BENCHMARK(BM_StarField)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PlainStarLoop)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
