// What the demo data generator writes, and that the client's own lookups
// and readers take it.

#include "demo_data_fixture.h"

#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/asset_text.h"
#include "client/chat/chat_filters.h"
#include "client/config/settings_schema.h"
#include "client/stretch/changelog.h"
#include "client/folders/working_directories.h"
#include "client/gui/gui_color_theme.h"
#include "client/gui/window/help_library.h"
#include "client/legacyui/text_helpers.h"
#include "client/stretch/startup_asset_table.h"
#include "tools/demodata/demo_pictures.h"
#include "trellum/ini.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace {

using demodatatest::generatedFolder;
using testsupport::readBytes;

// The trailing slash lets a file name be appended as it stands. The font test reads the installed
// files from here, so it needs the DejaVu fonts on the machine.
const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";

// The first call runs the generator through generatedFolder(), so each test works alone and in
// whatever order the tests run.
std::string at(const std::string& relative) { return generatedFolder() + "/" + relative; }

// Every regular file below the folder, relative, sorted.
std::set<std::string> filesBelow(const std::string& folder)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Folders are passed over, so an empty folder leaves no trace in the set. The names are
        // made relative to match the spelling of the listing and of the expected paths.
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), folder).string());
    }
    return files;
}

TEST(DemoDataFiles, EveryPictureLoadsAtItsListedSize)
{
    for (const demodatatest::ExpectedPicture& row : demodatatest::expectedPictures()) {
        SCOPED_TRACE(row.path);
        sf::Image image;
        // An assertion rather than an expectation: after a failed load the image has no size worth
        // comparing, so the test stops at this row.
        ASSERT_TRUE(image.loadFromFile(at(row.path)));
        EXPECT_EQ(image.getSize().x, row.width);
        // Height 0 in a row means a strip. With a width of 32, a picture 384 pixels high passes as
        // 12 frames, while one of 400 leaves a remainder of 16 and fails.
        if (row.height != 0) {
            EXPECT_EQ(image.getSize().y, row.height);
        } else {
            // The remainder alone would let a height of 0 through, so at least one full frame is
            // asked for first.
            EXPECT_GE(image.getSize().y, row.width);
            EXPECT_EQ(image.getSize().y % row.width, 0u) << "a strip holds whole frames";
        }
    }
}

// The client's mask turns opaque black into transparency, so a single such pixel in a masked
// picture would show as a hole. Pictures whose row says they are not masked may hold black.
TEST(DemoDataFiles, NoPictureHasAHoleWhereTheClientMasksBlack)
{
    for (const demodatatest::ExpectedPicture& row : demodatatest::expectedPictures()) {
        if (!row.masked)
            continue;
        SCOPED_TRACE(row.path);
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile(at(row.path)));
        const sf::Uint8* pixels = image.getPixelsPtr();
        const std::size_t count = std::size_t{image.getSize().x} * image.getSize().y;
        std::size_t black = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // SFML keeps four bytes a pixel, in the order red, green, blue, alpha, with no padding
            // between rows. Pixel 10 therefore starts at byte 40.
            const sf::Uint8* p = pixels + 4 * i;
            // The condition adds 1 or 0. Only exact black at full alpha counts: (1, 0, 0, 255) and
            // (0, 0, 0, 0) both pass.
            black += p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255;
        }
        EXPECT_EQ(black, 0u);
    }
}

// Numbered files of the collections and hull sets, from 1.
TEST(DemoDataFiles, CollectionsAreNumberedFromOne)
{
    // Two names that must exist and one that must not. The numbers between first and last are not
    // looked at here; EveryStartupImageIsFound counts what the client's lookups find.
    struct Row {
        const char* first;
        const char* last;
        const char* absent;
    };
    // The absent names guard two things: that no collection starts at 0, and that a number exists
    // in one spelling only, with "_strip" for the crawls and without it for the drives.
    const Row rows[] = {
        {"Graphics/Hulls/hull1.png", "Graphics/Hulls/hull8.png", "Graphics/Hulls/hull0.png"},
        {"Graphics/Hulls/crawl1_strip.png", "Graphics/Hulls/crawl4_strip.png", "Graphics/Hulls/crawl1.png"},
        {"Graphics/Hulls/bigcrawl1_strip.png", "Graphics/Hulls/bigcrawl4_strip.png", "Graphics/Hulls/bigcrawl1.png"},
        {"Graphics/Drives/drive1.png", "Graphics/Drives/drive4.png", "Graphics/Drives/drive1_strip.png"},
        {"Graphics/Portraits/portrait1.png", "Graphics/Portraits/portrait4.png", "Graphics/Portraits/portrait0.png"},
        {"Graphics/Space/space1.png", "Graphics/Space/space4.png", "Graphics/Space/space0.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.first);
        EXPECT_TRUE(std::filesystem::is_regular_file(at(row.first)));
        EXPECT_TRUE(std::filesystem::is_regular_file(at(row.last)));
        EXPECT_FALSE(testsupport::exists(at(row.absent)));
    }
}

TEST(DemoDataFiles, FontsAreTheDejaVuFontsWithTheirCopyright)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Font/gui.ttf", "DejaVuSans.ttf"},
        {"Font/sans.ttf", "DejaVuSans.ttf"},
        {"Font/mono.ttf", "DejaVuSansMono.ttf"},
        {"Font/serif.ttf", "DejaVuSerif.ttf"},
    };
    // Two of the copies, gui.ttf and sans.ttf, come from the same original, so they are expected
    // to be identical to each other as well.
    for (const auto& [copy, original] : rows) {
        SCOPED_TRACE(copy);
        const std::string bytes = readBytes(at(copy));
        // Two empty strings would compare equal below, so the copy must first be shown to hold
        // something.
        EXPECT_FALSE(bytes.empty());
        // The comparison sits inside EXPECT_TRUE because EXPECT_EQ would print both fonts' bytes
        // when they differ.
        EXPECT_TRUE(bytes == readBytes(dejavu + original));
    }
    EXPECT_EQ(readBytes(at("Font/DejaVu-copyright.txt")), readBytes("/usr/share/doc/fonts-dejavu-core/copyright"));
}

// Nothing but the listed files, the listing, and none of the files that
// belong to the installation or to the client.
TEST(DemoDataFiles, FolderHoldsExactlyTheListedFiles)
{
    // The listing lies in the folder as well, though neither table of expected files names it.
    std::set<std::string> expected = {DemoData::listingFile};
    for (const demodatatest::ExpectedPicture& row : demodatatest::expectedPictures())
        expected.insert(row.path);
    for (const std::string& file : demodatatest::expectedOtherFiles())
        expected.insert(file);
    const std::set<std::string> found = filesBelow(generatedFolder());
    // The numbered files beyond the first, checked by their own test.
    std::set<std::string> listedOnly;
    // Leaves the expected names that were not found. The algorithm needs both ranges sorted, which
    // std::set gives.
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                        std::inserter(listedOnly, listedOnly.begin()));
    // The message is built only when the expectation fails, and then the set has a first element,
    // so begin() is not dereferenced on an empty set.
    EXPECT_TRUE(listedOnly.empty()) << "missing: " << *listedOnly.begin();
    for (const std::string& file : found) {
        // Searching backwards from position 0 can match only at the start, which makes each rfind
        // a test for a prefix.
        const bool numbered = file.rfind("Graphics/Hulls/", 0) == 0 || file.rfind("Graphics/Drives/", 0) == 0
                              || file.rfind("Graphics/Portraits/", 0) == 0 || file.rfind("Graphics/Space/", 0) == 0;
        EXPECT_TRUE(expected.count(file) != 0 || numbered) << "unexpected: " << file;
    }
    for (const char* absent : {"Services.ini", "version", "CVAPatcher", "Configuration", "Log", "Sound", "Music"})
        EXPECT_FALSE(testsupport::exists(at(absent))) << absent;
}

TEST(DemoDataFiles, ListingNamesEveryFileWritten)
{
    const std::string listing = readBytes(at(DemoData::listingFile));
    const std::set<std::string> found = filesBelow(generatedFolder());
    // The heading is 15 characters long with its line break, so the stream starts at the first
    // path. From there on each line must be a path: a blank line or a second heading would enter
    // the set and fail the comparison.
    std::istringstream lines(listing.substr(listing.find("Files written:\n") + 15));
    std::set<std::string> listed;
    for (std::string line; std::getline(lines, line);)
        listed.insert(line);
    std::set<std::string> expected = found;
    // The listing does not name itself, so it is taken out of what was found on disk.
    expected.erase(DemoData::listingFile);
    EXPECT_EQ(listed, expected);
}

TEST(DemoDataFiles, BitmapFontHoldsOneGlyphPerCharacter)
{
    sf::Image strip;
    ASSERT_TRUE(strip.loadFromFile(at("Graphics/UI/text_strip.png")));
    // Frames are square, so the strip's width is also the height of one glyph.
    const unsigned size = strip.getSize().x;
    // Frame f lies f frames above the bottom; it holds character f + 31.
    const auto inked = [&](int frame) {
        unsigned count = 0;
        // With 8 pixel frames, 'A' (65) is frame 34 and starts 272 rows above the bottom edge.
        // Frame 1, the space, is the lowest one.
        const unsigned top = strip.getSize().y - static_cast<unsigned>(frame) * size;
        for (unsigned y = top; y < top + size; ++y)
            for (unsigned x = 0; x < size; ++x)
                count += strip.getPixel(x, y).a > 128;
        return count;
    };
    // Character '~' is 126, so 95 frames are needed. This must come before the calls of inked:
    // with fewer frames the unsigned subtraction for the top row could wrap around.
    ASSERT_GE(strip.getSize().y / size, static_cast<unsigned>('~' - 31));
    EXPECT_EQ(inked(' ' - 31), 0u);
    for (char c : std::string("AZaz09#~")) {
        SCOPED_TRACE(c);
        EXPECT_GT(inked(c - 31), 3u);
    }
    // A bar has more ink than a dot. A strip with the same mark in each frame would pass the
    // checks above but not this one.
    EXPECT_GT(inked('|' - 31), inked('.' - 31));
}

TEST(DemoDataFiles, CursorFrameOneIsAnArrowOnClearGround)
{
    sf::Image strip;
    ASSERT_TRUE(strip.loadFromFile(at("Graphics/UI/cursor_strip.png")));
    // Frame 1 is the lowest, so its top row lies one frame height, 32 pixels, above the bottom
    // edge. The points below are given relative to that row.
    const unsigned top = strip.getSize().y - 32;
    EXPECT_GT(strip.getPixel(0, top + 1).a, 0) << "the tip at the top left";
    EXPECT_EQ(strip.getPixel(3, top + 12), sf::Color(250, 250, 250)) << "a white body";
    EXPECT_EQ(strip.getPixel(31, top + 31).a, 0) << "clear around it";
    EXPECT_EQ(strip.getPixel(28, top + 2).a, 0);
}

// The colours inside the border of frame n (1 the lowest) of a strip, or of
// a single picture for frame size 0.
std::set<std::uint32_t> coloursWithin(const sf::Image& image, unsigned frameSize, unsigned n)
{
    const unsigned width = image.getSize().x;
    const unsigned height = frameSize > 0 ? frameSize : image.getSize().y;
    // Frames are counted from the bottom: in a strip 384 high with 32 pixel frames, frame 2 starts
    // at row 320. The caller must make sure that the strip holds n frames, or the unsigned result
    // wraps. For frame size 0, n is not used.
    const unsigned top = frameSize > 0 ? image.getSize().y - n * frameSize : 0;
    std::set<std::uint32_t> colours;
    // Both loops leave out one pixel on each side, so a 32 pixel frame is read as 30 by 30. Adding
    // 1 on the left instead of subtracting on the right keeps the unsigned bounds from wrapping.
    for (unsigned y = top + 1; y + 1 < top + height; ++y)
        for (unsigned x = 1; x + 1 < width; ++x)
            colours.insert(image.getPixel(x, y).toInteger());
    return colours;
}

std::set<std::uint32_t> coloursWithinPicture(const sf::Image& image) { return coloursWithin(image, 0, 1); }

// The older interface's panels and window frames are backgrounds of texts:
// one flat colour within a border, and dark. Ships, planets and icons keep
// their frame numbers.
TEST(DemoDataFiles, BackgroundsArePlainAndTheRestNumbered)
{
    struct Row {
        const char* path;
        unsigned frameSize;
        bool plain;
    };
    // Frame size 0 reads the picture as a whole. That includes panel3_strip.png, which at 32 by 90
    // is no stack of square frames despite its name.
    const Row rows[] = {
        {"Graphics/UI/frame_big_strip.png", 32, true},   {"Graphics/UI/frame_small_strip.png", 16, true},
        {"Graphics/UI/slot_strip.png", 32, true},        {"Graphics/UI/panel4.png", 0, true},
        {"Graphics/UI/panel8.png", 0, true},             {"Graphics/UI/panel3_strip.png", 0, true},
        {"Graphics/UI/scanner.png", 0, true},            {"Graphics/Hulls/hull1.png", 64, false},
        {"Graphics/Structures/planet_strip.png", 128, false}, {"Graphics/UI/object_strip.png", 32, false},
        {"Graphics/UI/bufs_big_strip.png", 32, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile(at(row.path)));
        for (unsigned n : {1u, 2u, 12u}) {
            // Frame 1 is checked in each picture, the others only where the strip reaches them:
            // frame 12 of a 64 pixel strip needs 768 rows. This check keeps the precondition of
            // coloursWithin.
            if (n > 1 && (row.frameSize == 0 || image.getSize().y < n * row.frameSize))
                continue;
            SCOPED_TRACE(n);
            const std::set<std::uint32_t> colours = coloursWithin(image, row.frameSize, n);
            if (!row.plain) {
                EXPECT_GT(colours.size(), 1u) << "a number drawn";
                continue;
            }
            // An assertion, because the next line takes the first colour as the fill. With exactly
            // one colour in the set, that is the whole inside of the frame.
            ASSERT_EQ(colours.size(), 1u) << "no number";
            const sf::Color fill(*colours.begin());
            // The three channels are added as int, so the sum does not wrap at 255. The limit is
            // 288, an average below 96 for each channel.
            EXPECT_LT(fill.r + fill.g + fill.b, 3 * 96) << "dark under light texts";
        }
    }
}

// The quick reference names the client's default keys, one control a row,
// drawn as text rather than a numbered frame.
TEST(DemoDataFiles, QuickReferenceNamesTheDefaultKeys)
{
    const std::vector<std::pair<std::string, std::string>> rows = DemoData::quickReferenceRows();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Forward", "W / Up"},
        {"Backward", "S / Down"},
        {"Turn left", "A / Left"},
        {"Turn right", "D / Right"},
        {"Actions 1 to 10", "1 .. 0"},
        {"Actions 11 to 20", "Numpad1 .. Numpad0"},
        {"Open the chat line", "Return"},
        {"Chat height", "Insert"},
        {"Show or hide the panel", "Tab"},
        {"Select yourself", "F1"},
        {"Select group member 1 to 10", "F2 .. F11"},
    };
    // The whole list is compared, so a changed key, a changed label or a different order of the
    // rows fails here.
    EXPECT_EQ(rows, expected);

    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(at("Graphics/UI/quickref.png")));
    DemoData::Picture frame;
    frame.width = static_cast<int>(picture.getSize().x);
    frame.height = static_cast<int>(picture.getSize().y);
    frame.art = DemoData::Art::Frames;
    sf::Image plain;
    // Draws a numbered frame of the same size in memory, as the measure for the colour count
    // below. Equal sizes keep the comparison fair.
    DemoData::drawPicture(frame, {}, plain);
    // A numbered frame holds a fill, a border and its digits; smoothed text
    // brings many shades, across the rows of the page.
    EXPECT_GT(coloursWithinPicture(picture).size(), 5 * coloursWithinPicture(plain).size());
    const auto inkedRows = [&picture](unsigned top, unsigned bottom) {
        unsigned count = 0;
        // A pixel counts as light when its red channel is above 200. The bottom row itself is not
        // included.
        for (unsigned y = top; y < bottom; ++y)
            for (unsigned x = 0; x < picture.getSize().x; ++x)
                count += picture.getPixel(x, y).r > 200;
        return count;
    };
    const unsigned height = picture.getSize().y;
    // For the 480 rows of this picture the three bands are 8 to 79, 160 to 239 and 360 to 471.
    // Text missing from any one of them fails, even if the rest of the page is full.
    EXPECT_GT(inkedRows(8, height / 6), 50u) << "the title";
    EXPECT_GT(inkedRows(height / 3, height / 2), 200u) << "the first rows";
    EXPECT_GT(inkedRows(height * 3 / 4, height - 8), 200u) << "the last rows";
}

// --- The client's lookups and readers ---------------------------------------------------------

class DemoDataClientReads : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lookups get the shared generated folder and, for data, a temporary folder of this
        // test's own, so what they find has to come from the generator.
        setWorkingDirectories(generatedFolder(), data_.path());
        // The setting belongs to the process and not to the fixture, so it is set before each test
        // rather than left as an earlier one had it.
        CVAClient::Settings::client::modding.set(false);
    }
    testsupport::TempFolder data_{"corvessa_demo_data_d"};
};

TEST_F(DemoDataClientReads, EveryStartupImageIsFound)
{
    using StartupAssets::ImageKind;
    // The text and splash images are defined apart from the table, so they are put in front of it
    // to go through the same checks.
    std::vector<StartupAssets::ImageDefinition> rows = {StartupAssets::textImage, StartupAssets::splashImage};
    rows.insert(rows.end(), std::begin(StartupAssets::imageTable), std::end(StartupAssets::imageTable));
    for (const StartupAssets::ImageDefinition& row : rows) {
        SCOPED_TRACE(row.name);
        switch (row.kind) {
        case ImageKind::Single:
        case ImageKind::Strip: {
            CVAClient::AssetImageSingle single;
            CVAClient::AssetImageStrip strip;
            // The cast gives both branches the common base type; without it the conditional could
            // not join the two unrelated derived types. Both kinds are then looked up through the
            // same calls.
            CVAClient::AssetImage& image = row.kind == ImageKind::Single ? static_cast<CVAClient::AssetImage&>(single)
                                                                         : strip;
            image.setFileName(row.fileName);
            image.setFilePath(row.folder);
            EXPECT_FALSE(image.findFile().empty());
            break;
        }
        case ImageKind::Collection: {
            CVAClient::AssetImageCollection collection;
            // A strip type of 1 marks a collection whose numbered files are themselves strips, so
            // this must be set before the search.
            collection.setStripType(row.stripType == 1);
            collection.setFileName(row.fileName);
            collection.setFilePath(row.folder);
            const auto files = collection.findFiles();
            EXPECT_EQ(files.size(), 4u);
            EXPECT_EQ(files.count(0), 1u) << "number 1 is key 0";
            break;
        }
        case ImageKind::Hulls: {
            CVAClient::AssetImageHulls hulls;
            hulls.setFileName(row.fileName);
            hulls.setFilePath(row.folder);
            EXPECT_EQ(hulls.findFiles().size(), 8u);
            break;
        }
        case ImageKind::Tileset: {
            // The tileset is given neither name nor folder. The one key expected, "star", belongs
            // to Graphics/Tiles/star_strip.png.
            CVAClient::AssetImageTileset tileset;
            const auto files = tileset.findFiles();
            EXPECT_EQ(files.size(), 1u);
            EXPECT_EQ(files.count("star"), 1u);
            break;
        }
        }
    }
}

TEST_F(DemoDataClientReads, FontsShadersAndLoreAreFound)
{
    for (const auto& font : StartupAssets::fontTable) {
        SCOPED_TRACE(font[1]);
        CVAClient::AssetTextFont asset;
        asset.setFileName(font[1]);
        const std::string path = asset.findFile();
        ASSERT_FALSE(path.empty());
        // Finding the file is not enough: loading it shows that SFML can read it as a font.
        sf::Font loaded;
        EXPECT_TRUE(loaded.loadFromFile(path));
    }
    for (const char* name : StartupAssets::shaderTable) {
        SCOPED_TRACE(name);
        CVAClient::AssetTextShader shader;
        shader.setFileName(name);
        EXPECT_FALSE(shader.findFileFragment().empty());
        // Both sides are truth values. For the point light the right side is false, so a vertex
        // file must be found; for each other shader it is true, so none may be.
        EXPECT_EQ(shader.findFileVertex().empty(), std::string(name) != StartupAssets::pointLightShader);
        EXPECT_TRUE(shader.findFileGeometry().empty());
    }
    CVAClient::AssetTextLore lore;
    lore.setFileName(StartupAssets::loreFile);
    lore.load();
    EXPECT_EQ(lore.lores.size(), 2u);
    EXPECT_EQ(lore.get(1).title, "Demo beacon");
    EXPECT_EQ(lore.get(2).trigger, CVAClient::AssetTextLore::Auto);
}

TEST_F(DemoDataClientReads, DescriptionTablesHaveKeyAndTextRows)
{
    for (const char* file : {"Data/ActionDesc.tsv", "Data/SkillDesc.tsv", "Data/StatDesc.tsv"}) {
        SCOPED_TRACE(file);
        const DelimitedRows rows = readTsvFile(at(file));
        // The minimum keeps the loop below from passing on an empty table. Each row must then have
        // exactly two columns, the key and its text.
        EXPECT_GE(rows.size(), 3u);
        for (const auto& row : rows)
            EXPECT_EQ(row.size(), 2u);
    }
}

TEST_F(DemoDataClientReads, ColourThemesAndChatFiltersRead)
{
    Trellum::IniFile themesFile;
    ASSERT_TRUE(themesFile.load(CVAClient::colorThemesPath()));
    std::vector<CVAClient::GuiColorTheme> themes;
    CVAClient::appendColorThemes(themesFile, themes);
    // Entry 0 is not from the file, so the file's themes start at index 1, in their order there.
    // The assertion guards the indexing below.
    ASSERT_EQ(themes.size(), 3u) << "the current colours and two themes";
    EXPECT_EQ(themes[1].id, "demoDusk");
    EXPECT_EQ(themes[2].title, "Demo Moss");
    EXPECT_EQ(themes[1].active, sf::Color(255, 170, 60, 255));
    // Half of 255 is 127.5, and the fraction is dropped rather than rounded up.
    EXPECT_EQ(themes[2].selected.a, 127) << "alpha 0.50";

    std::vector<CVAClient::ChatFilterEntry> filters = CVAClient::readChatFilterFile(CVAClient::chatFilterFilePath());
    ASSERT_EQ(filters.size(), 2u);
    for (CVAClient::ChatFilterEntry& filter : filters) {
        EXPECT_FALSE(filter.enabled()) << "every filter starts off";
        // The filters are turned on so that the matches below are asked of active ones.
        filter.setEnabled(true);
    }
    const auto byName = [&](const std::string& name) {
        return *std::find_if(filters.begin(), filters.end(), [&](const auto& f) { return f.name() == name; });
    };
    // Each filter is tried with a line it must catch and one it must let through. The second sales
    // line also speaks of a shield, so that word alone must not trigger the filter.
    EXPECT_TRUE(byName("Hide sales").matches("WTS shield booster", CVAClient::ChatFilterEntry::Text));
    EXPECT_FALSE(byName("Hide sales").matches("who sells a shield?", CVAClient::ChatFilterEntry::Text));
    EXPECT_TRUE(byName("Hide shouting").matches("EVERYBODY LISTEN!", CVAClient::ChatFilterEntry::Local));
    EXPECT_FALSE(byName("Hide shouting").matches("quiet words here", CVAClient::ChatFilterEntry::Local));
}

} // namespace

TEST_F(DemoDataClientReads, TheClientChangeLogHasAPatchWithItsChanges)
{
    // The change log is built without a path, from the current directory. That directory is shared
    // by the whole process, so it is put back before anything is checked.
    const std::string saved = getCurrentWorkingDirectory();
    setCurrentWorkingDirectory(generatedFolder());
    const std::string text = CVAClient::buildClientChangelog();
    setCurrentWorkingDirectory(saved);
    // A match at position 0 means that the text begins with this patch and its first change; the
    // second expectation may match anywhere.
    EXPECT_EQ(text.rfind("+ Patch: 41\n  + Client: 0.5.35\n    - ", 0), 0u) << text;
    EXPECT_NE(text.find("  - Made for the demo folder, not a real release\n"), std::string::npos) << text;
}

// The help window's library: the folder, since no archive is there; the
// welcome page first, the topics in a folder that opens expanded, the
// picture beside them left out.
TEST_F(DemoDataClientReads, HelpLibraryHoldsTheWelcomePageAndTwoTopics)
{
    // The client's current directory is its program folder.
    struct CurrentFolder {
        // The member initialiser runs before the constructor's body, so the old directory is saved
        // before it changes. The destructor puts it back even when a failed assertion leaves the
        // test early.
        std::string previous = getCurrentWorkingDirectory();
        CurrentFolder() { setCurrentWorkingDirectory(generatedFolder()); }
        ~CurrentFolder() { setCurrentWorkingDirectory(previous); }
    } current;
    // With no archive at the bundle's path, the pages can come only from the folder, which is the
    // case this test is about.
    EXPECT_FALSE(testsupport::exists(CVAClient::HelpLibrary::bundlePath()));
    EXPECT_EQ(CVAClient::HelpLibrary::directoryPath(), generatedFolder() + "/Data/HelpPlain");
    const std::vector<CVAClient::HelpLibrary::Entry> tree =
        CVAClient::HelpLibrary::readDirectoryTree(CVAClient::HelpLibrary::directoryPath());
    ASSERT_EQ(tree.size(), 2u);
    // The label is the file name without its leading number and its extension: "0.Welcome.txt"
    // becomes "Welcome". In the same way "1.+.Topics" becomes "Topics", and its plus sign makes it
    // open expanded.
    EXPECT_EQ(tree[0].label, "Welcome");
    EXPECT_FALSE(tree[0].folder);
    // The last 13 characters are the length of "0.Welcome.txt". The part before them depends on
    // the temporary folder.
    EXPECT_EQ(tree[0].filePath.substr(tree[0].filePath.size() - 13), "0.Welcome.txt");
    EXPECT_EQ(tree[1].label, "Topics");
    EXPECT_TRUE(tree[1].folder);
    EXPECT_EQ(tree[1].expand, CVAClient::HelpLibrary::Expand::Expanded);
    std::vector<std::string> topics;
    for (const CVAClient::HelpLibrary::Entry& entry : tree[1].children)
        topics.push_back(entry.label);
    // Flying comes before Chat because the numbers in the file names decide, not the alphabet.
    // Screen.png lies in the same folder and must not appear as a topic.
    EXPECT_EQ(topics, (std::vector<std::string>{"Flying", "Chat"}));

    const std::string welcome = CVAClient::HelpLibrary::readPage(tree[0]);
    // A page that cannot be read also comes back as text, so a non-empty result proves nothing and
    // isErrorPage has to be asked.
    EXPECT_FALSE(CVAClient::HelpLibrary::isErrorPage(welcome));
    EXPECT_EQ(welcome.rfind("Welcome to Corvessa\n", 0), 0u);
    // Its links name the topics by their labels.
    EXPECT_NE(welcome.find("[&hTopics/Flying]"), std::string::npos);
    EXPECT_NE(welcome.find("[&hTopics/Chat]"), std::string::npos);
    for (const CVAClient::HelpLibrary::Entry& entry : tree[1].children)
        EXPECT_FALSE(CVAClient::HelpLibrary::isErrorPage(CVAClient::HelpLibrary::readPage(entry))) << entry.label;
}
