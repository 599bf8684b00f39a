// A reply body of the calculator's web service read as an answer, and the
// answer split into the two displays.

#include "client/gui/window/gui_window_calculator.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdlib>

using Calculator = CVAClient::GuiWindowCalculator;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string body = fuzzsupport::text(data, size);
    const Calculator::Reply reply = Calculator::readReply(0, 200, false, body);
    // An answer is a non-empty start of the body without control characters;
    // anything else has its line.
    if (reply.outcome == Calculator::Outcome::Answer) {
        if (reply.text.empty() || body.compare(0, reply.text.size(), reply.text) != 0)
            std::abort();
        if (std::any_of(reply.text.begin(), reply.text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }))
            std::abort();
    } else if (!reply.text.empty() || Calculator::failureLine(reply).empty()) {
        std::abort();
    }

    const std::string& answer = body;
    const Calculator::AnswerParts parts = Calculator::splitAnswer(answer);
    // Both displays take pieces of the answer, never more than it holds.
    if (parts.input.size() > answer.size() || parts.result.size() > answer.size())
        std::abort();
    if (!parts.expression && parts.result != answer)
        std::abort();
    return 0;
}
