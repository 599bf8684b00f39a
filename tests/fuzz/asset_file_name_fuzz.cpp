// The asset searches' reading of file names found in the mods and program
// folders: a collection or hull file's number and key, a tile set's name, a
// track's base name. Whatever
// a name holds, an accepted one reads back to itself and its key is its
// number less one (in 32 bits).

#include "client/asset/asset_audio.h"
#include "client/asset/asset_image.h"
#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_tileset.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A directory listing never gives a name longer than this.
    if (size > 255)
        return 0;
    const std::string name = fuzzsupport::text(data, size);
    for (const bool strip : {false, true}) {
        std::string number;
        std::string extension;
        std::uint32_t key = 0;
        if (!CVAClient::AssetImageCollection::parseFileName(name, strip, number, extension, key))
            continue;
        const std::string tail = (strip ? "_strip." : ".") + extension;
        if (number.empty() || number == "0" || name.size() < tail.size()
            || name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
            std::abort();
        // "00" is number 0, whose key wraps to the largest one.
        if (static_cast<std::uint32_t>(std::stoull(number) - 1) != key)
            std::abort();
    }
    std::string number;
    std::string extension;
    std::uint32_t key = 0;
    if (CVAClient::AssetImageHulls::parseFileName(name, number, extension, key)
        && (number == "0" || static_cast<std::uint32_t>(std::stoull(number) - 1) != key
            || name.compare(name.size() - extension.size(), extension.size(), extension) != 0))
        std::abort();
    std::string tileset;
    if (CVAClient::AssetImageTileset::parseFileName(name, tileset, extension)
        && tileset + "_strip." + extension != name)
        std::abort();
    std::string base;
    if (CVAClient::AssetAudioMusic::parseFileName(name, base, extension) && base + "." + extension != name)
        std::abort();
    return 0;
}
