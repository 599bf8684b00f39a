#include "client/audio/audio_music.h"

#include "client/asset/asset.h"
#include "client/asset/data_file_stream.h"
#include "client/asset/sound_header.h"
#include "platform/files.h"
#include "platform/library_errors.h"

#include <unistd.h>
#include <utility>

namespace CVAClient {

AudioMusic::AudioMusic(std::string name) : AudioSource(std::move(name)) { setKind(kindMusic); }

AudioMusic::AudioMusic(std::string name, int trackNumber, const std::string& path)
    : AudioSource(std::move(name)), trackNumber_(trackNumber)
{
    setKind(kindMusic);
    open(path);
}

MusicFileHolder::MusicFileHolder() = default;
MusicFileHolder::~MusicFileHolder() = default;

void AudioMusic::open(const std::string& path)
{
    if (opened_)
        return;
    path_ = path;
    // The file is opened once, without waiting, and checked, judged and
    // streamed through that descriptor: the decoder's own open of the path
    // after the check read whatever stood there by then (a FIFO put in its
    // place blocked the client, a file growing was read on).
    platform::DataFileStatus status = platform::DataFileStatus::Read;
    const int fd = platform::openDataFile(path, SoundHeader::maxMusicFileBytes, &status);
    // A file whose header declares more samples than it holds, or that the
    // decoder cannot read safely or failed to open before, is not opened:
    // the library makes room for every declared sample before it reads one,
    // so a small file declaring gigabytes would exhaust memory (see
    // SoundHeader). Its warning is said at its first refusal.
    bool first = false;
    std::string refused;
    if (fd >= 0)
        refused = SoundHeader::refusalOfOpenedMusic(path, fd, &first);
    else if (status == platform::DataFileStatus::NotRegular || status == platform::DataFileStatus::TooLarge)
        refused = SoundHeader::refusalOfMusic(path, &first);
    else if (SoundHeader::isRefusedMusic(path))
        return;
    if (!refused.empty()) {
        if (fd >= 0)
            ::close(fd);
        if (first)
            AssetLog::warning("Music '" + path + "' " + refused + ", not played!");
        return;
    }
    // A file the decoder fails to open is passed over like a refused one
    // from then on: a random pick meeting it every second would have the
    // decoder say so every second.
    if (fd < 0) {
        // As the decoder says it for a file it cannot open.
        platform::LibraryErrors::write("Failed to open sound file \"" + path + "\" (couldn't open stream)\n");
    } else {
        file_ = std::make_unique<DataFileStream>(fd);
        // The decoder's words name the file, as its own open of the path did.
        opened_ = platform::LibraryErrors::decodeNaming([&] { return source_.openFromStream(*file_); },
                                                        "Failed to open sound file from stream",
                                                        "Failed to open sound file \"" + path + "\"");
        if (!opened_)
            file_.reset();
    }
    if (!opened_ && SoundHeader::refuseMusic(path, "cannot be opened"))
        AssetLog::warning("Music '" + path + "' cannot be opened, not played!");
}

void AudioMusic::play()
{
    // Nothing to play: the library would write an error to its log at every
    // start of a music that was never opened, once a second while the
    // automatic music keeps drawing it.
    if (opened_)
        AudioSource::play();
}

} // namespace CVAClient
