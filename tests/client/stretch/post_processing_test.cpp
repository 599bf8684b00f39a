// The post-processing plan: which passes run, in which order, with which
// uniforms, from the parameters, the two switches and the shaders there are;
// the grain's clock; the damage look. No window.

#include "client/asset/post_effects.h"
#include "client/config/render_switches.h"
#include "client/stretch/post_processing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every parameter and switch back at its start value.
void reset_post_parameters()
{
    namespace P = PostProcessing;
    // These start values leave no pass due: the "Defaults" row sets nothing and expects an empty
    // plan. A test therefore sees only the passes caused by what it changes itself.
    P::BlurOffset = 0.0f;
    P::FXAADebug = false;
    P::FXAAReduceMin = 0.0078125f;
    P::FXAAReduceMul = 0.125f;
    P::FXAASpanMax = 8.0f;
    P::GammaValue = 1.0f;
    P::GrainStrength = 0.0f;
    // An exact binary fraction, and different from the 0.25 the clock tests draw. The expected
    // plans below print it as time=0.125, so changing it here means changing those texts too.
    P::GrainTime = 0.125f;
    P::GrayscaleColorize = 1.0f;
    P::PixelateThreshold = 0.0f;
    P::VignetteExtend = 0.25f;
    P::VignetteIntensity = 15.0f;
    P::RGBValue = {1.0f, 1.0f, 1.0f};
    P::HSVValue = {0.0f, 1.0f, 1.0f};
    postFxaa = false;
    postVignette = false;
}

// The parameters, switches and hook are globals shared by the whole test program, so they are
// reset before each test and again after it. The parameterized suites below inherit this.
class PostProcessingPlanTest : public ::testing::Test {
protected:
    void SetUp() override { reset_post_parameters(); }
    void TearDown() override
    {
        reset_post_parameters();
        // Takes out the fixed draw of the grain clock rows, so that a later test draws from the
        // real request.
        PostProcessingHooks::grainDraw = {};
    }
};

// A plan as text: "blur(offset=0.003) grain(strength=40,time=0.125)".
std::string describe(const std::vector<PostPass>& plan)
{
    // Indexed by the numeric value of PostEffect, so the order here must be that of the
    // enumerators, and a new effect needs its name at the matching place.
    static const char* const names[] = {"fxaa", "blur", "grain", "grayscale", "pixelate",
                                        "rgb",  "hsv",  "gamma", "vignette"};
    std::ostringstream text;
    for (const PostPass& pass : plan) {
        // True once something has been written, which puts the space between passes and none
        // before the first.
        if (text.tellp() > 0)
            text << ' ';
        text << names[static_cast<int>(pass.effect)] << '(';
        for (std::size_t i = 0; i < pass.uniforms.size(); ++i) {
            const PostUniform& uniform = pass.uniforms[i];
            text << (i > 0 ? "," : "") << uniform.name << '=';
            // Components are joined by slashes, as in hsv=180/1/1. The stream's default six
            // significant digits hide float rounding, so 0.003 prints as such, and values below
            // 0.0001 turn to exponent form, as in 5e-05.
            for (std::int32_t c = 0; c < uniform.components; ++c)
                text << (c > 0 ? "/" : "") << uniform.value[static_cast<std::size_t>(c)];
        }
        text << ')';
    }
    return text.str();
}

PostShaderSet all_shaders()
{
    PostShaderSet shaders;
    shaders.fill(true);
    return shaders;
}

struct PostPlanRow {
    // Becomes part of the test's name, so it must be unique within the suite and hold no spaces or
    // punctuation.
    const char* label;
    // Called in the test body, after SetUp, so a row needs to set only what differs from the start
    // values.
    std::function<void()> set;
    const char* expected;
    bool fxaaShader = true;
};

class PostProcessingPlan : public PostProcessingPlanTest, public ::testing::WithParamInterface<PostPlanRow> {};

TEST_P(PostProcessingPlan, RunsTheDuePassesInOrder)
{
    const PostPlanRow& row = GetParam();
    row.set();
    PostShaderSet shaders = all_shaders();
    // Only the FXAA shader varies by row; the other shaders are all present.
    shaders[static_cast<std::size_t>(PostEffect::Fxaa)] = row.fxaaShader;
    EXPECT_EQ(describe(post_pass_plan(shaders)), row.expected);
}

// Comparisons of a NaN with < or > are false, and the rows expect a NaN parameter to leave its
// pass out rather than reach a shader. Infinity does pass the blur's condition.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

namespace P = PostProcessing;

// Neutral and out-of-range values both leave a pass out. For example, HSV {0, 1, 1} changes
// nothing and {400, 1, 1} has too large a hue, so neither runs, while {180, 1, 1} does.
INSTANTIATE_TEST_SUITE_P(
    Rows, PostProcessingPlan,
    ::testing::Values(
        PostPlanRow{"Defaults", [] {}, ""},
        PostPlanRow{"DamageTen", [] { setDamageDistortion(10); },
                    "blur(offset=0.003) grain(strength=40,time=0.125) pixelate(threshold=0.0005)"},
        PostPlanRow{"GammaOne", [] { P::GammaValue = 1.0f; }, ""},
        PostPlanRow{"GammaZero", [] { P::GammaValue = 0.0f; }, ""},
        PostPlanRow{"GammaNaN", [] { P::GammaValue = nan; }, ""},
        PostPlanRow{"Gamma22", [] { P::GammaValue = 2.2f; }, "gamma(gamma=2.2)"},
        PostPlanRow{"HsvHueZero", [] { P::HSVValue = {0, 1, 1}; }, ""},
        PostPlanRow{"HsvHue400", [] { P::HSVValue = {400, 1, 1}; }, ""},
        PostPlanRow{"HsvHueNegative", [] { P::HSVValue = {-1, 1, 1}; }, ""},
        PostPlanRow{"HsvSaturationAbove", [] { P::HSVValue = {180, 1.5f, 1}; }, ""},
        PostPlanRow{"HsvNaN", [] { P::HSVValue = {nan, 1, 1}; }, ""},
        PostPlanRow{"HsvHue180", [] { P::HSVValue = {180, 1, 1}; }, "hsv(hsv=180/1/1)"},
        PostPlanRow{"RgbNeutral", [] { P::RGBValue = {1, 1, 1}; }, ""},
        PostPlanRow{"RgbNegative", [] { P::RGBValue = {-0.1f, 1, 1}; }, ""},
        PostPlanRow{"RgbNaN", [] { P::RGBValue = {1, nan, 1}; }, ""},
        PostPlanRow{"RgbHalfBlue", [] { P::RGBValue = {1, 1, 0.5f}; }, "rgb(rgb=1/1/0.5)"},
        PostPlanRow{"GreyCloak", [] { P::GrayscaleColorize = 0.3f; }, "grayscale(colorize=0.3)"},
        PostPlanRow{"BlurInfinite", [] { P::BlurOffset = inf; }, "blur(offset=inf)"},
        PostPlanRow{"BlurNaN", [] { P::BlurOffset = nan; }, ""},
        PostPlanRow{"FxaaWithoutShaderGoesOnWithTheBlur",
                    [] {
                        // The switch alone is not enough: without its shader FXAA is left out,
                        // debug uniforms included, and the blur still follows.
                        postFxaa = true;
                        P::FXAADebug = true;
                        P::BlurOffset = 0.5f;
                    },
                    "blur(offset=0.5)", false},
        PostPlanRow{"FxaaDebugSetsItsUniforms",
                    [] {
                        // The debug flag decides only whether the three uniforms are set; the next
                        // row shows the pass running without them.
                        postFxaa = true;
                        P::FXAADebug = true;
                    },
                    "fxaa(reduceMin=0.0078125,reduceMul=0.125,spanMax=8)"},
        PostPlanRow{"FxaaWithoutDebugSetsNone", [] { postFxaa = true; }, "fxaa()"},
        PostPlanRow{"VignetteSwitch", [] { postVignette = true; }, "vignette(extend=0.25,intensity=15)"},
        PostPlanRow{"VignetteWithoutIntensity",
                    [] {
                        // The switch is on, but an intensity of 0 still keeps the pass out.
                        postVignette = true;
                        P::VignetteIntensity = 0.0f;
                    },
                    ""},
        PostPlanRow{"EveryPassInOrder",
                    [] {
                        postFxaa = true;
                        postVignette = true;
                        // Damage 1 gives the single factors: 0.0003 for the blur, 4 for the grain
                        // and 0.00005 for the pixelation. Damage 10 in the row above gives ten
                        // times each.
                        setDamageDistortion(1);
                        P::GrayscaleColorize = 0.5f;
                        P::RGBValue = {2, 1, 1};
                        P::HSVValue = {90, 0.5f, 1};
                        P::GammaValue = 2.0f;
                    },
                    "fxaa() blur(offset=0.0003) grain(strength=4,time=0.125) grayscale(colorize=0.5) "
                    "pixelate(threshold=5e-05) rgb(rgb=2/1/1) hsv(hsv=90/0.5/1) gamma(gamma=2) "
                    "vignette(extend=0.25,intensity=15)"}),
    [](const ::testing::TestParamInfo<PostPlanRow>& info) { return std::string(info.param.label); });

TEST_F(PostProcessingPlanTest, AMissingShaderLeavesOnlyItsPassOut)
{
    // Makes blur, grain and pixelation due, so the missing grain shader is the only reason for the
    // gap between the other two.
    setDamageDistortion(10);
    PostShaderSet shaders = all_shaders();
    shaders[static_cast<std::size_t>(PostEffect::Grain)] = false;
    EXPECT_EQ(describe(post_pass_plan(shaders)), "blur(offset=0.003) pixelate(threshold=0.0005)");
    EXPECT_FALSE(grain_pass_due(shaders));
    // A value-initialized set has no shader, so the plan is empty although the damage values are
    // still set.
    EXPECT_EQ(describe(post_pass_plan(PostShaderSet{})), "");
}

TEST_F(PostProcessingPlanTest, DamageTakesTheProductsAndTheConditionsDecide)
{
    // The products are stored unclamped, -5 * 0.0003 = -0.0015 for the blur, and it is the plan
    // that drops the negative values.
    setDamageDistortion(-5);
    EXPECT_FLOAT_EQ(P::BlurOffset, -0.0015f);
    EXPECT_FLOAT_EQ(P::GrainStrength, -20.0f);
    EXPECT_EQ(describe(post_pass_plan(all_shaders())), "");
    setDamageDistortion(1e9f);
    EXPECT_FLOAT_EQ(P::GrainStrength, 4e9f);
    // Blur, grain and pixelation: even huge values have no upper limit that would drop them.
    EXPECT_EQ(post_pass_plan(all_shaders()).size(), 3u);
}

struct GrainClockRow {
    const char* label;
    float start;
    float seconds;
    float expected;
};

class PostProcessingGrainClock : public PostProcessingPlanTest,
                                 public ::testing::WithParamInterface<GrainClockRow> {};

TEST_P(PostProcessingGrainClock, RunsAndRestartsFromTheRequest)
{
    const GrainClockRow& row = GetParam();
    // A fixed draw makes a restart recognizable: the clock then reads exactly 0.25, which none of
    // the rows could reach by advancing.
    PostProcessingHooks::grainDraw = [] { return 0.25f; };
    P::GrainTime = row.start;
    advance_grain_time(row.seconds);
    EXPECT_FLOAT_EQ(P::GrainTime, row.expected);
}

// 962.99 + 1/60 is about 963.007 and restarts the clock, while 10 + 1/60 is kept. A NaN or
// infinite sum restarts it too; otherwise it would persist, since adding further frame times
// cannot make it finite again.
INSTANTIATE_TEST_SUITE_P(Rows, PostProcessingGrainClock,
                         ::testing::Values(GrainClockRow{"Restarts", 962.99f, 1.0f / 60, 0.25f},
                                           GrainClockRow{"Advances", 10.0f, 1.0f / 60, 10.0f + 1.0f / 60},
                                           GrainClockRow{"NaNSeconds", 10.0f, nan, 0.25f},
                                           GrainClockRow{"NaNTime", nan, 1.0f / 60, 0.25f},
                                           GrainClockRow{"InfiniteSeconds", 5.0f, inf, 0.25f}),
                         [](const ::testing::TestParamInfo<GrainClockRow>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(PostProcessingPlanTest, TheRealRequestRestartsWithinHalfASecond)
{
    for (int i = 0; i < 200; ++i) {
        // Set anew on each turn, because the restart before has left a small time that would
        // merely advance. All 200 turns thus make a draw, each checked against the half-open range
        // from 0 to 0.5.
        P::GrainTime = 962.99f;
        advance_grain_time(1.0f / 60);
        EXPECT_GE(P::GrainTime, 0.0f);
        EXPECT_LT(P::GrainTime, 0.5f);
    }
    EXPECT_EQ(P::grainRequest.getEngineKind(), 0);
}

} // namespace
