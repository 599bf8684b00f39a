// Binding texts of the input actions: the grammar scanner against the
// regular expression it stands for (on short texts), the parser, and the
// printed text of every parsed binding, which must parse back alike.

#include "client/config/input_actions.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <regex>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One capital, then letters and digits: the same texts as "[A-Z]+[a-zA-Z0-9]*",
    // written so that a text that fails late costs no exponential backtracking.
    static const std::regex pattern("^((K|M):[A-Z][a-zA-Z0-9]*)(\\+(K|M):[A-Z][a-zA-Z0-9]*)*$");
    const std::string text = fuzzsupport::text(data, size);
    const bool accepted = CVAClient::isBindingText(text);
    if (size <= 256 && accepted != std::regex_match(text, pattern))
        std::abort();

    CVAClient::inputKeyFromName(text);
    CVAClient::inputButtonFromName(text);

    CVAClient::InputAction action;
    const bool set = action.setBinding(text, 1);
    CVAClient::InputBinding parsed;
    const bool named = CVAClient::InputAction::parseBinding(text, parsed);
    if (set != (accepted && named))
        std::abort();
    if (set) {
        const std::string printed = action.bindingText(1);
        CVAClient::InputBinding again;
        if (!(action.binding(1) == parsed) || !CVAClient::isBindingText(printed)
            || !CVAClient::InputAction::parseBinding(printed, again) || !(again == parsed))
            std::abort();
    }
    return 0;
}
