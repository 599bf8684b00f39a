#pragma once
// The full-screen effects the finished scene can pass through on its way to
// the window: anti-aliasing, blur, grain, grey scale, pixelation, colour
// factors, hue/saturation/value, gamma and vignette, each a shader pass
// between two screen-size textures. Which passes run and with which
// uniforms is one pure plan (post_pass_plan) of the parameters
// (client/asset/post_effects.h), the two switches (client/config/
// render_switches.h) and which shaders exist; applyPostProcessing runs it.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sf {
class RenderTexture;
}

// The passes in the order they run.
enum class PostEffect : std::int32_t {
    Fxaa,
    Blur,
    Grain,
    Grayscale,
    Pixelate,
    Rgb,
    Hsv,
    Gamma,
    Vignette,
};
inline constexpr std::size_t postEffectCount = 9;

// One uniform of a pass: a float, or a vector of 2 or 3.
struct PostUniform {
    std::string name;
    std::int32_t components = 1;
    std::array<float, 3> value{};
};

struct PostPass {
    PostEffect effect = PostEffect::Fxaa;
    std::vector<PostUniform> uniforms;
};

// Which of the nine shaders exist, by PostEffect.
using PostShaderSet = std::array<bool, postEffectCount>;

// The shaders the asset loader published ("shader_fxaa" ... "shader_vignette").
PostShaderSet present_post_shaders();

// The passes that run now, in order, each with its uniforms. A pass runs when
// its shader exists and its condition holds; a parameter out of its range
// (or NaN) leaves its pass out and is never clamped. The grain's "time" is
// GrainTime as it stands: advance it first (advance_grain_time).
std::vector<PostPass> post_pass_plan(const PostShaderSet& shaders);

// Whether the grain pass runs with these shaders.
bool grain_pass_due(const PostShaderSet& shaders);

// GrainTime += seconds; at 963 or more, or when not finite, it restarts at a
// draw from the grain request.
void advance_grain_time(float seconds);

// The damage look of the player's ship, level 0 (none) to 15: blur
// level x 0.0003, grain level x 4, pixelation level x 0.00005.
void setDamageDistortion(float level);

// Re-creates the two effect textures at width x height (smoothing from
// video.smoothTextures), gives the anti-aliasing and vignette shaders their
// "resolution" and registers the parameters in the watcher's group "PPFX".
// A size the card cannot take (named with a Warning), or no real window,
// leaves the chain off until the next set-up.
void setupPostProcessing(int width, int height);
// Runs the chain on the scene texture: copies it into the first effect
// texture, runs each due pass from one effect texture into the other (each
// adds one to lastEffectPasses) and draws the last result onto the window.
// False when nothing was drawn on the window (shaders off, no pass due, no
// textures); the frame driver then copies the scene itself.
bool applyPostProcessing(float seconds);
// Deletes the two effect textures; the chain is off until the next set-up.
void releasePostProcessing();

namespace PostProcessingHooks {
// Replaces the grain request's draw when set (tests).
inline std::function<float()> grainDraw;
} // namespace PostProcessingHooks
