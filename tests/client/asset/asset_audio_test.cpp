// File lookup, the load protocol and the sound and music assets, without a
// display.

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_audio.h"
#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "support/audio/sound_bytes.h"
#include "platform/library_errors.h"
#include "support/deadline.h"

#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <unistd.h>

using namespace CVAClient;
using assettest::AssetFixture;

namespace {

// Checks how sound and music assets are found, loaded and decoded, using real files in temporary
// folders. A test writes files below the program and data folders, loads an asset directly or
// through AssetProvider, and compares the result with what the fixture recorded. `journal` holds
// callbacks and log lines in the order they came, the latter marked "log:", while `lines` keeps
// the log levels as well. Making an asset logs too, so tests call clearJournal just before the
// step they judge.
class AssetCoreAudio : public AssetFixture {
protected:
    // A short decodable sound file.
    static void putSound(const std::string& path, const std::vector<sf::Int16>& samples = {1, 2, 3, 4},
                         unsigned int channels = 1)
    {
        // saveToFile does not make missing folders, so put creates the path first and the encoded
        // sound then overwrites that file.
        put(path);
        sf::SoundBuffer buffer;
        // The count covers all channels together, so ten values with two channels make five stereo
        // frames. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), channels, 8000));
        ASSERT_TRUE(buffer.saveToFile(path));
    }

    // Builds the opening of an asset's log lines: a sound named 'sound_x' with number 3 and
    // operation "read" gives "Audio:Sound{'sound_x'[3]}->read() ", trailing space included. It
    // reads the current name and number, so call it after setName and while the asset still
    // exists.
    std::string prefix(const Asset& asset, const std::string& operation) const
    {
        return asset.kindText() + "{'" + asset.name + "'[" + std::to_string(asset.id) + "]}->" + operation + "() ";
    }
};

} // namespace

// Each row builds its own small file tree and asks findFile for the one path that should win. Only
// names and places count here; no file is decoded.
TEST_F(AssetCoreAudio, LookupTriesModsFirstThenExtensionsInByteOrder)
{
    struct Row {
        const char* what;
        // Chooses the class under test, and with it the folder and the extensions:
        // AssetImageSingle for Graphics, AssetAudioSound for Sound.
        bool image;
        std::vector<std::string> files; // relative to the root folder: "p/..." or "d/..."
        // The asset's own permission. Mods are searched only when this and the client-wide
        // `modding` setting are both true, and the rows switch each one off in turn.
        bool moddable;
        bool modding;
        std::string expected; // relative to the root folder; "" for none
    };
    // A modded x.wav beats a regular x.ogg although ".ogg" sorts before ".wav", so the folder
    // outranks the extension. Names and extensions match by exact case, which is why x.WAV and
    // X.ogg find nothing.
    const std::vector<Row> rows = {
        {"bmp sorts before png", true, {"p/Graphics/x.png", "p/Graphics/x.bmp"}, false, true, "p/Graphics/x.bmp"},
        {"dib between", true, {"p/Graphics/x.png", "p/Graphics/x.dib"}, false, true, "p/Graphics/x.dib"},
        {"mods first whatever the extension",
         false,
         {"d/Mods/Sound/x.wav", "p/Sound/x.ogg"},
         true,
         true,
         "d/Mods/Sound/x.wav"},
        {"ogg before wav", false, {"p/Sound/x.ogg", "p/Sound/x.wav"}, false, true, "p/Sound/x.ogg"},
        {"oga before ogg", false, {"p/Sound/x.ogg", "p/Sound/x.oga"}, false, true, "p/Sound/x.oga"},
        {"modding off", false, {"d/Mods/Sound/x.wav", "p/Sound/x.ogg"}, true, false, "p/Sound/x.ogg"},
        {"not moddable", false, {"d/Mods/Sound/x.wav", "p/Sound/x.ogg"}, false, true, "p/Sound/x.ogg"},
        {"modding off, only mods", false, {"d/Mods/Sound/x.wav"}, true, false, ""},
        {"other extensions", false, {"p/Sound/x.mp3", "p/Sound/x.WAV", "p/Sound/X.ogg"}, false, true, ""},
        {"a folder is no file", true, {"p/Graphics/x.png/inner"}, false, true, ""},
    };
    for (const Row& row : rows) {
        // A new root for each row keeps the files of an earlier row from answering this lookup.
        testsupport::TempFolder root("corvessa_lookup");
        setWorkingDirectories(root / "p", root / "d");
        for (const std::string& file : row.files)
            put(root / file);
        // The setting belongs to the whole client, not to the asset, so every row sets it rather
        // than inherit the value of the row before.
        Settings::client::modding.set(row.modding);
        std::unique_ptr<Asset> asset;
        if (row.image)
            asset = std::make_unique<AssetImageSingle>();
        else
            asset = std::make_unique<AssetAudioSound>();
        // The asset's name differs from its file name, so a lookup that used the wrong one would
        // miss the file.
        asset->setName("sound_x");
        asset->setFileName("x");
        asset->setModdable(row.moddable);
        // An empty expectation must stay empty: joined to the root it would name the root folder
        // instead of meaning "not found".
        EXPECT_EQ(asset->findFile(), row.expected.empty() ? "" : root / row.expected) << row.what;
    }
}

TEST_F(AssetCoreAudio, LookupLogsWhatItFound)
{
    put(program_ + "/Sound/x.ogg");
    put(data_ + "/Mods/Sound/y.wav");
    AssetAudioSound sound;
    sound.setName("sound_x");
    sound.setModdable(true);
    // The prefix depends on name and number but not on the file name, so one text serves the
    // lookups of x and y.
    const std::string p = prefix(sound, "findFile");

    sound.setFileName("x");
    sound.findFile();
    EXPECT_EQ(logTexts().back(), p + "Found regular file: 'x.ogg'");
    sound.setFileName("y");
    sound.findFile();
    EXPECT_EQ(logTexts().back(), p + "Found modded file: 'y.wav'");
    sound.setFileName("z");
    EXPECT_EQ(sound.findFile(), "");
    // Written out in full instead of through prefix, which ties the helper's own format to the
    // text the asset really logs.
    EXPECT_EQ(logTexts().back(), "Audio:Sound{'sound_x'[" + std::to_string(sound.id) + "]}->findFile() No file found "
                                                                                       "for name: 'z'");
    // A sound's filePath still counts, although its getter refuses.
    put(program_ + "/Sound/ui/w.wav");
    // Written to the field directly, because setFilePath throws for sounds.
    sound.filePath = "ui";
    sound.setFileName("w");
    EXPECT_EQ(sound.findFile(), program_ + "/Sound/ui/w.wav");
}

// Pins the whole order of an eager load: begin comes before the lookup, the read logs its result
// before the succeeded callback, and end follows the closing line of load.
TEST_F(AssetCoreAudio, SoundBeginsBeforeItsSearchAndEndsLast)
{
    putSound(program_ + "/Sound/x.ogg");
    auto* sound = AssetFactory::create<AssetAudioSound>("sound_x");
    sound->setFileName("x");
    recordAll(sound);
    clearJournal();
    sound->load();
    const std::string path = program_ + "/Sound/x.ogg";
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "begin",
                           "log:" + prefix(*sound, "findFile") + "Found regular file: 'x.ogg'",
                           "log:" + prefix(*sound, "read") + "Loading succeeded: '" + path + "'",
                           "succeeded",
                           "log:" + prefix(*sound, "load") + "Loading done: 'x'",
                           "end",
                       }));
    ASSERT_NE(sound->getSoundBuffer(), nullptr);
    // The four default samples of putSound. Vorbis may change their values but not their count, so
    // only the count is compared.
    EXPECT_EQ(sound->getSoundBuffer()->getSampleCount(), 4u);
    // This sound was never queued, so no provider owns it and the test has to remove it.
    AssetFactory::remove(sound);
}

TEST_F(AssetCoreAudio, UndecodableOrMissingFilesFail)
{
    // An empty file, a bare RIFF header and 500 bytes of no known format. The header is built with
    // an explicit length of 12, since its zero bytes would otherwise end the string early.
    for (const std::string& content : {std::string(), std::string("RIFF\x10\0\0\0WAVE", 12), std::string(500, '\x7f')}) {
        put(program_ + "/Sound/x.wav", content);
        AssetAudioSound sound;
        sound.setName("s");
        sound.setFileName("x");
        recordAll(&sound);
        clearJournal();
        sound.load();
        // The failed callback is third from the end, ahead of load's closing line and end.
        // Counting from the back leaves room for any number of log lines before it.
        const std::vector<std::string> callbacks = {journal.front(), journal[journal.size() - 3], journal.back()};
        EXPECT_EQ(callbacks, (std::vector<std::string>{"begin", "failed", "end"}));
        EXPECT_TRUE(logged(prefix(sound, "read") + "Loading failed: '" + program_ + "/Sound/x.wav'"));
        EXPECT_EQ(sound.buffer, nullptr);
    }
    // No file: the read of the empty path fails without a line of its own.
    AssetAudioSound missing;
    missing.setName("m");
    missing.setFileName("none");
    recordAll(&missing);
    clearJournal();
    missing.load();
    // The five entries are begin, the lookup's line, failed, load's closing line and end. One more
    // would mean that the read had logged as well.
    EXPECT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[0], "begin");
    EXPECT_EQ(journal[2], "failed");
    EXPECT_EQ(journal[4], "end");
}

TEST_F(AssetCoreAudio, LazySoundCallsNothingAndReadsOnFirstUse)
{
    putSound(program_ + "/Sound/x.wav");
    AssetProvider::create();
    recordAllInProvider();
    Settings::client::assetLazyLoad.set(true);
    auto* sound = AssetFactory::create<AssetAudioSound>("sound_x");
    sound->setFileName("x");
    AssetProvider::queue(sound);
    clearJournal();
    AssetProvider::loadQueued();
    // Finding "log:" at position 0 marks a log line, so the loop proves that no callback was
    // recorded during the lazy load.
    for (const std::string& entry : journal)
        EXPECT_EQ(entry.rfind("log:", 0), 0u) << entry;
    EXPECT_EQ(sound->buffer, nullptr);
    // The lookup has already run and its path is kept; only reading and decoding are put off until
    // getSoundBuffer is called.
    EXPECT_EQ(sound->lazyPath, program_ + "/Sound/x.wav");
    EXPECT_FALSE(sound->onLoadBegin);

    ASSERT_NE(sound->getSoundBuffer(), nullptr);
    EXPECT_TRUE(logged(prefix(*sound, "read") + "Loading succeeded: '" + program_ + "/Sound/x.wav'"));
}

// A failed read is not remembered: each getSoundBuffer call without a buffer reads the kept path
// again.
TEST_F(AssetCoreAudio, FailedLazyReadIsTriedAgain)
{
    put(program_ + "/Sound/x.wav", "broken");
    AssetProvider::create();
    Settings::client::assetLazyLoad.set(true);
    auto* sound = AssetFactory::create<AssetAudioSound>("sound_x");
    sound->setFileName("x");
    AssetProvider::queue(sound);
    AssetProvider::loadQueued();
    EXPECT_EQ(sound->getSoundBuffer(), nullptr);
    // Saved under the same path, because the lookup is over and only the kept path is read again.
    putSound(program_ + "/Sound/x.wav");
    EXPECT_NE(sound->getSoundBuffer(), nullptr);
}

// A sound is read once and decoded from those bytes; the decoder's words for
// a file it cannot take still name the file, as its own read of the path
// did, and a file gone before the read is said as the decoder says it.
TEST_F(AssetCoreAudio, TheDecodersWordsNameTheSoundFile)
{
    put(program_ + "/Sound/x.wav", "broken");
    AssetProvider::create();
    Settings::client::assetLazyLoad.set(true);
    auto* sound = AssetFactory::create<AssetAudioSound>("sound_x");
    sound->setFileName("x");
    AssetProvider::queue(sound);
    AssetProvider::loadQueued();
    std::ostringstream said;
    // The destination points into the local stream `said`, so it has to be reset before that
    // stream goes out of scope.
    platform::LibraryErrors::setDestination(said.rdbuf());
    EXPECT_EQ(sound->getSoundBuffer(), nullptr);
    // The path was kept when the sound was queued and loaded, so the second read meets a missing
    // file without a new lookup. This gives the second of the two expected messages.
    ASSERT_EQ(::unlink((program_ + "/Sound/x.wav").c_str()), 0);
    EXPECT_EQ(sound->getSoundBuffer(), nullptr);
    platform::LibraryErrors::setDestination(nullptr);
    const std::string path = program_ + "/Sound/x.wav";
    EXPECT_EQ(said.str(), "Failed to open sound file \"" + path + "\" (format not supported)\n"
                          "Failed to open sound file \"" + path + "\" (couldn't open stream)\n");
}

TEST_F(AssetCoreAudio, MonoSoundAveragesEachPairTowardZero)
{
    // WAV keeps 16-bit samples exactly, which lets the averages be compared value by value; a
    // lossy format would blur them.
    putSound(program_ + "/Sound/stereo.wav", {3, 4, -3, -4, 1000, -999, 32767, 32767, -32768, -32768}, 2);
    AssetAudioSound sound;
    sound.setName("s");
    sound.setFileName("stereo");
    sound.setMono(true);
    sound.load();
    ASSERT_NE(sound.buffer, nullptr);
    EXPECT_EQ(sound.buffer->getChannelCount(), 1u);
    EXPECT_EQ(sound.buffer->getSampleRate(), 8000u);
    const std::vector<sf::Int16> samples(sound.buffer->getSamples(),
                                         sound.buffer->getSamples() + sound.buffer->getSampleCount());
    // 3 and 4 give 7 / 2 = 3, and -3 and -4 give -3 rather than -4. The last two pairs sum to
    // 65534 and -65536, beyond 16 bits, so the sum needs a wider type before it is halved.
    EXPECT_EQ(samples, (std::vector<sf::Int16>{3, -3, 0, 32767, -32768}));
}

TEST_F(AssetCoreAudio, MusicTakesEveryTrackOnceModsFirst)
{
    const std::string mods = data_ + "/Mods/Music/";
    // Only a.mp3, a.ogg and x.y.ogg count as tracks here. Theme.OGG is left out because the
    // extension is matched by exact case.
    for (const char* name : {"Theme.OGG", "a.mp3", "a.ogg", "notes.txt", "readme", "x.y.ogg"})
        put(mods + name);
    put(program_ + "/Music/a.wav");
    put(program_ + "/Music/b.flac");
    auto* music = AssetFactory::create<AssetAudioMusic>("music");
    music->setModdable(true);
    recordAll(music);
    clearJournal();
    music->load();

    EXPECT_EQ(music->getFiles(), (std::vector<std::string>{"a", "b", "x.y"}));
    // Both modded files share the track name "a"; the first in order, a.mp3, keeps the entry, and
    // the regular a.wav is not taken either.
    EXPECT_EQ(music->getFileMap().at("a"), mods + "a.mp3");
    EXPECT_EQ(music->getFileMap().at("b"), program_ + "/Music/b.flac");
    // The index is the position in the sorted list a, b, x.y, and -1 stands for an unknown name.
    EXPECT_EQ(music->getFileIndex("x.y"), 2);
    EXPECT_EQ(music->getFileIndex("c"), -1);
    const std::string p = prefix(*music, "findFiles");
    // modded=3 counts the accepted files a.mp3, a.ogg and x.y.ogg, while total=3 counts the
    // distinct tracks a, b and x.y. The two therefore need not add up with regular=1.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "begin",
                           "log:" + p + "Processing modding path: " + data_ + "/Mods/Music",
                           "log:" + p + "Added modded 'a.mp3'",
                           "log:" + p + "Added modded 'a.ogg'",
                           "log:" + p + "Added modded 'x.y.ogg'",
                           "log:" + p + "Processing regular path: " + program_ + "/Music",
                           "log:" + p + "Added regular 'b.flac'",
                           "log:" + p + "Files found: modded=3 regular=1 total=3",
                           "log:" + prefix(*music, "load") + "Loading done: 3",
                           "end",
                       }));
    AssetFactory::remove(music);
}

TEST_F(AssetCoreAudio, MusicNamesOddFilesByTheirLastDot)
{
    // Everything before the last dot is the track name, so ".ogg" gives an empty name and
    // "a.b.c.wav" gives "a.b.c". The text after that dot decides alone, which rules out
    // "z.ogg.txt".
    for (const char* name : {".ogg", "a.b.c.wav", "x.mp3", "y.MP3", "noext", "z.ogg.txt", "w.wave"})
        put(program_ + "/Music/" + std::string(name));
    AssetAudioMusic music;
    music.setName("music");
    const std::map<std::string, std::string> files = music.findFiles();
    std::vector<std::string> names;
    // A map iterates in key order, so the comparison does not depend on the order in which the
    // folder lists its files.
    for (const auto& [name, path] : files)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"", "a.b.c", "w", "x"}));
}

TEST_F(AssetCoreAudio, MusicWithoutFoldersIsEmpty)
{
    AssetProvider::create();
    Settings::client::assetLazyLoad.set(true);
    AssetProvider::setLazyLoad(true);
    auto* music = AssetFactory::create<AssetAudioMusic>("music");
    music->setModdable(true);
    recordAll(music);
    clearJournal();
    music->load(); // never lazy
    EXPECT_TRUE(music->getFiles().empty());
    EXPECT_EQ(journal.front(), "begin");
    EXPECT_EQ(journal.back(), "end");
    AssetFactory::remove(music);

    // A data folder that is a file.
    put(root_ / "datafile");
    setWorkingDirectories(program_, root_ / "datafile");
    AssetAudioMusic again;
    EXPECT_TRUE(again.findFiles().empty());
}

// A sound's header is read before it is decoded, for the format its bytes
// show whatever its name: one declaring more samples than its file holds is
// refused at once with a warning naming the file, from the regular folder
// and from Mods/ alike, and the load goes on without it.
TEST_F(AssetCoreAudio, ASoundDeclaringMoreThanItsFileHoldsIsRefusedAtOnce)
{
    namespace sb = testsupport::soundbytes;
    putSound(root_ / "real.ogg", std::vector<sf::Int16>(8820, 100), 2);
    putSound(root_ / "real.flac", std::vector<sf::Int16>(8820, 100), 2);
    const std::string ogg = testsupport::readBytes(root_ / "real.ogg");
    const std::string headers = sb::oggHeadersOnly(ogg);
    const std::vector<std::string> pages = sb::oggPages(ogg);
    // Counts the pages that make up the header part, so that pages[headerPages] is the first page
    // after it, the one whose granule position is rewritten below.
    std::size_t headerPages = 0;
    for (std::size_t size = 0; size < headers.size(); ++headerPages)
        size += pages[headerPages].size();
    ASSERT_LT(headerPages, pages.size());
    struct Row {
        const char* name;
        std::string bytes;
    };
    // Each entry is a small file with an enormous claim. The Ogg page declares 44100 * 36000 =
    // 1,587,600,000 samples, and the FLAC total is 2^36 - 1, the largest its 36-bit field can
    // hold.
    const Row rows[] = {
        {"the 108-byte WAV", sb::hugeDeclaredWav()},
        {"a truncated Ogg file claiming ten hours", headers + sb::withGranule(pages[headerPages], 44100ull * 36000)},
        {"an MP3 frame header claiming ten hours", sb::mp3ClaimingFrames(1378125, 5)},
        {"a FLAC file claiming 2^36 samples",
         sb::withFlacTotal(testsupport::readBytes(root_ / "real.flac"), 0xFFFFFFFFFull)},
    };
    for (const Row& row : rows) {
        // Two folders times two extensions, so the same bytes are also met under a name that does
        // not fit their format.
        for (const char* file : {"p/Sound/click1.wav", "d/Mods/Sound/click1.wav", "p/Sound/click1.ogg",
                                 "d/Mods/Sound/click1.ogg"}) {
            SCOPED_TRACE(std::string(row.name) + " as " + file);
            // Both folders are emptied, or the modded click1.wav of one round would be found ahead
            // of the regular click1.ogg of the next.
            std::filesystem::remove_all(program_ + "/Sound");
            std::filesystem::remove_all(data_ + "/Mods");
            const std::string path = root_ / file;
            put(path, row.bytes);
            AssetAudioSound sound;
            sound.setName("sound_click1");
            sound.setFileName("click1");
            sound.setModdable(true);
            recordAll(&sound);
            clearJournal();
            const auto start = std::chrono::steady_clock::now();
            sound.load();
            // Decoding the declared length would take far longer than reading the header, so the
            // time limit shows that the refusal came first.
            EXPECT_LT(std::chrono::steady_clock::now() - start, testsupport::scaledDeadline(std::chrono::seconds(1)));
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "failed"), 1);
            EXPECT_EQ(sound.buffer, nullptr);
            // Only the start and end of the warning are compared, which leaves the figures between
            // them open. `lines` is searched instead of `journal` because the level is checked
            // too.
            const auto warned = std::find_if(lines.begin(), lines.end(), [&](const assettest::Line& line) {
                return line.text.rfind("Sound '" + path + "' declares ", 0) == 0 &&
                       line.text.find(" bytes can hold, not loaded!") != std::string::npos;
            });
            ASSERT_NE(warned, lines.end());
            EXPECT_EQ(warned->level, Trellum::Logger::Warning);
        }
    }
}

// Real sounds of each format pass their header check and load, under a
// sound's own name and under another format's; marked mono, a stereo file
// becomes one channel.
TEST_F(AssetCoreAudio, RealSoundsOfEveryFormatStillLoad)
{
    const std::vector<sf::Int16> stereo(4410 * 2, 1000);
    for (const char* made : {"made.wav", "made.ogg", "made.flac"}) {
        putSound(root_ / made, stereo, 2);
        for (const char* file : {"x.wav", "x.ogg"}) {
            SCOPED_TRACE(std::string(made) + " as " + file);
            // Without this, the x.ogg left by the previous format would be found before the new
            // x.wav, and the wrong bytes would be tested.
            std::filesystem::remove_all(program_ + "/Sound");
            put(program_ + "/Sound/" + file, testsupport::readBytes(root_ / made));
            AssetAudioSound sound;
            sound.setName("s");
            sound.setFileName("x");
            sound.setMono(true);
            clearJournal();
            sound.load();
            ASSERT_NE(sound.buffer, nullptr);
            EXPECT_EQ(sound.buffer->getChannelCount(), 1u);
            // 8820 interleaved samples are 4410 stereo frames, and each frame becomes one mono
            // sample.
            EXPECT_EQ(sound.buffer->getSampleCount(), 4410u);
            EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const assettest::Line& line) {
                return line.text.find("not loaded") != std::string::npos;
            }));
        }
    }
}
