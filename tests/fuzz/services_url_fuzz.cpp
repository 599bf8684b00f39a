// The addresses read from the installation's Services.ini: whatever a value
// holds, an accepted web-API or crash-report address is plain text of its
// scheme, and an accepted web page is the value itself over https, at most
// without one trailing "/".

#include "client/runtime/services.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::string url = fuzzsupport::text(data, size);
    const bool secure = url.rfind("https://", 0) == 0;
    if (CVAClient::Services::isAcceptedWebApiUrl(url) && !secure && url.rfind("http://", 0) != 0)
        std::abort();
    if (CVAClient::Services::isAcceptedCrashReportUrl(url) && url.back() != '/')
        std::abort();
    // A [chat] address is the value itself, at most without a trailing "/",
    // over https or to a loopback host over http (any host where plain http
    // is allowed), and without a path unless one is allowed.
    for (int mode = 0; mode < 4; ++mode) {
        const bool withPath = mode & 1;
        const bool plainHttp = mode & 2;
        const std::string chat = CVAClient::Services::acceptedChatAddress(url, withPath, plainHttp);
        if (chat.empty())
            continue;
        if (url.compare(0, chat.size(), chat) != 0 || url.size() - chat.size() > 1)
            std::abort();
        if (!secure && chat.rfind("http://", 0) != 0)
            std::abort();
        if (!secure && !plainHttp && chat.rfind("http://127.0.0.1", 0) != 0 && chat.rfind("http://localhost", 0) != 0)
            std::abort();
        const std::size_t hostStart = secure ? 8 : 7;
        if (!withPath && chat.find('/', hostStart) != std::string::npos)
            std::abort();
    }
    const std::string page = CVAClient::Services::acceptedWebPage(url);
    if (page.empty())
        return 0;
    if (!secure || url.compare(0, page.size(), page) != 0 || url.size() - page.size() > 1)
        std::abort();
    if (url.size() > page.size() && url.back() != '/')
        std::abort();
    return 0;
}
