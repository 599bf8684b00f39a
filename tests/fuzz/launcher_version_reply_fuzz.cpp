// The newest-version reply of the game's web API (and the "version" file) as
// the launcher reads them.

#include "client/runtime/launcher.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string reply = fuzzsupport::text(data, size);
    const std::int32_t version = CVAClient::Launcher::versionNumber(reply);
    // A number is read only from a text of digits and an optional leading "-".
    if (version != -1 && reply.find_first_not_of("-0123456789") != std::string::npos)
        std::abort();
    return 0;
}
