// A registration's answers come from peers: the web API's reply body and the
// game server's welcome segments. The first input byte picks which one the
// rest feeds. A body gives its number only when it is a plain decimal 32-bit
// number, otherwise -2; the segment scan reads only what it is given.

#include "client/net/account_register.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0) {
        const std::string body = fuzzsupport::text(data + 1, size - 1);
        const std::int32_t result = CVAClient::registrationReplyResult(body);
        const bool plain = !body.empty() && body.find_first_not_of("-0123456789") == std::string::npos;
        if (result != -2 && !plain)
            std::abort();
        return 0;
    }
    // Segments: type byte, length byte, data, as the frame reader cuts them.
    std::vector<Segment> segments;
    std::size_t at = 1;
    while (at + 2 <= size) {
        Segment segment;
        segment.type = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        segment.data.assign(data + at + 2, data + at + 2 + length);
        segment.data.push_back(0);
        segment.length = static_cast<std::int32_t>(length);
        segments.push_back(std::move(segment));
        at += 2 + length;
    }
    std::int32_t result = -3;
    CVAClient::scanRegistrationAnswers(segments, result);
    if (result != -3 && (result < 0 || result > 14))
        std::abort();
    return 0;
}
