// A reply of the calculator's web service split into the two displays.

#include "client/gui/window/gui_window_calculator.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string answer = fuzzsupport::text(data, size);
    const CVAClient::GuiWindowCalculator::AnswerParts parts = CVAClient::GuiWindowCalculator::splitAnswer(answer);
    // Both displays take pieces of the answer, never more than it holds.
    if (parts.input.size() > answer.size() || parts.result.size() > answer.size())
        std::abort();
    if (!parts.expression && parts.result != answer)
        std::abort();
    return 0;
}
