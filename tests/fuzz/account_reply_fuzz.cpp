// The account service's replies: the envelope and payload checks of both
// logins, the reading of a login reply into the records, and the
// "address:port" lookup text.

#include "client/net/account.h"
#include "fuzz/fuzz_support.h"
#include "trellum/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzzsupport::text(data, size);
    CVAClient::findAccountServerByText(text);
    const Trellum::JsonValue value = Trellum::jsonParse(text);
    if (value.type() != Trellum::JsonType::Object)
        return 0;
    CVAClient::isValidTokenReply(value.object());
    if (CVAClient::isValidLoginReply(value.object())) {
        CVAClient::AccountInfo info;
        std::vector<CVAClient::AccountCharacter> characters;
        std::vector<CVAClient::AccountServer> servers;
        CVAClient::readLoginReply(value.object(), info, characters, servers);
        for (const CVAClient::AccountCharacter& character : characters) {
            if (character.actions.size() != CVAClient::kAccountActionCount)
                __builtin_trap();
        }
    }
    return 0;
}
