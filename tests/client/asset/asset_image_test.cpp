// Image searches, collection keys, lazy image loading and the pictures
// refused by their headers, without a display (nothing here makes a texture).

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/image_decode_ahead.h"
#include "client/asset/picture_bytes.h"
#include "client/asset/sprite_sheet.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <map>
#include <memory>

using namespace CVAClient;
using assettest::AssetFixture;

namespace {

// Drives image assets from the file search to the decoder, mostly with files that are no pictures,
// and reads the outcome from the journal, where log lines and load callbacks stand in the order
// they happened. The collection tests share one folder of awkward names, filled before each test;
// the single and strip tests write their own file, some in a fresh folder per case. The size tests
// write headers without usable image data, so the refusal has to come from the header. The last
// tests call ImageDecodeAhead::decode() directly, to show that real pictures pass the same checks.
class AssetCoreImage : public AssetFixture {
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        // Several names compete for one number: a01 and a1 for 1, a2 and b2 for 2. Others must
        // give no key: a0.png, the numbers past 32 bits, and tree12_strip.png in a collection that
        // is not of strips. The default content of put() is no picture, which does not matter to a
        // search.
        for (const char* name : {"a0.png", "a00.png", "a01.png", "a1.png", "a2.png", "b2.png", "c1.jpg", "d1.PNG",
                                 "e99999999999.png", "tree12.png", "tree12_strip.png", "a4294967296.png",
                                 "a1b2.png", "_5.png", "a 1.png", "f3.bmp"})
            put(portraits_ + "/" + name);
    }

    // The keys a collection finds, with the path of each below the root.
    static std::map<std::uint32_t, std::string> keys(AssetImageCollection& collection, const std::string& root)
    {
        std::map<std::uint32_t, std::string> found;
        // Cutting off the root and its slash leaves paths such as "p/Graphics/...", which do not
        // change with the temporary folder's name.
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
    // The number is the run of digits before the ending, and the key is one less: tree12.png gives
    // 11, and a00.png wraps from 0 to 4294967295. For a number used twice the first listed file
    // stays, so a01.png beats a1.png.
    const std::map<std::uint32_t, std::string> expected = {
        {0, "p/Graphics/Portraits/a01.png"}, {1, "p/Graphics/Portraits/a2.png"},
        {2, "p/Graphics/Portraits/f3.bmp"},  {4, "p/Graphics/Portraits/_5.png"},
        {11, "p/Graphics/Portraits/tree12.png"}, {4294967295u, "p/Graphics/Portraits/a00.png"},
    };
    EXPECT_EQ(keys(plain, root_.path()), expected);

    AssetImageCollection strip;
    strip.setName("strips");
    strip.setFilePath("Portraits");
    // A strip collection takes only names ending in "_strip", so the same folder gives a single
    // key.
    strip.setStripType(true);
    EXPECT_EQ(keys(strip, root_.path()),
              (std::map<std::uint32_t, std::string>{{11, "p/Graphics/Portraits/tree12_strip.png"}}));
}

TEST_F(AssetCoreImage, ModdedCollectionFileReplacesTheRegularOneOfItsNumber)
{
    // Competes with both a2.png and b2.png of the program folder for key 1.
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
    // The logged name is the collection's file name plus the digits as they stand in the real
    // name: b2.png becomes 'portrait2.png' and a01.png 'portrait01.png'.
    EXPECT_TRUE(logged(p + "Added modded #1 'portrait2.png'"));
    EXPECT_TRUE(logged(p + "Added regular #0 'portrait01.png'"));
    // The regular count includes key 1 although the mod holds it, so 1 and 6 add up to a total of
    // 6 different keys. The hull search counts differently and leaves such files out.
    EXPECT_EQ(logTexts().back(), p + "Files found: modded=1 regular=6 total=6");

    Settings::client::modding.set(false);
    // With modding off the same object falls back to the program folder, so the mod's path is not
    // kept from the first search.
    EXPECT_EQ(keys(collection, root_.path()).at(1), "p/Graphics/Portraits/a2.png");
}

TEST_F(AssetCoreImage, LazyCollectionOnlyKeepsThePaths)
{
    AssetProvider::create();
    // The callbacks are set on the provider, so they would show a load begun for anything in the
    // queue.
    recordAllInProvider();
    Settings::client::assetLazyLoad.set(true);
    auto* collection = AssetFactory::create<AssetImageCollection>("portraits");
    collection->setFilePath("Portraits");
    AssetProvider::queue(collection);
    clearJournal();
    AssetProvider::loadQueued();
    // Each entry has to start with "log:"; a bare "begin" or "failed" would mean that a picture
    // was read.
    for (const std::string& entry : journal)
        EXPECT_EQ(entry.rfind("log:", 0), 0u) << entry;
    EXPECT_EQ(logTexts().back(), "Image:Collection{'portraits'[" + std::to_string(collection->id)
                                     + "]}->load() Loading done: 6");
    EXPECT_EQ(collection->getCount(), 6u);
    // The key exists with a null sheet, and at() would throw without it. The count of 6 therefore
    // counts found files, not loaded pictures.
    EXPECT_EQ(collection->sheets.at(11), nullptr);
    EXPECT_EQ(collection->lazyPaths.at(11), portraits_ + "/tree12.png");
}

TEST_F(AssetCoreImage, UnreadableCollectionFilesFailWithTheirKey)
{
    put(program_ + "/Graphics/Broken/x1.png", "not a picture");
    // put() creates the parent folders of "inside", which makes x3.png itself a folder that the
    // search finds as key 2.
    put(program_ + "/Graphics/Broken/x3.png/inside"); // a folder that matches
    auto* collection = AssetFactory::create<AssetImageCollection>("broken");
    collection->setFilePath("Broken");
    recordAll(collection);
    clearJournal();
    collection->load();
    const std::string p = "Image:Collection{'broken'[" + std::to_string(collection->id) + "]}->";
    EXPECT_TRUE(logged(p + "read() Loading failed: #0 '" + program_ + "/Graphics/Broken/x1.png'"));
    EXPECT_TRUE(logged(p + "read() Loading failed: #2 '" + program_ + "/Graphics/Broken/x3.png'"));
    // Begin and end frame the whole collection and come without a key, while each failure carries
    // the key of its picture.
    EXPECT_EQ(journal.front(), "begin");
    EXPECT_EQ(journal.back(), "end");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "failed#0"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "failed#2"), 1);
    // Pictures that failed leave no entry behind, unlike the null sheets of a lazy load.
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
    // The whole journal is compared, so the order is fixed too: the search logs before "begin",
    // and the "Loading done" line comes before "end", even when the read failed.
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
    // No file path is set, so the search runs in Graphics itself.
    image->setFileName("x");
    image->fileName = "x"; // a strip's setter would add "_strip"
    AssetProvider::queue(image);
    // Cleared after queueing, so that only what loadQueued() itself causes is compared.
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
    // The length is given because the text holds zero bytes. At 18 bytes the header breaks off
    // after two of the four bytes of the width.
    const std::string pngHead("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18);
    for (const char* file : {"x.png", "x.bmp"}) {
        // An empty file, 300 bytes that are no picture, and the cut header: each has to fail once,
        // whatever the ending.
        for (const std::string& content : {std::string(), std::string(300, '\x55'), pngHead}) {
            // A new root for each case, so that the search cannot find a file of the case before.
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
            // The size set by the caller stays as it was after a failed load.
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
        // PNG stores each side as four bytes, highest first: 20000 is 0x4E20 and becomes 00 00 4E
        // 20.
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
    // The tall strip is 64 wide and has one 64 x 64 picture more than fits. With a limit of 8192
    // it is 128 * 8192 + 64 = 1048640 high, which is 8192 * 8192 + 4096 pixels. The row "one
    // wider" shows that a width past the limit is refused however few the pixels. The rows of
    // 20000 need a limit below that number.
    for (const Row& row : {Row{"20000 square", "p/Graphics", 20000, 20000}, Row{"one wider", "p/Graphics", limit + 1, 1},
                           Row{"from Mods", "d/Mods/Graphics", 20000, 20000},
                           Row{"a tall strip past one texture", "p/Graphics", 64, limit / 64 * limit + 64}}) {
        SCOPED_TRACE(row.name);
        testsupport::TempFolder root("corvessa_picture");
        setWorkingDirectories(root / "p", root / "d");
        const std::string path = root / row.folder + "/x.png";
        put(path, stating(row.width, row.height));
        // Set for each row, since the row from Mods is found only with modding on and a moddable
        // asset.
        Settings::client::modding.set(true);
        AssetImageSingle image;
        image.setName("x");
        image.setFileName("x");
        image.setModdable(true);
        recordAll(&image);
        clearJournal();
        image.load();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "failed"), 1);
        // The full text is compared, path and stated size included, which shows that the size was
        // read from the header.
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
        // Only the absence of the refusal is checked. The load still fails later, in the decoder,
        // so a "failed" entry is expected here.
        for (const std::string& line : journal)
            EXPECT_EQ(line.find("larger than the texture limit"), std::string::npos) << line;
    }
}

// The decoder picks a picture's format by its bytes, whatever its name: a
// header is read for the format the bytes show (TGA, which has no signature,
// for bytes no other format claims), and a picture stating more than the
// texture limit, or more than the decoded size limit, is refused before it
// is decoded, from the regular folder and from Mods/ alike.
TEST_F(AssetCoreImage, APictureIsJudgedByTheFormatItsBytesShow)
{
    // A card and a setting of 16384: the strip below fits one texture's
    // pixels, and only the decoded size limit refuses it.
    setCardMaxTextureSizeQueryForTesting([] { return 16384u; });
    // 16384 x 16384 is 268435456 pixels, so the strip of 1 x 268000000 below passes the texture
    // limit. At four bytes a pixel it would decode to 1072000000 bytes, far past 256 MB.
    setupMaxTextureSize(16384);
    const std::string textures = ", larger than the texture limit of 16384, not loaded!";
    const std::string decoded = ", more than the decoded size limit of 256 MB, not loaded!";
    // Header lines past the bytes read before decoding, then the size.
    const std::string longHdr = "#?RADIANCE\n" + std::string(300 * 1024, '#') + "\nFORMAT=32-bit_rle_rgbe\n\n-Y " +
                                "23000 +X 23000\n";
    // `warning` is what follows "Picture '<path>' is " in the log. A leading '@' marks a text that
    // follows the path directly, without " is ".
    struct Row {
        const char* name;
        const char* file;
        std::string bytes;
        std::string warning;
    };
    // A PNM whose height runs up to the end of the file loses the last digit: "40000 40000" is
    // judged as 40000x4000, and 4000000000 as 400000000. The expected texts hold these shortened
    // numbers. 10000x50000 is narrow enough, but its 500000000 pixels are more than one texture of
    // 16384 x 16384 has. A side of 0, or a height that is missing, counts as a picture without
    // pixels and gets its own message.
    const Row rows[] = {
        {"TGA under .png", "x.png", picturebytes::tgaHeader(23000, 23000), "23000x23000" + textures},
        {"TGA under .bmp", "x.bmp", picturebytes::tgaHeader(23000, 23000), "23000x23000" + textures},
        {"HDR under .png", "x.png", picturebytes::hdr(23000, 23000), "23000x23000" + textures},
        {"PIC under .png", "x.png", picturebytes::pic(23000, 23000), "23000x23000" + textures},
        {"PNM under .png", "x.png", picturebytes::pnm(23000, 23000), "23000x23000" + textures},
        {"the 163-byte JPEG with a stray byte after its comment", "x.png",
         picturebytes::jpegClaiming(30000, 30000, true), "30000x30000" + textures},
        {"the same JPEG without the stray byte", "x.png", picturebytes::jpegClaiming(30000, 30000, false),
         "30000x30000" + textures},
        {"a progressive JPEG claiming 65535 x 65535", "x.png", picturebytes::jpegClaiming(65535, 65535, false, 0xC2),
         "65535x65535" + textures},
        {"a strip past the decoded size", "x_strip.png", picturebytes::pngHeader(1, 268000000),
         "1x268000000" + decoded},
        {"HDR with its size past 256 KB", "x.png", longHdr, "@ states no size in its first 256 KB, not loaded!"},
        {"the 14-byte PNM whose height ends the file", "x.png", "P5\n40000 40000", "40000x4000" + textures},
        {"a PNM of colour whose height ends the file", "x.png", "P6\n10000 500000", "10000x50000" + textures},
        {"a PNM of no width and a huge height", "x.png", "P5\n0 4000000000",
         "0x400000000, a picture without pixels, not loaded!"},
        {"a PNM cut after its width", "x.png", "P5\n40000 ", "40000x0, a picture without pixels, not loaded!"},
    };
    for (const Row& row : rows) {
        for (const char* folder : {"p/Graphics", "d/Mods/Graphics"}) {
            SCOPED_TRACE(std::string(row.name) + " in " + folder);
            testsupport::TempFolder root("corvessa_picture");
            setWorkingDirectories(root / "p", root / "d");
            const std::string path = root / folder + "/" + row.file;
            put(path, row.bytes);
            Settings::client::modding.set(true);
            // The file name decides the type: setFileName("x") on a strip looks for x_strip, which
            // an AssetImageSingle would not find.
            const bool strip = std::string(row.file).find("_strip") != std::string::npos;
            std::unique_ptr<AssetImage> image;
            if (strip)
                image = std::make_unique<AssetImageStrip>();
            else
                image = std::make_unique<AssetImageSingle>();
            image->setName("x");
            image->setFileName("x");
            // Needed for the Mods/ half of the loop; for the program folder it changes nothing, as
            // Mods/ is empty there.
            image->setModdable(true);
            recordAll(image.get());
            clearJournal();
            image->load();
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "failed"), 1);
            // Searches `lines` and not the journal, because the level is checked as well.
            const auto warned = std::find_if(lines.begin(), lines.end(), [&](const assettest::Line& line) {
                return line.text == "Picture '" + path + "'" +
                                        (row.warning[0] == '@' ? row.warning.substr(1) : " is " + row.warning);
            });
            ASSERT_NE(warned, lines.end());
            EXPECT_EQ(warned->level, Trellum::Logger::Warning);
            EXPECT_EQ(image->spriteSheet, nullptr);
        }
    }
    // The limit outlives the test, so it is reset together with the card query; otherwise later
    // tests would judge pictures by 16384.
    resetMaxTextureSizeForTesting();
    setCardMaxTextureSizeQueryForTesting({});
}

// Real pictures of each format the decoder takes by content decode as they
// are, under their own names and under another format's.
TEST_F(AssetCoreImage, RealPicturesOfEveryFormatStillDecode)
{
    sf::Image made;
    made.create(5, 3, sf::Color(200, 100, 50, 255));
    // One black pixel in the top left corner: a picture read upside down or mirrored would show it
    // elsewhere.
    made.setPixel(0, 0, sf::Color(0, 0, 0, 255));
    const std::string tgaPath = program_ + "/Graphics/made.tga";
    // Creates the Graphics folder, which saveToFile() does not do by itself; the placeholder
    // content is then overwritten.
    put(tgaPath);
    ASSERT_TRUE(made.saveToFile(tgaPath));
    struct Row {
        const char* file;
        std::string bytes;
        sf::Color corner;
        sf::Color rest;
    };
    // The first two rows hold the same TGA bytes, once under their own ending and once as .png, so
    // only the name differs.
    const Row rows[] = {
        {"t.tga", testsupport::readBytes(tgaPath), sf::Color(0, 0, 0, 255), sf::Color(200, 100, 50, 255)},
        {"t.png", testsupport::readBytes(tgaPath), sf::Color(0, 0, 0, 255), sf::Color(200, 100, 50, 255)},
        {"h.png", picturebytes::whiteHdr(5, 3), sf::Color(0, 0, 0, 255), sf::Color::White},
        {"p.png", picturebytes::whitePic(5, 3), sf::Color(0, 0, 0, 255), sf::Color::White},
        {"n.bmp", picturebytes::whitePnm(5, 3), sf::Color(0, 0, 0, 255), sf::Color::White},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = program_ + "/Graphics/" + row.file;
        put(path, row.bytes);
        // Called without a session or a queue, so the picture is decoded on request.
        const std::unique_ptr<sf::Image> image = ImageDecodeAhead::decode(path);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getSize(), sf::Vector2u(5, 3));
        EXPECT_EQ(image->getPixel(0, 0), row.corner);
        // The last pixel of a 5 x 3 picture, to show that the data was read to its end.
        EXPECT_EQ(image->getPixel(4, 2), row.rest);
    }
    // Covers all rows at once: no real picture may trigger a refusal, not even one that decodes
    // anyway.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const assettest::Line& line) {
        return line.text.find("not loaded") != std::string::npos;
    }));
}

// Three 82-byte TGA files under PNG names, each stating 23000 x 23000, queued
// to the picture workers at once beside real pictures: workers and reader
// read their headers as TGA and refuse them undecoded (decoded, each would
// take 2 GB), each with its warning, and the real pictures still decode.
TEST_F(AssetCoreImage, ThreeDisguisedHugePicturesAtOnceAreRefusedUndecoded)
{
    // The real limit applies here, not a set one. It has to be below 23000 for the expected
    // warnings.
    const std::string limit = std::to_string(getMaxTextureSize());
    std::vector<std::string> queued;
    for (int i = 0; i < 3; ++i) {
        const std::string huge = portraits_ + "/huge" + std::to_string(i) + ".png";
        put(huge, picturebytes::tgaHeader(23000, 23000));
        queued.push_back(huge);
        const std::string real = portraits_ + "/real" + std::to_string(i) + ".png";
        sf::Image image;
        // Widths 4, 5 and 6 tell the real pictures apart, so a result handed out for the wrong
        // path would be noticed.
        image.create(4 + static_cast<unsigned>(i), 2, sf::Color::Green);
        ASSERT_TRUE(image.saveToFile(real));
        queued.push_back(real);
    }
    clearJournal();
    // Has a name so that it lives until the end of the test; a temporary would be gone before
    // start() is called.
    const ImageDecodeAhead::Session session;
    ImageDecodeAhead::start(queued);
    for (std::size_t i = 0; i < queued.size(); ++i) {
        SCOPED_TRACE(queued[i]);
        // Asks in the order of the queue. The outcome must be the same whether a worker or this
        // call reads the file first.
        const std::unique_ptr<sf::Image> image = ImageDecodeAhead::decode(queued[i]);
        // Huge and real files alternate, so even places are huge. For the odd ones i / 2 gives
        // back the loop number: place 3 is real1.png, 5 wide.
        if (i % 2 == 0) {
            EXPECT_EQ(image, nullptr);
            EXPECT_TRUE(logged("Picture '" + queued[i] + "' is 23000x23000, larger than the texture limit of " + limit +
                               ", not loaded!"));
        } else {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->getSize(), sf::Vector2u(4 + static_cast<unsigned>(i / 2), 2));
        }
    }
}

// The decoder passes over fill bytes and stray bytes between a JPEG's
// segments: a real JPEG with them still decodes, and one whose walk reaches
// no frame header (only fill bytes after its start) is refused undecoded.
TEST_F(AssetCoreImage, JpegSegmentsAreWalkedAsTheDecoderWalksThem)
{
    sf::Image made;
    made.create(6, 4, sf::Color(10, 200, 30, 255));
    const std::string madePath = program_ + "/Graphics/made.jpg";
    put(madePath);
    ASSERT_TRUE(made.saveToFile(madePath));
    const std::string real = testsupport::readBytes(madePath);
    ASSERT_GT(real.size(), 20u);
    // The walk below relies on this start: two bytes that open the file, then the marker of a
    // first segment, whose length follows at bytes 4 and 5.
    ASSERT_EQ(real.substr(0, 4), std::string("\xff\xd8\xff\xe0", 4));
    // Fill bytes before the first segment, and a stray byte and fill bytes
    // after it.
    const std::size_t firstEnd = 4 + (static_cast<unsigned char>(real[4]) << 8 | static_cast<unsigned char>(real[5]));
    // The opening, two fill bytes, the first segment, a stray zero with two fill bytes, then the
    // rest unchanged. The zero comes first in its text, so the length 3 has to be given or the
    // string would be empty.
    const std::string filled = real.substr(0, 2) + "\xff\xff" + real.substr(2, firstEnd - 2) +
                               std::string("\0\xff\xff", 3) + real.substr(firstEnd);
    put(program_ + "/Graphics/filled.png", filled);
    const std::unique_ptr<sf::Image> image = ImageDecodeAhead::decode(program_ + "/Graphics/filled.png");
    ASSERT_NE(image, nullptr);
    // Only the size is compared, as JPEG does not keep colours exactly.
    EXPECT_EQ(image->getSize(), sf::Vector2u(6, 4));

    const std::string fillOnly = program_ + "/Graphics/fill.png";
    // After the opening there is nothing but 0xff, so the walk runs to the end of the file without
    // finding a segment.
    put(fillOnly, std::string("\xff\xd8") + std::string(200, '\xff'));
    clearJournal();
    EXPECT_EQ(ImageDecodeAhead::decode(fillOnly), nullptr);
    // The message is the same as for a size that lies too far back, though this file has only 202
    // bytes.
    EXPECT_TRUE(logged("Picture '" + fillOnly + "' states no size in its first 256 KB, not loaded!"));
}
