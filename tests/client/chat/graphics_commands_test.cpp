// The graphics and debug commands: the space background's info, matrix and
// extra sizes, the anti-aliasing values, the post-processing values, the
// screenshot request and folder, the hull reload and the crash test.

#include "client/chat/chat_fixture.h"

#include "client/asset/post_effects.h"
#include "client/chat/chat_debug_commands.h"
#include "client/chat/screenshot_request.h"
#include "client/config/render_switches.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/stretch/space_background.h"
#include "platform/crash_handler.h"
#include "support/recording_program.h"
#include "support/temp_folder.h"

#include <sys/stat.h>

#include <csignal>
#include <ostream>

using namespace CVAClient;

namespace {

// Every value the commands touch, kept and put back.
class GraphicsCommandsFixture : public chattest::ChatTest {
protected:
    // Only the values are saved, not set: the tests below count on the post-processing values
    // standing at their defaults when they begin, such as 0.0078125 for FXAAReduceMin.
    void SetUp() override
    {
        chattest::ChatTest::SetUp();
        // The order must match the pointer array in TearDown, because the values are put back by
        // index. A new value has to be added at the same position in both lists.
        savedEffects_ = {PostProcessing::BlurOffset,        PostProcessing::FXAAReduceMin,
                         PostProcessing::FXAAReduceMul,     PostProcessing::FXAASpanMax,
                         PostProcessing::GammaValue,        PostProcessing::GrainStrength,
                         PostProcessing::GrayscaleColorize, PostProcessing::PixelateThreshold,
                         PostProcessing::VignetteExtend,    PostProcessing::VignetteIntensity};
        // HSV and RGB are arrays of three floats, so they don't fit the flat list and are kept
        // apart.
        savedHsv_ = PostProcessing::HSVValue;
        savedRgb_ = PostProcessing::RGBValue;
        Settings::video::bspEnabled.set(true);
        Settings::video::bspExtraX.set(0);
        Settings::video::bspExtraY.set(0);
        using namespace SpaceBackground;
        // The background is filled in by hand, so the info command prints known figures: 5 tiles
        // of 256 across make 1280, and 4 down make 1024.
        bspReady = true;
        bspTileCount = 3;
        bspTileWidth = 256;
        bspTileHeight = 256;
        bspScreenWidth = 1024;
        bspScreenHeight = 768;
        bspMatrixSizeX = 5;
        bspMatrixSizeY = 4;
        bspMatrixWidth = 1280;
        bspMatrixHeight = 1024;
        // Two rows of three cells, although the size above says 5x4. The matrix command is
        // expected to print just these rows, with each number padded to two digits, so 3 shows as
        // "03" and 12 stays "12".
        bspMatrix = {{3, 12, 7}, {1, 2, 10}};
        bspDebug = false;
    }
    void TearDown() override
    {
        chattest::ChatTest::TearDown();
        float* targets[] = {&PostProcessing::BlurOffset,        &PostProcessing::FXAAReduceMin,
                            &PostProcessing::FXAAReduceMul,     &PostProcessing::FXAASpanMax,
                            &PostProcessing::GammaValue,        &PostProcessing::GrainStrength,
                            &PostProcessing::GrayscaleColorize, &PostProcessing::PixelateThreshold,
                            &PostProcessing::VignetteExtend,    &PostProcessing::VignetteIntensity};
        // Entry i of the array must name the same variable as entry i of the list saved in SetUp,
        // otherwise two effects would swap values for the tests that follow.
        for (std::size_t i = 0; i < savedEffects_.size(); ++i)
            *targets[i] = savedEffects_[i];
        PostProcessing::HSVValue = savedHsv_;
        PostProcessing::RGBValue = savedRgb_;
        // From here on, fixed values are set instead of saved ones. A row such as "/fxaa d"
        // toggles a switch once and leaves it on, which would otherwise carry over into the next
        // test.
        PostProcessing::FXAADebug = false;
        Settings::video::bspEnabled.set(false);
        Settings::video::bspExtraX.set(0);
        Settings::video::bspExtraY.set(0);
        Settings::video::fxaa.set(false);
        postFxaa = false;
        SpaceBackground::bspReady = false;
        SpaceBackground::bspMatrix.clear();
        SpaceBackground::bspDebug = false;
        // The screenshot test raises this flag and nothing in that test lowers it again.
        screenshotPending = false;
    }

    std::vector<float> savedEffects_;
    std::array<float, 3> savedHsv_{};
    std::array<float, 3> savedRgb_{};
};

// One case: the lines run in order, and the printed texts are the output of all of them together.
// A line that prints nothing has no entry, so the two lists can differ in length.
struct GraphicsRow {
    std::vector<std::string> lines;
    std::vector<std::string> printed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GraphicsRow. A row is named after its last line.
void PrintTo(const GraphicsRow& row, std::ostream* out)
{
    *out << chattest::plainName(row.lines.back());
}

class GraphicsCommands : public GraphicsCommandsFixture, public ::testing::WithParamInterface<GraphicsRow> {};

// The arguments of rmin and rmul are divisors: 128 is stored as 1/128 = 0.0078125 and 4 as 0.25,
// while smax is stored as given. Zero, text, nan, inf, 1e40 and 1e-40 are refused and the old
// value stays. For the extra sizes, -5 counts as 0, but "abc" and 99999999999 print an error
// followed by the unchanged size. A successful ppfx change prints nothing, whereas too few
// numbers, as in "/ppfx hsv 0.5 1", print the current value. 1.2 shows as 1.20000005 because it is
// held as a float.
const GraphicsRow graphicsRows[] = {
    {{"/bsp info"},
     {"Green: BSP info...", "Yellow: Different tiles: 3", "Yellow: Tile size is: 256x256",
      "Yellow: Current screen resolution: 1024x768", "Yellow: Calculated matrix: 5x4 (1280x1024)"}},
    {{"/bsp y 3", "/bsp info"},
     {"Yellow: BSP Matrix extra size Y: 3", "Green: BSP info...", "Yellow: Different tiles: 3",
      "Yellow: Tile size is: 256x256", "Yellow: Current screen resolution: 1024x768",
      "Yellow: Matrix extra size Y: 3", "Yellow: Calculated matrix: 5x4 (1280x1024)"}},
    {{"/bsp matrix"}, {"Green: Current BSP matrix:", "Yellow:  03 12 07 ", "Yellow:  01 02 10 "}},
    {{"/bsp xy 2"}, {"Yellow: BSP Matrix extra size X: 2", "Yellow: BSP Matrix extra size Y: 2"}},
    {{"/bsp x -5", "/bsp xy"},
     {"Yellow: BSP Matrix extra size X: 0", "Yellow: BSP Matrix extra size X: 0", "Yellow: BSP Matrix extra size Y: 0"}},
    {{"/bsp y 4", "/bsp y abc"},
     {"Yellow: BSP Matrix extra size Y: 4", "Red: Invalid argument, must be a positive number!",
      "Yellow: BSP Matrix extra size Y: 4"}},
    {{"/bsp x 99999999999"},
     {"Red: Invalid argument, must be a positive number!", "Yellow: BSP Matrix extra size X: 0"}},
    {{"/bsp debug", "/bsp debug"}, {"Yellow: BSP debug is now: on", "Yellow: BSP debug is now: off"}},
    {{"/fxaa t", "/fxaa TOGGLE"}, {"Green: FXAA = on", "Green: FXAA = off"}},
    {{"/fxaa d"}, {"Green: FXAA Debug mode = on"}},
    {{"/fxaa rmin 128", "/fxaa RMIN", "/fxaa reduceMin"},
     {"Lavender: FXAA reduceMin = 0.00781250", "Lavender: FXAA reduceMin = 0.00781250",
      "Lavender: FXAA reduceMin = 0.00781250"}},
    {{"/fxaa rmul 4", "/fxaa smax 4"}, {"Lavender: FXAA reduceMul = 0.25000000", "Lavender: FXAA spanMax = 4.00000000"}},
    {{"/fxaa rmin 0", "/fxaa rmul x", "/fxaa rmin 1e40", "/fxaa rmin nan", "/fxaa smax inf", "/fxaa rmin 1e-40",
      "/fxaa rmin"},
     {"Red: Error!", "Red: Error!", "Red: Error!", "Red: Error!", "Red: Error!", "Red: Error!",
      "Lavender: FXAA reduceMin = 0.00781250"}},
    {{"/ppfx gamma"}, {"Lavender: ppfx.gamma =  1.00000000 (default: 1.0)"}},
    {{"/ppfx hsv 0.5 1"}, {"Lavender: ppfx.hsv = 0.00000000 1.00000000 1.00000000 (default: 0.0 1.0 1.0)"}},
    {{"/ppfx hsv 0.5 1 1", "/ppfx hsv"}, {"Lavender: ppfx.hsv = 0.50000000 1.00000000 1.00000000 (default: 0.0 1.0 1.0)"}},
    {{"/ppfx rgb 1 2", "/ppfx rgb 1 2 x"},
     {"Lavender: ppfx.rgb = 1.00000000 1.00000000 1.00000000 (default: 1.0 1.0 1.0)", "Red: Error!"}},
    {{"/ppfx greyscale 0", "/ppfx grayscale"}, {"Lavender: ppfx.grayscale = 0.00000000 (default: 1.0)"}},
    {{"/ppfx gamma abc", "/ppfx gamma 1.2", "/ppfx gamma"},
     {"Red: Error!", "Lavender: ppfx.gamma =  1.20000005 (default: 1.0)"}},
    {{"/asset reload hull x", "/asset reload ship 1", "/asset reload hull 1", "/asset reload hull 0",
      "/asset reload hull -1", "/asset reload hull 99999999999", "/asset"},
     {"Red: Error!", "Red: Error!", "Red: Error!", "Red: Error!", "Red: Error!", "Red: Error!", "Red: Error!"}},
};

} // namespace

TEST_P(GraphicsCommands, LinesPrint)
{
    // The recorder is not cleared between lines, so a line that should be silent but prints
    // something makes the comparison fail.
    for (const std::string& line : GetParam().lines)
        run(line);
    EXPECT_EQ(recorder.printed(), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(GraphicsCommands, GraphicsCommands, ::testing::ValuesIn(graphicsRows));

using GraphicsCommandsState = GraphicsCommandsFixture;

// Checks the stored values themselves, since the printed text alone doesn't show that a refused
// line left everything as it was.
TEST_F(GraphicsCommandsState, ValuesChangeOnlyWhenValid)
{
    // "xy" sets both sizes to 2, then "x -5" sets only X to 0. Y must still be 2 afterwards.
    run("/bsp xy 2");
    run("/bsp x -5");
    EXPECT_EQ(Settings::video::bspExtraX.get(), 0u);
    EXPECT_EQ(Settings::video::bspExtraY.get(), 2u);
    run("/fxaa t");
    // One toggle has to change both the stored setting and the postFxaa switch, so the two stay in
    // step.
    EXPECT_TRUE(Settings::video::fxaa.get());
    EXPECT_TRUE(postFxaa);
    // Zero is refused, so the default of 1/128 has to survive.
    run("/fxaa rmin 0");
    EXPECT_EQ(PostProcessing::FXAAReduceMin, 0.0078125f);
    run("/fxaa smax 4");
    EXPECT_EQ(PostProcessing::FXAASpanMax, 4.0f);
    // With two of the three numbers the line is only a query. The value changes once all three are
    // given, as the next run shows.
    run("/ppfx hsv 0.5 1");
    EXPECT_EQ(PostProcessing::HSVValue, (std::array<float, 3>{0.0f, 1.0f, 1.0f}));
    run("/ppfx hsv 0.5 1 1");
    EXPECT_EQ(PostProcessing::HSVValue, (std::array<float, 3>{0.5f, 1.0f, 1.0f}));
    // "greyscale" is accepted as a second spelling, though the value is listed as "grayscale".
    run("/ppfx greyscale 0");
    EXPECT_EQ(PostProcessing::GrayscaleColorize, 0.0f);
    // The first two numbers are valid, but the third is not. Green staying at 1 instead of 2
    // proves that nothing is stored until the whole triple has been read.
    run("/ppfx rgb 1 2 x");
    EXPECT_EQ(PostProcessing::RGBValue, (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
}

// The comparison is exact, down to the spaces: the list has one space after "ppfx.gamma =", while
// the query for gamma alone in the rows above prints two.
TEST_F(GraphicsCommandsState, PpfxListsTwelveValuesInTableOrder)
{
    run("/ppfx");
    const std::vector<std::string> expected = {
        "Lavender: ppfx.blur = 0.00000000 (default: 0.0)",
        "Lavender: ppfx.fxaarmin = 0.00781250 (default: 0.0078125)",
        "Lavender: ppfx.fxaarmul = 0.12500000 (default: 0.125)",
        "Lavender: ppfx.fxaasmax = 8.00000000 (default: 8.0)",
        "Lavender: ppfx.gamma = 1.00000000 (default: 1.0)",
        "Lavender: ppfx.grain = 0.00000000 (default: 0.0)",
        "Lavender: ppfx.grayscale = 1.00000000 (default: 1.0)",
        "Lavender: ppfx.hsv = 0.00000000 1.00000000 1.00000000 (default: 0.0 1.0 1.0)",
        "Lavender: ppfx.pixelate = 0.00000000 (default: 0.0)",
        "Lavender: ppfx.rgb = 1.00000000 1.00000000 1.00000000 (default: 1.0 1.0 1.0)",
        "Lavender: ppfx.vigext = 0.25000000 (default: 0.25)",
        "Lavender: ppfx.vigint = 15.00000000 (default: 15.0)",
    };
    EXPECT_EQ(recorder.printed(), expected);
    recorder.clear();
    // An unknown name gives no error but the same full list.
    run("/ppfx nosuch");
    EXPECT_EQ(recorder.printed(), expected);
}

TEST_F(GraphicsCommandsState, HelpAndRefusal)
{
    // The words after "/bsp" are case-sensitive, so "Info" leads to the help text, unlike "/fxaa
    // TOGGLE", which works in capitals.
    run("/bsp Info");
    auto printed = recorder.printed();
    // ASSERT ends the test here if the count is wrong, so the index 8 below can't run past the
    // end.
    ASSERT_EQ(printed.size(), 9u);
    EXPECT_EQ(printed[0], "LightBlue: Help for command '/bsp'... ");
    EXPECT_EQ(printed[8], "LightBlue: '/bsp debug' Toggles debug mode.");
    recorder.clear();
    run("/debug");
    printed = recorder.printed();
    ASSERT_GE(printed.size(), 3u);
    EXPECT_EQ(printed[1], "LightBlue: '/crash [dbz|nul|ue]' causes a client crash.");
    recorder.clear();
    // The order of the checks shows in the output. When the background is not ready, the heading
    // is printed first and the error after it. When the system is disabled, that check comes
    // before the heading, so the last run adds a single line although bspReady is false as well.
    SpaceBackground::bspReady = false;
    run("/bsp matrix");
    run("/bsp info");
    Settings::video::bspEnabled.set(false);
    run("/bsp info");
    EXPECT_EQ(recorder.printed(),
              (std::vector<std::string>{"Green: Current BSP matrix:", "Red: BSP not ready!", "Green: BSP info...",
                                        "Red: BSP not ready!", "Red: BSP system must be enabled to use this command!"}));
}

TEST_F(GraphicsCommandsState, ScreenshotRaisesTheRequestOrOpensTheFolder)
{
    testsupport::TempFolder folder("chat_shots");
    // The working directories are shared by the whole process, so they are kept here and put back
    // at the end of the test.
    const std::string savedProgram = getProgramWorkingDirectory();
    const std::string savedData = getDataWorkingDirectory();
    setWorkingDirectories(folder.path(), folder.path());
    ::mkdir((folder / "Screenshots").c_str(), 0755);
    ::mkdir((folder / "bin").c_str(), 0755);
    environmenttest::writeRecordingProgram(folder / "bin/xdg-open", folder / "opened");
    environmenttest::PathPrefix path(folder / "bin");

    run("/screenshot");
    // The command only raises the flag and prints nothing; no image is taken here.
    EXPECT_TRUE(screenshotPending);
    EXPECT_TRUE(recorder.printed().empty());
    run("/ss open");
    EXPECT_EQ(recorder.printed(),
              std::vector<std::string>{"Yellow: Opening screenshot folder: '" + folder.path() + "/Screenshots'"});
    // The opener is a separate process, so its record may appear after run returns. The first line
    // is the argument count and the second the folder, which shows that the path arrived as one
    // argument.
    const auto opened = environmenttest::waitForLines(folder / "opened");
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened[0], "1");
    EXPECT_EQ(opened[1], folder.path() + "/Screenshots");
    // The folder holds "%s" safely in the help line.
    EXPECT_EQ(ChatCommandScreenshot(nullptr).help()[2], "Screenshots are saved at: '" + folder.path() + "/Screenshots'");
    setWorkingDirectories(savedProgram, savedData);
}

// --- Crash test ------------------------------------------------------------------------

namespace {

using GraphicsCrashTest = GraphicsCommandsFixture;

// In the child: the crash handler with a dump folder, debug on, then the line.
void crashWith(const std::string& folder, const std::string& line)
{
    // This runs in the child process of EXPECT_EXIT, so the handler and the debug setting never
    // reach the test process.
    platform::installCrashHandler({true, false, folder, "CRASHTEST_"});
    Settings::client::debug.set(true);
    ChatFactory::execute(line);
}

} // namespace

// Each EXPECT_EXIT needs both the signal and the message on standard error, so the handler must
// write its dump and still let the process die by the original signal. No argument acts like "nul"
// (SIGSEGV), "ue" ends in SIGABRT and "dbz" in SIGFPE.
TEST_F(GraphicsCrashTest, CrashEndsThroughTheHandlerOnlyInDebugMode)
{
    testsupport::TempFolder folder("chat_crash");
    EXPECT_EXIT(crashWith(folder.path(), "/crash nul"), ::testing::KilledBySignal(SIGSEGV),
                "A MiniDump file has been written!");
    EXPECT_EXIT(crashWith(folder.path(), "/crash"), ::testing::KilledBySignal(SIGSEGV),
                "A MiniDump file has been written!");
    EXPECT_EXIT(crashWith(folder.path(), "/crash ue"), ::testing::KilledBySignal(SIGABRT),
                "A MiniDump file has been written!");
    EXPECT_EXIT(crashWith(folder.path(), "/crash dbz"), ::testing::KilledBySignal(SIGFPE),
                "A MiniDump file has been written!");
    // The children wrote to a folder on disk, so their files can be seen from the parent process.
    EXPECT_FALSE(testsupport::entryNames(folder.path()).empty());

    // These lines run in the test process itself, so a crash here would end the whole test
    // program. With debug off, the crash words do nothing; with debug on, an unknown word does
    // nothing either. Neither case prints anything.
    Settings::client::debug.set(false);
    run("/crash nul");
    run("/crash");
    Settings::client::debug.set(true);
    run("/crash other");
    Settings::client::debug.set(false);
    EXPECT_TRUE(recorder.printed().empty());
}
