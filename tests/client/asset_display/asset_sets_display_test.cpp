// Hull sets, tile sets, render images and shaders that make textures (an
// OpenGL context is needed).

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_render.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/asset_provider.h"
#include "client/asset/asset_text.h"
#include "client/asset/sprite_sheet.h"
#include "client/stretch/asset_drawing.h"
#include "client/stretch/drawing_primitives.h"
#include "client/stretch/render_target.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>

using namespace CVAClient;
using assettest::AssetFixture;

namespace {

// Fixture for asset kinds that build textures or shaders. Every test starts with a provider and an
// installed drawing, and mostly sets up an asset by hand, loads it, and then checks the log, the
// journal of events and the resulting sheet.
class AssetSetsDisplay : public AssetFixture {
protected:
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        AssetFixture::SetUp();
        AssetProvider::create();
        installAssetDrawing();
    }
    void TearDown() override
    {
        // Both are static settings that would outlast the test: the hook for painting into a
        // render image, and the faked answers about shader support that
        // ShaderStagesCompileOrFallBack installs.
        AssetImageRender::setPaintInto({});
        AssetTextShader::setSupportForTesting({}, {});
        AssetFixture::TearDown();
    }

    static void putPicture(const std::string& path, unsigned int width, unsigned int height,
                           sf::Color fill = sf::Color(10, 20, 30, 255))
    {
        put(path);
        sf::Image image;
        image.create(width, height, fill);
        ASSERT_TRUE(image.saveToFile(path));
    }

    // Builds the start of a log line, for example "Text:Shader{'s'[3]}->load() " for a shader
    // named s with id 3. The trailing space is included, so the message follows directly.
    static std::string prefix(const Asset& asset, const std::string& operation)
    {
        return asset.kindText() + "{'" + asset.name + "'[" + std::to_string(asset.id) + "]}->" + operation + "() ";
    }

    // The whole picture of a one-page sheet.
    static sf::Image picture(const SpriteSheet* sheet)
    {
        // A sheet holds its picture either in texture or in pages. With neither, an empty image
        // comes back, which has no pixel to read.
        if (sheet->texture)
            return sheet->texture->copyToImage();
        return sheet->pages.empty() ? sf::Image() : sheet->pages.front()->copyToImage();
    }
};

} // namespace

TEST_F(AssetSetsDisplay, HullReadsStripAndSettingsAndReloads)
{
    const std::string folder = program_ + "/Graphics/Hulls";
    // The number in the file name is one more than the hull's index: hull1 is #0, hull2 is #1 and
    // hull4 is #3. hull3 is left out to show that a gap does not stop the reading.
    putPicture(folder + "/hull1.png", 64, 256);
    // The expected frame count is one more than the setting: frames=3 gives 4 here, and frames=1
    // gives 2 after the reload below. In both cases that also equals the number of square images
    // in the strip.
    put(folder + "/hull1.ini", "frames=3\n");
    putPicture(folder + "/hull4.png", 64, 100);
    put(folder + "/hull2.png", "random bytes, no picture");
    AssetImageHulls hulls;
    hulls.setName("graphic_hulls");
    hulls.setFileName("hull");
    hulls.setFilePath("Hulls");
    // The recording is attached before load so that the failure of a single hull reaches the
    // journal; clearing afterwards drops whatever the preparation entered.
    recordAll(&hulls);
    clearJournal();
    hulls.load();

    ASSERT_NE(hulls.getMeta(0), nullptr);
    // Images are squares as wide as the strip, so 64 x 256 holds 256 / 64 = 4.
    EXPECT_EQ(hulls.getMeta(0)->getImageCount(), 4);
    EXPECT_EQ(hulls.getMeta(0)->getFrameCount(), 4u);
    EXPECT_EQ(hulls.getSpriteSheet(0)->frameCount, 4);
    // A picture that cannot be read leaves its index without settings, while the hulls around it
    // are still loaded.
    EXPECT_EQ(hulls.getMeta(1), nullptr);
    EXPECT_TRUE(logged(prefix(hulls, "read") + "Loading failed: #1 '" + folder + "/hull2.png'"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "failed#1"), journal.end());
    // A height of 100 is no multiple of 64. This is logged as a warning, not as a failure.
    EXPECT_TRUE(logged(prefix(hulls, "read") + "Warning: Image height is not a multiple of image width, received=100"
                                                " expectedMultiple=64 for #3 '" + folder + "/hull4.png'"));
    // A hull the set does not hold: the default graphic of the last size read.
    EXPECT_EQ(hulls.getSpriteSheet(77)->name,
              "defaultGraphic:" + std::to_string(hulls.width) + "x" + std::to_string(hulls.height));

    // A changed picture and .ini replace sheet and settings.
    putPicture(folder + "/hull1.png", 32, 64);
    put(folder + "/hull1.ini", "frames=1\n");
    clearJournal();
    EXPECT_TRUE(hulls.reload(0));
    EXPECT_TRUE(logged(prefix(hulls, "reload") + "Reloading succeeded: #0 '" + folder + "/hull1.png'"));
    EXPECT_EQ(hulls.getMeta(0)->getImageCount(), 2);
    EXPECT_EQ(hulls.getMeta(0)->getFrameCount(), 2u);
    // A deleted picture keeps the old ones.
    std::filesystem::remove(folder + "/hull1.png");
    // The pointer is taken before the failing reload: the old sheet object itself has to survive,
    // not be rebuilt. The log names an empty path because no file was found for the hull.
    const SpriteSheet* kept = hulls.getSpriteSheet(0);
    clearJournal();
    EXPECT_FALSE(hulls.reload(0));
    EXPECT_TRUE(logged(prefix(hulls, "reload") + "Reloading failed: #0 ''"));
    EXPECT_EQ(hulls.getSpriteSheet(0), kept);
    EXPECT_EQ(hulls.getMeta(0)->getFrameCount(), 2u);
}

TEST_F(AssetSetsDisplay, TilesetStripsAreCutAtTheConfiguredWidth)
{
    const std::string folder = program_ + "/Graphics/Tiles";
    putPicture(folder + "/stars_strip.png", 32, 320);
    putPicture(folder + "/wide_strip.png", 48, 96);
    AssetImageTileset tileset;
    tileset.setName("graphic_tileset");
    // The width is set before load, as the strips are measured against it. A strip 32 wide is
    // reported but still kept under its name, which is the file name without "_strip".
    tileset.setWidth(64);
    tileset.load();
    EXPECT_TRUE(logged(prefix(tileset, "read") + "Warning: Image width mismatch, received=32 expected=64 for 'stars'"));
    EXPECT_EQ(tileset.getSpriteSheet("stars")->name, "stars");
    // An unknown name yields the default graphic, square at the configured width.
    EXPECT_EQ(tileset.getSpriteSheet("nope")->name, "defaultGraphic:64x64");

    // Width 0: the first strip read sets it.
    AssetImageTileset open;
    open.setName("graphic_tileset");
    // read is called directly, without load, to control which strip comes first: that one fixes
    // the width at 48.
    EXPECT_TRUE(open.read("wide", folder + "/wide_strip.png"));
    EXPECT_EQ(open.getWidth(), 48);
    // The list holds one entry more than the whole tiles in the strip: 96 / 48 = 2 gives 3, and
    // 320 / 48 = 6 whole tiles gives 7 for "stars" below.
    EXPECT_EQ(open.metas.at("wide")->tiles.size(), 3u);
    clearJournal();
    EXPECT_TRUE(open.read("stars", folder + "/stars_strip.png"));
    // The second strip does not change the width: it is measured against the 48 taken from the
    // first and cut at that size, although it is 32 wide itself.
    EXPECT_TRUE(logged(prefix(open, "read") + "Warning: Image width mismatch, received=32 expected=48 for 'stars'"));
    EXPECT_EQ(open.metas.at("stars")->tiles.size(), 7u);
}

TEST_F(AssetSetsDisplay, RenderImagePaintsIntoItsTexture)
{
    // One painter per row, with the colour pixel (3, 3) must have once read has finished.
    struct Row {
        const char* name;
        std::function<void(AssetImageRender*)> painter;
        bool colorMask;
        sf::Color at33;
    };
    const Row rows[] = {
        {"clear", [](AssetImageRender* image) {
             image->getRenderTexture()->clear(sf::Color::Transparent);
             image->getRenderTexture()->display();
         },
         false, sf::Color::Transparent},
        {"primitives", [](AssetImageRender* image) {
             image->getRenderTexture()->clear(sf::Color::Transparent);
             // drawRect is given no target, so the white pixel proves that the drawing primitives
             // were redirected into the image's texture while the painter ran. Pixel (3, 3) lies
             // inside the rectangle.
             drawRect(2, 2, 4, 4, sf::Color::White, true);
             image->getRenderTexture()->display();
         },
         false, sf::Color::White},
        {"masked black", [](AssetImageRender* image) {
             // With the colour mask on, opaque black must come out as fully transparent black;
             // alpha is part of the comparison.
             image->getRenderTexture()->clear(sf::Color::Black);
             image->getRenderTexture()->display();
         },
         true, sf::Color(0, 0, 0, 0)},
    };
    for (const Row& row : rows) {
        AssetImageRender image;
        image.setName("r");
        image.setWidth(12);
        image.setHeight(12);
        image.setColorMask(row.colorMask);
        image.setRenderFunction(row.painter);
        // Set to true beforehand so that the check after read shows the painting left the flag as
        // it was, with no paint target remaining.
        drawToWindow = true;
        clearJournal();
        ASSERT_TRUE(image.read()) << row.name;
        EXPECT_TRUE(logged(prefix(image, "read") + "Loading succeeded: 'r'")) << row.name;
        const sf::Image shot = picture(image.getSpriteSheet());
        EXPECT_EQ(shot.getPixel(3, 3), row.at33) << row.name;
        EXPECT_EQ(image.getSpriteSheet()->frameCount, 1) << row.name;
        EXPECT_EQ(paintTarget, nullptr);
        EXPECT_TRUE(drawToWindow);
    }
}

TEST_F(AssetSetsDisplay, RenderImagesThatCannotBePainted)
{
    // Each row breaks one condition for painting: no function set, an area of zero, a size far
    // beyond what graphics cards accept for a texture, and a painter that throws.
    struct Row {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        bool painter;
        bool throws;
    };
    const Row rows[] = {
        {"no painter", 12, 12, false, false},
        {"empty", 0, 0, true, false},
        {"huge", 100000, 100000, true, false},
        {"throws", 12, 12, true, true},
    };
    for (const Row& row : rows) {
        AssetImageRender image;
        image.setName("r");
        image.setWidth(row.width);
        image.setHeight(row.height);
        if (row.painter)
            image.setRenderFunction([throws = row.throws](AssetImageRender*) {
                // The exception must not leave load; it has to end as an ordinary failed asset.
                if (throws)
                    throw std::runtime_error("painter failed");
            });
        recordAll(&image);
        clearJournal();
        image.load();
        // A failure is reported as an event, yet load still runs to its end and logs that loading
        // is done.
        EXPECT_NE(std::find(journal.begin(), journal.end(), "failed"), journal.end()) << row.name;
        EXPECT_TRUE(logged(prefix(image, "load") + "Loading done: 'r'")) << row.name;
        // After a failure, including the thrown one, no paint target may remain and drawing must
        // go to the window, or later draws would land in a texture that is going away.
        EXPECT_EQ(paintTarget, nullptr) << row.name;
        EXPECT_TRUE(drawToWindow) << row.name;
        if (row.width == 12) {
            EXPECT_EQ(image.getSpriteSheet()->name, "defaultGraphic:12x12") << row.name;
        }
    }
}

TEST_F(AssetSetsDisplay, LazyRenderImagePaintsOnFirstUse)
{
    // Lazy loading has to be on before load, which then neither paints nor sends an event. The
    // first getSpriteSheet paints and the second reuses the result, so painted ends at 1.
    AssetProvider::setLazyLoad(true);
    int painted = 0;
    AssetImageRender image;
    image.setName("r");
    image.setWidth(12);
    image.setHeight(12);
    image.setRenderFunction([&painted](AssetImageRender* self) {
        ++painted;
        self->getRenderTexture()->clear(sf::Color::Transparent);
        self->getRenderTexture()->display();
    });
    recordAll(&image);
    clearJournal();
    image.load();
    EXPECT_EQ(painted, 0);
    EXPECT_TRUE(journal.empty());
    image.getSpriteSheet();
    image.getSpriteSheet();
    EXPECT_EQ(painted, 1);
    // A render image comes from a function and has no file, so every call concerned with files is
    // answered with std::logic_error.
    EXPECT_THROW(image.setFileName("x"), std::logic_error);
    EXPECT_THROW(image.setFilePath("x"), std::logic_error);
    EXPECT_THROW(image.setModdable(true), std::logic_error);
    EXPECT_THROW(image.findFile(), std::logic_error);
}

// Loading releases the driver's shader compiler once every shader is built:
// the shaders built before still draw, and one built after still compiles.
TEST_F(AssetSetsDisplay, ShadersDrawAndCompileAfterTheCompilerIsReleased)
{
    if (!sf::Shader::isAvailable())
        GTEST_SKIP() << "no shader support";
    put(program_ + "/Shader/white.frag",
        "#version 330 compatibility\nvoid main() { gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0); }\n");
    put(program_ + "/Shader/green.frag",
        "#version 330 compatibility\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n");
    // The file name is given without its ending; the Fragment composition makes the loader look
    // for the .frag file. The settings, building included, must be in place before load.
    auto build = [](AssetTextShader& shader, const char* file) {
        shader.setName(file);
        shader.setFileName(file);
        shader.setComposition(AssetTextShader::Fragment);
        shader.setBuildShader(true);
        shader.load();
    };
    // Draws a square over the whole 4 x 4 target with the shader and returns a middle pixel.
    // Clearing to black first means a draw that did nothing cannot pass for white or green.
    // display must come before the texture is read.
    auto drawnBy = [](const sf::Shader& shader) {
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(4, 4));
        target.clear(sf::Color::Black);
        sf::RectangleShape square(sf::Vector2f(4.0f, 4.0f));
        target.draw(square, &shader);
        target.display();
        return target.getTexture().copyToImage().getPixel(2, 2);
    };
    AssetTextShader white;
    build(white, "white");
    // An ASSERT, because getShader is dereferenced below.
    ASSERT_TRUE(white.isCompiled());
    AssetTextShader::releaseCompiler();
    EXPECT_EQ(drawnBy(*white.getShader()), sf::Color::White);

    AssetTextShader green;
    build(green, "green");
    ASSERT_TRUE(green.isCompiled());
    // The second call in a row, with nothing built in between, checks that releasing again does no
    // harm to the finished shaders.
    AssetTextShader::releaseCompiler();
    AssetTextShader::releaseCompiler();
    EXPECT_EQ(drawnBy(*green.getShader()), sf::Color::Green);
    EXPECT_EQ(drawnBy(*white.getShader()), sf::Color::White);
}

TEST_F(AssetSetsDisplay, ShaderStagesCompileOrFallBack)
{
    if (!sf::Shader::isAvailable())
        GTEST_SKIP() << "no shader support";
    put(program_ + "/Shader/s.frag",
        "#version 330 compatibility\nuniform sampler2D tex0;\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    // This file exists solely in the mods folder of the data path, so it can be found just when
    // the shader is moddable, as in row "m".
    put(data_ + "/Mods/Shader/m.frag",
        "#version 330 compatibility\nvoid main() { gl_FragColor = vec4(0.5); }\n");
    put(program_ + "/Shader/bad.frag", "this is no shader");
    // GLSL links stages by the names of their interface blocks, so vertexType and fragmentType and
    // their members have to match the neighbouring stages.
    put(program_ + "/Shader/g.geom",
        "#version 330\nlayout(points) in;\nlayout(points, max_vertices = 1) out;\n"
        "in vertexType { vec3 normal; vec4 color; } vertex[];\n"
        "out fragmentType { vec3 normal; vec4 color; } fragment;\n"
        "void main() { for (int i = 0; i < gl_in.length(); i++) { fragment.normal = vertex[i].normal;"
        " fragment.color = vertex[i].color; gl_Position = gl_in[i].gl_Position; EmitVertex(); } EndPrimitive(); }\n");
    struct Row {
        const char* file;
        std::int32_t composition;
        bool moddable;
        std::vector<std::string> lines; // in order, each after its prefix
        bool compiled;
    };
    const std::vector<Row> rows = {
        {"s", AssetTextShader::Fragment, false,
         {"findFileFragment() Found regular file: 's.frag'",
          "load() Fragment code loading succeeded: '" + program_ + "/Shader/s.frag'", "load() Shader compiling succeeded!",
          "load() Loading done: 's'"},
         true},
        {"m", AssetTextShader::Fragment, true,
         {"findFileFragment() Found modded file: 'm.frag'", "load() Shader compiling succeeded!"}, true},
        {"bad", AssetTextShader::Fragment, false, {"load() Shader compiling failed!", "load() Loading done: 'bad'"},
         false},
        {"n", AssetTextShader::FragmentVertex, false,
         {"findFileFragment() No file found for: 'n.frag'", "load() Fragment code loading failed!",
          "findFileVertex() No file found for: 'n.vert'", "load() Vertex code loading failed!"},
         // The built-in vertex and fragment stages meet only through a geometry stage.
         false},
    };
    for (const Row& row : rows) {
        AssetTextShader shader;
        shader.setName(row.file);
        shader.setFileName(row.file);
        shader.setModdable(row.moddable);
        shader.setComposition(row.composition);
        shader.setBuildShader(true);
        clearJournal();
        shader.load();
        // The position after the last match. Each search starts there, so the lines must appear in
        // the given order, while other log lines may stand between them.
        std::size_t at = 0;
        const std::vector<std::string> texts = logTexts();
        for (const std::string& line : row.lines) {
            // The prefix is written out here instead of using prefix(), because the rows already
            // contain the operation, such as "load() ".
            const std::string whole = "Text:Shader{'" + shader.name + "'[" + std::to_string(shader.id) + "]}->" + line;
            const auto found = std::find(texts.begin() + static_cast<std::ptrdiff_t>(at), texts.end(), whole);
            ASSERT_NE(found, texts.end()) << whole;
            at = static_cast<std::size_t>(found - texts.begin()) + 1;
        }
        EXPECT_EQ(shader.isCompiled(), row.compiled) << row.file;
    }

    AssetTextShader geometry;
    geometry.setName("g");
    geometry.setFileName("g");
    geometry.setComposition(AssetTextShader::Geometry);
    geometry.setBuildShader(true);
    geometry.load();
    // The outcome depends on the card, so it is compared with what SFML reports instead of a fixed
    // value.
    EXPECT_EQ(geometry.isCompiled(), sf::Shader::isGeometryAvailable());

    // Claims shader support but no geometry support, to reach the refusal on any machine. A fresh
    // asset is used, and TearDown takes the claim back.
    AssetTextShader::setSupportForTesting([] { return true; }, [] { return false; });
    AssetTextShader noGeometry;
    noGeometry.setName("g");
    noGeometry.setFileName("g");
    noGeometry.setComposition(AssetTextShader::Geometry);
    noGeometry.setBuildShader(true);
    clearJournal();
    noGeometry.load();
    EXPECT_TRUE(logged(prefix(noGeometry, "load") + "No geometry shader support on current system!"));
    EXPECT_EQ(noGeometry.getShader(), nullptr);
}
