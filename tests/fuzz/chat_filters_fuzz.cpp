// "Data/ChatFilters.ini": the file read into filters, each filter enabled
// and tried on a few lines of every kind, the file's own text among them.

#include "client/chat/chat_filters.h"
#include "fuzz/fuzz_support.h"
#include "support/temp_folder.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using CVAClient::ChatFilterEntry;
    const std::string content = fuzzsupport::text(data, size);
    const std::string path = fuzzsupport::scratch() / "ChatFilters.ini";
    testsupport::writeBytes(path, content);
    const std::array<std::string, 4> lines = {"", "Buy gold now", std::string(2000, 'a'), content.substr(0, 300)};
    for (ChatFilterEntry filter : CVAClient::readChatFilterFile(path)) {
        filter.setEnabled(true);
        for (const std::string& line : lines) {
            for (int kind = ChatFilterEntry::Any; kind <= ChatFilterEntry::UnknownTarget; ++kind)
                filter.matches(line, static_cast<ChatFilterEntry::Target>(kind));
        }
        ChatFilterEntry::typeName(filter.type());
        ChatFilterEntry::targetName(filter.target());
    }
    return 0;
}
