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
    const std::string page = CVAClient::Services::acceptedWebPage(url);
    if (page.empty())
        return 0;
    if (!secure || url.compare(0, page.size(), page) != 0 || url.size() - page.size() > 1)
        std::abort();
    if (url.size() > page.size() && url.back() != '/')
        std::abort();
    return 0;
}
