#pragma once
// The post-processing parameters of the world drawing, with their start
// values, kept with the asset loader that reads them once for the shaders'
// first uniforms; the player drawing, the watcher and the area code above
// change them.

#include "trellum/random.h"

#include <array>

namespace PostProcessing {
inline float BlurOffset = 0.0f;
// The anti-aliasing pass sets its three parameters every frame while on;
// off, the shader keeps the values the asset loader gave it.
inline bool FXAADebug = false;
inline float FXAAReduceMin = 0.0078125f;
inline float FXAAReduceMul = 0.125f;
inline float FXAASpanMax = 8.0f;
inline float GammaValue = 1.0f;
inline float GrainStrength = 0.0f;
// Where the grain pass restarts its time: [0, 0.5) from the default engine.
inline const Trellum::RandomRequest<float> grainRequest{0.0f, 0.5f, 0};
// The grain's clock in seconds; it runs only while the grain pass runs.
inline float GrainTime = Trellum::randomRange(grainRequest);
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
