// The post-processing chain on a real window: what it leaves on the window,
// how many passes it counts, when it stays off, and a frame in game that
// brings its world through it or past it. The shaders are small ones of the
// test that pass the picture through or paint a uniform.

#include "client/asset/graphic_slots.h"
#include "client/asset/post_effects.h"
#include "client/config/dynamic_groups.h"
#include "client/config/render_switches.h"
#include "client/config/settings_schema.h"
#include "client/legacyui/gui_widget.h"
#include "client/legacyui/gui_widget_container.h"
#include "client/legacyui/gui_widget_registry.h"
#include "client/runtime/log.h"
#include "client/stretch/game_tick.h"
#include "client/stretch/game_window.h"
#include "client/stretch/post_processing.h"
#include "client/stretch/render_target.h"
#include "client/stretch/vudavir_evod.h"
#include "client/stretch/window_backend.h"
#include "client/world/game_core.h"
#include "client/world/starnet.h"
#include "client/world/starnet_ships.h"
#include "client/world/world.h"
#include "support/client_log_capture.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const passThroughSource = R"(
uniform sampler2D texture;
void main() { gl_FragColor = texture2D(texture, gl_TexCoord[0].xy); }
)";

// Paints its "colorize" uniform as grey.
const char* const colorizeAsGreySource = R"(
uniform sampler2D texture;
uniform float colorize;
void main() { gl_FragColor = vec4(colorize, colorize, colorize, 1.0); }
)";

// Paints the grey of one over its "gamma" uniform.
const char* const gammaAsGreySource = R"(
uniform sampler2D texture;
uniform float gamma;
void main() { gl_FragColor = vec4(vec3(1.0 / gamma), 1.0); }
)";

// Halves the picture's colour.
const char* const halvingSource = R"(
uniform sampler2D texture;
void main() { vec4 c = texture2D(texture, gl_TexCoord[0].xy); gl_FragColor = vec4(c.rgb * 0.5, 1.0); }
)";

// Adds a quarter to the picture's colour.
const char* const quarterSource = R"(
uniform sampler2D texture;
void main() { vec4 c = texture2D(texture, gl_TexCoord[0].xy); gl_FragColor = vec4(c.rgb + 0.25, 1.0); }
)";

// A vignette as a player's data may have it: the edges darker by distance
// from the centre, and the alpha lowered with it.
const char* const vignetteLikeSource = R"(
uniform sampler2D texture;
uniform vec2 resolution;
uniform float extend;
uniform float intensity;
void main() {
    vec2 uv = gl_FragCoord.xy / resolution;
    uv *= 1.0 - uv.yx;
    float v = pow(uv.x * uv.y * intensity, extend);
    vec4 c = texture2D(texture, gl_TexCoord[0].xy);
    gl_FragColor = vec4(c.rgb * v, 0.5 + 0.5 * v);
}
)";

// A blur that reads its neighbours, so that the way a pass samples counts.
const char* const neighbourSource = R"(
uniform sampler2D texture;
uniform float offset;
void main() {
    vec2 p = gl_TexCoord[0].xy;
    gl_FragColor = 0.5 * texture2D(texture, p) + 0.25 * texture2D(texture, p + vec2(0.0013, 0.0))
                 + 0.25 * texture2D(texture, p - vec2(0.0, 0.0021));
}
)";

sf::Image postWindowPicture()
{
    sf::RenderWindow& window = *windowBackend().window();
    sf::Texture copy;
    copy.create(window.getSize().x, window.getSize().y);
    window.setActive(true);
    copy.update(window);
    return copy.copyToImage();
}

void expect_grey_near(const sf::Color& colour, int grey)
{
    EXPECT_NEAR(colour.r, grey, 1);
    EXPECT_NEAR(colour.g, grey, 1);
    EXPECT_NEAR(colour.b, grey, 1);
}

class PostProcessingWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!testsupport::holdDisplay() || !sf::Shader::isAvailable())
            return;
        CVAClient::Settings::video::resolutionWidth.set(1024);
        CVAClient::Settings::video::resolutionHeight.set(768);
        CVAClient::Configurator::setFullscreen(false);
        opened = create_game_window();
        passThrough = load(passThroughSource);
        colorizeAsGrey = load(colorizeAsGreySource);
        halving = load(halvingSource);
        quarter = load(quarterSource);
    }
    static void TearDownTestSuite()
    {
        if (!opened)
            return;
        free_world_lists();
        windowBackend().close();
        windowTarget = nullptr;
        passThrough.reset();
        colorizeAsGrey.reset();
        halving.reset();
        quarter.reset();
    }
    static std::unique_ptr<sf::Shader> load(const char* source)
    {
        auto shader = std::make_unique<sf::Shader>();
        if (!shader->loadFromMemory(source, sf::Shader::Fragment))
            return nullptr;
        shader->setUniform("texture", sf::Shader::CurrentTexture);
        return shader;
    }

    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        if (!sf::Shader::isAvailable())
            GTEST_SKIP() << "no shaders on this display";
        ASSERT_TRUE(opened);
        ASSERT_TRUE(passThrough && colorizeAsGrey && halving && quarter);
        CVAClient::Settings::video::shaders.set(true);
        shadersEnabled = true;
        setDamageDistortion(0);
        PostProcessing::GrayscaleColorize = 1.0f;
        PostProcessing::GammaValue = 1.0f;
        postFxaa = false;
        postVignette = false;
        shader_blur2 = passThrough.get();
        shader_grain = passThrough.get();
        shader_pixelate = passThrough.get();
        shader_grayscale = colorizeAsGrey.get();
        shader_gamma = nullptr;
        shader_vignette = nullptr;
        sceneTexture->clear(sf::Color(200, 40, 40));
        sceneTexture->display();
        windowBackend().window()->clear(sf::Color(10, 200, 30));
    }
    void TearDown() override
    {
        setDamageDistortion(0);
        PostProcessing::GrayscaleColorize = 1.0f;
        PostProcessing::GammaValue = 1.0f;
        postVignette = false;
        shader_blur2 = shader_grain = shader_pixelate = shader_grayscale = shader_gamma = shader_vignette = nullptr;
        shadersEnabled = false;
        CVAClient::Settings::video::shaders.set(false);
    }

    static inline bool opened = false;
    static inline std::unique_ptr<sf::Shader> passThrough;
    static inline std::unique_ptr<sf::Shader> colorizeAsGrey;
    static inline std::unique_ptr<sf::Shader> halving;
    static inline std::unique_ptr<sf::Shader> quarter;
};

TEST_F(PostProcessingWindow, WithoutADuePassTheWindowKeepsItsPixels)
{
    const int passes = lastEffectPasses;
    EXPECT_FALSE(applyPostProcessing(1.0f / 60));
    EXPECT_EQ(lastEffectPasses, passes);
    EXPECT_EQ(postWindowPicture().getPixel(512, 384), sf::Color(10, 200, 30));
}

TEST_F(PostProcessingWindow, TheDamageLookRunsThreePassesOntoTheWindow)
{
    setDamageDistortion(10);
    const int passes = lastEffectPasses;
    EXPECT_TRUE(applyPostProcessing(1.0f / 60));
    EXPECT_EQ(lastEffectPasses, passes + 3);
    EXPECT_EQ(postWindowPicture().getPixel(512, 384), sf::Color(200, 40, 40));
}

TEST_F(PostProcessingWindow, TheGreyScaleGetsItsColorize)
{
    PostProcessing::GrayscaleColorize = 0.3f;
    EXPECT_TRUE(applyPostProcessing(1.0f / 60));
    expect_grey_near(postWindowPicture().getPixel(100, 700), 77);
}

TEST_F(PostProcessingWindow, PassesRunInTheirOrder)
{
    // Gamma halves, then the vignette adds a quarter: 200 -> 100 -> 164, where
    // the other order would give 200 -> 255 -> 128.
    shader_gamma = halving.get();
    shader_vignette = quarter.get();
    PostProcessing::GammaValue = 2.0f;
    postVignette = true;
    sceneTexture->clear(sf::Color(200, 200, 200));
    sceneTexture->display();
    EXPECT_TRUE(applyPostProcessing(1.0f / 60));
    expect_grey_near(postWindowPicture().getPixel(300, 300), 164);
}

// The chain leaves on the window, pixel for pixel, what the passes leave
// when run as written out here: the scene copied into a texture, each pass
// from one texture into another cleared to opaque black, the last result
// drawn onto the window. A varied scene (bands of colour, half-transparent
// squares over them), the vignette alone and behind two other passes.
TEST_F(PostProcessingWindow, TheChainLeavesThePixelsOfThePassesWrittenOut)
{
    const std::unique_ptr<sf::Shader> vignette = load(vignetteLikeSource);
    const std::unique_ptr<sf::Shader> neighbours = load(neighbourSource);
    ASSERT_TRUE(vignette && neighbours);
    const sf::Vector2u size = sceneTexture->getSize();
    vignette->setUniform("resolution", sf::Glsl::Vec2(static_cast<float>(size.x), static_cast<float>(size.y)));
    shader_vignette = vignette.get();
    shader_gamma = halving.get();
    shader_blur2 = neighbours.get();
    postVignette = true;

    const auto drawScene = [&] {
        sceneTexture->clear(sf::Color(0, 0, 0, 255));
        for (unsigned band = 0; band < size.x; band += 16) {
            sf::RectangleShape rect(sf::Vector2f(16.0f, static_cast<float>(size.y)));
            rect.setPosition(static_cast<float>(band), 0.0f);
            rect.setFillColor(sf::Color(static_cast<sf::Uint8>(band * 7), static_cast<sf::Uint8>(255 - band / 5),
                                        static_cast<sf::Uint8>(band * 3 + 40)));
            sceneTexture->draw(rect);
        }
        for (unsigned square = 0; square < 40; ++square) {
            sf::RectangleShape rect(sf::Vector2f(60.0f, 45.0f));
            rect.setPosition(static_cast<float>((square * 97) % size.x), static_cast<float>((square * 61) % size.y));
            rect.setFillColor(sf::Color(255, static_cast<sf::Uint8>(square * 6), 90, static_cast<sf::Uint8>(square * 6)));
            sceneTexture->draw(rect);
        }
        sceneTexture->display();
    };
    const auto writtenOut = [&](const std::vector<sf::Shader*>& passes) {
        sf::RenderTexture from, to;
        EXPECT_TRUE(from.create(size.x, size.y) && to.create(size.x, size.y));
        from.setSmooth(CVAClient::Settings::video::smoothTextures.get());
        to.setSmooth(CVAClient::Settings::video::smoothTextures.get());
        from.clear(sf::Color::Black);
        from.draw(sf::Sprite(sceneTexture->getTexture()));
        from.display();
        sf::RenderTexture* source = &from;
        sf::RenderTexture* target = &to;
        for (sf::Shader* shader : passes) {
            target->clear(sf::Color::Black);
            target->draw(sf::Sprite(source->getTexture()), sf::RenderStates(shader));
            target->display();
            std::swap(source, target);
        }
        sf::RenderWindow& window = *windowBackend().window();
        window.clear(sf::Color(10, 200, 30));
        window.draw(sf::Sprite(source->getTexture()));
        return postWindowPicture();
    };
    struct Row {
        const char* name;
        float gamma;
        float blur;
        std::vector<sf::Shader*> passes;
    };
    const Row rows[] = {
        {"vignette alone", 1.0f, 0.0f, {vignette.get()}},
        {"gamma, vignette", 2.0f, 0.0f, {halving.get(), vignette.get()}},
        {"blur, gamma, vignette", 2.0f, 0.001f, {neighbours.get(), halving.get(), vignette.get()}},
    };
    for (const Row& row : rows) {
        PostProcessing::GammaValue = row.gamma;
        PostProcessing::BlurOffset = row.blur;
        drawScene();
        vignette->setUniform("extend", PostProcessing::VignetteExtend);
        vignette->setUniform("intensity", PostProcessing::VignetteIntensity);
        const sf::Image expected = writtenOut(row.passes);
        windowBackend().window()->clear(sf::Color(10, 200, 30));
        const int passes = lastEffectPasses;
        ASSERT_TRUE(applyPostProcessing(1.0f / 60)) << row.name;
        EXPECT_EQ(lastEffectPasses, passes + static_cast<int>(row.passes.size())) << row.name;
        const sf::Image shown = postWindowPicture();
        int differing = 0;
        for (unsigned y = 0; y < size.y; ++y)
            for (unsigned x = 0; x < size.x; ++x)
                differing += shown.getPixel(x, y) != expected.getPixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0) << row.name;
        // The vignette ran: the first band's green (255) is dark in the corner.
        EXPECT_LT(shown.getPixel(2, 2).g, 100) << row.name;
    }
    PostProcessing::BlurOffset = 0.0f;
}

TEST_F(PostProcessingWindow, ShadersSwitchedOffDrawNothing)
{
    setDamageDistortion(10);
    const int passes = lastEffectPasses;
    CVAClient::Settings::video::shaders.set(false);
    EXPECT_FALSE(applyPostProcessing(1.0f / 60));
    CVAClient::Settings::video::shaders.set(true);
    shadersEnabled = false;
    EXPECT_FALSE(applyPostProcessing(1.0f / 60));
    EXPECT_EQ(lastEffectPasses, passes);
    EXPECT_EQ(postWindowPicture().getPixel(512, 384), sf::Color(10, 200, 30));
}

TEST_F(PostProcessingWindow, AfterTheReleaseTheChainIsOffUntilTheNextSetUp)
{
    setDamageDistortion(10);
    releasePostProcessing();
    EXPECT_FALSE(applyPostProcessing(1.0f / 60));
    setupPostProcessing(0, 0);
    EXPECT_FALSE(applyPostProcessing(1.0f / 60));
    setupPostProcessing(1, 1);
    EXPECT_TRUE(applyPostProcessing(1.0f / 60));
    setupPostProcessing(1024, 768);
    EXPECT_TRUE(applyPostProcessing(1.0f / 60));
    EXPECT_EQ(postWindowPicture().getPixel(512, 384), sf::Color(200, 40, 40));
}

// The effect textures are made by the set-up itself: a size the card cannot
// take is named there, at once, and the chain stays off without another
// word until a set-up that succeeds.
TEST_F(PostProcessingWindow, EffectTexturesTheCardCannotTakeAreNamedAtTheSetUp)
{
    testsupport::ClientLogCapture log;
    const auto chainLines = [&log] {
        std::vector<testsupport::CapturedLine> lines;
        for (const testsupport::CapturedLine& line : log.lines())
            if (line.text.find("Post-processing") != std::string::npos)
                lines.push_back(line);
        return lines;
    };
    setupPostProcessing(100000, 100000);
    EXPECT_EQ(chainLines(), (std::vector<testsupport::CapturedLine>{
                                {CVAClient::Log::LevelWarning, "Post-processing is off: no 100000x100000 effect textures"}}));
    log.clear();
    setDamageDistortion(10);
    const int passes = lastEffectPasses;
    EXPECT_FALSE(applyPostProcessing(1.0f / 60));
    EXPECT_EQ(lastEffectPasses, passes);
    EXPECT_EQ(postWindowPicture().getPixel(512, 384), sf::Color(10, 200, 30));
    setupPostProcessing(1024, 768);
    EXPECT_TRUE(applyPostProcessing(1.0f / 60));
    EXPECT_EQ(lastEffectPasses, passes + 3);
    EXPECT_TRUE(chainLines().empty());
}

// Reads the window when the older interface draws over the frame: the
// picture the player sees beneath the interface.
// Also the effect passes the diagnostic windows would show then.
struct WindowBeneathInterface : CVClient::GuiWidget {
    WindowBeneathInterface() : CVClient::GuiWidget(0, 0) {}
    void draw(float, int, int) override
    {
        picture = postWindowPicture();
        passes = lastEffectPasses;
    }
    void update(float, CVClient::GuiMouseState*, int, int) override {}
    sf::Image picture;
    int passes = -1;
};

// A frame in game: the world goes into the scene texture, cleared to black
// first, whether a pass is due or not; the chain brings it to the window, or
// the frame copies it there itself, before the interface is drawn over it.
// Neither the copy nor the chain's draws count as the frame's draw calls;
// the chain's passes show until the frame's counters roll over them.
TEST_F(PostProcessingWindow, AFrameInGameBringsTheWorldThroughTheSceneTexture)
{
    ships[playerSlot] = Ship();
    ships[playerSlot].gid = 1;
    ships[playerSlot].x = ships[playerSlot].y = 300;
    ships[playerSlot].px = ships[playerSlot].target_px = 300.0f * 32;
    ships[playerSlot].py = ships[playerSlot].target_py = 300.0f * 32;
    playerTileX = playerTileY = 300;
    game_in_progress = 1;
    splash_screen = 0;
    delete widgetRegistry;
    widgetRegistry = new GuiWidgetRegistry(new CVClient::GuiWidgetContainer());
    auto* beneath = new WindowBeneathInterface();
    widgetRegistry->root->addChild(beneath);
    const std::unique_ptr<sf::Shader> gammaAsGrey = load(gammaAsGreySource);
    ASSERT_TRUE(gammaAsGrey);
    shader_gamma = gammaAsGrey.get();
    struct Row {
        const char* name;
        float gamma;
        int grey;
        int passes;
    };
    const Row rows[] = {
        {"no pass due", 1.0f, 0, 0},
        {"gamma", 4.0f, 64, 1},
    };
    lastEffectPasses = 0;
    std::vector<int> drawCallsOfTheFrames;
    for (const Row& row : rows) {
        PostProcessing::GammaValue = row.gamma;
        sceneTexture->clear(sf::Color(200, 40, 40));
        sceneTexture->display();
        windowBackend().window()->clear(sf::Color(10, 200, 30));
        updateFrame(0.0f);
        drawCallsOfTheFrames.push_back(lastDrawCalls);
        EXPECT_EQ(beneath->passes, row.passes) << row.name;
        EXPECT_EQ(lastEffectPasses, 0) << row.name;
        const sf::Image scene = sceneTexture->getTexture().copyToImage();
        for (const sf::Vector2u point : {sf::Vector2u(300, 400), sf::Vector2u(900, 700)}) {
            EXPECT_EQ(scene.getPixel(point.x, point.y), sf::Color(0, 0, 0)) << row.name;
            const sf::Color shown = beneath->picture.getPixel(point.x, point.y);
            EXPECT_NEAR(shown.r, row.grey, 1) << row.name;
            EXPECT_NEAR(shown.g, row.grey, 1) << row.name;
            EXPECT_NEAR(shown.b, row.grey, 1) << row.name;
        }
    }
    EXPECT_EQ(drawCallsOfTheFrames[0], drawCallsOfTheFrames[1]);
    delete widgetRegistry;
    widgetRegistry = nullptr;
    game_in_progress = 0;
    splash_screen = 1;
    ships[playerSlot] = Ship();
    playerTileX = playerTileY = 0;
}

} // namespace
