// The web replies the chat's lookup commands read: a joke, a date, a search
// result, a translation. Whatever the body, the texts taken are pieces the
// chat can print, and a search result is plain ASCII.

#include "client/chat/chat_web_commands.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536)
        return 0;
    const std::string body = fuzzsupport::text(data, size);
    (void)CVAClient::chatReplyJoke(body);
    (void)CVAClient::chatReplyYoda(body);
    std::string date;
    (void)CVAClient::chatReplyDiscordianDate(body, date);
    std::string title;
    std::string content;
    if (CVAClient::chatReplySearch(body, title, content)) {
        for (unsigned char c : title + content)
            if (c >= 0x80)
                std::abort();
    }
    return 0;
}
