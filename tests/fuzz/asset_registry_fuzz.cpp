// The asset registry's two files come from the data and mods folders: the
// input is split at its first 0 byte into the base file and the override
// file. Whatever they hold, defining the assets never throws, and the
// provider's end releases every queued asset (nothing leaks).

#include "client/asset/asset_loader.h"
#include "client/asset/asset_provider.h"
#include "client/folders/working_directories.h"
#include "fuzz/fuzz_support.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace CVAClient;
    const std::string content = fuzzsupport::text(data, size);
    const std::string root = fuzzsupport::scratch().path();
    static const bool folders = [&root] {
        std::filesystem::create_directories(root + "/Data");
        std::filesystem::create_directories(root + "/Mods");
        setWorkingDirectories(root, root);
        return true;
    }();
    (void)folders;

    const std::size_t split = content.find('\0');
    testsupport::writeBytes(root + "/Data/Assets.ini", content.substr(0, split));
    testsupport::writeBytes(root + "/Mods/Assets.ini", split == std::string::npos ? "" : content.substr(split + 1));
    AssetProvider::create();
    AssetLoader::defineRegistry();
    AssetProvider::destroy();
    return 0;
}
