// The registry's ".reg" import, as a file a user or an installer hands over:
// parsed and merged into a store kept in a temporary folder, then exported.
// The store starts empty for every input.

#include "fuzz/fuzz_support.h"
#include "platform/registry_store.h"

#include <cstdlib>
#include <filesystem>

namespace {

const std::string& storeHome()
{
    static const std::string home = [] {
        const std::string path = fuzzsupport::scratch() / "config";
        // The store lives under $XDG_CONFIG_HOME: only here.
        ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        return path;
    }();
    return home;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& home = storeHome();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    const std::string input = fuzzsupport::scratch() / "input.reg";
    testsupport::writeBytes(input, fuzzsupport::text(data, size));
    if (platform::regImportFile(input) == 0) {
        for (std::uint32_t root = 0; root < platform::kRegistryRootCount; ++root)
            platform::regExportKey(root, L"", fuzzsupport::scratch() / "export.reg");
    }
    return 0;
}
