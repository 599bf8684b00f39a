// Image assets that make textures (an OpenGL context is needed): reading
// pictures into sheets, the colour mask, strips, the default graphic and the
// built-in shader stages.

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/picture_bytes.h"
#include "client/asset/sprite_sheet.h"
#include "support/graphics/display.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Context.hpp>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

using namespace CVAClient;
using assettest::AssetFixture;

namespace {

// Each test here creates textures, so SetUp() takes hold of a display first and skips the test on
// a machine that has none.
class AssetImageDisplay : public AssetFixture {
protected:
    void SetUp() override
    {
        if (!testsupport::holdDisplay())
            GTEST_SKIP() << "no X display";
        AssetFixture::SetUp();
    }

    // A picture of width x height in one colour, with pixel (0, 0) in another.
    static void putPicture(const std::string& path, unsigned int width, unsigned int height,
                           sf::Color fill = sf::Color(10, 20, 30, 255), sf::Color corner = sf::Color(0, 0, 0, 255))
    {
        // sf::Image::saveToFile() makes no missing folders, so the file goes through put() first
        // and the picture is then written over it.
        put(path);
        sf::Image image;
        image.create(width, height, fill);
        image.setPixel(0, 0, corner);
        // The picture format follows the extension of the path. A failed assertion leaves only
        // this helper; the calling test runs on.
        ASSERT_TRUE(image.saveToFile(path));
    }

    // A pixel of a sheet's whole texture; transparent white when it has none.
    static sf::Color pixel(const SpriteSheet* sheet, unsigned int x, unsigned int y)
    {
        // copyToImage() fetches the whole texture from the graphics card on each call, which suits
        // a few samples, not a loop. The sheet must not be null and x and y must lie inside the
        // texture.
        return sheet->texture ? sheet->texture->copyToImage().getPixel(x, y) : sf::Color(255, 255, 255, 0);
    }
};

} // namespace

TEST_F(AssetImageDisplay, DefaultGraphicIsMagentaAndMadeOncePerSize)
{
    AssetProvider::create();
    // A width of 0 gives the 4x4 sheet, and the height of 9 passed with it has no effect.
    SpriteSheet* small = AssetProvider::getDefaultGraphic(0u, 9u);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->name, "defaultGraphic:4x4");
    // Comparing pointers, not names, shows that the second request is answered with the sheet
    // already made.
    EXPECT_EQ(AssetProvider::getDefaultGraphic(0u), small);
    // A height of 0 repeats the width, so 5 and 0 give 5x5, the same sheet as leaving the height
    // out.
    SpriteSheet* square = AssetProvider::getDefaultGraphic(5u, 0u);
    EXPECT_EQ(square->name, "defaultGraphic:5x5");
    EXPECT_EQ(AssetProvider::getDefaultGraphic(5u), square);
    EXPECT_EQ(AssetProvider::getDefaultGraphic(5u, 0u), square);
    EXPECT_EQ(square->width, 5);
    // Pixel (4, 4) is the last one of a 5x5 sheet, so the fill must reach the far corner.
    EXPECT_EQ(pixel(square, 4, 4), sf::Color(255, 0, 255, 255));
    EXPECT_EQ(AssetProvider::getDefaultGraphic(16u, 8u)->name, "defaultGraphic:16x8");
}

TEST_F(AssetImageDisplay, StripWarnsAboutAnUnevenHeightAndKeepsWholeFrames)
{
    putPicture(program_ + "/Graphics/UI/bar_strip.png", 32, 100);
    auto* strip = AssetFactory::create<AssetImageStrip>("graphic_bar");
    // The strip finds bar_strip.png from the name "bar": the "_strip" ending is added by the
    // class, not by the caller.
    strip->setFileName("bar");
    strip->setFilePath("UI");
    strip->load();
    const std::string path = program_ + "/Graphics/UI/bar_strip.png";
    EXPECT_TRUE(logged("Image:Strip{'graphic_bar'[" + std::to_string(strip->id)
                       + "]}->read() Warning: Image height is not a multiple of image width, received=100 "
                         "expectedMultiple=32 for '"
                       + path + "'"));
    // 100 / 32 leaves 3 whole frames and 4 spare rows. The height stays 100 and is not cut to 96.
    EXPECT_EQ(strip->getFrameCount(), 3u);
    EXPECT_EQ(strip->getHeight(), 100);
    EXPECT_EQ(strip->getSpriteSheet()->name, path);
    AssetFactory::remove(strip);

    // Shorter than wide: the warning and no frame, no division by zero.
    putPicture(program_ + "/Graphics/flat_strip.png", 32, 16);
    // This strip lives on the stack without the factory, so its name is set by hand and there is
    // nothing to remove. Its 16 / 32 comes to 0 frames.
    AssetImageStrip flat;
    flat.setName("flat");
    flat.setFileName("flat");
    flat.load();
    EXPECT_EQ(flat.getFrameCount(), 0u);
}

TEST_F(AssetImageDisplay, ColourMaskMakesOpaqueBlackTransparent)
{
    // The same picture is loaded with the mask on and off, so the second round proves that the
    // transparency comes from the mask and not from the file.
    for (const bool mask : {true, false}) {
        putPicture(program_ + "/Graphics/x.png", 4, 4);
        AssetImageSingle image;
        image.setName("x");
        image.setFileName("x");
        image.setColorMask(mask);
        image.load();
        ASSERT_NE(image.spriteSheet, nullptr);
        // The mask changes only the alpha of the black corner: 255 becomes 0 and the colour stays
        // black. The other colour at (1, 1) keeps its alpha both times.
        EXPECT_EQ(pixel(image.spriteSheet, 0, 0), sf::Color(0, 0, 0, mask ? 0 : 255)) << mask;
        EXPECT_EQ(pixel(image.spriteSheet, 1, 1), sf::Color(10, 20, 30, 255)) << mask;
        EXPECT_EQ(image.getWidth(), 4);
    }
}

// The decoder takes a picture by its bytes, whatever its name: a real TGA,
// HDR, PIC and PNM picture named x.png, in the data folder or in Mods/,
// becomes its sheet (the header check reads each for its own format and lets
// it through).
TEST_F(AssetImageDisplay, RealPicturesOfEveryFormatLoadUnderAnotherName)
{
    sf::Image made;
    made.create(5, 3, sf::Color::White);
    made.setPixel(0, 0, sf::Color(0, 0, 0, 255));
    // SFML can write a TGA itself, so this one is encoded by the library and read back as bytes;
    // the other formats come from picturebytes.
    const std::string tgaPath = root_ / "made.tga";
    ASSERT_TRUE(made.saveToFile(tgaPath));
    const std::pair<const char*, std::string> pictures[] = {
        {"TGA", testsupport::readBytes(tgaPath)},
        {"HDR", picturebytes::whiteHdr(5, 3)},
        {"PIC", picturebytes::whitePic(5, 3)},
        {"PNM", picturebytes::whitePnm(5, 3)},
    };
    for (const auto& [format, bytes] : pictures) {
        for (const std::string& folder : {program_ + "/Graphics", data_ + "/Mods/Graphics"}) {
            SCOPED_TRACE(std::string(format) + " in " + folder);
            // Both folders are emptied before each round. Otherwise an x.png left by the round
            // before could be loaded and hide a failure of the present one.
            std::filesystem::remove_all(program_ + "/Graphics");
            std::filesystem::remove_all(data_ + "/Mods");
            put(folder + "/x.png", bytes);
            AssetImageSingle image;
            image.setName("x");
            image.setFileName("x");
            // The Mods/ folder is part of the search for a moddable asset. The mask is off so that
            // the black corner is still opaque when it is checked below.
            image.setModdable(true);
            image.setColorMask(false);
            image.load();
            ASSERT_NE(image.spriteSheet, nullptr);
            EXPECT_EQ(image.getWidth(), 5);
            EXPECT_EQ(image.spriteSheet->height, 3);
            EXPECT_EQ(pixel(image.spriteSheet, 0, 0), sf::Color(0, 0, 0, 255));
            // (4, 2) is the last pixel of a 5x3 picture; with the black first pixel it shows that
            // the picture is neither flipped nor cut.
            EXPECT_EQ(pixel(image.spriteSheet, 4, 2), sf::Color::White);
        }
    }
}

TEST_F(AssetImageDisplay, MissingPicturesAreDrawnAsTheDefaultGraphicOfTheirSize)
{
    AssetProvider::create();
    auto* image = AssetFactory::create<AssetImageSingle>("graphic_none");
    image->setFileName("none");
    // No file can supply a size, so the one set here names the fallback. Width and height differ
    // so that a swap would show.
    image->setWidth(16)->setHeight(8);
    AssetProvider::queue(image);
    AssetProvider::loadQueued();
    EXPECT_EQ(image->getSpriteSheet()->name, "defaultGraphic:16x8");

    auto* collection = AssetFactory::create<AssetImageCollection>("graphic_drive");
    collection->setFilePath("Drives");
    collection->setWidth(64)->setHeight(32);
    AssetProvider::queue(collection);
    AssetProvider::loadQueued();
    // Key 99 has no sheet in this collection, and the answer is still a usable sheet of the
    // collection's size, not null.
    EXPECT_EQ(collection->getSpriteSheet(99)->name, "defaultGraphic:64x32");
}

TEST_F(AssetImageDisplay, LazyCollectionReadsOnlyTheKeyAskedFor)
{
    putPicture(program_ + "/Graphics/Space/space1.png", 8, 8);
    putPicture(program_ + "/Graphics/Space/space2.png", 8, 8);
    put(program_ + "/Graphics/Space/space3.png", "broken");
    AssetProvider::create();
    // The setting has to be on before loadQueued(), which would otherwise read the pictures at
    // once.
    Settings::client::assetLazyLoad.set(true);
    auto* collection = AssetFactory::create<AssetImageCollection>("graphic_space");
    collection->setFilePath("Space");
    collection->setWidth(512)->setHeight(512);
    AssetProvider::queue(collection);
    AssetProvider::loadQueued();
    // The exact comparison of the log below must see only what the calls to getSpriteSheet()
    // write, so the lines of the queue run are dropped.
    clearJournal();

    // Keys count from 0 and file names from 1, so key 1 is space2.png.
    SpriteSheet* second = collection->getSpriteSheet(1);
    EXPECT_EQ(second->name, program_ + "/Graphics/Space/space2.png");
    // at() would throw for an absent key: key 0 is known to the collection, but its picture has
    // not been read.
    EXPECT_EQ(collection->sheets.at(0), nullptr);
    EXPECT_EQ(collection->getSpriteSheet(1), second);
    const std::string p = "Image:Collection{'graphic_space'[" + std::to_string(collection->id) + "]}->read() ";
    EXPECT_EQ(logTexts(), std::vector<std::string>{p + "Loading succeeded: #1 '" + second->name + "'"});

    // An unreadable file is drawn as the default graphic and tried again.
    EXPECT_EQ(collection->getSpriteSheet(2)->name, "defaultGraphic:8x8");
    putPicture(program_ + "/Graphics/Space/space3.png", 8, 8);
    EXPECT_EQ(collection->getSpriteSheet(2)->name, program_ + "/Graphics/Space/space3.png");
}

TEST_F(AssetImageDisplay, LazySingleImageIsReadOnFirstDraw)
{
    putPicture(program_ + "/Graphics/splash.png", 6, 4);
    AssetProvider::create();
    Settings::client::assetLazyLoad.set(true);
    auto* image = AssetFactory::create<AssetImageSingle>("graphic_splash");
    image->setFileName("splash");
    AssetProvider::queue(image);
    AssetProvider::loadQueued();
    // The field shows the state without causing a read; getSpriteSheet() on the next line is what
    // loads the picture.
    EXPECT_EQ(image->spriteSheet, nullptr);
    EXPECT_EQ(image->getSpriteSheet()->name, program_ + "/Graphics/splash.png");
    EXPECT_EQ(image->getHeight(), 4);
}

// The graphics library offers geometry stages only through an extension
// that some drivers lack although their OpenGL has them; the stages are then
// compiled and linked directly.
TEST_F(AssetImageDisplay, BuiltInShaderStagesCompileAndLinkDirectly)
{
    // The context is active on this thread as long as the object lives, and every gl call below
    // depends on it.
    sf::Context context;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString() gives null without a usable context. atof() reads just the leading number, so
    // "4.6.0 ..." counts as 4.6.
    if (version == nullptr || std::atof(version) < 3.3)
        GTEST_SKIP() << "no OpenGL 3.3 here";
    const auto compile = [](GLenum stage, const std::string& source) {
        const GLuint shader = glCreateShader(stage);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        // An EXPECT is used because the lambda returns a value, which an ASSERT does not allow.
        // The zeroed log prints as nothing when the driver has no message.
        EXPECT_EQ(ok, GL_TRUE) << log;
        return shader;
    };
    const GLuint program = glCreateProgram();
    const GLuint stages[] = {
        compile(GL_VERTEX_SHADER, AssetProvider::getDefaultVertexShader()),
        compile(GL_GEOMETRY_SHADER, AssetProvider::getDefaultGeometryShader()),
        compile(GL_FRAGMENT_SHADER, AssetProvider::getDefaultFragmentShader()),
    };
    for (GLuint stage : stages)
        glAttachShader(program, stage);
    // Linking also checks that the outputs of each stage fit the inputs of the next, which
    // compiling them one by one cannot show.
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    EXPECT_EQ(linked, GL_TRUE) << log;
    // A shader still attached is only marked here; it goes away when the program is deleted.
    for (GLuint stage : stages)
        glDeleteShader(stage);
    glDeleteProgram(program);
}

TEST_F(AssetImageDisplay, BuiltInShaderStagesCompile)
{
    if (!sf::Shader::isAvailable() || !sf::Shader::isGeometryAvailable())
        GTEST_SKIP() << "no geometry shaders here";
    sf::Shader shader;
    // The order of the arguments is vertex, geometry, fragment. The call compiles and links, so
    // one result covers both.
    EXPECT_TRUE(shader.loadFromMemory(AssetProvider::getDefaultVertexShader(),
                                      AssetProvider::getDefaultGeometryShader(),
                                      AssetProvider::getDefaultFragmentShader()));
}
