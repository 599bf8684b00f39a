// The web API's server-status reply read into the launcher's server list,
// with and without a development server.

#include "client/runtime/launcher.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using CVAClient::Launcher;
    const std::string reply = fuzzsupport::text(data, size);
    Launcher::ServerRequest request;
    for (const char* development : {"", "10.0.0.9"}) {
        request.developmentServer = development;
        for (const auto& entry : Launcher::parseServerList(reply, request))
            Launcher::Server::statusName(entry.second.status);
    }
    return 0;
}
