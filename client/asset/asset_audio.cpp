/*
 * Finds audio files and brings them into the client: sounds are decoded into memory, music is only
 * listed by track name and path. A sound's load either reads the file at once or, in lazy mode,
 * stores its path, and getSoundBuffer then reads it on first use. Both ways end in read, which
 * checks the bytes, decodes them, mixes to mono if asked and swaps the buffer in last. Music's
 * load scans its folders through findFiles and derives the track list from the resulting map.
 */
#include "client/asset/asset_audio.h"

#include "client/asset/asset_formats.h"
#include "client/asset/asset_patterns.h"
#include "client/asset/asset_provider.h"
#include "client/asset/sound_header.h"
#include "client/config/settings_schema.h"
#include "client/runtime/log.h"
#include "platform/files.h"
#include "platform/library_errors.h"
#include "trellum/conversion.h"
#include "trellum/text.h"

#include <SFML/Audio/SoundBuffer.hpp>

#include <array>
#include <memory>
#include <vector>

namespace CVAClient {

namespace {

// The rows stand in the order of the Format values and carry no number of their own: OggVorbis is
// 11 and is the twelfth row. A new format needs its enumerator, its row in the same place and a
// larger array size. "wav" appears in two rows; extensionSet merges such repeats.
const std::array<AssetFormatRow, 19>& audioFormatTable()
{
    static const std::array<AssetFormatRow, 19> table = {{
        {"Amiga8SVX", {"iff", "svx"}},
        {"AudioInterchangeFileFormat", {"aiff", "aif", "aifc"}},
        {"CoreAudioFormat", {"caf"}},
        {"CreativeVoice", {"voc"}},
        {"FastTracker2", {"xi"}},
        {"FreeLosslessAudioCodec", {"flac"}},
        {"HeaderlessRaw", {"raw"}},
        {"HiddenMarkovModelToolkit", {"htk"}},
        {"IRCAM", {"sf"}},
        {"MATLAB", {"mat4", "mat5"}},
        {"MPEGAudio", {"mp1", "mp2", "mp3"}},
        {"OggVorbis", {"ogg", "oga"}},
        {"ParisAudioFile", {"paf"}},
        {"PortableVoiceFormat", {"pvf"}},
        {"SonyWave64", {"w64"}},
        {"SoundDesignerII", {"sd2"}},
        {"SphereNist", {"wav"}},
        {"SunMicrosystemsAudioFileFormat", {"au", "snd"}},
        {"WaveformAudioFileFormat", {"wav", "wave"}},
    }};
    return table;
}

} // namespace

// --- AssetAudio ---------------------------------------------------------------------

AssetAudio::AssetAudio() { type = Audio; }

std::vector<std::string> AssetAudio::getExtensions(std::int32_t format) const
{
    const AssetFormatRow* row = findFormat(audioFormatTable(), format);
    return row != nullptr ? row->extensions : std::vector<std::string>{};
}

std::string AssetAudio::subTypeToString(std::int32_t subType)
{
    switch (subType) {
    case SubTypeUnknown: return "Unknown";
    case Music: return "Music";
    case Sound: return "Sound";
    default: return "?";
    }
}

std::string AssetAudio::formatToString(std::int32_t format)
{
    const AssetFormatRow* row = findFormat(audioFormatTable(), format);
    return row != nullptr ? row->name : "?";
}

// --- AssetAudioSound ------------------------------------------------------------------

sf::SoundBuffer* monoSoundBuffer(const sf::SoundBuffer* buffer)
{
    // Allocated before the checks, so the caller gets a buffer to delete even for a null or empty
    // source.
    auto* mono = new sf::SoundBuffer;
    if (buffer == nullptr || buffer->getSampleCount() == 0)
        return mono;
    const sf::Int16* samples = buffer->getSamples();
    const auto count = static_cast<std::size_t>(buffer->getSampleCount());
    // loadFromSamples copies the samples, so neither the source buffer nor the local frames need
    // to outlive this call.
    switch (buffer->getChannelCount()) {
    case 1:
        mono->loadFromSamples(samples, count, 1, buffer->getSampleRate());
        break;
    case 2: {
        // The sample count covers both channels, so half of it is the number of frames; an odd
        // last sample would be dropped, as 5 / 2 gives 2.
        std::vector<sf::Int16> frames(count / 2);
        // The samples are added as int, so two of 32767 make 65534 without overflow, and half of
        // that fits 16 bits again. Samples of -3 and 0 give -1.
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] = static_cast<sf::Int16>((samples[2 * i] + samples[2 * i + 1]) / 2);
        mono->loadFromSamples(frames.data(), frames.size(), 1, buffer->getSampleRate());
        break;
    }
    default: break;
    }
    return mono;
}

AssetAudioSound::AssetAudioSound() { subType = Sound; }

AssetAudioSound::~AssetAudioSound() { delete buffer; }

std::string AssetAudioSound::getFilePath() const { throwUnusedMethod(); }
Asset* AssetAudioSound::setFilePath(const std::string&) { throwUnusedMethod(); }

std::string AssetAudioSound::findFile()
{
    return findSingleFile("Sound", extensionSet(*this, formats));
}

void AssetAudioSound::load()
{
    // In lazy mode load stays silent: no callback runs, neither now nor when getSoundBuffer reads
    // the file later. Code that waits for onLoadEnd is served by full loading only.
    const bool lazy = AssetProvider::loadsLazily();
    if (!lazy)
        notify(onLoadBegin, nullptr);
    const std::string path = findFile();
    if (lazy) {
        // May be empty when no file was found; read then refuses it.
        lazyPath = path;
        return;
    }
    // The callbacks come in a fixed order: begin, then succeeded or failed, then end. End follows
    // a failure too, as does the "Loading done" line, so neither is a sign of success.
    notify(read(path) ? onLoadSucceeded : onLoadFailed, nullptr);
    AssetLog::debug(logPrefix("load") + "Loading done: '" + fileName + "'");
    notify(onLoadEnd, nullptr);
}

bool AssetAudioSound::read(const std::string& path)
{
    // findFile reports a missing file as "", and has already logged it.
    if (path.empty())
        return false;
    Log::Profiler block("AssetAudioSound %s Read '%s'", AssetProvider::loadsLazily() ? "Lazy" : "Full",
                        name.c_str());
    const std::string prefix = logPrefix("read");
    // The decoder makes room for every sample the header declares before it
    // reads one: a header declaring more than the file holds, or more than a
    // sound needs, is refused before it is decoded. Handed on, a 100-byte file
    // declaring two billion samples made the decoder ask for gigabytes, and
    // the client ended when the allocation failed.
    // The file is read once, without blocking on it and within its bound,
    // and both judged and decoded from those bytes: the decoder's own open
    // of the path, after the check had opened it, read whatever stood there
    // by then (a FIFO blocked the client, a growing file was read on).
    std::string bytes;
    const platform::DataFileStatus status = platform::readDataFile(path, bytes, SoundHeader::maxSoundFileBytes);
    std::string refused;
    // Only these cases fill refused: a path that is no regular file, a file above the size bound,
    // or bytes whose header is turned down. Other read failures leave it empty and are handled by
    // the status test further down.
    if (status == platform::DataFileStatus::NotRegular || status == platform::DataFileStatus::TooLarge)
        refused = platform::describeDataFileStatus(status, SoundHeader::maxSoundFileBytes);
    else if (status == platform::DataFileStatus::Read)
        refused = SoundHeader::refusalOfBytes(bytes, true);
    if (!refused.empty()) {
        AssetLog::warning("Sound '" + path + "' " + refused + ", not loaded!");
        AssetLog::debug(prefix + "Loading failed: '" + path + "'");
        return false;
    }
    if (status != platform::DataFileStatus::Read) {
        // As the decoder says it for a file it cannot open.
        platform::LibraryErrors::write("Failed to open sound file \"" + path + "\" (couldn't open stream)\n");
        AssetLog::debug(prefix + "Loading failed: '" + path + "'");
        return false;
    }
    // The decoder's words name the file, as its own read of the path did
    // ("from memory" otherwise); they are taken on this thread alone.
    auto loaded = std::make_unique<sf::SoundBuffer>();
    const bool decoded = platform::LibraryErrors::decodeNaming(
        [&] { return loaded->loadFromMemory(bytes.data(), bytes.size()); }, "Failed to open sound file from memory",
        "Failed to open sound file \"" + path + "\"");
    // Decoding went into a separate object, so a failure up to here leaves the sound's previous
    // buffer in place.
    if (!decoded) {
        AssetLog::debug(prefix + "Loading failed: '" + path + "'");
        return false;
    }
    // Only one or two channels make one: any other count leaves the sound
    // empty, and silent where it plays.
    if (mono)
        loaded.reset(monoSoundBuffer(loaded.get()));
    // Pointers that getSoundBuffer gave out earlier end here, so nothing may still use them when a
    // sound is read a second time. The mono copy was made before reset freed its stereo source.
    delete buffer;
    buffer = loaded.release();
    AssetLog::debug(prefix + "Loading succeeded: '" + path + "'");
    return true;
}

sf::SoundBuffer* AssetAudioSound::getSoundBuffer()
{
    // The provider must exist before its mode is asked, hence the order of the tests. After a
    // successful read the buffer is set and later calls return it directly; after a failed one it
    // stays null, so the next call tries the file again.
    if (buffer == nullptr && AssetProvider::isCreated() && AssetProvider::isLazyLoad())
        read(lazyPath);
    return buffer;
}

AssetAudioSound* AssetAudioSound::setGroup(const std::int32_t& value)
{
    group = value;
    return this;
}

AssetAudioSound* AssetAudioSound::setLimit(const std::int32_t& value)
{
    limit = value;
    return this;
}

AssetAudioSound* AssetAudioSound::setMono(const bool& value)
{
    mono = value;
    return this;
}

// --- AssetAudioMusic ------------------------------------------------------------------

AssetAudioMusic::AssetAudioMusic()
{
    subType = Music;
    // Replaces the inherited default of Ogg Vorbis and WAV. findFiles takes its accepted
    // extensions from this list.
    formats = {FreeLosslessAudioCodec, MPEGAudio, OggVorbis, WaveformAudioFileFormat};
}

std::string AssetAudioMusic::getFileName() const { throwUnusedMethod(); }
std::string AssetAudioMusic::getFilePath() const { throwUnusedMethod(); }
Asset* AssetAudioMusic::setFileName(const std::string&) { throwUnusedMethod(); }
Asset* AssetAudioMusic::setFilePath(const std::string&) { throwUnusedMethod(); }
std::string AssetAudioMusic::findFile() { throwUnusedMethod(); }

void AssetAudioMusic::load()
{
    notify(onLoadBegin, nullptr);
    // Music is scanned at once, whatever the provider's lazy setting, and an empty result still
    // ends in onLoadEnd, never in onLoadFailed.
    files = findFiles();
    // A repeated load starts the list afresh. The map iterates in key order, so names is sorted
    // and matches files entry for entry; an index from getFileIndex holds only until the next
    // load.
    names.clear();
    for (const auto& [track, path] : files)
        names.push_back(track);
    AssetLog::debug(logPrefix("load") + "Loading done: " + Trellum::toString(names.size()));
    notify(onLoadEnd, nullptr);
}

std::map<std::string, std::string> AssetAudioMusic::findFiles()
{
    const std::string prefix = logPrefix("findFiles");
    const std::set<std::string> extensions = extensionSet(*this, formats);
    std::map<std::string, std::string> found;
    std::uint32_t modded = 0;
    std::uint32_t regular = 0;

    const auto pass = [&](const std::string& folder, bool modPass) {
        AssetLog::debug(prefix + (modPass ? "Processing modding path: " : "Processing regular path: ") + folder);
        for (const FolderEntry& entry : listFolder(folder)) {
            std::string base;
            std::string extension;
            if (!parseFileName(entry.name, base, extension))
                continue;
            // Applies to the regular pass only and drops a track whose base name is already known,
            // from the mods folder or from this one. A modded "theme.ogg" thus hides a regular
            // "theme.flac", although the extensions differ.
            if (!modPass && found.count(base) != 0)
                continue;
            if (extensions.count(extension) == 0)
                continue;
            // emplace keeps an existing entry. As the listing comes in byte order, "theme.flac"
            // wins over "theme.ogg" within one folder.
            found.emplace(base, entry.path);
            AssetLog::debug(prefix + (modPass ? "Added modded '" : "Added regular '") + base + "." + extension + "'");
            ++(modPass ? modded : regular);
        }
    };
    // The mods folder has to be scanned first, because the regular pass skips names by looking at
    // what was found before it.
    if (moddable && Settings::client::modding.get())
        pass(buildPath("Music", "", true), true);
    pass(buildPath("Music", "", false), false);

    AssetLog::debug(prefix + "Files found: modded=" + Trellum::toString(modded) + " regular="
                    + Trellum::toString(regular) + " total=" + Trellum::toString(found.size()));
    return found;
}

bool AssetAudioMusic::parseFileName(const std::string& name, std::string& base, std::string& extension)
{
    return AssetPatterns::matchNamed(name, AssetPatterns::music(), base, extension);
}

std::int32_t AssetAudioMusic::getFileIndex(const std::string& trackName) const
{
    // Exact, case-sensitive comparison with the base name: "theme" is found, "theme.ogg" is not.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == trackName)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

} // namespace CVAClient
