/*
 * Tests the sound and music objects themselves, without the manager. Sounds play tones built in
 * memory, while music needs files, so the tests save such tones as WAV files in a temporary
 * folder. Playback runs in real time, so waiting for a natural end means polling the status up to
 * a time limit.
 */
#include "client/audio/audio_music.h"
#include "client/audio/audio_sound.h"
#include "support/silent_audio.h"
#include "support/temp_folder.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Audio/SoundSource.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using CVAClient::Audio;
using CVAClient::AudioMusic;
using CVAClient::AudioSound;

namespace {

// A mono 440 Hz tone at 44100 Hz.
sf::SoundBuffer toneBuffer(double seconds)
{
    // Seconds times the sample rate: 2.0 gives 88200 samples.
    std::vector<sf::Int16> samples(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / 44100));
    sf::SoundBuffer buffer;
    buffer.loadFromSamples(samples.data(), samples.size(), 1, 44100);
    return buffer;
}

// Polls the status until it is the wanted one or the time is up.
bool reachesStatus(const Audio& audio, int status, std::chrono::milliseconds limit)
{
    // A steady clock, so that a change of the system time can neither cut the wait short nor
    // stretch it.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (audio.getStatus() != status) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(AudioObject, StatusCodesShiftSourceStatesByOne)
{
    EXPECT_EQ(Audio::statusCode(sf::SoundSource::Stopped), Audio::statusStopped);
    EXPECT_EQ(Audio::statusCode(sf::SoundSource::Paused), Audio::statusPaused);
    EXPECT_EQ(Audio::statusCode(sf::SoundSource::Playing), Audio::statusPlaying);
    EXPECT_EQ(Audio::statusStopped, 1);
    EXPECT_EQ(Audio::statusPaused, 2);
    EXPECT_EQ(Audio::statusPlaying, 3);
    // The values just outside the source states and one further off: shifting them blindly by one
    // would give 0, 4 and 8 as codes.
    for (int other : {-1, 3, 7})
        EXPECT_EQ(Audio::statusCode(other), Audio::statusOther) << other;
}

TEST(AudioObject, BasePartHoldsNameKindGroupAndAge)
{
    AudioSound sound("sound_click1");
    EXPECT_EQ(sound.getName(), "sound_click1");
    EXPECT_EQ(sound.getKind(), Audio::kindSound);
    EXPECT_EQ(sound.getGroup(), 0);
    sound.setGroup(3);
    EXPECT_EQ(sound.getGroup(), 3);
    // Built from a name alone, a sound has no buffer and reads as stopped.
    EXPECT_EQ(sound.getBuffer(), nullptr);
    EXPECT_EQ(sound.getStatus(), Audio::statusStopped);

    AudioMusic music("track.ogg");
    EXPECT_EQ(music.getKind(), Audio::kindMusic);
    EXPECT_FALSE(music.isOpened());
    EXPECT_EQ(music.getPath(), "");
    EXPECT_EQ(music.getTrackNumber(), 0);

    // The sleep lasts at least 15 ms, so a clock started at construction has to show that much.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    EXPECT_GE(sound.getClock().getElapsedTime().asMilliseconds(), 15);
}

// Every source setting is forwarded and read back, on both kinds of object.
TEST(AudioObject, SourceSettingsForwardOnBothKinds)
{
    const sf::SoundBuffer buffer = toneBuffer(0.1);
    std::vector<std::unique_ptr<Audio>> objects;
    objects.push_back(std::make_unique<AudioSound>("sound_blip", buffer));
    // No file is open here: the settings belong to the source and must hold without a stream.
    objects.push_back(std::make_unique<AudioMusic>("none.ogg"));
    for (auto& audio : objects) {
        SCOPED_TRACE(audio->getKind());
        audio->setAttenuation(0.5f);
        EXPECT_FLOAT_EQ(audio->getAttenuation(), 0.5f);
        audio->setMinDistance(3.6055513f);
        EXPECT_FLOAT_EQ(audio->getMinDistance(), 3.6055513f);
        audio->setPitch(1.5f);
        EXPECT_FLOAT_EQ(audio->getPitch(), 1.5f);
        audio->setPosition(10.0f, -20.0f, 0.0f);
        EXPECT_EQ(audio->getPosition(), sf::Vector3f(10.0f, -20.0f, 0.0f));
        // The second overload gets other values, so reading back the first position would fail.
        audio->setPosition(sf::Vector3f(-8.0f, -8.0f, 1.0f));
        EXPECT_EQ(audio->getPosition(), sf::Vector3f(-8.0f, -8.0f, 1.0f));
        audio->setRelativeToListener(true);
        EXPECT_TRUE(audio->isRelativeToListener());
        audio->setRelativeToListener(false);
        EXPECT_FALSE(audio->isRelativeToListener());
        audio->setVolume(55.5f);
        EXPECT_FLOAT_EQ(audio->getVolume(), 55.5f);
    }
}

TEST(AudioObject, SoundPlaysPausesStopsAndEndsByItself)
{
    // Declared before the sound so that it is destroyed after it: the sound refers to the buffer
    // and does not copy it.
    const sf::SoundBuffer buffer = toneBuffer(0.05);
    AudioSound sound("sound_blip", buffer);
    EXPECT_EQ(sound.getBuffer(), &buffer);
    sound.play();
    EXPECT_EQ(sound.getStatus(), Audio::statusPlaying);
    sound.pause();
    EXPECT_EQ(sound.getStatus(), Audio::statusPaused);
    sound.stop();
    EXPECT_EQ(sound.getStatus(), Audio::statusStopped);
    sound.play();
    // The tone lasts a twentieth of a second; three seconds leave room for a slow machine.
    EXPECT_TRUE(reachesStatus(sound, Audio::statusStopped, std::chrono::milliseconds(3000)));
}

TEST(AudioObject, TwoSoundsOnOneBufferAreIndependent)
{
    // Long enough that the second sound is still playing when its status is checked.
    const sf::SoundBuffer buffer = toneBuffer(2.0);
    auto first = std::make_unique<AudioSound>("sound_click1", buffer);
    AudioSound second("sound_click1", buffer);
    first->play();
    second.play();
    first->stop();
    EXPECT_EQ(first->getStatus(), Audio::statusStopped);
    EXPECT_EQ(second.getStatus(), Audio::statusPlaying);

    // Deleting a playing object stops it and leaves the shared buffer whole.
    first->play();
    // The destructor has to stop the playing source and detach it from the buffer that second
    // still uses.
    first.reset();
    EXPECT_EQ(buffer.getSampleCount(), 88200u);
    EXPECT_EQ(second.getStatus(), Audio::statusPlaying);
    EXPECT_EQ(second.getBuffer(), &buffer);
}

TEST(AudioObject, MusicThatCannotOpenStaysStopped)
{
    testsupport::TempFolder folder;
    // The temporary folder is empty, so the open fails, but the path and the track number are
    // kept.
    AudioMusic music("gone.ogg", 2, folder / "gone.ogg");
    EXPECT_FALSE(music.isOpened());
    EXPECT_EQ(music.getPath(), folder / "gone.ogg");
    EXPECT_EQ(music.getTrackNumber(), 2);
    EXPECT_EQ(music.getStatus(), Audio::statusStopped);
    // Without an open file there is nothing to stream, so play must leave the status at stopped.
    music.play();
    EXPECT_EQ(music.getStatus(), Audio::statusStopped);
}

TEST(AudioObject, MusicOpensOncePlaysAndIsDeletedWhilePlaying)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(toneBuffer(2.0).saveToFile(folder / "a.wav"));
    // A valid file, so the second open below is ignored because the music is already open and not
    // because the file is bad.
    ASSERT_TRUE(toneBuffer(0.5).saveToFile(folder / "b.wav"));

    auto music = std::make_unique<AudioMusic>("a.wav", 1, folder / "a.wav");
    ASSERT_TRUE(music->isOpened());
    EXPECT_EQ(music->getStatus(), Audio::statusStopped);

    // A second open changes neither the path nor the stream.
    music->open(folder / "b.wav");
    EXPECT_EQ(music->getPath(), folder / "a.wav");

    music->play();
    EXPECT_EQ(music->getStatus(), Audio::statusPlaying);
    music->pause();
    EXPECT_EQ(music->getStatus(), Audio::statusPaused);
    music->play();
    EXPECT_EQ(music->getStatus(), Audio::statusPlaying);
    // Deletes the object while it streams: the destructor must end the playback before the stream
    // goes away.
    music.reset();
}

TEST(AudioObject, MusicOpenedLaterEndsByItself)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(toneBuffer(0.2).saveToFile(folder / "short.wav"));
    // Created without a path, so open is called separately and does the whole work, including
    // storing the path.
    AudioMusic music("short.wav");
    music.open(folder / "short.wav");
    ASSERT_TRUE(music.isOpened());
    EXPECT_EQ(music.getPath(), folder / "short.wav");
    music.play();
    // The tone lasts 0.2 seconds and does not repeat, so the status has to fall back to stopped
    // without a call to stop.
    EXPECT_TRUE(reachesStatus(music, Audio::statusStopped, std::chrono::milliseconds(3000)));
}
