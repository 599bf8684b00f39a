// Sound and music files judged by their headers on the roads the client
// takes them: a music track opened to play, and MP3 data read as a sound.

#include "client/asset/asset_audio.h"
#include "client/asset/sound_header.h"
#include "client/audio/audio_music.h"
#include "client/audio/sfex/sound_file_reader_mpg123.h"
#include "client/runtime/log.h"
#include "support/audio/sound_bytes.h"
#include "support/client_log_capture.h"
#include "support/library_errors_capture.h"
#include "support/temp_folder.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Audio/SoundFileFactory.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace sb = testsupport::soundbytes;

std::string mp3Fixture(const std::string& name) { return std::string(AUDIO_FIXTURES) + "/" + name; }

bool hasLineStarting(const std::vector<std::string>& lines, const std::string& start, const std::string& end)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(start, 0) == 0 && line.size() >= end.size() &&
               line.compare(line.size() - end.size(), end.size(), end) == 0;
    });
}

} // namespace

// A track whose header declares more than its file holds, or whose samples
// come before their format (which the decoder divides by a sample size of
// 0), is never opened: a warning names it and the music stays stopped. A
// real track opens.
TEST(SoundHeaderRoad, MusicRefusedByItsHeaderNeverOpens)
{
    testsupport::ClientLogCapture log(&CVAClient::Log::assetLogger);
    testsupport::TempFolder folder("music_header");
    const std::string fmt = sb::fmtChunk(2, 44100, 16);
    struct Row {
        const char* file;
        std::string bytes;
        std::string why;
    };
    const Row rows[] = {
        {"huge.wav", sb::hugeDeclaredWav(), "declares 2147483640 samples, more than its 108 bytes can hold"},
        {"before.ogg", sb::wav(sb::dataChunk(400, 400) + fmt), "has its samples before their format"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        testsupport::writeBytes(folder / row.file, row.bytes);
        CVAClient::AudioMusic music("m", 1, folder / row.file);
        EXPECT_FALSE(music.isOpened());
        EXPECT_TRUE(hasLineStarting(log.texts(), "Music '" + (folder / row.file) + "' " + row.why, ", not played!"))
            << ::testing::PrintToString(log.texts());
    }
    sf::SoundBuffer tone;
    const std::vector<sf::Int16> samples(4410 * 2, 500);
    ASSERT_TRUE(tone.loadFromSamples(samples.data(), samples.size(), 2, 44100));
    ASSERT_TRUE(tone.saveToFile(folder / "real.ogg"));
    CVAClient::AudioMusic real("m", 1, folder / "real.ogg");
    EXPECT_TRUE(real.isOpened());
}

// A refused track opened again and again (the random pick of every second
// meets it) is judged once: its warning is said once while the client runs,
// until its file changes, and a pick passes over it.
TEST(SoundHeaderRoad, ARefusedTrackIsSaidOnceAndPassedOver)
{
    testsupport::ClientLogCapture log(&CVAClient::Log::assetLogger);
    testsupport::TempFolder folder("music_header_once");
    const std::string path = folder / "huge.wav";
    testsupport::writeBytes(path, sb::hugeDeclaredWav());
    const auto said = [&] {
        const std::vector<std::string> lines = log.texts();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("Music '" + path + "' declares", 0) == 0;
        });
    };
    for (int i = 0; i < 5; ++i) {
        CVAClient::AudioMusic music("m", 1, path);
        EXPECT_FALSE(music.isOpened());
    }
    EXPECT_EQ(said(), 1);
    EXPECT_TRUE(CVAClient::SoundHeader::isRefusedMusic(path));
    // A changed file is judged again.
    testsupport::writeBytes(path, sb::hugeDeclaredWav() + "more");
    EXPECT_FALSE(CVAClient::SoundHeader::isRefusedMusic(path));
    CVAClient::AudioMusic again("m", 1, path);
    EXPECT_FALSE(again.isOpened());
    EXPECT_EQ(said(), 2);
}

// MP3 files read through the client's MP3 reader pass their header check
// under a sound's name, with and without their information frame and tags,
// and a stereo one marked mono becomes one channel; frames whose Xing header
// claims ten hours are refused before the reader scans them.
TEST(SoundHeaderRoad, Mp3SoundsPassTheirHeaderCheckOrAreRefused)
{
    sf::SoundFileFactory::registerReader<sfex::SoundFileReaderMpg123>();
    testsupport::ClientLogCapture log(&CVAClient::Log::assetLogger);
    testsupport::TempFolder folder("mp3_header");
    for (const char* name : {"stereo3s.mp3", "stereo3s_noinfo.mp3", "mono1s_tagged.mp3", "stereo60s.mp3"}) {
        SCOPED_TRACE(name);
        testsupport::writeBytes(folder / "x.wav", testsupport::readBytes(mp3Fixture(name)));
        CVAClient::AssetAudioSound sound;
        sound.setName("s");
        sound.setMono(true);
        ASSERT_TRUE(sound.read(folder / "x.wav"));
        ASSERT_NE(sound.buffer, nullptr);
        EXPECT_EQ(sound.buffer->getChannelCount(), 1u);
        EXPECT_GT(sound.buffer->getSampleCount(), 0u);
    }
    testsupport::writeBytes(folder / "claim.wav", sb::mp3ClaimingFrames(1378125, 5));
    CVAClient::AssetAudioSound claim;
    claim.setName("c");
    EXPECT_FALSE(claim.read(folder / "claim.wav"));
    EXPECT_EQ(claim.buffer, nullptr);
    EXPECT_TRUE(hasLineStarting(log.texts(), "Sound '" + (folder / "claim.wav") + "' declares 3175200000 samples",
                                " bytes can hold, not loaded!"));
    sf::SoundFileFactory::unregisterReader<sfex::SoundFileReaderMpg123>();
}

// What the decoders play is played: a track cut from the middle of a longer
// Ogg stream opens, its length never asked of its pages, and free-format MP3
// frames load as a sound through the client's MP3 reader, each frame's
// samples there.
TEST(SoundHeaderRoad, CutTracksAndFreeFormatSoundsArePlayed)
{
    sf::SoundFileFactory::registerReader<sfex::SoundFileReaderMpg123>();
    testsupport::ClientLogCapture log(&CVAClient::Log::assetLogger);
    testsupport::TempFolder folder("cut_track");
    const std::string ogg = sb::toneOgg(folder / "whole.ogg", 10);
    ASSERT_FALSE(ogg.empty());
    const std::vector<std::string> pages = sb::oggPages(ogg);
    std::string cut = sb::oggHeadersOnly(ogg);
    for (std::size_t i = pages.size() * 3 / 4; i < pages.size() * 3 / 4 + 8; ++i)
        cut += pages[i];
    testsupport::writeBytes(folder / "cut.ogg", cut);
    CVAClient::AudioMusic music("m", 1, folder / "cut.ogg");
    EXPECT_TRUE(music.isOpened());
    EXPECT_FALSE(CVAClient::SoundHeader::isRefusedMusic(folder / "cut.ogg"));

    testsupport::writeBytes(folder / "free.wav", sb::freeFormatMp3(1000, 800));
    CVAClient::AssetAudioSound sound;
    sound.setName("f");
    ASSERT_TRUE(sound.read(folder / "free.wav"));
    ASSERT_NE(sound.buffer, nullptr);
    EXPECT_EQ(sound.buffer->getSampleCount(), 800u * 1152u * 2u);
    const std::vector<std::string> lines = log.texts();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("not played!") != std::string::npos ||
                                                                  line.find("not loaded!") != std::string::npos; }))
        << ::testing::PrintToString(lines);
    sf::SoundFileFactory::unregisterReader<sfex::SoundFileReaderMpg123>();
}

namespace {

// The pages of a ten-second Ogg tone from a quarter into it, without the
// stream's header pages: an Ogg stream the decoder cannot open.
std::string oggWithoutHeaders(const std::string& scratchPath)
{
    const std::vector<std::string> pages = sb::oggPages(sb::toneOgg(scratchPath, 10));
    std::string cut;
    for (std::size_t i = pages.size() / 4; i < pages.size() / 4 + 8 && i < pages.size(); ++i)
        cut += pages[i];
    return cut;
}

} // namespace

// A VBR sound without a Xing header whose first frame is large and the rest
// small declares, by its first frame, a tenth of what the reader decodes
// from it: counted frame by frame, 5 MB and 20 MB of it are refused before
// the reader scans them. Ordinary MP3 sounds, a minute at 128 kbit/s among
// them, and such a file under the limit load, each declaring at least what
// the reader makes room for.
TEST(SoundHeaderRoad, ALyingVbrSoundIsRefusedAndOrdinarySoundsLoad)
{
    sf::SoundFileFactory::registerReader<sfex::SoundFileReaderMpg123>();
    testsupport::ClientLogCapture log(&CVAClient::Log::assetLogger);
    testsupport::TempFolder folder("vbr_header");
    for (const std::size_t size : {std::size_t{5} << 20, std::size_t{20} << 20}) {
        SCOPED_TRACE(size);
        const std::string path = folder / ("lying" + std::to_string(size) + ".wav");
        testsupport::writeBytes(path, sb::lyingVbrMp3(size));
        CVAClient::AssetAudioSound sound;
        sound.setName("v");
        EXPECT_FALSE(sound.read(path));
        EXPECT_EQ(sound.buffer, nullptr);
        EXPECT_TRUE(hasLineStarting(log.texts(), "Sound '" + path + "' declares ",
                                    " samples, more than the sound limit of 16777216, not loaded!"))
            << ::testing::PrintToString(log.texts());
    }
    testsupport::writeBytes(folder / "under.wav", sb::lyingVbrMp3(200000));
    for (const std::string& path : {mp3Fixture("stereo60s.mp3"), mp3Fixture("stereo3s.mp3"),
                                    mp3Fixture("mono1s_tagged.mp3"), folder / "under.wav"}) {
        SCOPED_TRACE(path);
        const std::optional<CVAClient::SoundHeader::Declared> declared =
            sb::declaredBy(testsupport::readBytes(path));
        ASSERT_TRUE(declared.has_value());
        CVAClient::AssetAudioSound sound;
        sound.setName("o");
        ASSERT_TRUE(sound.read(path));
        ASSERT_NE(sound.buffer, nullptr);
        EXPECT_GT(sound.buffer->getSampleCount(), 0u);
        EXPECT_GE(declared->samples, sound.buffer->getSampleCount());
        // Ordinary files are counted close to what they hold (the reader
        // drops the encoder's delay and padding): a minute's count leaves
        // room below the limit.
        const std::uint64_t decoded = sound.buffer->getSampleCount();
        EXPECT_LE(declared->samples, decoded + decoded / 100 + 8 * 1152 * 2);
    }
    sf::SoundFileFactory::unregisterReader<sfex::SoundFileReaderMpg123>();
}

// An Ogg track cut without its header pages passes the header check, and
// the decoder cannot open it: opened again and again (the random pick of
// every second met it), it is tried once, its warning said once, and a pick
// passes over it until its file changes.
TEST(SoundHeaderRoad, ATrackTheDecoderCannotOpenIsTriedOnce)
{
    testsupport::ClientLogCapture log(&CVAClient::Log::assetLogger);
    testsupport::TempFolder folder("music_unopenable");
    const std::string path = folder / "cut.ogg";
    testsupport::writeBytes(path, oggWithoutHeaders(folder / "whole.ogg"));
    ASSERT_EQ(CVAClient::SoundHeader::refusalOfMusic(path), "");
    testsupport::LibraryErrorsCapture errors;
    for (int i = 0; i < 5; ++i) {
        CVAClient::AudioMusic music("m", 1, path);
        EXPECT_FALSE(music.isOpened());
    }
    EXPECT_EQ(errors.count("Failed to open sound file \"" + path + "\""), 1u);
    const auto said = [&] {
        const std::vector<testsupport::CapturedLine> lines = log.lines();
        return std::count_if(lines.begin(), lines.end(), [&](const testsupport::CapturedLine& line) {
            return line.text == "Music '" + path + "' cannot be opened, not played!" &&
                   line.level == static_cast<int>(Trellum::Logger::Level::Warning);
        });
    };
    EXPECT_EQ(said(), 1) << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(CVAClient::SoundHeader::isRefusedMusic(path));

    // Replaced by a whole track, the file is judged again and opens.
    std::filesystem::rename(folder / "whole.ogg", path);
    EXPECT_FALSE(CVAClient::SoundHeader::isRefusedMusic(path));
    CVAClient::AudioMusic again("m", 1, path);
    EXPECT_TRUE(again.isOpened());
    EXPECT_EQ(said(), 1);
}

namespace {

// Frames of every kind after one another, some holding smaller frames, with
// bytes between some: the byte soup a hostile sound may be. Seeded, so the
// same each run; with mutated, a lying VBR file with bytes changed, put in
// and taken out.
std::string frameSoup(std::mt19937& random, bool mutated)
{
    const auto pick = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    std::string bytes;
    if (mutated) {
        bytes = sb::lyingVbrMp3(20000 + pick(20000));
        for (unsigned change = pick(60) + 1; change > 0; --change) {
            const std::size_t at = pick(static_cast<unsigned>(bytes.size()));
            switch (pick(4)) {
            case 0:
                bytes[at] = static_cast<char>(pick(256));
                break;
            case 1:
                bytes.insert(at, std::string(pick(8) + 1, static_cast<char>(pick(256))));
                break;
            case 2:
                bytes.erase(at, pick(8) + 1);
                break;
            default:
                bytes.replace(at, 4, sb::mpegFrame(0xE0 | pick(32), pick(256), pick(256), 4));
            }
        }
        return bytes;
    }
    for (unsigned piece = pick(200) + 20; piece > 0; --piece) {
        if (pick(10) == 0) {
            bytes += std::string(pick(50) + 1, static_cast<char>(pick(256)));
            continue;
        }
        const unsigned b1 = pick(4) != 0 ? (pick(2) != 0 ? 0xFB : 0xF3) : 0xE0 | pick(32);
        const std::size_t size = pick(3) == 0 ? 20 + pick(2000) : 96 + pick(8) * 48;
        std::string frame = sb::mpegFrame(b1, pick(256), pick(256), size);
        if (pick(3) == 0 && size > 200) {
            const std::string small = sb::mp3Frame48k(1 + pick(3));
            for (std::size_t at = 40; at + small.size() < size; at += small.size())
                frame.replace(at, small.size(), small);
        }
        bytes += frame;
    }
    return bytes;
}

} // namespace

// Whatever frames a sound holds, its check declares at least the samples
// the client's MP3 reader makes room for, or more than the sound limit:
// where the decoder passes over a first frame whose next header does not
// match it, where a later frame has more channels or samples than the
// first, where free-format frames follow others, where a header of the
// reserved version is read as MPEG 2.5, and in thousands of byte soups.
TEST(SoundHeaderRoad, Mp3SoundsDeclareAtLeastWhatTheReaderDecodes)
{
    sf::SoundFileFactory::registerReader<sfex::SoundFileReaderMpg123>();
    const std::string big = sb::mp3Frame48k(14);
    const std::string small = sb::mp3Frame48k(1);
    const auto repeated = [](const std::string& frame, int times) {
        std::string bytes;
        for (int i = 0; i < times; ++i)
            bytes += frame;
        return bytes;
    };
    // A 44.1 kHz frame of 1044 bytes holding ten small 48 kHz frames.
    std::string outer = sb::mpegFrame(0xFB, 0xE0, 0x00, 1044);
    for (int i = 0; i < 10; ++i)
        outer.replace(44 + 96 * i, 96, small);
    const std::string freeSmall = sb::mpegFrame(0xFB, 0x04, 0x00, 200);
    const std::pair<const char*, std::string> rows[] = {
        {"a first frame the decoder passes over", big + repeated(outer, 300)},
        {"mono frames after a stereo one", small + sb::mpegFrame(0xFB, 0xD4, 0xC0, 768) + repeated(small, 3000)},
        {"free-format frames after others", repeated(big, 10) + repeated(freeSmall, 3000)},
        {"a free-format stream", repeated(freeSmall, 3000)},
        {"frames of the reserved version after others", repeated(big, 10) + std::string(7, '\x11') +
                                                             repeated(sb::mpegFrame(0xEB, 0x14, 0x00, 48), 3000)},
        {"a free-format header without a next one amid others",
         repeated(small, 50) + sb::mpegFrame(0xFB, 0x00, 0x00, 8) + repeated(small, 3000)},
    };
    const auto check = [](const std::string& bytes) -> ::testing::AssertionResult {
        sf::InputSoundFile decoder;
        if (!decoder.openFromMemory(bytes.data(), bytes.size()) || decoder.getSampleCount() == 0)
            return ::testing::AssertionSuccess();
        const std::optional<CVAClient::SoundHeader::Declared> declared = sb::declaredBy(bytes);
        if (declared && (declared->samples >= decoder.getSampleCount() ||
                         declared->samples > CVAClient::SoundHeader::maxSoundSamples))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "declares " << (declared ? declared->samples : 0) << ", decodes "
                                             << decoder.getSampleCount() << " of " << bytes.size() << " bytes";
    };
    for (const auto& [name, bytes] : rows) {
        sf::InputSoundFile decoder;
        ASSERT_TRUE(decoder.openFromMemory(bytes.data(), bytes.size())) << name;
        EXPECT_TRUE(check(bytes)) << name;
    }
    std::mt19937 random(20240117);
    for (int soup = 0; soup < 3000; ++soup)
        ASSERT_TRUE(check(frameSoup(random, soup % 2 == 1))) << soup;
    sf::SoundFileFactory::unregisterReader<sfex::SoundFileReaderMpg123>();
}
