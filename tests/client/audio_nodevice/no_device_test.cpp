// The audio manager and the MP3 reader on a machine without a sound device:
// everything runs, sources report stopped, and SFML's own complaints on
// standard error are expected.

#include "client/asset/asset_audio.h"
#include "client/asset/asset_factory.h"
#include "client/asset/asset_provider.h"
#include "client/audio/audio.h"
#include "client/audio/audio_hooks.h"
#include "client/audio/audio_music.h"
#include "client/audio/audio_sound.h"
#include "client/config/settings_schema.h"
#include "client/folders/working_directories.h"
#include "client/runtime/fatal_error.h"
#include "client/runtime/log.h"
#include "platform/debug_output.h"
#include "trellum/logger.h"
#include "trellum/text.h"
#include "support/temp_folder.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

using namespace CVAClient;

namespace {
std::string fixture(const std::string& name) { return std::string(AUDIO_FIXTURES) + "/" + name; }
} // namespace

// The MP3 reader is registered before the first file is opened, and the same fixture then goes
// through three roads: SFML's own stream, the client's music object and a fully decoded buffer.
TEST(AudioNoDevice, MusicKnowsItsLengthAndObjectsStayStopped)
{
    Audio::initialize(); // registers the MP3 reader
    sf::Music music;
    ASSERT_TRUE(music.openFromFile(fixture("stereo3s.mp3")));
    // The length is worked out from the file's sample count, rate and channels, so it needs no
    // playback. Parts of a millisecond are cut off: 3000 covers 3.000 s up to just under 3.001 s.
    EXPECT_EQ(music.getDuration().asMilliseconds(), 3000);

    AudioMusic object("stereo3s", 1, fixture("stereo3s.mp3"));
    EXPECT_TRUE(object.isOpened());
    object.play(); // its stream runs without a source and is stopped with it

    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile(fixture("stereo3s.mp3")));
    AudioSound sound("s", buffer);
    sound.play();
    // Asked straight after play() with no wait, so a source that ran even briefly could show here
    // as playing.
    EXPECT_EQ(sound.getStatus(), Audio::statusStopped);
    Audio::shutdown();
}

// Time moves only when the test changes the clock variable, so five seconds of updates pass
// without sleeping.
TEST(AudioNoDevice, ManagerRunsThroughSimulatedSeconds)
{
    testsupport::TempFolder folder("corvessa_nodevice");
    setWorkingDirectories(folder / "p", folder / "d");
    setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
    std::int64_t now = 0;
    AudioHooks::setTimeSourceForTesting([&now] { return now; });
    Settings::client::assetLazyLoad.set(true);
    Settings::audio::musicEnabled.set(true);
    AssetProvider::create();
    auto* sound = AssetFactory::create<AssetAudioSound>("sound_click1");
    sound->setFileName("click1");
    auto* music = AssetFactory::create<AssetAudioMusic>("music");
    AssetProvider::queue(sound);
    AssetProvider::queue(music);
    AssetProvider::loadQueued();
    const std::vector<sf::Int16> samples(4410, 1000);
    // Filled by hand after the queue was loaded, since the test writes no click1 file: 4410
    // samples of one channel at 44100 Hz, a tenth of a second.
    sound->buffer = new sf::SoundBuffer;
    sound->buffer->loadFromSamples(samples.data(), samples.size(), 1, 44100);
    music->names = {"a"};
    // The key must match the entry in names. With a real file behind it, the missing music below
    // is not due to an empty track list.
    music->files = {{"a", fixture("stereo3s.mp3")}};

    Audio::initialize();
    Audio::setMusicVolume(50);
    Audio::setSoundVolume(50);
    // The sound has its samples by now, so the null is not for want of data.
    EXPECT_EQ(Audio::playSound("sound_click1"), nullptr);
    for (int step = 0; step < 5; ++step) {
        // One past a full second, so a once-a-second step is due whether it compares with > or >=;
        // the clock reads 1001, 2002 and so on up to 5005.
        now += 1001;
        Audio::update(); // would try a track each second: none is made
        EXPECT_EQ(Audio::getInstanceCount(), 0u);
        EXPECT_EQ(Audio::getCurrentMusic(), nullptr);
    }
    Audio::shutdown();
    AssetProvider::destroy();
    // The time source refers to a local variable of this test, so it is taken out before that
    // variable goes away.
    AudioHooks::setTimeSourceForTesting({});
    setFatalErrorHandler({});
}

namespace {

// Linux keeps one entry per running thread in this folder. Only two counts taken the same way are
// compared, so the absolute number does not matter.
std::size_t threadCount()
{
    return testsupport::entryNames("/proc/self/task").size();
}

} // namespace

// The client's own road without a device and with one playable track in
// Music/: the audio start says once that there is no device, the music step
// of every second starts no stream (no thread), and the library's log gets
// no more than the lines of the failed open (the library's own message and
// the failed call of the resource that made it try).
TEST(AudioNoDevice, APlayableTrackStartsNoStreamAndTheLibraryLogStaysShort)
{
    testsupport::TempFolder folder("corvessa_nodevice_log");
    ::mkdir((folder / "p").c_str(), 0700);
    ::mkdir((folder / "d").c_str(), 0700);
    testsupport::writeBytes(folder / "p/Music/track1.mp3", testsupport::readBytes(fixture("stereo3s.mp3")));
    setWorkingDirectories(folder / "p", folder / "d");
    setFatalErrorHandler([](const std::string&, const std::string&, bool) {});
    Log::resetForTesting();
    Settings::logging::logToDebugger.set(true);
    Settings::logging::logToLogger.set(false);
    Settings::logging::logLevel.set("Info");
    std::mutex lock;
    std::vector<std::string> logged;
    // Set before the log is initialized, so that lines from the start-up on are caught. The mutex
    // guards the vector should lines come from another thread.
    platform::setDebugCaptureHook([&](const std::string& text) {
        std::lock_guard<std::mutex> guard(lock);
        logged.push_back(text);
    });
    ASSERT_TRUE(Log::initialize());
    Log::configure();
    const std::string sfml = folder / ("d/Log/" + Trellum::Logger::FileHandler::fileName("sfml"));

    std::int64_t now = 0;
    AudioHooks::setTimeSourceForTesting([&now] { return now; });
    Settings::client::assetLazyLoad.set(true);
    Settings::audio::musicEnabled.set(true);
    AssetProvider::create();
    auto* music = AssetFactory::create<AssetAudioMusic>("music");
    AssetProvider::queue(music);
    AssetProvider::loadQueued();
    music->names = {"track1"};
    music->files = {{"track1", folder / "p/Music/track1.mp3"}};

    Audio::initialize();
    Audio::setMusicVolume(50);
    // Both baselines are taken after the audio start, so its threads and the log lines of the
    // failed open count on both sides, and only what the ten steps add can make a difference.
    const std::size_t threadsBefore = threadCount();
    const std::size_t openLines = Trellum::split(testsupport::readBytes(sfml), "\n").size();
    for (int step = 0; step < 10; ++step) {
        now += 1001;
        Audio::update();
        Audio::startRandomMusic(true); // the music command's road
    }
    EXPECT_EQ(Audio::getCurrentMusic(), nullptr);
    EXPECT_EQ(threadCount(), threadsBefore);
    EXPECT_LE(openLines, 10u) << testsupport::readBytes(sfml);
    // Equality, not a limit: ten updates and ten direct requests together must not add a single
    // line.
    EXPECT_EQ(Trellum::split(testsupport::readBytes(sfml), "\n").size(), openLines) << testsupport::readBytes(sfml);
    {
        std::lock_guard<std::mutex> guard(lock);
        // Whole strings are compared, with the level prefix and the line ending, so a change to
        // the wording or the log format fails here as well as a repeated warning.
        EXPECT_EQ(std::count(logged.begin(), logged.end(),
                             "CVA.Client.Warning> No audio device could be opened: no music or sound is played.\r\n"),
                  1)
            << ::testing::PrintToString(logged);
    }

    Audio::shutdown();
    AssetProvider::destroy();
    AudioHooks::setTimeSourceForTesting({});
    setFatalErrorHandler({});
    // The hook refers to the local mutex and vector, so it is removed before they go out of scope,
    // and only after the shutdown calls that may still log.
    platform::setDebugCaptureHook({});
    // Settings outlive the test in this process, so the ones changed above are set again for
    // whatever runs next.
    Settings::logging::logToDebugger.set(false);
    Settings::logging::logToLogger.set(true);
    Settings::logging::logLevel.set("Warning");
    Log::resetForTesting();
}

// Three samples in two channels make one whole pair and a stray sample. Mono may therefore hold at
// most 3 / 2 = 1 sample, and the mix no more than the longer input's 3. Upper bounds also accept
// an empty result, but both calls must return a buffer, which the test then owns.
TEST(AudioNoDevice, BufferConversionsSurviveAnUnknownLayout)
{
    sf::SoundBuffer odd;
    const std::vector<sf::Int16> samples = {1, 2, 3};
    odd.loadFromSamples(samples.data(), samples.size(), 2, 44100);
    sf::SoundBuffer other;
    other.loadFromSamples(samples.data(), 2, 1, 22050);
    const std::unique_ptr<sf::SoundBuffer> mono(Audio::toMono(&odd));
    const std::unique_ptr<sf::SoundBuffer> mixed(Audio::mixBuffers(&odd, &other));
    EXPECT_LE(mono->getSampleCount(), 1u);
    EXPECT_LE(mixed->getSampleCount(), 3u);
}
