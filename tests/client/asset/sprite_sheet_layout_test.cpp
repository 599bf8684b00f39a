// Sprite-sheet layout without a display: how images are cut into pages, the
// frame-rectangle rule, the maximum texture size and the failure paths that
// need no texture.

#include "client/asset/sprite_sheet.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "support/client_log_capture.h"
#include "support/temp_folder.h"
#include "client/asset/picture_bytes.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::CapturedLine;
using testsupport::ClientLogCapture;

// --- Page planning ---------------------------------------------------------------

struct LayoutRow {
    // The first four numbers go into planSheetLayout and the rest are what it must answer. Frames
    // are squares of frameSize stacked in the image, so 64 x 12800 at 64 holds 12800 / 64 = 200 of
    // them.
    int width, height, frameSize, maxSize;
    bool valid, onePage;
    int framesPerColumn, framesPerPage, frameCount, pageCount, pageWidth, lastPageWidth, pageHeight;
};

// googletest prints a failing row through this operator; without it the row would appear as raw
// bytes. It stands in the same namespace as the type so that the lookup finds it.
std::ostream& operator<<(std::ostream& out, const LayoutRow& row)
{
    return out << row.width << "x" << row.height << " fs " << row.frameSize << " max " << row.maxSize;
}

class SheetLayoutTable : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(SheetLayoutTable, CutsTheImageIntoPages)
{
    const LayoutRow& row = GetParam();
    const SheetLayout layout = planSheetLayout(row.width, row.height, row.frameSize, row.maxSize);
    // An ASSERT rather than an EXPECT: when the validity itself is wrong, the remaining numbers
    // mean nothing and the row stops here.
    ASSERT_EQ(layout.valid, row.valid);
    // For an invalid layout only the flag is compared, so the zeros that fill those rows are not a
    // promise about the other fields.
    if (!row.valid)
        return;
    EXPECT_EQ(layout.onePage, row.onePage);
    EXPECT_EQ(layout.framesPerColumn, row.framesPerColumn);
    EXPECT_EQ(layout.framesPerPage, row.framesPerPage);
    EXPECT_EQ(layout.frameCount, row.frameCount);
    EXPECT_EQ(layout.pageCount, row.pageCount);
    EXPECT_EQ(layout.pageWidth, row.pageWidth);
    EXPECT_EQ(layout.lastPageWidth, row.lastPageWidth);
    EXPECT_EQ(layout.pageHeight, row.pageHeight);
}

// For 64 x 12800 at 512, a column holds 512 / 64 = 8 frames and a page 8 * 8 = 64. 200 frames
// therefore need four pages, and the last one keeps 200 - 192 = 8 frames, a single column 64 wide.
// At 4096 a column holds 64, so 200 frames take three full columns and 8 frames of a fourth, which
// trims the page to 4 * 64 = 256. With 48 px frames, 512 / 48 gives 10 per column, and 100 frames
// on the last page make it 480 wide.
INSTANTIATE_TEST_SUITE_P(
    Images, SheetLayoutTable,
    ::testing::Values(
        // 200 frames of 64 px: one trimmed page at 4096, four pages at 512.
        LayoutRow{64, 12800, 64, 4096, true, false, 64, 4096, 200, 1, 4096, 256, 4096},
        LayoutRow{64, 12800, 64, 512, true, false, 8, 64, 200, 4, 512, 64, 512},
        // A frame size that does not divide the maximum.
        LayoutRow{48, 9600, 48, 512, true, false, 10, 100, 200, 2, 512, 480, 512},
        // Lower than the maximum: the image is its own page, one column.
        LayoutRow{64, 256, 64, 512, true, true, 4, 4, 4, 1, 64, 64, 256},
        LayoutRow{300, 200, 200, 512, true, true, 1, 1, 1, 1, 300, 300, 200},
        // Rows above the last whole frame belong to no frame.
        LayoutRow{64, 660, 64, 512, true, false, 8, 64, 10, 1, 512, 128, 512},
        // 10 000 frames one pixel wide.
        LayoutRow{1, 10000, 1, 512, true, false, 512, 262144, 10000, 1, 512, 20, 512},
        // A frame larger than the maximum keeps one frame per page.
        LayoutRow{800, 1600, 800, 512, true, false, 1, 1, 2, 2, 512, 800, 512},
        // No whole frame, no frame size, no image.
        LayoutRow{64, 32, 64, 512, false, false, 0, 0, 0, 0, 0, 0, 0},
        LayoutRow{64, 256, 0, 512, false, false, 0, 0, 0, 0, 0, 0, 0},
        LayoutRow{64, 256, -8, 512, false, false, 0, 0, 0, 0, 0, 0, 0},
        LayoutRow{0, 0, 0, 512, false, false, 0, 0, 0, 0, 0, 0, 0}));

// --- The frame-rectangle rule ------------------------------------------------------

struct FrameRow {
    // The sheet text only labels the row in failure output. The frame number counts from 1 and the
    // numbers after it describe the grid, as the layout table above works them out. In the
    // expected values page and column count from 0, but row counts from 1 at the bottom of the
    // page.
    const char* sheet;
    int frame, framesPerPage, framesPerColumn, pageCount, frameSize, pageHeight;
    int page, column, row;
    sf::IntRect rect;
};

// Prints the label as text; the default byte dump would show only the address held in the pointer.
std::ostream& operator<<(std::ostream& out, const FrameRow& row)
{
    return out << row.sheet << " frame " << row.frame;
}

class FrameRectangleTable : public ::testing::TestWithParam<FrameRow> {};

TEST_P(FrameRectangleTable, LocatesTheFrame)
{
    const FrameRow& row = GetParam();
    // The location is worked out from plain numbers, so the rule can be tested without a sheet, an
    // image or a texture.
    const FrameLocation location = locateFrame(row.frame, row.framesPerPage, row.framesPerColumn, row.pageCount,
                                               row.frameSize, row.pageHeight);
    EXPECT_EQ(location.page, row.page);
    EXPECT_EQ(location.column, row.column);
    EXPECT_EQ(location.row, row.row);
    // The rectangle is in image coordinates, where y grows downwards while rows count upwards:
    // left is column * frameSize and top is pageHeight - row * frameSize.
    EXPECT_EQ(location.rect, row.rect);
}

constexpr const char* at4096 = "64px x200 at 4096";
constexpr const char* at512 = "64px x200 at 512";
constexpr const char* strip4 = "64px x4 one page";
constexpr const char* square = "plain square";

// Frame 200 at 4096 is index 199: 199 / 64 gives column 3 and the remainder 7 gives row 8, so left
// is 3 * 64 = 192 and top is 4096 - 8 * 64 = 3584. At 512 the same index lies on page 199 / 64 = 3
// with 7 left over, which is column 0, row 8, top 0. Frame 201 has 8 left over and opens column 1.
// The row without a grid has zero frames per page and per column, so nothing may be divided by
// them.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameRectangleTable,
    ::testing::Values(
        FrameRow{at4096, 1, 4096, 64, 1, 64, 4096, 0, 0, 1, {0, 4032, 64, 64}},
        FrameRow{at4096, 64, 4096, 64, 1, 64, 4096, 0, 0, 64, {0, 0, 64, 64}},
        FrameRow{at4096, 200, 4096, 64, 1, 64, 4096, 0, 3, 8, {192, 3584, 64, 64}},
        FrameRow{at512, 65, 64, 8, 4, 64, 512, 1, 0, 1, {0, 448, 64, 64}},
        FrameRow{at512, 72, 64, 8, 4, 64, 512, 1, 0, 8, {0, 0, 64, 64}},
        FrameRow{at512, 128, 64, 8, 4, 64, 512, 1, 7, 8, {448, 0, 64, 64}},
        FrameRow{at512, 200, 64, 8, 4, 64, 512, 3, 0, 8, {0, 0, 64, 64}},
        // Numbers below 1 or beyond the last page show frame 1; 201 still
        // lies on the last page.
        FrameRow{at512, 0, 64, 8, 4, 64, 512, 0, 0, 1, {0, 448, 64, 64}},
        FrameRow{at512, -5, 64, 8, 4, 64, 512, 0, 0, 1, {0, 448, 64, 64}},
        FrameRow{at512, 201, 64, 8, 4, 64, 512, 3, 1, 1, {64, 448, 64, 64}},
        FrameRow{at512, 1000000, 64, 8, 4, 64, 512, 0, 0, 1, {0, 448, 64, 64}},
        FrameRow{strip4, 3, 4, 4, 1, 64, 256, 0, 0, 3, {0, 64, 64, 64}},
        FrameRow{strip4, 5, 4, 4, 1, 64, 256, 0, 0, 1, {0, 192, 64, 64}},
        FrameRow{strip4, 201, 4, 4, 1, 64, 256, 0, 0, 1, {0, 192, 64, 64}},
        FrameRow{strip4, 0, 4, 4, 1, 64, 256, 0, 0, 1, {0, 192, 64, 64}},
        // One frame per column: frame 0 must not give column -1.
        FrameRow{square, 0, 1, 1, 1, 32, 32, 0, 0, 1, {0, 0, 32, 32}},
        FrameRow{square, -5, 1, 1, 1, 32, 32, 0, 0, 1, {0, 0, 32, 32}},
        FrameRow{square, 2, 1, 1, 1, 32, 32, 0, 0, 1, {0, 0, 32, 32}},
        // 48 px frames at 512: the column ends at the page's bottom edge.
        FrameRow{"48px at 512", 1, 100, 10, 2, 48, 512, 0, 0, 1, {0, 464, 48, 48}},
        FrameRow{"48px at 512", 10, 100, 10, 2, 48, 512, 0, 0, 10, {0, 32, 48, 48}},
        FrameRow{"48px at 512", 101, 100, 10, 2, 48, 512, 1, 0, 1, {0, 464, 48, 48}},
        // A sheet without a grid.
        FrameRow{"no grid", 7, 0, 0, 0, 0, 0, 0, 0, 1, {0, 0, 0, 0}}));

// --- Maximum texture size -----------------------------------------------------------

struct TextureSizeRow {
    // The setting, the card's limit and the size that must come out of the two, followed by the
    // one log line that tells which rule applied.
    std::uint32_t configured, card, used;
    int level;
    const char* line;
};

std::ostream& operator<<(std::ostream& out, const TextureSizeRow& row) { return out << row.configured; }

class MaxTextureSizeTable : public ::testing::TestWithParam<TextureSizeRow> {
protected:
    // The chosen size and the card query outlive a test, so both are put back here, which
    // googletest does even when the body stops early.
    void TearDown() override
    {
        resetMaxTextureSizeForTesting();
        setCardMaxTextureSizeQueryForTesting({});
    }
};

TEST_P(MaxTextureSizeTable, CorrectsAndLogsOnce)
{
    const TextureSizeRow& row = GetParam();
    ClientLogCapture capture;
    // The size is settled on the first request and then kept, so a size left from an earlier row
    // has to be dropped, and the query and the setting put in place, before getMaxTextureSize is
    // called.
    resetMaxTextureSizeForTesting();
    setCardMaxTextureSizeQueryForTesting([card = row.card] { return card; });
    CVAClient::Settings::video::maxTextureSize.set(row.configured);

    EXPECT_EQ(getMaxTextureSize(), row.used);
    const std::vector<CapturedLine> expected{{CVAClient::Log::LevelInfo, "Setting up max texture size..."},
                                             {row.level, row.line}};
    // The whole list is compared, so a second correction or a line in another order fails too.
    EXPECT_EQ(capture.lines(), expected);

    // Emptying the capture leaves only what the second request logs. It must log nothing and still
    // return the same size.
    capture.clear();
    EXPECT_EQ(getMaxTextureSize(), row.used);
    EXPECT_TRUE(capture.lines().empty());
    // The setting is shared by the whole program and TearDown does not touch it, so its default is
    // restored here.
    CVAClient::Settings::video::maxTextureSize.set(CVAClient::Settings::video::maxTextureSize.getDefault());
}

constexpr int warnLevel = CVAClient::Log::LevelWarning;
constexpr int infoLevel = CVAClient::Log::LevelInfo;

// One rule answers for each value. 100 is also no multiple of 64, yet only the minimum of 512 is
// reported, and 100000 is likewise cut to the card's 16384 without a word about multiples. 1000
// lies between 960 and 1024 and becomes 1024.
INSTANTIATE_TEST_SUITE_P(
    Settings, MaxTextureSizeTable,
    ::testing::Values(TextureSizeRow{100, 4096, 512, warnLevel, "Max texture size to small, using: 512"},
                      TextureSizeRow{0, 4096, 512, warnLevel, "Max texture size to small, using: 512"},
                      TextureSizeRow{1000, 4096, 1024, warnLevel, "Max texture size not a multiple of 64, using: 1024"},
                      TextureSizeRow{8192, 4096, 4096, warnLevel, "Max texture size to large, using: 4096"},
                      TextureSizeRow{100000, 16384, 16384, warnLevel, "Max texture size to large, using: 16384"},
                      TextureSizeRow{2048, 4096, 2048, infoLevel, "Max texture size is now: 2048"}));

// --- Sheets without pages and failures that need no texture ---------------------------

int drawsSeen = 0;
// Given to the sheets as their draw function, it counts calls and renders nothing, so no window is
// needed. A free function cannot reach the fixture, which is why the counter lives outside it.
void countDraw(const sf::Drawable&, const sf::RenderStates&, int) { ++drawsSeen; }

class SheetWithoutPages : public ::testing::Test {
protected:
    // The card query comes first because the requested 512 is judged against the card's limit, and
    // asking a real card would need a graphics context. The counter is shared by the tests, so it
    // starts again from zero.
    void SetUp() override
    {
        setCardMaxTextureSizeQueryForTesting([] { return 4096u; });
        setupMaxTextureSize(512);
        setSheetDrawFunction(&countDraw);
        drawsSeen = 0;
    }
    void TearDown() override
    {
        setSheetDrawFunction(nullptr);
        resetMaxTextureSizeForTesting();
        setCardMaxTextureSizeQueryForTesting({});
    }
    // googletest builds a new fixture for each test, so this sheet starts out with no pages.
    SpriteSheet sheet;
};

TEST_F(SheetWithoutPages, DrawsNothingAndSelectsNothing)
{
    const sf::Color red(255, 0, 0);
    // Each call asks for frame 1, a number that is valid on a filled sheet, so only the lack of
    // pages can stop the drawing. drawSized and drawScaledTinted also get 0, 0 where the other
    // scaled calls get 50, 50.
    sheet.draw(1, 2, 1);
    sheet.drawTinted(1, 2, 1, red);
    sheet.drawShadow(1, 2, 1);
    sheet.drawGhost(1, 2, 1);
    sheet.drawRotated(1, 2, 1, 45, red, 0, 0);
    sheet.drawRotatedGhost(1, 2, 1, 45, 0, 0);
    sheet.drawSized(1, 2, 0, 0, 1);
    sheet.drawScaled(1, 2, 50, 50, 1, red);
    sheet.drawScaledRotatedCentre(1, 2, 50, 50, 1, 10, red);
    sheet.drawScaledTinted(1, 2, 0, 0, 1, red);
    sheet.drawScaledRotated(1, 2, 50, 50, 1, 10, red);
    sheet.drawScaledRotatedInCell(1, 2, 50, 50, 1, 10);
    sheet.drawShaderTinted(1, 2, 1);
    sheet.drawStretched(1, 2, 30, 30, 1, red);
    sheet.drawTwoTone(1, 2, 1, red, red, 10, 0, 0);
    sheet.selectFrame(5);
    EXPECT_EQ(drawsSeen, 0);
    // selectFrame must leave the sprite without a texture, since there is no page to take one
    // from.
    EXPECT_EQ(sheet.sprite.getTexture(), nullptr);
    EXPECT_EQ(sheet.pageOf(1000), 0);
}

TEST_F(SheetWithoutPages, DegenerateImagesLeaveNoPages)
{
    struct Case {
        int width, height, frameSize;
    };
    // 32 / 64 leaves no whole frame, a frame size of 0 must not be divided by, and a negative one
    // must not yield a negative count.
    for (const Case& c : {Case{64, 32, 64}, Case{64, 256, 0}, Case{64, 256, -1}}) {
        SpriteSheet bad;
        bad.name = "Graphics/UI/bad.png";
        sf::Image image;
        image.create(static_cast<unsigned>(c.width), static_cast<unsigned>(c.height), sf::Color::Red);
        ::testing::internal::CaptureStdout();
        bad.buildPages(image, c.frameSize);
        // The text is compared exactly, so the failure is reported once, under the sheet's own
        // name, and nothing else is printed.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Failed to load [Graphics/UI/bad.png]\n");
        EXPECT_TRUE(bad.pages.empty());
        EXPECT_EQ(bad.frameCount, 0);
        // A sheet that failed to build must still accept draw calls; the count after the loop
        // shows that none of them drew.
        bad.draw(0, 0, 1);
    }
    // An image that was never created measures 0 by 0, so even a usable frame size of 8 finds
    // nothing to cut.
    sf::Image empty;
    ::testing::internal::CaptureStdout();
    sheet.buildPages(empty, 8);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Failed to load []\n");
    EXPECT_EQ(drawsSeen, 0);
}

TEST(SpriteSheetStripFile, UnreadableFileIsFatalWithTheProgramFolderHidden)
{
    testsupport::TempFolder program("sheet_program");
    // The temporary folder becomes the program folder, so the message has a known prefix to
    // replace with ~PWD~.
    setWorkingDirectories(program.path(), program.path());
    std::vector<std::string> messages;
    // The handler notes the error and returns, so the test carries on past it. Joining the three
    // arguments with bars lets one comparison check them all: here an empty source and no retry.
    CVAClient::setFatalErrorHandler([&](const std::string& message, const std::string& source, bool retry) {
        messages.push_back(message + "|" + source + "|" + (retry ? "retry" : "no retry"));
    });
    SpriteSheet sheet;
    sheet.loadStripFile(program / "Graphics/UI/missing.png", 8, true);
    // The handler holds a reference to the local vector, so it is removed before the vector goes
    // away, and ahead of the ASSERT below, which may leave the test early.
    CVAClient::setFatalErrorHandler({});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Failed to load image file: ~PWD~/Graphics/UI/missing.png||no retry");
    EXPECT_TRUE(sheet.pages.empty());
}

// A picture file that states more than the textures can take, whatever its
// name, is refused undecoded by the file loaders as by the assets: an empty
// sheet, and for a strip the fatal error of an unreadable file.
TEST(SpriteSheetStripFile, ADisguisedHugePictureIsRefusedUndecoded)
{
    testsupport::TempFolder program("sheet_program");
    setWorkingDirectories(program.path(), program.path());
    std::filesystem::create_directories(program / "Graphics/UI");
    // The name says PNG but the content is a TGA header. 23000 x 23000 is 529 million pixels, or
    // 2,116,000,000 bytes at four bytes each, were it ever decoded.
    testsupport::writeBytes(program / "Graphics/UI/huge.png", picturebytes::tgaHeader(23000, 23000));
    std::vector<std::string> messages;
    CVAClient::setFatalErrorHandler([&](const std::string& message, const std::string&, bool) {
        messages.push_back(message);
    });
    SpriteSheet strip;
    strip.loadStripFile(program / "Graphics/UI/huge.png", 8, true);
    ::testing::internal::CaptureStdout();
    // The output capture begins only after the strip was loaded, so what it holds comes from the
    // single image alone.
    SpriteSheet single;
    single.loadImageFile(program / "Graphics/UI/huge.png", true);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Searched for rather than compared whole, so other output may surround it. This line carries
    // the full path, unlike the fatal message, where the folder is hidden.
    EXPECT_NE(printed.find("Failed to load [" + (program / "Graphics/UI/huge.png") + "]\n"), std::string::npos);
    CVAClient::setFatalErrorHandler({});
    // Exactly one message: the strip raised it, and the single image, loaded while the handler was
    // still set, added none.
    EXPECT_EQ(messages, std::vector<std::string>{"Failed to load image file: ~PWD~/Graphics/UI/huge.png"});
    EXPECT_TRUE(strip.pages.empty());
    EXPECT_TRUE(single.pages.empty());
    EXPECT_EQ(single.texture, nullptr);
}

// --- Appending strips (page images only, no texture) ------------------------------------

TEST(SpriteSheetAppend, FillsBuildImagesRowByRowFromTheTopLeft)
{
    // These tests have no fixture, so each sets the card query and the page size itself and puts
    // both back at its end.
    setCardMaxTextureSizeQueryForTesting([] { return 4096u; });
    setupMaxTextureSize(512);
    SpriteSheet sheet;
    // Frames of 128 px at 512: four per row, four rows per page.
    sf::Image strip;
    strip.create(128, 128 * 3, sf::Color::Black);
    const sf::Color colours[3] = {sf::Color(10, 0, 0), sf::Color(20, 0, 0), sf::Color(30, 0, 0)};
    // Frame 1 is at the bottom of a strip. With a height of 384, frame index 0 fills y 256 to 383
    // and index 2 fills y 0 to 127, each in its own red so that its place on the page can be
    // recognised.
    for (unsigned frame = 0; frame < 3; ++frame)
        for (unsigned y = 0; y < 128; ++y)
            for (unsigned x = 0; x < 128; ++x)
                strip.setPixel(x, 128 * 3 - 128 * (frame + 1) + y, colours[frame]);

    // The return value is the frame size, taken from the strip's width.
    EXPECT_EQ(sheet.appendStrip(strip), 128);
    EXPECT_EQ(sheet.appendStrip(strip), 128);
    EXPECT_EQ(sheet.appendedFrames, 6);
    EXPECT_EQ(sheet.framesPerColumn, 4);
    EXPECT_EQ(sheet.framesPerPage, 16);
    // Column and row name the next free place, counted from 0: six frames at four per row fill row
    // 0 and two places of row 1.
    EXPECT_EQ(sheet.appendColumn, 2);
    EXPECT_EQ(sheet.appendRow, 1);
    ASSERT_EQ(sheet.buildImages.size(), 1u);
    const sf::Image& page = *sheet.buildImages[0];
    EXPECT_EQ(page.getSize(), sf::Vector2u(512, 512));
    // Places are 128 px wide, so x 10, 300 and 400 fall in columns 0, 2 and 3, and y 140 falls in
    // row 1.
    EXPECT_EQ(page.getPixel(10, 10), colours[0]);  // frame 1 of the first strip
    EXPECT_EQ(page.getPixel(300, 10), colours[2]); // its third frame
    EXPECT_EQ(page.getPixel(400, 10), colours[0]); // the second strip begins
    EXPECT_EQ(page.getPixel(10, 140), colours[1]); // and wraps to the next row
    // This point is in column 2 of row 2, which no frame has reached, so it shows the page's
    // opaque black background.
    EXPECT_EQ(page.getPixel(300, 300), sf::Color(0, 0, 0, 255));

    sf::Image flat;
    // 32 / 64 gives no whole frame, so nothing is added and 0 comes back. The frame size still
    // changes to 64, while the count of appended frames stays at 6.
    flat.create(64, 32, sf::Color::Red);
    EXPECT_EQ(sheet.appendStrip(flat), 0);
    EXPECT_EQ(sheet.frameSize, 64);
    EXPECT_EQ(sheet.appendedFrames, 6);
    resetMaxTextureSizeForTesting();
    setCardMaxTextureSizeQueryForTesting({});
}

TEST(SpriteSheetAppend, StartsANewPageWhenOneIsFull)
{
    setCardMaxTextureSizeQueryForTesting([] { return 4096u; });
    setupMaxTextureSize(512);
    SpriteSheet sheet;
    sf::Image strip;
    // Frames of 256 px at 512 fit two per row and four per page, so the fifth opens a second page
    // at column 0 and leaves column 1 of row 0 as the next place.
    strip.create(256, 256 * 5, sf::Color::Blue);
    sheet.appendStrip(strip);
    EXPECT_EQ(sheet.buildImages.size(), 2u);
    EXPECT_EQ(sheet.appendPage, 1);
    EXPECT_EQ(sheet.appendColumn, 1);
    EXPECT_EQ(sheet.appendRow, 0);
    EXPECT_EQ(sheet.buildImages[1]->getPixel(10, 10), sf::Color::Blue);
    resetMaxTextureSizeForTesting();
    setCardMaxTextureSizeQueryForTesting({});
}

} // namespace
