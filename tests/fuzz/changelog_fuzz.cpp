// "Changelog.xml" from the program folder turned into the changelog text.

#include "client/folders/working_directories.h"
#include "client/stretch/changelog.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool placed = (setCurrentWorkingDirectory(fuzzsupport::scratch().path()), true);
    (void)placed;
    testsupport::writeBytes(fuzzsupport::scratch() / "Changelog.xml", fuzzsupport::text(data, size));
    CVAClient::buildClientChangelog();
    return 0;
}
