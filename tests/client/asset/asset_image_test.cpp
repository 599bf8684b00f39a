// Image searches, collection keys and lazy image loading, without a display
// (nothing here decodes a picture).

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/sprite_sheet.h"

#include <algorithm>
#include <map>

using namespace CVAClient;
using assettest::AssetFixture;

namespace {

class AssetCoreImage : public AssetFixture {
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        for (const char* name : {"a0.png", "a00.png", "a01.png", "a1.png", "a2.png", "b2.png", "c1.jpg", "d1.PNG",
                                 "e99999999999.png", "tree12.png", "tree12_strip.png", "a4294967296.png",
                                 "a1b2.png", "_5.png", "a 1.png", "f3.bmp"})
            put(portraits_ + "/" + name);
    }

    // The keys a collection finds, with the path of each below the root.
    static std::map<std::uint32_t, std::string> keys(AssetImageCollection& collection, const std::string& root)
    {
        std::map<std::uint32_t, std::string> found;
        for (const auto& [key, path] : collection.findFiles())
            found[key] = path.substr(root.size() + 1);
        return found;
    }

    const std::string portraits_ = program_ + "/Graphics/Portraits";
};

} // namespace

TEST_F(AssetCoreImage, CollectionKeysAreTheNumbersLessOne)
{
    AssetImageCollection plain;
    plain.setName("portraits");
    plain.setFileName("portrait");
    plain.setFilePath("Portraits");
    const std::map<std::uint32_t, std::string> expected = {
        {0, "p/Graphics/Portraits/a01.png"}, {1, "p/Graphics/Portraits/a2.png"},
        {2, "p/Graphics/Portraits/f3.bmp"},  {4, "p/Graphics/Portraits/_5.png"},
        {11, "p/Graphics/Portraits/tree12.png"}, {4294967295u, "p/Graphics/Portraits/a00.png"},
    };
    EXPECT_EQ(keys(plain, root_.path()), expected);

    AssetImageCollection strip;
    strip.setName("strips");
    strip.setFilePath("Portraits");
    strip.setStripType(true);
    EXPECT_EQ(keys(strip, root_.path()),
              (std::map<std::uint32_t, std::string>{{11, "p/Graphics/Portraits/tree12_strip.png"}}));
}

TEST_F(AssetCoreImage, ModdedCollectionFileReplacesTheRegularOneOfItsNumber)
{
    put(data_ + "/Mods/Graphics/Portraits/b2.png");
    AssetImageCollection collection;
    collection.setName("portraits");
    collection.setFileName("portrait");
    collection.setFilePath("Portraits");
    collection.setModdable(true);
    clearJournal();
    const std::map<std::uint32_t, std::string> found = keys(collection, root_.path());
    EXPECT_EQ(found.at(1), "d/Mods/Graphics/Portraits/b2.png");
    EXPECT_EQ(found.at(0), "p/Graphics/Portraits/a01.png");
    const std::string p = "Image:Collection{'portraits'[" + std::to_string(collection.id) + "]}->findFiles() ";
    EXPECT_EQ(logTexts().front(), p + "Processing modding path: " + data_ + "/Mods/Graphics/Portraits");
    EXPECT_TRUE(logged(p + "Added modded #1 'portrait2.png'"));
    EXPECT_TRUE(logged(p + "Added regular #0 'portrait01.png'"));
    EXPECT_EQ(logTexts().back(), p + "Files found: modded=1 regular=6 total=6");

    Settings::client::modding.set(false);
    EXPECT_EQ(keys(collection, root_.path()).at(1), "p/Graphics/Portraits/a2.png");
}

TEST_F(AssetCoreImage, LazyCollectionOnlyKeepsThePaths)
{
    AssetProvider::create();
    recordAllInProvider();
    Settings::client::assetLazyLoad.set(true);
    auto* collection = AssetFactory::create<AssetImageCollection>("portraits");
    collection->setFilePath("Portraits");
    AssetProvider::queue(collection);
    clearJournal();
    AssetProvider::loadQueued();
    for (const std::string& entry : journal)
        EXPECT_EQ(entry.rfind("log:", 0), 0u) << entry;
    EXPECT_EQ(logTexts().back(), "Image:Collection{'portraits'[" + std::to_string(collection->id)
                                     + "]}->load() Loading done: 6");
    EXPECT_EQ(collection->getCount(), 6u);
    EXPECT_EQ(collection->sheets.at(11), nullptr);
    EXPECT_EQ(collection->lazyPaths.at(11), portraits_ + "/tree12.png");
}

TEST_F(AssetCoreImage, UnreadableCollectionFilesFailWithTheirKey)
{
    put(program_ + "/Graphics/Broken/x1.png", "not a picture");
    put(program_ + "/Graphics/Broken/x3.png/inside"); // a folder that matches
    auto* collection = AssetFactory::create<AssetImageCollection>("broken");
    collection->setFilePath("Broken");
    recordAll(collection);
    clearJournal();
    collection->load();
    const std::string p = "Image:Collection{'broken'[" + std::to_string(collection->id) + "]}->";
    EXPECT_TRUE(logged(p + "read() Loading failed: #0 '" + program_ + "/Graphics/Broken/x1.png'"));
    EXPECT_TRUE(logged(p + "read() Loading failed: #2 '" + program_ + "/Graphics/Broken/x3.png'"));
    EXPECT_EQ(journal.front(), "begin");
    EXPECT_EQ(journal.back(), "end");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "failed#0"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "failed#2"), 1);
    EXPECT_EQ(collection->getCount(), 0u);
    EXPECT_EQ(logTexts().back(), p + "load() Loading done: 0");
    AssetFactory::remove(collection);
}

TEST_F(AssetCoreImage, SingleImageSearchesBeforeItBegins)
{
    put(program_ + "/Graphics/UI/x.png", "not a picture");
    auto* image = AssetFactory::create<AssetImageSingle>("graphic_x");
    image->setFileName("x");
    image->setFilePath("UI");
    recordAll(image);
    clearJournal();
    image->load();
    const std::string p = "Image:Single{'graphic_x'[" + std::to_string(image->id) + "]}->";
    const std::string path = program_ + "/Graphics/UI/x.png";
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "log:" + p + "findFile() Found regular file: 'x.png'",
                           "begin",
                           "log:" + p + "read() Loading failed: '" + path + "'",
                           "failed",
                           "log:" + p + "load() Loading done: 'x'",
                           "end",
                       }));
    EXPECT_EQ(image->getFrameCount(), 0u);
    AssetFactory::remove(image);
}

TEST_F(AssetCoreImage, LazySingleImageKeepsItsPathSilently)
{
    put(program_ + "/Graphics/x.bmp", "not a picture");
    AssetProvider::create();
    recordAllInProvider();
    Settings::client::assetLazyLoad.set(true);
    auto* image = AssetFactory::create<AssetImageStrip>("graphic_x");
    image->setFileName("x");
    image->fileName = "x"; // a strip's setter would add "_strip"
    AssetProvider::queue(image);
    clearJournal();
    AssetProvider::loadQueued();
    // The queue's line and the search's line, nothing else.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "log:Queued assets to load: 1",
                           "log:Image:Strip{'graphic_x'[" + std::to_string(image->id)
                               + "]}->findFile() Found regular file: 'x.bmp'",
                       }));
    EXPECT_EQ(image->lazyPath, program_ + "/Graphics/x.bmp");
}

TEST_F(AssetCoreImage, UndecodablePicturesFailWithoutASheet)
{
    const std::string pngHead("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18);
    for (const char* file : {"x.png", "x.bmp"}) {
        for (const std::string& content : {std::string(), std::string(300, '\x55'), pngHead}) {
            testsupport::TempFolder root("corvessa_picture");
            setWorkingDirectories(root / "p", root / "d");
            put(root / "p/Graphics/" + file, content);
            AssetImageSingle image;
            image.setName("x");
            image.setFileName("x");
            image.setWidth(8)->setHeight(8);
            recordAll(&image);
            clearJournal();
            image.load();
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "failed"), 1) << file;
            EXPECT_TRUE(logged("Image:Single{'x'[" + std::to_string(image.id) + "]}->read() Loading failed: '"
                               + root / "p/Graphics/" + file + "'"))
                << file;
            EXPECT_EQ(image.spriteSheet, nullptr);
            EXPECT_EQ(image.getWidth(), 8);
        }
    }
}

// A picture whose header states more than the textures can take is refused
// before it is decoded, from the regular folder and from Mods/ alike; one at
// the limit loads.
TEST_F(AssetCoreImage, APictureLargerThanTheTextureLimitIsRefusedBeforeItIsDecoded)
{
    const std::uint32_t limit = getMaxTextureSize();
    // A header stating the size, and image data that would decode to
    // nothing: only the header is looked at.
    const auto stating = [](std::uint32_t width, std::uint32_t height) {
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        for (const std::uint32_t side : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                png += static_cast<char>((side >> shift) & 0xFF);
        return png + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    };
    struct Row {
        const char* name;
        const char* folder;
        std::uint32_t width;
        std::uint32_t height;
    };
    for (const Row& row : {Row{"20000 square", "p/Graphics", 20000, 20000}, Row{"one wider", "p/Graphics", limit + 1, 1},
                           Row{"from Mods", "d/Mods/Graphics", 20000, 20000},
                           Row{"a tall strip past one texture", "p/Graphics", 64, limit / 64 * limit + 64}}) {
        SCOPED_TRACE(row.name);
        testsupport::TempFolder root("corvessa_picture");
        setWorkingDirectories(root / "p", root / "d");
        const std::string path = root / row.folder + "/x.png";
        put(path, stating(row.width, row.height));
        Settings::client::modding.set(true);
        AssetImageSingle image;
        image.setName("x");
        image.setFileName("x");
        image.setModdable(true);
        recordAll(&image);
        clearJournal();
        image.load();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "failed"), 1);
        EXPECT_TRUE(logged("Picture '" + path + "' is " + std::to_string(row.width) + "x" +
                           std::to_string(row.height) + ", larger than the texture limit of " +
                           std::to_string(limit) + ", not loaded!"));
        EXPECT_EQ(image.spriteSheet, nullptr);
    }
    {
        SCOPED_TRACE("at the limit: decoded (and refused by the decoder, its data being none)");
        testsupport::TempFolder root("corvessa_picture");
        setWorkingDirectories(root / "p", root / "d");
        put(root / "p/Graphics/x.png", stating(limit, limit));
        AssetImageSingle image;
        image.setName("x");
        image.setFileName("x");
        recordAll(&image);
        clearJournal();
        image.load();
        for (const std::string& line : journal)
            EXPECT_EQ(line.find("larger than the texture limit"), std::string::npos) << line;
    }
}
