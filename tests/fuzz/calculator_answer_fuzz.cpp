// A reply body of the calculator's web service read as an answer, and the
// answer split into the two displays.

#include "client/gui/window/gui_window_calculator.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

using Calculator = CVAClient::GuiWindowCalculator;

namespace {

// The service's text is the start of the body, before any NUL byte.
bool startsTheBody(const std::string& text, const std::string& body)
{
    return body.compare(0, text.size(), text) == 0 && text.find('\0') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string body = fuzzsupport::text(data, size);
    const Calculator::Reply reply = Calculator::readReply(0, 200, false, body);
    // An answer is a non-empty start of the body; anything else has its line
    // and no text.
    if (reply.outcome == Calculator::Outcome::Answer) {
        if (reply.text.empty() || !startsTheBody(reply.text, body))
            std::abort();
    } else if (!reply.text.empty() || Calculator::failureLine(reply).empty()) {
        std::abort();
    }
    // An error status brings the same text, to be shown whole.
    const Calculator::Reply failed = Calculator::readReply(0, 404, false, body);
    if (failed.outcome != Calculator::Outcome::ErrorStatus || !startsTheBody(failed.text, body)
        || Calculator::failureLine(failed).empty())
        std::abort();
    if (reply.outcome == Calculator::Outcome::Answer && failed.text != reply.text)
        std::abort();

    const std::string& answer = body;
    const Calculator::AnswerParts parts = Calculator::splitAnswer(answer);
    // Both displays take pieces of the answer, never more than it holds.
    if (parts.input.size() > answer.size() || parts.result.size() > answer.size())
        std::abort();
    if (!parts.expression && parts.result != answer)
        std::abort();
    return 0;
}
