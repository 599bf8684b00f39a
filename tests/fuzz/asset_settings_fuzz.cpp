// The .ini files that come with asset files from the data and mods folders
// or an update: a hull's animation settings, a tile set's tile settings, a
// font's settings and the lore texts. Whatever a file holds, reading it never
// throws, a hull has 1 to 2147483648 frames and animates to pictures of its strip,
// a tile set has one record per tile and its chains stay inside the records,
// and every lore entry read is complete.

#include "client/asset/asset_image_hulls.h"
#include "client/asset/asset_image_tileset.h"
#include "client/asset/asset_text.h"
#include "client/asset/hull_animation.h"
#include "client/folders/working_directories.h"
#include "fuzz/fuzz_support.h"
#include "platform/font_folders.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// The scratch folder, set up once. The three settings files are one file
// under three names, kept open so that each input is written over it in
// place.
struct AssetSettingsScratch {
    std::string root;
    int settings = -1;
};

const AssetSettingsScratch& assetSettingsScratch()
{
    static const AssetSettingsScratch scratch = [] {
        AssetSettingsScratch made;
        made.root = fuzzsupport::scratch().path();
        const std::string& root = made.root;
        std::filesystem::create_directories(root + "/Font");
        setWorkingDirectories(root, root);
        // A font's replacement files are looked for in one small folder
        // instead of walking the system's font folders for every input.
        std::filesystem::create_directories(root + "/SystemFonts/sub");
        testsupport::writeBytes(root + "/SystemFonts/sub/arial.ttf", "");
        platform::setSystemFontFoldersForTesting([root] { return std::vector<std::string>{root + "/SystemFonts"}; });
        testsupport::writeBytes(root + "/hull1.ini", "");
        std::filesystem::create_hard_link(root + "/hull1.ini", root + "/rock_strip.ini");
        std::filesystem::create_hard_link(root + "/hull1.ini", root + "/Font/gui.ini");
        made.settings = ::open((root + "/hull1.ini").c_str(), O_WRONLY | O_CLOEXEC);
        if (made.settings < 0)
            std::abort();
        return made;
    }();
    return scratch;
}

// The settings files hold exactly the input.
void writeAssetSettings(const AssetSettingsScratch& scratch, const std::uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(scratch.settings, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    if (::ftruncate(scratch.settings, static_cast<off_t>(size)) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace CVAClient;
    const std::string content = fuzzsupport::text(data, size);
    const AssetSettingsScratch& scratch = assetSettingsScratch();
    const std::string& root = scratch.root;
    writeAssetSettings(scratch, data, size);
    AssetImageHulls hulls;
    const AssetImageHullsMeta* hull = hulls.readMeta(0, root + "/hull1.png", 4);
    if (hull->getFrameCount() < 1 || hull->getFrameCount() > 2147483648u)
        std::abort();
    HullAnimation animation;
    animation.hullKey = 0;
    for (int call = 0; call < 8; ++call) {
        if (hulls.animate(&animation) > 4)
            std::abort();
    }

    AssetImageTileset tileset;
    const std::uint32_t tiles = size > 0 ? data[0] : 0;
    const AssetImageTilesetMeta* meta = tileset.readMeta("rock", root + "/rock_strip.png", tiles);
    if (meta->tiles.size() != tiles + 1u)
        std::abort();
    for (const AssetImageTilesetMeta::Tile& tile : meta->tiles) {
        if (meta->getChainLength(tile) > tiles + 1u || meta->getChainLast(tile) < 0
            || static_cast<std::uint32_t>(meta->getChainFirst(tile)) > tiles)
            std::abort();
    }

    AssetTextFont font;
    font.setFileName("gui");
    font.findFile();

    AssetTextLore lore;
    lore.readEntriesForTesting(content);
    for (const auto& [id, entry] : lore.lores) {
        if (id == 0 || entry.text.empty() || entry.radius < 1 || entry.x < 1 || entry.y < 1 || entry.z < 1)
            std::abort();
    }
    return 0;
}
