#pragma once
// The post-processing parameters of the world drawing, with their start
// values, kept with the asset loader that reads them once for the shaders'
// first uniforms; the player drawing, the watcher and the area code above
// change them.

#include <array>

namespace PostProcessing {
inline float BlurOffset = 0.0f;
inline float FXAAReduceMin = 0.0078125f;
inline float FXAAReduceMul = 0.125f;
inline float FXAASpanMax = 8.0f;
inline float GammaValue = 1.0f;
inline float GrainStrength = 0.0f;
inline float GrayscaleColorize = 1.0f;
inline float PixelateThreshold = 0.0f;
inline float VignetteExtend = 0.25f;
inline float VignetteIntensity = 15.0f;
// Red, green and blue factors.
inline std::array<float, 3> RGBValue = {1.0f, 1.0f, 1.0f};
// Hue shift, saturation and value factors.
inline std::array<float, 3> HSVValue = {0.0f, 1.0f, 1.0f};
// Two world states that keep the grain on while the player's ship is not
// cloaked; their owners set them. Both off by default.
inline bool grainKeptA = false;
inline bool grainKeptB = false;
} // namespace PostProcessing
