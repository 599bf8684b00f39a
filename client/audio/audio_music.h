#pragma once
// A piece of music streamed from a file.

#include "client/audio/audio_source.h"

#include <SFML/Audio/Music.hpp>

#include <memory>
#include <string>

namespace CVAClient {

class DataFileStream;

// The file a music streams from. A base listed before the music's, so that
// the file outlives the music: every stop of it, the one at its destruction
// too, reads the file again to go back to its start.
class MusicFileHolder {
protected:
    MusicFileHolder();
    ~MusicFileHolder();
    MusicFileHolder(const MusicFileHolder&) = delete;
    MusicFileHolder& operator=(const MusicFileHolder&) = delete;

    std::unique_ptr<DataFileStream> file_;
};

class AudioMusic : private MusicFileHolder, public AudioSource<sf::Music> {
public:
    // Nothing is opened.
    explicit AudioMusic(std::string name);
    // Opens the path at once. The track number is the file's 1-based
    // position in the music collection, 0 when it is not in the list.
    AudioMusic(std::string name, int trackNumber, const std::string& path);

    // Nothing when already opened; otherwise stores the path and opens it. A
    // file whose header is refused (SoundHeader::refusalOfMusic), or that
    // the decoder cannot open, leaves a stopped music that never plays; the
    // file is kept refused until it changes, with one warning. The file is
    // opened once, and checked, judged and streamed through that descriptor.
    void open(const std::string& path);
    // Plays only what was opened.
    void play() override;
    bool isOpened() const { return opened_; }
    std::string getPath() const { return path_; }
    int getTrackNumber() const override { return trackNumber_; }

private:
    std::string path_;
    int trackNumber_ = 0;
    bool opened_ = false;
};

} // namespace CVAClient
