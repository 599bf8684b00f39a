/*
 * Runs the start-up load and then hands the results to the drawing code. loadAll defines the
 * render images, runs the provider's queue with a progress callback, and only then lets the
 * configure steps look assets up by name and write the global slots. The tables of render images,
 * graphics and shaders drive these steps, so a new asset of a known kind is mostly a new row.
 * Drawing hooks, painters and the uniform recorder are shared static state that other code
 * installs, and painters must be in place before renderTextures runs. showStatus is called from
 * nearly every step and draws through the hooks.
 */
#include "client/asset/asset_loader.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_render.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/asset_provider.h"
#include "client/asset/asset_text.h"
#include "client/asset/graphic_slots.h"
#include "client/asset/loading_screen.h"
#include "client/asset/post_effects.h"
#include "client/config/settings_schema.h"
#include "client/runtime/fatal_error.h"
#include "trellum/format.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace CVAClient {

std::uint32_t AssetLoader::loadedCount = 0;
std::uint32_t AssetLoader::loadTotal = 0;

namespace {

const char* const loaderSource = "Client\\trunk\\asset\\AssetLoader";

// The colours of the loading screen's texts.
const sf::Color colorDarkGreen(25, 128, 25);
const sf::Color colorGreen(50, 220, 50);

// Being local to the function, the table is built at the first call, so setPainter works even
// while other files' static objects are still being initialised.
std::map<std::string, std::function<void(AssetImageRender*)>>& painters()
{
    static std::map<std::string, std::function<void(AssetImageRender*)>> table;
    return table;
}

// While this is empty, setUniform writes to the shader itself.
AssetLoader::UniformSetter uniformSetter;

// The callers do not rely on this call never returning: configureShaders, for one, skips the row
// afterwards instead of using the null asset.
void undefined(const std::string& name)
{
    fatalError("Asset \"" + name + "\" is undefined!", loaderSource, false);
}

// The painter of an image whose glyph nobody paints (yet).
void paintTransparent(AssetImageRender* image)
{
    // With no render texture there is nothing to clear. SFML needs display() after drawing before
    // the texture shows the new contents.
    if (sf::RenderTexture* texture = image->getRenderTexture()) {
        texture->clear(sf::Color::Transparent);
        texture->display();
    }
}

// The name is both the asset's name and the key under which setPainter stores its painter; the
// size is in pixels.
struct RenderRow {
    const char* name;
    std::int32_t width;
    std::int32_t height;
};

// renderTextures queues the images in this order and renderNamesForTesting reports the same order.
// A name changed here must change in the setPainter call too, or the image silently falls back to
// paintTransparent.
const RenderRow renderRows[] = {
    {"render_GuiWidgetScrollBarButtonFirst", 12, 12},
    {"render_GuiWidgetScrollBarButtonPrevious", 12, 12},
    {"render_GuiWidgetScrollBarButtonLast", 12, 12},
    {"render_GuiWidgetScrollBarButtonNext", 12, 12},
    {"render_GuiWindowButtonTitleClose", 12, 12},
    {"render_GuiWindowButtonTitleHelp", 12, 12},
    {"render_GuiWindowActionBarButtonSettings", 13, 13},
    {"render_GuiWindowActionBarDragAreaHorizontal", 15, 18},
    {"render_GuiWindowActionBarDragAreaVertical", 18, 15},
};

// The graphics table: a sheet slot, or one of the seven asset slots with the
// class its asset must be.
enum class SlotKind { Sheet, Collection, Hulls, Tileset };
// The slot has lost its type, so kind must match the variable it points to. fillGraphicSlot casts
// by kind alone, and the compiler cannot notice a Collection row that points at a SpriteSheet
// pointer.
struct GraphicRow {
    const char* name;
    SlotKind kind;
    void* slot;
};

// The rows are static, so the returned pointer stays valid for the whole run; count carries the
// length that the bare pointer no longer holds.
const GraphicRow* graphicRows(std::size_t& count)
{
    static const GraphicRow rows[] = {
        {"graphic_asteroid", SlotKind::Sheet, &graphic_asteroid},
        {"graphic_bar", SlotKind::Sheet, &graphic_bar},
        {"graphic_bigcrawl", SlotKind::Collection, &graphic_bigcrawl},
        {"graphic_bolt", SlotKind::Sheet, &graphic_bolt},
        {"graphic_bufs_big", SlotKind::Sheet, &graphic_bufs_big},
        {"graphic_bufs_small", SlotKind::Sheet, &graphic_bufs_small},
        {"graphic_crawl", SlotKind::Collection, &graphic_crawl},
        {"graphic_drive", SlotKind::Collection, &graphic_drive},
        {"graphic_exhaust", SlotKind::Sheet, &graphic_exhaust},
        {"graphic_explosion", SlotKind::Sheet, &graphic_explosion},
        {"graphic_fighter", SlotKind::Sheet, &graphic_fighter},
        {"graphic_missile", SlotKind::Sheet, &graphic_missile},
        {"graphic_frame_big", SlotKind::Sheet, &graphic_frame_big},
        {"graphic_frame_small", SlotKind::Sheet, &graphic_frame_small},
        {"graphic_hulls", SlotKind::Hulls, &graphic_hulls},
        {"graphic_icon", SlotKind::Sheet, &graphic_icon},
        {"graphic_object", SlotKind::Sheet, &graphic_object},
        {"graphic_panel3", SlotKind::Sheet, &graphic_panel3},
        {"graphic_panel4", SlotKind::Sheet, &graphic_panel4},
        {"graphic_panel6", SlotKind::Sheet, &graphic_panel6},
        {"graphic_panel7", SlotKind::Sheet, &graphic_panel7},
        {"graphic_panel8", SlotKind::Sheet, &graphic_panel8},
        {"graphic_panel9", SlotKind::Sheet, &graphic_panel9},
        {"graphic_planet", SlotKind::Sheet, &graphic_planet},
        {"graphic_platform", SlotKind::Sheet, &graphic_platform},
        {"graphic_pointer", SlotKind::Sheet, &graphic_pointer},
        {"graphic_portrait", SlotKind::Collection, &graphic_portrait},
        {"graphic_quickref", SlotKind::Sheet, &graphic_quickref},
        {"graphic_radar", SlotKind::Sheet, &graphic_radar},
        {"graphic_scanner", SlotKind::Sheet, &graphic_scanner},
        {"graphic_light", SlotKind::Sheet, &graphic_light},
        {"graphic_plasma", SlotKind::Sheet, &graphic_plasma},
        {"graphic_shield", SlotKind::Sheet, &graphic_shield},
        {"graphic_slot", SlotKind::Sheet, &graphic_slot},
        {"graphic_shield_anim", SlotKind::Sheet, &graphic_shield_anim},
        {"graphic_shield_anim128", SlotKind::Sheet, &graphic_shield_anim128},
        {"graphic_shield_anim256", SlotKind::Sheet, &graphic_shield_anim256},
        {"graphic_space", SlotKind::Collection, &graphic_space},
        {"graphic_star", SlotKind::Sheet, &graphic_star},
        {"graphic_starbase", SlotKind::Sheet, &graphic_starbase},
        {"graphic_stuff", SlotKind::Sheet, &graphic_stuff},
        {"graphic_sun", SlotKind::Sheet, &graphic_sun},
        {"graphic_target", SlotKind::Sheet, &graphic_target},
        {"graphic_tileset", SlotKind::Tileset, &graphic_tileset},
        {"graphic_tooltip", SlotKind::Sheet, &graphic_tooltip},
        {"graphic_trash1", SlotKind::Sheet, &graphic_trash1},
        {"graphic_trash2", SlotKind::Sheet, &graphic_trash2},
        {"graphic_trash3", SlotKind::Sheet, &graphic_trash3},
        {"graphic_trash4", SlotKind::Sheet, &graphic_trash4},
    };
    count = std::size(rows);
    return rows;
}

// Fills one slot of the graphics table; false when it stays empty.
bool fillGraphicSlot(const GraphicRow& row)
{
    switch (row.kind) {
    // A sheet may come from a single image or from a strip, so both classes are tried, the single
    // image first. The slot is written even when neither is found, which leaves it null rather
    // than holding an older pointer.
    case SlotKind::Sheet: {
        SpriteSheet* sheet = nullptr;
        if (auto* single = AssetProvider::get<AssetImageSingle>(row.name))
            sheet = single->getSpriteSheet();
        else if (auto* strip = AssetProvider::get<AssetImageStrip>(row.name))
            sheet = strip->getSpriteSheet();
        *static_cast<SpriteSheet**>(row.slot) = sheet;
        return sheet != nullptr;
    }
    case SlotKind::Collection: {
        auto* asset = AssetProvider::get<AssetImageCollection>(row.name);
        *static_cast<AssetImageCollection**>(row.slot) = asset;
        return asset != nullptr;
    }
    case SlotKind::Hulls: {
        auto* asset = AssetProvider::get<AssetImageHulls>(row.name);
        *static_cast<AssetImageHulls**>(row.slot) = asset;
        return asset != nullptr;
    }
    case SlotKind::Tileset: {
        auto* asset = AssetProvider::get<AssetImageTileset>(row.name);
        *static_cast<AssetImageTileset**>(row.slot) = asset;
        return asset != nullptr;
    }
    }
    // Each case above returns, so control gets here only with a kind outside the enumeration.
    return false;
}

using Uniform = AssetLoader::Uniform;

// The unused components are 0; setUniform picks the ones to read by kind, so a Float passes on x
// alone.
Uniform scalar(const char* name, float value) { return {name, Uniform::Float, value, 0.0f, 0.0f}; }
Uniform vec3(const char* name, float x, float y, float z) { return {name, Uniform::Vec3, x, y, z}; }
Uniform vec3(const char* name, const std::array<float, 3>& value)
{
    return {name, Uniform::Vec3, value[0], value[1], value[2]};
}
// Carries no value: SFML binds the texture of whatever is being drawn with the shader at that
// time.
Uniform currentTexture() { return {"tex0", Uniform::CurrentTexture, 0.0f, 0.0f, 0.0f}; }
Uniform resolution()
{
    // Read when the uniform list is built, so the shader receives the window size of that moment,
    // or 1024 x 704 while no windowSize hook is installed.
    const sf::Vector2u size = AssetLoader::windowSize();
    return {"resolution", Uniform::Vec2, static_cast<float>(size.x), static_cast<float>(size.y), 0.0f};
}

// The uniforms come from a function, not a stored list, so settings such as GammaValue and the
// window size are read when configureShaders runs and not during static initialisation.
struct ShaderRow {
    const char* name;
    sf::Shader** slot;
    std::vector<Uniform> (*uniforms)();
};

using namespace PostProcessing;

// Each uniform name has to match the one declared in the shader's source, because SFML finds
// uniforms by that text. The lambdas capture nothing, which is what lets them convert to the plain
// function pointer in ShaderRow.
const ShaderRow shaderRows[] = {
    {"shader_pointLight", &shader_pointLight,
     [] { return std::vector<Uniform>{vec3("colour", 1.0f, 0.5f, 0.25f), scalar("distpow", 0.01f),
                                      scalar("fade", 1.8f)}; }},
    {"shader_blur", &shader_blur,
     [] { return std::vector<Uniform>{currentTexture(), scalar("size", 0.001953125f), scalar("intensity", 1.35f)}; }},
    {"shader_blur2", &shader_blur2, [] { return std::vector<Uniform>{currentTexture(), scalar("offset", BlurOffset)}; }},
    {"shader_fxaa", &shader_fxaa,
     [] {
         return std::vector<Uniform>{currentTexture(), scalar("reduceMin", FXAAReduceMin),
                                     scalar("reduceMul", FXAAReduceMul), resolution(),
                                     scalar("spanMax", FXAASpanMax)};
     }},
    {"shader_gamma", &shader_gamma, [] { return std::vector<Uniform>{currentTexture(), scalar("gamma", GammaValue)}; }},
    {"shader_grain", &shader_grain,
     [] {
         return std::vector<Uniform>{currentTexture(), scalar("strength", GrainStrength), scalar("time", 0.0f)};
     }},
    {"shader_grayscale", &shader_grayscale,
     [] {
         return std::vector<Uniform>{scalar("colorize", GrayscaleColorize), currentTexture(),
                                     vec3("weight", 0.21f, 0.71f, 0.07f)};
     }},
    {"shader_hsv", &shader_hsv, [] { return std::vector<Uniform>{currentTexture(), vec3("hsv", HSVValue)}; }},
    {"shader_pixelate", &shader_pixelate,
     [] { return std::vector<Uniform>{currentTexture(), scalar("threshold", PixelateThreshold)}; }},
    {"shader_rgb", &shader_rgb, [] { return std::vector<Uniform>{vec3("rgb", RGBValue), currentTexture()}; }},
    {"shader_scan", &shader_scan, [] { return std::vector<Uniform>{currentTexture()}; }},
    {"shader_sun", &shader_sun, [] { return std::vector<Uniform>{currentTexture()}; }},
    {"shader_trans", &shader_trans, [] { return std::vector<Uniform>{currentTexture()}; }},
    {"shader_vignette", &shader_vignette,
     [] {
         return std::vector<Uniform>{scalar("extend", VignetteExtend), scalar("intensity", VignetteIntensity),
                                     resolution(), currentTexture()};
     }},
};

void setUniform(const std::string& assetName, sf::Shader& shader, const Uniform& uniform)
{
    // An installed recorder replaces the real call altogether, so the shader is left untouched.
    if (uniformSetter) {
        uniformSetter(assetName, shader, uniform);
        return;
    }
    switch (uniform.kind) {
    case Uniform::Float: shader.setUniform(uniform.name, uniform.x); break;
    case Uniform::Vec2: shader.setUniform(uniform.name, sf::Glsl::Vec2(uniform.x, uniform.y)); break;
    case Uniform::Vec3: shader.setUniform(uniform.name, sf::Glsl::Vec3(uniform.x, uniform.y, uniform.z)); break;
    case Uniform::CurrentTexture: shader.setUniform(uniform.name, sf::Shader::CurrentTexture); break;
    }
}

} // namespace

// --- Progress -----------------------------------------------------------------------------------

void onLoadProgress(Asset* asset, void*)
{
    // Counted before the text is made, so the first asset shows as 1. The percentage multiplies
    // before it divides, since 3 / 8 would already be 0 in integers: the third asset of 8 gives
    // 300 / 8 = 37, rounded down.
    ++AssetLoader::loadedCount;
    // Called with no total (outside the counted run), the percentage divided
    // by zero and the client died of the arithmetic fault.
    const std::uint32_t percent =
        AssetLoader::loadTotal == 0 ? 0 : AssetLoader::loadedCount * 100u / AssetLoader::loadTotal;
    AssetLoader::showStatus(Trellum::format("Loading asset %u of %u (%u%%): '%s'...", AssetLoader::loadedCount,
                                            AssetLoader::loadTotal, percent,
                                            asset != nullptr ? asset->getName().c_str() : ""));
}

// Takes the same parameters as onLoadProgress so that loadAll can install it for the end, failed
// and succeeded callbacks.
void onLoadNothing(Asset*, void*) {}

// --- Loading screen ----------------------------------------------------------------------------

AssetLoader::Drawing& AssetLoader::drawing()
{
    // Handed out by reference: the drawing code installs its hooks by assigning the members, and
    // each may stay empty because the users here test it before calling.
    static Drawing hooks;
    return hooks;
}

sf::Vector2u AssetLoader::windowSize()
{
    const Drawing& hooks = drawing();
    return hooks.windowSize ? hooks.windowSize() : sf::Vector2u(1024, 704);
}

void AssetLoader::showStatus(const std::string& text)
{
    // With the loading screen off the text is not even stored, so it will not turn up if the
    // screen is switched on later.
    if (!loadingScreen)
        return;
    // Stored before the pictureDue test below, so a status that comes too soon still appears with
    // the next picture, unless a newer one has replaced it.
    if (!text.empty())
        loadingStatusText = text;
    const Drawing& hooks = drawing();
    if (hooks.pictureDue && !hooks.pictureDue())
        return;
    // The splash goes first because the texts are drawn over it.
    if (hooks.drawSplash)
        hooks.drawSplash(0);
    // The texts are centred across the window and placed up from its bottom edge: at 1024 x 704, x
    // is 512 and the three lines sit at y 654, 664 and 674.
    const sf::Vector2u size = windowSize();
    const int x = static_cast<int>(size.x / 2);
    const int h = static_cast<int>(size.y);
    if (hooks.drawText) {
        hooks.drawText(x, h - 50, colorDarkGreen, "Corvessa");
        hooks.drawText(x, h - 40, colorGreen, loadingStatusText);
        hooks.drawText(x, h - 30, colorDarkGreen, Trellum::format("Version %s %s", "0.5", "Beta"));
    }
    // Comes last, once the splash and all three texts are in the frame.
    if (hooks.present)
        hooks.present();
}

// --- Render images ------------------------------------------------------------------------------

void AssetLoader::setPainter(const std::string& renderName, std::function<void(AssetImageRender*)> painter)
{
    // An empty function removes the entry instead of being stored; a stored one would be found by
    // renderTextures and passed on in place of paintTransparent, and hasPainterForTesting would
    // report a painter.
    if (painter)
        painters()[renderName] = std::move(painter);
    else
        painters().erase(renderName);
}

bool AssetLoader::hasPainterForTesting(const std::string& renderName) { return painters().count(renderName) != 0; }

const std::vector<std::string>& AssetLoader::renderNamesForTesting()
{
    // Built once from renderRows at the first call, so the list cannot drift from the table.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const RenderRow& row : renderRows)
            list.emplace_back(row.name);
        return list;
    }();
    return names;
}

void AssetLoader::renderTextures()
{
    showStatus("Render textures...");
    for (const RenderRow& row : renderRows) {
        auto* image = AssetFactory::create<AssetImageRender>(row.name);
        image->setColorMask(true);
        image->setWidth(row.width);
        image->setHeight(row.height);
        const auto painter = painters().find(row.name);
        // The conditional yields a new std::function, a copy of the painter found. A setPainter
        // call made after this point therefore changes only images created by a later
        // renderTextures.
        image->setRenderFunction(painter != painters().end() ? painter->second : &paintTransparent);
        // Without a provider there is no queue to take the image, so it is removed again at once.
        if (AssetProvider::exists())
            AssetProvider::queue(image);
        else
            AssetFactory::remove(image);
    }
}

// --- The whole step -----------------------------------------------------------------------------

void AssetLoader::loadAll()
{
    // Has to come before queueLength is read, so that the render images are counted in the total.
    // Other assets must be queued before loadAll for the same reason.
    renderTextures();
    // Both counters start from 0 for this run, and loadTotal stays 0 without a provider, a case
    // onLoadProgress allows for.
    loadedCount = 0;
    loadTotal = 0;
    if (AssetProvider::exists())
        loadTotal = static_cast<std::uint32_t>(AssetProvider::queueLength());
    if (AssetProvider::isCreated())
        AssetProvider::setOnLoadBegin(&onLoadProgress);
    if (AssetProvider::isCreated())
        AssetProvider::setOnLoadEnd(&onLoadNothing);
    if (AssetProvider::isCreated())
        AssetProvider::setOnLoadFailed(&onLoadNothing);
    if (AssetProvider::isCreated())
        AssetProvider::setOnLoadSucceeded(&onLoadNothing);
    if (AssetProvider::exists())
        AssetProvider::loadQueued();
    // Empty callbacks end the progress reports, so an asset loaded after start-up no longer
    // advances the counter or redraws the loading screen.
    for (auto setter : {&AssetProvider::setOnLoadBegin, &AssetProvider::setOnLoadEnd,
                        &AssetProvider::setOnLoadFailed, &AssetProvider::setOnLoadSucceeded}) {
        if (AssetProvider::isCreated())
            setter(Asset::Callback());
    }
    loadedCount = 0;
    loadTotal = 0;
    // These steps follow loadQueued because they look up what the run has loaded;
    // configureShaders, for example, skips a shader that is not compiled yet.
    configureGraphics();
    configureShaders();
    configureSound();
    configureTileset();
    configureData();
}

void AssetLoader::configureGraphics()
{
    showStatus("Configuring graphics fallback...");
    // Asks for eight sizes, 4, 8, 16 and so on up to 512. The results are not used here.
    for (std::uint32_t size = 4; size <= 512; size *= 2)
        AssetProvider::getDefaultGraphic(size);
    showStatus("Configuring graphics...");
    const bool bsp = Settings::video::bspEnabled.get();
    std::size_t count = 0;
    const GraphicRow* rows = graphicRows(count);
    for (std::size_t i = 0; i < count; ++i) {
        const GraphicRow& row = rows[i];
        // Recognised by the slot's address, not by name. With the setting off, the missing asset
        // is not fatal and graphic_space keeps the value it had.
        if (row.slot == &graphic_space && !bsp)
            continue;
        // An empty slot is fatal for the rows of the table, unlike the cursor sheet below, whose
        // result is ignored.
        if (!fillGraphicSlot(row))
            undefined(row.name);
    }
    // The cursor sheet is no part of the table: the ship markers draw with
    // it when it is there, and a client without it goes on.
    fillGraphicSlot({"graphic_cursor", SlotKind::Sheet, &graphic_cursor});
}

void AssetLoader::configureShaders()
{
    showStatus("Configuring shaders...");
    for (const ShaderRow& row : shaderRows) {
        auto* asset = AssetProvider::get<AssetTextShader>(row.name);
        // Only an asset that is not defined is fatal. One that is defined but not compiled, or has
        // no shader object, is passed over below and its slot is left as it was, so drawing code
        // has to cope with an unfilled slot.
        if (asset == nullptr) {
            undefined(row.name);
            continue;
        }
        if (!asset->isCompiled())
            continue;
        sf::Shader* shader = asset->getShader();
        if (shader == nullptr)
            continue;
        *row.slot = shader;
        // The list is built afresh for each shader, and the uniforms are set in the order of its
        // row.
        for (const Uniform& uniform : row.uniforms())
            setUniform(row.name, *shader, uniform);
    }
}

// There is nothing to fill for sound; the step only shows its status.
void AssetLoader::configureSound() { showStatus("Configuring sound..."); }

void AssetLoader::configureTileset()
{
    showStatus("Configuring tileset...");
    // Only checks that the asset is there; the slot itself was filled by configureGraphics from
    // its row in the graphics table.
    if (AssetProvider::get<AssetImageTileset>("graphic_tileset") == nullptr)
        undefined("graphic_tileset");
}

void AssetLoader::configureData()
{
    showStatus("Configuring data...");
    // A check alone as well: the lore has no slot here and is looked up by name.
    if (AssetProvider::get<AssetTextLore>("data_lore") == nullptr)
        undefined("data_lore");
}

void AssetLoader::setUniformSetterForTesting(UniformSetter setter) { uniformSetter = std::move(setter); }

// --- Tones --------------------------------------------------------------------------------------

sf::SoundBuffer generateTone(std::uint32_t sampleCount, std::uint32_t sampleRate, std::uint32_t amplitude,
                             std::uint32_t frequency)
{
    std::vector<sf::Int16> samples(sampleCount);
    // x counts whole periods, not radians: 441 Hz at 44100 samples a second gives a step of 0.01,
    // so one wave takes 100 samples.
    const double step = static_cast<double>(frequency) / static_cast<double>(sampleRate);
    double x = 0.0;
    for (sf::Int16& sample : samples) {
        // trunc cuts toward zero, so positive and negative halves are rounded alike. As 6.28318 is
        // slightly less than two pi, amplitude 10000 at x = 0.25 gives 9999, not 10000.
        const double value = std::trunc(std::sin(x * 6.28318) * static_cast<double>(amplitude));
        // The clamp comes before the cast because a double outside the 16-bit range has no defined
        // conversion. Amplitude 40000 thus gives a wave flattened at 32767 and -32768.
        sample = static_cast<sf::Int16>(std::clamp(value, -32768.0, 32767.0));
        x += step;
    }
    sf::SoundBuffer buffer;
    // A sampleCount of 0 is settled before SFML is asked. loadFromSamples copies the samples, so
    // the vector may end with this function.
    if (sampleCount == 0 || sampleRate == 0 || !buffer.loadFromSamples(samples.data(), samples.size(), 1, sampleRate))
        return sf::SoundBuffer();
    return buffer;
}

} // namespace CVAClient
