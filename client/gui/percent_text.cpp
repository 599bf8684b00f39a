/*
 * Formats a value's share of its maximum, converting to float before multiplying so that large
 * values cannot overflow.
 */
#include "client/gui/percent_text.h"

#include "client/world/item_view.h"

namespace CVAClient {

std::string percentText(const std::int32_t& value, const std::int32_t& maximum)
{
    const float share =
        maximum == 0 ? 0.0f : static_cast<float>(value) * 100.0f / static_cast<float>(maximum);
    return formatFloat(static_cast<double>(share), 2, true) + "%";
}

} // namespace CVAClient
