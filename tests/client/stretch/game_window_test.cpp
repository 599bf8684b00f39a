// The game window's rules through a back-end without a display: creation,
// re-creation after a resize, the full-screen switch with its fallbacks, the
// view window, the speed class and screenshots.

#include "client/config/dynamic_groups.h"
#include "client/config/settings_schema.h"
#include "client/world/game_core.h"
#include "client/world/map.h"
#include "client/world/starnet_ships.h"
#include "platform/debug_output.h"
#include "client/folders/working_directories.h"
#include "client/stretch/game_window.h"
#include "client/stretch/render_target.h"
#include "client/stretch/fake_window_backend.h"
#include "client/stretch/vudavir_evod.h"
#include "client/world/textlog.h"
#include "support/client_log_capture.h"
#include "support/temp_folder.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/WindowStyle.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace video = CVAClient::Settings::video;
using CVAClient::Configurator::setBorderless;
using CVAClient::Configurator::setFullscreen;

// The style expected of an ordinary window. Tests compare it whole with the style of a creation,
// so a lost or added flag shows.
constexpr std::uint32_t windowed = sf::Style::Titlebar | sf::Style::Resize | sf::Style::Close;

// Puts a fake back-end under the window code and gives the settings and globals known values
// before a test. These are process-wide, so a value left by one test would otherwise reach the
// next. A test may then change the fake (sizes that fail, reported modes, the window's size) and
// read back what the window code asked of it.
class GameWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The plain pointer is taken before the move, as the unique_ptr is empty afterwards. The
        // window code owns the fake from then on; the fixture just looks at it.
        auto backend = std::make_unique<FakeWindowBackend>();
        fake = backend.get();
        setWindowBackend(std::move(backend));
        // Smaller than the smallest window: an ordinary window made from these settings comes out
        // at 1024x768. Tests that need the configured size kept set a larger one.
        video::resolutionWidth.set(800);
        video::resolutionHeight.set(600);
        video::antialiasing.set(4);
        video::verticalSynchronization.set(true);
        setFullscreen(false);
        GameScreen::screenWidth = 1024;
        GameScreen::screenHeight = 704;
        set_text_log_width(textLogStartWidth);
        hudResetRequested = false;
        GameScreen::fullscreen = false;
        GameScreen::windowChanged = false;
        GameScreen::panelOffset = 0;
        playerTileX = 0;
        playerTileY = 0;
        // The newer interface's broadcasts announce themselves on the
        // debugger output.
        platform::setDebugCaptureHook([this](const std::string& text) {
            // rfind with position 0 can match at the very start and nowhere else, so this is a
            // test for a prefix; whatever follows it in the text is ignored.
            if (text.rfind("Gui::Event::doWindowResize()", 0) == 0) {
                ++resizeBroadcasts;
                // Keeps how often the window had been closed when the broadcast came, which lets a
                // test check the order of the two.
                closesAtResizeBroadcast = fake->closes;
            } else if (text.rfind("Gui::Event::doWindowMode()", 0) == 0) {
                ++modeBroadcasts;
            }
        });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it has to go before the fixture does; debug
        // output after that would reach a dead object.
        platform::setDebugCaptureHook(nullptr);
        setWindowBackend(nullptr);
        setFullscreen(false);
        video::resolutionWidth.set(video::resolutionWidth.getDefault());
        video::resolutionHeight.set(video::resolutionHeight.getDefault());
        video::antialiasing.set(video::antialiasing.getDefault());
    }

    FakeWindowBackend* fake = nullptr;
    int resizeBroadcasts = 0;
    // -1 is no possible count of closes, so a broadcast that never came can't pass for one that
    // came in time.
    int closesAtResizeBroadcast = -1;
    int modeBroadcasts = 0;
};

// --- Creation ------------------------------------------------------------------------

enum class Mode { Windowed, Borderless, Fullscreen };

// One case of creation: the mode and configured size go in, the rest is what must come out. The
// position isn't compared for full screen.
struct CreationRow {
    const char* name;
    Mode mode;
    unsigned configuredWidth, configuredHeight;
    unsigned width, height;
    std::uint32_t style;
    sf::Vector2i position;
    int screenWidth, screenHeight;
};

// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const CreationRow& row) { return out << row.name; }

class GameWindowCreation : public GameWindow, public ::testing::WithParamInterface<CreationRow> {};

TEST_P(GameWindowCreation, OpensTheConfiguredWindow)
{
    const CreationRow& row = GetParam();
    // SetUp has already run, so the row's size replaces the 800x600 set there.
    video::resolutionWidth.set(row.configuredWidth);
    video::resolutionHeight.set(row.configuredHeight);
    if (row.mode == Mode::Borderless)
        setBorderless(true);
    if (row.mode == Mode::Fullscreen)
        setFullscreen(true);

    ASSERT_TRUE(create_game_window());
    ASSERT_EQ(fake->creations.size(), 1u);
    const FakeWindowBackend::Creation& made = fake->creations[0];
    EXPECT_EQ(made.mode, sf::VideoMode(row.width, row.height, 24));
    EXPECT_EQ(made.title, "Corvessa Beta 0.5");
    EXPECT_EQ(made.style, row.style);
    EXPECT_EQ(made.settings.depthBits, 0u);
    EXPECT_EQ(made.settings.stencilBits, 0u);
    // The 4 is the antialiasing setting from SetUp. The version, attributes and sRGB flag expected
    // below are the defaults of sf::ContextSettings.
    EXPECT_EQ(made.settings.antialiasingLevel, 4u);
    EXPECT_EQ(made.settings.majorVersion, 1u);
    EXPECT_EQ(made.settings.minorVersion, 1u);
    EXPECT_EQ(made.settings.attributeFlags, sf::ContextSettings::Default);
    EXPECT_FALSE(made.settings.sRgbCapable);
    if (row.mode != Mode::Fullscreen) {
        EXPECT_EQ(fake->windowPosition, row.position);
    }
    // The limit of 60 is set even though vertical synchronization is on as well.
    EXPECT_EQ(fake->framerateLimit, 60u);
    EXPECT_TRUE(fake->verticalSync);
    EXPECT_FALSE(fake->cursorVisible);
    EXPECT_EQ(fake->icons, 1);
    EXPECT_EQ(GameScreen::screenWidth, row.screenWidth);
    EXPECT_EQ(GameScreen::screenHeight, row.screenHeight);
    // The padded size is 128 more than the screen in both directions, so 1024x768 gives 1152x896.
    // The text log is 274 narrower than the screen: 1024 - 274 = 750.
    EXPECT_EQ(GameScreen::paddedWidth, row.screenWidth + 128);
    EXPECT_EQ(GameScreen::paddedHeight, row.screenHeight + 128);
    EXPECT_EQ(text_log_width, row.screenWidth - 274);
    EXPECT_EQ(GameScreen::fullscreen, row.mode == Mode::Fullscreen);
    // The render textures are made at the saved size, which is the window's.
    ASSERT_EQ(fake->renderTextureSizes.size(), 1u);
    EXPECT_EQ(fake->renderTextureSizes[0], sf::Vector2u(row.width, row.height));
    // The fixture resets full screen but makes no call for borderless, so a test that turns it on
    // turns it off again.
    setBorderless(false);
}

// The positions follow from the fake's desktop of 1280x1024. A window of 1024x768 is centred at
// (1280 - 1024) / 2 = 128 and (1024 - 768) / 2 = 128, one of 1100x800 at 90 and 112. For 1600x1200
// the same sum gives -160 and -88, and the expected position is 0 in both directions, which keeps
// the title bar's corner on the desktop.
INSTANTIATE_TEST_SUITE_P(
    Modes, GameWindowCreation,
    ::testing::Values(CreationRow{"SmallRaisedAndCentred", Mode::Windowed, 800, 600, 1024, 768, windowed,
                                  {128, 128}, 1024, 768},
                      CreationRow{"LargerKeptAndCentred", Mode::Windowed, 1100, 800, 1100, 800, windowed, {90, 112},
                                  1100, 800},
                      CreationRow{"WiderThanTheDesktopAtTheEdge", Mode::Windowed, 1600, 1200, 1600, 1200, windowed,
                                  {0, 0}, 1600, 1200},
                      CreationRow{"BorderlessTakesTheDesktop", Mode::Borderless, 800, 600, 1280, 1024,
                                  sf::Style::None, {0, 0}, 1280, 1024},
                      CreationRow{"FullscreenAtTheConfiguredSize", Mode::Fullscreen, 1024, 768, 1024, 768,
                                  sf::Style::Fullscreen, {0, 0}, 1024, 768}),
    [](const ::testing::TestParamInfo<CreationRow>& info) { return std::string(info.param.name); });

TEST_F(GameWindow, CreationThatFailsReturnsFalse)
{
    fake->everyCreationFails = true;
    EXPECT_FALSE(create_game_window());
    EXPECT_EQ(windowTarget, nullptr);
}

// Sizes are unsigned in the settings but int in GameScreen. 4294967295 is the largest 32-bit value
// and 2147483648 is one more than a signed int holds. Both must be refused before the back-end is
// asked for a window, hence the empty list of creations.
TEST_F(GameWindow, SizesBeyondASigned32BitSizeFail)
{
    video::resolutionWidth.set(4294967295u);
    EXPECT_FALSE(create_game_window());
    EXPECT_TRUE(fake->creations.empty());
    // The width is made valid again so that the height alone causes the second failure.
    video::resolutionWidth.set(1024);
    video::resolutionHeight.set(2147483648u);
    EXPECT_FALSE(create_game_window());
    EXPECT_TRUE(fake->creations.empty());
}

// --- Re-creation after a resize ----------------------------------------------------------

struct ResizeRow {
    // The size the player dragged the window to, then the size the new window must have.
    unsigned width, height;
    unsigned madeWidth, madeHeight;
};

class GameWindowResize : public GameWindow, public ::testing::WithParamInterface<ResizeRow> {};

TEST_P(GameWindowResize, RecreatesAtAnEvenSizeOfAtLeast1024x704)
{
    const ResizeRow& row = GetParam();
    ASSERT_TRUE(create_game_window());
    // Stands for the player's resize and move: the window code reads both back from the back-end
    // when it makes the window again.
    fake->windowSize = {row.width, row.height};
    fake->windowPosition = {40, 30};
    const int closesBefore = fake->closes;
    recreate_window();

    // The first creation is create_game_window's own, the second comes from the resize.
    ASSERT_EQ(fake->creations.size(), 2u);
    EXPECT_EQ(fake->creations[1].mode, sf::VideoMode(row.madeWidth, row.madeHeight, 24));
    EXPECT_EQ(fake->creations[1].style, windowed);
    // A window made again stays where the player had put it and isn't centred as at the first
    // creation.
    EXPECT_EQ(fake->windowPosition, sf::Vector2i(40, 30));
    EXPECT_EQ(resizeBroadcasts, 1);
    EXPECT_EQ(closesAtResizeBroadcast, closesBefore); // broadcast before the window closed
    EXPECT_EQ(GameScreen::screenWidth, static_cast<int>(row.madeWidth));
    EXPECT_EQ(GameScreen::screenHeight, static_cast<int>(row.madeHeight));
    EXPECT_EQ(text_log_width, static_cast<int>(row.madeWidth) - 274);
    EXPECT_TRUE(hudResetRequested);
    EXPECT_EQ(GameScreen::paddedWidth, static_cast<int>(row.madeWidth) + 128);
    EXPECT_TRUE(GameScreen::windowChanged);
    EXPECT_EQ(fake->renderTextureSizes.back(), sf::Vector2u(row.madeWidth, row.madeHeight));
    // The saved size is still that of the first creation, 800x600 raised to 1024x768, whatever
    // size the resize led to.
    EXPECT_EQ(GameScreen::savedWidth, 1024);
    EXPECT_EQ(GameScreen::savedHeight, 768);
}

// Odd sizes go up to the next even one: 1281x801 becomes 1282x802, 9999 becomes 10000. Anything
// below 1024x704 is raised to it, as 900x651 is. Note that the smallest height here is 704, while
// a first creation raises 600 to 768. Even sizes that are large enough stay as they are.
INSTANTIATE_TEST_SUITE_P(Sizes, GameWindowResize,
                         ::testing::Values(ResizeRow{900, 651, 1024, 704}, ResizeRow{1281, 801, 1282, 802},
                                           ResizeRow{1, 1, 1024, 704}, ResizeRow{9999, 9999, 10000, 10000},
                                           ResizeRow{1024, 768, 1024, 768}, ResizeRow{7680, 4320, 7680, 4320}));

TEST_F(GameWindow, BorderlessRecreationWritesTheDesktopSizeIntoTheSettings)
{
    setBorderless(true);
    ASSERT_TRUE(create_game_window());
    // Neither this size nor this position may survive: a borderless window covers the desktop from
    // its corner.
    fake->windowSize = {900, 700};
    fake->windowPosition = {40, 30};
    recreate_window();
    EXPECT_EQ(fake->creations.back().mode, sf::VideoMode(1280, 1024, 24));
    EXPECT_EQ(fake->creations.back().style, sf::Style::None);
    EXPECT_EQ(fake->windowPosition, sf::Vector2i(0, 0));
    // The settings held 800x600 until here, so these values can come from nothing but the
    // re-creation.
    EXPECT_EQ(video::resolutionWidth.get(), 1280u);
    EXPECT_EQ(video::resolutionHeight.get(), 1024u);
    EXPECT_EQ(GameScreen::screenWidth, 1280);
    setBorderless(false);
}

// --- Full screen ---------------------------------------------------------------------------

TEST_F(GameWindow, FullscreenFallsBackThroughTheReportedModes)
{
    testsupport::ClientLogCapture capture;
    video::resolutionWidth.set(1024);
    video::resolutionHeight.set(768);
    ASSERT_TRUE(create_game_window());
    // The first try takes the configured 1024x768, and its log line names the desktop's mode. Then
    // the reported modes are tried in this order: 800x600 is not valid, 1024x768 is valid but
    // fails to open, and 1280x1024 opens.
    fake->modes = {{800, 600, 24}, {1024, 768, 24}, {1280, 1024, 24}};
    fake->invalidSizes = {{800, 600}};
    // This one entry fails two tries, the configured size and reported mode 1.
    fake->failingSizes = {{1024, 768}};
    toggle_fullscreen();

    const std::vector<testsupport::CapturedLine> expected{
        {CVAClient::Log::LevelError, "(desktopmode) RES 1280x1024 24-bit failed"},
        {CVAClient::Log::LevelError, "reported mode[0] RES 800x600 24-bit not valid"},
        {CVAClient::Log::LevelError, "reported mode[1] RES 1024x768 24-bit valid but failed"}};
    // The whole list is compared, so the mode that opens at last must log nothing at this point.
    EXPECT_EQ(capture.lines(), expected);
    EXPECT_TRUE(GameScreen::fullscreen);
    // Several tries still make one change of mode, and so one broadcast.
    EXPECT_EQ(modeBroadcasts, 1);
    EXPECT_EQ(GameScreen::screenWidth, 1280);
    EXPECT_EQ(GameScreen::screenHeight, 1024);
    EXPECT_EQ(fake->creations.back().style, sf::Style::Fullscreen);
    EXPECT_EQ(fake->renderTextureSizes.back(), sf::Vector2u(1280, 1024));
    EXPECT_TRUE(GameScreen::windowChanged);
    EXPECT_EQ(text_log_width, 1280 - 274);
    EXPECT_TRUE(hudResetRequested);
}

TEST_F(GameWindow, FullscreenRevertsToTheWindowWhenEveryModeFails)
{
    testsupport::ClientLogCapture capture;
    // 1100x800 is both the size the first try takes and the size of the window to come back to.
    video::resolutionWidth.set(1100);
    video::resolutionHeight.set(800);
    ASSERT_TRUE(create_game_window());
    fake->modes = {{800, 600, 24}, {1024, 768, 24}};
    fake->invalidSizes = {{800, 600}};
    fake->failingSizes = {{1100, 800}, {1024, 768}};
    toggle_fullscreen();

    const std::vector<std::string> texts = capture.texts();
    // One line for the first try, one for each of the two reported modes and one for the return to
    // the window. The check also has to stop the test here, as back() on an empty vector is
    // undefined.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts.back(), "All reported fullscreen modes failed, reverting to window mode");
    EXPECT_FALSE(GameScreen::fullscreen);
    EXPECT_EQ(fake->creations.back().mode, sf::VideoMode(1100, 800, 24));
    EXPECT_EQ(fake->creations.back().style, windowed);
    EXPECT_EQ(GameScreen::screenWidth, 1100);
    EXPECT_EQ(GameScreen::screenHeight, 800);
}

TEST_F(GameWindow, FullscreenWithoutReportedModesRevertsToo)
{
    testsupport::ClientLogCapture capture;
    ASSERT_TRUE(create_game_window());
    // Full screen tries the configured 800x600 unchanged, though the window made from the same
    // settings was raised to 1024x768. With no modes reported, the log goes straight from the
    // first failure to the return.
    fake->failingSizes = {{800, 600}};
    toggle_fullscreen();
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"(desktopmode) RES 1280x1024 24-bit failed",
                                                         "All reported fullscreen modes failed, reverting to window mode"}));
    EXPECT_FALSE(GameScreen::fullscreen);
}

TEST_F(GameWindow, TogglingTwiceReturnsToTheWindowedSize)
{
    video::resolutionWidth.set(1100);
    video::resolutionHeight.set(800);
    ASSERT_TRUE(create_game_window());
    // The settings change while the window is open, so the two sizes differ: full screen must take
    // the new 1024x768, and the way back must take the window's own 1100x800 and not the settings.
    video::resolutionWidth.set(1024);
    video::resolutionHeight.set(768);
    toggle_fullscreen();
    EXPECT_TRUE(GameScreen::fullscreen);
    EXPECT_EQ(fake->creations.back().mode, sf::VideoMode(1024, 768, 24));
    toggle_fullscreen();
    EXPECT_FALSE(GameScreen::fullscreen);
    EXPECT_EQ(fake->creations.back().mode, sf::VideoMode(1100, 800, 24));
    EXPECT_EQ(fake->creations.back().style, windowed);
    // Centred again on the 1280x1024 desktop: (1280 - 1100) / 2 = 90 and (1024 - 800) / 2 = 112.
    EXPECT_EQ(fake->windowPosition, sf::Vector2i(90, 112));
    EXPECT_EQ(GameScreen::screenWidth, 1100);
    EXPECT_EQ(GameScreen::screenHeight, 800);
    EXPECT_EQ(text_log_width, 1100 - 274);
    EXPECT_EQ(modeBroadcasts, 2);
}

// --- View window and speed class ---------------------------------------------------------------

TEST_F(GameWindow, ViewWindowAroundThePlayer)
{
    GameScreen::screenWidth = 1088;
    GameScreen::screenHeight = 768;
    playerTileX = 300;
    playerTileY = 600;
    // Without a player id no quadrant loads.
    loaded_quadrant_x = -1;
    update_view_window();
    EXPECT_EQ(loaded_quadrant_x, -1);
    // With one, the player's quadrant loads.
    const Ship savedPlayer = ships[playerSlot];
    // The ship's position is in units of half a tile, so 600 and 1200 match the player's tile 300
    // and 600. The quadrant is taken from the ship: 600 >> 8 is 2 and 1200 >> 8 is 4.
    ships[playerSlot].gid = 7;
    ships[playerSlot].x = 600;
    ships[playerSlot].y = 1200;
    update_view_window();
    EXPECT_EQ(loaded_quadrant_x, 600 >> 8); // 256 units a quadrant
    EXPECT_EQ(loaded_quadrant_y, 1200 >> 8);
    // The ships are shared with other tests, so the changed slot is put back.
    ships[playerSlot] = savedPlayer;
    EXPECT_EQ(GameScreen::viewTilesX, 18);
    EXPECT_EQ(GameScreen::viewTilesY, 12);
    // Area and local position add up to the player's tile: 0 + 300 and 256 + 344 = 600. The edges
    // below are counted from the local position: 300 - 18 = 282 on the left and 344 + 12 = 356 at
    // the bottom.
    EXPECT_EQ(GameScreen::localX, 300);
    EXPECT_EQ(GameScreen::localY, 344);
    EXPECT_EQ(GameScreen::areaX, 0);
    EXPECT_EQ(GameScreen::areaY, 256);
    EXPECT_EQ(GameScreen::viewLeft, 282);
    EXPECT_EQ(GameScreen::localBottom, 356);
    // Half the screen less 32: (1088 >> 1) - 32 = 512. The height loses 160 first: 768 - 160 =
    // 608, and (608 >> 1) - 32 = 272.
    EXPECT_EQ(GameScreen::playerScreenX, 512);
    EXPECT_EQ(GameScreen::playerScreenY, 272);
    // The panel's offset is added before the halving, so -1 turns 608 into 607 and the shift drops
    // the odd half.
    GameScreen::panelOffset = -1;
    update_view_window();
    EXPECT_EQ(GameScreen::playerScreenY, 271); // (607 >> 1) - 32
}

TEST(RateSystemSpeed, ClassesByAverageFrameTime)
{
    GameScreen::frameTimeSum = 0;
    GameScreen::frameTimeCount = 0;
    // No class has the number 7, so the 1 below must have been assigned. It is the result when no
    // frame has been counted, where an average would divide by zero.
    GameScreen::systemSpeed = 7;
    rate_system_speed();
    EXPECT_EQ(GameScreen::systemSpeed, 1);
    // Both sides of each limit: up to 31 is class 0, 32 to 62 class 1, 63 to 125 class 2, and from
    // 126 class 3.
    const struct {
        std::uint64_t average;
        int speed;
    } rows[] = {{31, 0}, {32, 1}, {62, 1}, {63, 2}, {125, 2}, {126, 3}};
    for (const auto& row : rows) {
        // The largest sum that still has this average in whole numbers: 31 gives 319, and 319 / 10
        // is 31. Rounding to the nearest would make it 32 and move it to the next class.
        GameScreen::frameTimeSum = row.average * 10 + 9;
        GameScreen::frameTimeCount = 10;
        rate_system_speed();
        EXPECT_EQ(GameScreen::systemSpeed, row.speed) << row.average;
    }
    // This test has no fixture to clean up after it, so it clears the sums itself.
    GameScreen::frameTimeSum = 0;
    GameScreen::frameTimeCount = 0;
}

// --- Screenshots --------------------------------------------------------------------------------

class Screenshots : public GameWindow {
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the back-end is in place for as long
        // as the clock is fixed.
        GameWindow::SetUp();
        // Both folders lead to the temporary one, which keeps the pictures out of the real data
        // folder.
        setWorkingDirectories(data.path(), data.path());
        // 2026-03-05 14:07:09 UTC
        setScreenshotClockForTesting([] { return static_cast<std::time_t>(1772719629); });
    }
    void TearDown() override
    {
        setScreenshotClockForTesting({});
        GameWindow::TearDown();
    }
    testsupport::TempFolder data{"screenshots"};
};

TEST_F(Screenshots, NamedByTheUtcTimeInTheScreenshotsFolder)
{
    ASSERT_TRUE(create_game_window());
    // The name comes back without its folder. Nothing has made the Screenshots folder before this,
    // so the shot has to do it.
    EXPECT_EQ(takeScreenshot(), "Screenshot_20260305_140709.png");
    sf::Image saved;
    ASSERT_TRUE(saved.loadFromFile(data / "Screenshots/Screenshot_20260305_140709.png"));
    EXPECT_EQ(saved.getPixel(3, 3), sf::Color(10, 200, 30));
    // A second shot in the same second keeps the first.
    EXPECT_EQ(takeScreenshot(), "Screenshot_20260305_140709_2.png");
    // The clock stands still, so the names collide each time; the suffix starts at 2 and goes up
    // until a name is free.
    EXPECT_EQ(takeScreenshot(), "Screenshot_20260305_140709_3.png");
}

// Something at a screenshot's name (a link to a user's file, a dangling
// link, a FIFO) takes that name as a picture would: it stays as it is, the
// picture goes under the next name, and nothing is written through a link.
TEST_F(Screenshots, ALinkOrAFifoAtTheNameIsLeftAsItIs)
{
    ASSERT_TRUE(create_game_window());
    // A folder apart from the data folder, where anything written through one of the links would
    // show.
    testsupport::TempFolder user("screenshots_user");
    const std::string precious = user / "precious";
    testsupport::writeBytes(precious, "precious");
    ASSERT_EQ(::mkdir((data / "Screenshots").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(precious.c_str(), (data / "Screenshots/Screenshot_20260305_140709.png").c_str()), 0);
    // The target doesn't exist, so a check that follows links would take this name for free, and
    // opening it for writing would create the file in the user's folder.
    ASSERT_EQ(::symlink((user / "nowhere.png").c_str(), (data / "Screenshots/Screenshot_20260305_140709_2.png").c_str()),
              0);
    // Opening a FIFO for writing waits for a reader, so a shot that tried it could hang here.
    ASSERT_EQ(::mkfifo((data / "Screenshots/Screenshot_20260305_140709_3.png").c_str(), 0600), 0);
    EXPECT_EQ(takeScreenshot(), "Screenshot_20260305_140709_4.png");
    sf::Image saved;
    EXPECT_TRUE(saved.loadFromFile(data / "Screenshots/Screenshot_20260305_140709_4.png"));
    EXPECT_EQ(testsupport::readBytes(precious), "precious");
    // The dangling link's target, nowhere.png, must not have been created.
    EXPECT_EQ(user.entries(), std::vector<std::string>{"precious"});
    EXPECT_EQ(testsupport::entryNames(data / "Screenshots"),
              (std::vector<std::string>{"Screenshot_20260305_140709.png", "Screenshot_20260305_140709_2.png",
                                        "Screenshot_20260305_140709_3.png", "Screenshot_20260305_140709_4.png"}));
}

TEST_F(Screenshots, NothingWithoutAWindow)
{
    EXPECT_EQ(takeScreenshot(), "");
    // Without a window not even the Screenshots folder is made.
    EXPECT_TRUE(data.entries().empty());
}

TEST_F(Screenshots, NothingWhenTheFolderIsAFile)
{
    ASSERT_TRUE(create_game_window());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // shot is tried.
    std::ofstream(data / "Screenshots") << "not a folder";
    EXPECT_EQ(takeScreenshot(), "");
    EXPECT_EQ(data.entries(), std::vector<std::string>{"Screenshots"});
}

TEST_F(Screenshots, NothingInAReadOnlyDataFolder)
{
    // Root passes over the permission bits, so the folder would not be read-only for it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    ASSERT_TRUE(create_game_window());
    ASSERT_EQ(::chmod(data.path().c_str(), 0555), 0);
    // EXPECT rather than ASSERT: the test must go on to the chmod that makes the folder writable
    // again.
    EXPECT_EQ(takeScreenshot(), "");
    ::chmod(data.path().c_str(), 0755);
    EXPECT_TRUE(data.entries().empty());
}

} // namespace
