// The asset test environment without a display: the order of its console
// lines, its keys, what each test leaves behind, and the audio tests finding
// their assets.
#include "asset_fixture.h"

#include "client/asset/asset_tests.h"
#include "client/audio/audio.h"
#include "client/folders/pending_actions.h"
#include "platform/console.h"
#include "platform/process_end.h"
#include "support/audio/audio_sources.h"
#include "support/silent_audio.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>
#include <unistd.h>

namespace {

using assettest::AssetFixture;

// Standard output into a file for the object's length.
class SelfTestStdoutCapture {
public:
    explicit SelfTestStdoutCapture(const std::string& path) : path_(path)
    {
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDOUT_FILENO);
        ::close(file);
    }
    ~SelfTestStdoutCapture() { restore(); }
    // Ends the capture and gives what was written.
    std::string text()
    {
        restore();
        return testsupport::readBytes(path_);
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

// No display, pauses that pass at once, and console keys that are always
// there; each key read writes "<key>" to standard output, so it shows in
// the order of the lines.
class AssetSelfTest : public AssetFixture {
protected:
    void SetUp() override
    {
        AssetFixture::SetUp();
        if (const char* display = std::getenv("DISPLAY"))
            display_ = display;
        ::unsetenv("DISPLAY");
        CVAClient::setAssetTestSeamsForTesting({[this](std::int32_t milliseconds) { pauses.push_back(milliseconds); }, {}});
        platform::setConsoleKeySource({[] { return true; },
                                       [] {
                                           std::fputs("<key>\n", stdout);
                                           return 'k';
                                       }});
    }
    void TearDown() override
    {
        platform::setConsoleKeySource({});
        CVAClient::setAssetTestSeamsForTesting({});
        platform::setProcessEndHook({});
        CVAClient::Audio::shutdown();
        if (display_)
            ::setenv("DISPLAY", display_->c_str(), 1);
        AssetFixture::TearDown();
    }

    std::vector<std::string> outputLines(const std::string& text) const
    {
        std::vector<std::string> found;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                if (start < text.size())
                    found.push_back(text.substr(start));
                break;
            }
            found.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return found;
    }

    bool loggedStart(const std::string& start) const
    {
        for (const assettest::Line& line : lines) {
            if (line.text.rfind(start, 0) == 0)
                return true;
        }
        return false;
    }

    std::vector<std::int32_t> pauses;
    std::optional<std::string> display_;
};

const char* const testNames[] = {
    "assetTestMusic",       "assetTestAudioSound",
    "assetTestFactory",     "assetTestImageCollection",
    "assetTestImageSingle", "assetTestImageStrip",
    "assetTestProvider",    "assetTestProviderDefaultGraphic",
    "assetTestProviderDefaultSound", "assetTestProviderDefaultMusic",
    "assetTestTextLore",    "assetTestTextShader",
};

TEST_F(AssetSelfTest, TheRunWritesItsTestsInOrderAndEndsAfterOneKey)
{
    const std::string outPath = root_ / "run.txt";
    EXPECT_EXIT(
        {
            const int file = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(file, STDOUT_FILENO);
            CVAClient::runAssetTests();
            // Never reached: the run ends the process.
            std::fputs("returned\n", stdout);
            std::fflush(stdout);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string text = testsupport::readBytes(outPath);
    ASSERT_EQ(text.rfind("\nTesting started!\n\n", 0), 0u) << text;
    std::vector<std::string> expected = {"", "Testing started!", "", "Test: assetTestMusic()", "<key>",
                                         "Test: assetTestAudioSound()", "<key>"};
    for (std::size_t i = 2; i < std::size(testNames); ++i) {
        expected.push_back(std::string("Test: ") + testNames[i] + "()");
        if (std::string(testNames[i]).find("Image") != std::string::npos ||
            std::string(testNames[i]) == "assetTestProviderDefaultGraphic")
            expected.push_back("No display, window skipped.");
    }
    expected.insert(expected.end(), {"", "Testing finished!", "<key>"});
    // Lines the tests' assets print of their own (the missing lore file's
    // message, for instance) may come between; the run's own lines keep
    // this order.
    const std::vector<std::string> got = outputLines(text);
    std::size_t next = 0;
    for (const std::string& line : got) {
        if (next < expected.size() && line == expected[next])
            ++next;
        else
            EXPECT_TRUE(line.rfind("Test: ", 0) != 0 && line != "<key>" && line.find("Testing") == std::string::npos)
                << "out of order: " << line << "\n" << text;
    }
    EXPECT_EQ(next, expected.size()) << text;
}

TEST_F(AssetSelfTest, TheRunSetsTheAssetChannelAndBothVolumesAndEndsWithoutTheExitRoutine)
{
    CVAClient::Log::assetLogger()->setMaxLevel(Trellum::Logger::Error);
    CVAClient::Settings::audio::musicVolume.set(80.0f);
    CVAClient::Settings::audio::soundVolume.set(10.0f);
    std::vector<std::pair<int, platform::ProcessEnd>> ends;
    platform::setProcessEndHook([&ends](int code, platform::ProcessEnd how) { ends.emplace_back(code, how); });
    exitPending = false;
    SelfTestStdoutCapture capture(root_ / "out.txt");
    CVAClient::runAssetTests();
    const std::string text = capture.text();
    platform::setProcessEndHook({});
    // The process ends at once with code 0; the exit routine, which would
    // save the run's volumes over the player's, is never asked for.
    EXPECT_EQ(ends, (std::vector<std::pair<int, platform::ProcessEnd>>{{0, platform::ProcessEnd::Orderly}}));
    EXPECT_FALSE(exitPending.load());
    EXPECT_EQ(CVAClient::Log::assetLogger()->getMaxLevel(), Trellum::Logger::Debug);
    EXPECT_EQ(CVAClient::Settings::audio::musicVolume.get(), 50.0f);
    EXPECT_EQ(CVAClient::Settings::audio::soundVolume.get(), 50.0f);
    EXPECT_NE(text.find("\nTesting finished!\n<key>\n"), std::string::npos) << text;
    // Tones of one second each, then six seconds of music; and the audio
    // tests' 10 ms turns, none here, since a key is always there.
    EXPECT_EQ(pauses, (std::vector<std::int32_t>{1000, 1000, 1000, 6000}));
    EXPECT_FALSE(CVAClient::AssetProvider::exists());
}

// Ctrl+C (or SIGTERM) while the first test waits for its key: the run ends
// there with code 0, without the other tests and without a key.
TEST_F(AssetSelfTest, AnEndAskedForWhileAKeyIsAwaitedEndsTheRun)
{
    const std::string outPath = root_ / "ended.txt";
    EXPECT_EXIT(
        {
            const int file = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(file, STDOUT_FILENO);
            platform::installConsoleControlHandler([](std::uint32_t) { return true; });
            // No key while the end is asked for; a run that goes on waiting
            // gets its key after a while, and runs to its end.
            platform::setConsoleKeySource({[] {
                                               static int asked = 0;
                                               if (++asked > 1000)
                                                   return true;
                                               std::raise(SIGINT);
                                               return false;
                                           },
                                           [] {
                                               std::fputs("<key>\n", stdout);
                                               return 'k';
                                           }});
            CVAClient::runAssetTests();
            std::fputs("returned\n", stdout);
            std::fflush(stdout);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string text = testsupport::readBytes(outPath);
    EXPECT_NE(text.find("Test: assetTestMusic()\n"), std::string::npos) << text;
    for (const char* absent : {"<key>", "Test: assetTestAudioSound()", "Testing finished!", "returned"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
}

TEST_F(AssetSelfTest, EachTestStartsAndEndsWithoutAProvider)
{
    using Test = void (*)();
    const Test tests[] = {
        CVAClient::assetTestMusic,       CVAClient::assetTestAudioSound,
        CVAClient::assetTestFactory,     CVAClient::assetTestImageCollection,
        CVAClient::assetTestImageSingle, CVAClient::assetTestImageStrip,
        CVAClient::assetTestProvider,    CVAClient::assetTestProviderDefaultGraphic,
        CVAClient::assetTestProviderDefaultSound, CVAClient::assetTestProviderDefaultMusic,
        CVAClient::assetTestTextLore,    CVAClient::assetTestTextShader,
    };
    for (std::size_t i = 0; i < std::size(tests); ++i) {
        SCOPED_TRACE(testNames[i]);
        clearJournal();
        ASSERT_FALSE(CVAClient::AssetProvider::exists());
        SelfTestStdoutCapture capture(root_ / "out.txt");
        tests[i]();
        const std::string text = capture.text();
        EXPECT_EQ(text.rfind(std::string("Test: ") + testNames[i] + "()\n", 0), 0u) << text;
        EXPECT_FALSE(CVAClient::AssetProvider::exists());
        if (std::string(testNames[i]) == "assetTestFactory") {
            for (const char* name : {"concrete audio music asset", "concrete audio sound asset",
                                     "concrete image collection asset", "concrete image single asset",
                                     "concrete image strip asset"}) {
                EXPECT_TRUE(loggedStart(std::string("Factory created: '") + name + "'")) << name;
                EXPECT_TRUE(loggedStart(std::string("Factory removed: '") + name + "'")) << name;
            }
        }
        if (std::string(testNames[i]) == "assetTestProvider") {
            EXPECT_TRUE(logged("Queued assets to delete: 1"));
        }
    }
}

TEST_F(AssetSelfTest, TheAudioTestsFindTheirAssets)
{
    (void)testsupport::silentAudioDevice;
    std::filesystem::create_directories(program_ + "/Sound");
    ASSERT_TRUE(testsupport::audio::writeWav(program_ + "/Sound/alert.wav", testsupport::audio::tone(4410, 44100), 1,
                                             44100));
    SelfTestStdoutCapture capture(root_ / "out.txt");
    CVAClient::assetTestAudioSound();
    const std::string text = capture.text();
    EXPECT_NE(text.find("Playing: 'alert'\n<key>\n"), std::string::npos) << text;
    EXPECT_FALSE(CVAClient::Audio::isInitialised());
}

} // namespace
