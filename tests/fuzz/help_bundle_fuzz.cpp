// The help archive as a user may replace it: the input is written as the
// archive in the scratch folder, then the page tree is read and its first
// pages read from it. Whatever the bytes, the reads end in a page or an error
// page, and no page is larger than a page may be. Every page read opens the
// archive and searches it anew, so an input of hundreds of entries read
// whole cost hundreds of times one: the pages read per input are capped,
// and the fuzzer reaches any page by putting it first.

#include "client/folders/working_directories.h"
#include "client/gui/window/help_library.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

namespace {

constexpr int maxPagesPerInput = 8;

// Checks the whole tree, reading the first pages.
void readAll(const std::vector<CVAClient::HelpLibrary::Entry>& entries, int depth, int& pagesLeft)
{
    if (depth > 64)
        std::abort();
    for (const CVAClient::HelpLibrary::Entry& entry : entries) {
        if (entry.folder != entry.filePath.empty())
            std::abort();
        if (!entry.folder && pagesLeft > 0) {
            --pagesLeft;
            const std::string text = CVAClient::HelpLibrary::readPage(entry);
            if (text.empty() || text.size() > static_cast<std::size_t>(CVAClient::HelpLibrary::maximumPageSize))
                std::abort();
        }
        readAll(entry.children, depth + 1, pagesLeft);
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
    int pagesLeft = maxPagesPerInput;
    readAll(roots, 0, pagesLeft);
    return 0;
}
