#pragma once
// Loading the defined assets at start-up behind the loading screen, filling
// the drawing code's slots by asset name (graphic_slots.h), and the tone
// generator behind the provider's default sounds.
//
// The loader sits below the drawing code: the loading screen is drawn, the
// frame presented and the glyphs of the render images painted through
// functions that the drawing and interface code install (drawing(),
// setPainter). Until they are installed nothing is drawn, the window size is
// 1024 x 704 and every render image is cleared to transparent.
//
// A required asset that was never defined ends the client with the fatal
// error "Asset "<name>" is undefined!".
//
// Main thread only.

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SpriteSheet;

namespace sf {
class Shader;
class SoundBuffer;
} // namespace sf

namespace CVAClient {

class Asset;
class AssetImageRender;

// The load callbacks of the start-up queue run: the begin callback counts the
// asset and shows "Loading asset <n> of <total> (<percent>%): '<name>'...";
// the other three do nothing.
void onLoadProgress(Asset* asset, void* context);
void onLoadNothing(Asset* asset, void* context);

class AssetLoader {
public:
    // The whole start-up step: the render images, the queue run with the
    // progress callbacks, then the graphics, shaders, sound, tile set and
    // data steps.
    static void loadAll();

    // The asset registry: every section of "Data/Assets.ini" under the data
    // working directory becomes one queued asset, its keys overridden by
    // "Mods/Assets.ini" for a moddable one; then the strip "graphic_text"
    // and the single image "graphic_splash" are loaded at once and handed to
    // the drawing (either one missing, or of another kind, is fatal). The
    // start-up defines its assets in code and does not read the registry.
    static void readRegistry();
    // The defining steps alone: create, configure and queue (without a
    // provider the assets are removed again).
    static void defineRegistry();
    // The closing steps alone: the font and splash sheets.
    static void finishRegistry();
    // Shows "Render textures..." and defines the interface's nine render
    // images, queued when a provider exists.
    static void renderTextures();
    static void configureGraphics();
    static void configureShaders();
    static void configureSound();
    static void configureTileset();
    static void configureData();

    // Draws the loading screen with the status line (an empty text keeps the
    // last one) and presents it, when a picture is due; nothing unless the
    // loading screen is on.
    static void showStatus(const std::string& text);

    // Assets begun and assets queued during the start-up queue run; 0
    // outside it.
    static std::uint32_t loadedCount;
    static std::uint32_t loadTotal;

    // The loading screen's drawing, installed by the drawing code.
    struct Drawing {
        std::function<void(int frame)> drawSplash;
        // A text of the bitmap font centred at x, without shadow.
        std::function<void(int x, int y, const sf::Color& colour, const std::string& text)> drawText;
        // The window's current size in pixels.
        std::function<sf::Vector2u()> windowSize;
        // Shows the frame: the interface layers, display, clear.
        std::function<void()> present;
        // Whether a new picture of the loading screen is due now; a status
        // that comes sooner is kept for the next picture, unshown (unset:
        // every status is shown).
        std::function<bool()> pictureDue;
        // Makes the sheet the bitmap font's, the text drawer's sheet with
        // its shadow colour (the registry's "graphic_text").
        std::function<void(SpriteSheet* sheet)> setFontSheet;
    };
    static Drawing& drawing();
    // The window size the drawing reports (1024 x 704 until installed).
    static sf::Vector2u windowSize();

    // The painter of the render image of that name (an empty function
    // restores the default, which clears to transparent and displays).
    static void setPainter(const std::string& renderName, std::function<void(AssetImageRender*)> painter);
    // Whether a painter is installed for the render image of that name.
    static bool hasPainterForTesting(const std::string& renderName);
    // The names of the nine render images, in queue order.
    static const std::vector<std::string>& renderNamesForTesting();

    // One first uniform of a post-processing shader.
    struct Uniform {
        enum Kind { Float, Vec2, Vec3, CurrentTexture };
        std::string name;
        Kind kind = Float;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };
    // How configureShaders sets a uniform: on the shader itself unless a
    // test installed its own recorder (empty restores it).
    using UniformSetter = std::function<void(const std::string& assetName, sf::Shader& shader, const Uniform& uniform)>;
    static void setUniformSetterForTesting(UniformSetter setter);
};

// sampleCount signed 16-bit samples of a sine tone at sampleRate, one
// channel: x starts at 0 and grows by frequency / sampleRate per sample, and
// each sample is trunc(sin(x * 6.28318) * amplitude), held within the 16-bit
// range. An empty buffer when the samples cannot be loaded (no samples,
// rate 0).
sf::SoundBuffer generateTone(std::uint32_t sampleCount, std::uint32_t sampleRate, std::uint32_t amplitude,
                             std::uint32_t frequency);

} // namespace CVAClient
