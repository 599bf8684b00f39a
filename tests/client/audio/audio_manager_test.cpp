// The audio manager through its seams: slots, instance limits, placing,
// volumes, music, ambient sound and the per-tick step.

#include "audio_fixture.h"
#include "client/asset/sound_header.h"
#include "client/audio/audio_music.h"
#include "support/audio/sound_bytes.h"
#include "support/client_log_capture.h"
#include "support/library_errors_capture.h"

#include <SFML/Audio/Listener.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace CVAClient;
using audiotest::FakeAudio;
using audiotest::ManagerFixture;

using AudioManager = ManagerFixture;

TEST_F(AudioManager, InstanceLimitCountsNameAndGroupAndRefusesRepeatsWithinTenMs)
{
    // Both names share group 3 and its limit of 3, so objects of either name use up the same
    // allowance.
    addSound("sound_explosion1", 3, 3);
    addSound("sound_explosion2", 3, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(Audio::createSound("sound_explosion1"), nullptr) << i;
        now += 20;
    }
    // The last object is 20 ms old by now, so it is the limit that refuses here and not the ten
    // millisecond rule.
    EXPECT_EQ(Audio::createSound("sound_explosion1"), nullptr);
    EXPECT_EQ(Audio::createSound("sound_explosion2"), nullptr); // same group
    // No explicit removal follows: the next createSound clears the stopped object out itself,
    // which is why the count ends at 3 and not 4.
    live().front()->status = Audio::statusStopped;
    Audio* again = Audio::createSound("sound_explosion2");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getGroup(), 3);
    EXPECT_EQ(Audio::getInstanceCount(), 3u);

    // 0 ms apart: one object under a limit, two without one.
    addSound("sound_blast1", 5, 8);
    // A limit of 0 means no limit, and it also lifts the ten millisecond rule.
    addSound("sound_click1", 8, 0);
    EXPECT_NE(Audio::createSound("sound_blast1"), nullptr);
    EXPECT_EQ(Audio::createSound("sound_blast1"), nullptr);
    EXPECT_NE(Audio::createSound("sound_click1"), nullptr);
    EXPECT_NE(Audio::createSound("sound_click1"), nullptr);
    // Just past the ten milliseconds, so the same name is accepted again; the limit of 8 had room
    // all along.
    now += 11;
    EXPECT_NE(Audio::createSound("sound_blast1"), nullptr);
}

TEST_F(AudioManager, FullListRefusesUntilAStoppedObjectGoes)
{
    // Without a limit, and so without the time rule, all the creations can happen at one instant
    // and the number of slots alone stops them.
    addSound("sound_click1", 8, 0);
    for (unsigned i = 0; i < Audio::slotCount; ++i)
        ASSERT_NE(Audio::createSound("sound_click1"), nullptr) << i;
    EXPECT_EQ(Audio::createSound("sound_click1"), nullptr);
    EXPECT_EQ(Audio::getInstanceCount(), 255u);
    // All slots are full, so index 17 of live() is slot 17. The new object must land in exactly
    // that slot, and the list must neither grow nor shrink.
    live()[17]->status = Audio::statusStopped;
    Audio* created = Audio::createSound("sound_click1");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ((*Audio::getListForTesting())[17], created);
    EXPECT_EQ(Audio::getListForTesting()->size(), 255u);
}

TEST_F(AudioManager, MissingAssetsAndBuffersGiveNull)
{
    CVAClient::AssetAudioSound* empty = addSound("sound_empty", 0, 0);
    delete empty->buffer; // the asset owns it
    // Without this the asset would keep a pointer to freed memory; the null is also what makes it
    // a registered sound with no buffer.
    empty->buffer = nullptr;
    for (const char* name : {"sound_none", "sound_empty", ""})
        EXPECT_EQ(Audio::createSound(name), nullptr) << name;
    EXPECT_EQ(Audio::getInstanceCount(), 0u);
}

TEST_F(AudioManager, PlacingFollowsTheSpatialSwitch)
{
    addSound("s", 0, 0);
    struct Row {
        bool spatial;
        int x, y;
        bool relative;
        float size, attenuation;
        // The expected place has y negated, so 20 becomes -20. In the last row y is the smallest
        // int, whose negation does not fit an int: the value must become a float before its sign
        // changes to give 2147483648.
        sf::Vector3f position;
        bool expectedRelative;
        float expectedAttenuation, expectedDistance;
        int callerX, callerY;
    };
    // With the spatial switch off, place, size and attenuation are ignored: the sound sits on the
    // listener with the defaults. With it on, an attenuation of 0 gives 0.5. The expected
    // distances fit the root of size squared plus 9, with size 2 used for 0: 4 + 9 = 13, and for
    // size 3, 9 + 9 = 18.
    const Row rows[] = {
        {false, 40, 12, false, 7, 0.9f, {0, 0, 0}, true, 0.5f, std::sqrt(13.0f), 0, 0},
        {true, 10, 20, false, 0, 0, {10, -20, 0}, false, 0.5f, std::sqrt(13.0f), 10, 20},
        {true, 10, 20, true, 3, 0.7f, {10, -20, 0}, true, 0.7f, std::sqrt(18.0f), 10, 20},
        {true, 0, -2147483647 - 1, false, 0, 0, {0, 2147483648.0f, 0}, false, 0.5f, std::sqrt(13.0f), 0,
         -2147483647 - 1},
    };
    for (const Row& row : rows) {
        spatialSound = row.spatial;
        now += 100;
        FakeAudio* sound =
            fake(Audio::playSoundAt(row.x, row.y, 1.25f, row.relative, row.size, row.attenuation, "s"));
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->relative, row.expectedRelative) << row.x;
        EXPECT_EQ(sound->position, row.position) << row.x;
        EXPECT_FLOAT_EQ(sound->attenuation, row.expectedAttenuation) << row.x;
        EXPECT_FLOAT_EQ(sound->minDistance, row.expectedDistance) << row.x;
        EXPECT_FLOAT_EQ(sound->pitch, 1.25f);
        EXPECT_EQ(sound->plays, 1);
    }
}

TEST_F(AudioManager, VolumesAreClampedStoredAndApplied)
{
    addSound("s", 0, 0);
    addMusic({"a"});
    // Both objects exist before the volumes change, so the loop shows that a new volume reaches
    // objects already in the slots, not just later ones.
    FakeAudio* sound = fake(Audio::createSound("s"));
    FakeAudio* music = fake(Audio::playMusicFile("a"));
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    const float inf = std::numeric_limits<float>::infinity();
    // The range is 0 to 100. Infinities go to the nearer end, and NaN, which fails every
    // comparison and can slip through a plain clamp, must become 0.
    const struct {
        float given, stored;
    } rows[] = {{-5, 0},   {0, 0},     {55.5f, 55.5f}, {250, 100}, {std::nanf(""), 0},
                {inf, 100}, {-inf, 0}, {-1e30f, 0},   {1e30f, 100}};
    for (const auto& row : rows) {
        Audio::setSoundVolume(row.given);
        EXPECT_EQ(Audio::getSoundVolume(), row.stored) << row.given;
        EXPECT_EQ(sound->volume, row.stored) << row.given;
        Audio::setMusicVolume(row.given);
        EXPECT_EQ(Audio::getMusicVolume(), row.stored) << row.given;
        EXPECT_EQ(music->volume, row.stored) << row.given;
    }
    // The last row left both volumes at 100, so the music object would show it if this call
    // reached the wrong kind.
    Audio::setSoundVolume(30);
    EXPECT_EQ(music->volume, 100.0f); // the kinds apart
    Audio::shutdown();
    // Ignored while the manager is down, so 30 stays stored. Both fakes are deleted by now and
    // must not be read any more.
    Audio::setSoundVolume(70);
    EXPECT_EQ(Audio::getSoundVolume(), 30.0f);
}

TEST_F(AudioManager, InitializePlacesTheListenerAndHandsOverTheWatches)
{
    Audio::shutdown();
    // Moves the listener away first, so that the expected position can come just from the
    // initialize call below.
    sf::Listener::setPosition(5, 5, 5);
    std::vector<AudioHooks::Watch> watches;
    Audio::initialize();
    // Set after initialize on purpose: watches registered with no receiver are kept and handed
    // over as soon as one arrives.
    AudioHooks::setWatchRegistration([&watches](const AudioHooks::Watch& watch) { watches.push_back(watch); });
    EXPECT_EQ(sf::Listener::getPosition(), sf::Vector3f(0, 0, 3));
    EXPECT_EQ(sf::Listener::getDirection(), sf::Vector3f(0, 0, -1));
    EXPECT_EQ(sf::Listener::getUpVector(), sf::Vector3f(0, 1, 0));
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 100.0f);
    using W = AudioHooks::Watch;
    // In the order of registration, which is compared entry by entry.
    const std::vector<std::pair<std::string, W::Type>> expected = {
        {"Ambient clock", W::Int},        {"Ambient delay", W::Int},     {"Caller X", W::Int},
        {"Caller Y", W::Int},             {"Instances (max)", W::Unsigned}, {"Instances (now)", W::Unsigned},
        {"Instances (peak)", W::Unsigned}, {"Listener X", W::Int},       {"Listener Y", W::Int},
        {"Sound last", W::String},        {"Sound spatial", W::Bool},    {"Update clock", W::Int},
    };
    // Every initialisation of this process registered its 12; the last 12
    // are this one's.
    ASSERT_GE(watches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const W& watch = watches[watches.size() - expected.size() + i];
        EXPECT_EQ(watch.group, "Audio");
        EXPECT_EQ(watch.name, expected[i].first);
        EXPECT_EQ(watch.type, expected[i].second);
    }
    // Eleven from the end is the second of the last twelve, the ambient delay. The watch holds a
    // pointer to the manager's variable, which starts at 120000 ms.
    EXPECT_EQ(*static_cast<const std::int32_t*>(watches[watches.size() - 11].value), 120000);
    // With a receiver in place, a fresh start must deliver its own twelve and no older ones.
    watches.clear();
    Audio::shutdown();
    Audio::initialize();
    EXPECT_EQ(watches.size(), expected.size()); // straight to the registration now
    // The receiver writes into a local vector, so it has to go before the test returns; otherwise
    // the next initialize would write into a dead object.
    AudioHooks::setWatchRegistration({});
}

TEST_F(AudioManager, NothingWorksBeforeInitialize)
{
    // The assets are registered while the manager still runs, so the nulls below come from the
    // shutdown and not from missing assets.
    addSound("s", 0, 0);
    addMusic({"a"});
    Audio::shutdown();
    EXPECT_EQ(Audio::createSound("s"), nullptr);
    EXPECT_EQ(Audio::playSound("s"), nullptr);
    EXPECT_EQ(Audio::playMusicTrack(1), nullptr);
    EXPECT_EQ(Audio::playRandomMusic(true), nullptr);
    // Ignored as well: the automatic mode still reads as on.
    Audio::setMusicAuto(false);
    EXPECT_TRUE(Audio::isMusicAuto());
    Audio::update();
    Audio::keepMusicPlaying();
    EXPECT_TRUE(made.empty());
}

TEST_F(AudioManager, MusicTracksReplaceOneAnother)
{
    addMusic({"a", "b", "c"});
    // Tracks run from 1 to 3 here. The values are one below, one above, and the largest unsigned,
    // which would wrap to 0 if 1 were added to it in a range check.
    for (unsigned track : {0u, 4u, 4294967295u})
        EXPECT_EQ(Audio::playMusicTrack(track), nullptr) << track;
    EXPECT_EQ(Audio::playMusicFile("d"), nullptr);
    FakeAudio* first = fake(Audio::playMusicTrack(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "a");
    EXPECT_EQ(first->track, 1);
    EXPECT_EQ(first->path, "/m/a.ogg");
    // The call makes the object current but does not start it.
    EXPECT_EQ(first->plays, 0);
    EXPECT_EQ(Audio::getCurrentMusic(), first);
    FakeAudio* second = fake(Audio::playMusicFile("b"));
    ASSERT_NE(second, nullptr);
    // Read through made because first points to a deleted object from here on.
    EXPECT_EQ(made[0], nullptr); // "a" deleted
    EXPECT_EQ(second->track, 2);
    EXPECT_EQ(Audio::getCurrentMusic(), second);
    EXPECT_EQ(Audio::getInstanceCount(), 1u);
    // With false, a current music is kept and returned; with true, a new one is drawn even then.
    EXPECT_EQ(Audio::playRandomMusic(false), second);
    second->status = Audio::statusStopped;
    // Removing the stopped object must also clear the pointer to the current music, or it would
    // point to freed memory.
    Audio::removeStopped();
    EXPECT_EQ(Audio::getCurrentMusic(), nullptr);
}

TEST_F(AudioManager, RandomMusicDrawsFromTheList)
{
    EXPECT_EQ(Audio::playRandomMusic(true), nullptr); // no "music" asset
    addMusic({});
    EXPECT_EQ(Audio::playRandomMusic(true), nullptr);
    addMusic({"only"});
    // Drops the ranges recorded so far, so that the comparison below sees this pick alone.
    drawRanges.clear();
    FakeAudio* picked = fake(Audio::playRandomMusic(true));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->getName(), "only");
    // Tracks are drawn from 1 to the number of candidates, so a single track gives the range 1 to
    // 1.
    EXPECT_EQ(drawRanges, (std::vector<std::pair<int, int>>{{1, 1}}));
}

// A music folder of fifty tracks the header check refused at their opens and
// one it did not: the pick is among the one alone, every time.
TEST_F(AudioManager, RandomMusicPassesOverRefusedTracks)
{
    testsupport::TempFolder folder("refused_tracks");
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i)
        names.push_back("bad" + std::to_string(i));
    // Puts the good track at position 21, behind twenty refused ones. The scripted draw returns
    // the lower bound, so an unfiltered draw would pick bad0.
    names.insert(names.begin() + 20, "good");
    CVAClient::AssetAudioMusic* music = addMusic(names);
    for (const std::string& name : names) {
        music->files[name] = folder / (name + ".ogg");
        testsupport::writeBytes(music->files[name], name == "good" ? std::string("not judged yet")
                                                                   : testsupport::soundbytes::hugeDeclaredWav());
        // The check is run on the bad tracks alone. The good one stays unasked, and its bytes are
        // not audio either, so what counts is a known refusal and not a proven track.
        if (name != "good") {
            EXPECT_NE(SoundHeader::refusalOfMusic(music->files[name]), "") << name;
        }
    }
    for (int pick = 0; pick < 3; ++pick) {
        drawRanges.clear();
        FakeAudio* picked = fake(Audio::playRandomMusic(true));
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->getName(), "good");
        // Fifty of the 51 tracks drop out before the draw, which leaves one candidate; without
        // that the range would be 1 to 51.
        EXPECT_EQ(drawRanges, (std::vector<std::pair<int, int>>{{1, 1}}));
    }
}


// A music folder of a hundred Ogg tracks cut without their header pages,
// which pass the header check and which the decoder cannot open, and one
// whole track last: the per-second step draws track after track, each cut
// one is tried once (one library error, one warning) and passed over from
// then on, and the whole track ends up playing.
TEST_F(AudioManager, RandomMusicFindsAPlayableTrackAmongUnopenableOnes)
{
    testsupport::ClientLogCapture log(&CVAClient::Log::assetLogger);
    testsupport::TempFolder folder("unopenable_tracks");
    const std::vector<std::string> pages = testsupport::soundbytes::oggPages(
        testsupport::soundbytes::toneOgg(folder / "good.ogg", 10));
    // Makes sure that the cut below has its eight pages and starts well behind the header pages at
    // the front.
    ASSERT_GT(pages.size(), 20u);
    std::string cut;
    // Takes eight pages from a quarter of the way in: with 21 pages, those at indexes 5 to 12.
    for (std::size_t i = pages.size() / 4; i < pages.size() / 4 + 8; ++i)
        cut += pages[i];
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i)
        names.push_back("cut" + std::to_string(i));
    names.push_back("good");
    CVAClient::AssetAudioMusic* music = addMusic(names);
    for (const std::string& name : names) {
        music->files[name] = folder / (name + ".ogg");
        if (name != "good")
            testsupport::writeBytes(music->files[name], cut);
    }
    // The draw hook stays installed and returns the lower bound, so the first remaining track is
    // tried each time and the good one, last in the list, comes up after all the cut ones.
    AudioHooks::setMusicMakerForTesting({}); // the client's own music objects
    Audio::setMusicVolume(50);
    testsupport::LibraryErrorsCapture errors;
    // Names the current music just when its file is open, so a track that failed to open does not
    // end the loop below. The cast is checked because the current music may be null.
    const auto playing = [] {
        const auto* current = dynamic_cast<const CVAClient::AudioMusic*>(Audio::getCurrentMusic());
        return current != nullptr && current->isOpened() ? current->getName() : std::string();
    };
    int steps = 0;
    // The cap of 400 ends the loop even if no track ever plays.
    for (; steps < 400 && playing().empty(); ++steps) {
        // One millisecond more than the step needs, so each update makes one step.
        now += 1001;
        Audio::update();
    }
    EXPECT_EQ(playing(), "good");
    // A track costs at most two steps, one to try it and one to clear it away, and there are 101
    // tracks.
    EXPECT_LE(steps, 2 * 101);
    // By the last draw all the cut tracks have dropped out, so one candidate is left.
    EXPECT_EQ(drawRanges.back(), (std::pair<int, int>{1, 1}));
    std::vector<std::string> failures;
    // Counts just the lines that begin with this text, since the library may print further lines
    // for one error.
    for (const std::string& line : errors.lines())
        if (line.rfind("Failed to", 0) == 0)
            failures.push_back(line);
    EXPECT_EQ(failures.size(), 100u) << ::testing::PrintToString(failures);
    const std::vector<std::string> texts = log.texts();
    for (int i = 0; i < 100; ++i) {
        // Each path must be named exactly once: a second warning would mean that a track was tried
        // again.
        const std::string said = "Music '" + music->files["cut" + std::to_string(i)] + "' cannot be opened, not played!";
        EXPECT_EQ(std::count(texts.begin(), texts.end(), said), 1) << said;
    }
}

TEST_F(AudioManager, KeepMusicPlayingNeedsAllFourConditions)
{
    addMusic({"a"});
    struct Row {
        bool automatic;
        float volume;
        bool enabled;
        bool starts;
    };
    // The first row meets all the conditions and each other row breaks one. The fourth condition,
    // that no music is current, is covered by the second call inside the loop.
    const Row rows[] = {{true, 10, true, true}, {false, 10, true, false}, {true, 0, true, false},
                        {true, 10, false, false}};
    for (const Row& row : rows) {
        Audio::setMusicAuto(row.automatic);
        Audio::setMusicVolume(row.volume);
        Settings::audio::musicEnabled.set(row.enabled);
        Audio::keepMusicPlaying();
        FakeAudio* current = fake(Audio::getCurrentMusic());
        EXPECT_EQ(current != nullptr, row.starts) << row.automatic << row.volume << row.enabled;
        if (current != nullptr) {
            EXPECT_EQ(current->plays, 1);
            current->pause();
            Audio::keepMusicPlaying(); // a paused music counts as current
            EXPECT_EQ(Audio::getCurrentMusic(), current);
            // The later rows expect no current music, so the one from this row has to be stopped
            // and removed first.
            current->stop();
            Audio::removeStopped();
        }
    }
}

TEST_F(AudioManager, UpdateFollowsThePlayerAndStepsOncePerSecond)
{
    addMusic({"a"});
    Audio::setMusicVolume(50);
    // The third place repeats the first, so the listener has to follow the player back as well.
    const std::pair<int, int> players[] = {{30, 40}, {-7, 0}, {30, 40}};
    for (const auto& [x, y] : players) {
        playerX = x;
        playerY = y;
        // Three times 333 makes 999 ms, just short of a step, while the listener already moves at
        // each update.
        now += 333;
        Audio::update();
        // The listener's y is negated like that of the sounds, and it stays at height 3.
        EXPECT_EQ(sf::Listener::getPosition(), sf::Vector3f(float(x), -float(y), 3));
        EXPECT_EQ(Audio::getListenerX(), x);
    }
    EXPECT_TRUE(made.empty()); // 999 ms

    // Above 1000 ms the music starts; a finished track goes at the next step
    // and is replaced one step later.
    now += 2;
    // 1001 ms since the start, so the first step runs.
    Audio::update();
    ASSERT_EQ(made.size(), 1u);
    made[0]->status = Audio::statusStopped;
    now += 1001;
    Audio::update();
    EXPECT_EQ(made[0], nullptr);
    // The size still counts the deleted object, so 1 means that no replacement was made in the
    // same step.
    EXPECT_EQ(made.size(), 1u);
    now += 1001;
    Audio::update();
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(AudioManager, AmbientWaitsForItsDelayThenRedraws)
{
    // Of the ambient sounds just number 4 is registered, so a draw of another number finds no
    // asset.
    addSound("sound_ambient4", 15, 1);
    // Exactly the starting delay, which is not enough: the elapsed time has to exceed it. Nothing
    // may be drawn before that.
    now += 120000;
    Audio::playAmbient();
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(drawRanges.empty());
    now += 1;
    // In drawing order: the sound number, x, y and the next delay. The 8 for y arrives negated,
    // hence the position -8, -8.
    draws = {4, -8, 8, 300000};
    Audio::playAmbient();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getName(), "sound_ambient4");
    EXPECT_TRUE(made[0]->relative);
    EXPECT_EQ(made[0]->position, sf::Vector3f(-8, -8, 0));
    EXPECT_EQ(drawRanges, (std::vector<std::pair<int, int>>{{1, 6}, {-8, 8}, {-8, 8}, {120000, 300000}}));

    // The clock restarted and the new delay holds; a missing asset still
    // redraws the delay.
    now += 300000;
    Audio::playAmbient();
    EXPECT_EQ(drawRanges.size(), 4u);
    now += 1;
    // Number 2 has no asset, so no object is made, yet all four values are drawn and the delay
    // becomes 130000 ms.
    draws = {2, 0, 0, 130000};
    Audio::playAmbient();
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(drawRanges.size(), 8u);
    // Exactly the new delay, so still no draw; had the old delay or the old start time stayed in
    // force, the count would tell.
    now += 130000;
    Audio::playAmbient();
    EXPECT_EQ(drawRanges.size(), 8u);
}

TEST_F(AudioManager, VisitorsCannotRunPastTheListOrSpoilTheCounters)
{
    addSound("s", 0, 0);
    for (int i = 0; i < 3; ++i)
        Audio::createSound("s");
    unsigned visits = 0;
    Audio::forEach([&visits](std::vector<Audio*>&, unsigned& index, Audio*&) {
        ++visits;
        // The largest unsigned: adding 1 wraps to 0, and a loop that trusted the visitor's index
        // would start over without end.
        index = 4294967295u;
        return true;
    });
    EXPECT_EQ(visits, 1u);
    // A visitor that deletes objects itself: the count follows.
    Audio::forEach([](std::vector<Audio*>&, unsigned& index, Audio*& slot) {
        if (index == 1) {
            // The slot comes by reference, so the visitor that deletes an object has to null it as
            // well, or the list keeps a pointer to freed memory.
            delete slot;
            slot = nullptr;
        }
        return true;
    });
    EXPECT_EQ(Audio::getInstanceCount(), 2u);
    // Calling an empty std::function throws, so this passes just if the visitor is tested before
    // the loop uses it.
    Audio::forEach({});
}

TEST_F(AudioManager, ShutdownDeletesEveryObject)
{
    addSound("s", 0, 0);
    addMusic({"a"});
    Audio::createSound("s");
    Audio::playMusicTrack(1);
    Audio::shutdown();
    // Two entries prove that both objects were made, and the nulls prove that both were deleted.
    EXPECT_EQ(made, (std::vector<FakeAudio*>{nullptr, nullptr}));
    EXPECT_EQ(Audio::getCurrentMusic(), nullptr);
    EXPECT_EQ(Audio::getListForTesting(), nullptr);
    EXPECT_EQ(Audio::getInstanceCount(), 0u);
}

TEST(AudioMix, SamplesCombineInSixteenBits)
{
    struct Row {
        std::vector<sf::Int16> a, b, mixed;
    };
    // Samples of opposite sign simply add up: 1000 and -400 give 600. With equal signs the sum
    // shrinks toward zero by their scaled product: 1000 times 1000 over 32768 is 30.5, cut to 30,
    // hence -1970, while 100 times 100 gives 0. This keeps two full-scale samples within sixteen
    // bits. Past the end of the shorter buffer the longer one continues unchanged.
    const Row rows[] = {
        {{32767}, {32767}, {32767}},
        {{-32768}, {-32768}, {-32768}},
        {{1000}, {-400}, {600}},
        {{100, 200}, {100}, {100 + 100 - 0, 200}},
        {{-1000, 3}, {-1000, -3}, {-2000 + 30, 0}},
    };
    for (const Row& row : rows) {
        sf::SoundBuffer a, b;
        ASSERT_TRUE(a.loadFromSamples(row.a.data(), row.a.size(), 1, 8000));
        ASSERT_TRUE(b.loadFromSamples(row.b.data(), row.b.size(), 1, 11025));
        // The caller owns the returned buffer.
        const std::unique_ptr<sf::SoundBuffer> mixed(Audio::mixBuffers(&a, &b));
        // The result takes the higher of the two rates.
        EXPECT_EQ(mixed->getSampleRate(), 11025u);
        EXPECT_EQ(std::vector<sf::Int16>(mixed->getSamples(), mixed->getSamples() + mixed->getSampleCount()),
                  row.mixed);
    }
    sf::SoundBuffer one;
    // A null input counts as silence: the result is an empty buffer, not a null pointer.
    const std::unique_ptr<sf::SoundBuffer> none(Audio::mixBuffers(&one, nullptr));
    EXPECT_EQ(none->getSampleCount(), 0u);
}
