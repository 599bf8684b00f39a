#include "client/gui/percent_text.h"

#include <cstdio>

namespace CVAClient {

std::string percentText(const std::int32_t& value, const std::int32_t& maximum)
{
    const float share =
        maximum == 0 ? 0.0f : static_cast<float>(value) * 100.0f / static_cast<float>(maximum);
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "%1.2f", static_cast<double>(share));
    std::string text = buffer;
    // Two zero decimals go with their point; "12.50" keeps its own.
    if (text.size() > 3 && text.compare(text.size() - 3, 3, ".00") == 0)
        text.resize(text.size() - 3);
    return text + "%";
}

} // namespace CVAClient
