// The update server's text replies as the patcher reads them: the version
// and start-version numbers and the archive size.

#include "fuzz/fuzz_support.h"
#include "patcher/update_api.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string reply = fuzzsupport::text(data, size);
    const std::int32_t version = patcher::parseVersionNumber(reply);
    patcher::describeRemoteVersion(version);
    bool plain = false;
    const std::int32_t archiveSize = patcher::parseArchiveSize(reply, &plain);
    // A plain number reads as itself in both readers.
    if (plain && version >= 0 && archiveSize != version)
        std::abort();
    return 0;
}
