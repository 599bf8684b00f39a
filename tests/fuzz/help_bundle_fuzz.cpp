// The help archive as a user may replace it: the input is written as the
// archive in the scratch folder, then the page tree is read and every page
// read from it. Whatever the bytes, the reads end in a page or an error
// page, and no page is larger than a page may be.

#include "client/folders/working_directories.h"
#include "client/gui/window/help_library.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

namespace {

void readAll(const std::vector<CVAClient::HelpLibrary::Entry>& entries, int depth)
{
    if (depth > 64)
        std::abort();
    for (const CVAClient::HelpLibrary::Entry& entry : entries) {
        if (entry.folder != entry.filePath.empty())
            std::abort();
        if (!entry.folder) {
            const std::string text = CVAClient::HelpLibrary::readPage(entry);
            if (text.empty() || text.size() > static_cast<std::size_t>(CVAClient::HelpLibrary::maximumPageSize))
                std::abort();
        }
        readAll(entry.children, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool placed = [] {
        setCurrentWorkingDirectory(fuzzsupport::scratch().path());
        return true;
    }();
    (void)placed;
    const std::string archive = fuzzsupport::scratch() / "help.zip";
    testsupport::writeBytes(archive, fuzzsupport::text(data, size));
    std::string error;
    const auto roots = CVAClient::HelpLibrary::readBundleTree(archive, error);
    if (!error.empty() && !CVAClient::HelpLibrary::isErrorPage(error))
        std::abort();
    readAll(roots, 0);
    return 0;
}
