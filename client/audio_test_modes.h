#pragma once
// The two developer modes that client.testEnvironment starts instead of the
// game: "mpg123" plays the MP3 test file in a small player window and writes
// its tag dumps and length into a report file; "synth" renders a short
// falling sawtooth, saves it as "synth.wav" and plays it on each key press.
// Both end the process (exit code 0) when done.
//
// The test file is read from the program folder, the working directory (an
// installation's file); the report and "synth.wav" are written in the data
// working directory, which a read-only installation keeps apart from the
// program folder. The texts show the relative paths as written. The synthesizer's maths and the
// player's per-frame decisions are plain functions, reached by tests without
// a device or a window.

#include <SFML/Audio/SoundSource.hpp>
#include <SFML/System/Time.hpp>

#include <mpg123.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sf {
class Event;
class Music;
class SoundBuffer;
class SoundStream;
} // namespace sf

namespace sfex {
class SoundStreamMpg123;
}

namespace CVAClient {

class DataFileStream;

// --- The MP3 mode -----------------------------------------------------------

// "Music/testMp3_id3tags.mp3".
extern const std::string mpg123TestFile;
// Zero.
extern const sf::Time mpg123StartPosition;
// False: the player prints whole seconds.
extern const bool mpg123FractionalPosition;
// "Data/mpg123Test.txt", appended to.
extern const std::string mpg123ReportFile;

// A relative path under the data working directory; an absolute one as it is.
std::string dataFilePath(const std::string& path);
// A relative path under the program folder, the working directory; an
// absolute one as it is.
std::string programFilePath(const std::string& path);

// The "mpg123" mode: the test run between "Testing started!" and "Testing
// finished!", then one character from standard input, then the end.
void mpg123TestLifetime();
// A missing test file is a fatal error; else the player, the tag dump and the
// length line.
void mpg123TestRun();
// The player over the MP3 stream, and over sf::Music through the registered
// sound file reader (not part of the run).
void mpg123TestFileDirect();
void mpg123TestFileDirectReader();
// Appends the ID3v1 dump, "\n", the ID3v2 dump and "\n" to the report file;
// a file without a tag dumps an empty record.
void mpg123TestMetaFile();
// Appends the length line to the report file.
void mpg123TestLengthFile();
// A profiling block each, nothing more.
void mpg123TestLengthStream();
void mpg123TestMetaStream();

// The length of an open decoder: samples (-1 unknown), seconds (-1 when the
// length or the format is unknown) and milliseconds (seconds x 1000,
// truncated).
struct Mp3Length {
    std::int32_t samples = -1;
    float seconds = -1.0f;
    std::int32_t milliseconds = -1000;
};
Mp3Length mp3Length(mpg123_handle* handle);
// "Length: file=<path> samples=<n> milliseconds=<n> seconds=<%f>\n".
std::string mp3LengthLine(const std::string& path, const Mp3Length& length);

// --- The test player --------------------------------------------------------

// What one frame of the player decides, without a window or a device.
class TestPlayerLoop {
public:
    TestPlayerLoop(bool printPosition, bool fractional);

    struct Actions {
        bool play = false;
        bool pause = false;
        bool close = false;
        std::string text;
    };
    // Escape: "Stop...\n" and close; P: play a paused source ("Play
    // stream...\n"), else pause it ("Pause stream...\n").
    Actions onEvent(const sf::Event& event, sf::SoundSource::Status status) const;
    // Whether the source has ended (neither playing nor paused).
    static bool hasEnded(sf::SoundSource::Status status);
    // The position line of this frame ("" for none): every frame with the
    // fractional flag, else when the whole second changes (the first playing
    // frame prints one).
    std::string positionLine(sf::SoundSource::Status status, sf::Time offset);

    // 1/61 s less the frame's time, or the whole 1/61 s when it took longer.
    static sf::Time sleepAfter(sf::Time frameTime);

private:
    bool printPosition_;
    bool fractional_;
    bool secondPrinted_ = false;
    unsigned long long lastSecond_ = 0;
};

// The player window: open the path (under the data folder when relative),
// play it at the volume from the start position, and run frames until the
// window is closed or the source ends. "File not found: <path>" when it
// cannot be opened. The file is opened through the one reader, a regular file
// within the music's bound; the music streams from file, which the caller
// keeps until the music is gone (every stop of it reads the file again).
void playTestFile(const std::string& testName, const std::string& path, float volume, bool printPosition,
                  bool fractional, sf::Time start, sfex::SoundStreamMpg123& source);
void playTestFile(const std::string& testName, const std::string& path, float volume, bool printPosition,
                  bool fractional, sf::Time start, sf::Music& source, std::unique_ptr<DataFileStream>& file);

// --- The synthesizer --------------------------------------------------------

struct SynthEnvelope {
    double peakLevel = 1.0;
    double sustainLevel = 1.0;
    double attack = 0.0;
    double decay = 0.0;
    double sustain = 0.0;
    double release = 0.0;
};

struct SynthOscillator {
    double amplitude = 0.0;
    double endFrequency = 0.0;
    double startFrequency = 0.0;
    std::uint32_t waveform = 0;
};

struct SynthSound {
    std::vector<SynthOscillator> oscillators;
    std::uint32_t sampleRate = 44100;
    SynthEnvelope envelope;
};

// Longest sound synthRender makes.
constexpr double maxSynthSeconds = 60.0;

// Waveforms 1 sine, 2 square, 3 triangle, 4 sawtooth from 29 harmonics,
// 5 ideal sawtooth, 6 noise; any other gives 0.
double synthOscillator(std::uint32_t waveform, double frequency, double t);
// Attack, decay, sustain and release; a negative or undefined level is 0.
double synthEnvelope(double t, const SynthEnvelope& envelope);
// Renders (A + D + S + R) x rate samples, gliding each oscillator from its
// start to its end frequency, into one channel. False for a length that is
// not finite or above maxSynthSeconds, or when the buffer refuses.
bool synthRender(const SynthSound& sound, double scale, sf::SoundBuffer& buffer);
// One oscillator at 44100 Hz and scale 22050.
bool synthMakeSound(sf::SoundBuffer& buffer, const SynthEnvelope& envelope, const SynthOscillator& oscillator);

// The "synth" mode.
void synthDemo();

} // namespace CVAClient
