#include "client/stretch/post_processing.h"

#include "client/asset/graphic_slots.h"
#include "client/asset/post_effects.h"
#include "client/config/render_switches.h"
#include "client/config/settings_schema.h"
#include "client/gui/gui_watcher.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_backend.h"
#include "client/stretch/world_draws.h"
#include "client/runtime/log.h"
#include "trellum/format.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <cmath>
#include <utility>

namespace {

// The grain's clock starts again from the request at this many seconds.
constexpr float grainTimeWrap = 963.0f;

std::unique_ptr<sf::RenderTexture> ppSource;
std::unique_ptr<sf::RenderTexture> ppTarget;

sf::Shader* shader_of(PostEffect effect)
{
    switch (effect) {
    case PostEffect::Fxaa: return shader_fxaa;
    case PostEffect::Blur: return shader_blur2;
    case PostEffect::Grain: return shader_grain;
    case PostEffect::Grayscale: return shader_grayscale;
    case PostEffect::Pixelate: return shader_pixelate;
    case PostEffect::Rgb: return shader_rgb;
    case PostEffect::Hsv: return shader_hsv;
    case PostEffect::Gamma: return shader_gamma;
    case PostEffect::Vignette: return shader_vignette;
    }
    return nullptr;
}

bool has(const PostShaderSet& shaders, PostEffect effect) { return shaders[static_cast<std::size_t>(effect)]; }

PostUniform scalar(const char* name, float value) { return PostUniform{name, 1, {value, 0.0f, 0.0f}}; }

PostUniform vector3(const char* name, const std::array<float, 3>& value) { return PostUniform{name, 3, value}; }

// Every comparison is written so that NaN fails it.
bool rgb_due(const std::array<float, 3>& rgb)
{
    const bool inRange = rgb[0] >= 0.0f && rgb[1] >= 0.0f && rgb[2] >= 0.0f;
    const bool neutral = rgb[0] == 1.0f && rgb[1] == 1.0f && rgb[2] == 1.0f;
    return inRange && !neutral;
}

bool hsv_due(const std::array<float, 3>& hsv)
{
    const bool inRange = hsv[0] >= 0.0f && hsv[0] <= 360.0f && hsv[1] >= 0.0f && hsv[1] <= 1.0f && hsv[2] >= 0.0f &&
                         hsv[2] <= 1.0f;
    const bool neutral = hsv[0] == 0.0f && hsv[1] == 1.0f && hsv[2] == 1.0f;
    return inRange && !neutral;
}

void set_uniform(sf::Shader& shader, const PostUniform& uniform)
{
    if (uniform.components == 1)
        shader.setUniform(uniform.name, uniform.value[0]);
    else if (uniform.components == 2)
        shader.setUniform(uniform.name, sf::Glsl::Vec2(uniform.value[0], uniform.value[1]));
    else
        shader.setUniform(uniform.name, sf::Glsl::Vec3(uniform.value[0], uniform.value[1], uniform.value[2]));
}

void register_watches()
{
    using CVAClient::GuiWatcher;
    const std::string group = "PPFX";
    GuiWatcher::watch(&PostProcessing::BlurOffset, "BlurOffset", group);
    GuiWatcher::watch(&PostProcessing::FXAADebug, "FXAADebug", group);
    GuiWatcher::watch(&postFxaa, "FXAAEnable", group);
    GuiWatcher::watch(&PostProcessing::FXAAReduceMin, "FXAAReduceMin", group);
    GuiWatcher::watch(&PostProcessing::FXAAReduceMul, "FXAAReduceMul", group);
    GuiWatcher::watch(&PostProcessing::FXAASpanMax, "FXAASpanMax", group);
    GuiWatcher::watch(&PostProcessing::GammaValue, "GammaValue", group);
    GuiWatcher::watch(&PostProcessing::GrainStrength, "GrainStrength", group);
    GuiWatcher::watch(&PostProcessing::GrainTime, "GrainTime", group);
    GuiWatcher::watch(&PostProcessing::GrayscaleColorize, "GrayscaleColorize", group);
    GuiWatcher::watch(&PostProcessing::PixelateThreshold, "PixelateThreshold", group);
    GuiWatcher::watch(&postVignette, "VignetteEnable", group);
    GuiWatcher::watch(&PostProcessing::VignetteExtend, "VignetteExtend", group);
    GuiWatcher::watch(&PostProcessing::VignetteIntensity, "VignetteIntensity", group);
}

// One pass: ppSource through the shader into ppTarget, which then becomes
// the source of the next.
void run_pass(sf::Shader& shader, const PostPass& pass)
{
    for (const PostUniform& uniform : pass.uniforms)
        set_uniform(shader, uniform);
    ppTarget->clear(sf::Color::Black);
    ppTarget->draw(sf::Sprite(ppSource->getTexture()), sf::RenderStates(&shader));
    ppTarget->display();
    std::swap(ppSource, ppTarget);
    ++lastEffectPasses;
}

} // namespace

PostShaderSet present_post_shaders()
{
    PostShaderSet shaders{};
    for (std::size_t i = 0; i < postEffectCount; ++i)
        shaders[i] = shader_of(static_cast<PostEffect>(i)) != nullptr;
    return shaders;
}

bool grain_pass_due(const PostShaderSet& shaders)
{
    return has(shaders, PostEffect::Grain) && PostProcessing::GrainStrength > 0.0f;
}

std::vector<PostPass> post_pass_plan(const PostShaderSet& shaders)
{
    namespace P = PostProcessing;
    std::vector<PostPass> plan;
    if (has(shaders, PostEffect::Fxaa) && postFxaa) {
        PostPass pass{PostEffect::Fxaa, {}};
        if (P::FXAADebug)
            pass.uniforms = {scalar("reduceMin", P::FXAAReduceMin), scalar("reduceMul", P::FXAAReduceMul),
                             scalar("spanMax", P::FXAASpanMax)};
        plan.push_back(std::move(pass));
    }
    if (has(shaders, PostEffect::Blur) && P::BlurOffset > 0.0f)
        plan.push_back({PostEffect::Blur, {scalar("offset", P::BlurOffset)}});
    if (grain_pass_due(shaders))
        plan.push_back({PostEffect::Grain, {scalar("strength", P::GrainStrength), scalar("time", P::GrainTime)}});
    if (has(shaders, PostEffect::Grayscale) && P::GrayscaleColorize < 1.0f)
        plan.push_back({PostEffect::Grayscale, {scalar("colorize", P::GrayscaleColorize)}});
    if (has(shaders, PostEffect::Pixelate) && P::PixelateThreshold > 0.0f)
        plan.push_back({PostEffect::Pixelate, {scalar("threshold", P::PixelateThreshold)}});
    if (has(shaders, PostEffect::Rgb) && rgb_due(P::RGBValue))
        plan.push_back({PostEffect::Rgb, {vector3("rgb", P::RGBValue)}});
    if (has(shaders, PostEffect::Hsv) && hsv_due(P::HSVValue))
        plan.push_back({PostEffect::Hsv, {vector3("hsv", P::HSVValue)}});
    if (has(shaders, PostEffect::Gamma) && P::GammaValue > 0.0f && P::GammaValue != 1.0f)
        plan.push_back({PostEffect::Gamma, {scalar("gamma", P::GammaValue)}});
    if (has(shaders, PostEffect::Vignette) && postVignette && P::VignetteExtend > 0.0f &&
        P::VignetteIntensity > 0.0f)
        plan.push_back(
            {PostEffect::Vignette, {scalar("extend", P::VignetteExtend), scalar("intensity", P::VignetteIntensity)}});
    return plan;
}

void advance_grain_time(float seconds)
{
    float& time = PostProcessing::GrainTime;
    time += seconds;
    // A time that is not a number would never reach the restart and would
    // freeze the grain: it restarts as well.
    if (!std::isfinite(time) || time >= grainTimeWrap)
        time = PostProcessingHooks::grainDraw ? PostProcessingHooks::grainDraw()
                                              : Trellum::randomRange(PostProcessing::grainRequest);
}

void setDamageDistortion(float level)
{
    PostProcessing::BlurOffset = level * 0.0003f;
    PostProcessing::GrainStrength = level * 4.0f;
    PostProcessing::PixelateThreshold = level * 0.00005f;
}

void setupPostProcessing(int width, int height)
{
    releasePostProcessing();
    // A render texture needs an OpenGL context on the window's display: made
    // without a real window (no display, the test back-end), the graphics
    // library would open a display of its own and end the program when it
    // finds none. The chain then stays off.
    if (windowBackend().window() != nullptr) {
        auto source = std::make_unique<sf::RenderTexture>();
        auto target = std::make_unique<sf::RenderTexture>();
        const auto w = static_cast<unsigned>(width);
        const auto h = static_cast<unsigned>(height);
        const bool made = width > 0 && height > 0 && source->create(w, h) && target->create(w, h);
        if (made) {
            const bool smooth = CVAClient::Settings::video::smoothTextures.get();
            source->setSmooth(smooth);
            target->setSmooth(smooth);
            ppSource = std::move(source);
            ppTarget = std::move(target);
        } else {
            // Passes through textures that could not be made would crash or
            // bring a black picture to the window in place of the world; the
            // chain stays off, the frame copies the scene plainly, and the
            // warning says why the effects are gone.
            CVAClient::Log::write(Trellum::format("Post-processing is off: no %dx%d effect textures", width, height),
                                  CVAClient::Log::ChannelClient, CVAClient::Log::LevelWarning);
        }
    }
    const sf::Glsl::Vec2 resolution(static_cast<float>(width), static_cast<float>(height));
    if (shader_fxaa != nullptr)
        shader_fxaa->setUniform("resolution", resolution);
    if (shader_vignette != nullptr)
        shader_vignette->setUniform("resolution", resolution);
    register_watches();
}

bool applyPostProcessing(float seconds)
{
    if (FrameTrace::call)
        FrameTrace::call("applyPostProcessing");
    if (!CVAClient::Settings::video::shaders.get() || !shadersEnabled || !sf::Shader::isAvailable())
        return false;
    // Without the effect textures (a size the card could not take, no real
    // window) or without the scene and the window, the chain would draw
    // through objects that do not exist and crash: it stays off, and the
    // frame copies the scene itself.
    if (!ppSource || !ppTarget || windowTarget == nullptr || !sceneTexture)
        return false;

    ppSource->draw(sf::Sprite(sceneTexture->getTexture()));
    ppSource->display();

    const PostShaderSet shaders = present_post_shaders();
    if (grain_pass_due(shaders))
        advance_grain_time(seconds);
    const std::vector<PostPass> plan = post_pass_plan(shaders);
    for (const PostPass& pass : plan)
        run_pass(*shader_of(pass.effect), pass);
    if (plan.empty())
        return false;
    windowTarget->draw(sf::Sprite(ppSource->getTexture()));
    return true;
}

void releasePostProcessing()
{
    ppSource.reset();
    ppTarget.reset();
}
