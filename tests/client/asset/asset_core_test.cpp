// The asset base class, the factory and the provider, without a display.

#include "client/asset/asset_fixture.h"

#include "client/asset/asset_audio.h"
#include "client/asset/asset_factory.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_render.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/asset_loader.h"
#include "client/asset/asset_text.h"
#include "client/asset/default_sound.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace CVAClient;
using assettest::AssetFixture;

namespace {

// An asset of no family, which the factory cannot remove.
class UnknownAsset : public Asset {
public:
    // Finds nothing and, like load below, touches nothing, so this asset can pass through the
    // provider's queue while only its unknown type matters.
    std::string findFile() override { return {}; }
    void load() override {}
};

// Gives the number as it appears in log lines. It reads the asset, so take it before a call that
// may delete the asset.
std::string number(const Asset* asset)
{
    return std::to_string(asset->id);
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own. They rely on
// its recorded `lines` and `journal`, and on `fatalCalls`, which collects fatal errors so that a
// test can go on after one.
class AssetCore : public AssetFixture {};

} // namespace

// Asset numbers are process-wide: this test holds only while it is the first
// of its process, as CTest runs every test.
TEST_F(AssetCore, NumbersStartAtZeroAndNamesAreMadeUpForEmptyNames)
{
    // The expected numbers 0, 1 and 2 hold only if no earlier test in this process has made an
    // asset, so any later run is skipped instead of failing.
    if (assettest::fixturesSetUp != 1)
        GTEST_SKIP() << "other tests made assets in this process";
    auto* sound = AssetFactory::create<AssetAudioSound>("");
    auto* collection = AssetFactory::create<AssetImageCollection>("g");
    // An empty name is replaced by one built from the asset's number, here 0. A given name such as
    // "g" is kept.
    EXPECT_EQ(sound->getName(), "__asset0__");
    EXPECT_EQ(sound->getId(), 0u);
    EXPECT_EQ(collection->getId(), 1u);
    EXPECT_EQ(logTexts().back(), "Factory created: 'g'[1] Image:Collection");
    AssetFactory::remove(sound);
    AssetFactory::remove(collection);
    // Numbers are never reused.
    auto* next = AssetFactory::create<AssetTextFont>("f");
    // Numbers 0 and 1 are free again after the removals, yet the counter goes on to 2, so a number
    // in an old log line cannot come to mean another asset.
    EXPECT_EQ(next->getId(), 2u);
    AssetFactory::remove(next);
}

TEST_F(AssetCore, TextsOfUnknownValues)
{
    EXPECT_EQ(Asset::typeToString(4), "?");
    EXPECT_EQ(Asset::typeToString(-1), "?");
    EXPECT_EQ(AssetAudio::formatToString(19), "?");
    // Image formats answer an unknown value with an empty text, unlike the "?" of the other
    // conversions.
    EXPECT_EQ(AssetImage::formatToString(7), "");
    EXPECT_EQ(AssetAudio::subTypeToString(3), "?");
    EXPECT_EQ(AssetImage::subTypeToString(7), "?");
    EXPECT_EQ(AssetText::subTypeToString(5), "?");
    // A format outside the known range gives an empty list, so a search over the extensions simply
    // has nothing to try.
    EXPECT_TRUE(AssetImageSingle().getExtensions(-1).empty());
    EXPECT_TRUE(AssetAudioSound().getExtensions(19).empty());
}

TEST_F(AssetCore, BuildPathJoinsRootKindFolderAndSubPath)
{
    setWorkingDirectories("/p", "/d");
    struct Row {
        const char* kind;
        const char* sub;
        // Chooses the root: the program folder when false, the Mods folder below the data folder
        // when true.
        bool moddable;
        const char* expected;
    };
    // The sub path counts only below a kind folder: with an empty kind, "ui" is dropped and the
    // result is "/p", not "/p/ui".
    const Row rows[] = {
        {"Sound", "", false, "/p/Sound"},
        {"Sound", "", true, "/d/Mods/Sound"},
        {"Sound", "ui", false, "/p/Sound/ui"},
        {"Sound", "ui", true, "/d/Mods/Sound/ui"},
        {"", "ui", false, "/p"},
        {"", "ui", true, "/d/Mods"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Asset::buildPath(row.kind, row.sub, row.moddable), row.expected) << row.kind << "|" << row.sub;
}

TEST_F(AssetCore, FactoryRemovesKnownClassesOnly)
{
    auto* sound = AssetFactory::create<AssetAudioSound>("s");
    // Built before the removal, since remove deletes the sound and its number could no longer be
    // read.
    const std::string soundLine = "Factory removed: 's'[" + number(sound) + "] Audio:Sound";
    EXPECT_TRUE(AssetFactory::remove(sound));
    EXPECT_EQ(logTexts().back(), soundLine);

    // Lives on the stack, so a refused removal must also leave it undeleted.
    UnknownAsset unknown;
    unknown.setName("q");
    // Called through the base class, so the factory has to go by the type the asset reports, which
    // is Unknown here.
    EXPECT_FALSE(AssetFactory::remove<Asset>(&unknown));
    EXPECT_EQ(lines.back().text, "Factory failed to remove asset 'q'[" + number(&unknown) + "], 'Type' is Unknown!");
    EXPECT_EQ(lines.back().level, Trellum::Logger::Error);

    // Its type is known but its sub-type is not, which leads to the second message, the one that
    // names Image.
    AssetImage image; // sub-type Unknown
    image.setName("q");
    EXPECT_FALSE(AssetFactory::remove<Asset>(&image));
    EXPECT_EQ(lines.back().text,
              "Factory failed to remove asset 'q'[" + number(&image) + "], Image:'SubType' is Unknown!");

    // A null pointer counts as removed, so callers need no check of their own.
    EXPECT_TRUE(AssetFactory::remove<Asset>(nullptr));

    // Every class the factory makes, it removes again.
    const std::vector<Asset*> made = {
        AssetFactory::create<AssetAudioMusic>("a"),       AssetFactory::create<AssetImageHulls>("b"),
        AssetFactory::create<AssetImageRender>("c"),      AssetFactory::create<AssetImageSingle>("d"),
        AssetFactory::create<AssetImageStrip>("e"),       AssetFactory::create<AssetImageTileset>("f"),
        AssetFactory::create<AssetTextFont>("g"),         AssetFactory::create<AssetTextLore>("h"),
        AssetFactory::create<AssetTextShader>("i"),       AssetFactory::create<AssetImageCollection>("j"),
    };
    for (Asset* asset : made) {
        // Taken before the removal, because a failure message would otherwise read an asset that
        // is already deleted.
        const std::string kind = asset->kindText();
        EXPECT_TRUE(AssetFactory::remove(asset)) << kind;
    }
}

TEST_F(AssetCore, UnusedSlotsThrowAndChangeNothing)
{
    AssetAudioSound sound;
    AssetAudioMusic music;
    AssetImageCollection collection;
    AssetImageStrip strip;
    // The fields are filled directly, since the setters of these slots throw. The checks after the
    // loop show that no refused call changed them.
    sound.filePath = "kept";
    music.fileName = "kept";
    music.filePath = "kept";
    collection.height = 7;
    strip.height = 7;
    // Pairs a label with each call, so a failure names its slot. The lambdas work on the local
    // assets by reference, which lets later checks see any change they made.
    const std::vector<std::pair<const char*, std::function<void()>>> slots = {
        {"sound getFilePath", [&] { sound.getFilePath(); }},
        {"sound setFilePath", [&] { sound.setFilePath("x"); }},
        {"music getFileName", [&] { music.getFileName(); }},
        {"music getFilePath", [&] { music.getFilePath(); }},
        {"music setFileName", [&] { music.setFileName("x"); }},
        {"music setFilePath", [&] { music.setFilePath("x"); }},
        {"music findFile", [&] { music.findFile(); }},
        {"collection findFile", [&] { collection.findFile(); }},
        {"collection getSpriteSheet", [&] { collection.getSpriteSheet(); }},
        {"strip collection setHeight", [&] { collection.setStripType(true)->setHeight(9); }},
        {"strip setHeight", [&] { strip.setHeight(9); }},
    };
    for (const auto& [slot, call] : slots) {
        try {
            call();
            // ADD_FAILURE records the failure without throwing, so the remaining slots are still
            // tried.
            ADD_FAILURE() << slot << " did not throw";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), "Unused method!") << slot;
        }
    }
    EXPECT_EQ(sound.filePath, "kept");
    EXPECT_EQ(music.fileName, "kept");
    EXPECT_EQ(music.filePath, "kept");
    // setStripType(true) took effect, but the setHeight(9) chained to it threw, so the height is
    // still 7. The collection stays a strip until setStripType(false) below.
    EXPECT_EQ(collection.height, 7);
    EXPECT_EQ(strip.height, 7);

    // Without the strip type a collection takes a height.
    collection.setStripType(false)->setHeight(9);
    EXPECT_EQ(collection.getHeight(), 9);
    // A strip's file name ends in "_strip"; the base setters return the asset.
    EXPECT_EQ(strip.setFileName("icons"), &strip);
    EXPECT_EQ(strip.getFileName(), "icons_strip");
}

// --- Provider ---------------------------------------------------------------------------

TEST_F(AssetCore, ProviderRegistryRows)
{
    AssetProvider::create();
    EXPECT_TRUE(logged("Created asset provider!"));
    AssetProvider::create(); // a second create keeps the first provider
    // The flag marks this provider: if the next create replaced it, the check after it would see
    // the flag lost.
    AssetProvider::setLazyLoad(true);
    AssetProvider::create();
    EXPECT_TRUE(AssetProvider::isLazyLoad());

    // A lookup without mustExist leaves a null entry; with it, nothing.
    EXPECT_EQ(AssetProvider::get<AssetAudioSound>("nope", false), nullptr);
    // has asks whether an entry exists, not whether it holds an asset, so the null entry left by
    // the lookup counts.
    EXPECT_TRUE(AssetProvider::has("nope"));
    EXPECT_EQ(AssetProvider::get<AssetAudioSound>("never", true), nullptr);
    EXPECT_FALSE(AssetProvider::has("never"));

    // A sound queued under the name of that null entry is loaded, not
    // registered, and removed at once.
    auto* late = AssetFactory::create<AssetAudioSound>("nope");
    // Put together in advance, because loadQueued deletes this sound and its number cannot be read
    // afterwards.
    const std::string lateLine = "Factory removed: 'nope'[" + number(late) + "] Audio:Sound";
    AssetProvider::queue(late);
    // Two queued assets of one name: the first queued is the registered one.
    auto* first = AssetFactory::create<AssetAudioSound>("dup");
    auto* second = AssetFactory::create<AssetAudioSound>("dup");
    AssetProvider::queue(first);
    AssetProvider::queue(second);
    AssetProvider::loadQueued();
    // The null entry keeps its place: the queued sound of that name did not fill it.
    EXPECT_EQ(AssetProvider::get<AssetAudioSound>("nope"), nullptr);
    EXPECT_TRUE(logged(lateLine));
    EXPECT_EQ(AssetProvider::get<AssetAudioSound>("dup"), first);

    // A lookup of another class gives null and no wrong cast.
    EXPECT_EQ(AssetProvider::get<AssetImageCollection>("dup"), nullptr);
    EXPECT_EQ(AssetProvider::get<AssetAudioMusic>("dup"), nullptr);
    EXPECT_EQ(AssetProvider::get<AssetAudioSound>("dup", true), first);

    // erase forgets the entry without deleting the asset.
    AssetProvider::erase("dup", true);
    EXPECT_FALSE(AssetProvider::has("dup"));
    // Erasing a name that is already gone is harmless.
    AssetProvider::erase("dup", true);
    // After erase the provider no longer owns the sound, so the test removes it. That this
    // succeeds also shows that erase left it alive.
    EXPECT_TRUE(AssetFactory::remove(first));
    EXPECT_TRUE(fatalCalls.empty());
}

TEST_F(AssetCore, LoadNowLoadsEveryAssetOfTheNameAndKeepsTheOthersInOrder)
{
    AssetProvider::create();
    auto* a = AssetFactory::create<AssetAudioSound>("a");
    auto* b1 = AssetFactory::create<AssetAudioSound>("b");
    auto* c = AssetFactory::create<AssetAudioSound>("c");
    auto* b2 = AssetFactory::create<AssetAudioSound>("b");
    // The casts give the list a single element type; pointers to the derived class alone would not
    // deduce as Asset*, and the order of the list is the order of the queue.
    for (Asset* asset : {static_cast<Asset*>(a), static_cast<Asset*>(b1), static_cast<Asset*>(c),
                         static_cast<Asset*>(b2)})
        AssetProvider::queue(asset);
    // Set after queueing, just before the load that calls them, and only on the two assets named
    // "b".
    b1->setOnLoadBegin(record("b1"));
    b2->setOnLoadBegin(record("b2"));

    // A name that is not queued loads nothing and registers nothing; the whole queue stays as it
    // was.
    AssetProvider::loadNow("zz");
    EXPECT_TRUE(AssetProvider::getNames().empty());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b1"), 0);

    AssetProvider::loadNow("b");
    std::vector<std::string> loaded;
    for (const std::string& entry : journal) {
        if (entry.rfind("log:", 0) != 0)
            loaded.push_back(entry);
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{"b1", "b2"}));
    // Both assets were loaded, but the first one queued holds the entry, as in loadQueued.
    EXPECT_EQ(AssetProvider::get<AssetAudioSound>("b", true), b1);
    EXPECT_EQ(AssetProvider::getNames(), std::vector<std::string>{"b"});

    // The rest of the queue is a, c in that order.
    clearJournal();
    AssetProvider::loadQueued();
    std::vector<std::string> order;
    for (const assettest::Line& line : lines) {
        // The opening text "Audio:Sound{'" is 13 characters long, so the character at index 13 is
        // the one-letter asset name. Lines of the lookup and the read are left out by asking for
        // "->load() ".
        if (line.text.rfind("Audio:Sound{'", 0) == 0 && line.text.find("->load() ") != std::string::npos)
            order.push_back(line.text.substr(13, 1));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
}

TEST_F(AssetCore, WithoutProviderGetAndQueueAreQuietAndTheRestIsFatal)
{
    EXPECT_EQ(AssetProvider::get<AssetAudioSound>("x"), nullptr);
    auto* sound = AssetFactory::create<AssetAudioSound>("x");
    AssetProvider::queue(sound); // stays with its creator
    EXPECT_TRUE(fatalCalls.empty());

    // The first call that reports a fatal error. The fixture records it and lets the call return,
    // so has still answers false.
    EXPECT_FALSE(AssetProvider::has("x"));
    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ(fatalCalls.size(), 1u);
    EXPECT_EQ(fatalCalls[0].message, "Asset provider not yet created!");
    EXPECT_EQ(fatalCalls[0].source, "Client\\trunk\\asset\\AssetProvider");
    EXPECT_FALSE(fatalCalls[0].retry);

    EXPECT_FALSE(AssetProvider::isCreated());
    AssetProvider::loadQueued();
    AssetProvider::loadNow("x");
    AssetProvider::setLazyLoad(true);
    EXPECT_FALSE(AssetProvider::isLazyLoad());
    EXPECT_TRUE(AssetProvider::getAssets().empty());
    EXPECT_EQ(AssetProvider::getDefaultSound(440u), nullptr);
    EXPECT_EQ(AssetProvider::getDefaultMusic(), nullptr);
    // One from has and one from each of the eight calls since: isCreated, loadQueued, loadNow,
    // setLazyLoad, isLazyLoad, getAssets, getDefaultSound and getDefaultMusic.
    EXPECT_EQ(fatalCalls.size(), 9u);

    AssetProvider::destroy(); // nothing to destroy
    // The queue did not take the sound without a provider, so it is still the test's to remove.
    EXPECT_TRUE(AssetFactory::remove(sound));
}

// Sets up a registered sound, an asset the factory cannot remove, a null entry and one sound still
// in the queue, then compares the complete log of the shutdown.
TEST_F(AssetCore, ShutdownReportsWhatItCannotDelete)
{
    AssetProvider::create();
    auto* sound = AssetFactory::create<AssetAudioSound>("s");
    auto* queued = AssetFactory::create<AssetAudioSound>("t");
    // The factory cannot remove this class, so the provider leaves it alive and the test deletes
    // it at the end.
    auto* unknown = new UnknownAsset;
    unknown->setName("q");
    AssetProvider::queue(sound);
    AssetProvider::queue(unknown);
    AssetProvider::loadQueued();
    EXPECT_EQ(AssetProvider::get<AssetAudioSound>("n"), nullptr); // a null entry
    // Queued after loadQueued, so it is still waiting when the provider is destroyed and goes
    // through the separate pass for queued assets.
    AssetProvider::queue(queued);
    clearJournal();
    // The shutdown frees the two sounds: their numbers are taken first.
    const std::string soundNumber = number(sound);
    const std::string queuedNumber = number(queued);

    AssetProvider::destroy();

    // The removal pass runs in map order: find where the three entries fall.
    const std::string q = "#" + number(unknown) + " 'q'";
    // The three assets to delete are the sound, the unknown asset and the null entry; the null
    // entry writes no line of its own during removal.
    std::vector<std::string> expected = {"Destroying asset provider...", "Assets to delete: 3"};
    std::vector<std::string> removal;
    for (const assettest::Line& line : lines) {
        // Copies the removal lines in the order they were logged, since the order of the map is
        // not fixed for the test. The exact count below still catches a missing or doubled line.
        if (line.text == "Factory removed: 's'[" + soundNumber + "] Audio:Sound"
            || line.text == "Factory failed to remove asset 'q'[" + number(unknown) + "], 'Type' is Unknown!"
            || line.text == "Failed to delete asset: " + q)
            removal.push_back(line.text);
    }
    ASSERT_EQ(removal.size(), 3u);
    expected.insert(expected.end(), removal.begin(), removal.end());
    const std::vector<std::string> rest = {
        "Assets remaining: 1",
        "There are assets remaining in memory, please check the code to fix possible crashes caused by "
        "memleaking pointers!",
        "Remaining asset: " + q,
        "Queued assets to delete: 1",
        "Factory removed: 't'[" + queuedNumber + "] Audio:Sound",
        "Queued assets remaining: 0",
        "Destroyed asset provider!",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    // Compares the entire log, so an additional line anywhere in the shutdown fails the test as
    // well.
    EXPECT_EQ(logTexts(), expected);
    // The 'Type' line comes just before its Critical report.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // The comparison above takes the removal lines in whatever order they came, so the pairing
        // of these two needs its own check. The loop bound keeps i + 1 inside the list.
        if (lines[i].text.find("'Type' is Unknown!") != std::string::npos) {
            EXPECT_EQ(lines[i + 1].text, "Failed to delete asset: " + q);
            EXPECT_EQ(lines[i + 1].level, Trellum::Logger::Critical);
        }
    }
    EXPECT_EQ(lines.back().level, Trellum::Logger::Info);
    for (const assettest::Line& line : lines) {
        if (line.text.rfind("There are assets remaining", 0) == 0 || line.text.rfind("Remaining asset", 0) == 0) {
            EXPECT_EQ(line.level, Trellum::Logger::Warning);
        }
    }
    EXPECT_TRUE(fatalCalls.empty());
    EXPECT_FALSE(AssetProvider::isCreated());
    // The isCreated call just above caused this one entry itself, which is why the list had to be
    // checked as empty before it.
    EXPECT_EQ(fatalCalls.size(), 1u);
    AssetProvider::destroy(); // a second destroy does nothing
    delete unknown;
}

TEST_F(AssetCore, ShutdownCountsQueuedAssetsItCannotRemove)
{
    AssetProvider::create();
    // On the stack and never loaded, so it reaches the pass for queued assets, which must report
    // it and leave it alone.
    UnknownAsset unknown;
    unknown.setName("u");
    AssetProvider::queue<Asset>(&unknown);
    clearJournal();
    AssetProvider::destroy();
    EXPECT_TRUE(logged("Failed to remove queued asset 'u'!"));
    EXPECT_TRUE(logged("Queued assets remaining: 1"));
    EXPECT_TRUE(logged("There are queued assets remaining in memory, please check the code to fix possible crashes "
                       "caused by memleaking pointers!"));
}

// --- Default sounds and music ----------------------------------------------------------------

TEST_F(AssetCore, ToneGeneratorUsesItsOwnTwoPi)
{
    // Four samples at a rate of 4 for a tone of 1 Hz, so each sample is a quarter turn further
    // along the sine.
    const sf::SoundBuffer tone = generateTone(4, 4, 1000, 1);
    ASSERT_EQ(tone.getSampleCount(), 4u);
    EXPECT_EQ(tone.getChannelCount(), 1u);
    EXPECT_EQ(tone.getSampleRate(), 4u);
    const std::vector<sf::Int16> samples(tone.getSamples(), tone.getSamples() + 4);
    // The sine runs through 0, 1, 0, -1. The generator's rounded value of two pi puts the peak
    // slightly below 1, and cutting off the fraction turns almost 1000 into 999; an exact quarter
    // turn would give 1000.
    EXPECT_EQ(samples, (std::vector<sf::Int16>{0, 999, 0, -999}));

    // No samples or a rate of zero gives an empty buffer; the rate is a divisor in the phase, so
    // zero cannot go through the normal path.
    EXPECT_EQ(generateTone(0, 44100, 1000, 440).getSampleCount(), 0u);
    EXPECT_EQ(generateTone(10, 0, 1000, 440).getSampleCount(), 0u);
    // An amplitude beyond 16 bits stays within the sample range.
    const sf::SoundBuffer loud = generateTone(4, 4, 100000, 1);
    // The peaks would be near 100000 and -100000. They stop at the two ends of the 16-bit range
    // instead of wrapping round.
    EXPECT_EQ(loud.getSamples()[1], 32767);
    EXPECT_EQ(loud.getSamples()[3], -32768);
}

TEST_F(AssetCore, DefaultSoundIsOneSecondOfToneMadeOncePerFrequency)
{
    AssetProvider::create();
    // Beyond the scale on purpose: the new sound has to come out at 100, just as setVolume(-5)
    // further down has to give 0.
    Settings::audio::soundVolume.set(150.0f);
    DefaultSound* sound = AssetProvider::getDefaultSound(440u);
    ASSERT_NE(sound, nullptr);
    // 44100 samples at 44100 per second make exactly one second.
    EXPECT_EQ(sound->buffer.getSampleCount(), 44100u);
    EXPECT_EQ(sound->buffer.getSampleRate(), 44100u);
    EXPECT_EQ(sound->buffer.getChannelCount(), 1u);
    const std::vector<sf::Int16> start(sound->buffer.getSamples(), sound->buffer.getSamples() + 4);
    // The values fit a sine of height 30000 with the fraction cut off: the second sample is sin(2
    // * pi * 440 / 44100) = 0.06265, times 30000 = 1879.4, stored as 1879.
    EXPECT_EQ(start, (std::vector<sf::Int16>{0, 1879, 3751, 5608}));
    EXPECT_EQ(sound->volume, 100.0f);
    EXPECT_FALSE(sound->bound);
    EXPECT_EQ(sound->pitch, 1.0f);
    // The same pointer comes back for the same frequency, so a holder shares the sound, and its
    // volume, with everyone who asked for that tone.
    EXPECT_EQ(AssetProvider::getDefaultSound(440u), sound);
    EXPECT_NE(AssetProvider::getDefaultSound(880u), sound);
    sound->setVolume(-5.0f);
    EXPECT_EQ(sound->volume, 0.0f);
}

TEST_F(AssetCore, DefaultMusicIsLoggedAndRetriedWhileItsFileIsMissing)
{
    AssetProvider::create();
    put(data_ + "/Mods/Sound/wub.ogg"); // never looked at
    EXPECT_EQ(AssetProvider::getDefaultMusic(), nullptr);
    EXPECT_EQ(lines.back().text, "Failed to initialize default sound!");
    EXPECT_EQ(lines.back().level, Trellum::Logger::Error);

    // A second request tries again and finds the file now there.
    sf::SoundBuffer tone = generateTone(4410, 44100, 1000, 440);
    // saveToFile does not create folders, and nothing has been put below the program folder so far
    // in this test.
    std::filesystem::create_directories(program_ + "/Sound");
    ASSERT_TRUE(tone.saveToFile(program_ + "/Sound/wub.ogg"));
    Settings::audio::musicVolume.set(250.0f);
    sf::Music* music = AssetProvider::getDefaultMusic();
    ASSERT_NE(music, nullptr);
    // The setting of 250 is limited to 100 when the music is opened.
    EXPECT_FLOAT_EQ(music->getVolume(), 100.0f);
    // The music is handed over opened but not started; playing it is up to the caller.
    EXPECT_EQ(music->getStatus(), sf::SoundSource::Stopped);
    // Once opened, the music is kept, so only failed requests are tried again.
    EXPECT_EQ(AssetProvider::getDefaultMusic(), music);
}

// The default music is opened once and streamed through the descriptor that
// was checked: a FIFO at its name is refused by name once without waiting for
// a writer, and a music opened earlier goes on reading its own file whatever
// is put at the name afterwards.
TEST_F(AssetCore, DefaultMusicStreamsTheCheckedFileAndRefusesAFifoOnce)
{
    AssetProvider::create();
    const std::string wub = program_ + "/Sound/wub.ogg";
    std::filesystem::create_directories(program_ + "/Sound");
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here,
    // so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(wub.c_str(), 0600), 0);
    EXPECT_EQ(AssetProvider::getDefaultMusic(), nullptr);
    // The second request fails like the first but must not repeat the warning, which the count
    // below checks.
    EXPECT_EQ(AssetProvider::getDefaultMusic(), nullptr);
    std::size_t named = 0;
    for (const auto& line : lines)
        named += line.text == "Music '" + wub + "' is not a regular file, not played!" ? 1 : 0;
    EXPECT_EQ(named, 1u);

    ASSERT_EQ(::unlink(wub.c_str()), 0);
    // A regular file now has the name, so the earlier refusal must not stop this request.
    ASSERT_TRUE(generateTone(4410, 44100, 1000, 440).saveToFile(wub));
    sf::Music* music = AssetProvider::getDefaultMusic();
    ASSERT_NE(music, nullptr);
    // unlink takes away the name only. The data stays readable through the descriptor the music
    // holds, while anything that opened the path again would meet the new FIFO.
    ASSERT_EQ(::unlink(wub.c_str()), 0);
    ASSERT_EQ(::mkfifo(wub.c_str(), 0600), 0);
    // Starting the stream makes it read samples, which would block or fail if it went back to the
    // name.
    music->play();
    music->stop();
    // 4410 samples at 44100 per second last 100 milliseconds, the length of the file that was
    // first opened.
    EXPECT_EQ(music->getDuration(), sf::milliseconds(100));
}

TEST_F(AssetCore, BuiltInShaderStagesNameTheirBlocks)
{
    const std::string vertex = AssetProvider::getDefaultVertexShader();
    const std::string geometry = AssetProvider::getDefaultGeometryShader();
    const std::string fragment = AssetProvider::getDefaultFragmentShader();
    // A position of 0 means the text starts with the version line, which GLSL requires ahead of
    // all other statements.
    EXPECT_EQ(vertex.rfind("#version 330 compatibility\n", 0), 0u);
    EXPECT_EQ(geometry.rfind("#version 330\n", 0), 0u);
    EXPECT_EQ(fragment.rfind("#version 330 compatibility\n", 0), 0u);
    EXPECT_NE(vertex.find("} vertex;"), std::string::npos);
    // A geometry shader receives one block for each corner of its primitive, so its input is an
    // array where the vertex stage has a single block.
    EXPECT_NE(geometry.find("} vertex[];"), std::string::npos);
    EXPECT_NE(geometry.find("} fragment;"), std::string::npos);
    EXPECT_NE(fragment.find("gl_FragColor = fragment.color;"), std::string::npos);
}

// The file name readers of the searches take any name a directory listing
// gives, up to 255 bytes; a longer text is no file name and is not read,
// however long (the pattern matcher would recurse once per character).
TEST(AssetFileNames, NamesUpToTheLongestFileNameAreReadAndLongerOnesNot)
{
    struct Row {
        // A test name is head, then the first character of `repeated` as often as needed, then
        // tail.
        std::string head, repeated, tail;
    };
    const Row rows[] = {
        {"", "a", ".ogg"},        // a track
        {"", "a", "1.png"},       // a collection file
        {"", "a", "1_strip.png"}, // a strip collection file
        {"", "a", "_strip.png"},  // a tile set
        {"hull", "0", "1.png"},   // a hull
    };
    // Picks the parser that belongs to the row's index, so the cases must stay in the order of
    // `rows`. The parsed parts are thrown away; only whether the name was accepted counts.
    const auto reads = [](const std::string& name, std::size_t row) {
        std::string a;
        std::string b;
        std::uint32_t key = 0;
        switch (row) {
        case 0:
            return AssetAudioMusic::parseFileName(name, a, b);
        case 1:
            return AssetImageCollection::parseFileName(name, false, a, b, key);
        case 2:
            return AssetImageCollection::parseFileName(name, true, a, b, key);
        case 3:
            return AssetImageTileset::parseFileName(name, a, b);
        default:
            return AssetImageHulls::parseFileName(name, a, b, key);
        }
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        // Fills the middle so that the whole name has exactly `size` characters: for the hull row,
        // 255 - 4 - 5 = 246 zeros. The size must be at least head and tail together, or the
        // unsigned subtraction wraps.
        const auto named = [&](std::size_t size) {
            return row.head + std::string(size - row.head.size() - row.tail.size(), row.repeated[0]) + row.tail;
        };
        // 255 and 256 sit on either side of the limit, so a bound that is off by one fails here
        // for the parser concerned.
        EXPECT_TRUE(reads(named(255), i)) << i;
        EXPECT_FALSE(reads(named(256), i)) << i;
        EXPECT_FALSE(reads(named(100000), i)) << i;
    }
}
