// The particle engine drawing into the real scene texture: the target
// marker on a ship's frame border, the dimmed light sprites without shaders
// and the effect passes of a two-pass container with shaders.

#include "client/asset/graphic_slots.h"
#include "client/asset/sprite_sheet.h"
#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/world/starnet.h"
#include "client/stretch/game_window.h"
#include "client/stretch/particle_engine.h"
#include "client/stretch/render_target.h"
#include "client/stretch/window_backend.h"
#include "support/graphics/display.h"
#include "support/graphics/generated_images.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Passes the texture through in the vertices' colour.
constexpr const char* plainFragmentShader = R"(
uniform sampler2D texture;
void main() { gl_FragColor = texture2D(texture, gl_TexCoord[0].xy) * gl_Color; }
)";

// The window is opened once for the suite, while the particle engine is built and freed around
// each test. Every test starts with black scene and effect textures and with shaders off, so a
// pixel it finds lit comes from its own draw.
class ParticleDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Returning here leaves opened false. SetUp asks for the display before it asserts opened,
        // so a machine without one skips the tests instead of failing them.
        if (!testsupport::holdDisplay())
            return;
        // The tests read pixels as far out as (420, 320), and sf::Image::getPixel does not check
        // its bounds, so the scene must stay larger than that.
        CVAClient::Settings::video::resolutionWidth.set(800);
        CVAClient::Settings::video::resolutionHeight.set(600);
        CVAClient::Configurator::setFullscreen(false);
        opened = create_game_window();
        init_game_variables();
    }
    static void TearDownTestSuite()
    {
        free_world_lists();
        windowBackend().close();
        windowTarget = nullptr;
    }
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(opened);
        drawToWindow = false;
        sceneTexture->clear(sf::Color::Black);
        effectTexture->clear(sf::Color::Black);
        // Kept for TearDown, since the setting outlives the test. The setting and the
        // shadersEnabled flag are changed together, here and in the shader test.
        previousShaders = CVAClient::Settings::video::shaders.get();
        CVAClient::Settings::video::shaders.set(false);
        shadersEnabled = false;
        buildParticleEngine();
    }
    void TearDown() override
    {
        freeParticleEngine();
        CVAClient::Settings::video::shaders.set(previousShaders);
        shadersEnabled = false;
        drawToWindow = true;
    }

    static sf::Image scene()
    {
        // An sf::RenderTexture needs display() before its texture is read; without it the copy may
        // miss the latest drawing.
        sceneTexture->display();
        return sceneTexture->getTexture().copyToImage();
    }

    static inline bool opened = false;
    bool previousShaders = false;
};

TEST_F(ParticleDisplay, TheMarkerCirclesTheBorderOfTheTargetsFrame)
{
    // The ship's frame at screen (300, 200): the camera at the origin.
    trackedParticleSystem->setTarget(300.0f, 200.0f);
    // Sixty steps of a sixtieth make one simulated second, without waiting for real time.
    for (int update = 0; update < 60; ++update)
        particleEngine->update(1.0f / 60.0f);
    particleEngine->draw(0.0f, 0.0f, 0.0f, 0.0f);
    const sf::Image picture = scene();
    int green = 0;
    for (unsigned x = 0; x < picture.getSize().x; ++x) {
        for (unsigned y = 0; y < picture.getSize().y; ++y) {
            const sf::Color pixel = picture.getPixel(x, y);
            if (pixel.g == 0)
                continue;
            ++green;
            EXPECT_EQ(pixel.r, 0);
            const int px = static_cast<int>(x);
            const int py = static_cast<int>(y);
            // The frame is 64 pixels wide and high, with one pixel of tolerance. (300, 230)
            // passes; (330, 230) is inside but at least 30 from each side, so it fails onBorder;
            // (300, 500) lies on the left side's line but fails inside.
            const bool inside = px >= 299 && px <= 365 && py >= 199 && py <= 265;
            const bool onBorder = std::abs(px - 300) <= 1 || std::abs(px - 364) <= 1 || std::abs(py - 200) <= 1 ||
                                  std::abs(py - 264) <= 1;
            EXPECT_TRUE(inside && onBorder) << px << ", " << py;
        }
    }
    // Without this an empty picture would pass, as the loop checks lit pixels only.
    EXPECT_GT(green, 8);
}

TEST_F(ParticleDisplay, WithoutShadersALightIsDrawnAtASixteenthOfTheAlpha)
{
    SpriteSheet light;
    light.buildPages(testsupport::makePlainImage(16, 16, sf::Color::White), 16);
    SpriteSheet* const previous = graphic_light;
    // The global points at a local sheet from here on, so it must be put back before the test
    // returns.
    graphic_light = &light;
    auto system = particleEngine->acquireParticleSystem(1, false, 0, 20, 400.0f, 300.0f);
    CVClient::IEmitter* emitter = system->addEmitter(std::make_unique<CVClient::DirectionalEmitter>());
    emitter->maxParticles = 1;
    emitter->emit(0.016f);
    // Set after emit, which creates the particle; index 0 exists only from then on.
    system->particles[0].color = sf::Color(200, 100, 50, 160);
    particleEngine->draw(0.0f, 0.0f, 0.0f, 0.0f);
    graphic_light = previous;
    const sf::Image picture = scene();
    // Off the particle's own point, inside its light.
    const sf::Color pixel = picture.getPixel(404, 304);
    // A sixteenth of alpha 160 is 10, so red over black is 200 * 10 / 255 = 7. At the full alpha
    // it would be about 125, far outside the tolerance of 2.
    EXPECT_NEAR(pixel.r, 200 * 10 / 255, 2);
    EXPECT_NEAR(pixel.g, 100 * 10 / 255, 2);
    EXPECT_NEAR(pixel.b, 50 * 10 / 255, 2);
    // Twenty pixels off on both axes is beyond a 16 pixel sprite placed at (400, 300).
    EXPECT_EQ(picture.getPixel(420, 320), sf::Color::Black);
}

TEST_F(ParticleDisplay, WithShadersATwoPassContainerAddsTwoEffectPasses)
{
    if (!sf::Shader::isAvailable())
        GTEST_SKIP() << "no shaders";
    sf::Shader scan;
    sf::Shader blur;
    ASSERT_TRUE(scan.loadFromMemory(plainFragmentShader, sf::Shader::Fragment));
    ASSERT_TRUE(blur.loadFromMemory(plainFragmentShader, sf::Shader::Fragment));
    sf::Shader* const previousScan = shader_scan;
    sf::Shader* const previousBlur = shader_blur;
    // Swapped only after both shaders have loaded: a failed ASSERT returns at once and would
    // otherwise leave the globals pointing at destroyed locals.
    shader_scan = &scan;
    shader_blur = &blur;
    CVAClient::Settings::video::shaders.set(true);
    shadersEnabled = true;
    auto system = particleEngine->acquireParticleSystem(4, false, 2, 20, 100.0f, 100.0f);
    CVClient::IEmitter* emitter = system->addEmitter(std::make_unique<CVClient::DirectionalEmitter>());
    emitter->maxParticles = 1;
    emitter->emit(0.016f);
    trackedParticleSystem->setPosition(-5000.0f, -5000.0f); // the marker off the screen
    trackedParticleSystem->setTarget(-5000.0f, -5000.0f);
    // SetUp does not reset this counter, so it is zeroed right before the one draw it has to
    // measure.
    effectPasses = 0;
    particleEngine->draw(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(effectPasses, 2);
    shader_scan = previousScan;
    shader_blur = previousBlur;
}

} // namespace
