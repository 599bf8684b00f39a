// Server text lines: each line of the input (split at line feeds) read by
// the special-line reader in order, so listings start, fill and end; the
// whole input once more as a single line.

#include "client/chat/chat_server_lines.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzzsupport::text(data, size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(start, end - start);
        CVAClient::chatHandleServerLine(line.c_str());
        start = end + 1;
    }
    CVAClient::chatHandleServerLine(input.c_str());
    CVAClient::resetChatServerLines();
    return 0;
}
