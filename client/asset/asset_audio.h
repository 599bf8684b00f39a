#pragma once
// The audio assets: a sound read whole into memory, and the music, which is
// the set of every track file found in the music folders.
//
// Sounds lie in the kind folder "Sound" and music in "Music", each in the mods
// folder first for a moddable asset while client.modding is on.

#include "client/asset/asset.h"

#include <map>

namespace sf {
class SoundBuffer;
}

namespace CVAClient {

class AssetAudio : public Asset {
public:
    enum SubType : std::int32_t {
        SubTypeUnknown = 0,
        Music = 1,
        Sound = 2,
    };

    enum Format : std::int32_t {
        Amiga8SVX = 0,
        AudioInterchangeFileFormat = 1,
        CoreAudioFormat = 2,
        CreativeVoice = 3,
        FastTracker2 = 4,
        FreeLosslessAudioCodec = 5,
        HeaderlessRaw = 6,
        HiddenMarkovModelToolkit = 7,
        IRCAM = 8,
        MATLAB = 9,
        MPEGAudio = 10,
        OggVorbis = 11,
        ParisAudioFile = 12,
        PortableVoiceFormat = 13,
        SonyWave64 = 14,
        SoundDesignerII = 15,
        SphereNist = 16,
        SunMicrosystemsAudioFileFormat = 17,
        WaveformAudioFileFormat = 18,
    };

    AssetAudio();

    // The file name extensions of the format; empty for an unknown one.
    virtual std::vector<std::string> getExtensions(std::int32_t format) const;

    std::int32_t getSubType() const { return subType; }
    // "Unknown", "Music", "Sound"; "?" otherwise.
    static std::string subTypeToString(std::int32_t subType);
    // The format's name ("OggVorbis"); "?" for an unknown one.
    static std::string formatToString(std::int32_t format);

    std::vector<Format> formats{OggVorbis, WaveformAudioFileFormat};
    std::int32_t subType = SubTypeUnknown;
};

// A new one-channel buffer the caller owns: a one-channel source copied; a
// two-channel source one sample per frame, (left + right) / 2 truncated
// toward zero; at the source's sample rate. Null, an empty source and any
// other channel count give an empty buffer. A sound marked mono is read
// through it; the audio manager offers the same conversion as Audio::toMono.
sf::SoundBuffer* monoSoundBuffer(const sf::SoundBuffer* buffer);

class AssetAudioSound : public AssetAudio {
public:
    static constexpr std::int32_t assetType = Audio;
    static constexpr std::int32_t assetSubType = Sound;

    AssetAudioSound();
    ~AssetAudioSound() override;

    // Not supported: a sound lies directly in its kind folder.
    std::string getFilePath() const override;
    Asset* setFilePath(const std::string& value) override;

    std::string findFile() override;
    void load() override;

    // Reads the file into the buffer; false (buffer unchanged) for an empty
    // path or a file that cannot be decoded.
    bool read(const std::string& path);
    // The buffer, read first from the lazy path when there is none yet and the
    // provider loads lazily; may be null.
    sf::SoundBuffer* getSoundBuffer();

    std::int32_t getGroup() const { return group; }
    AssetAudioSound* setGroup(const std::int32_t& value);
    std::int32_t getLimit() const { return limit; }
    AssetAudioSound* setLimit(const std::int32_t& value);
    bool isMono() const { return mono; }
    AssetAudioSound* setMono(const bool& value);

    sf::SoundBuffer* buffer = nullptr; // owned
    std::int32_t group = 0;
    std::string lazyPath;
    std::int32_t limit = 0;
    bool mono = false;
};

class AssetAudioMusic : public AssetAudio {
public:
    static constexpr std::int32_t assetType = Audio;
    static constexpr std::int32_t assetSubType = Music;

    AssetAudioMusic();

    // Not supported: music is every file of its folders.
    std::string getFileName() const override;
    std::string getFilePath() const override;
    Asset* setFileName(const std::string& value) override;
    Asset* setFilePath(const std::string& value) override;
    std::string findFile() override;

    void load() override;

    // Every track of the mods and the regular music folder: base name (the
    // file name without its last extension) -> full path; a mods file wins.
    std::map<std::string, std::string> findFiles();

    // Whether a file name can be a track, with its base name (up to the last
    // dot) and its extension.
    static bool parseFileName(const std::string& name, std::string& base, std::string& extension);

    // The track names in byte order.
    std::vector<std::string> getFiles() const { return names; }
    // The position of the name in getFiles, or -1.
    std::int32_t getFileIndex(const std::string& trackName) const;
    std::map<std::string, std::string>& getFileMap() { return files; }

    std::map<std::string, std::string> files;
    std::vector<std::string> names;
};

} // namespace CVAClient
